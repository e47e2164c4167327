#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project where GoogleTest cannot be found, as on a machine that never installed it: in a mount namespace of
# its own (root: unshare -m), GoogleTest's headers, sources, libraries and CMake files are hidden under empty
# folders. Then
#   - a configure with the tests (BUILD_TESTING's default) stops with one line that names the package to install
#     and the switch that turns the tests off, and so does one that builds GoogleTest from its sources;
#   - with -DBUILD_TESTING=OFF the project configures, builds and installs (with DESTDIR, a prefix and the folders
#     of GNUInstallDirs given as a distribution gives them, which the installation follows);
#   - `cmake --workflow --preset example` builds the program and runs it on the example.
# Nothing is hidden outside the namespace.
#
#   bez_googletest.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

zlyhaj() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ -z "${NP_V_MENNOM_PRIESTORE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || zlyhaj "hiding GoogleTest needs a mount namespace of its own: run as root"
  exec unshare --mount --propagation private env NP_V_MENNOM_PRIESTORE=1 bash "$0" "$@"
fi

# Every folder of GoogleTest's, and every file of its libraries.
for priecinok in /usr/include/gtest /usr/include/gmock /usr/src/googletest /usr/src/gtest /usr/src/gmock \
                 /usr/lib/*/cmake/GTest /usr/lib/cmake/GTest; do
  [ -d "$priecinok" ] && mount -t tmpfs -o ro none "$priecinok"
done
for subor in /usr/lib/*/libgtest* /usr/lib/*/libgmock*; do
  [ -e "$subor" ] && mount --bind /dev/null "$subor"
done
[ ! -e /usr/include/gtest/gtest.h ] || zlyhaj "GoogleTest's headers are still there"
[ ! -e /usr/src/googletest/CMakeLists.txt ] || zlyhaj "GoogleTest's sources are still there"
echo "GoogleTest hidden"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# With the tests: configure stops, and says in one line what to do.
for volba in -DBUILD_TESTING=ON -DNP_GOOGLETEST_FROM_SOURCE=ON; do
  if cmake -S . -B "$work/s-testami" -G Ninja "$volba" > "$work/konfiguracia.txt" 2>&1; then
    zlyhaj "configured with the tests ($volba) though GoogleTest is not there"
  fi
  sprava=$(grep -A 1 '^CMake Error' "$work/konfiguracia.txt" | tail -n 1)
  echo "$volba: $sprava"
  grep -c 'The tests need GoogleTest' "$work/konfiguracia.txt" | grep -qx 1 || zlyhaj "no message on what is missing"
  echo "$sprava" | grep -q 'apt-get install [a-z-]*googletest\|apt-get install libgtest-dev' ||
    zlyhaj "the message names no package to install"
  echo "$sprava" | grep -q -- '-DBUILD_TESTING=OFF' || zlyhaj "the message does not say how to turn the tests off"
  # The line after the message is empty: the message is one line.
  grep -A 2 '^CMake Error' "$work/konfiguracia.txt" | sed -n 3p | grep -qx '' || zlyhaj "the message takes more lines"
  rm -rf "$work/s-testami"
done

# Without them: configures, builds and installs where a distribution puts things.
cmake -S . -B "$work/bez-testov" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/opt/np \
  -DCMAKE_INSTALL_DOCDIR=share/doc/np-dokumenty -DCMAKE_INSTALL_MANDIR=man -DCMAKE_INSTALL_BINDIR=programy > /dev/null
cmake --build "$work/bez-testov" > /dev/null
DESTDIR="$work/koren" cmake --install "$work/bez-testov" > /dev/null
for subor in programy/nahodny_playlist share/doc/np-dokumenty/README.md share/doc/np-dokumenty/examples/playlist.txt \
             man/man1/nahodny_playlist.1.gz man/sk/man1/nahodny_playlist.1.gz; do
  [ -f "$work/koren/opt/np/$subor" ] || zlyhaj "not installed where the folders given say: /opt/np/$subor"
done
# The installed documents name the example where it is once DESTDIR's tree is in place, not where DESTDIR put it.
for subor in share/doc/np-dokumenty/README.md man/man1/nahodny_playlist.1.gz; do
  zcat -f "$work/koren/opt/np/$subor" | sed 's/\\-/-/g' | grep "[\"']/opt/np/share/doc/np-dokumenty/examples/playlist.txt" > /dev/null ||
    zlyhaj "/opt/np/$subor does not name /opt/np/share/doc/np-dokumenty/examples/playlist.txt"
done
echo "built and installed without GoogleTest, into the folders given, and its documents name them"

# The README's first command.
rm -rf build/example
cmake --workflow --preset example | tail -n 4
[ ! -d build/example/tests ] || zlyhaj "the example configured the tests"
echo "the example ran without GoogleTest"
# Its build installs, as the README says any build does.
cmake --install build/example --prefix "$work/priklad" > /dev/null
for subor in bin/nahodny_playlist share/doc/nahodny-playlist/README.md share/man/man1/nahodny_playlist.1.gz; do
  [ -f "$work/priklad/$subor" ] || zlyhaj "the example's build installs no $subor"
done
echo "the example's build installs"
