// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// For make bench: the instructions one passing call of the linked ARM
// routine runs, and its stack accesses; with --stated, the stated cost,
// as the build wrote it in facts.h.
//
// usage: count IMAGE DEST SOURCE   prints INSTRUCTIONS STACK_ACCESSES
//        count --stated            prints FIXED SCAN COPY
#include "facts.h"
#include "machine.h"

#include <elf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
	if (argc == 2 && strcmp(argv[1], "--stated") == 0) {
		printf("%d %d %d\n", VESKNS_COST_FIXED, VESKNS_COST_SCAN, VESKNS_COST_COPY);
		return 0;
	}
	if (argc != 4)
		die("usage: count IMAGE DEST SOURCE | count --stated");
	const size_t d = strtoul(argv[2], nullptr, 10), s = strtoul(argv[3], nullptr, 10);
	if (d + s + 1 > kStrSize || s + 1 > kStrSize)
		die("strings too long for the trace's regions");
	const Convention c = arm_apcs(VESKNS_TRACE_CORE, VESKNS_TRACE_CORE_NAME);
	const Image img = load_image(argv[1], EM_ARM);
	Machine m(c, img);
	std::vector<unsigned char> dst(d + s + 1, 'd'), src(s + 1, 0x80);
	dst[d] = 0, src[s] = 0;
	m.write(kTAddr, dst.data(), dst.size());
	m.write(kAppendAddr, src.data(), src.size());
	if (!m.call(kTAddr, kAppendAddr, 0))
		die(m.why);
	size_t stack = 0;
	for (const Access &x : m.accesses)
		stack += in_stack(x.addr);
	printf("%llu %zu\n", static_cast<unsigned long long>(m.insns), stack);
	return 0;
}
