// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The shared checks on a bare board, in a privileged mode, with no C
// library: output and the result go to the emulator through semihosting.
#include "../unit/contract.h"
#include "semihosting.h"
#include "veskns.h"

#include <stdint.h>

namespace {

void put(const char *s) { semihost_put(s); }
void put(size_t n) { semihost_put_long(static_cast<long>(n)); }

// An address, as 0x and eight hex digits.
struct Hex {
	unsigned v;
};
void put(Hex h)
{
	char buf[11] = "0x";
	for (int i = 0; i < 8; i++)
		buf[2 + i] = "0123456789abcdef"[(h.v >> (28 - 4 * i)) & 0xf];
	buf[10] = '\0';
	put(buf);
}

template <class... T> void say(T... v) { (put(v), ...); }

[[noreturn]] void finish(bool passed)
{
	semihost_exit(passed);
	__builtin_unreachable();
}

unsigned address(const void *p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

unsigned failures;

void verdict(const char *what, const char *e)
{
	say(e ? "FAIL: " : "ok: ", what, e ? ": " : "", e ? e : "", "\n");
	failures += e != nullptr;
	for (size_t i = 0; e && i < contract::report_count && i < contract::kMaxReports; i++) {
		const contract::Report &r = contract::reports[i];
		say("  report: \"", r.cond, "\" ", r.file, ":", static_cast<size_t>(r.line), "\n");
	}
}

unsigned char dst[contract::kMaxDst], src[contract::kMaxLen + 1];

} // namespace

extern "C" [[noreturn]] void kernel_main()
{
	unsigned cpsr;
	asm("mrs %0, cpsr" : "=r"(cpsr));
	verdict((cpsr & 0x1f) == 0x13 ? "in SVC mode, privileged" : "in a privileged mode",
	    (cpsr & 0x1f) == 0x10 ? "user mode" : nullptr);

	size_t rows = 0, bad = 0;
	contract::report_count = 0;
	contract::for_each_row([&](const contract::Row &r) {
		rows++;
		if (const char *e = contract::check_row(r, dst, src)) {
			if (bad++ < 8)
				say("FAIL: ", e, ": offset ", r.off, ", destination ", r.dlen,
				    " bytes, source ", r.slen, " bytes\n");
		}
	});
	failures += bad != 0;
	say(bad ? "FAIL: " : "ok: ", "contract table, ", rows - bad, " of ", rows, " rows\n");
	verdict("no report from a passing check", contract::report_count ? "the handler was called" : nullptr);
	verdict("every non-zero byte is ordinary", contract::check_every_byte(dst, src));
	verdict("repeated calls build up one text", contract::check_repeated());

	// The string beside a null pointer comes out as it went in, and so does
	// what lies at address 0 (the vectors): a routine that ran its loops
	// on a null pointer would read or write there.
	volatile unsigned char *zero;
	asm("mov %0, #0" : "=r"(zero));
	unsigned char low[256];
	for (size_t i = 0; i < sizeof low; i++)
		low[i] = zero[i];
	verdict("null pointers reported, the other string kept", contract::check_nulls_beside(dst));
	bool kept = true;
	for (size_t i = 0; i < sizeof low; i++)
		kept = kept && zero[i] == low[i];
	verdict("memory at address 0 untouched by the null calls", kept ? nullptr : "a byte changed");

	finish(failures == 0);
}

// From the vectors: 1 undefined instruction, 2 prefetch abort, 3 data abort,
// 0 any other exception.
extern "C" [[noreturn]] void board_exception(unsigned kind, unsigned pc, unsigned fault)
{
	static const char *const names[] = {"unexpected exception", "undefined instruction",
	    "prefetch abort", "data abort"};
	say("FAIL: ", names[kind < 4 ? kind : 0], " at ", Hex{pc});
	if (kind == 3)
		say(", fault address ", Hex{fault});
	say(" (veskns_strcat is at ", Hex{address(reinterpret_cast<const void *>(veskns_strcat))}, ")\n");
	finish(false);
}
