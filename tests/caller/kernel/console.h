/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* The kernel's console: printf with %s and %d, over semihosting. */
#ifndef CONSOLE_H
#define CONSOLE_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

void kernel_vprintf(const char *fmt, va_list ap);
void kernel_printf(const char *fmt, ...);
void kernel_exit(int ok);
int console_ready(void); /* in assembly */

#ifdef __cplusplus
}
#endif

#endif
