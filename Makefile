# make run: set up, build and start the program in this folder (its files are written here).
# make test: set up, build and run every test through CTest.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test test-plain test-sanitize fuzz install deb clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program always ends with status 1; only another status is a failure here.
run: build
	@./$(BUILD)/vorlantic; status=$$?; [ $$status -le 1 ]

test: test-plain test-sanitize

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer. A report
# ends the program with status 86, which no test accepts.
SANITIZER_ENV = ASAN_OPTIONS=exitcode=86:abort_on_error=0:detect_leaks=1 \
	UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=exitcode=86:suppressions=$(CURDIR)/tests/lsan.supp

$(SANITIZE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORLANTIC_SANITIZE=ON

test-sanitize: deps $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian packages vorlantic_<version>_<arch>.deb and its -dbgsym beside it in $(BUILD)/,
# built for /usr with Debian's flags in a build folder of their own ($(BUILD)/package/build).
deb: deps
	packaging/build-deb $(BUILD)

# Runs every libFuzzer program for FUZZ_SECONDS each; what it finds is left in $(FUZZ_BUILD)/found.
# A level's file is longer than a table's: the sheet's targets take inputs up to 64 KB.
FUZZ_TARGETS = $(patsubst tests/fuzz/fuzz_%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
fuzz:
	@scripts/install-deps scripts/packages.txt scripts/packages-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DVORLANTIC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@mkdir -p $(FUZZ_BUILD)/found
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
		case $$t in sheet_*) len=65536;; *) len=16384;; esac; \
		$(FUZZ_BUILD)/tests/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=$$len \
			-artifact_prefix=$(abspath $(FUZZ_BUILD))/found/$$t- \
			$(abspath $(FUZZ_BUILD))/corpus/$$t $(CURDIR)/tests/fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
