/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* The kernel 64 KiB into RAM (RAM_BASE, given at link time), its stack after it. */
ENTRY(_start)
SECTIONS
{
	. = RAM_BASE + 0x10000;
	.text : { *(.text.start) *(.text*) }
	.rodata : { *(.rodata*) }
	.data : { *(.data*) }
	.bss : { *(.bss*) *(COMMON) }
	. = ALIGN(8) + 0x4000;
	stack_top = .;
}
