/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* The kernel's drivers: a console that knows %s and %d. It does not call
 * veskns_strcat, yet it is linked with the archive and must share its
 * convention. */
#include "console.h"

#include "semihosting.h"

void kernel_vprintf(const char *fmt, va_list ap)
{
	char one[2] = { 0, 0 };

	if (!console_ready())
		return;
	for (; *fmt != '\0'; fmt++) {
		if (fmt[0] == '%' && fmt[1] == 's') {
			semihost_put(va_arg(ap, const char *));
			fmt++;
		} else if (fmt[0] == '%' && fmt[1] == 'd') {
			semihost_put_long(va_arg(ap, int));
			fmt++;
		} else {
			one[0] = *fmt;
			semihost_put(one);
		}
	}
}

void kernel_printf(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	kernel_vprintf(fmt, ap);
	va_end(ap);
}

void kernel_exit(int ok)
{
	semihost_exit(ok);
}
