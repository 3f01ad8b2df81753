@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ Entry in a privileged mode with the MMU off: a stack, then kernel_main.
@ Plain, as a kernel's own start-up often is: no .note.GNU-stack section.
	.section .text.start, "ax"
	.global	_start
_start:
	ldr	sp, =stack_top
	bl	kernel_main
1:	b	1b
