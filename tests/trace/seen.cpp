// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The trace sees every access: a few ARM instructions that read bytes of
// a page they wrote, and the stack word they pushed, run twice by the
// trace's own machine, each access wanted in order both times.
#include "machine.h"

#include <cstdio>

int main()
{
	const uint32_t code[] = {
	    0xe5d03000,  // ldrb r3, [r0]
	    0xe5c03001,  // strb r3, [r0, #1]
	    0xe5d03002,  // ldrb r3, [r0, #2]
	    0xe5d03003,  // ldrb r3, [r0, #3]
	    0xe5c03004,  // strb r3, [r0, #4]
	    0xe5d03005,  // ldrb r3, [r0, #5]
	    0xe52d3004,  // push {r3}
	    0xe49d3004,  // pop {r3}
	    0xe1a0f00e,  // mov pc, lr
	};
	Image img;
	img.entry = img.low = 0x10000, img.size = sizeof code, img.high = img.low + sizeof code;
	img.handler = 0x30000;
	img.segments.push_back({img.low, std::vector<unsigned char>(reinterpret_cast<const unsigned char *>(code),
	    reinterpret_cast<const unsigned char *>(code) + sizeof code)});
	const Convention c = arm_apcs(UC_CPU_ARM_926, "ARM926");
	Machine m(c, img);
	const struct { u64 addr; int size; bool write; } want[] = {{kTAddr, 1, false}, {kTAddr + 1, 1, true},
	    {kTAddr + 2, 1, false}, {kTAddr + 3, 1, false}, {kTAddr + 4, 1, true}, {kTAddr + 5, 1, false},
	    {kEntrySp - 4, 4, true}, {kEntrySp - 4, 4, false}};
	const size_t n = sizeof want / sizeof want[0];
	int failures = 0;
	for (int run = 1; run <= 2; run++) {
		if (!m.call(kTAddr, kAppendAddr, 0))
			return printf("FAIL: run %d: %s\n", run, m.why.c_str()), 1;
		for (size_t i = 0; i < n || i < m.accesses.size(); i++) {
			const Access *g = i < m.accesses.size() ? &m.accesses[i] : nullptr;
			if (i < n && g && g->addr == want[i].addr && g->size == want[i].size && g->write == want[i].write)
				continue;
			printf("FAIL: run %d: access %zu is %s; want %s\n", run, i + 1,
			    g ? ((g->write ? "a write at " : "a read at ") + m.where(g->addr)).c_str() : "missing",
			    i < n ? ((want[i].write ? "a write at " : "a read at ") + m.where(want[i].addr)).c_str() : "none");
			failures++;
			break;
		}
	}
	if (failures == 0)
		printf("ok: each read and write of a written page and of the stack seen, in order, on both runs\n");
	return failures ? 1 : 0;
}
