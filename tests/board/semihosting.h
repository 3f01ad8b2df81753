/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* Output and the end of a run for a bare ARM image, through the emulator's
 * semihosting: the board checks and the caller kernel share it. C or C++,
 * no library call, no division. */
#ifndef VESKNS_SEMIHOSTING_H
#define VESKNS_SEMIHOSTING_H

static inline int semihost(int op, const void *arg)
{
	register int r0 __asm__("r0") = op;
	register const void *r1 __asm__("r1") = arg;

	/* The call a debugger traps; in SVC mode it may take lr with it. */
	__asm__ volatile("svc 0x123456" : "+r"(r0) : "r"(r1) : "memory", "lr");
	return r0;
}

static inline void semihost_put(const char *s)
{
	semihost(0x04, s); /* SYS_WRITE0 */
}

/* n in decimal, with a sign if negative. */
static inline void semihost_put_long(long n)
{
	char buf[24], *p = buf + sizeof buf;
	unsigned long u = n < 0 ? 0ul - (unsigned long)n : (unsigned long)n;

	*--p = '\0';
	do {
		unsigned long q = 0, r;
		for (r = u; r >= 10; r -= 10) /* u / 10 without a division routine */
			q++;
		*--p = (char)('0' + (u - q * 10));
		u = q;
	} while (u != 0);
	if (n < 0)
		*--p = '-';
	semihost_put(p);
}

/* SYS_EXIT: an application exit when ok, else a run-time error. */
static inline void semihost_exit(int ok)
{
	semihost(0x18, (const void *)(ok ? 0x20026ul : 0x20023ul));
	for (;;)
		;
}

#endif
