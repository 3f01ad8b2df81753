/* Kernel string library: what a caller includes, from C or C++. */
#ifndef VESKNS_H
#define VESKNS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Append the string at append to the string at t, in t's storage; returns t. */
char *veskns_strcat(char *t, const char *append);

/*
 * Supplied by the kernel: receives every failed assertion check as
 * (format, kind, condition, file, line), the format being
 * "kernel %sassertion \"%s\" failed: file \"%s\", line %d ".
 * It may return; the checked routine then goes on without harm.
 */
void veskns_kern_assert(const char *fmt, ...)
#if defined(__GNUC__)
    __attribute__((__format__(__printf__, 1, 2)))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
