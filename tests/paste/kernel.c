/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* Appends two strings to an empty one, then passes a null destination and a null source,
 * saying after each call that it came back; ends the run, a success if
 * every result held. Its compiler's own C headers are its to give. */
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include <veskns.h>

#include "console.h"

void kernel_exit(int ok);
void kernel_main(void);

void kernel_main(void)
{
	static char buf[16 + (CHAR_BIT - 8) + sizeof(uint8_t) - 1]; /* in .bss: the image has data beside its code */
	int ok;

	buf[0] = '\0';
	ok = veskns_strcat(buf, "kernel") == buf && veskns_strcat(buf, " string") == buf;

	kernel_printf("%s\n", buf);
	ok = ok && veskns_strcat(NULL, buf) == NULL;
	kernel_printf("back from a null destination\n");
	ok = ok && veskns_strcat(buf, NULL) == buf;
	kernel_printf("back from a null source\n");
	kernel_exit(ok);
}
