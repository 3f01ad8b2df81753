/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A board image: vectors at 0, the rest at RAM_BASE + 64 KiB (per board). */
ENTRY(_start)
PHDRS { vectors PT_LOAD; text PT_LOAD; data PT_LOAD; }
SECTIONS
{
	.vectors 0 : { KEEP(*(.vectors)) } :vectors
	. = RAM_BASE + 0x10000;
	.text : { *(.text.start) *(.text .text.*) } :text
	.rodata : { *(.rodata .rodata.*) } :text
	. = ALIGN(4096);
	.data : { *(.data .data.*) *(.got .got.*) } :data
	.bss : { __bss_start = .; *(.bss .bss.*) . = ALIGN(4); __bss_end = .; } :data
	.stack (NOLOAD) : {
		. = ALIGN(8); . += 0x10000; stack_top = .;
		. += 0x1000; exception_stack_top = .;
	} :data
}
