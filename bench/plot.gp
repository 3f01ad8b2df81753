# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make bench's picture of one run: host time and ARM instructions per call
# against the bytes a call handles (scanned + copied + the terminator).
# gnuplot -e "data='POINTS'; out='SVG'; fixed=N; scan=N; copy=N" plot.gp
# POINTS: dest source bytes ours_ns loop_ns libc_ns arm_insns, a row a case.
set terminal svg size 1100,460 font "sans,13" background "white"
set output out
set multiplot layout 1,2
set logscale xy
set grid
set key top left box opaque
set xlabel "bytes handled per call (scanned + copied + 1)"
set format x "10^{%L}"
set format y "10^{%L}"
set samples 200

set title "host: nanoseconds per call"
set ylabel "ns per call"
plot data using 3:4 title "veskns\\_strcat" with points pt 7 ps 0.9 lc rgb "#1f5fbf", \
     '' using 3:5 title "byte loop, unchecked" with points pt 6 ps 1.6 lc rgb "#2a9d3a", \
     '' using 3:6 title "libc strcat" with points pt 2 ps 1.0 lc rgb "#c03030"

set title "ARM: instructions per call (shipped archive, traced)"
set ylabel "instructions per call"
plot data using 3:7 title "veskns\\_strcat" with points pt 7 ps 0.9 lc rgb "#1f5fbf", \
     fixed + copy * (x - 1) title sprintf("%d + %g per copied byte", fixed, copy) with lines dt 2 lc rgb "#606060", \
     fixed + scan * (x - 1) title sprintf("%d + %g per scanned byte", fixed, scan) with lines dt 3 lc rgb "#606060"
unset multiplot
