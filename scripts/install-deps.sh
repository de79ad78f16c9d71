#!/usr/bin/env bash
# Installs the Debian packages the build, the Wine environment and the tests need.
# Idempotent: returns at once when everything is already there.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache googletest libgtest-dev libgmock-dev clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine32:i386 wine64
  xvfb xauth xdotool x11-xkb-utils x11-utils xcompmgr imagemagick libx11-dev
  lame sox pulseaudio pulseaudio-utils
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good python3-numpy
  gstreamer1.0-libav:i386 gstreamer1.0-libav gstreamer1.0-plugins-ugly:i386 gstreamer1.0-plugins-ugly ffmpeg
  fonts-wqy-microhei fonts-wine locales unicode-data zip python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
