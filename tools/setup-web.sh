#!/bin/sh
# Prepares the browser build: Debian's emscripten (and Chromium for the browser test), then SDL2, Box2D,
# SQLite, FreeType, SDL2_ttf and SDL2_mixer built for WebAssembly from Debian's own source packages.
# The built libraries live in the user's cache folder, keyed by the source versions and by this file
# (which holds every build flag), so a second `make web` or a fresh clone on this machine reuses them.
# Nothing is downloaded from anywhere but the system's own package sources.
#
# Prints the library prefix on its last line. Usage: sh tools/setup-web.sh [--print-prefix]
set -eu

PACKAGES="emscripten tcl nodejs chromium dpkg-dev xz-utils python3-fonttools"
SOURCES="libsdl2 box2d sqlite3 freetype libsdl2-ttf libsdl2-mixer"
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/stickdrive"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

say() { echo "setup-web: $*" >&2; }

missing=""
for p in $PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done
# The browser test installs puppeteer-core with npm: Debian's nodejs comes without it (a Node.js
# packaged elsewhere may bring its own).
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    say "the browser build needs these Debian packages:$missing"
    say "install them as root with: apt-get update && apt-get install -y$missing"
    exit 1
  fi
  top=$(cd "$(dirname "$0")/.." && pwd)
  log=$top/build/setup-web.log
  mkdir -p "$top/build"
  say "installing:$missing (apt's full output goes to $log)"
  export DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes
  # shellcheck disable=SC2086 # one word a package
  if ! { apt-get update && apt-get install -y $missing; } >"$log" 2>&1 </dev/null; then
    say "apt could not install them; its full output is in $log, its errors:"
    grep '^E: ' "$log" | tail -n 5 | sed 's/^/  /' >&2 || true
    exit 1
  fi
fi

# A private apt view holding the source indexes: the system's own configuration is left untouched, and
# the deb-src entries are the system's deb entries for this release with the type changed.
APT_DIR="$CACHE_ROOT/apt"
mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/archives/partial"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
derived="$APT_DIR/sources.list.d/debian-src.sources.new"
: >"$derived"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # One deb822 stanza per paragraph; keep the ones that carry binary packages for this release.
  awk -v codename="$codename" '
    function flush() {
      if (stanza != "" && has_deb && has_release && enabled) printf "%s\n", stanza
      stanza = ""; has_deb = 0; has_release = 0; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    /^Types:/ { if ($0 ~ /[ \t]deb([ \t]|$)/) has_deb = 1; stanza = stanza "Types: deb-src\n"; next }
    /^Suites:/ { if (codename != "" && index($0, codename) > 0) has_release = 1 }
    /^Enabled:[ \t]*no/ { enabled = 0 }
    { stanza = stanza $0 "\n" }
    END { flush() }
  ' "$f" >>"$derived"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E "^deb[ \t]" /etc/apt/sources.list | grep -F "$codename" | sed 's/^deb[ \t]/deb-src /' \
    >"$APT_DIR/sources.list.d/debian-src.list.new" || true
  if [ -s "$APT_DIR/sources.list.d/debian-src.list.new" ]; then
    mv "$APT_DIR/sources.list.d/debian-src.list.new" "$APT_DIR/sources.list.d/debian-src.list"
  else
    rm -f "$APT_DIR/sources.list.d/debian-src.list.new"
  fi
fi
if [ -s "$derived" ]; then
  mv "$derived" "$APT_DIR/sources.list.d/debian-src.sources"
else
  rm -f "$derived"
fi
if ! ls "$APT_DIR"/sources.list.d/debian-src.* >/dev/null 2>&1; then
  say "no Debian package source for '$codename' found in /etc/apt to derive source entries from"
  exit 1
fi

apt_options() {
  echo "-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$APT_DIR/sources.list.d" \
    "-o Dir::State::Lists=$APT_DIR/lists -o Dir::Cache=$APT_DIR -o Dir::Cache::archives=$APT_DIR/archives" \
    "-o Debug::NoLocking=1 -o APT::Sandbox::User=$(id -un)"
}
# shellcheck disable=SC2046 # the options are words without spaces, split on purpose
apt_private() { apt-get $(apt_options) "$@"; }
# shellcheck disable=SC2046
apt_cache_private() { apt-cache $(apt_options) "$@"; }

# The source indexes are fetched once a day at most.
stamp="$APT_DIR/lists/.updated"
if [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +1440 2>/dev/null)" ]; then
  say "reading Debian's source package indexes"
  apt_private update -qq >&2
  touch "$stamp"
fi

versions=""
for s in $SOURCES; do
  v=$(apt_cache_private showsrc "$s" 2>/dev/null |
    awk -v name="$s" '/^Package:/ { mine = ($2 == name) } mine && /^Version:/ { print $2 }' |
    sort -V | tail -n 1)
  if [ -z "$v" ]; then
    say "Debian's package sources do not offer '$s'"
    exit 1
  fi
  versions="$versions $s=$v"
done

# The key: the source versions, the compiler, and everything below the marker (every build flag).
emcc_version=$(emcc --version 2>/dev/null | head -n 1)
key=$({
  printf '%s\n%s\n' "$versions" "$emcc_version"
  sed -n '/^# --- the libraries ---$/,$p' "$0"
} | sha256sum | cut -c1-16)
PREFIX="$CACHE_ROOT/web-libs-$key"

# --- the libraries ---
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

say "building the browser libraries into $PREFIX (once per machine;$versions)"
WORK="$CACHE_ROOT/web-build-$key"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX"
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

(
  cd "$WORK"
  for s in $SOURCES; do
    v=$(echo "$versions" | tr ' ' '\n' | sed -n "s/^$s=//p")
    apt_private source -qq --download-only "$s=$v" >&2
  done
  for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
  done
)

# dpkg-source unpacks a source package into <name>-<upstream version>.
srcdir() {
  v=$(echo "$versions" | tr ' ' '\n' | sed -n "s/^$1=//p")
  v=${v#*:}
  echo "$WORK/$1-${v%-*}"
}

cmake_lib() {
  name=$1
  src=$2
  shift 2
  say "  $name"
  emcmake cmake -S "$src" -B "$WORK/build-$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >"$WORK/$name.log" 2>&1 ||
    { tail -n 40 "$WORK/$name.log" >&2; exit 1; }
  cmake --build "$WORK/build-$name" -j "$JOBS" >>"$WORK/$name.log" 2>&1 &&
    cmake --install "$WORK/build-$name" >>"$WORK/$name.log" 2>&1 ||
    { tail -n 40 "$WORK/$name.log" >&2; exit 1; }
}

cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF
cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
cmake_lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF

# SQLite: Debian ships the full tree; the one-file amalgamation is generated natively, then compiled.
say "  sqlite3"
(
  cd "$(srcdir sqlite3)"
  mkdir -p "$WORK/build-sqlite3"
  cd "$WORK/build-sqlite3"
  "$(srcdir sqlite3)/configure" --disable-tcl >"$WORK/sqlite3.log" 2>&1
  make sqlite3.c >>"$WORK/sqlite3.log" 2>&1
  # One connection at a time in a page: exclusive locking keeps the log's index in memory, with no
  # shared-memory file.
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
  mkdir -p "$PREFIX/include"
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
) || { tail -n 40 "$WORK/sqlite3.log" >&2; exit 1; }

echo "$versions" >"$PREFIX/.versions"
touch "$PREFIX/.complete"
rm -rf "$WORK"
say "done"
echo "$PREFIX"
