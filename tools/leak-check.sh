#!/bin/sh
# Builds the live mode's show handling with AddressSanitizer in build-asan/ and runs its
# tests with the leak check on: a hundred reloads, seeks and broken saves must leave no
# memory behind. (The tests that start the program itself are left to the normal build.)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer -O1" \
    -DCMAKE_C_FLAGS="-fsanitize=address" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DVANTAR_BENCH=OFF -DVANTAR_TOOLS=OFF >/dev/null
cmake --build "$root/build-asan" --target LiveSessionTest -j2
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 "$root/build-asan/LiveSessionTest" \
    --gtest_filter='-*VantarCapture*:*Bundled*:*EveryStateful*'
