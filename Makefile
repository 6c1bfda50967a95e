# Entry points: `make run` opens the program, `make test` builds and runs the
# tests.  Both first install the Debian packages the build needs, when any is
# missing (through sudo when not root).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
WEB_DIR ?= build-web
WEB_TREE ?= build-web-tree
PORT ?= 8000
STORM_KEYS ?= 1000000

# Compilers and build tools (clang with its sanitizer and fuzzer runtimes for
# the checked builds); the libraries; what the window test and the benchmark
# run under (a virtual display, a window manager, a key typist, a screenshot
# tool, Xlib for the close request sent from outside); what the package is
# made and checked with.
PACKAGES := cmake make g++ pkg-config clang libclang-rt-dev \
            libsdl2-dev libpng-dev libgtest-dev googletest libx11-dev \
            xvfb xauth openbox xdotool imagemagick \
            dpkg-dev desktop-file-utils groff-base \
            emscripten binaryen chromium chromium-driver
# The web build's test drives Chromium with playwright-core from npm (no
# browser download): tests/web/package.json.

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all setup build run test test-sanitize storm fuzz bench install package web serve clean

all: build

setup:
	@missing=""; \
	for package in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$package"; \
	done; \
	command -v npm >/dev/null || missing="$$missing npm"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
	@[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund

build: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/soridora

# The web page is built first, for its test.
test: build web
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole test suite again, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks included).
test-sanitize: setup web
	CXX=clang++ cmake -S . -B $(SANITIZE_DIR) -DSORIDORA_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# A longer key storm than the test suite's: STORM_KEYS keys (a million).
storm: build
	SORIDORA_STORM_KEYS=$(STORM_KEYS) ./$(BUILD_DIR)/tests/soridora_tests --gtest_filter='KeyStorm.*'

# Coverage-guided key storms with libFuzzer, for FUZZ_SECONDS in JOBS
# processes sharing one corpus ($(FUZZ_DIR)/corpus; the seeds in the
# repository stay as they are); it ends by naming its speed, the longest input
# it kept and the coverage reached.
fuzz: setup
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DSORIDORA_SANITIZE=ON -DSORIDORA_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target soridora_fuzz
	tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

# Figures against their targets; in a virtual display where there is none.
bench: build
	$(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24") ./$(BUILD_DIR)/bench/soridora_bench

# The program in a web page: static files in $(WEB_DIR), served by any web
# server; `make serve` serves them on 127.0.0.1.
web: setup
	emcmake cmake -S . -B $(WEB_TREE) -DCMAKE_BUILD_TYPE=Release -DSORIDORA_WEB_DIR=$(CURDIR)/$(WEB_DIR)
	cmake --build $(WEB_TREE) -j $(JOBS)

serve: web
	node tools/serve.mjs $(WEB_DIR) $(PORT)

# The program, its menu entry, icon and manual page under PREFIX.
install: build
	$(if $(shell test -w $(PREFIX) 2>/dev/null && echo yes),,$(SUDO)) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A .deb in $(BUILD_DIR).
package: build
	cd $(BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_DIR) $(WEB_TREE)
