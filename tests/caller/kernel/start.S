@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ The tests' one start-up, of the caller kernels and the board images
@ (tests/board/, whose vectors.S adds the exception vectors): entered in
@ a privileged mode with the MMU off, a stack, .bss cleared where the
@ link script marks it (__bss_start, __bss_end; unmarked, both are 0 and
@ nothing is cleared), then kernel_main, which ends the run. The pasted
@ kernel of tests/paste/ keeps its own, as the documents give it.
	.section .text.start, "ax"
	.global	_start
	.weak	__bss_start, __bss_end
_start:
	ldr	sp, =stack_top
	ldr	r0, =__bss_start
	ldr	r1, =__bss_end
	mov	r2, #0
1:	cmp	r0, r1
	strlo	r2, [r0], #4
	blo	1b
#ifdef THUMB_KERNEL
	blx	kernel_main
#else
	bl	kernel_main
#endif
1:	b	1b

	.section .note.GNU-stack, "", %progbits
