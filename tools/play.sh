#!/bin/sh
# Installs what vantar needs, builds it, and plays the bundled show in demo/.
# Without a display the show runs under a virtual X server (xvfb-run); without a sound
# device the music plays through SDL's silent dummy driver so the show stays in sync.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j2 --target vantar
cd "$root/demo"
if [ -z "${SDL_AUDIODRIVER:-}" ] && ! ls /dev/snd/pcm* >/dev/null 2>&1; then
    export SDL_AUDIODRIVER=dummy
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$root/build/vantar"
fi
exec xvfb-run -a -s "-screen 0 640x480x24" "$root/build/vantar"
