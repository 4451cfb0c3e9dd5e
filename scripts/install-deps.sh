#!/usr/bin/env bash
# Installs, on Debian 12 as root, whatever the game's build, its tests and its
# end-to-end checks need and the machine does not have yet.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang-format
  # the platform layer
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libvorbis-dev libpng-dev
  fonts-ipafont-gothic
  # tests, sanitizers, fuzzing, benchmarks
  googletest libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev libsdl2-image-dev
  # the real window under a virtual X server
  xvfb xdotool x11-utils x11-apps wmctrl openbox python3
  # slow but legal sounds for the end-to-end check of quitting while loading
  sox
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
