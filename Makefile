# The two commands of the README: `make run` and `make test`.
BUILD ?= build
FILE ?= samples/sample.csv
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

FUZZ_SECONDS ?= 600

.PHONY: all deps configure build run test test-asan fuzz bench format clean install uninstall package \
        windows test-windows

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh "$(FILE)"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# `make install` into ~/.local, or PREFIX=/some/where; `make uninstall` with the same PREFIX.
PREFIX ?= $(HOME)/.local

install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@cmake -DPREFIX="$(PREFIX)" -DHOSHIZORA_MANIFEST_FOLDER="$(abspath $(BUILD))/uninstall" \
	    -DHOSHIZORA_MIME_CACHE_TOOL="$(abspath $(BUILD))/bin/hoshizora-mime-cache" \
	    -P cmake/uninstall.cmake

# The Debian package: $(BUILD)/hoshizora_<version>_amd64.deb.
package: build
	@cmake --build $(BUILD) --target package

# The whole suite built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	@scripts/test-asan.sh

# Each fuzz target of fuzz/ for FUZZ_SECONDS (clang and libFuzzer are installed when missing).
fuzz:
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# The Windows program, cross-built with mingw-w64 (Qt is built once into ~/.cache/hoshizora),
# and its tests under Wine.
WINBUILD ?= build-windows
windows: configure
	@BUILD=$(BUILD) WINBUILD=$(WINBUILD) JOBS=$(JOBS) scripts/windows/build.sh

test-windows: windows
	@BUILD=$(BUILD) WINBUILD=$(WINBUILD) xvfb-run -a -s "-screen 0 1280x1024x24" \
		scripts/windows/test-windows.sh

bench: build
	@scripts/bench.sh

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) build-asan build-fuzz
