#!/usr/bin/env bash
# Runs the README's test command, exactly as the README writes it, on a pristine minimal
# Debian 12 root, to show that the set-up commands work on a machine that has never seen
# the project. Prints ctest's count of passed tests and the last line of the output, and exits
# with the command's status.
#
# Usage: sudo tools/check-fresh-machine.sh [--rebuild] [--keep] [--jobs N]
#   --rebuild  build the cached Debian root again (also: VESTARO_REBUILD_ROOT=1)
#   --keep     keep the checked root afterwards, to look around or start the program in it
#   --jobs N   make "nproc" report N inside the root, to share the machine with other builds
#
# VESTARO_CACHE_DIR (default ${XDG_CACHE_HOME:-~/.cache}/vestaro) holds the cached root and the
# full output of the last check; VESTARO_MIRROR is the Debian mirror the root is built from.
set -euo pipefail

readonly suite=bookworm
readonly mirror=${VESTARO_MIRROR:-http://deb.debian.org/debian}
readonly cache_dir=${VESTARO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vestaro}
readonly cached_root=$cache_dir/debian12-minbase.tar
readonly log=$cache_dir/check-fresh-machine.log
readonly project_dir=/root/vestaro # where the project is cloned inside the root

rebuild=${VESTARO_REBUILD_ROOT:-0}
keep=0
jobs=""
root=""     # the root being checked, set once it exists so that cleanup knows what to undo
building="" # the root debootstrap is filling, which an interruption must not leave mounted
child=""    # debootstrap or the test command while it runs, ended first when the check is stopped

say() { printf 'check-fresh-machine: %s\n' "$*" >&2; }
die() {
  say "$*"
  exit 2
}

parse_options() {
  while [ $# -gt 0 ]; do
    case $1 in
    --rebuild) rebuild=1 ;;
    --keep) keep=1 ;;
    --jobs)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || die "--jobs needs a positive number"
      jobs=$2
      shift
      ;;
    -h | --help)
      sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
      exit 0
      ;;
    *) die "unknown option $1 (see --help)" ;;
    esac
    shift
  done
}

# debootstrap, mount and chroot all need root; say so up front rather than failing half-way
# through with a permission error.
require_root() {
  [ "$(id -u)" -eq 0 ] && return
  die "needs root (debootstrap, mount and chroot): run it as  sudo $0 $*"
}

require_debootstrap() {
  command -v debootstrap >/dev/null && return
  say "installing debootstrap on this machine"
  apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap >&2
}

# Runs a command in the background with its output in a file, and waits for it: bash holds a
# trap back until a foreground command ends, and a stopped check should not wait minutes for the
# build it interrupts. Only the command's output goes to the file, not the trap's messages.
run_interruptibly() {
  local out=$1 status=0
  shift
  "$@" >"$out" 2>&1 </dev/null &
  child=$!
  wait "$child" || status=$?
  child=""
  return "$status"
}

# The mount points below a folder, deepest first, so each can be unmounted before its parent.
mounts_below() {
  awk -v dir="$1/" 'index($5, dir) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Processes left running inside a root (a daemon a package started, a stray test helper) keep
# its mounts busy; they were started by this check, so end them.
stop_processes_in() {
  local pid_root pid
  for pid_root in /proc/[0-9]*/root; do
    [ "$(readlink "$pid_root" 2>/dev/null)" = "$1" ] || continue
    pid=${pid_root#/proc/}
    pid=${pid%/root}
    kill -KILL "$pid" 2>/dev/null || true
  done
}

unmount_below() {
  local point
  stop_processes_in "$1"
  for point in $(mounts_below "$1"); do
    umount "$point" 2>/dev/null || umount --lazy "$point" || true
  done
}

# Unmounts everything below a root and removes it. --one-file-system keeps rm out of anything
# still mounted (the host's /dev above all), and a root with a mount left is kept, not removed.
remove_root() {
  local dir=$1
  unmount_below "$dir"
  if [ -n "$(mounts_below "$dir")" ]; then
    say "could not unmount everything below $dir; left it in place"
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  local status=$?
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  [ -z "$building" ] || remove_root "$building" || true
  if [ -n "$root" ]; then
    if [ "$keep" -eq 1 ]; then
      unmount_below "$root"
      say "kept the root in $root (enter it with: sudo chroot $root bash)"
    else
      remove_root "$root" || true
    fi
  fi
  exit "$status"
}

# A fresh Debian 12 installation's package sources: the release, its updates and security.
write_sources() {
  rm -f "$1/etc/apt/sources.list"
  cat >"$1/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: ${mirror%/debian}/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
}

# The cached root is a tarball of what debootstrap left, so every check unpacks an identical,
# never-used root; it is written under a temporary name and renamed, so a broken build never
# passes for a cached one.
build_cached_root() {
  local build=$cache_dir/debian12-minbase.build
  [ ! -e "$build" ] || remove_root "$build"
  building=$build
  say "building a minimal Debian 12 root with debootstrap (a few minutes)"
  run_interruptibly "$cache_dir/debootstrap.log" \
    debootstrap --variant=minbase "$suite" "$build" "$mirror" ||
    die "debootstrap failed, see $cache_dir/debootstrap.log"
  write_sources "$build"
  # debootstrap copies this machine's name in; a fresh installation has its own.
  echo debian >"$build/etc/hostname"
  tar --numeric-owner -C "$build" -cf "$cached_root.part" .
  mv "$cached_root.part" "$cached_root"
  remove_root "$build"
  building=""
}

unpack_fresh_root() {
  root=$(mktemp -d "${TMPDIR:-/var/tmp}/vestaro-fresh-root.XXXXXX")
  tar --numeric-owner -C "$root" -xf "$cached_root"
  # apt inside needs to resolve the mirror's name: the host's resolver is the one piece of host
  # configuration the root gets.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # No service that a package installs starts inside the root: nothing would stop it, and it
  # would keep the mounts busy.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
}

# Only committed work is checked: a clone at the current commit carries no build folder, no
# uncommitted edit and no ignored file from this working copy.
clone_project() {
  local repo head
  repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || die "not inside a git repository"
  head=$(git -C "$repo" rev-parse HEAD)
  if [ -n "$(git -C "$repo" status --porcelain)" ]; then
    say "uncommitted changes in $repo are not checked"
  fi
  git -c safe.directory="$repo" clone --quiet --no-hardlinks "$repo" "$root$project_dir"
  git -C "$root$project_dir" -c advice.detachedHead=false checkout --quiet "$head"
  say "checking $(git -C "$repo" log -1 --format='%h %s' "$head")"
}

# The one line of the README's fenced block that follows "Install, build and run every test".
readme_test_command() {
  local command
  command=$(awk '/^Install, build and run every test/ { found = 1 }
                 found && /^```/ { if (inside) exit; inside = 1; next }
                 inside { print }' "$root$project_dir/README.md")
  if [ -z "$command" ] || [ "$(printf '%s\n' "$command" | wc -l)" -ne 1 ]; then
    die "README.md has no one-line test command after \"Install, build and run every test\""
  fi
  printf '%s\n' "$command"
}

# Bind mounts are made private, so that mounting devpts or tmpfs inside them never spreads to the
# host's /dev on a host whose mounts are shared.
mount_kernel_filesystems() {
  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --make-private "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
}

# As root, with a login shell's PATH and nothing else from the caller's environment (no Qt
# variable, no build setting, no PATH into this machine's tools) reaching the command.
# OMP_NUM_THREADS is what nproc honours: --jobs caps the README's -j"$(nproc)" without changing it.
# shellcheck disable=SC2317 # run through run_interruptibly
run_in_root() {
  local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  [ -n "$jobs" ] && env+=(OMP_NUM_THREADS="$jobs")
  chroot "$root" /usr/bin/env -i "${env[@]}" /bin/bash -c "cd $project_dir && $1"
}

# The last line of the output, preceded by ctest's count of passed and failed tests when there is
# one: ctest ends on its timing line, and the count is what tells whether every test passed.
print_outcome() {
  grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true
  tail -n 1 "$log"
}

main() {
  parse_options "$@"
  require_root "$@"
  mkdir -p "$cache_dir"
  trap cleanup EXIT
  trap 'say interrupted; exit 130' INT
  trap 'say stopped; exit 143' TERM

  if [ "$rebuild" = 1 ] || [ ! -f "$cached_root" ]; then
    require_debootstrap
    build_cached_root
  else
    say "reusing the cached root $cached_root (--rebuild builds it again)"
  fi
  unpack_fresh_root
  clone_project
  local command status=0
  command=$(readme_test_command)
  mount_kernel_filesystems
  say "running: $command"
  say "full output in $log"
  run_interruptibly "$log" run_in_root "$command" || status=$?
  print_outcome
  if [ "$status" -eq 0 ]; then
    say "passed in ${SECONDS}s"
  else
    say "the test command failed with status $status after ${SECONDS}s"
  fi
  exit "$status"
}

main "$@"
