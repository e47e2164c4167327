#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the style: every C++ file as .clang-format lays it out, and every source file of src/ clean under
# .clang-tidy, which reads the real compile flags from a build's compile database (configured here if it is not
# there yet): the default build's for the Linux sources, the Windows build's (MinGW-w64) for the Windows ones.
# Exits non-zero on any difference or warning.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== clang-tidy"
[ -f build/default/compile_commands.json ] || cmake --preset default > /dev/null
[ -f build/windows/compile_commands.json ] || cmake --preset windows > /dev/null
# Each build's database holds only the sources that its platform compiles.
mapfile -t linux < <(git ls-files 'src/*.cpp' | grep -v '_windows\.cpp$')
mapfile -t windows < <(git ls-files 'src/*_windows.cpp')
clang-tidy -p build/default --quiet "${linux[@]}"
# The MinGW compiler's command says nothing of its target to clang, nor where its C++ library's headers are (clang
# would take the host's): the target, and the cross compiler's own headers in their order.
mingw_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++)
while read -r folder; do
  mingw_args+=("--extra-arg=-isystem$folder")
done < <(x86_64-w64-mingw32-g++-posix -std=c++20 -E -x c++ -v - < /dev/null 2>&1 |
  sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/s/^ \(.*\/c++.*\)$/\1/p')
[ "${#mingw_args[@]}" -gt 2 ] || { echo "no C++ headers of the MinGW-w64 compiler" >&2; exit 1; }
clang-tidy -p build/windows --quiet "${mingw_args[@]}" "${windows[@]}"
echo "style: clean"
