// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// For the documents check: the report's format, as a C string literal, and
// the two condition texts, as the suites expect them, a line each.
#include "../unit/contract.h"

#include <cstdio>

int main()
{
	for (const char *p = contract::kFormat; *p; p++) {
		if (*p == '"')
			putchar('\\');
		putchar(*p);
	}
	printf("\n%s\n%s\n", contract::kT, contract::kAppend);
}
