/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A kernel-side caller in C: supplies the handler, appends, and shows the
 * reports of a null destination and a null source, as the kernel in
 * caller/kernel/ does. */
#include <stdarg.h>
#include <stdio.h>

#include <veskns.h>

/* Prints the report through its format, then lets the routine go on. */
void veskns_kern_assert(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vprintf(fmt, ap);
	va_end(ap);
	putchar('\n');
}

int main(void)
{
	static const char *const parts[] = { "kernel", " ", "string", "s", "" };
	char buf[32] = "";
	size_t i;

	for (i = 0; i < sizeof parts / sizeof parts[0]; i++)
		if (veskns_strcat(buf, parts[i]) != buf)
			return 1;
	printf("%s\n", buf);
	if (veskns_strcat(NULL, buf) != NULL || veskns_strcat(buf, NULL) != buf)
		return 1;
	printf("%s\n", buf);
	return 0;
}
