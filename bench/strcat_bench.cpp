// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// veskns_strcat beside a plain byte loop and the C library's strcat, over
// destination and source lengths; make bench turns the output into a table.
#include "veskns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" void veskns_kern_assert(const char *, ...) { abort(); }

char *byte_loop(char *t, const char *append);

namespace {

using Strcat = char *(*)(char *, const char *);
Strcat volatile libc_strcat = strcat;  // called as a routine, never expanded

// Every routine gets the same addresses: where the source sits against the
// destination (4 KiB aliasing) would otherwise decide the ratios.
alignas(4096) char arena[2 * 16384];

template <int Which>
void run(benchmark::State &state)
{
	const Strcat fn = Which == 0 ? veskns_strcat : Which == 1 ? byte_loop : libc_strcat;
	const size_t d = state.range(0), s = state.range(1);
	char *t = arena, *a = arena + 16384 + 1024;
	memset(t, 'd', d + s + 1);
	memset(a, '\x80', s), a[s] = 0;
	for (auto _ : state) {
		t[d] = 0;
		benchmark::DoNotOptimize(fn(t, a));
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * (d + s + 1));
}

// The fastest of several runs: what the code can do, with the least of
// whatever else the machine was doing.
double fastest(const std::vector<double> &v)
{
	return *std::min_element(v.begin(), v.end());
}

void lengths(benchmark::internal::Benchmark *b)
{
	b->ComputeStatistics("min", fastest);
	for (long d : {0, 1, 8, 64, 512, 4096})
		for (long s : {0, 1, 8, 64, 512, 4096})
			b->Args({d, s});
}

BENCHMARK(run<0>)->Name("ours")->Apply(lengths);
BENCHMARK(run<1>)->Name("loop")->Apply(lengths);
BENCHMARK(run<2>)->Name("libc")->Apply(lengths);

} // namespace

BENCHMARK_MAIN();
