# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Entry points. What is built, and how, is in CMakeLists.txt.
BUILD     ?= build
PREFIX    ?= /usr/local
DESTDIR   ?=
ARM_FLAGS ?=
QEMU_CPU  ?= arm926
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

LIB_NEEDS   = cmake=cmake g++=g++ arm-linux-gnueabi-g++=g++-arm-linux-gnueabi
CHECK_NEEDS = $(LIB_NEEDS) qemu-arm=qemu-user qemu-system-arm=qemu-system-arm \
	      /usr/src/googletest/CMakeLists.txt=googletest mandoc=mandoc \
	      /usr/share/man/man3/strcat.3.gz=manpages-dev \
	      /usr/include/benchmark/benchmark.h=libbenchmark-dev pkg-config=pkgconf \
	      reuse=reuse /usr/include/unicorn/unicorn.h=libunicorn-dev $(PROVE_NEEDS)
PROVE_NEEDS = frama-c=frama-c-base why3=why3 z3=z3 cvc4=cvc4

# $(call configure,host|arm): the preset of that name (CMakePresets.json),
# in $(BUILD), with the level or core and the qemu core asked for. A tree
# made by plain make builds the library alone; a tree that has its tests
# keeps them, so that they are rebuilt whenever the code changes.
configure = cmake -S $(CURDIR) --preset $(1) -B $(BUILD)/$(1) \
	-DVESKNS_ARM_FLAGS="$(ARM_FLAGS)" -DVESKNS_QEMU_CPU="$(QEMU_CPU)"
NO_TESTS  = $$(grep -qs '^VESKNS_TESTS:BOOL=ON' $(BUILD)/$(1)/CMakeCache.txt || \
	echo -DVESKNS_TESTS=OFF -DVESKNS_BENCH=OFF)

# The build folder: ignored by git wherever it is, and one ctest runs both.
define tree
@mkdir -p $(BUILD) && echo '*' >$(BUILD)/.gitignore && echo 'subdirs(host arm)' >$(BUILD)/CTestTestfile.cmake
endef

# $(call need,command=package ...): install missing Debian packages as root,
# or say which to install.
define need
@missing=; for n in $(1); do what=$${n%%=*}; \
	case $$what in /*) [ -e "$$what" ];; *) command -v "$$what" >/dev/null;; esac || \
	missing="$$missing $${n#*=}"; done; \
if [ -n "$$missing" ]; then \
	if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null; then \
		echo "installing from Debian:$$missing"; \
		apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq$$missing >/dev/null || exit 1; \
	else \
		echo "missing Debian packages:$$missing"; \
		echo "install them with: sudo apt-get install$$missing"; exit 1; \
	fi; \
fi
endef

.PHONY: all configure-tests check prove bench install clean help

all:
	$(call need,$(LIB_NEEDS))
	$(tree)
	$(call configure,host) $(call NO_TESTS,host) >/dev/null
	$(call configure,arm) $(call NO_TESTS,arm) >/dev/null
	cmake --build $(BUILD)/host -j $(JOBS)
	cmake --build $(BUILD)/arm -j $(JOBS)
	@echo "ARM archive:  $(BUILD)/arm/libveskns.a"
	@echo "host archive: $(BUILD)/host/libveskns.a"

# Both builds with the tests and benchmarks in them.
configure-tests:
	$(call need,$(CHECK_NEEDS))
	$(tree)
	$(call configure,host) >/dev/null
	$(call configure,arm) >/dev/null

check: configure-tests
	cmake --build $(BUILD)/host -j $(JOBS)
	cmake --build $(BUILD)/arm -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

prove:
	$(call need,$(PROVE_NEEDS))
	tests/prove.sh $(CURDIR)

bench: configure-tests
	$(call need,gnuplot=gnuplot-nox)
	cmake --build $(BUILD)/host --target strcat_bench -j $(JOBS)
	cmake --build $(BUILD)/arm --target veskns trace -j $(JOBS)
	bench/run.sh $(BUILD)/host/bench/strcat_bench $(BUILD)/arm/arm-count

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/host --prefix "$(PREFIX)"
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/arm --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)

help:
	@echo "make          build the ARM and host archives"
	@echo "make check    build and run every test (tests/README.md): host, sanitizers,"
	@echo "              threads, ARM user mode, boards, the archives traced, archive"
	@echo "              checks, reproducibility, installed callers, documents, proof"
	@echo "make prove    prove the routine's contract on its source (Frama-C WP)"
	@echo "make bench    host timings beside two references, ARM instruction counts;"
	@echo "              the run written into bench/README.md, README.md, bench/strcat.svg"
	@echo "make install  header, archives, CMake package, pkg-config files and manual"
	@echo "              under DESTDIR/PREFIX (now: '$(DESTDIR)' '$(PREFIX)')"
	@echo "make clean    remove $(BUILD)/"
	@echo
	@echo "variables: ARM_FLAGS=-march=... or -mcpu=... (default: -march=armv4)"
	@echo "           QEMU_CPU=$(QEMU_CPU)  BUILD=$(BUILD)  JOBS=$(JOBS)"
	@echo "Missing Debian packages are installed when run as root; otherwise"
	@echo "the apt-get line to run is printed."
