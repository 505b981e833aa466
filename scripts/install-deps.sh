#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets: clang and its run time with libFuzzer
  clang libclang-rt-14-dev
  # the program's tests under a virtual display: the X server, its window list, key presses, window dumps
  xvfb x11-utils xdotool x11-apps
  # the benches' screenshots and picture comparisons (the peer's figures)
  imagemagick
  # the X core fonts that the system message box draws its text with
  xfonts-base
  # libraries
  libboost-dev libboost-filesystem-dev libboost-system-dev libutfcpp-dev
  libcurl4-openssl-dev libssl-dev libtinyxml-dev zlib1g-dev
  # audio: OpenAL Soft, Ogg Vorbis decoding (and encoding for the test fixtures)
  libopenal-dev libogg-dev libvorbis-dev
  # video: Ogg Theora decoding (and encoding for the test clips)
  libtheora-dev
  # graphics: SDL2 window and GL context, OpenGL headers, Mesa for the offscreen tests, image files
  libsdl2-dev libx11-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libstb-dev
  # DDS images: DXT block decoding
  libsquish-dev
  # fonts: FreeType and the TrueType file the built-in debug font is rendered from
  libfreetype-dev fonts-dejavu-core
  # scripting
  angelscript-dev
  # the program's own data, made by tools/content at build time: the Flare
  # game's art, sounds and music (CC-BY-SA 3.0) and the Liberation fonts
  flare-game fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
