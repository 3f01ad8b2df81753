/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A boot loader built for the EABI: it never calls the library. */
void loader(void)
{
	for (;;)
		;
}
