@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ Entered in a privileged mode with the MMU off: a stack, a cleared .bss,
@ then the checks. board_main ends the run through semihosting.
	.section .text.start, "ax"
	.global	_start
_start:
	ldr	sp, =stack_top
	ldr	r0, =__bss_start
	ldr	r1, =__bss_end
	mov	r2, #0
1:	cmp	r0, r1
	strlo	r2, [r0], #4
	blo	1b
	bl	board_main
	b	.

	.section .note.GNU-stack, "", %progbits
