#include <stdarg.h>
#include <veskns.h>

#include "console.h"

/*
 * A failed check: print its report and go on. The format ends in a blank
 * and no line break. Declared by veskns.h first, this definition has C
 * linkage in C++ too; the handler may instead stop the kernel.
 */
void veskns_kern_assert(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	kernel_vprintf(fmt, ap);
	va_end(ap);
	kernel_printf("\n");
}
