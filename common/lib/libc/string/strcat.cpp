#include "libkern.h"

VESKNS_FUNCTION(char *, strcat, (char *t, const char *append))
{
	KASSERT(t != VESKNS_NULL);
	KASSERT(append != VESKNS_NULL);
	/* Only a handler that returned gets here with a null: touch nothing. */
	if (t == VESKNS_NULL || append == VESKNS_NULL)
		return t;

	char *s = t;
	while (*s != '\0')
		s++;
	while ((*s++ = *append++) != '\0')
		continue;
	return t;
}
