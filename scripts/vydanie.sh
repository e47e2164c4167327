#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a release: the Debian package and the Windows zip, from a clean build of each, into build/vydanie/
# with SHA256SUMS beside them. SOURCE_DATE_EPOCH defaults to the time of the last commit, so that a release
# of the same commit comes out the same.
set -euo pipefail
cd "$(dirname "$0")/.."

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"
export WINEDEBUG=-all

rm -rf build/release build/windows-release build/vydanie
cmake --workflow --preset deb
cmake --workflow --preset windows-zip

mkdir -p build/vydanie
cp build/release/*.deb build/windows-release/*.zip build/vydanie/
(cd build/vydanie && sha256sum -- *.deb *.zip > SHA256SUMS)
ls -l build/vydanie
cat build/vydanie/SHA256SUMS
