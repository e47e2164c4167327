// SPDX-License-Identifier: MIT
// The random play order.
#ifndef NAHODNY_PLAYLIST_PORADIE_H_
#define NAHODNY_PLAYLIST_PORADIE_H_

#include <cstdint>
#include <functional>
#include <span>

namespace nahodny_playlist {

// A source of pseudo-random numbers: every call of `dalsie` returns a value from 0 to `max`. The program
// passes a callable over std::rand and RAND_MAX, never seeded, so a file gives the same order on every run with
// the same C library (the Linux and the Windows builds give different orders).
class zdroj_nahody {
 public:
  // Throws std::invalid_argument when `dalsie` is empty or `max` is below 1: a source of a single value could
  // never complete an order of two songs.
  zdroj_nahody(std::function<int()> dalsie, int max);

  [[nodiscard]] int dalsie() const { return dalsie_(); }
  [[nodiscard]] int max() const { return max_; }

 private:
  std::function<int()> dalsie_;
  int max_;
};

// One draw of an index from 0 to `pocet` - 1 (`pocet` > 0). When `pocet` is at most `zdroj.max()` + 1 this is
// exactly one call reduced modulo `pocet`; a larger `pocet` could never be covered by one call, so as many
// successive calls as it takes are combined into one number (each a digit in base `zdroj.max()` + 1, the first
// the most significant) and that number is reduced modulo `pocet`.
std::int32_t vytiahni(std::int32_t pocet, const zdroj_nahody& zdroj);

// Fills `poradie` (at most 2^31 - 1 places) with a random order of the indices 0 to its size - 1, each exactly
// once. Position by position it draws an index and draws again while that index already has an earlier
// position, so with the same source it gives the same order, draw for draw, as a scan of the earlier positions
// would; the check costs O(1), not a scan.
void nahodne_poradie(std::span<std::int32_t> poradie, const zdroj_nahody& zdroj);

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PORADIE_H_
