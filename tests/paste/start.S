@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ Entry in a privileged mode with the MMU off: a stack, then kernel_main.
@ Plain, as a kernel's own start-up often is: no .note.GNU-stack section.
@ Not the tests' start-up (tests/caller/kernel/start.S): this kernel is a
@ caller that is not the tests' own, the files doc/kernels.md names,
@ copied alone beside the blocks pasted into it.
	.section .text.start, "ax"
	.global	_start
_start:
	ldr	sp, =stack_top
	bl	kernel_main
1:	b	1b
