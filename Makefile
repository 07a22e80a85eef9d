# Kolva: the two commands of the README, and the steps behind them.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
CMAKE_FLAGS ?=

.PHONY: run test deps configure game build package test-asan test-window fuzz bench clean web serve-web test-web

## Installs what is missing, builds the game alone and starts it.
run: deps game
	./$(BUILD)/kolva $(ARGS)

## Installs what is missing, builds everything and runs every test.
test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --no-tests=error

deps:
	bash scripts/install-deps.sh

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

## The program and what it needs to run (the clips it generates), nothing else.
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target kolva

## Everything: the game, the tests, benchmarks and tools, the icons and man page.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

## The Debian package $(BUILD)/kolva_<version>_<arch>.deb.
package: deps build
	cmake --build $(BUILD) --target package

## The tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOLVA_SANITIZE=ON -DKOLVA_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --no-tests=error

## The window tests, a windowed run of the game on a virtual display, and a
## windowed recording with real key presses replayed headless.
test-window: deps build
	xvfb-run -a ctest --test-dir $(BUILD) -R SdlWindow --output-on-failure --no-tests=error
	xvfb-run -a ./$(BUILD)/kolva --frames 30 \
	  --screenshot $(BUILD)/window-frame.png --prefs-dir $(BUILD)/run-prefs --log-level error
	xvfb-run -a bash scripts/check-window-replay.sh $(BUILD)

## Every fuzz target (clang, libraries under ASan+UBSan), FUZZ_SECONDS each
## on the shipped data as seeds.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVA_BUILD_FUZZ=ON \
	  -DKOLVA_BUILD_TESTS=OFF -DKOLVA_BUILD_BENCH=OFF -DKOLVA_BUILD_GAME=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kolva_fuzz_targets
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: deps build
	@for b in $(BUILD)/bench/*/*_bench $(BUILD)/bench/*/*/*_bench; do if [ -x "$$b" ]; then "$$b" || exit 1; fi; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

## The web game in build-web/ (index.html, kolva.js, kolva.wasm, kolva.data):
## installs emscripten and the rest, builds the libraries once into
## ~/.cache/kolva, the desktop build's generated audio, then the game.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Debian's Python, which has python3-websocket (another python3 may come first on PATH).
WEB_PYTHON ?= /usr/bin/python3
web: deps
	bash scripts/web/build-web.sh $(BUILD) $(WEB_BUILD) $(JOBS)

## Serves build-web/ on 127.0.0.1 (WEB_PORT, 8080 by default; WEB_HOST=0.0.0.0
## to reach it from a phone on the same network).
serve-web:
	$(WEB_PYTHON) scripts/web/serve-web.py --root $(WEB_BUILD) --port $(WEB_PORT) $(if $(WEB_HOST),--host $(WEB_HOST))

## Builds the web game and plays it in headless Chromium (scripts/web/test-web.py).
test-web: web
	$(WEB_PYTHON) scripts/web/test-web.py --root $(WEB_BUILD)
