# Two commands matter: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
RELEASE := $(BUILD_DIR)/release
TESTING := $(BUILD_DIR)/test

.PHONY: all deps build run test bench package fuzz pictures clean

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@mkdir -p run
	@cp -f $(RELEASE)/KWDN-DOC.EXE run/ 2>/dev/null || true
	@cd run && ../$(RELEASE)/kidswarden

test: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test
	@cd $(TESTING) && ctest --output-on-failure -j2

package: build
	@cd $(RELEASE) && cpack -G DEB
	@bash tools/check-package.sh $(RELEASE)/kidswarden_*.deb

# Every fuzz target for FUZZ_SECONDS (600 by default) each.
fuzz: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test
	@bash tools/fuzz.sh $(TESTING)

# The README's pictures, drawn from the running program.
pictures: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test --target kidswarden kw-pictures
	@$(TESTING)/tests/e2e/kw-pictures $(TESTING)/kidswarden docs/pictures

bench: build
	@$(RELEASE)/bench/kw-bench $(RELEASE)/kidswarden

clean:
	rm -rf $(BUILD_DIR)
