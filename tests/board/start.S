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

@ The exception vectors, linked at address 0 where the core looks for them
@ with the MMU off. An undefined instruction or an abort is reported as
@ board_exception(kind, faulting instruction, fault address) and ends the run.
	.section .vectors, "ax"
	.global	vectors
vectors:
	ldr	pc, 1f
	ldr	pc, 2f
	ldr	pc, 3f
	ldr	pc, 4f
	ldr	pc, 5f
	ldr	pc, 3f
	ldr	pc, 3f
	ldr	pc, 3f
1:	.word	_start
2:	.word	on_undefined
3:	.word	on_other
4:	.word	on_prefetch_abort
5:	.word	on_data_abort

	.text
on_undefined:
	mov	r0, #1
	sub	r1, lr, #4
	b	report
on_prefetch_abort:
	mov	r0, #2
	sub	r1, lr, #4
	b	report
on_data_abort:
	mov	r0, #3
	sub	r1, lr, #8
	mrc	p15, 0, r2, c6, c0, 0	@ the fault address
	b	report
on_other:
	mov	r0, #0
	mov	r1, lr
report:
	ldr	sp, =exception_stack_top
	bl	board_exception
	b	.

	.section .note.GNU-stack, "", %progbits
