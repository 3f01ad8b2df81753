// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// veskns_strcat on a hosted machine: the shared contract checks, page fences
// that fault on one byte too far, and the reports as their format prints them.
#include "contract.h"
#include "veskns.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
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

TEST(StrcatFence, SourceEndsOnLastByteOfPage)
{
	for (size_t slen : {size_t{0}, size_t{1}, size_t{7}, Pages::kSize - 1}) {
		Pages p(2);
		p.protect(0, PROT_READ | PROT_WRITE);
		unsigned char *src = p.page(1) - slen - 1;
		fill(src, slen, static_cast<unsigned>(slen));
		src[slen] = 0;
		p.protect(0, PROT_READ);
		Bytes dst(3 + slen + 1, kCanary);
		dst[0] = 'a', dst[1] = 'b', dst[2] = 0;
		cat(dst.data(), src);
		EXPECT_EQ(0, memcmp(dst.data() + 2, src, slen + 1)) << slen;
	}
}

TEST(StrcatFence, DestinationTextIsReadNeverWritten)
{
	for (size_t dlen : {1, 5, 64}) {
		Pages p(3);
		p.protect(0, PROT_READ | PROT_WRITE);
		p.protect(1, PROT_READ | PROT_WRITE);
		unsigned char *t = p.page(1) - dlen;
		fill(t, dlen, static_cast<unsigned>(dlen));
		p.page(1)[0] = 0;
		p.protect(0, PROT_READ);
		// Fills the writable page exactly: the new terminator is its last byte.
		Bytes src(Pages::kSize, 0);
		fill(src.data(), src.size() - 1, 3);
		ASSERT_EQ(cat(t, src.data()), reinterpret_cast<char *>(t));
		EXPECT_EQ(0, memcmp(p.page(1), src.data(), Pages::kSize)) << dlen;
	}
}

TEST(StrcatFence, EmptySourceOntoTerminatorOnLastByteOfPage)
{
	Pages p(2);
	p.protect(0, PROT_READ | PROT_WRITE);
	unsigned char *t = p.page(1) - 4;
	memcpy(t, "xyz", 4);
	const unsigned char empty[] = {0};
	ASSERT_EQ(cat(t, empty), reinterpret_cast<char *>(t));
	EXPECT_EQ(0, memcmp(t, "xyz", 4));
}

TEST(StrcatFence, EmptyDestinationAtStartOfPageAfterGuard)
{
	Pages p(2);
	p.protect(1, PROT_READ | PROT_WRITE);
	unsigned char *t = p.page(1);
	memset(t, kCanary, 16);
	t[0] = 0;
	const unsigned char src[] = {'x', 0x80, 0xff, 0};
	ASSERT_EQ(cat(t, src), reinterpret_cast<char *>(t));
	EXPECT_EQ(0, memcmp(t, src, sizeof src));
	EXPECT_EQ(kCanary, t[sizeof src]);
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

std::string expected(const char *cond, int line)
{
	return std::string("kernel assertion \"") + cond + "\" failed: file \"" +
	    VESKNS_STRCAT_FILE + "\", line " + std::to_string(line) + " ";
}

void expect_reports(char *t, const char *append, const std::vector<std::string> &want)
{
	const char *e = contract::check_nulls(t, append);
	EXPECT_EQ(e, nullptr) << e << recorded();
	ASSERT_EQ(contract::report_count, want.size()) << recorded();
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(printed(contract::reports[i]), want[i]);
}

const std::string kTReport = expected("t != ((void *)0)", VESKNS_T_LINE);
const std::string kAppendReport = expected("append != ((void *)0)", VESKNS_APPEND_LINE);

TEST(Reports, NullDestinationIsReportedAndSourceUntouched)
{
	Pages src(1);
	expect_reports(nullptr, reinterpret_cast<char *>(src.page(0)), {kTReport});
}

TEST(Reports, NullSourceIsReportedAndDestinationUntouched)
{
	Pages dst(1);
	expect_reports(reinterpret_cast<char *>(dst.page(0)), nullptr, {kAppendReport});
}

TEST(Reports, BothNullReportDestinationFirstThenSource)
{
	expect_reports(nullptr, nullptr, {kTReport, kAppendReport});
}

} // namespace
