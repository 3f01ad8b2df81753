/*
 * SPDX-FileCopyrightText: 2026 the veskns authors
 * SPDX-License-Identifier: MIT
 *
 * Kernel string library: what a caller includes, from C or C++. The
 * annotations in special comments are the routine's contract, in ACSL.
 */
#ifndef VESKNS_H
#define VESKNS_H

#ifndef __ASSEMBLER__
#ifdef __cplusplus
extern "C" {
#endif

/*@ axiomatic VesknsLength {
      // The length of the byte string at s: its first zero is at s[n].
      logic integer veskns_len{L}(char *s) reads s[0 ..];
      axiom veskns_len_is{L}: \forall char *s, integer n;
        n >= 0 && s[n] == 0 && (\forall integer i; 0 <= i < n ==> s[i] != 0) ==>
        veskns_len(s) == n;
      axiom veskns_len_zero{L}: \forall char *s;
        veskns_len(s) >= 0 ==> s[veskns_len(s)] == 0;
      axiom veskns_len_before{L}: \forall char *s, integer i;
        0 <= i < veskns_len(s) ==> s[i] != 0;
    }
    predicate veskns_string{L}(char *s) =
      veskns_len(s) >= 0 && \valid_read(s + (0 .. veskns_len(s)));
*/

/*
 * Append the string at append to the string at t, in t's storage; returns t.
 * t must have room for both texts and a terminator, and the part of it that
 * is written must not hold any byte of append.
 */
/*@ behavior joins:
      assumes t != \null && append != \null;
      requires veskns_string(t) && veskns_string(append);
      requires \valid(t + (veskns_len(t) .. veskns_len(t) + veskns_len(append)));
      requires \separated(append + (0 .. veskns_len(append)),
                          t + (veskns_len(t) .. veskns_len(t) + veskns_len(append)));
      assigns t[veskns_len(t) .. veskns_len(t) + veskns_len(append)];
      assigns \result \from t;
      ensures \result == t;
      ensures \forall integer i; 0 <= i < \old(veskns_len(t)) ==> t[i] == \old(t[i]);
      ensures \forall integer i; 0 <= i <= \old(veskns_len(append)) ==>
        t[\old(veskns_len(t)) + i] == \old(append[i]);
      ensures veskns_len(t) == \old(veskns_len(t) + veskns_len(append));
    behavior reports:
      assumes t == \null || append == \null;
      assigns \result \from t;
      ensures \result == t;
    complete behaviors;
    disjoint behaviors;
*/
char *veskns_strcat(char *t, const char *append);

/*
 * Supplied by the kernel: receives every failed assertion check as
 * (format, kind, condition, file, line), the format and its values
 * in that order as veskns_strcat(9) gives them.
 * It may return; the checked routine then goes on without harm. A kernel
 * whose handler never returns may define VESKNS_KERN_ASSERT_NORETURN
 * before including this, to declare it so: [[noreturn]] in C++11 and
 * later, which clang++ asks of the first declaration of a definition
 * marked so where GNU's attribute does not do, _Noreturn in C11 and
 * later, and GNU's attribute for every GNU compiler. The library itself
 * is built and proven for a handler that returns, whatever is defined.
 */
/*@ assigns \nothing; */
#if !defined(VESKNS_KERN_ASSERT_NORETURN)
#elif defined(__cplusplus) && __cplusplus >= 201103L
[[noreturn]]
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Noreturn
#endif
void veskns_kern_assert(const char *fmt, ...)
#if defined(__GNUC__)
    __attribute__((__format__(__printf__, 1, 2)))
#if defined(VESKNS_KERN_ASSERT_NORETURN)
    __attribute__((__noreturn__))
#endif
#endif
    ;

#ifdef __cplusplus
}
#endif
#endif

/*
 * Code compiled as Thumb says so to the link: the ARM archive that does
 * not interwork is installed behind a linker script that stops such a
 * link, naming the fix, where ld itself would only warn.
 */
#if defined(__ASSEMBLER__)
#define VESKNS_MARK_(name) .weak name; .set name, 1
#else
#define VESKNS_MARK_(name) __asm__(".weak " #name "\n\t.set " #name ", 1");
#endif
#if defined(__arm__) && defined(__thumb__) && !defined(VESKNS_LIBKERN_H)
VESKNS_MARK_(veskns_thumb_caller)
#endif

/*
 * ... and so does its ARM level, veskns_caller_arch_4, _4t, _5t, _5 and on: the
 * archive's guard stops a link that holds code of an older level than the
 * archive's, which that code's core may not run. Weak absolute symbols,
 * they cost the image no code or data. The routine itself, which includes
 * this through libkern.h, marks nothing: the archive defines veskns_strcat
 * alone.
 */
#if defined(__arm__) && defined(__ARM_ARCH) && !defined(VESKNS_LIBKERN_H)
#define VESKNS_ARCH_MARK_(arch) VESKNS_MARK_(veskns_caller_arch_##arch)
#define VESKNS_ARCH_MARK(arch) VESKNS_ARCH_MARK_(arch)
#if __ARM_ARCH == 4 && defined(__ARM_ARCH_ISA_THUMB)
VESKNS_ARCH_MARK(4t)
#elif defined(__ARM_ARCH_5T__) || defined(__ARM_ARCH_5__)
VESKNS_ARCH_MARK(5t)
#else
VESKNS_ARCH_MARK(__ARM_ARCH)
#endif
#undef VESKNS_ARCH_MARK
#undef VESKNS_ARCH_MARK_
#endif

/*
 * ... and so does code built for the EABI, whose calls the archive's
 * convention does not share: the guard stops it under every linker, where
 * ld.lld, unlike GNU ld, checks no ABI.
 */
#if defined(__arm__) && defined(__ARM_EABI__) && !defined(VESKNS_LIBKERN_H)
VESKNS_MARK_(veskns_caller_eabi)
#endif
#undef VESKNS_MARK_

#endif
