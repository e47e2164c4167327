#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every test that depends on timing (the wait's on a pseudo-terminal, the output's to slow or full readers,
# the memory's read while the program runs) N times in a row beside twice as many busy loops as the machine has
# cores, and says how many runs failed and which tests failed how often. Usage: scripts/zataz.sh N [BUILD_FOLDER]
# (build/default unless given; build it first, e.g. cmake --workflow --preset test). The output of each failed
# run is kept in BUILD_FOLDER/zataz/run-K.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

pocet=${1:?usage: scripts/zataz.sh N [BUILD_FOLDER]}
priecinok=${2:-build/default}
testy="$priecinok/tests/e2e_tests"
filter='Pauza*:Vystup*:Pamat*'
[[ -x $testy ]] || { echo "no $testy: build it first" >&2; exit 2; }

slucky=()
ukonci_slucky() {
  for pid in "${slucky[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap ukonci_slucky EXIT
jadra=$(nproc)
for ((k = 0; k < 2 * jadra; ++k)); do
  (while :; do :; done) &
  slucky+=("$!")
done
echo "== $pocet runs of $filter beside $((2 * jadra)) busy loops ($jadra cores)"

zaznamy="$priecinok/zataz"
rm -rf "$zaznamy"
mkdir -p "$zaznamy"
zlyhania=$(mktemp)
zlyhane_behy=0
for ((beh = 1; beh <= pocet; ++beh)); do
  vystup=$("$testy" --gtest_filter="$filter" 2>&1) && stav=0 || stav=$?
  zlyhane=$(grep -E '^\[  FAILED  \] [^ ]+' <<<"$vystup" | grep -v ' listed below' | awk '{print $4}' | sort -u || true)
  if [[ $stav -ne 0 ]]; then
    zlyhane_behy=$((zlyhane_behy + 1))
    [[ -n $zlyhane ]] || zlyhane="(status $stav, no test named)"
    printf '%s\n' "$zlyhane" >>"$zlyhania"
    printf '%s\n' "$vystup" >"$zaznamy/run-$beh.txt"
    echo "run $beh: failed: $(tr '\n' ' ' <<<"$zlyhane")"
  else
    echo "run $beh: passed"
  fi
done
echo "== $zlyhane_behy of $pocet runs failed"
if [[ -s $zlyhania ]]; then
  echo "== failures by test (count, test)"
  sort "$zlyhania" | uniq -c | sort -rn
  echo "== the failed runs' output: $zaznamy"
fi
rm -f "$zlyhania"
[[ $zlyhane_behy -eq 0 ]]
