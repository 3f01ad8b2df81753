@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ Entry in a privileged mode with the MMU off: a stack, then kernel_main.
	.section .text.start, "ax"
	.global	_start
_start:
	ldr	sp, =stack_top
	bl	kernel_main
1:	b	1b

	.section .note.GNU-stack, "", %progbits
