// veskns_strcat: the contract over a table of cases, page fences that fault
// on one byte too far, and the assertion reports through a recording handler.
#include "veskns.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kCanary = 0xA5;

struct Report {
	std::string fmt, kind, cond, file;
	int line;
	std::string text;  // the report as its format makes it
};
std::vector<Report> reports;

char *cat(unsigned char *t, const unsigned char *append)
{
	return veskns_strcat(reinterpret_cast<char *>(t),
	    reinterpret_cast<const char *>(append));
}

// Every value from 0x01 to 0xFF turns up, in an order that depends on seed.
unsigned char text_byte(size_t i, size_t seed)
{
	return static_cast<unsigned char>(1 + (i * 97 + seed) % 255);
}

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

} // namespace

extern "C" void veskns_kern_assert(const char *fmt, ...)
{
	va_list ap, aq;
	va_start(ap, fmt);
	va_copy(aq, ap);
	Report r;
	r.fmt = fmt;
	r.kind = va_arg(ap, const char *);
	r.cond = va_arg(ap, const char *);
	r.file = va_arg(ap, const char *);
	r.line = va_arg(ap, int);
	char text[512];
	vsnprintf(text, sizeof text, fmt, aq);
	r.text = text;
	va_end(aq);
	va_end(ap);
	reports.push_back(r);
}

namespace {

// Destination [canaries * off][text][0][canaries], a separate source; the
// whole destination buffer must come out as expected, canaries included.
void check_row(size_t off, size_t dlen, size_t slen)
{
	SCOPED_TRACE(testing::Message() << "offset " << off << ", destination "
	    << dlen << " bytes, source " << slen << " bytes");
	const size_t seed = off * 31 + dlen * 7 + slen;
	Bytes dst(off + dlen + slen + 1 + 16, kCanary);
	for (size_t i = 0; i < dlen; i++)
		dst[off + i] = text_byte(i, seed);
	dst[off + dlen] = 0;
	Bytes src(slen + 1, 0);
	for (size_t i = 0; i < slen; i++)
		src[i] = text_byte(i, seed + 1);

	Bytes want = dst;
	std::copy(src.begin(), src.end(), want.begin() + off + dlen);
	const Bytes src_before = src;

	unsigned char *t = dst.data() + off;
	ASSERT_EQ(cat(t, src.data()), reinterpret_cast<char *>(t));
	ASSERT_TRUE(dst == want) << "destination bytes differ";
	ASSERT_TRUE(src == src_before) << "source changed";
}

TEST(Strcat, ContractTable)
{
	const size_t lens[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17,
	    31, 32, 33, 63, 64, 65, 1000, 4097};
	reports.clear();
	for (size_t off = 0; off < 8; off++)
		for (size_t dlen : lens)
			for (size_t slen : lens)
				check_row(off, dlen, slen);
	EXPECT_TRUE(reports.empty()) << "a passing check called the handler";
}

TEST(Strcat, EveryNonZeroByteIsOrdinary)
{
	Bytes dst(2 * 255 + 1 + 8, kCanary), src(256, 0), want;
	for (unsigned v = 1; v <= 255; v++) {
		dst[v - 1] = static_cast<unsigned char>(v);
		src[v - 1] = static_cast<unsigned char>(256 - v);
	}
	dst[255] = 0;
	want.assign(dst.begin(), dst.begin() + 255);
	want.insert(want.end(), src.begin(), src.end());
	want.resize(dst.size(), kCanary);
	cat(dst.data(), src.data());
	EXPECT_TRUE(dst == want);
}

TEST(Strcat, RepeatedCallsBuildUpOneText)
{
	const char *pieces[] = {"ab", "", "\xff\x80", "c", "", "\x01\x7f", "tail"};
	Bytes dst(32, kCanary);
	dst[0] = 0;
	std::string text;
	for (const char *p : pieces) {
		text += p;
		ASSERT_EQ(veskns_strcat(reinterpret_cast<char *>(dst.data()), p),
		    reinterpret_cast<char *>(dst.data()));
		Bytes want(text.begin(), text.end());
		want.push_back(0);
		want.resize(dst.size(), kCanary);
		ASSERT_TRUE(dst == want) << "after appending \"" << p << "\"";
	}
}

// Fences: an inaccessible page right where one byte too far would land.

TEST(StrcatFence, SourceEndsOnLastByteOfPage)
{
	for (size_t slen : {size_t{0}, size_t{1}, size_t{7}, Pages::kSize - 1}) {
		Pages p(2);
		p.protect(0, PROT_READ | PROT_WRITE);
		unsigned char *src = p.page(1) - slen - 1;
		for (size_t i = 0; i < slen; i++)
			src[i] = text_byte(i, slen);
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
		for (size_t i = 0; i < dlen; i++)
			t[i] = text_byte(i, dlen);
		p.page(1)[0] = 0;
		p.protect(0, PROT_READ);
		// Fills the writable page exactly: the new terminator is its last byte.
		Bytes src(Pages::kSize, 0);
		for (size_t i = 0; i + 1 < src.size(); i++)
			src[i] = text_byte(i, 3);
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

// Reports, with a handler that records them and returns.

class Reports : public testing::Test {
protected:
	void SetUp() override { reports.clear(); }

	// The line of the routine's source that holds the check.
	static int line_of(const std::string &check)
	{
		std::ifstream in(std::string(VESKNS_TOP) + "/" + VESKNS_STRCAT_FILE);
		std::string line;
		for (int n = 1; std::getline(in, line); n++)
			if (line.find(check) != std::string::npos)
				return n;
		ADD_FAILURE() << "no line holds " << check;
		return -1;
	}

	static void expect_report(const Report &r, const std::string &cond, const std::string &check)
	{
		const int line = line_of(check);
		EXPECT_EQ(r.fmt, "kernel %sassertion \"%s\" failed: file \"%s\", line %d ");
		EXPECT_EQ(r.fmt.size(), 51u);
		EXPECT_EQ(r.kind, "");
		EXPECT_EQ(r.cond, cond);
		EXPECT_EQ(r.file, VESKNS_STRCAT_FILE);
		EXPECT_EQ(r.line, line);
		EXPECT_EQ(r.text, "kernel assertion \"" + cond + "\" failed: file \""
		    VESKNS_STRCAT_FILE "\", line " + std::to_string(line) + " ");
	}

	static constexpr const char *kT = "t != ((void *)0)";
	static constexpr const char *kAppend = "append != ((void *)0)";
};

// Each string lies in an inaccessible page: touching it would fault.
TEST_F(Reports, NullDestinationIsReportedAndSourceUntouched)
{
	Pages src(1);
	EXPECT_EQ(veskns_strcat(nullptr, reinterpret_cast<char *>(src.page(0))), nullptr);
	ASSERT_EQ(reports.size(), 1u);
	expect_report(reports[0], kT, "KASSERT(t ");
}

TEST_F(Reports, NullSourceIsReportedAndDestinationUntouched)
{
	Pages dst(1);
	char *t = reinterpret_cast<char *>(dst.page(0));
	EXPECT_EQ(veskns_strcat(t, nullptr), t);
	ASSERT_EQ(reports.size(), 1u);
	expect_report(reports[0], kAppend, "KASSERT(append ");
}

TEST_F(Reports, BothNullReportDestinationFirstThenSource)
{
	EXPECT_EQ(veskns_strcat(nullptr, nullptr), nullptr);
	ASSERT_EQ(reports.size(), 2u);
	expect_report(reports[0], kT, "KASSERT(t ");
	expect_report(reports[1], kAppend, "KASSERT(append ");
	EXPECT_LT(reports[0].line, reports[1].line);
}

} // namespace
