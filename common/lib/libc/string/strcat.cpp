#include "libkern.h"

VESKNS_FUNCTION(char *, strcat, (char *t, const char *append))
{
	if (t == VESKNS_NULL || append == VESKNS_NULL) [[unlikely]] {
		/*
		 * A check fails. Both pointers wait in memory while the handler
		 * runs, so the passing path below needs no stack frame. If the
		 * handler returns, neither string is touched.
		 */
		char *volatile saved_t = t;
		const char *volatile saved_append = append;
		KASSERT(t != VESKNS_NULL);
		append = saved_append;
		KASSERT(append != VESKNS_NULL);
		return saved_t;
	}

	char *s = t;
	while (*s != '\0')
		s++;
	char c;
	do {
		c = *append++;
		*s++ = c;
	} while (c != '\0');
	return t;
}
