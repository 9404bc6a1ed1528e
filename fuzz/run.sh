#!/bin/sh
# Runs the fuzz targets of build/fuzz (see CMakeLists.txt).
#   run.sh fuzz SECONDS    each target for SECONDS, its corpus kept in build/fuzz/corpus/<target>
#   run.sh smoke SECONDS   CI: replays every saved crasher, then each target briefly from its seeds
# A crash, hang or leak stops with the input saved in build/fuzz/findings/<target>/; once the fault
# is fixed, keep that input in fuzz/crashers/<target>/ so every CI run replays it.
set -eu
mode=$1
seconds=$2
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/fuzz/fuzz
targets="content level host driver prefs replay import"

seeds() {
  case $1 in
    content) echo "$top/content/scenes $top/content/resources" ;;
    level) echo "$top/content/levels" ;;
    replay) echo "$top/tests/golden" ;;
    *) echo "$top/fuzz/seeds/$1" ;;
  esac
}

status=0
for t in $targets; do
  crashers=$top/fuzz/crashers/$t
  findings=$top/build/fuzz/findings/$t
  mkdir -p "$findings"
  set -- -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/"
  if [ "$mode" = smoke ]; then
    saved=$(find "$crashers" -type f ! -name '.*' 2>/dev/null | sort)
    if [ -n "$saved" ]; then
      # shellcheck disable=SC2086
      if ! "$bin/fuzz_$t" "$@" $saved >"$findings/replay.log" 2>&1; then
        echo "fuzz_$t: a saved crasher fails again (see $findings/replay.log)"
        status=1
        continue
      fi
    fi
    corpus=$(mktemp -d)
  else
    corpus=$top/build/fuzz/corpus/$t
    mkdir -p "$corpus"
  fi
  # shellcheck disable=SC2046
  if "$bin/fuzz_$t" "$@" -max_total_time="$seconds" -print_final_stats=1 "$corpus" $(seeds "$t") $(find "$crashers" -maxdepth 0 2>/dev/null) \
    >"$findings/run.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/run.log")
    echo "fuzz_$t: ${runs:-?} runs in ${seconds}s, nothing found"
  else
    echo "fuzz_$t: found a fault; the input and report are in $findings/ (run.log)"
    status=1
  fi
  if [ "$mode" = smoke ]; then rm -rf "$corpus"; fi
done
exit $status
