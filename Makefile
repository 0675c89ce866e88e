# Kitchen Shift: the two set-up commands are `make play` and `make test`.
# Each installs missing Debian packages first, then builds with CMake.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake

.PHONY: deps play test bench release build-test fuzz format format-check hooks content clean install deb

deps:
	bash scripts/install-deps.sh

release: deps
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKS_BUILD_TESTS=OFF
	$(CMAKE) --build build/release -j $(JOBS) --target kitchen-shift

# `make install PREFIX=/some/where` (default /usr/local; DESTDIR is honoured): the program in
# bin/, its content in share/kitchen-shift/, the menu entry, icons, metainfo and manual page.
PREFIX ?= /usr/local
install: release
	$(CMAKE) --build build/release -j $(JOBS)
	DESTDIR=$(DESTDIR) $(CMAKE) --install build/release --prefix $(PREFIX)

# `make deb`: a Debian package in build/deb (the program in /usr/games, as Debian has games),
# built with Debian's hardening flags (dpkg-buildflags) and checked by lintian, which fails the
# target on any error or warning.
# Every hardening feature (hardening=+all adds immediate binding to the defaults).
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	$(CMAKE) -S . -B build/deb -DCMAKE_BUILD_TYPE=Release -DKS_BUILD_TESTS=OFF -DKS_INSTALL_BINDIR=games \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_BUILDFLAGS) CPPFLAGS) $$($(DEB_BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_BUILDFLAGS) LDFLAGS)"
	$(CMAKE) --build build/deb -j $(JOBS)
	cd build/deb && rm -f kitchen-shift_*.deb && cpack -G DEB
	lintian --fail-on error,warning build/deb/kitchen-shift_*.deb

# Extra options for the game (for example `make play PLAY_ARGS="--scene SelectionScreen"`); by
# default it starts as a player's does: the splash, then the menu.
PLAY_ARGS ?=

# Without a desktop display the steady bot plays level 1 headless instead (and says how to get
# a window).
play: release
	./build/release/src/shell/kitchen-shift $(PLAY_ARGS) --bot-without-display

build-test: deps
	$(CMAKE) -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKS_SANITIZE=ON -DKS_WERROR=ON -DKS_BUILD_TESTS=ON
	$(CMAKE) --build build/test -j $(JOBS)

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: deps
	$(CMAKE) -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKS_BUILD_TESTS=OFF -DKS_BUILD_BENCH=ON
	$(CMAKE) --build build/bench -j $(JOBS)
	bash tools/run-benchmarks.sh build/bench

# A short bounded libFuzzer run of the save file reader and the old-progress import
# (FUZZ_SECONDS per target, default 20). Needs clang (scripts/install-deps.sh fuzz).
fuzz:
	bash scripts/install-deps.sh fuzz
	bash tools/fuzz.sh

# Formatting follows .clang-format with the clang-format of Debian's release the project builds
# on (clang-format-14, which scripts/install-deps.sh installs); `make format-check` fails on any
# file that is off and runs first in CI.
CLANG_FORMAT ?= clang-format-14
format:
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) -i

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) --dry-run -Werror

# `make content`: every content generator, in order, into content/ (tools/content/generate.py
# holds the list; the test Content.GeneratedFilesAreCurrent runs the same list and compares).
content:
	python3 tools/content/generate.py

# `make hooks`: git runs tools/git-hooks/ in this clone, so a commit whose subject is over 72
# characters is refused (CONVENTIONS.md, "Commits").
hooks:
	git config core.hooksPath tools/git-hooks

clean:
	rm -rf build
