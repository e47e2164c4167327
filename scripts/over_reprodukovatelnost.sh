#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows that the release build is reproducible: builds the committed sources twice, in two folders of
# different names, as the release preset does, and compares the installed (stripped) programs and the Debian
# packages byte for byte. Exits non-zero when the programs differ; says what differs in the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for folder in prvy druhy-dlhsi-nazov; do
  mkdir -p "$work/$folder/src"
  git archive HEAD | tar -x -C "$work/$folder/src"
  (cd "$work/$folder/src" && cmake --workflow --preset deb > "$work/$folder.log" 2>&1) || {
    cat "$work/$folder.log"
    exit 1
  }
  cmake --install "$work/$folder/src/build/release" --strip --prefix "$work/$folder/prefix" > /dev/null
done

a="$work/prvy/prefix/bin/nahodny_playlist"
b="$work/druhy-dlhsi-nazov/prefix/bin/nahodny_playlist"
if ! cmp "$a" "$b"; then
  echo "FAIL: two builds of the same sources give different programs" >&2
  exit 1
fi
if grep -q -a -e "$work" "$a"; then
  echo "FAIL: the program holds the path of its build folder" >&2
  exit 1
fi
echo "the program is the same from both folders: $(sha256sum < "$a" | cut -d' ' -f1)"

deb_a=$(echo "$work"/prvy/src/build/release/*.deb)
deb_b=$(echo "$work"/druhy-dlhsi-nazov/src/build/release/*.deb)
if cmp -s "$deb_a" "$deb_b"; then
  echo "the Debian package is the same from both folders: $(sha256sum < "$deb_a" | cut -d' ' -f1)"
else
  echo "the Debian packages differ; their members:"
  for deb in "$deb_a" "$deb_b"; do
    mkdir -p "$deb.x" && (cd "$deb.x" && ar x "$deb")
    (cd "$deb.x" && sha256sum -- * | sed 's/^/  /')
    tar -tvf "$deb.x"/data.tar.* | head -3 | sed 's/^/    /'
  done
fi
