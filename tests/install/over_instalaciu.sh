#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks an installed nahodny_playlist: runs it in a folder that holds only the example playlist and checks
# that the listing holds every song of the example exactly once.
#
#   over_instalaciu.sh prefix BUILD_DIR EXAMPLE    cmake --install into a temporary prefix: exactly the files of
#                                                  subory_prefixu.txt, upstream's
#   over_instalaciu.sh deb    PACKAGE_DIR EXAMPLE  the .deb holds exactly the files of subory_balika.txt; dpkg -i
#                                                  it, run it from the PATH, dpkg -r it
#   over_instalaciu.sh zip    PACKAGE_DIR EXAMPLE EMULATOR...
#                                                  unpack the Windows zip into an empty folder, check that it
#                                                  unpacked into one folder of its own name, run it there
#
# Installing the .deb needs root: run by another user, the deb mode says so and exits 77, which CTest reports as
# a skipped test.
set -euo pipefail
# (Under pipefail a pipe's reader reads all its input: `grep -q` or `head` that stop early could end its writer
# by SIGPIPE, and the pipe would fail.)

rezim=$1
zdroj=$2
priklad=$3
shift 3

docasny=$(mktemp -d)
uprac() { rm -rf "$docasny"; }
trap uprac EXIT

# The expected lists of files lie beside this script, the project two folders up.
ocakavane=$(cd "$(dirname "$0")" && pwd)
koren=$(cd "$ocakavane/../.." && pwd)

# The files and links under a folder, one path a line relative to it, sorted.
subory() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

zlyhaj() {
  echo "FAIL: $*" >&2
  exit 1
}

# One line per song of a playlist file: performer|title|minutes:seconds.
pesnicky_suboru() {
  tr -d '\r' < "$1" | awk 'NR == 1 { n = $1; next }
    (NR - 2) % 3 == 0 { kto = $0 } (NR - 2) % 3 == 1 { co = $0 }
    (NR - 2) % 3 == 2 && (NR - 2) / 3 < n { s = $1 + 0; print kto "|" co "|" int(s / 60) ":" s % 60 }' | sort
}

# The same lines read back from a listing.
pesnicky_vypisu() {
  tr -d '\r' < "$1" | awk 'sub(/^meno interpreta: /, "") { kto = $0 } sub(/^meno pesnicky: /, "") { co = $0 }
    sub(/^dlzka skladby: /, "") { print kto "|" co "|" $0 }' | sort
}

# The installed documentation names the folders of its own installation, and every file it names is installed: the
# files that the installed README lists (`- ` and a name in backquotes, within the documentation folder), and the
# paths of documentation folders (`.../share/doc/...`) that it and the manual pages name, each of which must be
# under `koren` (where the installation's prefix is: a temporary prefix, or /usr for the package) and installed;
# the example's path, there, in each. `dokumenty` is the documentation folder under `koren`. Only the package has
# the Debian package's own files, and only its README names dpkg.
over_dokumenty() {
  local koren=$1 dokumenty=$2 nazov pocet=0 stranka
  while read -r nazov; do
    [ -e "$dokumenty/$nazov" ] || zlyhaj "the installed README lists $nazov, which is not in $dokumenty"
    pocet=$((pocet + 1))
  done < <(sed -n 's/^- `\([^`]*\)`.*/\1/p' "$dokumenty/README.md")
  [ "$pocet" -gt 0 ] || zlyhaj "the installed README lists no file"
  for stranka in "$dokumenty/README.md" "$koren/share/man/man1/nahodny_playlist.1.gz" \
                 "$koren/share/man/sk/man1/nahodny_playlist.1.gz"; do
    zcat -f "$stranka" | sed 's/\\-/-/g' | grep -F "$dokumenty/examples/playlist.txt" > /dev/null ||
      zlyhaj "$stranka does not name the installed example, $dokumenty/examples/playlist.txt"
    while read -r nazov; do
      case "$nazov" in
        "$koren"/*) ;;
        *) zlyhaj "$stranka names $nazov, outside its installation in $koren" ;;
      esac
      [ -e "$nazov" ] || zlyhaj "$stranka names $nazov, which is not installed"
      pocet=$((pocet + 1))
    done < <(zcat -f "$stranka" | sed 's/\\-/-/g' | grep -o '/[^ `'"'"'"]*/share/doc/[^ `'"'"'"]*' | sed 's/[.]*$//' |
             sort -u)
  done
  if [ "$koren" != /usr ]; then
    [ ! -e "$koren/share/lintian" ] || zlyhaj "an installation into a prefix has share/lintian"
    if grep -q dpkg "$dokumenty/README.md"; then
      zlyhaj "the README of an installation into a prefix names dpkg"
    fi
  fi
  echo "the installed documentation names only installed files of its installation ($pocet names)"
}

over_vypis() {
  local vystup=$1
  local pocet
  pocet=$(tr -d '\r' < "$priklad" | head -n 1)
  grep -qx "pocet pesniciek v playliste je :$pocet" <(tr -d '\r' < "$vystup") || zlyhaj "no count line in $vystup"
  [ "$(pesnicky_suboru "$priklad" | wc -l)" -eq "$pocet" ] || zlyhaj "cannot read the songs of $priklad"
  diff <(pesnicky_suboru "$priklad") <(pesnicky_vypisu "$vystup") || zlyhaj "the listing differs from the example"
  echo "listed all $pocet songs of the example once"
}

case "$rezim" in
  prefix)
    cmake --install "$zdroj" --prefix "$docasny/pre-fix"
    dokumenty="$docasny/pre-fix/share/doc/nahodny-playlist"
    # Upstream's files alone: the Debian package's own (its copyright file, its changelog)
    # are not installed into a prefix.
    diff "$ocakavane/subory_prefixu.txt" <(subory "$docasny/pre-fix") ||
      zlyhaj "the files installed into a prefix are not those of tests/install/subory_prefixu.txt (< expected, > installed)"
    echo "installed the $(wc -l < "$ocakavane/subory_prefixu.txt") files expected"
    [ -x "$docasny/pre-fix/bin/nahodny_playlist" ] || zlyhaj "no bin/nahodny_playlist"
    cmp "$koren/LICENSE" "$dokumenty/LICENSE" || zlyhaj "the installed LICENSE is not the project's"
    cmp "$koren/CHANGELOG.md" "$dokumenty/CHANGELOG.md" || zlyhaj "the installed CHANGELOG.md is not the project's"
    cmp "$priklad" "$dokumenty/examples/playlist.txt" || zlyhaj "no example playlist in $dokumenty/examples"
    over_dokumenty "$docasny/pre-fix" "$dokumenty"
    # The manual pages carry the version of the installed README's heading, which is the project's.
    verzia=$(sed -n '1s/^# nahodny_playlist \([^ ]*\)$/\1/p' "$dokumenty/README.md")
    [ -n "$verzia" ] || zlyhaj "no version on the first line of the installed README"
    for stranka in man/man1 man/sk/man1; do
      zcat "$docasny/pre-fix/share/$stranka/nahodny_playlist.1.gz" |
        grep "^\.TH NAHODNY_PLAYLIST 1 [^ ]* \"nahodny_playlist $verzia\" " > /dev/null ||
        zlyhaj "no manual page of version $verzia in share/$stranka"
    done
    mkdir "$docasny/run"
    cp "$dokumenty/examples/playlist.txt" "$docasny/run/"
    (cd "$docasny/run" && "$docasny/pre-fix/bin/nahodny_playlist" < /dev/null > out.txt) || zlyhaj "exit status $?"
    over_vypis "$docasny/run/out.txt"
    ;;
  deb)
    baliky=("$zdroj"/*.deb)
    [ ${#baliky[@]} -eq 1 ] && [ -f "${baliky[0]}" ] || zlyhaj "expected one .deb in $zdroj"
    # The package's files: upstream's, less LICENSE and CHANGELOG.md, with the package's own in their place.
    dpkg-deb -x "${baliky[0]}" "$docasny/balik"
    diff "$ocakavane/subory_balika.txt" <(subory "$docasny/balik") ||
      zlyhaj "the package's files are not those of tests/install/subory_balika.txt (< expected, > in the package)"
    echo "the package holds the $(wc -l < "$ocakavane/subory_balika.txt") files expected"
    dokumenty="$docasny/balik/usr/share/doc/nahodny-playlist"
    gzip -t "$dokumenty/changelog.gz" || zlyhaj "changelog.gz is no gzip file"
    zcat "$dokumenty/changelog.gz" | sed -n 1p | grep '^nahodny-playlist (' > /dev/null ||
      zlyhaj "the package's changelog.gz is no Debian changelog"
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$dokumenty/copyright" ||
      zlyhaj "the copyright file is not machine-readable"
    if [ "$(id -u)" -ne 0 ]; then
      echo "SKIP: installing the .deb (dpkg -i) needs root; run the install tests as root to test it"
      exit 77
    fi
    dpkg -i "${baliky[0]}"
    trap 'dpkg -r nahodny-playlist > /dev/null; uprac' EXIT
    program=$(command -v nahodny_playlist) || zlyhaj "nahodny_playlist is not on the PATH"
    echo "installed as $program"
    over_dokumenty /usr /usr/share/doc/nahodny-playlist
    mkdir "$docasny/run"
    cp "$priklad" "$docasny/run/playlist.txt"
    (cd "$docasny/run" && nahodny_playlist < /dev/null > out.txt) || zlyhaj "exit status $?"
    over_vypis "$docasny/run/out.txt"
    ;;
  zip)
    zipy=("$zdroj"/*.zip)
    [ ${#zipy[@]} -eq 1 ] && [ -f "${zipy[0]}" ] || zlyhaj "expected one .zip in $zdroj"
    # Everything in one folder named after the zip, so that unpacking it "here" scatters nothing.
    priecinok=$(basename "${zipy[0]}" .zip)
    cudzie=$(cmake -E tar tf "${zipy[0]}" | grep -v "^$priecinok/." || true)
    [ -z "$cudzie" ] || zlyhaj "entries of the zip outside its folder $priecinok/: $cudzie"
    mkdir "$docasny/unpacked"
    (cd "$docasny/unpacked" && cmake -E tar xf "${zipy[0]}")
    [ "$(ls -A "$docasny/unpacked")" = "$priecinok" ] || zlyhaj "the zip unpacks into more than $priecinok"
    rozbaleny="$docasny/unpacked/$priecinok"
    for subor in nahodny_playlist.exe playlist.txt NAVOD.txt LICENSE.txt LICENSE-THIRD-PARTY.txt CHANGELOG.txt; do
      [ -f "$rozbaleny/$subor" ] || zlyhaj "no $subor in the zip's folder"
    done
    # Every text for Windows has CR LF line ends, and no line end without its CR.
    for subor in playlist.txt NAVOD.txt LICENSE.txt LICENSE-THIRD-PARTY.txt CHANGELOG.txt; do
      lf=$(tr -cd '\n' < "$rozbaleny/$subor" | wc -c)
      crlf=$(grep -c $'\r$' "$rozbaleny/$subor" || true)
      [ "$lf" -gt 0 ] && [ "$lf" -eq "$crlf" ] || zlyhaj "$subor has line ends without CR ($crlf of $lf with CR)"
    done
    # One line end on the standard input answers the command interpreter's pause.
    (cd "$rozbaleny" && echo | "$@" nahodny_playlist.exe > out.txt) || zlyhaj "exit status $?"
    over_vypis "$rozbaleny/out.txt"
    ;;
  *)
    zlyhaj "unknown mode $rezim"
    ;;
esac
