#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need,
# only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libwayland-dev libgl-dev libegl-dev libgl1-mesa-dri libfreetype-dev libpng-dev zlib1g-dev libjpeg-dev
    libogg-dev libvorbis-dev libtheora-dev libmpg123-dev
    fonts-liberation2 fonts-dejavu-core
    libcairo2-dev libfluidsynth-dev timgm6mb-soundfont libespeak-ng-dev espeak-ng-data libmp3lame-dev
    libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev libpixman-1-dev clang libclang-rt-14-dev xvfb xauth weston
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
