# Quick start:  make run   (build and start the game)
#               make test  (build and run every test)
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan test-asan bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/tonk $(ARGS)

test: build
	ctest --preset release

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test-asan: build-asan
	ctest --preset asan

bench: build
	./build/release/bench/tonk_bench

clean:
	rm -rf build
