# The two set-up commands: `make run` and `make test`. Both install what is
# missing, configure and build first.
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
PACKAGES = cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
  nlohmann-json3-dev libhowardhinnant-date-dev liberfa-dev tzdata qt6-base-dev clang libclang-rt-14-dev

.PHONY: all deps configure build run test bench gui sanitize fuzz clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The main job with its defaults: the data file beside the program.
run: build
	@$(BUILD)/app/tavren-cli generate

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure

bench: build
	@$(BUILD)/bench/tavren_bench

gui: build
	@$(BUILD)/app/tavren

# The whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of its own without the window.
SANITIZE_BUILD ?= build-asan
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVREN_SANITIZE=address,undefined -DTAVREN_BUILD_GUI=OFF -DTAVREN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -j $(JOBS) --output-on-failure

# libFuzzer on the decoder, the device reader and the setting parsers, side by side for
# FUZZ_SECONDS seconds each: `make fuzz FUZZ_SECONDS=600`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS = decode_fuzzer settings_fuzzer reader_fuzzer
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVREN_BUILD_FUZZERS=ON -DTAVREN_BUILD_GUI=OFF -DTAVREN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZERS)

clean:
	@rm -rf $(BUILD)
