# The two commands of the README: `make run` and `make test`.
# Both install the Debian packages the build needs when they are missing.

BUILD_DIR := build
PACKAGES := g++ cmake ninja-build pkg-config qt6-base-dev libzip-dev libpugixml-dev \
            googletest libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 xdg-utils \
            libreoffice-writer-nogui poppler-utils
# The Windows half: cross-compiler, Wine to run its tests, zlib for Windows, dpkg-source
# to unpack the Debian sources of libzip and pugixml, and the locale sources for ru_RU.
WINDOWS_BUILD_DIR := build-windows
WINDOWS_PACKAGES := mingw-w64 wine64 wine libz-mingw-w64-dev dpkg-dev locales
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
PREFIX ?= $(CURDIR)/$(BUILD_DIR)/install

.PHONY: all deps configure build test test-linux run run-table-editor run-roster-editor install bench clean
.PHONY: deps-windows build-windows test-windows

all: build

# install_missing(PACKAGES): installs those of PACKAGES that are not installed yet.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake --preset default

build: configure
	cmake --build --preset default

# Both halves: the Linux build and its tests, then the Windows build and its tests under Wine.
test: test-linux test-windows

test-linux: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j2 --timeout 300

deps-windows: deps
	$(call install_missing,$(WINDOWS_PACKAGES))

build-windows: deps-windows
	@[ -f $(WINDOWS_BUILD_DIR)/build.ninja ] || cmake --preset windows
	cmake --build --preset windows

test-windows: build-windows
	ctest --preset windows

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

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

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
