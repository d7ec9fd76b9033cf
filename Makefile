# Kivora: `make run` builds and starts the app, `make test` runs every test layer.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build ui host bootstrap bench clean install

run: build
	./$(BUILD)/host/main/kivora

test: build
	./scripts/test

build: bootstrap ui host

bootstrap:
	./scripts/bootstrap

ui:
	cd ui && npm run --silent build

host: ui
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Installs under PREFIX (default /usr/local); DESTDIR stages a package.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	./bench/run

clean:
	rm -rf $(BUILD) ui/dist
