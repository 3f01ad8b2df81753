@ SPDX-FileCopyrightText: 2026 the veskns authors
@ SPDX-License-Identifier: MIT
@ A piece of the kernel in assembly, without the flags the archive's callers share.
	.text
	.global lacking
lacking:
	mov	r0, #0
	mov	pc, lr
