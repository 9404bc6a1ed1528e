#!/bin/sh
# Tries the README's commands as a new user would, on a fresh minimal Debian: makes a
# `debootstrap --variant=minbase` chroot from this machine's own apt sources, clones this repository's
# current commit into it and runs, as root there, `sh tools/setup.sh`, `make run` (twice: a first
# build, then an up-to-date one), `make test` and `.ci/run`. Each command's output goes to a log; the
# terminal gets its time, its number of lines and its last lines; at the end it lists whatever the
# commands left in the home folder or /tmp outside the project, the game's data folder and the
# project's build cache. A package that the setup forgets shows up here, where it never does on a
# developer's machine that has it.
#
#   sudo sh tools/check-fresh-machine.sh [--keep] [FOLDER]
#
# FOLDER (default build/fresh-machine) must not exist yet; the chroot goes to FOLDER/root and the
# logs to FOLDER/logs. The chroot is removed at the end (--keep leaves it, with nothing mounted, for
# a look inside). Needs root and debootstrap (apt-get install debootstrap); takes about as long as a
# clean CI run plus a few minutes. SUITE=bookworm by default.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
suite=${SUITE:-bookworm}
keep=no
folder=""
for arg in "$@"; do
  case "$arg" in
    --keep) keep=yes ;;
    -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "check-fresh-machine: unknown option $arg (see --help)" >&2; exit 2 ;;
    *) folder=$arg ;;
  esac
done
folder=$(realpath -m "${folder:-$top/build/fresh-machine}")

fail() {
  echo "check-fresh-machine: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mount): run it with sudo or as root"
command -v debootstrap >/dev/null 2>&1 || fail "debootstrap is not installed: apt-get install debootstrap"
command -v git >/dev/null 2>&1 || fail "git is not installed"
[ ! -e "$folder" ] || fail "$folder already exists: name a new folder, or remove that one first"

# This machine's apt sources for the suite and its updates, as one-line entries: both the one-line
# format (sources.list, *.list) and the deb822 format (*.sources).
host_sources() {
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        uri = $i; s = $(i + 1); components = ""
        for (k = i + 2; k <= NF && $k !~ /^#/; k++) components = components " " $k
        if (s == suite || index(s, suite "-") == 1) print "deb " uri " " s components
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '
      function flush(   n, m, i, j, U, S) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(uris, U, " "); m = split(suites, S, " ")
          for (i = 1; i <= n; i++)
            for (j = 1; j <= m; j++)
              if (S[j] == suite || index(S[j], suite "-") == 1) print "deb " U[i] " " S[j] " " components
        }
        types = uris = suites = components = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[^ \t]/ {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^[ \t]+/, ""); value = $0
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "components") components = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { flush() }' "$f"
  done
}

sources=$(host_sources)
mirror=$(printf '%s\n' "$sources" | awk -v suite="$suite" '$3 == suite { print $2; exit }')
[ -n "$mirror" ] || fail "no apt source for $suite in /etc/apt/sources.list or /etc/apt/sources.list.d/"

root=$folder/root
logs=$folder/logs
mounted=""  # the chroot's mount points, newest first

# Unmounts everything under the chroot, whatever happened; removes it unless --keep.
cleanup() {
  status=$?
  trap - EXIT INT TERM
  if [ -d "$root" ]; then
    # Whatever a command left running in the chroot (a server, a stuck test) would hold its mounts.
    left=no
    for p in /proc/[0-9]*; do
      if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then
        kill -KILL "${p#/proc/}" 2>/dev/null || true
        left=yes
      fi
    done
    [ "$left" = no ] || sleep 1
    for m in $mounted; do
      umount "$m" 2>/dev/null || umount -l "$m" || true
    done
    if awk -v r="$root/" 'index($2, r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
      echo "check-fresh-machine: something is still mounted under $root: leaving it in place" >&2
      status=1
    elif [ "$keep" = no ]; then
      rm -rf --one-file-system "$root"
    else
      echo "the chroot is kept in $root (nothing mounted)"
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_in() {
  target=$root$1
  shift
  mount "$@" "$target"
  mounted="$target $mounted"
}

elapsed() {
  s=$(($(date +%s) - $1))
  printf '%dm%02ds' $((s / 60)) $((s % 60))
}

mkdir -p "$logs"
sha=$(git -C "$top" rev-parse HEAD)
echo "checking commit $(git -C "$top" log -1 --format='%h %s' | cut -c1-90)"
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
  echo "  (uncommitted changes in $top are not part of the check)"
echo "fresh $suite from $mirror in $root"

start=$(date +%s)
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
  fail "debootstrap failed: see $logs/debootstrap.log"
printf '%s\n' "$sources" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# This machine's own trust for the network, as a new machine of the same place has it: the local
# certificate authorities, the bundle made from them and npm's setting that points to it (the npm
# registry is reached through them here).
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -R /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  mkdir -p "$root/etc/ssl/certs"
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
fi
[ ! -f /etc/npmrc ] || cp /etc/npmrc "$root/etc/npmrc"
# As in any chroot: packages do not start their services here.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
echo "  debootstrap: $(elapsed "$start")"

mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm -t tmpfs tmpfs

project=/root/stickdrive
git clone --quiet --no-checkout "$top" "$root$project"
git -C "$root$project" fetch --quiet "$top" "$sha"
git -C "$root$project" checkout --quiet --detach "$sha"

# What is in the chroot's home folder and /tmp, but for the project, the game's data folder and the
# project's own build cache (the browser build's libraries, which the README names): the commands may
# add nothing there but scratch files in /tmp they remove again.
outside() {
  (cd "$root" && find root tmp -mindepth 1 \( -path root/stickdrive -o -path root/.local/share/stickdrive \
    -o -path root/.cache/stickdrive \) -prune -o -print) |
    grep -v -x -e root/.local -e root/.local/share -e root/.cache -e tmp/.X11-unix | sort
}
outside >"$logs/outside-before.txt"

number=0
# Runs one of the README's commands in the project's folder in the chroot, as a user's login shell
# would: a plain environment, root's home.
check() {
  number=$((number + 1))
  log=$logs/$number-$(printf '%s' "$*" | tr -cs 'a-z0-9' '-' | sed 's/^-//; s/-$//').log
  printf '\n$ %s\n' "$*"
  begin=$(date +%s)
  result=0
  chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/sh -c "cd $project && $*" </dev/null >"$log" 2>&1 || result=$?
  lines=$(wc -l <"$log")
  if [ "$result" -eq 0 ]; then verdict=passed; else verdict="FAILED (exit $result)"; fi
  echo "  $verdict in $(elapsed "$begin"), $lines terminal lines ($log); the last ones:"
  tail -n 6 "$log" | sed 's/^/  | /'
  [ "$result" -eq 0 ] || exit 1
}

check sh tools/setup.sh
check make run
check make run
check make test
check .ci/run
outside >"$logs/outside-after.txt"
left=$(comm -13 "$logs/outside-before.txt" "$logs/outside-after.txt")
if [ -n "$left" ]; then
  printf '\nthe commands left files outside the project and the data folder:\n'
  printf '%s\n' "$left" | head -n 20 | sed 's|^|  /|'
  exit 1
fi
printf '\nnothing written outside the project and the data folder; all passed in %s\n' "$(elapsed "$start")"
