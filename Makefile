# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Entry points. What is built, and how, is in CMakeLists.txt; the Debian
# packages each target needs, in cmake/need-debian.sh.
BUILD     ?= build
PREFIX    ?= /usr/local
DESTDIR   ?=
ARM_FLAGS ?=
QEMU_CPU  ?= arm926
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
NEED       = sh "$(CURDIR)/cmake/need-debian.sh"

# Make splits words on blanks, so a folder with one in its path cannot be
# built in or into.
ifneq ($(words $(CURDIR)),1)
$(error the tree's folder '$(CURDIR)' has a blank in its path, which make cannot handle: move the tree to a path without one)
endif
ifneq ($(words $(BUILD)),1)
$(error BUILD '$(BUILD)' has a blank, which make cannot handle: give a folder without one)
endif
ifneq ($(words $(DESTDIR)$(PREFIX)),1)
$(error DESTDIR and PREFIX '$(DESTDIR)$(PREFIX)' have a blank, which make cannot handle: give folders without one)
endif

# The archives are the same bytes whatever the environment holds: the
# library's builds take its own flags and build type only. The tests set
# theirs.
unexport CFLAGS CXXFLAGS CPPFLAGS LDFLAGS ASFLAGS ASMFLAGS LDLIBS CMAKE_BUILD_TYPE
# Under make -jN the builds share its job slots; otherwise they take JOBS.
PARALLEL   = $(if $(findstring --jobserver,$(MAKEFLAGS)),,-j $(JOBS))
# The host tree's tests hold GCC's code to the manual; a CC or CXX naming
# another compiler is refused before anything is built.
GCC_ONLY   = for c in "$${CC:-cc}" "$${CXX:-c++}"; do \
	$$c --version 2>/dev/null | grep -q 'Free Software Foundation' || \
	{ echo "CC/CXX: '$$c' is not GCC; the host archive is built with gcc and g++: unset CC and CXX"; exit 1; }; done

# $(call configure,host|arm): the preset of that name (CMakePresets.json),
# in $(BUILD), with the level or core and the qemu core asked for. A tree
# made by plain make builds the library alone; a tree that has its tests
# keeps them, so that they are rebuilt whenever the code changes.
configure = mkdir -p $(BUILD) && echo '*' >$(BUILD)/.gitignore && \
	printf 'Signature: 8a477f597d28d172789f06886806bc55\n' >$(BUILD)/CACHEDIR.TAG && \
	cmake -S $(CURDIR) --preset $(1) -B $(BUILD)/$(1) \
	-DVESKNS_ARM_FLAGS="$(ARM_FLAGS)" -DVESKNS_QEMU_CPU="$(QEMU_CPU)" >/dev/null
NO_TESTS  = $$(grep -qs '^VESKNS_TESTS:BOOL=ON' $(BUILD)/$(1)/CMakeCache.txt || \
	echo -DVESKNS_TESTS=OFF -DVESKNS_BENCH=OFF)
# $(call each,COMMAND): COMMAND for the host tree, then the ARM tree, with
# TREE naming it; fails if either does.
each = status=0; for TREE in $(BUILD)/host $(BUILD)/arm; do $(1) || status=1; done; exit $$status

.PHONY: all configure-tests check check-fresh docs prove bench install uninstall clean clean-cache help

all:
	@$(NEED) lib
	@$(GCC_ONLY)
	$(call configure,host) $(call NO_TESTS,host)
	$(call configure,arm) $(call NO_TESTS,arm)
	+cmake --build $(BUILD)/host $(PARALLEL)
	+cmake --build $(BUILD)/arm $(PARALLEL)
	@echo "ARM archive:  $(BUILD)/arm/libveskns.a"
	@echo "host archive: $(BUILD)/host/libveskns.a"

# Both trees with their tests and the benchmark, built.
configure-tests:
	@$(NEED) check
	@$(GCC_ONLY)
	$(call configure,host)
	$(call configure,arm)
	+cmake --build $(BUILD)/host $(PARALLEL)
	+cmake --build $(BUILD)/arm $(PARALLEL)

check: configure-tests
	@$(call each,ctest --test-dir $$TREE --output-on-failure -j $(JOBS))

# The README's promise on freshly made Debian 12 and 13 roots, as root: the tree
# as a release tarball holds it, make and make check there, then make check
# again in a hostile environment (tests/lib/check-fresh.sh).
check-fresh:
	tests/lib/check-fresh.sh $(CURDIR)

# The benchmark, on the programs each tree names in its bench.env.
BENCH = $(NEED) bench && bench/run.sh $(BUILD)/host $(BUILD)/arm

# Every block of the documents that shows what the code prints, written
# anew: the tests that hold them, in writing mode, then the benchmark.
docs: configure-tests
	@$(call each,VESKNS_DOCS=write ctest --test-dir $$TREE -L docs --output-on-failure)
	@$(BENCH)

prove:
	@$(NEED) prove
	tests/lib/prove.sh $(CURDIR)

bench: configure-tests
	@$(BENCH)

# Copies what make built; it builds and installs from Debian nothing.
# Uninstall removes what install put there, with the same PREFIX and
# DESTDIR, from the manifests install left there: with the build folder
# gone, ARM_FLAGS names the build (cmake/install.sh, doc/layout.md).
install uninstall:
	@sh cmake/install.sh $@ "$(DESTDIR)" "$(PREFIX)" $(BUILD) $(BUILD)/host $(BUILD)/arm

clean:
	rm -rf $(BUILD)

# The proof's tools fetched on a release without them (tests/lib/proof-tools.sh).
clean-cache:
	@bash -c '. tests/lib/proof-tools.sh && echo "rm -rf $${proof_cache%/*}" && rm -rf "$${proof_cache%/*}"'

help:
	@echo "make          build the ARM and host archives"
	@echo "make check    build and run every test (tests/README.md): host, sanitizers,"
	@echo "              threads, ARM user mode, boards, the archives traced, archive"
	@echo "              checks, reproducibility, installed callers, documents, proof"
	@echo "make check-fresh  as root: make and make check on freshly made Debian 12"
	@echo "              and 13 roots from a tarball of the tree, make prove as a user,"
	@echo "              and again with a packager's flags, MAKEFLAGS, a blank in"
	@echo "              TMPDIR and BUILD elsewhere"
	@echo "make docs     write anew every block of the documents that shows what the"
	@echo "              code prints, and the benchmark's (make check holds them)"
	@echo "make prove    prove the routine's contract on its source (Frama-C WP)"
	@echo "make bench    host timings beside two references, ARM instruction counts;"
	@echo "              the run written into bench/README.md, README.md, bench/strcat.svg"
	@echo "make install  header, archives, CMake package, pkg-config files and manual"
	@echo "              under DESTDIR/PREFIX (now: '$(DESTDIR)' '$(PREFIX)')"
	@echo "make uninstall  remove what make install put there, with the same"
	@echo "              PREFIX and DESTDIR (and ARM_FLAGS after make clean)"
	@echo "make clean    remove $(BUILD)/"
	@echo "make clean-cache  remove the proof's tools fetched from Debian 12"
	@echo "              (~/.cache/veskns), on a release without them"
	@echo
	@echo "variables: ARM_FLAGS=-march=... or -mcpu=... (default: the oldest level,"
	@echo "           which cmake/facts.json names)"
	@echo "           QEMU_CPU=$(QEMU_CPU)  BUILD=$(BUILD)  JOBS=$(JOBS)"
	@echo "Missing Debian packages are installed when run as root; otherwise"
	@echo "the apt-get line to run is printed."
