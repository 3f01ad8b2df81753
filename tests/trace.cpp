// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// Runs the routine of a built archive, as its bytes stand in the file, under
// the Unicorn CPU emulator, watching every instruction and memory access:
// the order of the string accesses, the result, the registers the convention
// keeps, the stack, and the reports of the null calls through a handler that
// clobbers every register it may.
//
// usage: trace arm|host ARCHIVE [--core RANK] [--cost FIXED SCAN COPY]
//          [--report FILE T_LINE APPEND_LINE] [--passing-stack BYTES]
//          [--frame BYTES] [--code BYTES] [--rodata BYTES] [--kept REGS]
//        trace arm|host ARCHIVE [--core RANK] --count DEST SOURCE
// The second form prints the instructions one passing call runs inside the
// routine and the stack accesses it makes, for make bench.
#include "contract.h"

#include <elf.h>
#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using std::string;
using u64 = uint64_t;

// Prints the reason to stderr and ends the process with status 1. Being noreturn, it lets
// functions such as core() and load() end in a call to it without returning a value.
[[noreturn]] void die(const string &why)
{
	fprintf(stderr, "FAIL: %s\n", why.c_str());
	exit(1);
}

// The address space of a call. Nothing is mapped at 0, so a routine that
// touches a null pointer faults.
constexpr u64 kCode = 0x10000, kCodeSize = 0x10000;   // the object's sections
// Both addresses lie in the one 0x2000-byte mapping Machine makes at kStub. kRet is also the
// address at which the emulator is told to stop, so reaching it marks the return to the caller.
constexpr u64 kStub = 0x30000, kRet = 0x31000;        // handler, return address
// The entry stack pointer leaves 0xeff8 bytes below it for the routine. It is 8 short of a
// multiple of 16 (0x10eff8 + 8 = 0x10f000), which is the alignment the x86-64 System V convention
// gives a function at its first instruction.
constexpr u64 kStack = 0x100000, kStackSize = 0x10000, kEntrySp = 0x10eff8;
// The two string regions are far apart with unmapped space between them, so an access that runs
// off one region faults instead of landing in the other.
constexpr u64 kT = 0x200000, kA = 0x300000, kStrSize = 0x10000;
// Lengths past the exhaustive part of the table; a text of 4097 bytes crosses a 4 KiB boundary at
// whatever offset it starts.
constexpr size_t kLong[] = {1000, 4097};
inline bool in_stack(u64 a) { return a >= kStack && a < kStack + kStackSize; }

// The core each ARM level runs on, by rank: 40 ARMv4, 41 ARMv4T, 50 ARMv5,
// 60 ARMv6, 70 ARMv7.
struct Core {
	int rank;
	uc_cpu_arm model;
	const char *name;
};
constexpr Core kCores[] = {
	{40, UC_CPU_ARM_SA1110, "SA-1110, ARMv4"}, {41, UC_CPU_ARM_TI925T, "TI925T, ARMv4T"},
	{50, UC_CPU_ARM_926, "ARM926, ARMv5TE"}, {60, UC_CPU_ARM_1176, "ARM1176, ARMv6"},
	{70, UC_CPU_ARM_CORTEX_A15, "Cortex-A15, ARMv7-A"},
};

// The reference points into the static table, so it stays valid for the whole run. An unlisted
// rank ends the program.
const Core &core(int rank)
{
	for (const Core &c : kCores)
		if (c.rank == rank)
			return c;
	die("no core for level rank " + std::to_string(rank));
}

// The routine as a linker would place it: its sections from kCode on, its
// relocations applied, the handler at kStub.
struct Object {
	// Byte i of the image stands for address kCode + i; place() and its relocations rely on that
	// mapping.
	std::vector<unsigned char> image;  // kCode onward
	// The entry is an absolute address, and size is the length the symbol table gives the routine.
	// The code and rodata totals are sums of section sizes, without the padding between sections.
	u64 entry = 0, size = 0, code = 0, rodata = 0;
};

// Works in three passes whose order matters: give each loaded section an address, resolve the
// symbols against those addresses, then patch the relocations with the resolved values. The
// template parameters select the 32-bit or 64-bit ELF structures, while arm selects the machine
// number and the relocation types.
template <class Ehdr, class Shdr, class Sym, class Rel, class Rela>
Object place(const unsigned char *elf, size_t len, bool arm)
{
	auto at = [&](u64 off, u64 n) {
		if (off + n > len)
			die("a truncated object in the archive");
		return elf + off;
	};
	const Ehdr &eh = *reinterpret_cast<const Ehdr *>(at(0, sizeof(Ehdr)));
	if (eh.e_type != ET_REL || eh.e_machine != (arm ? EM_ARM : EM_X86_64))
		die("the archive's object is not a relocatable object for this machine");
	const Shdr *sh = reinterpret_cast<const Shdr *>(at(eh.e_shoff, eh.e_shnum * sizeof(Shdr)));
	const char *names = reinterpret_cast<const char *>(at(sh[eh.e_shstrndx].sh_offset, 0));

	Object o;
	// A base of 0 means the section was not placed. That is unambiguous because placement starts
	// at kCode.
	std::vector<u64> base(eh.e_shnum, 0);
	u64 next = kCode;
	for (unsigned i = 0; i < eh.e_shnum; i++) {
		// Empty sections are passed over before the writable check, so an empty .data or .bss does
		// not reject the object.
		if (!(sh[i].sh_flags & SHF_ALLOC) || sh[i].sh_size == 0)
			continue;
		// The image is mapped read and execute only, and the routine is required to hold no state
		// of its own.
		if (sh[i].sh_flags & SHF_WRITE)
			die(string("writable section ") + (names + sh[i].sh_name));
		// ELF lets an alignment of 0 mean no constraint; turning it into 1 keeps the rounding
		// below from dividing by zero.
		const u64 align = sh[i].sh_addralign ? sh[i].sh_addralign : 1;
		// Rounds up to the alignment: with next at 0x10035 and align 4, (0x10035 + 3) / 4 * 4
		// gives 0x10038.
		next = (next + align - 1) / align * align;
		base[i] = next;
		next += sh[i].sh_size;
		if (next > kCode + kCodeSize)
			die("the object does not fit its region");
		// Growing the vector fills with zeros, which covers both the padding and the contents of a
		// section that is not SHT_PROGBITS.
		o.image.resize(next - kCode);
		if (sh[i].sh_type == SHT_PROGBITS)
			memcpy(&o.image[base[i] - kCode], at(sh[i].sh_offset, sh[i].sh_size), sh[i].sh_size);
		(sh[i].sh_flags & SHF_EXECINSTR ? o.code : o.rodata) += sh[i].sh_size;
	}

	const Shdr *symtab = nullptr;
	for (unsigned i = 0; i < eh.e_shnum; i++)
		if (sh[i].sh_type == SHT_SYMTAB)
			symtab = &sh[i];
	if (!symtab)
		die("the object has no symbol table");
	const Sym *syms = reinterpret_cast<const Sym *>(at(symtab->sh_offset, symtab->sh_size));
	const char *strs = reinterpret_cast<const char *>(at(sh[symtab->sh_link].sh_offset, 0));
	// Turns a symbol index into an address. The one undefined symbol accepted is the handler,
	// which resolves to kStub; another outside call, such as one to a library function, ends the
	// run by name.
	auto value = [&](unsigned n) -> u64 {
		const Sym &s = syms[n];
		if (s.st_shndx == SHN_UNDEF) {
			if (strcmp(strs + s.st_name, "veskns_kern_assert") != 0)
				die(string("the object calls ") + (strs + s.st_name));
			return kStub;
		}
		// The range test comes first because reserved indexes such as SHN_ABS are far larger than
		// the section count and must not be used to index base.
		if (s.st_shndx >= eh.e_shnum || !base[s.st_shndx])
			die(string("a relocation against ") + (strs + s.st_name) + ", outside the code");
		return base[s.st_shndx] + s.st_value;
	};
	for (size_t n = 0; n < symtab->sh_size / sizeof(Sym); n++)
		if (strcmp(strs + syms[n].st_name, "veskns_strcat") == 0 && syms[n].st_shndx != SHN_UNDEF)
			o.entry = value(static_cast<unsigned>(n)), o.size = syms[n].st_size;
	if (!o.entry || !o.size)
		die("the object does not define veskns_strcat");

	// Rewrites one 32-bit word of the image in place. Here s is the symbol's address, where is the
	// address of the word itself, and has_addend says whether the addend came with the relocation
	// or has to be taken from the word.
	auto patch = [&](u64 where, unsigned type, u64 s, int64_t addend, bool has_addend) {
		if (where < kCode || where + 4 > kCode + o.image.size())
			die("a relocation outside the code");
		unsigned char *p = &o.image[where - kCode];
		uint32_t w;
		memcpy(&w, p, 4);
		if (arm && (type == R_ARM_PLT32 || type == R_ARM_CALL || type == R_ARM_JUMP24)) {
			// The low 24 bits of an ARM branch count words. Shifting left by 8 puts the field's
			// top bit in the sign bit, and shifting right by 6 leaves the signed value times four:
			// 0xebfffffe gives -8, which makes up for the pc reading 8 bytes ahead.
			const int64_t a = has_addend ? addend : static_cast<int32_t>(w << 8) >> 6;
			// Keeps the condition and opcode byte and replaces the offset. A call at 0x10020 to
			// the stub at 0x30000 with addend -8 gives (0x30000 - 8 - 0x10020) >> 2 = 0x7ff6.
			w = (w & 0xff000000u) | ((static_cast<uint32_t>((s + a - where) >> 2)) & 0xffffffu);
		} else if (arm && type == R_ARM_REL32) {
			w = static_cast<uint32_t>(s + (has_addend ? addend : static_cast<int32_t>(w)) - where);
		} else if (arm && type == R_ARM_ABS32) {
			w = static_cast<uint32_t>(s + (has_addend ? addend : static_cast<int32_t>(w)));
		} else if (arm && type == R_ARM_V4BX) {
			return;
		} else if (!arm && (type == R_X86_64_PC32 || type == R_X86_64_PLT32)) {
			w = static_cast<uint32_t>(s + addend - where);
		} else if (!arm && (type == R_X86_64_32 || type == R_X86_64_32S)) {
			w = static_cast<uint32_t>(s + addend);
		} else {
			// Stopping on an unlisted type prevents running code that was left half linked.
			die("a relocation of type " + std::to_string(type) + ", which a position-independent "
			    "routine should not need");
		}
		memcpy(p, &w, 4);
	};
	for (unsigned i = 0; i < eh.e_shnum; i++) {
		const bool rela = sh[i].sh_type == SHT_RELA;
		// For a relocation section sh_info names the section to patch. Those for sections that
		// were not placed, debug information for instance, have nothing in the image to change.
		if ((sh[i].sh_type != SHT_REL && !rela) || sh[i].sh_info >= eh.e_shnum || !base[sh[i].sh_info])
			continue;
		const unsigned char *r = at(sh[i].sh_offset, sh[i].sh_size);
		for (u64 k = 0; k < sh[i].sh_size; k += rela ? sizeof(Rela) : sizeof(Rel)) {
			// Both pointers view the same entry, but the fields are read through the one that
			// matches the section's type. The loop's step differs likewise, since a Rela entry is
			// longer by its addend.
			const Rela *ra = reinterpret_cast<const Rela *>(r + k);
			const Rel *rl = reinterpret_cast<const Rel *>(r + k);
			const u64 info = rela ? ra->r_info : rl->r_info;
			const unsigned type = arm ? ELF32_R_TYPE(info) : ELF64_R_TYPE(info);
			const unsigned sym = arm ? ELF32_R_SYM(info) : ELF64_R_SYM(info);
			// In a relocatable object r_offset counts from the start of the patched section, so
			// the section's base turns it into an address.
			patch(base[sh[i].sh_info] + (rela ? ra->r_offset : rl->r_offset), type, value(sym),
			    rela ? ra->r_addend : 0, rela);
		}
	}
	return o;
}

// The object in an ar archive that defines the routine.
Object load(const string &path, bool arm)
{
	// Walks the archive member by member and places the first one that starts with the ELF magic;
	// other members, such as the symbol index, are stepped over. If that object lacks the routine,
	// place() ends the run rather than trying the next.
	std::ifstream in(path, std::ios::binary);
	const std::vector<unsigned char> ar((std::istreambuf_iterator<char>(in)), {});
	if (ar.size() < 8 || memcmp(ar.data(), "!<arch>\n", 8) != 0)
		die("no ar archive at " + path);
	for (size_t off = 8; off + 60 <= ar.size();) {
		// The size is a decimal field of ten characters at byte 48 of the 60-byte member header.
		// Copying it into a string gives strtoul a terminator to stop at.
		const size_t size = strtoul(string(reinterpret_cast<const char *>(&ar[off + 48]), 10).c_str(), nullptr, 10);
		const unsigned char *m = &ar[off + 60];
		if (off + 60 + size > ar.size())
			die("a truncated archive");
		if (size > 4 && memcmp(m, ELFMAG, 4) == 0)
			return arm ? place<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, Elf32_Rel, Elf32_Rela>(m, size, true)
			           : place<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, Elf64_Rel, Elf64_Rela>(m, size, false);
		// Member data is padded to an even length: a member of 845 bytes moves off by 60 + 845 + 1
		// = 906.
		off += 60 + size + (size & 1);
	}
	die("no object in " + path);
}

// What a convention passes and keeps, in Unicorn's register numbers.
struct Convention {
	const char *name;
	uc_arch arch;
	uc_mode mode;
	int args[5];  // the handler's five values: registers, or -1 for the word at sp
	int sp, pc, result, flags, link;  // link: -1 when the return address is on the stack
	std::map<string, int> regs;       // every register the tracer may name
	std::vector<string> kept;         // kept across a call
	std::vector<string> clobbered;    // a callee may change
	unsigned offsets;                 // start offsets the table tries
};

Convention arm_apcs()
{
	// The values follow the field order of Convention. The handler's fifth value, the line number,
	// is the -1 entry because only four arguments travel in registers. The final 4 makes the table
	// try each position within a 32-bit word.
	Convention c{"ARM", UC_ARCH_ARM, UC_MODE_ARM,
	    {UC_ARM_REG_R0, UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, -1},
	    UC_ARM_REG_SP, UC_ARM_REG_PC, UC_ARM_REG_R0, UC_ARM_REG_CPSR, UC_ARM_REG_LR, {},
	    {"r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "sp"},
	    {"r0", "r1", "r2", "r3", "ip", "lr"}, 4};
	// Relies on Unicorn numbering r0 to r12 consecutively.
	for (int i = 0; i <= 12; i++)
		c.regs["r" + std::to_string(i)] = UC_ARM_REG_R0 + i;
	// Here ip is a second name for r12. Both map to one register number, so filling the registers
	// by name gives it the same value twice.
	c.regs["ip"] = UC_ARM_REG_R12, c.regs["sp"] = UC_ARM_REG_SP, c.regs["lr"] = UC_ARM_REG_LR;
	return c;
}

Convention x86_64_sysv()
{
	// All five handler values fit in registers here, and link is -1 because a call pushes its
	// return address. The final 8 tries each position within a 64-bit word.
	Convention c{"host", UC_ARCH_X86, UC_MODE_64,
	    {UC_X86_REG_RDI, UC_X86_REG_RSI, UC_X86_REG_RDX, UC_X86_REG_RCX, UC_X86_REG_R8},
	    UC_X86_REG_RSP, UC_X86_REG_RIP, UC_X86_REG_RAX, UC_X86_REG_EFLAGS, -1,
	    {{"rax", UC_X86_REG_RAX}, {"rbx", UC_X86_REG_RBX}, {"rcx", UC_X86_REG_RCX},
	     {"rdx", UC_X86_REG_RDX}, {"rsi", UC_X86_REG_RSI}, {"rdi", UC_X86_REG_RDI},
	     {"rbp", UC_X86_REG_RBP}, {"rsp", UC_X86_REG_RSP}},
	    {"rbx", "rbp", "r12", "r13", "r14", "r15", "rsp"},
	    {"rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11"}, 8};
	for (int i = 8; i <= 15; i++)
		c.regs["r" + std::to_string(i)] = UC_X86_REG_R8 + i - 8;
	return c;
}

// "r4-r11,sp" and the like: the registers named, ranges spelled out.
std::vector<string> registers(const Convention &c, const string &list)
{
	std::vector<string> out;
	for (size_t pos = 0; pos < list.size();) {
		size_t comma = list.find(',', pos);
		if (comma == string::npos)
			comma = list.size();
		const string item = list.substr(pos, comma - pos);
		const size_t dash = item.find('-');
		if (dash == string::npos) {
			out.push_back(item);
		} else {
			// Assumes a one-letter prefix on both ends: in "r4-r11" the dash is at index 2, so the
			// numbers are read from index 1 (4) and index 4 (11), and r4 to r11 are listed.
			const int lo = atoi(item.c_str() + 1), hi = atoi(item.c_str() + dash + 2);
			for (int i = lo; i <= hi; i++)
				out.push_back(item.substr(0, 1) + std::to_string(i));
		}
		pos = comma + 1;
	}
	// An unknown name is refused here, since the tracer later looks the names up with at(), which
	// would throw.
	for (const string &r : out)
		if (!c.regs.count(r))
			die("no register '" + r + "' in the " + string(c.name) + " convention");
	return out;
}

// One load or store, with pc the routine instruction that made it. The value is compared for
// writes alone, and expected accesses leave pc at 0.
struct Access {
	u64 pc, addr;
	int size;
	bool write;
	u64 value;
};

struct Entry {  // one entry into the handler
	u64 args[5], sp;
};

// Holds one emulator whose mappings last for the object's life, while call() resets the registers
// and the records. The caller writes the strings first, runs call(), then reads the records, which
// stand until the next call.
class Machine {
public:
	Machine(const Convention &c, const Object &o, int rank) : c_(c), o_(o)
	{
		check(uc_open(c.arch, c.mode, &uc_), "open");
		// Unicorn requires the model to be chosen before other work on the engine, so this
		// precedes the mappings.
		if (c.arch == UC_ARCH_ARM)
			check(uc_ctl_set_cpu_model(uc_, core(rank).model), "set the core");
		check(uc_mem_map(uc_, kCode, kCodeSize, UC_PROT_READ | UC_PROT_EXEC), "map");
		check(uc_mem_write(uc_, kCode, o.image.data(), o.image.size()), "load");
		check(uc_mem_map(uc_, kStub, 0x2000, UC_PROT_READ | UC_PROT_EXEC), "map");
		// The handler's code: no-ops, which the emulator never runs past.
		if (c.arch == UC_ARCH_ARM) {
			// 0x800 words of 4 bytes fill the 0x2000-byte mapping, so the addresses at kStub and
			// kRet both hold valid instructions.
			std::vector<uint32_t> movs(0x800, 0xe1a00000);  // mov r0, r0
			check(uc_mem_write(uc_, kStub, movs.data(), 0x2000), "load");
		} else {
			check(uc_mem_write(uc_, kStub, std::vector<unsigned char>(0x2000, 0x90).data(), 0x2000), "load");
		}
		check(uc_mem_map(uc_, kStack, kStackSize, UC_PROT_READ | UC_PROT_WRITE), "map");
		check(uc_mem_map(uc_, kT, kStrSize, UC_PROT_READ | UC_PROT_WRITE), "map");
		check(uc_mem_map(uc_, kA, kStrSize, UC_PROT_READ | UC_PROT_WRITE), "map");
		uc_hook h;
		check(uc_hook_add(uc_, &h, UC_HOOK_CODE, reinterpret_cast<void *>(on_code), this, kCode, kRet), "hook");
		// A begin address above the end address is Unicorn's way of asking for the whole address
		// space. The object itself is handed over as user data because the callbacks are static.
		check(uc_hook_add(uc_, &h, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, reinterpret_cast<void *>(on_mem),
		          this, 1, 0), "hook");
	}
	~Machine() { uc_close(uc_); }

	// One call; false, with why set, when the emulator stopped on a fault.
	bool call(u64 t, u64 append, u64 junk)
	{
		accesses.clear(), entries.clear(), insns = 0, why.clear();
		// Fills the registers with junk that depends on their number, so a routine that uses a
		// register it never set is likely to show. This has to come before the arguments and the
		// stack pointer are set, or it would overwrite them.
		for (const auto &[name, id] : c_.regs)
			set(id, junk ^ (id * 0x9e3779b97f4a7c15ull));
		set(c_.args[0], t), set(c_.args[1], append);
		set(c_.sp, kEntrySp);
		if (c_.link >= 0) {
			set(c_.link, kRet);
		} else {
			// Stands in for the push a call instruction would make: the return address lies at the
			// entry stack pointer itself.
			const u64 ret = kRet;
			uc_mem_write(uc_, kEntrySp, &ret, 8);
		}
		// Taken once the registers hold their final entry values; Trace::returned() compares
		// against this copy.
		for (const string &r : c_.kept)
			before[r] = get(c_.regs.at(r));
		u64 pc = o_.entry;
		// A round ends at kRet or at the handler's entry, and after the handler the next round
		// resumes where it returns to. Two null pointers thus take three rounds, and the limit
		// catches a routine that keeps reporting.
		for (int rounds = 0; rounds < 8; rounds++) {
			in_stub_ = false;
			// The limit of 50 million instructions ends an endless loop without an error code. The
			// call then counts as finished here, and the checks on the accesses and on the final
			// pc are what reject it.
			const uc_err e = uc_emu_start(uc_, pc, kRet, 0, 50'000'000);
			if (e != UC_ERR_OK) {
				why = string("the emulator stopped: ") + uc_strerror(e) + " at " + where(get(c_.pc));
				return false;
			}
			if (!in_stub_)
				return true;
			pc = leave_stub(junk);
		}
		why = "the handler was entered more than seven times";
		return false;
	}

	u64 get(int id)
	{
		// Starts from zero because a narrower register may fill just part of the variable.
		u64 v = 0;
		uc_reg_read(uc_, id, &v);
		return c_.arch == UC_ARCH_ARM ? v & 0xffffffffu : v;
	}
	void set(int id, u64 v)
	{
		if (c_.arch == UC_ARCH_ARM)
			v &= 0xffffffffu;
		uc_reg_write(uc_, id, &v);
	}
	void write(u64 at, const void *p, size_t n) { check(uc_mem_write(uc_, at, p, n), "write"); }
	void read(u64 at, void *p, size_t n) { check(uc_mem_read(uc_, at, p, n), "read"); }
	// Reads a string from emulated memory for a report. It stops at a zero byte, at unmapped
	// memory or at 256 characters, so a wrong pointer from the routine yields a short or odd text
	// instead of ending the run.
	string text(u64 at)
	{
		string s;
		char ch;
		while (s.size() < 256 && uc_mem_read(uc_, at + s.size(), &ch, 1) == UC_ERR_OK && ch)
			s += ch;
		return s;
	}

	// An address, told by the region it lies in.
	string where(u64 a) const
	{
		char buf[64];
		if (a >= kT && a < kT + kStrSize)
			snprintf(buf, sizeof buf, "t region+%llu", static_cast<unsigned long long>(a - kT));
		else if (a >= kA && a < kA + kStrSize)
			snprintf(buf, sizeof buf, "append region+%llu", static_cast<unsigned long long>(a - kA));
		else if (in_stack(a))
			snprintf(buf, sizeof buf, "stack, entry sp%+lld", static_cast<long long>(a - kEntrySp));
		else if (a >= kCode && a < kCode + kCodeSize)
			snprintf(buf, sizeof buf, "routine+0x%llx", static_cast<unsigned long long>(a - o_.entry));
		else
			snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(a));
		return buf;
	}

	std::vector<Access> accesses;
	std::vector<Entry> entries;
	std::map<string, u64> before;
	u64 insns = 0;
	string why;

private:
	// For failures of the tracer's own setup, which end the program. A fault inside the traced
	// routine is reported through call() and why, and the remaining calls go on.
	static void check(uc_err e, const char *what)
	{
		if (e != UC_ERR_OK)
			die(string("unicorn: ") + what + ": " + uc_strerror(e));
	}
	static void on_code(uc_engine *, u64 addr, uint32_t, void *self)
	{
		Machine &m = *static_cast<Machine *>(self);
		// Counts instructions inside the routine's symbol only, and remembers the address so that
		// on_mem() can attribute the accesses to it.
		if (addr >= m.o_.entry && addr < m.o_.entry + m.o_.size) {
			m.insns++, m.pc_ = addr;
		} else if (addr >= kStub && addr < kRet && !m.in_stub_) {
			// Set before the arguments are read: it records an entry once even if the hook fires
			// again before the stop takes effect, and it tells call() why the emulator stopped.
			m.in_stub_ = true, m.pc_ = addr;
			Entry e;
			e.sp = m.get(m.c_.sp);
			// An argument marked -1 is the 32-bit word at the stack pointer, where ARM callers put
			// the fifth argument.
			for (int i = 0; i < 5; i++) {
				uint32_t w = 0;
				if (m.c_.args[i] >= 0)
					e.args[i] = m.get(m.c_.args[i]);
				else
					m.read(e.sp, &w, 4), e.args[i] = w;
			}
			m.entries.push_back(e);
			uc_emu_stop(m.uc_);
		}
	}
	static void on_mem(uc_engine *, uc_mem_type type, u64 addr, int size, int64_t value, void *self)
	{
		Machine &m = *static_cast<Machine *>(self);
		if (!m.in_stub_)
			m.accesses.push_back({m.pc_, addr, size, type == UC_MEM_WRITE, static_cast<u64>(value)});
	}
	// The handler returns, having clobbered what the convention lets it.
	u64 leave_stub(u64 junk)
	{
		u64 ret;
		// The return address is fetched before the clobbering below, which overwrites lr on ARM.
		if (c_.link >= 0) {
			ret = get(c_.link);
		} else {
			const u64 sp = get(c_.sp);
			read(sp, &ret, 8);
			set(c_.sp, sp + 8);
		}
		// Uses another formula than call() does, so a caller-saved register is unlikely to keep
		// its old value by chance and a routine that relies on one across the handler is found
		// out.
		for (const string &r : c_.clobbered)
			set(c_.regs.at(r), ~junk ^ (c_.regs.at(r) * 0x2545f4914f6cdd1dull));
		u64 flags = 0;
		uc_reg_read(uc_, c_.flags, &flags);
		// Flipping the condition flags exposes a routine that tests a comparison made before the
		// handler ran.
		flags ^= c_.arch == UC_ARCH_ARM ? 0xf0000000u : 0x8d5u;  // NZCV; CF PF AF ZF SF OF
		uc_reg_write(uc_, c_.flags, &flags);
		return ret;
	}

	// Held by reference, so the convention and the object must outlive the machine; main()
	// declares them first.
	const Convention &c_;
	const Object &o_;
	uc_engine *uc_ = nullptr;
	u64 pc_ = 0;
	bool in_stub_ = false;
};

// A figure left at -1 was not given on the command line. Its check is then skipped, or the
// measured value is printed as a note.
struct Options {
	int rank = 40;
	long fixed = -1, scan = -1, copy = -1;
	string file;
	long t_line = -1, append_line = -1, passing_stack = -1, frame = -1, code = -1, rodata = -1;
	string kept;
	bool count = false;
	size_t count_d = 0, count_s = 0;
};

class Trace {
public:
	Trace(Machine &m, const Convention &c, const Options &o) : m_(m), c_(c), o_(o) {}

	// One passing call: every access, the result, the kept registers and,
	// where the costs are given, the instruction count.
	void passing(size_t n1, size_t n2, unsigned toff, unsigned aoff)
	{
		calls_++;
		// Mixes the lengths and offsets so that the texts differ from call to call.
		const unsigned seed = static_cast<unsigned>(n1 * 7 + n2 * 13 + toff * 3 + aoff);
		std::vector<unsigned char> dst(toff + n1 + n2 + 1 + contract::kTail, contract::kCanary), src(n2 + 1);
		// The remainder runs from 0 to 254, so the bytes run from 1 to 255 and none ends the text
		// early. The source below uses 255 minus such a remainder, with the same range.
		for (size_t i = 0; i < n1; i++)
			dst[toff + i] = static_cast<unsigned char>(1 + (seed + i) % 255);
		dst[toff + n1] = 0;
		for (size_t i = 0; i < n2; i++)
			src[i] = static_cast<unsigned char>(255 - (seed * 5 + i) % 255);
		src[n2] = 0;
		const u64 t = kT + toff, a = kA + aoff;
		m_.write(kT, dst.data(), dst.size());
		m_.write(a, src.data(), src.size());

		char what[96];
		snprintf(what, sizeof what, "destination %zu bytes at offset %u, source %zu bytes at offset %u",
		    n1, toff, n2, aoff);
		if (!m_.call(t, a, seed * 0x100000001b3ull))
			return fail(what, m_.why);

		// The exact sequence required: scan the destination through its terminator, then alternate
		// one source read with one destination write. Lengths 2 and 1 give 3 reads and 2 pairs, 7
		// accesses. Because the written values are compared too, the final memory need not be read
		// back.
		std::vector<Access> want;
		for (size_t i = 0; i <= n1; i++)
			want.push_back({0, t + i, 1, false, 0});
		for (size_t i = 0; i <= n2; i++) {
			want.push_back({0, a + i, 1, false, 0});
			want.push_back({0, t + n1 + i, 1, true, src[i]});
		}
		if (c_.link < 0)  // the return address, read by the return
			want.push_back({0, kEntrySp, 8, false, 0});
		if (string e = same_accesses(want); !e.empty())
			return fail(what, e);
		if (string e = returned(t); !e.empty())
			return fail(what, e);
		if (!m_.entries.empty())
			return fail(what, "a passing check entered the handler");
		if (o_.fixed >= 0) {
			// The cost is a fixed part plus a rate per byte: figures 9, 3 and 4 with lengths 2 and
			// 1 give 9 + 6 + 4 = 19. A count on either side of the total fails.
			const u64 insns = o_.fixed + o_.scan * n1 + o_.copy * n2;
			const string figures = std::to_string(o_.fixed) + " + " + std::to_string(o_.scan) + "*" +
			    std::to_string(n1) + " + " + std::to_string(o_.copy) + "*" + std::to_string(n2);
			if (m_.insns > insns)
				return fail(what, std::to_string(m_.insns) + " instructions, want " + std::to_string(insns) +
				    " (" + figures + ", the figures in bench/cost.sh)");
			if (m_.insns < insns)
				return fail(what, std::to_string(m_.insns) + " instructions, fewer than the " +
				    std::to_string(insns) + " of bench/cost.sh (" + figures + "): a faster routine; "
				    "record its figures there");
		}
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
		m_.write(kT, text, sizeof text);
		m_.write(kA, text, sizeof text);
		const u64 t = t_null ? 0 : kT, a = a_null ? 0 : kA;
		const string what = string(t_null ? "null destination" : "destination") +
		    (a_null ? ", null source" : ", source");
		if (!m_.call(t, a, 0x5a5a5a5a5a5a5a5aull ^ t ^ a))
			return fail(what, m_.why);
		// Filled in the order the reports must arrive, destination first, with n the number
		// expected.
		struct {
			const char *cond;
			long line;
		} want[2];
		size_t n = 0;
		if (t_null)
			want[n++] = {contract::kT, o_.t_line};
		if (a_null)
			want[n++] = {contract::kAppend, o_.append_line};
		if (m_.entries.size() != n)
			return fail(what, "the handler was entered " + std::to_string(m_.entries.size()) +
			    " times, want " + std::to_string(n));
		for (size_t i = 0; i < n; i++) {
			const Entry &e = m_.entries[i];
			const string got[] = {m_.text(e.args[0]), m_.text(e.args[1]), m_.text(e.args[2]), m_.text(e.args[3])};
			const string expect[] = {contract::kFormat, "", want[i].cond, o_.file};
			const char *names[] = {"format", "kind text", "condition text", "file"};
			for (int k = 0; k < 4; k++)
				if ((k < 3 || !o_.file.empty()) && got[k] != expect[k])
					return fail(what, string("report ") + std::to_string(i + 1) + ": the " + names[k] +
					    " is \"" + got[k] + "\", want \"" + expect[k] + "\"");
			// The line is an int, so only the low 32 bits of its 64-bit register are meaningful on
			// x86-64.
			const long line = static_cast<int32_t>(e.args[4]);
			if (want[i].line >= 0 && line != want[i].line)
				return fail(what, "report " + std::to_string(i + 1) + ": line " + std::to_string(line) +
				    ", want " + std::to_string(want[i].line));
			// Depth of the stack when the handler is entered: a stack pointer of 0x10efe0 is 0x18,
			// or 24 bytes, below the entry value. On x86-64 this includes the return address
			// pushed for the handler.
			frame_ = std::max<long>(frame_, static_cast<long>(kEntrySp - e.sp));
		}
		for (const Access &x : m_.accesses) {
			const bool stack = in_stack(x.addr);
			// Reads of the object's own image are allowed, for constants such as the report texts
			// and their addresses.
			const bool own = x.addr >= kCode && x.addr < kCode + kCodeSize && !x.write;
			const bool ret = c_.link < 0 && x.addr == kEntrySp && x.size == 8 && !x.write;
			if (own || ret)
				continue;
			if (!stack)
				return fail(what, describe(x) + ", which is no stack and none of the routine's constants");
			if (o_.frame >= 0 && (x.addr < kEntrySp - o_.frame || x.addr + x.size > kEntrySp))
				return fail(what, describe(x) + ", outside the stated frame of " +
				    std::to_string(o_.frame) + " bytes below the entry sp");
		}
		if (string e = returned(t); !e.empty())
			return fail(what, e);
	}

	bool report(const Object &obj)
	{
		if (failures_ == 0)
			printf("ok: %zu calls of the %s archive (%s), each access, result, register and "
			       "report as required%s\n", calls_, c_.name, c_.arch == UC_ARCH_ARM ? core(o_.rank).name : "x86-64",
			    o_.fixed >= 0 ? ", instruction counts exact" : "");
		else
			printf("FAIL: %zu of %zu calls of the %s archive\n", failures_, calls_, c_.name);
		// The figures come before the closing lines because a mismatch adds to failures_, which
		// decides both the last message and the return value.
		figure("stack of the passing path", passing_stack_, o_.passing_stack);
		figure("stack of a failing check, to the handler's entry", frame_, o_.frame);
		figure("code", static_cast<long>(obj.code), o_.code);
		figure("read-only data", static_cast<long>(obj.rodata), o_.rodata);
		string kept;
		for (const string &r : c_.kept)
			kept += (kept.empty() ? "" : " ") + r;
		if (failures_ == 0)
			printf("ok: kept across every call, a handler's clobbering included: %s\n", kept.c_str());
		return failures_ == 0;
	}

private:
	// Needs equality with the stated figure, so using fewer bytes than stated fails as well.
	void figure(const char *what, long got, long stated)
	{
		if (stated < 0)
			printf("note: %s: %ld bytes\n", what, got);
		else if (got == stated)
			printf("ok: %s: %ld bytes, as the manual states\n", what, got);
		else
			printf("FAIL: %s: %ld bytes, the manual states %ld\n", what, got, stated), failures_++;
	}
	string describe(const Access &x, bool by = true) const
	{
		return (x.write ? "a write of " : "a read of ") + std::to_string(x.size) + " byte(s) at " +
		    m_.where(x.addr) + (by ? " by " + m_.where(x.pc) : "");
	}
	static string hex(u64 v)
	{
		char b[24];
		snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
		return b;
	}
	// Describes the first difference between the two lists, or returns an empty string when they
	// match. Running to the longer length reports both missing and surplus accesses.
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
	// Back at the return address with t as the result and the kept
	// registers as they were.
	string returned(u64 t)
	{
		// Also catches a run cut short by the instruction limit.
		if (m_.get(c_.pc) != kRet)
			return "did not return to the caller's return address";
		if (m_.get(c_.result) != t)
			return "the result is " + m_.where(m_.get(c_.result)) + ", not t";
		for (const string &r : c_.kept) {
			u64 want = m_.before.at(r);
			// The return address is popped by the return, so rsp must end 8 above its entry value;
			// sp on ARM must come back unchanged.
			if (r == "rsp")
				want += 8;  // the return popped
			if (m_.get(c_.regs.at(r)) != want)
				return r + " is not kept: " + hex(m_.get(c_.regs.at(r))) + ", was " + hex(want);
		}
		return "";
	}
	void fail(const string &what, const string &e)
	{
		// Failures past the first twelve are counted but not printed, which keeps the output short
		// when a broken routine fails thousands of calls.
		if (failures_++ < 12)
			printf("FAIL: %s: %s\n", what.c_str(), e.c_str());
	}

	Machine &m_;
	const Convention &c_;
	const Options &o_;
	size_t calls_ = 0, failures_ = 0;
	long frame_ = 0, passing_stack_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
	if (argc < 3)
		die("usage: trace arm|host ARCHIVE [options]; see tests/trace.cpp");
	const bool arm = strcmp(argv[1], "arm") == 0;
	Options o;
	for (int i = 3; i < argc; i++) {
		const string a = argv[i];
		// Reads the k-th value after the current option without moving i; the option's own branch
		// advances i afterwards.
		auto num = [&](int k) { if (i + k >= argc) die("no value for " + a); return atol(argv[i + k]); };
		if (a == "--core") o.rank = static_cast<int>(num(1)), i += 1;
		else if (a == "--cost") o.fixed = num(1), o.scan = num(2), o.copy = num(3), i += 3;
		else if (a == "--report") o.file = argv[i + 1], o.t_line = num(2), o.append_line = num(3), i += 3;
		else if (a == "--passing-stack") o.passing_stack = num(1), i += 1;
		else if (a == "--frame") o.frame = num(1), i += 1;
		else if (a == "--code") o.code = num(1), i += 1;
		else if (a == "--rodata") o.rodata = num(1), i += 1;
		else if (a == "--kept") o.kept = argv[i + 1], i += 1;
		else if (a == "--count") o.count = true, o.count_d = num(1), o.count_s = num(2), i += 2;
		else die("unknown option " + a);
	}
	// The convention must be complete before the first call, since registers added through --kept
	// are saved by call() and compared like the others.
	Convention c = arm ? arm_apcs() : x86_64_sysv();
	// A register the manual says is kept is held to that too.
	for (const string &r : registers(c, o.kept))
		if (std::find(c.kept.begin(), c.kept.end(), r) == c.kept.end())
			c.kept.push_back(r);
	const Object obj = load(argv[2], arm);
	Machine m(c, obj, o.rank);
	Trace t(m, c, o);

	if (o.count) {
		t.passing(o.count_d, o.count_s, 0, 0);
		size_t stack = 0;
		// Leaves out the entry stack pointer, where x86-64 reads the return address, so the count
		// covers the routine's own stack use.
		for (const Access &x : m.accesses)
			stack += in_stack(x.addr) && x.addr != kEntrySp;
		printf("%llu %zu\n", static_cast<unsigned long long>(m.insns), stack);
		return 0;
	}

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
				// Shifting the source offset by 1 and then by 3 keeps the two strings at different
				// offsets, and swapping the lengths gives the source a turn at being long.
				t.passing(n1, n2, toff, (toff + 1) % c.offsets);
				t.passing(n2, n1, toff, (toff + 3) % c.offsets);
			}
	// The null calls come after the table, which makes 67,683 calls in total for ARM: 65 * 65 * 16
	// short ones, 80 long ones and these 3.
	t.null(true, false);
	t.null(false, true);
	t.null(true, true);
	return t.report(obj) ? 0 : 1;
}
