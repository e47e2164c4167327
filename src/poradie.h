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
  // std::function the program takes 1.10 times as long at 10^5 songs and 1.08 times at 10^6 (measured for 1.6.0,
  // warm runs, on a processor that was not recorded).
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

// x % d by a multiplication and a shift, for every x below 2^`bity` (at most 62) and one d from 1 to 2^31 - 1:
// with l = ceil(log2 d) and m = ceil(2^(bity + l) / d), x / d is (x * m) >> (bity + l) exactly, since
// m * d - 2^(bity + l) < d <= 2^l (the condition of Granlund and Montgomery, "Division by invariant integers using
// multiplication", 1994). On the AMD EPYC it was measured on (2 cores pinned, warm runs) its division is fast: with
// `%` instead the program took 0.99 of the time at 10^5 songs and 0.97 at 10^6 (1.03 at 10^4 without the thread).
class zvysok_po_deleni {
 public:
  // Throws std::invalid_argument when `delitel` is not from 1 to 2^31 - 1 or `bity` not from 0 to 62.
  zvysok_po_deleni(std::int64_t delitel, int bity);

  [[nodiscard]] std::uint64_t operator()(std::uint64_t x) const { return x - podiel(x) * delitel_; }

 private:
  [[nodiscard]] std::uint64_t podiel(std::uint64_t x) const;

  std::uint64_t delitel_;
  std::uint64_t nasobok_;  // m, below 2^63
  int posun_;              // bity + l, at most 93
};

// One draw of an index from 0 to `pocet` - 1 (`pocet` > 0): volania_na_tah successive calls read as the digits of
// one number in base `zdroj.max()` + 1, the first the most significant, reduced modulo `pocet` (one call: its
// value modulo `pocet`). What a draw needs of the count is worked out once, when it is made.
class tah {
 public:
  tah(std::int32_t pocet, const zdroj_nahody& zdroj);

  [[nodiscard]] std::int32_t operator()() const {
    // The number is below zaklad^volania, which is below 2^31 * zaklad <= 2^62.
    auto hodnota = static_cast<std::uint64_t>(zdroj_.dalsie());
    for (int volanie = volania_; volanie > 1; --volanie) {
      hodnota = hodnota * zaklad_ + static_cast<std::uint64_t>(zdroj_.dalsie());
    }
    return static_cast<std::int32_t>(zvysok_(hodnota));
  }

  [[nodiscard]] int volania() const { return volania_; }

 private:
  const zdroj_nahody& zdroj_;
  int volania_;
  std::uint64_t zaklad_;
  zvysok_po_deleni zvysok_;
};

// One draw, as a tah made for it draws it.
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
  tah tah_;
  std::uint64_t perioda_tahov_ = 0;  // draws after which they repeat; 0: not known
  bool dorovnava_ = false;           // the draws alone can place no more: a placed draw takes the next free index
  std::unique_ptr<std::uint64_t[], uvolni> vytiahnute_;  // bit k % 64 of word k / 64: index k has its place
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PORADIE_H_
