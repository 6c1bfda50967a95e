# Entry points: `make run` opens the program, `make test` builds and runs the
# tests.  Both first install the Debian packages the build needs, when any is
# missing (through sudo when not root).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
SANITIZE_FLAGS ?=

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
WEB_DIR ?= build-web
WEB_TREE ?= build-web-tree
GIFLIB_DIR ?= build-giflib
GIFLIB_APT := $(GIFLIB_DIR)/apt
GIFLIB_SOURCE := $(GIFLIB_DIR)/giflib
GIFLIB_FLAG := -DSORIDORA_GIFLIB_SOURCE=$(abspath $(GIFLIB_SOURCE))
PORT ?= 8000
HOST ?= 127.0.0.1
STORM_KEYS ?= 1000000

# The Debian packages, in layers: what building and running need; what the
# tests need beyond that (a virtual display, a window manager and a look at
# its state, a key typist and a screenshot tool for the window tests, Xlib for a close request sent
# from outside, what the package is made and checked with, and the page with
# Chromium for its test); clang with its sanitizer and fuzzer runtimes for
# the checked builds; what the page is built with.  gettext compiles the
# message catalogues; giflib writes the recordings' animated GIFs (and reads
# them back in the tests); lintian and appstream check the package and its
# metainfo, and libxml2-utils reads the metainfo in the test of its texts;
# librsvg2-bin draws the SVG pictures to compare them with the PNG;
# libc-l10n gives the system's reasons for a failure in Japanese; locales
# holds the Japanese locale's sources, from which the message test makes
# the ja_JP.UTF-8 locale where the machine lacks it.  The page compiles
# giflib's own source, Debian's package of the version installed here
# (dpkg-dev unpacks it, debian-archive-keyring checks the archive).
RUN_PACKAGES := cmake make g++ libsdl2-dev libx11-dev libxext-dev libpng-dev libasound2-dev gettext libgif-dev libc-l10n
WEB_PACKAGES := emscripten binaryen nodejs dpkg-dev debian-archive-keyring
TEST_PACKAGES := $(RUN_PACKAGES) $(WEB_PACKAGES) libgtest-dev googletest \
                 xvfb openbox x11-utils xdotool imagemagick dpkg-dev desktop-file-utils groff-base chromium \
                 librsvg2-bin lintian appstream libxml2-utils locales
CHECKED_PACKAGES := $(TEST_PACKAGES) clang libclang-rt-dev

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

# Installs the packages of $(1) that are missing.
define install_missing
	@missing=""; \
	for package in $(1); do \
	  dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

# The web test drives Chromium with playwright-core from npm (no browser
# download); installed again whenever the lock file changes.
NODE_MODULES := tests/web/node_modules/.package-lock.json

.PHONY: all setup setup-test setup-checked setup-web build run test test-sanitize storm fuzz bench install uninstall package web serve clean

all: build

setup:
	$(call install_missing,$(RUN_PACKAGES))

setup-test:
	$(call install_missing,$(TEST_PACKAGES))

setup-checked:
	$(call install_missing,$(CHECKED_PACKAGES))

setup-web:
	$(call install_missing,$(WEB_PACKAGES))

$(NODE_MODULES): tests/web/package-lock.json
	npm ci --prefix tests/web --no-audit --no-fund

build: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) $(GIFLIB_FLAG)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/soridora

# The build makes the page too, for its test.
test: setup-test $(NODE_MODULES) $(GIFLIB_SOURCE) build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole test suite again, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks included).
test-sanitize: setup-checked $(NODE_MODULES) $(GIFLIB_SOURCE)
	CXX=clang++ cmake -S . -B $(SANITIZE_DIR) -DSORIDORA_SANITIZE=ON $(SANITIZE_FLAGS) $(GIFLIB_FLAG)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# A longer key storm than the test suite's: STORM_KEYS keys (a million).
storm: build
	SORIDORA_STORM_KEYS=$(STORM_KEYS) ./$(BUILD_DIR)/tests/soridora_tests --gtest_filter='KeyStorm.*'

# Coverage-guided key storms with libFuzzer, for FUZZ_SECONDS in JOBS
# processes sharing one corpus ($(FUZZ_DIR)/corpus; the seeds in the
# repository stay as they are); it ends by naming its speed, the longest input
# it kept and the coverage reached.
fuzz: setup-checked
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DSORIDORA_SANITIZE=ON -DSORIDORA_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target soridora_fuzz
	tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

# Figures against their targets: the window's in a virtual display of a
# projector's size with a window manager that is up before the window (for
# fullscreen), then the web page's in headless Chromium; a missed target fails,
# after both have printed their figures.
bench: setup-test build web
	@status=0; \
	tests/virtual_display.sh "-screen 0 1920x1080x24 -screen 1 3840x2160x24" bench/with_window_manager.sh \
	  ./$(BUILD_DIR)/bench/soridora_bench || status=1; \
	echo; \
	node bench/page_bench.mjs $(WEB_DIR) $(BUILD_DIR)/bench/soridora_bench || status=1; \
	exit $$status

# The page writes its GIFs with the giflib the window uses: the source
# package of the installed libgif-dev, fetched from Debian's archive by apt
# (which checks the archive's signature and the files' checksums) through a
# list of the build's own, the system's apt configuration left as it is, and
# unpacked with Debian's patches, for the page and the page's test.
GIFLIB_APT_OPTIONS := -o Dir::Etc::SourceList=$(abspath $(GIFLIB_APT))/sources.list -o Dir::Etc::SourceParts=- \
  -o Dir::State::Lists=$(abspath $(GIFLIB_APT))/lists -o Dir::Cache=$(abspath $(GIFLIB_APT))/cache \
  -o APT::Sandbox::User=$(shell id -un)
$(GIFLIB_SOURCE): | setup-web setup
	rm -rf $(GIFLIB_APT) $@
	mkdir -p $(GIFLIB_APT)/lists/partial $(GIFLIB_APT)/cache/archives/partial $(GIFLIB_APT)/download
	codename=$$(. /etc/os-release && echo $$VERSION_CODENAME); \
	for suite in "debian $$codename" "debian $$codename-updates" "debian-security $$codename-security"; do \
	  set -- $$suite; \
	  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/$$1 $$2 main"; \
	done > $(GIFLIB_APT)/sources.list
	apt-get $(GIFLIB_APT_OPTIONS) update
	version=$$(dpkg-query -W -f='$${source:Version}' libgif-dev) && \
	  cd $(GIFLIB_APT)/download && apt-get $(GIFLIB_APT_OPTIONS) source --download-only giflib=$$version && \
	  dpkg-source -x giflib_$$version.dsc $(abspath $@).partial
	mv $@.partial $@

# The program in a web page: static files in $(WEB_DIR), served by any web
# server, and $(WEB_DIR)/soridora.html, all of it in one file.  Its icons are
# drawn by the native build's make_icon.  `make serve` serves the folder on
# 127.0.0.1; `make serve HOST=0.0.0.0` to the whole network, for a class.
web: setup-web setup $(GIFLIB_SOURCE)
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) $(GIFLIB_FLAG)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target make_icon
	emcmake cmake -S . -B $(WEB_TREE) -DCMAKE_BUILD_TYPE=Release -DSORIDORA_WEB_DIR=$(CURDIR)/$(WEB_DIR) \
	  -DSORIDORA_MAKE_ICON=$(CURDIR)/$(BUILD_DIR)/make_icon $(GIFLIB_FLAG)
	cmake --build $(WEB_TREE) -j $(JOBS)

serve: web $(NODE_MODULES)
	node tools/serve.mjs $(WEB_DIR) $(PORT) $(HOST)

# The program, its translations, menu entry, icons, metainfo, manual pages
# and copyright file under PREFIX; `make uninstall` (with the same PREFIX)
# removes exactly what the install put there, as recorded in INSTALLED.
INSTALLED ?= $(BUILD_DIR)/installed-files.txt
AS_PREFIX_OWNER = $(if $(shell test -w $(PREFIX) 2>/dev/null && echo yes),,$(SUDO))

install: build
	$(AS_PREFIX_OWNER) sh tools/install_tree.sh install $(BUILD_DIR) $(PREFIX) $(INSTALLED)

uninstall:
	$(AS_PREFIX_OWNER) sh tools/install_tree.sh uninstall $(INSTALLED)

# A .deb in $(BUILD_DIR).
package: build
	cd $(BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_DIR) $(WEB_TREE) $(GIFLIB_DIR)
