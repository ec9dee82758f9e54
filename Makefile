# The two set-up commands: `make run` and `make test`. Both install what is
# missing, configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
  nlohmann-json3-dev libhowardhinnant-date-dev tzdata qt6-base-dev clang libclang-rt-14-dev

.PHONY: all deps configure build run test bench gui fuzz clean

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

clean:
	@rm -rf $(BUILD)
