// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// One call of the linked routine under the Unicorn CPU emulator: every
// instruction it runs and every access it makes, and each entry into a
// handler that clobbers what the calling convention lets it.
#ifndef VESKNS_TRACE_MACHINE_H
#define VESKNS_TRACE_MACHINE_H

#include "image.h"

#include <unicorn/unicorn.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using u64 = uint64_t;

// The address space of a call, around the image. Nothing is mapped at 0,
// so a routine that touches a null pointer faults.
constexpr u64 kRet = 0x30800;  // the caller's return address, beside the handler
constexpr u64 kStack = 0x100000, kStackSize = 0x10000, kEntrySp = 0x10eff8;
constexpr u64 kTAddr = 0x200000, kAppendAddr = 0x300000, kStrSize = 0x10000;
inline bool in_stack(u64 a) { return a >= kStack && a < kStack + kStackSize; }

// What a convention passes and keeps, in Unicorn's register numbers.
struct Convention {
	const char *name, *core;
	uc_arch arch;
	uc_mode mode;
	int args[5];  // the handler's five values: registers, or -1 for the word at sp
	int sp, pc, result, flags, link;  // link: -1 when the return address is on the stack
	std::map<std::string, int> regs;  // every register the trace may name
	std::vector<std::string> kept;    // kept across a call, by the convention's rules
	std::vector<std::string> clobbered;  // a callee may change
	unsigned offsets;                 // start offsets the table tries
	int model = 0;                    // the ARM core
};

// The pre-EABI GNU ARM convention on the given Unicorn core, named so in
// messages; the hosts': x86-64 System V, AArch64's procedure call standard.
Convention arm_apcs(int model, const char *core);
Convention x86_64_sysv();
Convention aarch64_aapcs64();

struct Access {
	u64 pc, addr;
	int size;
	bool write;
	u64 value;
	u64 sp;  // the lower of the stack pointer before and after the instruction
};

struct Entry {  // one entry into the handler
	u64 args[5], sp;
};

class Machine {
public:
	Machine(const Convention &c, const Image &img);
	Machine(const Machine &) = delete;  // Unicorn holds its memory's address
	~Machine();

	// One call; false, with why set, when the emulator stopped on a fault.
	bool call(u64 t, u64 append, u64 junk);

	u64 get(int id);
	void set(int id, u64 v);
	void write(u64 at, const void *p, size_t n);
	bool read(u64 at, void *p, size_t n);
	std::string text(u64 at);
	std::string where(u64 a) const;  // an address, told by the region it lies in
	bool constant(u64 a) const { return a >= img_.low && a < img_.high; }

	std::vector<Access> accesses;
	std::vector<Entry> entries;
	std::map<std::string, u64> before;  // the kept registers at the call
	u64 insns = 0;
	std::string why;

private:
	// The stack and the strings: memory of ours that Unicorn reaches as
	// device memory, so that no access takes its TLB's fast path. On an
	// AArch64 host, Unicorn (2.0.1, 2.1.1) calls no read hook for a read
	// of a RAM page that a write has entered in that TLB.
	struct Ram {
		u64 base;
		std::vector<unsigned char> bytes;
	};
	static u64 ram_read(uc_engine *, u64 off, unsigned size, void *ram);
	static void ram_write(uc_engine *, u64 off, unsigned size, u64 value, void *ram);
	Ram *ram(u64 at, size_t n);

	static void on_code(uc_engine *, u64 addr, uint32_t, void *self);
	static void on_mem(uc_engine *, uc_mem_type type, u64 addr, int size, int64_t value, void *self);
	void settle();  // the stack pointer after the last instruction's accesses
	u64 leave_stub(u64 junk);

	const Convention &c_;
	const Image &img_;
	uc_engine *uc_ = nullptr;
	Ram rams_[3];
	u64 pc_ = 0, sp_ = 0;
	size_t settled_ = 0;
	bool in_stub_ = false;
};

#endif
