#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev locales-all
          libasio-dev
          libwxgtk3.2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libasound2-dev
          xvfb xauth fonts-dejavu-core
          espeak-ng sox python3 python3-cairo
          xdotool imagemagick desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "${JASS_FORCE_APT:-}" = 1 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${packages[@]}"
fi
