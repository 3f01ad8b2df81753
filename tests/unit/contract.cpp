// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The shared checks, and the handler that records every report it gets.
#include "contract.h"

#include "veskns.h"

#include <stdarg.h>

namespace contract {

// The handler fills these slots in call order and check_nulls reads them back. Nothing clears a
// slot, so one at or past report_count may hold a report from an earlier call.
VESKNS_PER_THREAD Report reports[kMaxReports];
// Also counts reports that found no free slot, so it can exceed kMaxReports and must be bounded
// before it is used as an index.
VESKNS_PER_THREAD size_t report_count;

namespace {

// The generator comes by value, so the caller's copy does not advance: one Bytes object can fill a
// buffer and later check it from the same first byte.
bool holds(const unsigned char *p, size_t n, Bytes g)
{
	for (size_t i = 0; i < n; i++)
		if (p[i] != g.next())
			return false;
	return true;
}

bool all(const unsigned char *p, size_t n, unsigned char v)
{
	for (size_t i = 0; i < n; i++)
		if (p[i] != v)
			return false;
	return true;
}

// The loop stops at the first difference or at a's terminator, so the last comparison tells a
// prefix from an equal string: "ab" against "abc" ends on 0 and 'c', which is false.
bool same(const char *a, const char *b)
{
	while (*a != '\0' && *a == *b)
		a++, b++;
	return *a == *b;
}

const char *check_report(const Report &r, const char *cond, int line)
{
	if (!same(r.fmt, kFormat))
		return "a report's format is not cmake/facts.json's report.format";
	if (!same(r.kind, kKindText))
		return "a report's kind text is not cmake/facts.json's report.kind";
	if (!same(r.cond, cond))
		return "a report's condition text is not cmake/facts.json's report.t or report.append";
	if (!same(r.file, kFile))
		return "a report's file is not the routine's source, " VESKNS_STRCAT_FILE;
	if (r.line != line)
		return "a report's line is not its check's in " VESKNS_STRCAT_FILE;
	return nullptr;
}

} // namespace

char *cat(unsigned char *t, const unsigned char *append)
{
	return veskns_strcat(reinterpret_cast<char *>(t), reinterpret_cast<const char *>(append));
}

const char *check_row(const Row &r, unsigned char *dst, unsigned char *src)
{
	// Offset 2 with lengths 3 and 1 gives 62 + 21 + 1 = 84. Bytes keeps the low eight bits and
	// turns 0 into 1, so a generated byte is never an early terminator.
	const unsigned seed = static_cast<unsigned>(r.off * 31 + r.dlen * 7 + r.slen);
	const Bytes text(seed, false), more(seed + 1, true);
	unsigned char *t = dst + r.off;
	for (size_t i = 0; i < dst_size(r); i++)
		dst[i] = kCanary;
	fill(t, r.dlen, text);
	t[r.dlen] = 0;
	fill(src, r.slen, more);
	src[r.slen] = 0;

	if (cat(t, src) != reinterpret_cast<char *>(t))
		return "the result is not t";
	if (!all(dst, r.off, kCanary))
		return "a byte before t changed";
	if (!holds(t, r.dlen, text))
		return "the destination's text changed";
	if (!holds(t + r.dlen, r.slen, more))
		return "the appended text is wrong";
	if (t[r.dlen + r.slen] != 0)
		return "the result has no terminator";
	// With offset 2 and lengths 3 and 1, the terminator is dst[6] and the canaries are dst[7] to
	// dst[22], the end of the 23 bytes dst_size gives.
	if (!all(t + r.dlen + r.slen + 1, kTail, kCanary))
		return "a byte after the new terminator changed";
	if (!holds(src, r.slen, more) || src[r.slen] != 0)
		return "the source changed";
	return nullptr;
}

const char *check_every_byte(unsigned char *dst, unsigned char *src)
{
	for (size_t i = 0; i < kEveryDst; i++)
		dst[i] = kCanary;
	// The source runs the opposite way, 255 down to 1, so the two halves of the result differ.
	for (unsigned v = 1; v <= 255; v++) {
		dst[v - 1] = static_cast<unsigned char>(v);
		src[v - 1] = static_cast<unsigned char>(256 - v);
	}
	dst[255] = 0;
	src[255] = 0;
	if (cat(dst, src) != reinterpret_cast<char *>(dst))
		return "the result is not t";
	// The appended half starts at index 255, over the old terminator: for v = 1, dst[0] is 1 and
	// dst[255] is 255.
	for (unsigned v = 1; v <= 255; v++)
		if (dst[v - 1] != v || dst[255 + v - 1] != 256 - v)
			return "a byte was not copied as it is";
	if (dst[510] != 0)
		return "the result has no terminator";
	if (!all(dst + 511, kEveryDst - 511, kCanary))
		return "a byte after the new terminator changed";
	return nullptr;
}

const char *check_repeated()
{
	// The empty pieces must leave the text as it was. All pieces together take 11 bytes and a
	// terminator, well inside the 32.
	static const char *const pieces[] = {"ab", "", "\xff\x80", "c", "", "\x01\x7f", "tail"};
	unsigned char dst[32], want[32];
	for (size_t i = 0; i < sizeof dst; i++)
		dst[i] = want[i] = kCanary;
	dst[0] = want[0] = 0;
	size_t len = 0;
	for (const char *p : pieces) {
		for (size_t i = 0; p[i] != '\0'; i++)
			want[len++] = static_cast<unsigned char>(p[i]);
		want[len] = 0;
		if (veskns_strcat(reinterpret_cast<char *>(dst), p) != reinterpret_cast<char *>(dst))
			return "the result is not t";
		// Comparing the whole buffer also covers the terminator and the canaries behind it, after
		// each piece.
		for (size_t i = 0; i < sizeof dst; i++)
			if (dst[i] != want[i])
				return "the text built up differs";
	}
	return nullptr;
}

const char *check_nulls(char *t, const char *append)
{
	const ExpectedReports want = expected_reports(t == nullptr, append == nullptr);
	report_count = 0;
	if (veskns_strcat(t, append) != t)
		return "the result is not t";
	// This comes before the loop: it ensures that the slots read there, at most two, were written
	// by this call.
	if (report_count != want.n)
		return "a report too many or too few";
	for (size_t i = 0; i < want.n; i++)
		if (const char *e = check_report(reports[i], want.at[i].cond, want.at[i].line))
			return e;
	return nullptr;
}

const char *check_nulls_beside(unsigned char *buf)
{
	const Bytes text(kBeside, false);
	// Round 0 passes buf as the source, round 1 as the destination, and round 2 passes null for
	// both.
	for (int which = 0; which < 3; which++) {
		fill(buf, 8, text);
		buf[8] = 0;
		for (size_t i = 9; i < kBeside; i++)
			buf[i] = kCanary;
		char *t = which == 1 ? reinterpret_cast<char *>(buf) : nullptr;
		const char *append = which == 0 ? reinterpret_cast<char *>(buf) : nullptr;
		if (const char *e = check_nulls(t, append))
			return e;
		if (!holds(buf, 8, text) || buf[8] != 0 || !all(buf + 9, kTail, kCanary))
			return which == 0 ? "the source beside a null destination changed"
			    : which == 1 ? "the destination beside a null source changed"
			    : "a byte changed in calls with both pointers null";
	}
	return nullptr;
}

} // namespace contract

// The arguments after fmt must be three strings and an int, in that order. The handler returns, so
// one call can report both pointers, and it stores the pointers, not copies of the texts.
extern "C" void veskns_kern_assert(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	// Braced initialisers run left to right: the values in their order.
	const contract::Report r{fmt, va_arg(ap, const char *), va_arg(ap, const char *),
	    va_arg(ap, const char *), va_arg(ap, int)};
	va_end(ap);
	if (contract::report_count < contract::kMaxReports)
		contract::reports[contract::report_count] = r;
	contract::report_count++;
}
