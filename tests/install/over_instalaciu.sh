#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks an installed nahodny_playlist: runs it in a folder that holds only the example playlist and checks
# that the listing holds every song of the example exactly once.
#
#   over_instalaciu.sh prefix BUILD_DIR EXAMPLE    cmake --install into a temporary prefix
#   over_instalaciu.sh deb    PACKAGE_DIR EXAMPLE  dpkg -i the .deb, run it from the PATH, dpkg -r it
#   over_instalaciu.sh zip    PACKAGE_DIR EXAMPLE EMULATOR...
#                                                  unpack the Windows zip into an empty folder, run it there
set -euo pipefail

mode=$1
source=$2
example=$3
shift 3

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# One line per song of a playlist file: performer|title|minutes:seconds.
songs_of_file() {
  tr -d '\r' < "$1" | awk 'NR == 1 { n = $1; next }
    (NR - 2) % 3 == 0 { who = $0 } (NR - 2) % 3 == 1 { what = $0 }
    (NR - 2) % 3 == 2 && (NR - 2) / 3 < n { s = $1 + 0; print who "|" what "|" int(s / 60) ":" s % 60 }' | sort
}

# The same lines read back from a listing.
songs_of_listing() {
  tr -d '\r' < "$1" | awk 'sub(/^meno interpreta: /, "") { who = $0 } sub(/^meno pesnicky: /, "") { what = $0 }
    sub(/^dlzka skladby: /, "") { print who "|" what "|" $0 }' | sort
}

check_listing() {
  local out=$1
  local count
  count=$(tr -d '\r' < "$example" | head -n 1)
  grep -qx "pocet pesniciek v playliste je :$count" <(tr -d '\r' < "$out") || fail "no count line in $out"
  [ "$(songs_of_file "$example" | wc -l)" -eq "$count" ] || fail "cannot read the songs of $example"
  diff <(songs_of_file "$example") <(songs_of_listing "$out") || fail "the listing differs from the example"
  echo "listed all $count songs of the example once"
}

case "$mode" in
  prefix)
    cmake --install "$source" --prefix "$work/prefix"
    doc="$work/prefix/share/doc/nahodny-playlist"
    [ -x "$work/prefix/bin/nahodny_playlist" ] || fail "no bin/nahodny_playlist"
    for file in README.md copyright changelog.gz; do
      [ -f "$doc/$file" ] || fail "no $file in $doc"
    done
    gzip -t "$doc/changelog.gz" || fail "changelog.gz is no gzip file"
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$doc/copyright" ||
      fail "the copyright file is not machine-readable"
    cmp "$example" "$doc/examples/playlist.txt" || fail "no example playlist in $doc/examples"
    # The manual pages carry the version that the package's changelog releases, which is the project's.
    version=$(zcat "$doc/changelog.gz" | sed -n '1s/^nahodny-playlist (\([^)]*\)).*/\1/p')
    [ -n "$version" ] || fail "no version on the first line of changelog.gz"
    for page in man/man1 man/sk/man1; do
      zcat "$work/prefix/share/$page/nahodny_playlist.1.gz" |
        grep -q "^\.TH NAHODNY_PLAYLIST 1 [^ ]* \"nahodny_playlist $version\" " ||
        fail "no manual page of version $version in share/$page"
    done
    mkdir "$work/run"
    cp "$doc/examples/playlist.txt" "$work/run/"
    (cd "$work/run" && "$work/prefix/bin/nahodny_playlist" < /dev/null > out.txt) || fail "exit status $?"
    check_listing "$work/run/out.txt"
    ;;
  deb)
    debs=("$source"/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $source"
    dpkg -i "${debs[0]}"
    trap 'dpkg -r nahodny-playlist > /dev/null; cleanup' EXIT
    program=$(command -v nahodny_playlist) || fail "nahodny_playlist is not on the PATH"
    echo "installed as $program"
    mkdir "$work/run"
    cp "$example" "$work/run/playlist.txt"
    (cd "$work/run" && nahodny_playlist < /dev/null > out.txt) || fail "exit status $?"
    check_listing "$work/run/out.txt"
    ;;
  zip)
    zips=("$source"/*.zip)
    [ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "expected one .zip in $source"
    mkdir "$work/unpacked"
    (cd "$work/unpacked" && cmake -E tar xf "${zips[0]}")
    for file in nahodny_playlist.exe playlist.txt NAVOD.txt LICENSE.txt LICENSE-THIRD-PARTY.txt CHANGELOG.txt; do
      [ -f "$work/unpacked/$file" ] || fail "no $file in the zip"
    done
    # Every text for Windows has CR LF line ends, and no line end without its CR.
    for file in playlist.txt NAVOD.txt LICENSE.txt LICENSE-THIRD-PARTY.txt CHANGELOG.txt; do
      lf=$(tr -cd '\n' < "$work/unpacked/$file" | wc -c)
      crlf=$(grep -c $'\r$' "$work/unpacked/$file" || true)
      [ "$lf" -gt 0 ] && [ "$lf" -eq "$crlf" ] || fail "$file has line ends without CR ($crlf of $lf with CR)"
    done
    # One line end on the standard input answers the command interpreter's pause.
    (cd "$work/unpacked" && echo | "$@" nahodny_playlist.exe > out.txt) || fail "exit status $?"
    check_listing "$work/unpacked/out.txt"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
