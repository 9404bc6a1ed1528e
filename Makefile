# The two commands: `make run` and `make test`. Both install what is missing, then build.
PRESET ?= release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
STICKDRIVE_WERROR ?= OFF
BIN := build/$(PRESET)/app/stickdrive

# CMake's makefiles run under this one, and a make under another names every folder it enters and
# leaves: hundreds of lines that say nothing.
MAKEFLAGS += --no-print-directory

DEMO_SHOT_SAID = echo "The demo's last frame is saved in $(CURDIR)/build/demo.png"

FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 4

.PHONY: setup configure build run test demo clean fuzz-build fuzz fuzz-smoke web web-serve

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
	  $(BIN) --headless --demo --screenshot build/demo.png && $(DEMO_SHOT_SAID); \
	fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)
	@$(BIN) --check-content
	@STICKDRIVE_BIN=$(BIN) sh tests/web/run.sh

demo: build
	@$(BIN) --headless --demo --screenshot build/demo.png && $(DEMO_SHOT_SAID)

# The libFuzzer targets (clang, sanitizers): `make fuzz` runs each for FUZZ_SECONDS; `make fuzz-smoke`
# (CI) replays the saved crashers and runs each for FUZZ_SMOKE_SECONDS. The warnings are tuned for
# g++, which builds and checks everything else, so clang's never stop this build.
fuzz-build: setup
	@cmake --preset fuzz -DSTICKDRIVE_WERROR=OFF >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@sh fuzz/run.sh fuzz $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	@sh fuzz/run.sh smoke $(FUZZ_SMOKE_SECONDS)

# The browser build: `make web` writes build/web/ (index.html, stickdrive.js, .wasm, .data), with
# Debian's emscripten and the libraries tools/setup-web.sh builds once per machine from Debian's
# source packages; `make web-serve` serves it on this machine. The warnings are tuned for g++, which
# builds and checks everything else, so emscripten's clang never stops this build on one. Where
# ccache is installed, emscripten runs its clang through it (a launcher in front of em++ itself
# would not see the real compiler).
WEB_BUILD := build/web-build
WEB_SITE := build/web
WEB_PORT ?= 8080
web:
	@prefix=$$(sh tools/setup-web.sh | tail -n 1) && \
	  env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER NODE_PATH=/usr/share/nodejs \
	    emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTICKDRIVE_WEB_PREFIX="$$prefix" \
	    -DSTICKDRIVE_WEB_SITE="$(CURDIR)/$(WEB_SITE)" -DSTICKDRIVE_WERROR=OFF >/dev/null && \
	  env NODE_PATH=/usr/share/nodejs EM_COMPILER_WRAPPER="$$(command -v ccache || true)" \
	    cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	@echo "stickdrive is served at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	@/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_SITE)

# Never across a file system: build/fresh-machine may hold a chroot with /dev and /proc mounted.
clean:
	@rm -rf --one-file-system build
