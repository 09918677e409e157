# make run: set up, build the two programs and start vorlantic in this folder (its files are
# written here; ARGS='...' gives it options). make test: set up, build everything and run
# every test through CTest.
# Each target installs the Debian packages it needs first (scripts/install-deps); DEPS=no skips.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
DEB_BUILD ?= $(BUILD)/deb
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DEPS ?= yes
ARGS ?=

LISTS_BUILD = scripts/packages-build.txt scripts/packages-run.txt
LISTS_TEST = $(LISTS_BUILD) scripts/packages-test.txt scripts/packages-package.txt
LISTS_PACKAGE = scripts/packages-build.txt scripts/packages-package.txt
LISTS_FUZZ = $(LISTS_BUILD) scripts/packages-fuzz.txt
install_deps = $(if $(filter no,$(DEPS)),@true,@scripts/install-deps $(1))
# A new build folder is set up for Ninja where it is installed: it compiles the programs'
# libraries side by side, where make builds each layer's library before the next begins (a
# first build of the two programs in about a third of the time). A folder set up before keeps
# the generator it was made with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))

.PHONY: all deps deps-test configure build run test test-plain test-sanitize fuzz install deb \
	clean

all: build

deps:
	$(call install_deps,$(LISTS_BUILD))

deps-test:
	$(call install_deps,$(LISTS_TEST))

# A build folder made by make run or make build holds the programs only; make test turns its
# tests on.
$(BUILD)/CMakeCache.txt:
	cmake $(call generator,$(BUILD)) -S . -B "$(BUILD)" -DCMAKE_INSTALL_PREFIX="$(PREFIX)" \
		-DBUILD_TESTING=OFF

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build "$(BUILD)" -j $(JOBS) --target vorlantic vorlantic-sheet

# make run ARGS='--seed 5 --theme crypt' passes options. A run with the dialogue always ends
# with status 1; only a status above it is a failure here.
run: build
	@./"$(BUILD)"/vorlantic $(ARGS); status=$$?; [ $$status -le 1 ]

test: test-plain test-sanitize

test-plain: deps-test
	cmake $(call generator,$(BUILD)) -S . -B "$(BUILD)" -DCMAKE_INSTALL_PREFIX="$(PREFIX)" \
		-DBUILD_TESTING=ON
	cmake --build "$(BUILD)" -j $(JOBS)
	ctest --test-dir "$(BUILD)" --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer. A report
# ends the program with status 86, which no test accepts.
SANITIZER_ENV = ASAN_OPTIONS=exitcode=86:abort_on_error=0:detect_leaks=1 \
	UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS='exitcode=86:suppressions=$(CURDIR)/tests/lsan.supp'

test-sanitize: deps-test
	cmake $(call generator,$(SANITIZE_BUILD)) -S . -B "$(SANITIZE_BUILD)" -DCMAKE_BUILD_TYPE=Debug \
		-DVORLANTIC_SANITIZE=ON
	cmake --build "$(SANITIZE_BUILD)" -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir "$(SANITIZE_BUILD)" --output-on-failure -j $(JOBS)

# The programs stripped, the tables, themes, pages and desktop files under PREFIX.
install: build
	cmake --install "$(BUILD)" --prefix "$(PREFIX)" --strip

# The Debian packages vorlantic, vorlantic-sheet, vorlantic-data and their -dbgsym packages,
# built by dpkg-buildpackage from a copy of this tree and checked by lintian, in $(DEB_BUILD)/.
deb:
	$(call install_deps,$(LISTS_PACKAGE))
	packaging/build-deb "$(DEB_BUILD)"

# Runs every libFuzzer program for FUZZ_SECONDS each; what it finds is left in $(FUZZ_BUILD)/found.
# A level's file is longer than a table's: the sheet's targets take inputs up to 64 KB.
FUZZ_TARGETS = $(patsubst tests/fuzz/fuzz_%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
fuzz:
	$(call install_deps,$(LISTS_FUZZ))
	CC=clang CXX=clang++ cmake $(call generator,$(FUZZ_BUILD)) -S . -B "$(FUZZ_BUILD)" \
		-DVORLANTIC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build "$(FUZZ_BUILD)" -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@mkdir -p "$(FUZZ_BUILD)/found"
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p "$(FUZZ_BUILD)/corpus/$$t"; \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
		case $$t in sheet_*) len=65536;; *) len=16384;; esac; \
		"$(FUZZ_BUILD)/tests/fuzz/$${t}_fuzz" -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=$$len \
			"-artifact_prefix=$(abspath $(FUZZ_BUILD))/found/$$t-" \
			"$(abspath $(FUZZ_BUILD))/corpus/$$t" "$(CURDIR)/tests/fuzz/corpus/$$t" || exit 1; \
	done

clean:
	rm -rf "$(BUILD)" "$(SANITIZE_BUILD)" "$(FUZZ_BUILD)"
