// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The benchmark's floor for one byte per access: two plain byte loops,
// unchecked, built apart from the benchmark with flags of its own.
char *byte_loop(char *t, const char *append)
{
	char *s = t;
	while (*s != '\0')
		s++;
	while ((*s++ = *append++) != '\0')
		continue;
	return t;
}
