# The two commands of the README: `make run` and `make test`.
# Both install the Debian packages the build needs when they are missing.

BUILD_DIR := build
PACKAGES := g++ cmake ninja-build pkg-config qt6-base-dev libzip-dev libpugixml-dev \
            googletest libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 xdg-utils \
            libreoffice-writer-nogui poppler-utils
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
PREFIX ?= $(CURDIR)/$(BUILD_DIR)/install

.PHONY: all deps configure build test run run-table-editor run-roster-editor install bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake --preset default

build: configure
	cmake --build --preset default

test: build
	ctest --preset default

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
	rm -rf $(BUILD_DIR)
