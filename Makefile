# The two commands of the project: `make run` and `make test`. Both install the
# Debian packages that are missing first, then build in build/. `make install`
# and `make package` install the build or make its Debian package.
BUILD ?= build
# A second build with clang: every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets.
SAN_BUILD ?= build-san
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# Where `make install` puts the programs; DESTDIR, when given, is put before it.
PREFIX ?= /usr/local
# CI treats warnings as errors.
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps configure build san-build test run fuzz install package clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSORVINTA_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

san-build: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	      -DSORVINTA_SANITIZE=ON -DSORVINTA_FUZZ=ON -DSORVINTA_BENCH=OFF -DSORVINTA_PACKAGING=OFF \
	      -DSORVINTA_WERROR=$(WERROR)
	cmake --build $(SAN_BUILD) -j$(JOBS)

test: build san-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    ctest --output-on-failure -j$(JOBS)

# Each fuzz target for FUZZ_SECONDS over its seed corpus; new inputs stay in the build folder.
fuzz: san-build
	@for target in $(SAN_BUILD)/bin/fuzz_*; do \
	    name=$${target##*/fuzz_}; found=$(SAN_BUILD)/fuzz-found/$$name; mkdir -p $$found; \
	    echo "== $$target for $(FUZZ_SECONDS) s"; \
	    $$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 $$found tests/fuzz/corpus/$$name || exit 1; \
	done

run: build
	cd $(BUILD)/bin && ./sorvinta

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# $(BUILD)/sorvinta_<version>_<arch>.deb
package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
