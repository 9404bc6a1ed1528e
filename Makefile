# The two commands: `make run` and `make test`. Both install what is missing, then build.
PRESET ?= release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
STICKDRIVE_WERROR ?= OFF
BIN := build/$(PRESET)/app/stickdrive

.PHONY: setup configure build run test demo clean

setup:
	@sh tools/setup.sh

configure: setup
	@cmake --preset $(PRESET) -DSTICKDRIVE_WERROR=$(STICKDRIVE_WERROR) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  $(BIN); \
	else \
	  echo "No display found: running the headless autopilot demo instead."; \
	  $(BIN) --headless --demo --screenshot build/demo.png; \
	fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)
	@$(BIN) --check-content

demo: build
	@$(BIN) --headless --demo --screenshot build/demo.png

clean:
	@rm -rf build
