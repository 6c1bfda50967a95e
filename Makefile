# Entry points: `make run` opens the program, `make test` builds and runs the
# tests.  Both first install the Debian packages the build needs, when any is
# missing (through sudo when not root).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Compilers and build tools; the libraries; what the window test and the
# benchmark run under (a virtual display, a key typist, a screenshot tool).
PACKAGES := cmake make g++ pkg-config \
            libsdl2-dev libpng-dev libgtest-dev googletest \
            xvfb xauth xdotool imagemagick

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all setup build run test bench clean

all: build

setup:
	@missing=""; \
	for package in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

build: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/soridora

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Figures against their targets; in a virtual display where there is none.
bench: build
	$(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24") ./$(BUILD_DIR)/bench/soridora_bench

clean:
	rm -rf $(BUILD_DIR)
