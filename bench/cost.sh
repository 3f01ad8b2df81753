# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# What one call of the shipped ARM routine costs: instructions for two empty
# strings, and per byte scanned in the destination and copied from the
# source (its terminator is in the fixed cost). Sourced by make bench and
# the docs check; the trace test of make check holds the archive to the
# same figures.
FIXED=12 SCAN=3 COPY=4
