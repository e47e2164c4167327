#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds the listing of a build for another architecture to the host's, byte for byte: runs both programs on the
# shipped example and on a playlist of 100,000 songs (names of every length up to past the program's limit, some in
# UTF-8, every duration from 0 to 5999 s), each in a folder of its own, and compares what they write and their
# exit status. The order comes from the C library's rand and the program's draws, so a difference of word size or
# byte order anywhere shows.
#
#   over_vypis.sh HOST_PROGRAM PROGRAM [EMULATOR...]
set -euo pipefail

hostitel=$(realpath "$1")
program=$(realpath "$2")
shift 2
emulator=("$@")
koren=$(cd "$(dirname "$0")/../.." && pwd)

docasny=$(mktemp -d)
trap 'rm -rf "$docasny"' EXIT

# The playlist of 100,000 songs, the same on every run.
velky_playlist() {
  awk 'BEGIN {
    n = 100000
    print n
    srand(41)
    for (k = 0; k < n; k++) {
      dlzka = int(rand() * 300) + 1
      meno = sprintf("Interpret %d ", k)
      while (length(meno) < dlzka) meno = meno ((k % 7 == 0) ? "\303\241\305\276" : "x")
      print meno
      print "Pesnicka " k " " substr("abcdefghijklmnopqrstuvwxyz", 1, k % 27)
      print (k * 37) % 6000
    }
  }'
}

chyby=0
porovnaj() {
  local nazov=$1 subor=$2 strana stav
  for strana in hostitel program; do
    mkdir -p "$docasny/$nazov/$strana"
    cp "$subor" "$docasny/$nazov/$strana/playlist.txt"
  done
  stav=0
  (cd "$docasny/$nazov/hostitel" && "$hostitel" < /dev/null > vypis.txt) || stav=$?
  echo "$stav" >> "$docasny/$nazov/hostitel/vypis.txt"
  stav=0
  (cd "$docasny/$nazov/program" && "${emulator[@]}" "$program" < /dev/null > vypis.txt) || stav=$?
  echo "$stav" >> "$docasny/$nazov/program/vypis.txt"
  # The host's own run must be a listing, or the comparison shows nothing.
  head -n 1 "$docasny/$nazov/hostitel/vypis.txt" | grep -q '^pocet pesniciek v playliste je :' ||
    { echo "FAIL: the host's program does not list $nazov" >&2; exit 1; }
  echo "$nazov: $(wc -c < "$docasny/$nazov/hostitel/vypis.txt") bytes and the exit status"
  echo "  host:    $(sha256sum < "$docasny/$nazov/hostitel/vypis.txt" | cut -d' ' -f1)"
  echo "  program: $(sha256sum < "$docasny/$nazov/program/vypis.txt" | cut -d' ' -f1)"
  if ! cmp "$docasny/$nazov/hostitel/vypis.txt" "$docasny/$nazov/program/vypis.txt"; then
    echo "FAIL: the listing of $nazov differs from the host's" >&2
    chyby=$((chyby + 1))
  fi
}

velky_playlist > "$docasny/velky.txt"
porovnaj example "$koren/examples/playlist.txt"
porovnaj 100000-songs "$docasny/velky.txt"
[ "$chyby" -eq 0 ] || exit 1
echo "the listings are the host's, byte for byte"
