/* SPDX-FileCopyrightText: 2026 the veskns authors */
/* SPDX-License-Identifier: MIT */
/*
 * A caller proved against the routine's contract alone: what the contract
 * promises must be enough to build "abc" in a buffer from two calls, and a
 * null destination must come back as it went in.
 */
#include "veskns.h"

const char ab[] = "ab";
const char c[] = "c";

/*@ requires \valid(buf + (0 .. 7));
    requires \separated(buf + (0 .. 7), &ab[0 .. 2], &c[0 .. 1]);
    assigns buf[0 .. 7];
    ensures buf[0] == 'a' && buf[1] == 'b' && buf[2] == 'c' && buf[3] == 0;
    ensures veskns_len(buf) == 3;
*/
void caller(char *buf)
{
	buf[0] = 0;
	//@ assert veskns_len(buf) == 0;
	//@ assert veskns_len((char *)ab) == 2 && veskns_len((char *)c) == 1;
	char *r = veskns_strcat(buf, ab);
	//@ assert r == buf && veskns_len(buf) == 2;
	//@ assert c[0] == 'c' && c[1] == 0;
	//@ assert veskns_len((char *)c) == 1;
	veskns_strcat(buf, c);
	r = veskns_strcat((char *)0, c);
	//@ assert r == (char *)0;
}
