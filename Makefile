# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Entry points. What is built, and how, is in CMakeLists.txt; the Debian
# packages each target needs, in cmake/need-debian.sh.
#
# What of this CMake's presets do (CMakePresets.json), and what they cannot:
#   configure-tests, check    the workflow presets host and arm: configure,
#                             build, test (cmake --workflow --preset arm),
#                             in build/ alone, at the default level and core
#   configure, CTEST_SHOWN    the configure and test presets host and arm
#   all                       none: a tree holds its tests or not as it
#                             was made, which no preset can ask
#   BUILD, ARM_FLAGS, QEMU_CPU, GNU's folders
#                             none: a workflow preset takes no -B or -D
#   NEED                      none: Debian's packages come before CMake runs
#   JOBS, PARALLEL            none: a preset's job count is fixed, not make's
#   the blank-path and prefix refusals
#                             none: make's own limits, not CMake's
#   the environment list, MARK
#                             none: a preset cannot unset what the shell
#                             exports; CMake marks its own trees
#   check's summary, docs, bench, prove, install, uninstall, dist, deb
#                             none: scripts beside CTest (tools/, bench/,
#                             tests/proof/), which presets do not run
BUILD     ?= build
DESTDIR   ?=
ARM_FLAGS ?=
QEMU_CPU  ?=
NEED       = sh "$(CURDIR)/cmake/need-debian.sh"
# Leaves tests out or picks some, e.g. CTEST_ARGS='-E name' (ctest's own),
# on make's command line.
CTEST_ARGS =
# The trees make builds, tests and installs: both, or TREES=host or
# TREES=arm on make's command line for one alone, as the two halves of a
# Debian package build take them (debian/rules). The host tree needs no
# ARM compiler; its tests that need the ARM tree say so and are not run.
TREES      = host arm
ifneq ($(filter-out host arm,$(TREES))$(if $(TREES),,none),)
$(error TREES '$(TREES)' names no tree make has: give host, arm or both)
endif
# VERBOSE=1 shows each command of the library's builds (cmake --build
# --verbose), as a package build's log does.
VERBOSE    =
# NO_INSTALL=1, like a package build, installs nothing: cmake/need-debian.sh
# reads it, as make passes it on from its command line or the environment.

# Where make install puts things: PREFIX, or GNU's prefix, which
# packagers give, and GNU's folders within it. prefix follows PREFIX
# unless it alone is given, or given on make's command line.
PREFIX    ?= /usr/local
ifneq ($(origin prefix),command line)
ifneq ($(origin prefix)$(origin PREFIX),environmentfile)
prefix     = $(PREFIX)
endif
endif
libdir     ?= $(prefix)/lib
includedir ?= $(prefix)/include
mandir     ?= $(prefix)/share/man

# The job count, for CMake, CTest and the proof alike: make's own -jN,
# -j1 too; nproc when make was given none, or -j without a count; 1 under
# another program's job server, which names no count: make holds one of
# its slots, and CTest and the proof cannot share the others. JOBS=N on
# make's command line sets it.
JOBS       = $(or $(patsubst -j%,%,$(lastword $(filter -j%,$(MAKEFLAGS)))),$(if \
	$(findstring --jobserver,$(MAKEFLAGS)),1,$(shell nproc 2>/dev/null || echo 2)))

# Make splits words on blanks, so a folder with one in its path cannot be
# built in or into.
ifneq ($(words $(CURDIR)),1)
$(error the tree's folder '$(CURDIR)' has a blank in its path, which make cannot handle: move the tree to a path without one)
endif
ifneq ($(words $(BUILD)),1)
$(error BUILD '$(BUILD)' has a blank, which make cannot handle: give a folder without one)
endif
ifneq ($(words $(DESTDIR)$(prefix)),1)
$(error DESTDIR and PREFIX '$(DESTDIR)$(prefix)' have a blank, which make cannot handle: give folders without one)
endif
ifneq ($(words $(libdir) $(includedir) $(mandir)),3)
$(error libdir '$(libdir)', includedir '$(includedir)' or mandir '$(mandir)' has a blank, which make cannot handle: give folders without one)
endif
# A path holds ASCII letters, digits and / . _ - + @ ~ alone: make
# reads $ # : % in the recipes it writes, CMake's and Meson's files,
# pkg-config reads $, the shell quotes and more, the assembler splits
# GCC's -fdebug-prefix-map at a comma, GCC its -ffile-prefix-map at an
# equals sign, and pkg-config on Debian 12 escapes
# bytes above 0x7f in the paths it prints.
# $(call odd,TEXT): TEXT less those characters, the others in their order.
path_kept := a b c d e f g h i j k l m n o p q r s t u v w x y z A B C D E F G H I J K L M N O P Q R S T U V \
	W X Y Z 0 1 2 3 4 5 6 7 8 9 / . _ - + @ ~
odd        = $(if $(2),$(call odd,$(subst $(firstword $(2)),,$(1)),$(wordlist 2,$(words $(2)),$(2))),$(1))
path_fix   = a path of ASCII letters, digits and / . _ - + @ ~ alone
ifneq ($(call odd,$(CURDIR),$(path_kept)),)
$(error the tree's folder '$(CURDIR)' holds '$(call odd,$(CURDIR),$(path_kept))', which make, CMake, Meson or pkg-config cannot carry in a path: move the tree to $(path_fix))
endif
# A folder given on make's command line or in the environment as it was
# typed, before make reads a $ in it.
# $(call given,VAR): VAR's value, as typed where it was given.
given      = $(if $(filter file default,$(origin $(1))),$($(1)),$(value $(1)))
$(foreach var,BUILD DESTDIR PREFIX prefix libdir includedir mandir,$(if $(call odd,$(call given,$(var)),$(path_kept)),$(error \
	$(var) '$(call given,$(var))' holds '$(call odd,$(call given,$(var)),$(path_kept))', which make, CMake or \
	pkg-config cannot carry in a path: give $(path_fix))))

# The archives are the same bytes whatever the environment holds: the
# library's builds take its own flags and build type only, and the host
# tree the host's compilers, whatever toolchain file is exported; the
# tests' builds find Debian's packages, not those of another prefix or
# sysroot. The list is tools/build-environment.mk; the tests set theirs.
include $(CURDIR)/tools/build-environment.mk
# Make's own variables reach what it runs as arguments alone (the list,
# VESKNS_MAKE_OWN, is tools/build-environment.mk's).
unexport $(VESKNS_MAKE_OWN)
# Nor through MAKEFLAGS, whose variables the makes of CMake's trees would
# define and export again (qemu-user, for one, reads QEMU_CPU from every
# program's environment): the builds get its options alone, every word
# before its "--".
UNSET_VARS = MAKEFLAGS="$${MAKEFLAGS%% -- *}"
# Under make -jN the builds share its job slots; otherwise they take JOBS.
PARALLEL   = $(if $(findstring --jobserver,$(MAKEFLAGS)),,-j $(JOBS))
# GNU's folders, relative to prefix, as the trees' install rules take
# them (CMake's GNUInstallDirs): set when a tree is configured, and anew by
# make install where they differ. The installed files find each other
# from the prefix, and each machine's archive has a folder of its own in
# libdir, so libdir is one folder within prefix.
# $(call within,VAR): VAR's folder relative to prefix; refused elsewhere.
within     = $(or $(patsubst $(prefix)/%,%,$(filter $(prefix)/%,$($(1)))),$(error $(1) '$($(1))' is not \
	within prefix '$(prefix)', where the installed files find each other: give a folder within it))
LIBDIR     = $(if $(findstring /,$(call within,libdir)),$(error libdir '$(libdir)' is not one folder within \
	prefix '$(prefix)', where each machine's archive has a folder of its own: give one such as $(prefix)/lib),$(call \
	within,libdir))
INCLUDEDIR = $(call within,includedir)
MANDIR     = $(call within,mandir)

# The build folder, made and marked as no part of the tree, for git and
# for tools that copy the tree (tools/cachedir.tag): a copy of the tag's
# bytes alone, written anew only when it differs, since the tree's own
# file may be read-only (a tree unpacked read-only, or mounted so).
TAG       = "$(CURDIR)/tools/cachedir.tag"
MARK      = mkdir -p $(BUILD) && echo '*' >$(BUILD)/.gitignore && { cmp -s $(TAG) $(BUILD)/CACHEDIR.TAG || \
	{ rm -f $(BUILD)/CACHEDIR.TAG && cat $(TAG) >$(BUILD)/CACHEDIR.TAG; }; }
# $(call configure,host|arm): the preset of that name (CMakePresets.json),
# in $(BUILD), with the level or core and the qemu core asked for, or
# CMakeLists.txt's defaults when none is. A tree made by plain make builds
# the library alone; a tree that has its tests keeps them, so that they
# are rebuilt whenever the code changes.
# What CMake refuses (a compiler the host tree cannot take, a level the
# compiler cannot make) is said in one line: CMake's error paragraphs,
# joined, its other messages as they are.
configure = $(MARK) && { cmake -S $(CURDIR) --preset $(1) -B $(BUILD)/$(1) \
	-DVESKNS_ARM_FLAGS="$(ARM_FLAGS)" $(if $(QEMU_CPU),-DVESKNS_QEMU_CPU="$(QEMU_CPU)",-UVESKNS_QEMU_CPU) -DVESKNS_TREES="$(TREES)" \
	-DCMAKE_INSTALL_LIBDIR:PATH=$(LIBDIR) -DCMAKE_INSTALL_INCLUDEDIR:PATH=$(INCLUDEDIR) \
	-DCMAKE_INSTALL_MANDIR:PATH=$(MANDIR) $(2) >/dev/null; echo "configure: $$?"; } 2>&1 | awk ' \
	/^configure: / { rc = $$2; next } /^CMake Error/ { error = 1; next } \
	error && /^$$/ { if (text != "") print text; text = ""; error = 0; next } \
	error { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $$0; next } !/^$$/ { print } \
	END { if (text != "") print text; exit rc }' 
NO_TESTS  = $$(cmake -N -L $(BUILD)/$(1) 2>/dev/null | grep -qx 'VESKNS_TESTS:BOOL=ON' || \
	echo -DVESKNS_TESTS=OFF -DVESKNS_BENCH=OFF)
# The scratch folder that the compilers and scripts write in, TMPDIR or
# /tmp: one that takes no file, full or read-only, is said in one line
# (as tests/lib/lib.sh says it), before a tool's failure to write there
# reads as the tool's own.
SCRATCH   = dir=$${TMPDIR:-/tmp}; room=$$(mktemp "$$dir/veskns.XXXXXX" 2>/dev/null) && \
	{ head -c 65536 /dev/zero >"$$room"; } 2>/dev/null && rm -f "$$room" || { [ -z "$$room" ] || rm -f "$$room"; \
	echo "TMPDIR '$$dir' takes no file (full or read-only): free space there, or give TMPDIR a folder that does"; exit 1; }
# A file of the tree dated after this machine's clock, as a tarball made
# on a machine whose clock is ahead gives, would have make and Meson warn
# of clock skew in every build a test reads: refused, naming the newest.
SKEW      = now=$$(date +%s); newest=$$(find "$(CURDIR)" -name .git -prune -o -newermt "@$$((now + 1))" \
	-printf '%T@ %TF %TT %p\n' | sort -n | tail -n 1); [ -z "$$newest" ] || { set -- $$newest; day=$$2 time=$${3%.*}; shift 3; \
	echo "the tree's file '$$*' is dated $$day $$time, after this machine's clock, $$(date -d @$$now '+%F %T'): make and Meson would see clock skew; set the clock, or date the files now: find '$(CURDIR)' -newermt now -exec touch {} +"; exit 1; }
# $(call each,COMMAND): COMMAND for the host tree, then the ARM tree, with
# TREE naming it; fails if either does. CTEST_SHOWN: how make runs a
# tree's tests (make check, make docs), showing what each that fails
# printed, as the test presets do.
each = status=0; for TREE in $(addprefix $(BUILD)/,$(TREES)); do $(1) || status=1; done; exit $$status
CTEST_SHOWN = --output-on-failure

# One run at a time in a build folder: a make of a goal that uses it
# takes the folder first (tools/hold.sh), waiting, in one line, while
# another run holds it, and runs again holding it; a make within that run
# (VESKNS_HOLDS names the folders it holds) goes ahead. Install and
# uninstall make no build folder to hold.
HOLDING    = all configure-tests check docs docs-blocks bench install uninstall deb clean
GOALS      = $(or $(MAKECMDGOALS),all)
ifneq ($(filter $(HOLDING),$(GOALS)),)
ifeq ($(filter $(or $(realpath $(BUILD)),$(abspath $(BUILD))),$(VESKNS_HOLDS)),)
HOLD       = 1
endif
endif

ifdef HOLD
FILE       = $(if $(filter-out Makefile,$(firstword $(MAKEFILE_LIST))),-f "$(abspath $(firstword $(MAKEFILE_LIST)))")
.PHONY: $(GOALS)
$(firstword $(GOALS)):
	+@sh "$(CURDIR)/tools/hold.sh" $(if $(filter-out install uninstall,$(GOALS)),,--if-built $(abspath $(BUILD))) $(BUILD) $(MAKE) --no-print-directory $(FILE) $(GOALS)
$(filter-out $(firstword $(GOALS)),$(GOALS)):
	@:
else
.PHONY: all configure-tests check check-fresh docs docs-blocks prove bench install uninstall dist deb clean clean-cache help

all:
	@$(NEED) lib $(TREES)
	@$(SCRATCH)
	@$(SKEW)
	@$(foreach tree,$(TREES),$(call configure,$(tree),$(call NO_TESTS,$(tree))) && ):
	+$(foreach tree,$(TREES),$(UNSET_VARS) cmake --build $(BUILD)/$(tree) $(PARALLEL) $(if $(VERBOSE),--verbose) && ):
	@$(if $(filter arm,$(TREES)),echo "ARM archive:  $(BUILD)/arm/libveskns.a",:)
	@$(if $(filter host,$(TREES)),echo "host archive: $(BUILD)/host/libveskns.a",:)

# Both trees with their tests and the benchmark, built.
configure-tests:
	@$(NEED) check $(TREES)
	@$(SCRATCH)
	@$(SKEW)
	@$(foreach tree,$(TREES),$(call configure,$(tree)) && ):
	+$(foreach tree,$(TREES),$(UNSET_VARS) cmake --build $(BUILD)/$(tree) $(PARALLEL) $(if $(VERBOSE),--verbose) && ):

# The proof, a test of the host tree, left out by CTEST_ARGS says so; a
# test not run (a board the installed qemu lacks, the proof in a package
# build) says why, from the tree's junit.xml.
NOT_RUN   = sh tools/junit-out.sh $$TREE/junit.xml 2>/dev/null | grep -E '^(not run|proof: not run)'
check: configure-tests
	@$(if $(filter host,$(TREES)),ctest --test-dir $(BUILD)/host -N $(CTEST_ARGS) | grep -qE '^ *Test +.[0-9]+: host\.proof$$' || \
		echo "make check: CTEST_ARGS leaves out the proof: nothing is proved",:)
	@$(call each,{ VESKNS_JOBS=$(JOBS) ctest --test-dir $$TREE $(CTEST_SHOWN) --output-junit junit.xml \
		-j $(JOBS) $(CTEST_ARGS); rc=$$?; $(NOT_RUN); [ $$rc = 0 ]; })

# The README's promise on freshly made Debian 12, 13, testing and unstable
# roots, as root: the tree as a release tarball holds it, make and make
# check there, then make check again in a hostile environment; and make
# and make check on Debian 12 arm64 and armhf roots emulated by qemu-user,
# their ARM archive compared with Debian 12's (tests/lib/check-fresh.sh,
# doc/hosts.md).
check-fresh:
	tests/lib/check-fresh.sh $(CURDIR)

# The benchmark, on the programs each tree names in its bench.env.
BENCH = $(NEED) bench && bench/run.sh $(BUILD)/host $(BUILD)/arm

# Every block of the documents that shows what the code prints, written
# anew: each block's writer, a test, writes it into its tree, and what
# they wrote is copied in (docs-blocks, of built trees; make check's
# arm.docs.write checks the copying on a copy of the documents). Only
# what the code and the facts give: the benchmark's rows and picture are
# make bench's.
docs: configure-tests
	@$(MAKE) -s docs-blocks
docs-blocks:
	@bash tools/docs.sh $(BUILD)/host $(BUILD)/arm -- $(CTEST_SHOWN) $(CTEST_ARGS)

prove:
	@$(NEED) prove
	@$(SCRATCH)
	VESKNS_JOBS=$(JOBS) tests/proof/prove.sh $(CURDIR)

bench: configure-tests
	@$(BENCH)

# Copies what make built; it builds and installs from Debian nothing.
# Uninstall removes what install put there, with the same PREFIX and
# DESTDIR, from the manifests install left there: with the build folder
# gone, ARM_FLAGS names the build (tools/install.sh, doc/layout.md).
install uninstall:
	@$(SCRATCH)
	@LIBDIR=$(LIBDIR) INCLUDEDIR=$(INCLUDEDIR) MANDIR=$(MANDIR) ARM_FLAGS="$(ARM_FLAGS)" \
		sh tools/install.sh $@ "$(DESTDIR)" "$(prefix)" $(BUILD) $(addprefix $(BUILD)/,$(TREES))

# The release tarball, veskns-VERSION.tar.gz, here: the tree's own files,
# the same bytes from the same files (tools/dist.sh).
dist:
	@$(NEED) dist
	@$(SCRATCH)
	@sh tools/dist.sh $(CURDIR) $(CURDIR)

# Debian packages of the release tarball, built in $(BUILD)/deb by
# dpkg-buildpackage from debian/, placed here (tools/deb.sh).
deb:
	@$(NEED) deb
	@$(SCRATCH)
	@$(MARK)
	@sh tools/deb.sh $(CURDIR) $(BUILD)/deb $(JOBS)

clean:
	rm -rf $(BUILD)

# The proof's tools fetched on a release without them (tests/proof/proof-tools.sh).
clean-cache:
	@bash -c '. tests/proof/proof-tools.sh && echo "rm -rf $${proof_cache%/*}" && rm -rf "$${proof_cache%/*}"'

help:
	@echo "make          build the ARM and host archives"
	@echo "make check    build and run every test (tests/README.md): host, sanitizers,"
	@echo "              threads, ARM user mode, boards, the archives traced, archive"
	@echo "              checks, reproducibility, installed callers, documents, proof"
	@echo "make check-fresh  as root: make and make check on freshly made Debian 12,"
	@echo "              13, testing and unstable roots from make dist's tarball,"
	@echo "              make prove as a user, again with a packager's flags,"
	@echo "              MAKEFLAGS, a blank in TMPDIR"
	@echo "              and BUILD elsewhere; then make deb's packages built twice,"
	@echo "              linted, installed and used; make and make check on"
	@echo "              emulated Debian 12 arm64 and armhf roots, their ARM"
	@echo "              archive the same bytes as Debian 12's (doc/hosts.md)"
	@echo "make docs     write anew every block of the documents that shows what the"
	@echo "              code prints (make check holds them); make bench writes the"
	@echo "              benchmark's"
	@echo "make prove    prove the routine's contract on its source (Frama-C WP)"
	@echo "make bench    host timings beside two references, ARM instruction counts;"
	@echo "              the run written into bench/README.md and bench/strcat.svg"
	@echo "make install  header, archives, CMake package, pkg-config files and manual"
	@echo "              under DESTDIR/PREFIX (now: '$(DESTDIR)' '$(prefix)'), or GNU's"
	@echo "              prefix, libdir, includedir and mandir; it only copies"
	@echo "make uninstall  remove what make install put there, with the same"
	@echo "              PREFIX and DESTDIR (and ARM_FLAGS after make clean)"
	@echo "make dist     the release tarball, veskns-VERSION.tar.gz, here"
	@echo "make deb      Debian packages of it, here (apt-get install ./libveskns*.deb)"
	@echo "make clean    remove $(BUILD)/"
	@echo "make clean-cache  remove the proof's tools fetched from Debian 12"
	@echo "              (~/.cache/veskns), on a release without them"
	@echo
	@echo "variables: ARM_FLAGS=-march=... or -mcpu=... (default: the oldest level,"
	@echo "           which cmake/facts.json names)"
	@echo "           QEMU_CPU=... qemu-arm's core for the ARM suite (default:"
	@echo "           VESKNS_QEMU_CPU's in CMakeLists.txt)  BUILD=$(BUILD)"
	@echo "           JOBS=$(JOBS): make's -jN, else nproc"
	@echo "           CTEST_ARGS='-E name': make check leaves those tests out"
	@echo "           TREES=host or TREES=arm: make, make check and make install"
	@echo "           take that tree alone (default: both)"
	@echo "Missing Debian packages are installed when run as root; otherwise, in a"
	@echo "package build (DEB_BUILD_ARCH) or with NO_INSTALL=1, the apt-get line to"
	@echo "run is printed."
endif
