# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# ELF facts that the archive and board checks judge alike; sourced, with
# READELF set. Each prints FAIL lines and returns non-zero on a fault.

# pre_eabi FILE: every ELF header in FILE says EABI version 0 (the GNU
# convention before the EABI, the top byte of e_flags) and software FP.
pre_eabi() {
	local flags n=0 bad=0
	while read -r flags; do
		n=$((n + 1))
		(( (flags >> 24) == 0 )) || { echo "FAIL: $1: EABI version $((flags >> 24)), want 0"; bad=1; }
		(( flags & 0x200 )) || { echo "FAIL: $1: e_flags $flags lack the software-FP bit"; bad=1; }
	done < <("$READELF" -h "$1" | awk '/Flags:/ {print $2}' | tr -d ,)
	(( n > 0 )) || { echo "FAIL: $1: no ELF header"; return 1; }
	return $bad
}

# arm_rank TAG: the rank of a Tag_CPU_arch value, as the tests order
# levels: 40 ARMv4, 41 ARMv4T, 50 ARMv5, 60 ARMv6, 70 ARMv7.
arm_rank() {
	case $1 in
	v4) echo 40 ;; v4T) echo 41 ;; v5*) echo 50 ;; v6*) echo 60 ;; v7*) echo 70 ;;
	*) echo 0 ;;
	esac
}
