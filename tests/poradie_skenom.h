// SPDX-License-Identifier: MIT
// The play order built the plain way, with no part of the program's code: the reference that the order tests
// hold the program to, in the unit tests and end to end.
#ifndef NAHODNY_PLAYLIST_TESTS_PORADIE_SKENOM_H_
#define NAHODNY_PLAYLIST_TESTS_PORADIE_SKENOM_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace nahodny_playlist::test {

// The order that the scan gives: for each position in turn, draw an index, then scan every earlier position and
// draw again, the scan starting over, on a match. The scan matches exactly when an earlier position holds the
// index, so a table of the indices placed tells it at once: the same draws, in linear time. A draw is one call of
// `dalsie` (values 0 to `max`) modulo `pocet`; when `pocet` is larger than `max` + 1, as many calls as it takes
// for `max` + 1 to the power of their number to reach `pocet`, read as the digits of one number in base `max` + 1
// (the first the most significant), modulo `pocet`. Returns the order and leaves the number of calls in
// `volania`; returns an empty order when some position meets `najviac_obsadenych` placed indices in a row (0: no
// limit), so that an order the draws can never complete ends.
inline std::vector<std::int32_t> poradie_skenom(std::int32_t pocet, const std::function<int()>& dalsie, int max,
                                                long long& volania, long long najviac_obsadenych = 0) {
  volania = 0;
  const auto tahaj = [&] {
    const long long zaklad = static_cast<long long>(max) + 1;
    long long cislo = 0;
    long long rozsah = 1;
    do {
      cislo = cislo * zaklad + dalsie();
      rozsah *= zaklad;
      ++volania;
    } while (rozsah < pocet);
    return static_cast<std::int32_t>(cislo % pocet);
  };
  std::vector<std::int32_t> indexy(static_cast<std::size_t>(std::max(pocet, 0)));
  std::vector<bool> obsadene(indexy.size());
  for (std::int32_t& index : indexy) {
    index = tahaj();
    for (long long za_sebou = 1; obsadene[static_cast<std::size_t>(index)]; ++za_sebou) {
      if (za_sebou == najviac_obsadenych) return {};
      index = tahaj();
    }
    obsadene[static_cast<std::size_t>(index)] = true;
  }
  return indexy;
}

}  // namespace nahodny_playlist::test

#endif  // NAHODNY_PLAYLIST_TESTS_PORADIE_SKENOM_H_
