# The two set-up commands: `make run` and `make test`. Both install what is
# missing, configure and build first.
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

# Debian packages, one a line: what every build needs, then what one target
# needs on top of it.
PACKAGES = \
  cmake \
  g++ \
  libbenchmark-dev \
  libcairo2-dev \
  libcli11-dev \
  libgmock-dev \
  libgtest-dev \
  liberfa-dev \
  libnova-dev \
  libhowardhinnant-date-dev \
  make \
  nlohmann-json3-dev \
  pkg-config \
  qt6-base-dev \
  qt6-l10n-tools \
  qt6-translations-l10n \
  tzdata
FUZZ_PACKAGES = \
  clang \
  libclang-rt-14-dev
PACKAGE_PACKAGES = \
  dpkg-dev \
  file \
  help2man
CHECK_PACKAGE_PACKAGES = \
  appstream \
  debootstrap \
  lintian
# The page: emscripten (on Debian 12 it also needs node-acorn), and python3 for
# make serve-web; its tests drive Debian's chromium and firefox-esr with
# puppeteer-core from npm, whose client comes with Debian's package when node
# did not bring one.
WEB_PACKAGES = \
  cmake \
  dpkg-dev \
  emscripten \
  liberfa-dev \
  make \
  node-acorn \
  python3
# The places table's generator: GeoNames' names in other languages, and node.
PLACES_PACKAGES = \
  libgeonames-common \
  $(if $(shell command -v npm),,npm)
# The device reader's test on other processors: cross compilers, their C
# libraries and the simulators that run them.
DEVICE_PACKAGES = \
  avr-libc \
  binutils-avr \
  gcc \
  gcc-arm-linux-gnueabihf \
  gcc-arm-none-eabi \
  gcc-avr \
  gcc-powerpc-linux-gnu \
  libc6-dev-armhf-cross \
  libc6-dev-powerpc-cross \
  libsimavr-dev \
  picolibc-arm-none-eabi \
  python3 \
  qemu-system-arm \
  qemu-user \
  simavr
WEB_TEST_PACKAGES = \
  chromium \
  firefox-esr \
  $(if $(shell command -v npm),,npm)

.PHONY: all deps configure build run test bench bench-process gui accuracy sanitize fuzz package check-package web \
  places-table \
  serve-web test-web device translations clean

all: build

deps:
	@tools/install-deps.sh "the compiler, CMake, Qt 6 and the libraries Tavren builds and tests with" $(PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Only what was rebuilt is shown, not a line for every target up to date.
build: configure
	@cmake --build $(BUILD) -j $(JOBS) | sed -E '/^\[ *[0-9]+%\] (Built target|Automatic MOC for target)/d'

# The main job with its defaults: the data file beside the program.
run: build
	@$(BUILD)/app/tavren-cli generate

# One line of progress on a terminal, and only the failures in full.
CTEST = QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure
test: build
	@cd $(BUILD) && if [ -t 1 ]; then $(CTEST) --progress; else $(CTEST) | \
	  sed -E '/^ +Start +[0-9]+: /d; /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$$/d'; fi

bench: build
	@$(BUILD)/bench/tavren_bench

# tavren-cli as whole processes: --version beside a hello world built the
# same way, a year by each method, the longest range, a batch and show, with
# their CPU time and peak memory; TAVREN_CLI=PATH measures another build's
# program with the same runs.
bench-process: build
	@$(BUILD)/bench/tavren_process_bench

gui: build
	@$(BUILD)/app/tavren

# How far the times are from the sky: the report of docs/accuracy.md, as
# Markdown, printed; `make accuracy REPORT=docs/accuracy.md` renews that page,
# which a failed run leaves as it was.
REPORT ?=
accuracy: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tavren_accuracy >/dev/null
	@if [ -z "$(REPORT)" ]; then $(BUILD)/tools/accuracy/tavren_accuracy; \
	else $(BUILD)/tools/accuracy/tavren_accuracy > "$(REPORT).part" && mv "$(REPORT).part" "$(REPORT)" || \
	  { rm -f "$(REPORT).part"; exit 1; }; fi

# The whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of its own without the window.
SANITIZE_BUILD ?= build-asan
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVREN_SANITIZE=address,undefined -DTAVREN_BUILD_GUI=OFF -DTAVREN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/testing/lsan.supp ctest -j $(JOBS) --output-on-failure

# libFuzzer on the decoder, the device reader, the setting parsers and the places
# file of batch, side by side for FUZZ_SECONDS seconds each: `make fuzz FUZZ_SECONDS=600`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS = decode_fuzzer settings_fuzzer reader_fuzzer places_fuzzer
fuzz: deps
	@tools/install-deps.sh "clang and its libFuzzer runtime, for make fuzz only" $(FUZZ_PACKAGES)
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVREN_BUILD_FUZZERS=ON -DTAVREN_BUILD_GUI=OFF -DTAVREN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZERS)

# The Debian packages tavren and tavren-dev in $(BUILD)/, installing into /usr.
package: deps
	@tools/install-deps.sh "dpkg-dev, file and help2man, for the packages' dependencies and man pages" \
	  $(PACKAGE_PACKAGES)
	@$(MAKE) build
	@cd $(BUILD) && { cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }; } && \
	  sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p' cpack.log

# The packages' contents, lintian's verdict and the AppStream metadata, and an
# install of them into a fresh minimal Debian (as root, with the network;
# otherwise a dry run on this machine).
check-package: package
	@tools/install-deps.sh "appstream, debootstrap and lintian, to check the packages and install them into a fresh Debian" \
	  $(CHECK_PACKAGE_PACKAGES)
	@packaging/check-package.sh $(BUILD)

# The page in $(WEB_BUILD)/site: the libraries built to WebAssembly, with ERFA
# from Debian's source of the version the native build links
# (tools/erfa-source.sh, fetched here at build time, never by the page), and
# the static files that open it from any static server. Debian's emscripten
# runs on node and finds its packages in /usr/share/nodejs, where a node that
# is not Debian's does not look.
# What the build runs of its own (the Sun's longitude table) runs under node,
# without the fetch by which a newer node would ask for the WebAssembly by a
# URL that this emscripten's loader does not give it.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
web:
	@tools/install-deps.sh "emscripten, python3 and ERFA's Debian source, for the page" $(WEB_PACKAGES)
	@tools/erfa-source.sh $(WEB_BUILD)/erfa-source
	@{ $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DTAVREN_ERFA_SOURCE=$(abspath $(WEB_BUILD))/erfa-source \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch" >/dev/null; } 2>&1 | \
	  sed '/^configure: /d' >&2
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target tavren_site | \
	  sed -E '/^\[ *[0-9]+%\] Built target/d'

serve-web: web
	@echo "Tavren's page: http://localhost:$(WEB_PORT)/ (Ctrl-C ends it)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The page's tests: its module under node against tavren-cli for
# IDENTITY_CASES random settings by each method, then the page in headless
# chromium and firefox-esr, which leave their screenshots in
# $(WEB_BUILD)/screenshots.
IDENTITY_CASES ?= 1000
test-web: build web
	@tools/install-deps.sh "chromium, firefox-esr and npm, for the page's tests" $(WEB_TEST_PACKAGES)
	@cd web/tests && npm ci --silent --no-audit --no-fund
	@node web/tests/identity.mjs $(BUILD)/app/tavren-cli $(WEB_BUILD)/site $(IDENTITY_CASES)
	@node web/tests/refusals.mjs $(WEB_BUILD)/site
	@mkdir -p $(WEB_BUILD)/screenshots
	@for browser in chromium firefox; do \
	  node web/tests/browser.mjs $$browser $(BUILD)/app/tavren-cli $(WEB_BUILD)/site testdata $(WEB_BUILD)/screenshots \
	    || exit 1; done

# Renews translations/*.ts from the texts of the sources (Qt's lupdate) and of
# the page (translations/texts.cmake finds them), keeping every translation made;
# a new text comes in unfinished, which make test refuses until it is translated.
LUPDATE ?= /usr/lib/qt6/bin/lupdate
translations: deps
	@mkdir -p $(BUILD)/translations
	@cmake -DMODE=sources -DPAGE=web -DOUT=$(BUILD)/translations/page_texts.cpp -P translations/texts.cmake
	@$(LUPDATE) -silent -locations none -no-obsolete -I . -tr-function-alias QT_TRANSLATE_NOOP+=TAVREN_TEXT \
	  -extensions cpp,h app $(BUILD)/translations/page_texts.cpp \
	  -ts translations/tavren_ca.ts translations/tavren_es.ts

# The places table (app/places/data/places.tsv, committed) again from its
# sources, whose versions tools/places/package-lock.json pins; the programs
# build it in, so nothing else needs these.
places-table:
	@tools/install-deps.sh "libgeonames-common and npm, for the places table's generator" $(PLACES_PACKAGES)
	@cd tools/places && npm ci --silent --no-audit --no-fund && node generate.mjs

# The device reader built for an ATmega328P (simavr), a Cortex-M3 board
# (qemu-system-arm), big-endian PowerPC and 32-bit ARM Linux (qemu-user), each
# printing what it reads of the test files as the PC does, in $(DEVICE_BUILD);
# the Arduino library with its example; the size table of reader/README.md
# (`make device DEVICE_SIZES=write` renews it).
DEVICE_BUILD ?= build-device
DEVICE_SIZES ?=
device:
	@tools/install-deps.sh "cross compilers and simulators, for the reader on other processors" \
	  $(DEVICE_PACKAGES)
	@DEVICE_SIZES=$(DEVICE_SIZES) reader/device/run.sh $(DEVICE_BUILD)

clean:
	@rm -rf $(BUILD) $(WEB_BUILD) $(DEVICE_BUILD)
