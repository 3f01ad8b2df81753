/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* The archive linked alone, as a kernel's link would place it: code and
 * constants from 0x10000, the handler at a fixed address (machine.h). */
ENTRY(veskns_strcat)
veskns_kern_assert = 0x30000;
SECTIONS
{
	. = 0x10000;
	.text : { *(.text .text.*) }
	.rodata : { *(.rodata .rodata.*) }
}
