/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/* A host test harness that loads the routine from a shared object, as one
 * built from the archive with --whole-archive; the handler is its own.
 * usage: dlsym SHARED_OBJECT */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static int reports;

void veskns_kern_assert(const char *fmt, ...)
{
	(void)fmt;
	reports++;
}

int main(int argc, char **argv)
{
	char buf[16] = "ab";
	void *so = argc == 2 ? dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) : NULL;
	char *(*cat)(char *, const char *);

	if (so == NULL) {
		printf("dlopen: %s\n", dlerror());
		return 1;
	}
	*(void **)&cat = dlsym(so, "veskns_strcat");
	if (cat == NULL) {
		printf("dlsym: %s\n", dlerror());
		return 1;
	}
	if (cat(buf, "cd") != buf || strcmp(buf, "abcd") != 0 || cat(buf, NULL) != buf || reports != 1) {
		printf("a call through dlsym went wrong: \"%s\", %d reports\n", buf, reports);
		return 1;
	}
	return 0;
}
