/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A piece of the kernel compiled as Thumb that calls the routine: against
 * an archive that does not interwork, its link must fail. */
#include <veskns.h>

char *thumb_append(char *t, const char *append)
{
	return veskns_strcat(t, append);
}
