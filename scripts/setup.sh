#!/usr/bin/env bash
# Installs what building and testing Brevix needs, where it is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-liberation e2fsprogs locales clang-format desktop-file-utils appstream
          poppler-utils util-linux
          cups cups-client cups-filters printer-driver-cups-pdf ghostscript
          libwayland-dev libwayland-bin sway xwayland wl-clipboard
          libcanberra-dev sound-theme-freedesktop pulseaudio pulseaudio-utils libasound2-plugins
          sox dbus libcanberra-pulse libglib2.0-bin xdg-utils file
          libxcb1-dev libxcb-xfixes0-dev xvfb trayer)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
