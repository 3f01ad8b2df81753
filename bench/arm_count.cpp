// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// One call of the shipped routine, for counting the ARM instructions it runs.
// usage: arm_count DEST_LEN SOURCE_LEN
#include "veskns.h"

#include <cstdlib>
#include <cstring>

extern "C" void veskns_kern_assert(const char *, ...) { abort(); }

int main(int argc, char **argv)
{
	if (argc != 3)
		return 2;
	const size_t d = strtoul(argv[1], nullptr, 10), s = strtoul(argv[2], nullptr, 10);
	char *t = static_cast<char *>(malloc(d + s + 1)), *a = static_cast<char *>(malloc(s + 1));
	memset(t, 'd', d), t[d] = 0;
	memset(a, '\x80', s), a[s] = 0;
	veskns_strcat(t, a);
	return strlen(t) == d + s ? 0 : 1;
}
