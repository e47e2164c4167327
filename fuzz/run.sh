#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz target and fuzzes the playlist reader for SECONDS (default 60).
# New inputs that widen coverage are kept in build/fuzz/corpus; fuzz/corpus stays as committed.
# A crash leaves its input as build/fuzz/crash-*: copy it into fuzz/regresie so the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
sekundy="${1:-60}"

cmake --workflow --preset fuzz
mkdir -p build/fuzz/corpus
zdroje=(fuzz/corpus)
[ -d fuzz/regresie ] && zdroje+=(fuzz/regresie)
build/fuzz/reader_fuzz -max_total_time="$sekundy" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/ build/fuzz/corpus "${zdroje[@]}"
