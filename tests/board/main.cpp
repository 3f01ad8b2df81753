// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The shared checks on a bare board, in a privileged mode, with no C
// library: output and the result go to the emulator through semihosting.
#include "../contract.h"

namespace {

int semihost(int op, const void *arg)
{
	register int r0 asm("r0") = op;
	register const void *r1 asm("r1") = arg;
	// The call a debugger traps; in SVC mode it may take lr with it.
	asm volatile("svc 0x123456" : "+r"(r0) : "r"(r1) : "memory", "lr");
	return r0;
}

constexpr int kWrite0 = 0x04, kExit = 0x18;
constexpr unsigned kExitSuccess = 0x20026, kExitFailure = 0x20023;  // application exit, run-time error

void put(const char *s) { semihost(kWrite0, s); }

void put(size_t n)
{
	char buf[12], *p = buf + sizeof buf;
	*--p = '\0';
	do {
		size_t q = 0;  // n / 10 without a division routine
		for (size_t r = n; r >= 10; r -= 10)
			q++;
		*--p = static_cast<char>('0' + (n - q * 10));
		n = q;
	} while (n != 0);
	put(p);
}

template <class... T> void say(T... v) { (put(v), ...); }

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

extern "C" [[noreturn]] void board_main()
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

	// The string that is not null must come out as it went in.
	for (size_t i = 0; i < 16; i++)
		dst[i] = contract::kCanary, src[i] = contract::kCanary;
	char *t = reinterpret_cast<char *>(dst), *a = reinterpret_cast<char *>(src);
	verdict("null destination reported", contract::check_nulls(nullptr, a));
	verdict("null source reported", contract::check_nulls(t, nullptr));
	verdict("both null: destination first, then source", contract::check_nulls(nullptr, nullptr));
	bool kept = true;
	for (size_t i = 0; i < 16; i++)
		kept = kept && dst[i] == contract::kCanary && src[i] == contract::kCanary;
	verdict("strings beside a null pointer untouched", kept ? nullptr : "a byte changed");

	semihost(kExit, reinterpret_cast<const void *>(failures ? kExitFailure : kExitSuccess));
	for (;;)
		;
}
