#!/bin/sh
# Installs what vantar needs, builds everything and runs every test.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j2
cd "$root/build"
SDL_AUDIODRIVER=dummy ctest --output-on-failure -j2 --timeout 300
# The bundled show must check clean: no error and no warning.
"$root/build/vantar" check "$root/demo" --strict
