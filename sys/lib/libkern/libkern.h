/*
 * SPDX-FileCopyrightText: 2026 the veskns authors
 * SPDX-License-Identifier: MIT
 *
 * Kernel library support for the shared string routines.
 */
#ifndef VESKNS_LIBKERN_H
#define VESKNS_LIBKERN_H

/*
 * The routine is compiled for a handler that may return, as its proof
 * reads it: a kernel's VESKNS_KERN_ASSERT_NORETURN on every target would
 * let the compiler drop the second check's code.
 */
#undef VESKNS_KERN_ASSERT_NORETURN
#include "veskns.h"

#define VESKNS_NULL ((void *)0)
#define VESKNS_UNLIKELY(e) __builtin_expect(!!(e), 0)

#define VESKNS_STR_(x) #x
#define VESKNS_STR(x) VESKNS_STR_(x)

/*
 * Hand a failed condition to the kernel's handler, and go on if it returns.
 * The condition text is the condition with its macros expanded, so the
 * report names exactly what was tested.
 */
#define VESKNS_ASSERT(e)                                                        \
	do {                                                                    \
		if (VESKNS_UNLIKELY(!(e)))                                      \
			veskns_kern_assert("kernel %sassertion \"%s\" failed: " \
			    "file \"%s\", line %d ", "", VESKNS_STR(e),         \
			    __FILE__, __LINE__);                                \
	} while (0)

#endif
