@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ A board image's own part of its start-up, beside the tests' one
@ (tests/caller/kernel/start.S, which calls main.cpp's kernel_main).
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
