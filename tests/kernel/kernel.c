/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A bare-metal kernel that links the installed ARM archive: no C library,
 * no start files. It supplies the handler, appends a few strings, passes a
 * null source, and prints through semihosting what the hosted consumer
 * prints; then it ends the run, with success only if every result held. */
#include <stdarg.h>
#include <stddef.h>

#include <veskns.h>

static int semihost(int op, const void *arg)
{
	register int r0 __asm__("r0") = op;
	register const void *r1 __asm__("r1") = arg;

	/* In SVC mode the call may take lr with it. */
	__asm__ volatile("svc 0x123456" : "+r"(r0) : "r"(r1) : "memory", "lr");
	return r0;
}

static void put(const char *s)
{
	semihost(0x04, s); /* SYS_WRITE0 */
}

static void put_int(int n)
{
	char buf[12], *p = buf + sizeof buf;
	unsigned u = n < 0 ? 0u - (unsigned)n : (unsigned)n;

	*--p = '\0';
	do {
		unsigned q = 0, r;
		for (r = u; r >= 10; r -= 10) /* u / 10 without a division routine */
			q++;
		*--p = (char)('0' + (u - q * 10));
		u = q;
	} while (u != 0);
	if (n < 0)
		*--p = '-';
	put(p);
}

static int reports;

/* Prints the report through its format (%s and %d), then lets the routine
 * go on. */
void veskns_kern_assert(const char *fmt, ...)
{
	va_list ap;
	char one[2] = { 0, 0 };

	reports++;
	va_start(ap, fmt);
	for (; *fmt != '\0'; fmt++) {
		if (fmt[0] == '%' && fmt[1] == 's') {
			put(va_arg(ap, const char *));
			fmt++;
		} else if (fmt[0] == '%' && fmt[1] == 'd') {
			put_int(va_arg(ap, int));
			fmt++;
		} else {
			one[0] = *fmt;
			put(one);
		}
	}
	va_end(ap);
	put("\n");
}

void kernel_main(void)
{
	static const char *const parts[] = { "kernel", " ", "string", "s", "" };
	char buf[32];
	int ok = 1;
	size_t i;

	buf[0] = '\0';
	for (i = 0; i < sizeof parts / sizeof parts[0]; i++)
		ok = ok && veskns_strcat(buf, parts[i]) == buf;
	put(buf);
	put("\n");
	ok = ok && veskns_strcat(buf, NULL) == buf && reports == 1;
	put(buf);
	put("\n");
	/* SYS_EXIT: application exit, or run-time error */
	semihost(0x18, (const void *)(ok ? 0x20026 : 0x20023));
	for (;;)
		;
}
