/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A piece of the kernel compiled without the flags the archive's callers share. */
int lacking(void)
{
	return 0;
}
