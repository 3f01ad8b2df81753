/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A bare-metal kernel that links the installed ARM archive: no C library,
 * no start files. It appends a few strings, passes a null destination and
 * a null source, prints what the handler reports, and ends the run, with
 * success only if every result held. The compiler's own freestanding
 * headers are its to give, whatever prefix veskns is installed in. */
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include <veskns.h>

#include "console.h"

void kernel_main(void)
{
	static const char *const parts[] = { "kernel", " ", "string", "s", "" };
	char buf[32 + (CHAR_BIT - 8) + sizeof(uint8_t) - 1];
	int ok = 1;
	size_t i;

	buf[0] = '\0';
	for (i = 0; i < sizeof parts / sizeof parts[0]; i++)
		ok = ok && veskns_strcat(buf, parts[i]) == buf;
	kernel_printf("%s\n", buf);
	ok = ok && veskns_strcat(NULL, buf) == NULL;
	ok = ok && veskns_strcat(buf, NULL) == buf;
	kernel_printf("%s\n", buf);
	kernel_exit(ok);
}
