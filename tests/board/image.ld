/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A board image: linked at RAM_BASE + 64 KiB, RAM_BASE given per board. */
ENTRY(_start)
PHDRS { text PT_LOAD; data PT_LOAD; }
SECTIONS
{
	. = RAM_BASE + 0x10000;
	.text : { *(.text.start) *(.text .text.*) } :text
	.rodata : { *(.rodata .rodata.*) } :text
	. = ALIGN(4096);
	.data : { *(.data .data.*) *(.got .got.*) } :data
	.bss : { __bss_start = .; *(.bss .bss.*) . = ALIGN(4); __bss_end = .; } :data
	.stack (NOLOAD) : { . = ALIGN(8); . += 0x10000; stack_top = .; } :data
}
