// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
#include "image.h"

#include <fcntl.h>
#include <gelf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

void die(const std::string &why)
{
	fprintf(stderr, "FAIL: %s\n", why.c_str());
	exit(1);
}

// Makes one pass over the section headers: symbol tables give the routine's entry, its size and
// the handler address, while sections loaded at run time give the segments and the address bounds.
Image load_image(const std::string &path, unsigned machine)
{
	if (elf_version(EV_CURRENT) == EV_NONE)
		die("libelf is out of date");
	const int fd = open(path.c_str(), O_RDONLY);
	Elf *elf = fd < 0 ? nullptr : elf_begin(fd, ELF_C_READ, nullptr);
	GElf_Ehdr eh;
	if (!elf || !gelf_getehdr(elf, &eh))
		die("no ELF image at " + path);
	if (eh.e_machine != machine)
		die(path + " is not linked for this machine");

	Image img;
	// Starts at the largest value so that the first loaded section replaces it; high can start at
	// zero.
	img.low = ~uint64_t{0};
	size_t names;
	elf_getshdrstrndx(elf, &names);
	for (Elf_Scn *scn = nullptr; (scn = elf_nextscn(elf, scn));) {
		GElf_Shdr sh;
		gelf_getshdr(scn, &sh);
		const char *name = elf_strptr(elf, names, sh.sh_name);
		if (sh.sh_type == SHT_SYMTAB) {
			Elf_Data *d = elf_getdata(scn, nullptr);
			for (size_t i = 0; i < sh.sh_size / sh.sh_entsize; i++) {
				GElf_Sym s;
				gelf_getsym(d, static_cast<int>(i), &s);
				// An undefined symbol is only a reference to the routine, with no address to take.
				if (strcmp(elf_strptr(elf, sh.sh_link, s.st_name), "veskns_strcat") == 0 &&
				    s.st_shndx != SHN_UNDEF)
					img.entry = s.st_value, img.size = s.st_size;
				// Only an absolute symbol counts here, an address fixed at link time and not tied
				// to any section.
				if (strcmp(elf_strptr(elf, sh.sh_link, s.st_name), "veskns_kern_assert") == 0 &&
				    s.st_shndx == SHN_ABS)
					img.handler = s.st_value;
			}
		}
		if (!(sh.sh_flags & SHF_ALLOC) || sh.sh_size == 0)
			continue;
		if (sh.sh_flags & SHF_WRITE)
			die(std::string("writable section ") + name);
		if (sh.sh_type != SHT_PROGBITS)
			die(std::string("section ") + name + " holds no bytes of the routine");
		Elf_Data *d = elf_getdata(scn, nullptr);
		const auto *p = static_cast<const unsigned char *>(d->d_buf);
		// Copies the bytes out, because libelf's buffer is gone after elf_end.
		img.segments.push_back({sh.sh_addr, {p, p + d->d_size}});
		img.low = std::min<uint64_t>(img.low, sh.sh_addr);
		img.high = std::max<uint64_t>(img.high, sh.sh_addr + sh.sh_size);
	}
	elf_end(elf);
	close(fd);
	// These fields start at zero, so zero here means no matching symbol was found.
	if (!img.entry || !img.size)
		die(path + " does not define veskns_strcat");
	if (!img.handler)
		die(path + " places no veskns_kern_assert: see image.ld");
	return img;
}
