# The two commands of the README: `make run` and `make test`.
BUILD ?= build
FILE ?= samples/sample.csv
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench format clean windows test-windows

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
	@rm -rf $(BUILD)
