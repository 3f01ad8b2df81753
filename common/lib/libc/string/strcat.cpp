// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
#include "libkern.h"

char *veskns_strcat(char *t, const char *append)
{
	if (VESKNS_UNLIKELY(t == VESKNS_NULL || append == VESKNS_NULL)) {
		/*
		 * A check fails. Both pointers wait in memory while the handler
		 * runs, so the passing path below needs no stack frame. If the
		 * handler returns, neither string is touched.
		 */
		char *volatile saved_t = t;
		const char *volatile saved_append = append;
		VESKNS_ASSERT(t != VESKNS_NULL);
		append = saved_append;
		VESKNS_ASSERT(append != VESKNS_NULL);
		return saved_t;
	}

	char *s = t;
	/*@ loop invariant \exists integer k; 0 <= k <= veskns_len(t) && s == t + k;
	    loop assigns s;
	    loop variant veskns_len(t) - (s - t); */
	while (*s != '\0')
		s++;
	char c;
	/*@ loop invariant \let n = \at(veskns_len(t), Pre); \let a = \at(append, Pre);
	      \exists integer k; 0 <= k <= \at(veskns_len(a), Pre) && append == a + k && s == t + n + k &&
	      (\forall integer i; 0 <= i < k ==> t[n + i] == \at(a[i], Pre)) &&
	      (\forall integer i; 0 <= i < n + k ==> t[i] != 0);
	    loop assigns append, s, c,
	      t[\at(veskns_len(t), Pre) .. \at(veskns_len(t) + veskns_len(append), Pre)];
	    loop variant \at(veskns_len(append), Pre) - (append - \at(append, Pre)); */
	do {
		c = *append++;
		*s++ = c;
	} while (c != '\0');
	return t;
}
