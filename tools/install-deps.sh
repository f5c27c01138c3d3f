#!/bin/sh
# Installs the Debian packages that building, testing and playing vantar need.
set -e
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake pkg-config git \
    libgl-dev libglu1-mesa-dev freeglut3-dev libegl-dev libgl1-mesa-dri libegl-mesa0 \
    libfparser-dev libmpg123-dev libsdl2-dev libkissfft-dev \
    libjpeg62-turbo-dev libmp3lame-dev libstb-dev \
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libpng-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    xvfb xauth xdotool x11-apps mpg123 >/dev/null
