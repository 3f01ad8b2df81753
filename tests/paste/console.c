/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* The console the documents' handlers call, over semihosting (or, with
 * CONSOLE_UART, collie's UART): %s and %d, and a halt that ends the run
 * as a failure. Not the tests' console (tests/board/semihosting.h, which
 * the caller kernel's console.c prints through): this kernel is a caller
 * that is not the tests' own, of the files doc/kernels.md names alone,
 * copied beside the README's console.h that is pasted into it. */
#include "console.h"

static int semihost(int op, const void *arg)
{
	register int r0 __asm__("r0") = op;
	register const void *r1 __asm__("r1") = arg;

	__asm__ volatile("svc 0x123456" : "+r"(r0) : "r"(r1) : "memory", "lr");
	return r0;
}

#ifdef CONSOLE_UART
/* collie's first UART, the SA-1110's serial port 1: its transmitter on,
 * then each byte to the data register once the FIFO has room. */
static void put(const char *s)
{
	volatile unsigned *const uart = (volatile unsigned *)0x80010000ul;

	uart[0x0c / 4] = 0x02; /* UTCR3: TXE */
	for (; *s != '\0'; s++) {
		while ((uart[0x20 / 4] & 0x04) == 0) /* UTSR1: TNF */
			;
		uart[0x14 / 4] = (unsigned char)*s; /* UTDR */
	}
}
#else
static void put(const char *s)
{
	semihost(0x04, s); /* SYS_WRITE0 */
}
#endif

static void put_int(int n)
{
	char buf[16], *p = buf + sizeof buf;
	unsigned u = n < 0 ? 0u - (unsigned)n : (unsigned)n;

	*--p = '\0';
	do { /* u / 10 by subtraction: no division routine in the kernel */
		unsigned q = 0, r;
		for (r = u; r >= 10; r -= 10)
			q++;
		*--p = (char)('0' + (u - q * 10));
		u = q;
	} while (u != 0);
	if (n < 0)
		*--p = '-';
	put(p);
}

void kernel_vprintf(const char *fmt, va_list ap)
{
	char one[2] = { 0, 0 };

	for (; *fmt != '\0'; fmt++) {
		if (fmt[0] == '%' && fmt[1] == 's')
			put(va_arg(ap, const char *)), fmt++;
		else if (fmt[0] == '%' && fmt[1] == 'd')
			put_int(va_arg(ap, int)), fmt++;
		else
			one[0] = *fmt, put(one);
	}
}

void kernel_printf(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	kernel_vprintf(fmt, ap);
	va_end(ap);
}

/* SYS_EXIT: an application exit when ok, else a run-time error. */
void kernel_exit(int ok)
{
	semihost(0x18, (const void *)(ok ? 0x20026ul : 0x20023ul));
	for (;;)
		;
}

void kernel_halt(void)
{
	kernel_exit(0);
	for (;;)
		;
}
