#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the style: every C++ file as .clang-format lays it out, and src/ clean under .clang-tidy, which reads
# the real compile flags from the default build's compile database (configured here if it is not there yet).
# Exits non-zero on any difference or warning.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== clang-tidy"
[ -f build/default/compile_commands.json ] || cmake --preset default > /dev/null
# Only the sources that this platform compiles are in the database.
mapfile -t sources < <(git ls-files 'src/*.cpp' | grep -v '_windows\.cpp$')
clang-tidy -p build/default --quiet "${sources[@]}"
echo "style: clean"
