// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
#include "machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Ends the program through die on a Unicorn error, so callers carry on only after success and need
// no error path of their own.
void check(uc_err e, const char *what)
{
	if (e != UC_ERR_OK)
		die(std::string("unicorn: ") + what + ": " + uc_strerror(e));
}

// Unicorn maps memory only at addresses and in sizes that are multiples of 4 KiB.
constexpr u64 kPage = 0x1000;

} // namespace

Convention arm_apcs(int model, const char *core)
{
	// The fifth argument is -1 because only four travel in registers; on_code reads that one from
	// the word at sp.
	Convention c{"ARM", core, UC_ARCH_ARM, UC_MODE_ARM,
	    {UC_ARM_REG_R0, UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, -1},
	    UC_ARM_REG_SP, UC_ARM_REG_PC, UC_ARM_REG_R0, UC_ARM_REG_CPSR, UC_ARM_REG_LR, {},
	    {"r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "sp"},
	    {"r0", "r1", "r2", "r3", "ip", "lr"}, 4};
	// Register numbers are derived by adding to R0's, which relies on Unicorn numbering r0 to r12
	// in a row. The name ip then shares r12's number, so either name reaches the same register.
	for (int i = 0; i <= 12; i++)
		c.regs["r" + std::to_string(i)] = UC_ARM_REG_R0 + i;
	c.regs["ip"] = UC_ARM_REG_R12, c.regs["sp"] = UC_ARM_REG_SP, c.regs["lr"] = UC_ARM_REG_LR;
	c.model = model;
	return c;
}

Convention x86_64_sysv()
{
	// A link of -1 makes call put the return address on the stack and leave_stub pop it from
	// there.
	Convention c{"host", "x86-64", UC_ARCH_X86, UC_MODE_64,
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

Convention aarch64_aapcs64()
{
	Convention c{"host", "AArch64", UC_ARCH_ARM64, UC_MODE_ARM,
	    {UC_ARM64_REG_X0, UC_ARM64_REG_X1, UC_ARM64_REG_X2, UC_ARM64_REG_X3, UC_ARM64_REG_X4},
	    UC_ARM64_REG_SP, UC_ARM64_REG_PC, UC_ARM64_REG_X0, UC_ARM64_REG_NZCV, UC_ARM64_REG_X30,
	    {{"x29", UC_ARM64_REG_X29}, {"x30", UC_ARM64_REG_X30}, {"sp", UC_ARM64_REG_SP}},
	    {"x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28", "x29", "sp"}, {"x30"}, 8};
	// Stops at x28 because Unicorn numbers x29 and x30 apart from the others; they are named in
	// the table above.
	for (int i = 0; i <= 28; i++) {
		c.regs["x" + std::to_string(i)] = UC_ARM64_REG_X0 + i;
		if (i <= 18)  // x18 too: a temporary on Linux
			c.clobbered.push_back("x" + std::to_string(i));
	}
	return c;
}

// Keeps references to the convention and the image, so both must outlive the machine.
Machine::Machine(const Convention &c, const Image &img) : c_(c), img_(img)
{
	check(uc_open(c.arch, c.mode, &uc_), "open");
	// Unicorn accepts a CPU model only before the engine is initialised, which the first mapping
	// does, so this must come first.
	if (c.arch == UC_ARCH_ARM)
		check(uc_ctl_set_cpu_model(uc_, c.model), "set the core");
	// Rounds outwards to whole pages: an image at [0x10000, 0x10024) maps [0x10000, 0x11000). It
	// is mapped without write permission, so a store by the routine into its own image faults.
	const u64 low = img.low / kPage * kPage, high = (img.high + kPage - 1) / kPage * kPage;
	check(uc_mem_map(uc_, low, high - low, UC_PROT_READ | UC_PROT_EXEC), "map the image");
	for (const Image::Segment &s : img.segments)
		check(uc_mem_write(uc_, s.addr, s.bytes.data(), s.bytes.size()), "load the image");
	// The handler's code: no-ops that the emulator never runs past, with
	// the caller's return address in the same page.
	if (img.handler / kPage != kRet / kPage || (img.handler >= low && img.handler < high))
		die("the handler is not where the trace expects it: see image.ld");
	check(uc_mem_map(uc_, kRet / kPage * kPage, kPage, UC_PROT_READ | UC_PROT_EXEC), "map");
	const uint32_t nop = c.arch == UC_ARCH_ARM ? 0xe1a00000u : c.arch == UC_ARCH_ARM64 ? 0xd503201fu : 0x90909090u;
	std::vector<uint32_t> nops(kPage / 4, nop);
	check(uc_mem_write(uc_, kRet / kPage * kPage, nops.data(), kPage), "load");
	const u64 bases[] = {kStack, kTAddr, kAppendAddr}, sizes[] = {kStackSize, kStrSize, kStrSize};
	for (int i = 0; i < 3; i++) {
		// Each buffer gets its full size before its address goes to Unicorn as the callbacks' user
		// data.
		rams_[i] = {bases[i], std::vector<unsigned char>(sizes[i])};
		check(uc_mmio_map(uc_, bases[i], sizes[i], ram_read, &rams_[i], ram_write, &rams_[i]), "map");
	}
	uc_hook h;
	// A begin address above the end address, 1 and 0 here, makes Unicorn call the hook for every
	// address.
	check(uc_hook_add(uc_, &h, UC_HOOK_CODE, reinterpret_cast<void *>(on_code), this, 1, 0), "hook");
	check(uc_hook_add(uc_, &h, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, reinterpret_cast<void *>(on_mem),
	          this, 1, 0), "hook");
}

Machine::~Machine() { uc_close(uc_); }

bool Machine::call(u64 t, u64 append, u64 junk)
{
	// settled_ indexes accesses, so the two must be reset together.
	accesses.clear(), entries.clear(), insns = 0, why.clear(), settled_ = 0;
	// Every named register starts with a value that depends on its number. The arguments, sp and
	// link follow, since this loop would overwrite them.
	for (const auto &[name, id] : c_.regs)
		set(id, junk ^ (id * 0x9e3779b97f4a7c15ull));
	set(c_.args[0], t), set(c_.args[1], append);
	set(c_.sp, kEntrySp);
	if (c_.link >= 0) {
		set(c_.link, kRet);
	} else {
		const u64 ret = kRet;
		write(kEntrySp, &ret, 8);
	}
	// Taken after sp is set, so the snapshot holds the entry stack pointer too.
	for (const std::string &r : c_.kept)
		before[r] = get(c_.regs.at(r));
	u64 pc = img_.entry;
	// Each round runs until the return address or the handler's entry. After an entry, leave_stub
	// plays the handler's return and the next round resumes there, so seven entries can still end
	// well and an eighth fails.
	for (int rounds = 0; rounds < 8; rounds++) {
		in_stub_ = false, sp_ = get(c_.sp);
		const uc_err e = uc_emu_start(uc_, pc, kRet, 0, 50'000'000);
		// No code hook follows the last instruction, so its accesses are settled here.
		settle();
		if (e != UC_ERR_OK) {
			why = std::string("the emulator stopped: ") + uc_strerror(e) + " at " + where(get(c_.pc));
			return false;
		}
		if (!in_stub_)
			return true;
		pc = leave_stub(junk);
	}
	why = "the handler was entered more than seven times";
	return false;
}

u64 Machine::get(int id)
{
	// Starts at zero because a 32-bit register may fill only the low half of v.
	u64 v = 0;
	uc_reg_read(uc_, id, &v);
	return c_.arch == UC_ARCH_ARM ? v & 0xffffffffu : v;
}

void Machine::set(int id, u64 v)
{
	if (c_.arch == UC_ARCH_ARM)
		v &= 0xffffffffu;
	uc_reg_write(uc_, id, &v);
}

// The whole range must lie in one region: one byte at kTAddr + 0xffff is found, two are not. On
// null, read and write turn to Unicorn's own memory.
Machine::Ram *Machine::ram(u64 at, size_t n)
{
	for (Ram &r : rams_)
		if (at >= r.base && at - r.base + n <= r.bytes.size())
			return &r;
	return nullptr;
}

// The offset counts from the region's base, not from address 0.
u64 Machine::ram_read(uc_engine *, u64 off, unsigned size, void *ram)
{
	u64 v = 0;
	memcpy(&v, static_cast<Ram *>(ram)->bytes.data() + off, std::min<unsigned>(size, 8));
	return v;
}

void Machine::ram_write(uc_engine *, u64 off, unsigned size, u64 value, void *ram)
{
	memcpy(static_cast<Ram *>(ram)->bytes.data() + off, &value, std::min<unsigned>(size, 8));
}

void Machine::write(u64 at, const void *p, size_t n)
{
	if (Ram *r = ram(at, n))
		memcpy(r->bytes.data() + (at - r->base), p, n);
	else
		check(uc_mem_write(uc_, at, p, n), "write");
}

bool Machine::read(u64 at, void *p, size_t n)
{
	if (Ram *r = ram(at, n))
		return memcpy(p, r->bytes.data() + (at - r->base), n), true;
	return uc_mem_read(uc_, at, p, n) == UC_ERR_OK;
}

// Ends at a NUL, at 256 characters or at the first unreadable byte, so a bad pointer from the
// routine gives a short or empty string for the caller to compare, not a crash.
std::string Machine::text(u64 at)
{
	std::string s;
	char ch;
	while (s.size() < 256 && read(at + s.size(), &ch, 1) && ch)
		s += ch;
	return s;
}

// The subtraction from kEntrySp wraps and the signed cast restores it: kEntrySp - 4 prints as
// "stack, entry sp-4".
std::string Machine::where(u64 a) const
{
	char buf[64];
	if (a >= kTAddr && a < kTAddr + kStrSize)
		snprintf(buf, sizeof buf, "t region+%llu", static_cast<unsigned long long>(a - kTAddr));
	else if (a >= kAppendAddr && a < kAppendAddr + kStrSize)
		snprintf(buf, sizeof buf, "append region+%llu", static_cast<unsigned long long>(a - kAppendAddr));
	else if (in_stack(a))
		snprintf(buf, sizeof buf, "stack, entry sp%+lld", static_cast<long long>(a - kEntrySp));
	else if (constant(a))
		snprintf(buf, sizeof buf, "routine+0x%llx", static_cast<unsigned long long>(a - img_.entry));
	else
		snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(a));
	return buf;
}

// Lowers the sp of accesses made since the last settling to the present one. A push of one word
// from 0x10eff8 writes at 0x10eff4 and is recorded with the sp before it; without the minimum,
// 0x10eff4, trace.cpp would judge it below the stack pointer.
void Machine::settle()
{
	const u64 sp = get(c_.sp);
	for (; settled_ < accesses.size(); settled_++)
		accesses[settled_].sp = std::min(accesses[settled_].sp, sp);
}

// Runs before each instruction, so the sp it reads is what the previous one left. It also notes
// the pc and sp that on_mem records.
void Machine::on_code(uc_engine *, u64 addr, uint32_t, void *self)
{
	Machine &m = *static_cast<Machine *>(self);
	m.settle();
	m.sp_ = m.get(m.c_.sp);
	// Only instructions inside the routine count; the handler's no-op does not.
	if (addr >= m.img_.entry && addr < m.img_.entry + m.img_.size) {
		m.insns++, m.pc_ = addr;
	} else if (addr == m.img_.handler && !m.in_stub_) {
		m.in_stub_ = true, m.pc_ = addr;
		Entry e;
		e.sp = m.sp_;
		for (int i = 0; i < 5; i++) {
			uint32_t w = 0;
			if (m.c_.args[i] >= 0)
				e.args[i] = m.get(m.c_.args[i]);
			else
				m.read(e.sp, &w, 4), e.args[i] = w;
		}
		m.entries.push_back(e);
		// Hands control back to call, which sees in_stub_ and goes on through leave_stub.
		uc_emu_stop(m.uc_);
	}
}

void Machine::on_mem(uc_engine *, uc_mem_type type, u64 addr, int size, int64_t value, void *self)
{
	Machine &m = *static_cast<Machine *>(self);
	if (!m.in_stub_)
		m.accesses.push_back({m.pc_, addr, size, type == UC_MEM_WRITE, static_cast<u64>(value), m.sp_});
}

// Plays the handler's return: finds where to resume, then changes all that a callee may change, so
// a routine relying on such a register across the call goes wrong visibly.
u64 Machine::leave_stub(u64 junk)
{
	u64 ret;
	if (c_.link >= 0) {
		// Read before the loop below, which overwrites the link register as one of the clobbered.
		ret = get(c_.link);
	} else {
		const u64 sp = get(c_.sp);
		if (!read(sp, &ret, 8))
			die("the return address is off the stack");
		set(c_.sp, sp + 8);
	}
	// Each name listed as clobbered or kept must also be a key of regs, or at() throws.
	for (const std::string &r : c_.clobbered)
		set(c_.regs.at(r), ~junk ^ (c_.regs.at(r) * 0x2545f4914f6cdd1dull));
	u64 flags = 0;
	uc_reg_read(uc_, c_.flags, &flags);
	// Flipping, unlike setting a fixed value, changes each of these flags whatever it was, and
	// leaves the register's other bits alone.
	flags ^= c_.arch == UC_ARCH_X86 ? 0x8d5u : 0xf0000000u;  // CF PF AF ZF SF OF; NZCV
	uc_reg_write(uc_, c_.flags, &flags);
	return ret;
}
