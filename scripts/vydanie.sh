#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a release: the Debian package and the Windows zip, from a clean build of each, into build/vydanie/
# with SHA256SUMS beside them. Unless SOURCE_DATE_EPOCH is set, the packages are dated with the first entry of
# packaging/changelog.Debian.in (the build takes it), so that a release of the same sources comes out the same
# from a clone and from an export of them (`git archive`), wherever and whenever it is made.
set -euo pipefail
cd "$(dirname "$0")/.."

export WINEDEBUG=-all

rm -rf build/release build/windows-release build/vydanie
cmake --workflow --preset deb
cmake --workflow --preset windows-zip

mkdir -p build/vydanie
cp build/release/*.deb build/windows-release/*.zip build/vydanie/
(cd build/vydanie && sha256sum -- *.deb *.zip > SHA256SUMS)
ls -l build/vydanie
cat build/vydanie/SHA256SUMS
