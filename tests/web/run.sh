#!/bin/sh
# The browser test, run by `make test`: builds the page (`make web`), starts Debian's Chromium
# headless and plays the game in it (browser_test.mjs). Skipped, saying why, where this machine
# cannot run it; STICKDRIVE_WEB_TEST=off skips it on purpose.
# Screenshots and figures go to build/web-test/.
set -eu
cd "$(dirname "$0")/../.."
OUT=build/web-test
BIN=${STICKDRIVE_BIN:-build/release/app/stickdrive}

skip() {
  echo "browser test skipped: $*"
  exit 0
}

[ "${STICKDRIVE_WEB_TEST:-on}" = off ] && skip "STICKDRIVE_WEB_TEST=off"
if [ "$(id -u)" -ne 0 ]; then
  # Only root can install what is missing (tools/setup-web.sh does); anyone else is told.
  for need in chromium emscripten nodejs npm; do
    case "$(dpkg-query -W -f='${Status}' "$need" 2>/dev/null || true)" in
      *"install ok installed"*) ;;
      *) [ "$need" = npm ] && command -v npm >/dev/null 2>&1 && continue
         skip "the Debian package $need is not installed (as root: apt-get install $need)" ;;
    esac
  done
fi

start=$(date +%s)
make --no-print-directory web
built=$(date +%s)
command -v node >/dev/null 2>&1 || skip "node is not on PATH"
command -v npm >/dev/null 2>&1 || skip "npm is not on PATH"

# puppeteer-core, once per machine for each lock file, in the user's cache folder.
lock_key=$(cat tests/web/package.json tests/web/package-lock.json | sha256sum | cut -c1-16)
deps="${XDG_CACHE_HOME:-$HOME/.cache}/stickdrive/web-test-$lock_key"
if [ ! -f "$deps/.complete" ]; then
  rm -rf "$deps"
  mkdir -p "$deps"
  cp tests/web/package.json tests/web/package-lock.json tests/web/.npmrc "$deps/"
  # npm's download cache goes with the project's own, not to ~/.npm.
  (cd "$deps" && npm_config_cache="$deps.npm-cache" npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
    { echo "browser test: npm could not install puppeteer-core" >&2; exit 1; }
  touch "$deps/.complete"
fi

# The native game's menu, for the browser's to be compared with.
mkdir -p "$OUT"
if [ -x "$BIN" ]; then
  rm -rf "$OUT/native-data"
  "$BIN" --headless --frames 60 --size 1280x720 --data-dir "$OUT/native-data" --screenshot "$OUT/native-menu.png" >/dev/null 2>&1 ||
    rm -f "$OUT/native-menu.png"
fi

status=0
# Chromium keeps its profile, crash reports and sound server's settings in a home of its own under
# build/, so nothing lands in the user's home folder.
home="$(pwd)/$OUT/home"
rm -rf "$home"
mkdir -p "$home/run"
chmod 700 "$home/run"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
  STICKDRIVE_WEB_TEST_DEPS="$deps" node tests/web/browser_test.mjs build/web "$OUT" tests/golden "$OUT/native-menu.png" "$BIN" ||
  status=$?
echo "browser test: $(($(date +%s) - start)) s ($((built - start)) s of it building the page)"
exit $status
