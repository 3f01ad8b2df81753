// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// veskns_strcat on a hosted machine: the shared contract checks, page fences
// that fault on one byte too far, and the reports as their format prints them.
#include "contract.h"
#include "veskns.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using contract::kCanary;

using contract::cat;
using contract::fill;

// Pages that start inaccessible; a test opens the ones it needs.
class Pages {
public:
	explicit Pages(size_t n) : size_(n * kSize)
	{
		void *p = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (p == MAP_FAILED)
			abort();
		base_ = static_cast<unsigned char *>(p);
	}
	~Pages() { munmap(base_, size_); }
	unsigned char *page(size_t i) const { return base_ + i * kSize; }
	void protect(size_t i, int prot) const
	{
		if (mprotect(page(i), kSize, prot) != 0)
			abort();
	}
	static inline const size_t kSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));

private:
	size_t size_;
	unsigned char *base_;
};

// Each row in buffers of its exact size, so that the sanitizers see any
// access outside them.
TEST(Strcat, ContractTable)
{
	contract::report_count = 0;
	contract::for_each_row([](const contract::Row &r) {
		Bytes dst(contract::dst_size(r)), src(contract::src_size(r));
		if (const char *e = contract::check_row(r, dst.data(), src.data()))
			ADD_FAILURE() << e << ": offset " << r.off << ", destination "
			    << r.dlen << " bytes, source " << r.slen << " bytes";
	});
	EXPECT_EQ(contract::report_count, 0u) << "a passing check called the handler";
}

TEST(Strcat, EveryNonZeroByteIsOrdinary)
{
	Bytes dst(contract::kEveryDst), src(contract::kEverySrc);
	const char *e = contract::check_every_byte(dst.data(), src.data());
	EXPECT_EQ(e, nullptr) << e;
}

TEST(Strcat, RepeatedCallsBuildUpOneText)
{
	const char *e = contract::check_repeated();
	EXPECT_EQ(e, nullptr) << e;
}

// Fences: an inaccessible page right where one byte too far would land.
// Four pages, the outer two never accessible; each row puts one string
// against a fence and checks the result as the contract table does.
enum Fence {
	kSourceEnd,       // source terminator on the last byte before a fence
	kDestinationEnd,  // the result's terminator on the last byte before a fence
	kDestinationStart,  // t on the first byte after a fence
	kTextReadOnly,    // the destination's text on a read-only page
};
struct FenceRow {
	Fence fence;
	size_t dlen, slen;  // kWholePage: the page size less one
};
constexpr size_t kWholePage = ~size_t{0};

constexpr FenceRow kFenceRows[] = {
	{kSourceEnd, 0, 0}, {kSourceEnd, 0, 1}, {kSourceEnd, 0, 2}, {kSourceEnd, 0, 3},
	{kSourceEnd, 3, 0}, {kSourceEnd, 3, 1}, {kSourceEnd, 3, 2}, {kSourceEnd, 3, 3},
	{kSourceEnd, 2, 7}, {kSourceEnd, 2, kWholePage},
	{kDestinationEnd, 0, 0}, {kDestinationEnd, 1, 0}, {kDestinationEnd, 2, 0},
	{kDestinationEnd, 3, 0}, {kDestinationEnd, 4, 0}, {kDestinationEnd, 0, 3},
	{kDestinationEnd, 1, 3}, {kDestinationEnd, 2, 3}, {kDestinationEnd, 3, 3},
	{kDestinationStart, 0, 0}, {kDestinationStart, 0, 3},
	{kDestinationStart, 3, 0}, {kDestinationStart, 3, 3},
	{kTextReadOnly, 1, kWholePage}, {kTextReadOnly, 5, kWholePage},
	{kTextReadOnly, 64, kWholePage},
};

// The row being run, told by a fault that ends the run.
char fence_row[96];

void on_fault(int)
{
	const char what[] = "fault at a fence: ";
	(void)!write(2, what, sizeof what - 1);
	(void)!write(2, fence_row, strlen(fence_row));
	_exit(1);
}

TEST(Strcat, FencesCatchOneByteTooFar)
{
	struct sigaction sa = {};
	sa.sa_handler = on_fault;
	sigaction(SIGSEGV, &sa, nullptr);
	sigaction(SIGBUS, &sa, nullptr);
	for (const FenceRow &row : kFenceRows) {
		const size_t page = Pages::kSize;
		const size_t dlen = row.dlen == kWholePage ? page - 1 : row.dlen;
		const size_t slen = row.slen == kWholePage ? page - 1 : row.slen;
		Pages p(4);
		p.protect(1, PROT_READ | PROT_WRITE);
		p.protect(2, PROT_READ | PROT_WRITE);
		Bytes own_dst(dlen + slen + 1, kCanary), own_src(slen + 1);
		unsigned char *t = own_dst.data(), *src = own_src.data();
		switch (row.fence) {
		case kSourceEnd: src = p.page(3) - slen - 1; break;
		case kDestinationEnd: t = p.page(3) - dlen - slen - 1; break;
		case kDestinationStart: t = p.page(1); break;
		case kTextReadOnly: t = p.page(2) - dlen; break;
		}
		fill(t, dlen, static_cast<unsigned>(dlen));
		t[dlen] = 0;
		fill(src, slen, static_cast<unsigned>(slen + 7));
		src[slen] = 0;
		const Bytes text(t, t + dlen), source(src, src + slen + 1);
		if (row.fence == kSourceEnd)
			p.protect(1, PROT_READ), p.protect(2, PROT_READ);
		if (row.fence == kTextReadOnly)
			p.protect(1, PROT_READ);

		snprintf(fence_row, sizeof fence_row, "fence %d, destination %zu bytes, source %zu bytes\n",
		    static_cast<int>(row.fence), dlen, slen);
		SCOPED_TRACE(fence_row);
		ASSERT_EQ(cat(t, src), reinterpret_cast<char *>(t));
		EXPECT_EQ(Bytes(t, t + dlen), text);
		EXPECT_EQ(Bytes(t + dlen, t + dlen + slen + 1), source);
		EXPECT_EQ(Bytes(src, src + slen + 1), source);
	}
	signal(SIGSEGV, SIG_DFL);
	signal(SIGBUS, SIG_DFL);
}

// Reports, through the recording handler, which returns. Each string that
// is not null lies in an inaccessible page: touching it would fault.

std::string printed(const contract::Report &r)
{
	char text[512];
	snprintf(text, sizeof text, r.fmt, r.kind, r.cond, r.file, r.line);
	return text;
}

std::string recorded()
{
	std::string s;
	for (size_t i = 0; i < contract::report_count && i < contract::kMaxReports; i++)
		s += "\n  " + printed(contract::reports[i]);
	return s;
}

// The report as the format of the rules prints it.
std::string expected(const char *cond, int line)
{
	char text[512];
	snprintf(text, sizeof text, contract::kFormat, contract::kKindText, cond, contract::kFile, line);
	return text;
}

void expect_reports(char *t, const char *append, const std::vector<std::string> &want)
{
	const char *e = contract::check_nulls(t, append);
	EXPECT_EQ(e, nullptr) << e << recorded();
	ASSERT_EQ(contract::report_count, want.size()) << recorded();
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(printed(contract::reports[i]), want[i]);
}

const std::string kTReport = expected(contract::kTCondition, VESKNS_T_LINE);
const std::string kAppendReport = expected(contract::kAppendCondition, VESKNS_APPEND_LINE);

// With the empty kind, each report the routine hands over reads
// "kernel assertion ..." and ends in its line and one blank.
TEST(Reports, ReadThroughTheFormat)
{
	contract::check_nulls(nullptr, nullptr);
	ASSERT_EQ(contract::report_count, 2u) << recorded();
	const int lines[] = {VESKNS_T_LINE, VESKNS_APPEND_LINE};
	for (size_t i = 0; i < 2; i++) {
		const std::string report = printed(contract::reports[i]);
		const std::string head = "kernel assertion \"", tail = std::to_string(lines[i]) + " ";
		EXPECT_EQ(report.compare(0, head.size(), head), 0) << report;
		ASSERT_GE(report.size(), tail.size());
		EXPECT_EQ(report.compare(report.size() - tail.size(), tail.size(), tail), 0) << report;
	}
}

// Each null call: a report for each null pointer, the destination's first.
TEST(Reports, EachNullPointerIsReportedAndTheOtherStringUntouched)
{
	Pages page(1);
	char *const fenced = reinterpret_cast<char *>(page.page(0));
	const struct {
		const char *what;
		char *t;
		const char *append;
		std::vector<std::string> want;
	} rows[] = {
		{"null destination", nullptr, fenced, {kTReport}},
		{"null source", fenced, nullptr, {kAppendReport}},
		{"both null", nullptr, nullptr, {kTReport, kAppendReport}},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		expect_reports(r.t, r.append, r.want);
	}
}

TEST(Reports, StringBesideANullPointerKeepsEveryByte)
{
	unsigned char buf[contract::kBeside];
	const char *e = contract::check_nulls_beside(buf);
	EXPECT_EQ(e, nullptr) << e << recorded();
}

// Many callers at once, each on buffers of its own, passing and failing
// calls mixed: the handler runs on several threads at once, and each
// thread's results and reports must be its own. Also built under
// ThreadSanitizer, which must find nothing.
TEST(Threads, ManyCallersAtOnce)
{
	constexpr unsigned kThreads = 8, kRounds = 40;
	std::atomic<unsigned> ready{0};
	std::vector<std::string> errors(kThreads);
	std::vector<std::thread> threads;
	for (unsigned n = 0; n < kThreads; n++)
		threads.emplace_back([&, n] {
			ready++;
			while (ready < kThreads)
				std::this_thread::yield();
			Bytes dst(contract::kMaxDst), src(contract::kMaxLen + 1), beside(contract::kBeside);
			for (unsigned i = 0; i < kRounds && errors[n].empty(); i++) {
				const contract::Row r{(n + i) % contract::kOffsets,
				    contract::kLens[(n * 7 + i) % std::size(contract::kLens)],
				    contract::kLens[(n * 3 + i * 5) % std::size(contract::kLens)]};
				const char *e = contract::check_row(r, dst.data(), src.data());
				if (!e)
					e = contract::check_nulls_beside(beside.data());
				if (!e)
					e = contract::check_nulls(nullptr, nullptr);
				if (e)
					errors[n] = "thread " + std::to_string(n) + ", round " + std::to_string(i) + ": " + e;
			}
		});
	for (std::thread &t : threads)
		t.join();
	for (const std::string &e : errors)
		EXPECT_EQ(e, "");
}

} // namespace
