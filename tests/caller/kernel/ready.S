@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ The drivers' assembly: whether the console is ready, which semihosting
@ always is.
	.text
	.global	console_ready
console_ready:
	mov	r0, #1
	mov	pc, lr

	.section .note.GNU-stack, "", %progbits
