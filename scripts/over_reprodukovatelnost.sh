#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows that the release build is reproducible: builds the committed sources twice, in two clones of different
# names, with the presets alone (`cmake --workflow --preset deb` and `windows-zip`, the Debian package and the
# Windows zip), and compares byte for byte the installed (stripped) Linux program, the .deb, the installed
# (stripped) Windows program and the zip. Prints both builds' SHA-256 of each; on any difference it says which
# artifact differs and which of its members or sections, and exits non-zero. The four builds take under a minute
# on a machine of the development kind: a line says when each starts and how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

# The commit is taken once, so that both folders build the same one even if another is committed meanwhile. Each
# folder is a clone of it, built as the presets build it: without SOURCE_DATE_EPOCH (unless it is set for this
# script) the build takes the time of that commit for the packages' dates.
commit=$(git rev-parse HEAD)
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "dates from SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH"
else
  echo "dates from the commit, as the build takes them: $(git log -1 --format='%ct (%ci)' "$commit")"
fi
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folders=(prvy druhy-dlhsi-nazov)

step=0
for folder in "${folders[@]}"; do
  mkdir -p "$work/$folder"
  git clone --quiet --no-checkout "$PWD" "$work/$folder/src"
  git -C "$work/$folder/src" checkout --quiet --detach "$commit"
  for preset in deb windows-zip; do
    step=$((step + 1))
    echo "build $step of 4: $preset in $folder/ ..."
    SECONDS=0
    (cd "$work/$folder/src" && cmake --workflow --preset "$preset" > "$work/$folder-$preset.log" 2>&1) || {
      cat "$work/$folder-$preset.log"
      exit 1
    }
    echo "  done in $SECONDS s"
  done
  cmake --install "$work/$folder/src/build/release" --strip --prefix "$work/$folder/linux" > /dev/null
  cmake --install "$work/$folder/src/build/windows-release" --strip --prefix "$work/$folder/windows" > /dev/null
done

# The lines of a diff, each marked with the folder of the build it comes from.
sides() {
  sed -n "s/^< /$1${folders[0]}: /p; s/^> /$1${folders[1]}: /p"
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

# The members of two .deb files that differ, and in a differing tar member its entries whose metadata (mode,
# owner, size, time, order) differ and its files whose bytes differ.
members_that_differ_deb() {
  local a=$1 b=$2 member
  mkdir -p "$work/deb-a" "$work/deb-b"
  (cd "$work/deb-a" && ar x "$a")
  (cd "$work/deb-b" && ar x "$b")
  diff <(ar t "$a") <(ar t "$b") | sides "    members of " || true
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

# The members of two zips whose name, time, attributes, compression or content (CRC) differ.
members_that_differ_zip() {
  local list='import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.date_time, oct(i.external_attr >> 16), i.compress_type, i.file_size, "%08x" % i.CRC)'
  diff <(python3 -c "$list" "$1") <(python3 -c "$list" "$2") | sides "    " || true
}

differences=0
compare() {
  local what=$1 describe=$2 a=$3 b=$4
  local sha_a sha_b
  sha_a=$(sha256sum < "$a" | cut -d' ' -f1)
  sha_b=$(sha256sum < "$b" | cut -d' ' -f1)
  echo "$what:"
  echo "  ${folders[0]}: $sha_a"
  echo "  ${folders[1]}: $sha_b"
  if cmp -s "$a" "$b"; then
    echo "  the same"
  else
    echo "FAIL: two builds of the same sources give different $what; what differs:" >&2
    "$describe" "$a" "$b" >&2
    differences=$((differences + 1))
  fi
}

linux_program() { sections_that_differ objdump "$@"; }
windows_program() { sections_that_differ x86_64-w64-mingw32-objdump "$@"; }

first="$work/${folders[0]}"
second="$work/${folders[1]}"
compare "Linux programs (bin/nahodny_playlist)" linux_program \
  "$first/linux/bin/nahodny_playlist" "$second/linux/bin/nahodny_playlist"
compare "Debian packages" members_that_differ_deb \
  "$(echo "$first"/src/build/release/*.deb)" "$(echo "$second"/src/build/release/*.deb)"
compare "Windows programs (nahodny_playlist.exe)" windows_program \
  "$first/windows/nahodny_playlist.exe" "$second/windows/nahodny_playlist.exe"
compare "Windows zips" members_that_differ_zip \
  "$(echo "$first"/src/build/windows-release/*.zip)" "$(echo "$second"/src/build/windows-release/*.zip)"

for program in "$first/linux/bin/nahodny_playlist" "$first/windows/nahodny_playlist.exe"; do
  if grep -q -a -e "$work" "$program"; then
    echo "FAIL: ${program#"$first"/} holds the path of its build folder" >&2
    differences=$((differences + 1))
  fi
done

if [ "$differences" -gt 0 ]; then
  echo "FAIL: the release build is not reproducible ($differences differences)" >&2
  exit 1
fi
echo "the release build is reproducible: every artifact is the same from both folders"
