// SPDX-FileCopyrightText: 2026 the veskns authors
// SPDX-License-Identifier: MIT
// The host machines whose calling convention the trace knows
// (machine.cpp): trace.cpp runs a host archive on them, and the host tree
// builds the trace only where this names one.
#ifndef VESKNS_TRACE_HOST_H
#define VESKNS_TRACE_HOST_H

#if defined(__x86_64__)
#define VESKNS_TRACE_HOST "x86-64 System V"
#elif defined(__aarch64__)
#define VESKNS_TRACE_HOST "AArch64"
#endif

#endif
