# The two commands of the README: `make run` and `make test`.
# Both install the Debian packages the build needs when they are missing.

BUILD_DIR := build
PACKAGES := g++ cmake ninja-build pkg-config qt6-base-dev libzip-dev libpugixml-dev \
            googletest libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 xdg-utils \
            libreoffice-writer-nogui libreoffice-dev poppler-utils libfontconfig-dev libxcb1-dev libxcb-damage0-dev xvfb xauth xdotool \
            dpkg-dev file lintian scdoc desktop-file-utils appstream clang-format \
            gettext locales man-db
# `make fuzz` builds with clang and libFuzzer in a build folder of its own.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 120
# The Windows half: cross-compiler, Wine to run its tests, zlib for Windows, dpkg-source
# to unpack the Debian sources of libzip and pugixml, the locale sources for ru_RU, and
# makensis for the installer.
WINDOWS_BUILD_DIR := build-windows
WINDOWS_PACKAGES := mingw-w64 wine64 wine libz-mingw-w64-dev dpkg-dev locales nsis
# The Windows programs end to end under Wine on a virtual display (make e2e-windows).
E2E_PACKAGES := xvfb xdotool imagemagick bc
E2E_DIR ?= $(WINDOWS_BUILD_DIR)/e2e
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
PREFIX ?= $(CURDIR)/$(BUILD_DIR)/install
DEB_NAME = orvenda_*.deb
INSTALLER_NAME = orvenda-*-win64.exe

.PHONY: all deps fuzz-deps install-packages configure build test run run-table-editor \
        run-roster-editor install bench bench-startup fuzz clean package package-test
.PHONY: test-linux windows-deps build-windows test-windows format format-check e2e-windows
.PHONY: installer package-test-windows po

all: build

deps:
	@$(MAKE) --no-print-directory install-packages LIST="$(PACKAGES)"

fuzz-deps: deps
	@$(MAKE) --no-print-directory install-packages LIST="$(FUZZ_PACKAGES)"

windows-deps: deps
	@$(MAKE) --no-print-directory install-packages LIST="$(WINDOWS_PACKAGES)"

# Waits for another package manager (an unattended upgrade on a fresh machine) to finish.
install-packages:
	@missing=""; \
	for p in $(LIST); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get -o DPkg::Lock::Timeout=600 update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends \
	    -o DPkg::Lock::Timeout=600 $$missing; \
	fi

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake --preset default

build: configure
	cmake --build --preset default

# Both halves: the Linux build and its tests, then the Windows build and its tests under Wine.
test: test-linux test-windows

test-linux: build
	ctest --preset default
	$(MAKE) --no-print-directory package-test

build-windows: windows-deps
	@[ -f $(WINDOWS_BUILD_DIR)/build.ninja ] || cmake --preset windows
	cmake --build --preset windows

test-windows: build-windows
	ctest --preset windows
	$(MAKE) --no-print-directory package-test-windows

# The Windows installer, build-windows/orvenda-<version>-win64.exe (CPack's NSIS
# generator, see cmake/OrvendaInstaller.cmake).
installer: build-windows
	rm -f $(WINDOWS_BUILD_DIR)/$(INSTALLER_NAME)
	cd $(WINDOWS_BUILD_DIR) && cpack -G NSIS

# Installs it silently under Wine in a prefix of its own, checks what it laid out and
# registered, starts and ends each program, and uninstalls it again
# (installation/package/installer-test.sh).
package-test-windows: installer
	installation/package/installer-test.sh $(WINDOWS_BUILD_DIR)/$(INSTALLER_NAME) \
	  $(WINDOWS_BUILD_DIR)/installer-shortcuts.txt \
	  $(WINDOWS_BUILD_DIR)/tests/windows/orvenda-end-session.exe $(WINDOWS_BUILD_DIR)/installer-test

# The three Windows programs driven with xdotool, screenshots in $(E2E_DIR)/screenshots.
e2e-windows: build-windows
	@$(MAKE) --no-print-directory install-packages LIST="$(E2E_PACKAGES)"
	bash tests/windows/wine_e2e.sh $(WINDOWS_BUILD_DIR) $(E2E_DIR)

# The C++ sources as .clang-format lays them out: `format` rewrites, `format-check` fails
# on any drift (CI runs it).
SOURCES = $(shell git ls-files '*.cpp' '*.h')

# The translations (po/*.po) brought up to date with the texts in the sources, for a
# translator to fill in; the build fails while one is untranslated or fuzzy.
po: configure
	cmake --build --preset default --target po

format:
	clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run -Werror $(SOURCES)

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# Start-up of the three programs beside two Qt yardsticks (a bare window, one with the
# same labels and picture), then of the Windows programs under Wine beside a plain Win32
# window of the same controls, each on a virtual display.
bench-startup: build build-windows
	sh bench/startup.sh $(BUILD_DIR)
	sh bench/startup_windows.sh $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

run: install
	@if [ -x $(PREFIX)/bin/orvenda-generator ]; then $(PREFIX)/bin/orvenda-generator; \
	 else echo "The generator is not built yet: nothing to start."; fi

run-table-editor: install
	@if [ -x $(PREFIX)/bin/orvenda-table-editor ]; then $(PREFIX)/bin/orvenda-table-editor; \
	 else echo "The table editor is not built yet: nothing to start."; fi

run-roster-editor: install
	@if [ -x $(PREFIX)/bin/orvenda-roster-editor ]; then $(PREFIX)/bin/orvenda-roster-editor; \
	 else echo "The roster editor is not built yet: nothing to start."; fi

# The Debian package, build/orvenda_*.deb (CPack, see cmake/OrvendaPackage.cmake).
package: build
	rm -f $(BUILD_DIR)/$(DEB_NAME)
	cd $(BUILD_DIR) && cpack -G DEB

# Installs the package, starts each program as an ordinary user, purges it again.
package-test: package
	$(SUDO) installation/package/smoke-test.sh $(BUILD_DIR)/$(DEB_NAME)

# Each fuzz target (fuzz/CMakeLists.txt lists them; each has its seeds folder) for
# FUZZ_SECONDS, from its seeds and the corpus earlier runs grew; a finding is left as
# $(FUZZ_DIR)/fuzz/<target>-crash-… and stops the run.
fuzz: fuzz-deps
	@[ -f $(FUZZ_DIR)/build.ninja ] || CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVENDA_FUZZ=ON -DORVENDA_TESTS=OFF
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(FUZZ_DIR) --target fuzz_targets
	@set -e; for seeds in $(FUZZ_DIR)/fuzz/seeds/*/; do \
	  t=$$(basename $$seeds); \
	  [ -x $(FUZZ_DIR)/fuzz/$$t ] || continue; \
	  mkdir -p $(FUZZ_DIR)/fuzz/corpus/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/fuzz/$$t- \
	    $(FUZZ_DIR)/fuzz/corpus/$$t $(FUZZ_DIR)/fuzz/seeds/$$t; \
	done

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(WINDOWS_BUILD_DIR)
