/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* 64 KiB into the board's RAM, RAM_BASE (which the test puts before
 * these lines), its stack after it. */
ENTRY(_start)
SECTIONS
{
	. = RAM_BASE + 0x10000;
	.text : { *(.text.start) *(.text*) }
	.rodata : { *(.rodata*) }
	.data : { *(.data*) }
	.bss : { *(.bss*) *(COMMON) }
	. = ALIGN(8) + 0x2000;
	stack_top = .;
}
