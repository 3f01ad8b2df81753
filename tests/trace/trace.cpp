// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// Runs the archive's routine, linked alone as a kernel's link places it,
// under the Unicorn CPU emulator, and judges each call: the order of the
// string accesses, the result, the registers the convention keeps, the
// stack, the instruction count, and the reports of the null calls through
// a handler that clobbers every register it may.
//
// usage: trace IMAGE
// The facts it holds the routine to come from the build as definitions:
// the report's file and lines, the manual's figures, and on ARM the level
// rank and the instruction cost.
#include "../unit/contract.h"
#include "facts.h"
#include "host.h"
#include "machine.h"

#include <elf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using std::string;

#if VESKNS_ARM
constexpr long kFixed = VESKNS_COST_FIXED, kScan = VESKNS_COST_SCAN, kCopy = VESKNS_COST_COPY;
#endif
// The registers the manual says a call keeps.
const std::vector<string> kKept = {VESKNS_KEPT};
constexpr size_t kLong[] = {1000, 4097};

class Trace {
public:
	Trace(Machine &m, const Convention &c) : m_(m), c_(c) {}

	// One passing call: every access, the result, the kept registers and,
	// on ARM, the instruction count.
	void passing(size_t n1, size_t n2, unsigned toff, unsigned aoff)
	{
		calls_++;
		const unsigned seed = static_cast<unsigned>(n1 * 7 + n2 * 13 + toff * 3 + aoff);
		std::vector<unsigned char> dst(toff + n1 + n2 + 1 + contract::kTail, contract::kCanary), src(n2 + 1);
		contract::fill(&dst[toff], n1, contract::Bytes(seed, false));
		dst[toff + n1] = 0;
		contract::fill(src.data(), n2, contract::Bytes(seed + 1, true));
		src[n2] = 0;
		const u64 t = kTAddr + toff, a = kAppendAddr + aoff;
		m_.write(kTAddr, dst.data(), dst.size());
		m_.write(a, src.data(), src.size());

		char what[96];
		snprintf(what, sizeof what, "destination %zu bytes at offset %u, source %zu bytes at offset %u",
		    n1, toff, n2, aoff);
		if (!m_.call(t, a, seed * 0x100000001b3ull))
			return fail(what, m_.why);

		std::vector<Access> want;
		for (size_t i = 0; i <= n1; i++)
			want.push_back({0, t + i, 1, false, 0, 0});
		for (size_t i = 0; i <= n2; i++) {
			want.push_back({0, a + i, 1, false, 0, 0});
			want.push_back({0, t + n1 + i, 1, true, src[i], 0});
		}
		if (c_.link < 0)  // the return address, read by the return
			want.push_back({0, kEntrySp, 8, false, 0, 0});
		if (string e = same_accesses(want); !e.empty())
			return fail(what, e);
		if (string e = returned(t); !e.empty())
			return fail(what, e);
		if (!m_.entries.empty())
			return fail(what, "a passing check entered the handler");
#if VESKNS_ARM
		// Counts are judged together in report(), by the cost they fit.
		counts_.push_back({static_cast<double>(n1), static_cast<double>(n2), static_cast<double>(m_.insns)});
		if (m_.insns != static_cast<u64>(kFixed + kScan * n1 + kCopy * n2))
			miscounted_++;
#endif
		for (const Access &x : m_.accesses)
			if (x.addr >= kStack && x.addr < kEntrySp)
				passing_stack_ = std::max<long>(passing_stack_, static_cast<long>(kEntrySp - x.addr));
	}

	// One null call: a report for each null pointer, the destination's
	// first, no access to either string, the stack inside the stated frame.
	void null(bool t_null, bool a_null)
	{
		calls_++;
		const unsigned char text[] = {'k', 'e', 'p', 't', 0};
		m_.write(kTAddr, text, sizeof text);
		m_.write(kAppendAddr, text, sizeof text);
		const u64 t = t_null ? 0 : kTAddr, a = a_null ? 0 : kAppendAddr;
		const string what = string(t_null ? "null destination" : "destination") +
		    (a_null ? ", null source" : ", source");
		if (!m_.call(t, a, 0x5a5a5a5a5a5a5a5aull ^ t ^ a))
			return fail(what, m_.why);
		const contract::ExpectedReports reports = contract::expected_reports(t_null, a_null);
		const contract::Expected *want = reports.at;
		const size_t n = reports.n;
		if (m_.entries.size() != n)
			return fail(what, "the handler was entered " + std::to_string(m_.entries.size()) +
			    " times, want " + std::to_string(n));
		for (size_t i = 0; i < n; i++) {
			const Entry &e = m_.entries[i];
			const string got[] = {m_.text(e.args[0]), m_.text(e.args[1]), m_.text(e.args[2]), m_.text(e.args[3])};
			const string expect[] = {contract::kFormat, contract::kKindText, want[i].cond, contract::kFile};
			const char *names[] = {"format (cmake/facts.json's report.format)", "kind text (report.kind)",
			    "condition text (report.t or report.append)", "file (the routine's source)"};
			for (int k = 0; k < 4; k++)
				if (got[k] != expect[k])
					return fail(what, string("report ") + std::to_string(i + 1) + ": the " + names[k] +
					    " is \"" + got[k] + "\", want \"" + expect[k] + "\"");
			const long line = static_cast<int32_t>(e.args[4]);
			if (line != want[i].line)
				return fail(what, "report " + std::to_string(i + 1) + ": line " + std::to_string(line) +
				    ", want " + std::to_string(want[i].line));
			frame_ = std::max<long>(frame_, static_cast<long>(kEntrySp - e.sp));
		}
		for (const Access &x : m_.accesses) {
			const bool ret = c_.link < 0 && x.addr == kEntrySp && x.size == 8 && !x.write;
			if ((m_.constant(x.addr) && !x.write) || ret)
				continue;
			if (!in_stack(x.addr))
				return fail(what, describe(x) + ", which is no stack and none of the routine's constants");
			if (x.addr < kEntrySp - VESKNS_STACK_FAILING || x.addr + x.size > kEntrySp)
				return fail(what, describe(x) + ", outside the stated frame of " +
				    std::to_string(VESKNS_STACK_FAILING) + " bytes below the entry sp");
		}
		if (string e = returned(t); !e.empty())
			return fail(what, e);
	}

	bool report()
	{
#if VESKNS_ARM
		const bool counted = miscounted_ == 0;
#else
		const bool counted = true;
#endif
		if (failures_ == 0 && counted)
			printf("ok: %zu calls of the %s archive (%s), each access, result, register and "
			       "report as required%s\n", calls_, c_.name, c_.core, VESKNS_ARM ? ", instruction counts exact" : "");
		else if (failures_ != 0)
			printf("FAIL: %zu of %zu calls of the %s archive\n", failures_, calls_, c_.name);
#if VESKNS_ARM
		cost();
#endif
		figure("stack of the passing path", "stack_passing", passing_stack_, VESKNS_STACK_PASSING);
		figure("stack of a failing check, to the handler's entry", "stack_failing", frame_, VESKNS_STACK_FAILING);
		const string stated = joined(kKept), rules = joined(c_.kept);
		if (stated != rules)
			printf("FAIL: cmake/facts.json's %s.kept says %s are kept; the %s convention keeps %s\n",
			    VESKNS_FIGURES_KEY, stated.c_str(), c_.name, rules.c_str()), failures_++;
		else if (failures_ == 0)
			printf("ok: kept across every call, a handler's clobbering included: %s, as the manual states\n",
			    stated.c_str());
		return failures_ == 0;
	}

private:
#if VESKNS_ARM
	// The instruction cost fixed + scan*n1 + copy*n2 fitted to every
	// passing call by least squares, beside the stated one term by term.
	void cost()
	{
		if (miscounted_ == 0 || counts_.empty())
			return;
		failures_++;
		double a[3][4] = {};
		for (const Count &c : counts_) {
			const double x[3] = {1, c.n1, c.n2};
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++)
					a[i][j] += x[i] * x[j];
				a[i][3] += x[i] * c.insns;
			}
		}
		for (int i = 0; i < 3; i++)  // Gauss-Jordan; the matrix is positive definite
			for (int k = 0; k < 3; k++)
				if (k != i) {
					const double f = a[k][i] / a[i][i];
					for (int j = i; j < 4; j++)
						a[k][j] -= f * a[i][j];
				}
		const double fit[3] = {a[0][3] / a[0][0], a[1][3] / a[1][1], a[2][3] / a[2][2]};
		double worst = 0;
		for (const Count &c : counts_)
			worst = std::max(worst, std::abs(fit[0] + fit[1] * c.n1 + fit[2] * c.n2 - c.insns));
		printf("FAIL: %zu of %zu passing calls take other instruction counts than cmake/facts.json's "
		       "figures.arm.cost states; the counts fit (within %.1f of every call):\n",
		    miscounted_, counts_.size(), worst);
		const char *names[] = {"fixed", "scan", "copy"};
		const char *per[] = {"", " destination byte", " source byte"};
		const long stated[] = {kFixed, kScan, kCopy};
		for (int i = 0; i < 3; i++) {
			const double d = fit[i] - static_cast<double>(stated[i]);
			printf("  %s: %.2f%s, stated %ld: %s\n", names[i], fit[i], *per[i] ? (string(" per") + per[i]).c_str() : "",
			    stated[i], std::abs(d) < 0.005 ? "the same" : d < 0 ? "faster" : "slower");
		}
		printf("  a slower term is a fault of the routine; for a faster one, record the cost as "
		       "cmake/facts.json's figures.arm.cost and run make docs and make bench\n");
	}
	struct Count {
		double n1, n2, insns;
	};
	std::vector<Count> counts_;
	size_t miscounted_ = 0;
#endif
	void figure(const char *what, const char *key, long got, long stated)
	{
		if (got == stated)
			printf("ok: %s: %ld bytes, as the manual states\n", what, got);
		else
			printf("FAIL: %s: %ld bytes; cmake/facts.json's %s.%s, which the manual shows, states %ld\n", what,
			    got, VESKNS_FIGURES_KEY, key, stated), failures_++;
	}
	string describe(const Access &x, bool by = true) const
	{
		return (x.write ? "a write of " : "a read of ") + std::to_string(x.size) + " byte(s) at " +
		    m_.where(x.addr) + (by ? " by " + m_.where(x.pc) : "");
	}
	static string joined(std::vector<string> names)
	{
		std::sort(names.begin(), names.end());
		string s;
		for (const string &n : names)
			s += (s.empty() ? "" : " ") + n;
		return s;
	}
	static string hex(u64 v)
	{
		char b[24];
		snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
		return b;
	}
	string same_accesses(const std::vector<Access> &want) const
	{
		const auto &got = m_.accesses;
		for (size_t i = 0; i < want.size() || i < got.size(); i++) {
			if (i >= got.size())
				return "access " + std::to_string(i + 1) + " missing: want " + describe(want[i], false);
			if (i >= want.size())
				return "access " + std::to_string(i + 1) + " is " + describe(got[i]) + ", want none";
			const Access &g = got[i], &w = want[i];
			if (g.addr != w.addr || g.size != w.size || g.write != w.write || (w.write && (g.value & 0xff) != w.value))
				return "access " + std::to_string(i + 1) + " is " + describe(g) +
				    (g.write ? ", value " + std::to_string(g.value & 0xff) : "") + "; want " +
				    describe(w, false) + (w.write ? ", value " + std::to_string(w.value) : "");
		}
		return "";
	}
	// Back at the return address with t as the result, the kept registers
	// as they were, and no access below the stack pointer, where an
	// interrupt taken on the same stack would overwrite it.
	string returned(u64 t)
	{
		for (const Access &x : m_.accesses)
			if (in_stack(x.addr) && x.addr < x.sp)
				return describe(x) + ", below the stack pointer (" + m_.where(x.sp) + ")";
		if (m_.get(c_.pc) != kRet)
			return "did not return to the caller's return address";
		if (m_.get(c_.result) != t)
			return "the result is " + m_.where(m_.get(c_.result)) + ", not t";
		for (const string &r : kKept) {
			if (!m_.before.count(r))
				return r + " is no register the " + string(c_.name) + " convention keeps";
			u64 want = m_.before.at(r);
			if (r == "rsp")
				want += 8;  // the return popped
			if (m_.get(c_.regs.at(r)) != want)
				return r + " is not kept: " + hex(m_.get(c_.regs.at(r))) + ", was " + hex(want);
		}
		return "";
	}
	void fail(const string &what, const string &e)
	{
		if (failures_++ < 12)
			printf("FAIL: %s: %s\n", what.c_str(), e.c_str());
	}

	Machine &m_;
	const Convention &c_;
	size_t calls_ = 0, failures_ = 0;
	long frame_ = 0, passing_stack_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2)
		die("usage: trace IMAGE");
#if VESKNS_ARM
	const Convention c = arm_apcs(VESKNS_TRACE_CORE, VESKNS_TRACE_CORE_NAME);
	const Image img = load_image(argv[1], EM_ARM);
#elif !defined(VESKNS_TRACE_HOST)
#error the trace knows no convention of this host machine: add one to machine.cpp and host.h
#elif defined(__x86_64__)
	const Convention c = x86_64_sysv();
	const Image img = load_image(argv[1], EM_X86_64);
#elif defined(__aarch64__)
	const Convention c = aarch64_aapcs64();
	const Image img = load_image(argv[1], EM_AARCH64);
#endif
	Machine m(c, img);
	Trace t(m, c);

	// Every pair of lengths up to 64 at every pair of start offsets, and a
	// few long ones.
	for (size_t n1 = 0; n1 <= 64; n1++)
		for (size_t n2 = 0; n2 <= 64; n2++)
			for (unsigned toff = 0; toff < c.offsets; toff++)
				for (unsigned aoff = 0; aoff < c.offsets; aoff++)
					t.passing(n1, n2, toff, aoff);
	for (size_t n1 : kLong)
		for (size_t n2 : {size_t{0}, size_t{1}, size_t{64}, kLong[0], kLong[1]})
			for (unsigned toff = 0; toff < c.offsets; toff++) {
				t.passing(n1, n2, toff, (toff + 1) % c.offsets);
				t.passing(n2, n1, toff, (toff + 3) % c.offsets);
			}
	t.null(true, false);
	t.null(false, true);
	t.null(true, true);
	return t.report() ? 0 : 1;
}
