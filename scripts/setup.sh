#!/usr/bin/env bash
# Installs what building and testing Brevix needs, where it is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-liberation e2fsprogs locales clang-format desktop-file-utils appstream
          poppler-utils util-linux clang-tidy
          cups cups-client cups-filters printer-driver-cups-pdf ghostscript
          libwayland-dev libwayland-bin sway xwayland wl-clipboard qt6-wayland
          libcanberra-dev sound-theme-freedesktop pulseaudio pulseaudio-utils libasound2-plugins
          sox dbus libcanberra-pulse libglib2.0-bin xdg-utils file
          xvfb dbus-daemon at-spi2-core python3-pyatspi fonts-dejavu-core
          libxcb1-dev libxcb-xfixes0-dev trayer openbox xdotool xclip)
# A package is in place once configured: also while its triggers wait for
# another program's apt run to end, and when it is held at its version.
installed() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  case ${status#* } in
    "ok installed" | "ok triggers-pending" | "ok triggers-awaited") return 0 ;;
    *) return 1 ;;
  esac
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  if ! { $sudo apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; }; then
    echo "Brevix: installing ${missing[*]} failed. If another program holds the package lock" >&2
    echo "(an update, a software centre), wait for it and run: bash scripts/setup.sh" >&2
    exit 1
  fi
fi
