// SPDX-License-Identifier: MIT
// The random play order.
#ifndef NAHODNY_PLAYLIST_PORADIE_H_
#define NAHODNY_PLAYLIST_PORADIE_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "generator_rand.h"

namespace nahodny_playlist {

// A number of calls of a source after which its values always repeat (the period of its generator's state, or a
// multiple of it); 0: not known.
struct perioda_zdroja {
  std::uint64_t volania = 0;
};

// A source of pseudo-random numbers: every call of `dalsie` returns a value from 0 to `max`. The program passes
// a generator_rand (generator_rand.h: the values of std::rand, never seeded), so a file gives the same order on
// every run with the same C library (the Linux and the Windows builds give different orders).
class zdroj_nahody {
 public:
  // `perioda`: when the values repeat, if that is known. Throws std::invalid_argument when `dalsie` is empty or `max`
  // is below 1: a source of a single value could never complete an order of two songs.
  zdroj_nahody(std::function<int()> dalsie, int max, perioda_zdroja perioda = {});
  // The program's source: `generator` (which must outlive it) and RAND_MAX, called directly: through a
  // std::function the program takes 1.10 times as long at 10^5 songs and 1.08 times at 10^6.
  explicit zdroj_nahody(generator_rand& generator, perioda_zdroja perioda = {});

  [[nodiscard]] int dalsie() const { return generator_ != nullptr ? (*generator_)() : dalsie_(); }
  [[nodiscard]] int max() const { return max_; }
  [[nodiscard]] std::uint64_t perioda() const { return perioda_.volania; }

 private:
  std::function<int()> dalsie_;
  generator_rand* generator_ = nullptr;  // null: dalsie_
  int max_;
  perioda_zdroja perioda_;
};

// How many calls of `zdroj` one draw of an index from 0 to `pocet` - 1 takes: 1 when `pocet` is at most
// `zdroj.max()` + 1, else as many as it takes for `zdroj.max()` + 1 to that power to reach `pocet`.
int volania_na_tah(std::int32_t pocet, const zdroj_nahody& zdroj);

// One draw of an index from 0 to `pocet` - 1 (`pocet` > 0): volania_na_tah successive calls read as the digits of
// one number in base `zdroj.max()` + 1, the first the most significant, reduced modulo `pocet` (one call: its
// value modulo `pocet`).
std::int32_t vytiahni(std::int32_t pocet, const zdroj_nahody& zdroj);

// The random play order of `pocet` songs, drawn one song at a time as it is listed. For each place in turn it
// draws an index and draws again while that index already has an earlier place, so with the same source it
// gives the same order, draw for draw, as a scan of the earlier places would; it keeps one bit per index, not
// the order, and the check costs O(1), not a scan.
//
// That alone never ends where the draws cannot reach some index. A draw of several calls reads successive
// values of one generator, so it gives only what the generator's states lead to: the Windows runtime's rand, a
// 32-bit state read 15 bits a call, draws two calls at a time from 2^31 states, which give 942,899,200 of the
// 2^30 numbers that two calls might. When the source's period is known, the draws of an order repeat with the
// period (counted in draws) that it gives; so once that many draws in a row have all met indices already placed,
// every later draw would too. From then on, for the rest of the order, a draw that meets a placed index takes the
// next free index after it (going round past the last). An order that the draws alone complete is never changed,
// and every order completes.
class poradie {
 public:
  // An order of the indices 0 to `pocet` - 1 (`pocet` >= 0), none drawn yet, to be drawn from `zdroj`, which
  // must outlive it. Takes `pocet` / 8 bytes of bits, all clear; a large count gets them from the system as
  // pages of zeros, which take memory only once a draw marks a bit in them. Throws std::bad_alloc when they do
  // not fit in memory.
  poradie(std::int32_t pocet, const zdroj_nahody& zdroj);

  // The index of the next place (fewer than `pocet` drawn so far): one not drawn before.
  std::int32_t dalsie();

 private:
  struct uvolni {
    void operator()(std::uint64_t* bity) const;
  };

  // The first free index from `index` on, going round past the last (some index is free).
  [[nodiscard]] std::int32_t volny_od(std::int32_t index) const;

  std::int32_t pocet_;
  const zdroj_nahody& zdroj_;
  std::uint64_t perioda_tahov_ = 0;  // draws after which they repeat; 0: not known
  bool dorovnava_ = false;           // the draws alone can place no more: a placed draw takes the next free index
  std::unique_ptr<std::uint64_t[], uvolni> vytiahnute_;  // bit k % 64 of word k / 64: index k has its place
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PORADIE_H_
