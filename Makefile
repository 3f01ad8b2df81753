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

# The archives are the same bytes whatever the environment holds: the
# library's builds take its own flags and build type only, and the host
# tree the host's compilers, whatever toolchain file is exported; the
# tests' builds find Debian's packages, not those of another prefix or
# sysroot. The list is tools/build-environment.mk; the tests set theirs.
include $(CURDIR)/tools/build-environment.mk
# Make's own variables reach what it runs as arguments alone: a test's
# make, in a copy of the tree, must not take the build folder or level
# that make check was given.
unexport BUILD ARM_FLAGS QEMU_CPU JOBS CTEST_ARGS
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
# for tools that copy the tree (tools/cachedir.tag).
MARK      = mkdir -p $(BUILD) && echo '*' >$(BUILD)/.gitignore && cp "$(CURDIR)/tools/cachedir.tag" $(BUILD)/CACHEDIR.TAG
# $(call configure,host|arm): the preset of that name (CMakePresets.json),
# in $(BUILD), with the level or core and the qemu core asked for, or
# CMakeLists.txt's defaults when none is. A tree made by plain make builds
# the library alone; a tree that has its tests keeps them, so that they
# are rebuilt whenever the code changes.
# What CMake refuses (a compiler the host tree cannot take, a level the
# compiler cannot make) is said in one line: CMake's error paragraphs,
# joined, its other messages as they are.
configure = $(MARK) && { cmake -S $(CURDIR) --preset $(1) -B $(BUILD)/$(1) \
	-DVESKNS_ARM_FLAGS="$(ARM_FLAGS)" $(if $(QEMU_CPU),-DVESKNS_QEMU_CPU="$(QEMU_CPU)",-UVESKNS_QEMU_CPU) \
	-DCMAKE_INSTALL_LIBDIR:PATH=$(LIBDIR) -DCMAKE_INSTALL_INCLUDEDIR:PATH=$(INCLUDEDIR) \
	-DCMAKE_INSTALL_MANDIR:PATH=$(MANDIR) $(2) >/dev/null; echo "configure: $$?"; } 2>&1 | awk ' \
	/^configure: / { rc = $$2; next } /^CMake Error/ { error = 1; next } \
	error && /^$$/ { if (text != "") print text; text = ""; error = 0; next } \
	error { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $$0; next } !/^$$/ { print } \
	END { if (text != "") print text; exit rc }' 
NO_TESTS  = $$(cmake -N -L $(BUILD)/$(1) 2>/dev/null | grep -qx 'VESKNS_TESTS:BOOL=ON' || \
	echo -DVESKNS_TESTS=OFF -DVESKNS_BENCH=OFF)
# $(call each,COMMAND): COMMAND for the host tree, then the ARM tree, with
# TREE naming it; fails if either does. CTEST_SHOWN: how make runs a
# tree's tests (make check, make docs), showing what each that fails
# printed, as the test presets do.
each = status=0; for TREE in $(BUILD)/host $(BUILD)/arm; do $(1) || status=1; done; exit $$status
CTEST_SHOWN = --output-on-failure

.PHONY: all configure-tests check check-fresh docs docs-blocks prove bench install uninstall dist deb clean clean-cache help

all:
	@$(NEED) lib
	@$(call configure,host,$(call NO_TESTS,host))
	@$(call configure,arm,$(call NO_TESTS,arm))
	+$(UNSET_VARS) cmake --build $(BUILD)/host $(PARALLEL)
	+$(UNSET_VARS) cmake --build $(BUILD)/arm $(PARALLEL)
	@echo "ARM archive:  $(BUILD)/arm/libveskns.a"
	@echo "host archive: $(BUILD)/host/libveskns.a"

# Both trees with their tests and the benchmark, built.
configure-tests:
	@$(NEED) check
	@$(call configure,host)
	@$(call configure,arm)
	+$(UNSET_VARS) cmake --build $(BUILD)/host $(PARALLEL)
	+$(UNSET_VARS) cmake --build $(BUILD)/arm $(PARALLEL)

# The proof, a test of the host tree, left out by CTEST_ARGS says so; a
# test not run (a board the installed qemu lacks, the proof in a package
# build) says why, from the tree's junit.xml.
NOT_RUN   = sed -nE 's/^.*<system-out>//; /^(not run|proof: not run)/p' $$TREE/junit.xml 2>/dev/null | \
	sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/\x27/g; s/&amp;/\&/g'
check: configure-tests
	@ctest --test-dir $(BUILD)/host -N $(CTEST_ARGS) | grep -qE '^ *Test +.[0-9]+: host\.proof$$' || \
		echo "make check: CTEST_ARGS leaves out the proof: nothing is proved"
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
# anew: the tests that hold them, in writing mode (docs-blocks, of built
# trees, which make check runs on a copy of the documents), then the
# benchmark.
docs: configure-tests
	@$(MAKE) -s docs-blocks
	@$(BENCH)
docs-blocks:
	@sh tools/docs.sh $(BUILD)/host $(BUILD)/arm -- $(CTEST_SHOWN) $(CTEST_ARGS)

prove:
	@$(NEED) prove
	VESKNS_JOBS=$(JOBS) tests/proof/prove.sh $(CURDIR)

bench: configure-tests
	@$(BENCH)

# Copies what make built; it builds and installs from Debian nothing.
# Uninstall removes what install put there, with the same PREFIX and
# DESTDIR, from the manifests install left there: with the build folder
# gone, ARM_FLAGS names the build (tools/install.sh, doc/layout.md).
install uninstall:
	@LIBDIR=$(LIBDIR) INCLUDEDIR=$(INCLUDEDIR) MANDIR=$(MANDIR) ARM_FLAGS="$(ARM_FLAGS)" \
		sh tools/install.sh $@ "$(DESTDIR)" "$(prefix)" $(BUILD) $(BUILD)/host $(BUILD)/arm

# The release tarball, veskns-VERSION.tar.gz, here: the tree's own files,
# the same bytes from the same files (tools/dist.sh).
dist:
	@sh tools/dist.sh $(CURDIR) $(CURDIR)

# Debian packages of the release tarball, built in $(BUILD)/deb by
# dpkg-buildpackage from debian/, placed here (tools/deb.sh).
deb:
	@$(NEED) deb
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
	@echo "              code prints, and the benchmark's (make check holds them)"
	@echo "make prove    prove the routine's contract on its source (Frama-C WP)"
	@echo "make bench    host timings beside two references, ARM instruction counts;"
	@echo "              the run written into bench/README.md, README.md, bench/strcat.svg"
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
	@echo "Missing Debian packages are installed when run as root; otherwise, in a"
	@echo "package build (DEB_BUILD_ARCH) or with NO_INSTALL=1, the apt-get line to"
	@echo "run is printed."
