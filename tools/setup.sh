#!/bin/sh
# Installs the Debian packages stickdrive builds, runs and tests with, when any is missing.
# Nothing is downloaded from anywhere but the system's own package sources. The terminal gets one
# line a step; apt's own output goes to build/setup.log, which a failure points to.
set -eu

# The build and the libraries the game links.
PACKAGES="cmake make g++ pkg-config
libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
nlohmann-json3-dev libsqlite3-dev libstb-dev fonts-wqy-microhei"
# The tests and benchmarks: formatting, the real window under a virtual X server, the Debian
# package (dpkg-shlibdeps, and CPack's use of `file` to find the binaries).
PACKAGES="$PACKAGES clang-format
googletest libgtest-dev libgmock-dev libbenchmark-dev
xvfb xdotool dpkg-dev file"
# The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
PACKAGES="$PACKAGES clang libclang-rt-14-dev"

top=$(cd "$(dirname "$0")/.." && pwd)
LOG=$top/build/setup.log

say() { echo "setup: $*"; }

# Runs one step with its output in the log; stops with the log's errors when it fails.
step() {
  what=$1
  shift
  say "$what"
  echo "### $what: $*" >>"$LOG"
  if ! "$@" >>"$LOG" 2>&1 </dev/null; then
    say "failed while $what. apt's full output is in $LOG; its errors:" >&2
    grep '^E: ' "$LOG" | tail -n 5 | sed 's/^/  /' >&2 || true
    exit 1
  fi
}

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

mkdir -p "$top/build"
: >"$LOG"
say "installing the missing Debian packages:$missing"
say "apt's full output goes to $LOG"
# No questions and no warnings from debconf: nothing here is asked of the user.
export DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes
step "updating the package lists" apt-get update
# shellcheck disable=SC2086 # one word a package
step "installing the packages" apt-get install -y $missing
say "done"
