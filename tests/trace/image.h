// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The routine as the linker placed it (image.ld): its loaded bytes and
// where veskns_strcat starts and ends.
#ifndef VESKNS_TRACE_IMAGE_H
#define VESKNS_TRACE_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

struct Image {
	struct Segment {
		uint64_t addr;
		std::vector<unsigned char> bytes;
	};
	std::vector<Segment> segments;
	uint64_t entry = 0, size = 0;  // veskns_strcat
	uint64_t handler = 0;          // where the link script put the handler
	uint64_t low = 0, high = 0;    // every loaded byte lies in [low, high)
};

// Reads a linked image with libelf; dies naming what is wrong with it.
Image load_image(const std::string &path, unsigned machine);

[[noreturn]] void die(const std::string &why);

#endif
