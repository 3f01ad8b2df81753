// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The cases and checks that both the hosted suite and the board image run.
// Freestanding: no library call, no division, nothing but the routine.
#ifndef VESKNS_CONTRACT_H
#define VESKNS_CONTRACT_H

#include <stddef.h>

#include "facts.h"

namespace contract {

constexpr unsigned char kCanary = 0xA5;
constexpr size_t kTail = 16;  // canaries after the result's terminator

// The table: every start offset against every pair of lengths.
constexpr size_t kOffsets = 8;
constexpr size_t kLens[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17,
    31, 32, 33, 63, 64, 65, 1000, 4097};
constexpr size_t kMaxLen = 4097;

struct Row {
	size_t off, dlen, slen;
};

// Bytes a row needs: the destination buffer and the source.
constexpr size_t dst_size(const Row &r) { return r.off + r.dlen + r.slen + 1 + kTail; }
constexpr size_t src_size(const Row &r) { return r.slen + 1; }
constexpr size_t kMaxDst = kOffsets - 1 + 2 * kMaxLen + 1 + kTail;

// The routine on unsigned bytes, as the checks hold them.
char *cat(unsigned char *t, const unsigned char *append);

// Non-zero bytes cycling through all 255 values: doubling in GF(2^8) going
// forward, halving going back, so that two strings of one seed differ.
struct Bytes {
	unsigned s;
	bool back;
	Bytes(unsigned seed, bool backward) : s(seed & 0xff ? seed & 0xff : 1), back(backward) {}
	unsigned char next()
	{
		const unsigned char b = static_cast<unsigned char>(s);
		if (!back)
			s = ((s << 1) ^ (s & 0x80 ? 0x1d : 0)) & 0xff;
		else
			s = s & 1 ? ((s ^ 0x1d) >> 1) | 0x80 : s >> 1;
		return b;
	}
};

inline void fill(unsigned char *p, size_t n, Bytes g)
{
	for (size_t i = 0; i < n; i++)
		p[i] = g.next();
}

// n non-zero bytes that go through all 255 values, in an order set by seed.
inline void fill(unsigned char *p, size_t n, unsigned seed) { fill(p, n, Bytes(seed, false)); }

template <class F> void for_each_row(F f)
{
	for (size_t off = 0; off < kOffsets; off++)
		for (size_t dlen : kLens)
			for (size_t slen : kLens)
				f(Row{off, dlen, slen});
}

// Each check returns null when it holds, else what went wrong.

// One row: destination [canaries * off][text][0][canaries], a separate
// source; the whole destination buffer and the source are checked after.
const char *check_row(const Row &r, unsigned char *dst, unsigned char *src);

// Every value 0x01..0xFF in both strings, each copied as it is.
constexpr size_t kEveryDst = 2 * 255 + 1 + kTail, kEverySrc = 256;
const char *check_every_byte(unsigned char *dst, unsigned char *src);

// Calls on one destination build up one text.
const char *check_repeated();

// The report's texts, as the checks must pass them, and the file and
// lines of the routine's two checks: the build's facts.h.
constexpr char kFormat[] = VESKNS_FORMAT, kKindText[] = VESKNS_KIND_TEXT;
constexpr char kTCondition[] = VESKNS_T_CONDITION, kAppendCondition[] = VESKNS_APPEND_CONDITION;
constexpr char kFile[] = VESKNS_STRCAT_FILE;

// The reports a call must give, in order: one for each null pointer, the
// destination's first, each with its check's condition text and line.
struct Expected {
	const char *cond;
	int line;
};
struct ExpectedReports {
	Expected at[2];
	size_t n;
};
constexpr ExpectedReports expected_reports(bool t_null, bool append_null)
{
	ExpectedReports r{{{nullptr, 0}, {nullptr, 0}}, 0};
	if (t_null)
		r.at[r.n++] = {kTCondition, VESKNS_T_LINE};
	if (append_null)
		r.at[r.n++] = {kAppendCondition, VESKNS_APPEND_LINE};
	return r;
}

// What a recording handler keeps of the reports it receives: on a hosted
// machine, each thread its own, since the handler may run on several at once.
struct Report {
	const char *fmt, *kind, *cond, *file;
	int line;
};
#if __STDC_HOSTED__
#define VESKNS_PER_THREAD thread_local
#else
#define VESKNS_PER_THREAD
#endif
constexpr size_t kMaxReports = 4;
extern VESKNS_PER_THREAD Report reports[kMaxReports];
extern VESKNS_PER_THREAD size_t report_count;

// One call with t, append or both null, through the recording handler:
// a report for each null pointer, the destination's first, and t as the
// result. A pointer that is not null stands for a string that the routine
// must not touch.
const char *check_nulls(char *t, const char *append);

// The three null calls, the pointer that is not null at a text with its
// terminator and canaries after them in buf, every byte of which must
// come out as it went in.
constexpr size_t kBeside = 8 + 1 + kTail;
const char *check_nulls_beside(unsigned char *buf);

} // namespace contract

#endif
