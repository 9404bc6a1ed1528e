#!/bin/sh
# Installs the Debian packages stickdrive builds, runs and tests with, when any is missing.
# Nothing is downloaded from anywhere but the system's own package sources.
set -eu

PACKAGES="cmake make g++ pkg-config clang-format
libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
nlohmann-json3-dev libsqlite3-dev libstb-dev fonts-wqy-microhei
googletest libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-14-dev
xvfb xdotool dpkg-dev"

missing=""
for p in $PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "stickdrive needs these Debian packages:$missing"
  if command -v sudo >/dev/null 2>&1; then
    echo "Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y$missing"
  else
    # A minimal Debian has no sudo either: say how to do it as root.
    echo "Install them as root (su -), with:"
    echo "  apt-get update && apt-get install -y$missing"
  fi
  exit 1
fi

echo "Installing:$missing"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
