@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ The kernel's entry, in a privileged mode with the MMU off: a stack, then
@ kernel_main, which ends the run.
	.section .text.start, "ax"
	.global	_start
_start:
	ldr	sp, =stack_top
#ifdef THUMB_KERNEL
	blx	kernel_main
#else
	bl	kernel_main
#endif
1:	b	1b

	.section .note.GNU-stack, "", %progbits
