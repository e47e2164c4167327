#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows that the release build is reproducible: builds the committed sources with the presets alone (`cmake
# --workflow --preset deb` and `windows-zip`, the Debian package and the Windows zip) once for reference, then once
# for each thing that must not change a byte, each of those builds differing from the reference in that one thing:
#
#   folder   another folder, of another name and length
#   tmpfs    the reference's folder on a tmpfs (in a mount namespace of its own; skipped where none can be made)
#   umask    umask 007, against the reference's 022
#   tz       TZ at UTC+14, against the reference's UTC
#   user     built by nobody, against root (skipped unless run as root)
#   export   the sources from `git archive`, against a clone
#
# Each build is also made at another time than the reference. The script compares each build byte for byte with the
# reference: the installed (stripped) Linux program, the .deb, the installed (stripped) Windows program and the
# zip, and prints the SHA-256 of each. On any difference it says which pair and artifact differ and which of its
# members, entries or sections, and exits non-zero. A build takes a few seconds; a line says when each starts and
# how long it took.
set -euo pipefail

# One build of the sources in "$1" into "$2": both presets, then the installs of both (stripped). Run as a step of
# this script, in another user's or mount namespace's process too.
build() {
  local src=$1 out=$2 preset
  for preset in deb windows-zip; do
    (cd "$src" && cmake --workflow --preset "$preset") > "$out/$preset.log" 2>&1 || {
      cat "$out/$preset.log"
      exit 1
    }
  done
  cmake --install "$src/build/release" --strip --prefix "$out/linux" > /dev/null
  cmake --install "$src/build/windows-release" --strip --prefix "$out/windows" > /dev/null
  cp "$src"/build/release/*.deb "$src"/build/windows-release/*.zip "$out/"
}

# The commit's sources into the folder "$1"/src: a clone of the repository, or with "$2" = export, the tree that
# `git archive` gives.
sources() {
  local folder=$1 how=$2
  mkdir -p "$folder"
  if [ "$how" = export ]; then
    mkdir "$folder/src"
    git -C "$repo" archive "$commit" | tar -x -C "$folder/src"
  else
    git clone --quiet --no-checkout "$repo" "$folder/src"
    git -C "$folder/src" checkout --quiet --detach "$commit"
  fi
}

# The steps that run in a process of their own: as another user, or in a mount namespace of its own.
case "${1:-}" in
  --build)
    build "$2" "$3"
    exit 0
    ;;
  --on-tmpfs)
    # The folder "$2" becomes a tmpfs, which goes when the namespace does.
    mount -t tmpfs tmpfs "$2"
    sources "$2" clone
    build "$2/src" "$3"
    exit 0
    ;;
esac

cd "$(dirname "$0")/.."
repo=$PWD
# The commit is taken once, so that every build builds the same one even if another is committed meanwhile.
commit=$(git rev-parse HEAD)
export repo commit
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "dates from SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH"
else
  echo "dates from the first entry of packaging/changelog.Debian.in, as the build takes them: $(
    git show "$commit:packaging/changelog.Debian.in" | awk '/^ -- / && !n { sub(/.*>  /, ""); print; n = 1 }')"
fi
export WINEDEBUG=-all
# What every build shares unless its one difference is that: the reference's umask and time zone, and one PATH of
# the system's own folders (another user may not reach tools in root's home).
umask 022
export TZ=UTC0
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every user may reach the folders of the builds; each build's output is a folder of its own.
chmod 755 "$work"
# The steps run by another user or in another namespace run a copy of this script that every user may read.
self="$work/over_reprodukovatelnost.sh"
cp "$0" "$self"
chmod 755 "$self"
place="$work/a"           # where every build but the folder's is made
elsewhere="$work/druhy-dlhsi-nazov"

builds=()
step=0
# build_one NAME: one build, in place of the reference's unless NAME is folder, removed once its results are in
# $work/out/NAME.
build_one() {
  local name=$1 folder=$place out="$work/out/$1"
  step=$((step + 1))
  echo "build $step: $name ..."
  SECONDS=0
  mkdir -p "$out"
  case "$name" in
    folder) folder=$elsewhere ;;
    tmpfs) mkdir -p "$folder" ;;
    export) sources "$folder" export ;;
    *) sources "$folder" clone ;;
  esac
  case "$name" in
    tmpfs) unshare -m -- bash "$self" --on-tmpfs "$folder" "$out" ;;
    folder) sources "$folder" clone; build "$folder/src" "$out" ;;
    umask) (umask 007; build "$folder/src" "$out") ;;
    tz) TZ=XYZ-14 build "$folder/src" "$out" ;;
    user)
      # Cloned by root (git refuses to read another user's repository), then handed to nobody.
      mkdir -p "$work/home"
      chown -R nobody:nogroup "$folder" "$out" "$work/home"
      setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$work/home" \
        bash "$self" --build "$folder/src" "$out"
      ;;
    *) build "$folder/src" "$out" ;;
  esac
  rm -rf "$folder"
  builds+=("$name")
  echo "  done in $SECONDS s"
}

build_one reference
build_one folder
if [ "$(stat -f -c %T "$work")" = tmpfs ]; then
  echo "SKIP tmpfs: the reference is built on a tmpfs already ($work)"
elif mkdir -p "$place" && unshare -m -- sh -c 'mount -t tmpfs tmpfs "$1"' probe "$place" 2> /dev/null; then
  build_one tmpfs
else
  echo "SKIP tmpfs: no tmpfs can be mounted here (it needs root, or a user namespace)"
fi
build_one umask
build_one tz
if [ "$(id -u)" -eq 0 ]; then
  build_one user
else
  echo "SKIP user: building as another user needs root"
fi
build_one export

# The lines of a diff, each marked with the build it comes from.
sides() {
  sed -n "s/^< /$1$reference_name: /p; s/^> /$1$other_name: /p"
}

# The sections of a program (as objdump lists them, with their file offsets) that hold the bytes at which two
# builds of it differ; "headers" for bytes outside every section.
sections_that_differ() {
  local objdump=$1 a=$2 b=$3
  "$objdump" -h "$a" | python3 -c '
import collections, sys
a, b = (open(f, "rb").read() for f in sys.argv[1:3])
sections, lines = [], sys.stdin.read().splitlines()
for line, flags in zip(lines, lines[1:] + [""]):
    f = line.split()
    if len(f) >= 7 and f[0].isdigit() and "CONTENTS" in flags:
        sections.append((f[1], int(f[5], 16), int(f[2], 16)))
count = collections.Counter()
for i in range(max(len(a), len(b))):
    if i >= len(a) or i >= len(b) or a[i] != b[i]:
        count[next((n for n, o, s in sections if o <= i < o + s), "headers")] += 1
for name, n in sorted(count.items()):
    print(f"    {name}: {n} bytes")
if len(a) != len(b):
    print(f"    sizes: {len(a)} and {len(b)} bytes")
' "$a" "$b"
}

# The SHA-256 of every file in a tar archive.
files_of_tar() {
  local folder
  folder=$(mktemp -d "$work/tar.XXXX")
  tar -x -f "$1" -C "$folder"
  (cd "$folder" && find . -type f -exec sha256sum {} + | sort -k2)
}

# The members of two .deb files that differ (their ar headers too), and in a differing tar member its entries whose
# metadata (mode, owner, size, time, order) differ and its files whose bytes differ.
members_that_differ_deb() {
  local a=$1 b=$2 member
  rm -rf "$work/deb-a" "$work/deb-b"
  mkdir -p "$work/deb-a" "$work/deb-b"
  (cd "$work/deb-a" && ar x "$a")
  (cd "$work/deb-b" && ar x "$b")
  diff <(ar tv "$a") <(ar tv "$b") | sides "    members of " || true
  for member in $(ar t "$a"); do
    cmp -s "$work/deb-a/$member" "$work/deb-b/$member" && continue
    echo "    $member differs"
    case "$member" in
      *.tar*)
        diff <(tar -tv --full-time -f "$work/deb-a/$member") <(tar -tv --full-time -f "$work/deb-b/$member") |
          sides "      " || true
        diff <(files_of_tar "$work/deb-a/$member") <(files_of_tar "$work/deb-b/$member") | sides "      " || true
        ;;
    esac
  done
}

# The members of two zips whose name, order, time, attributes, extra fields, compression or content (CRC) differ.
members_that_differ_zip() {
  local list='import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.date_time, oct(i.external_attr >> 16), i.extra.hex() or "-", i.compress_type, i.file_size,
          "%08x" % i.CRC)'
  diff <(python3 -c "$list" "$1") <(python3 -c "$list" "$2") | sides "    " || true
}

linux_program() { sections_that_differ objdump "$@"; }
windows_program() { sections_that_differ x86_64-w64-mingw32-objdump "$@"; }

differences=0
# compare WHAT DESCRIBE PATH: the artifact at PATH under each build's output, the reference's against the other's.
compare() {
  local what=$1 describe=$2 path=$3
  local a b
  a=$(echo "$work/out/$reference_name"/$path)
  b=$(echo "$work/out/$other_name"/$path)
  if cmp -s "$a" "$b"; then
    echo "  $what: the same, $(sha256sum < "$a" | cut -d' ' -f1)"
  else
    echo "FAIL: $what differ between the $reference_name build and the $other_name build; what differs:" >&2
    echo "    $reference_name: $(sha256sum < "$a" | cut -d' ' -f1)" >&2
    echo "    $other_name: $(sha256sum < "$b" | cut -d' ' -f1)" >&2
    "$describe" "$a" "$b" >&2
    differences=$((differences + 1))
  fi
}

reference_name=reference
for other_name in "${builds[@]:1}"; do
  echo "reference against $other_name:"
  compare "Linux programs (bin/nahodny_playlist)" linux_program linux/bin/nahodny_playlist
  compare "Debian packages" members_that_differ_deb "*.deb"
  compare "Windows programs (nahodny_playlist.exe)" windows_program windows/nahodny_playlist.exe
  compare "Windows zips" members_that_differ_zip "*.zip"
done

for program in "$work/out/reference/linux/bin/nahodny_playlist" "$work/out/reference/windows/nahodny_playlist.exe"; do
  if grep -q -a -e "$work" "$program"; then
    echo "FAIL: ${program#"$work/out/reference"/} holds the path of its build folder" >&2
    differences=$((differences + 1))
  fi
done

if [ "$differences" -gt 0 ]; then
  echo "FAIL: the release build is not reproducible ($differences differences)" >&2
  exit 1
fi
echo "the release build is reproducible: every artifact of each build (${builds[*]:1}) is the reference's"
