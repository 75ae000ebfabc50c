# Quick start:  make run   (install what is missing, build, start the game)
#               make test  (install what is missing, build, run every test)
# Build jobs: all cores up to 6; override with JOBS=n.
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 6 ] && n=6; echo $$n)
ARGS ?=

.PHONY: run run-headless package install test test-unit test-fast test-asan build build-asan build-debug deps bench ci clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

run: build
	./build/release/tonk $(ARGS)

run-headless: build
	./build/release/tonk --headless $(ARGS)

test: build
	scripts/run-tests release

test-unit: build
	scripts/run-tests unit

test-fast: build
	scripts/run-tests fast

test-asan: build-asan
	scripts/run-tests asan

# A Debian package of the game: build/release/tonk_<version>_<arch>.deb
package: build
	cd build/release && cpack -G DEB

# Installs into PREFIX (default /usr/local); DESTDIR works as usual.
PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix $(PREFIX)

bench: build
	./build/release/bench/tonk_bench $(ARGS)

ci:
	CI=true .ci/run

clean:
	rm -rf build
