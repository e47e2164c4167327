// SPDX-License-Identifier: MIT
#include "poradie.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lcg15.h"
#include "platform.h"
#include "poradie_skenom.h"

namespace nahodny_playlist {
namespace {

// The whole order of `pocet` songs, as a poradie draws it.
std::vector<std::int32_t> poradie_pre(std::int32_t pocet, const zdroj_nahody& zdroj) {
  poradie prehravanie(pocet, zdroj);
  std::vector<std::int32_t> vysledok(static_cast<std::size_t>(pocet));
  for (std::int32_t& index : vysledok) index = prehravanie.dalsie();
  return vysledok;
}

bool je_permutacia(std::vector<std::int32_t> indexy) {
  std::sort(indexy.begin(), indexy.end());
  for (std::size_t k = 0; k < indexy.size(); ++k) {
    if (indexy[k] != static_cast<std::int32_t>(k)) return false;
  }
  return true;
}

TEST(NahodnePoradie, SameOrderDrawForDrawAsTheScan) {
  // The order keeps a bit per song instead of scanning the earlier places: it must draw exactly as the scan does.
  struct pripad {
    std::int32_t pocet;
    bool kniznicny;  // the C library's rand, from one seed, instead of a 15-bit generator of the test's own
    int max;         // the source's largest value
    const char* preco;
  };
  const pripad pripady[] = {
      {1, false, 0x7fff, "one song: one draw"},
      {2, false, 0x7fff, "two songs"},
      {3, false, 0x7fff, "the example's count"},
      {5, false, 0x7fff, "a count that does not divide the range"},
      {16, false, 0x7fff, "a power of two"},
      {100, false, 0x7fff, "more than a word of bits"},
      {1000, false, 0x7fff, "many redraws near the end"},
      {4097, false, 0x7fff, "one past a power of two"},
      {300, false, 0xff, "more songs than the source has values: draws combined"},
      {3, true, RAND_MAX, "the C library's rand, three songs"},
      {50, true, RAND_MAX, "the C library's rand, fifty songs"},
      {777, true, RAND_MAX, "the C library's rand, a count that divides nothing"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    test::lcg15 generator;
    const std::function<int()> dalsie = [&] { return p.kniznicny ? std::rand() : generator() & p.max; };
    long long volania_poradia = 0;
    const zdroj_nahody zdroj{[&] {
                               ++volania_poradia;
                               return dalsie();
                             },
                             p.max};
    std::srand(7);
    const std::vector<std::int32_t> vytiahnute = poradie_pre(p.pocet, zdroj);
    std::srand(7);
    generator = test::lcg15{};
    long long volania_skenu = 0;
    EXPECT_EQ(vytiahnute, test::poradie_skenom(p.pocet, dalsie, p.max, volania_skenu));
    EXPECT_EQ(volania_poradia, volania_skenu) << "the same number of draws";
  }
}

TEST(NahodnePoradie, IsAPermutation) {
  for (const std::int32_t pocet : {2, 10, 12345, 40000}) {
    SCOPED_TRACE(pocet);
    const auto indexy = poradie_pre(pocet, zdroj_nahody{test::lcg15{}, test::lcg15::kNajviac});
    EXPECT_EQ(indexy.size(), static_cast<std::size_t>(pocet));
    EXPECT_TRUE(je_permutacia(indexy));
  }
}

TEST(NahodnePoradie, CountsOfZeroAndOne) {
  int tahy = 0;
  const zdroj_nahody zdroj{[&] {
                             ++tahy;
                             return 12345;
                           },
                           0x7fff};
  EXPECT_TRUE(poradie_pre(0, zdroj).empty());
  EXPECT_EQ(tahy, 0) << "a count of 0 draws nothing";
  EXPECT_EQ(poradie_pre(1, zdroj), std::vector<std::int32_t>{0});
  EXPECT_EQ(tahy, 1) << "a count of 1 draws once";
}

TEST(Vytiahni, CombinesDrawsOnlyWhenOneCannotCoverTheCount) {
  struct pripad {
    std::int32_t pocet;
    std::vector<int> tahy;
    std::int32_t ocakavane;
    const char* preco;
  };
  // A source with max 9 gives one decimal digit per call.
  const pripad pripady[] = {
      {7, {9}, 2, "one draw, modulo the count"},
      {10, {9}, 9, "a count of max + 1 still takes one draw"},
      {11, {4, 2}, 42 % 11, "one past max + 1 takes two draws, the first most significant"},
      {100, {4, 2}, 42, "two digits cover up to 100"},
      {101, {1, 2, 3}, 123 % 101, "three digits past 100"},
      {2147483647,
       {9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
       static_cast<std::int32_t>(9999999999 % 2147483647),
       "the largest count"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    std::size_t k = 0;
    const zdroj_nahody zdroj{[&] { return p.tahy.at(k++); }, 9};
    EXPECT_EQ(vytiahni(p.pocet, zdroj), p.ocakavane);
    EXPECT_EQ(k, p.tahy.size()) << "draws used";
  }
}

// The reduction must be exactly `%` for every number a draw can make: the divisors that sit at the edges of the
// multiplier's rounding (powers of two and their neighbours, the largest counts) and, for each, the numbers at the
// edges of the quotients and of the range, and numbers spread over it.
TEST(ZvysokPoDeleni, EqualsTheRemainderForEveryCountAndNumber) {
  struct pripad {
    int bity;
    const char* preco;
  };
  const pripad pripady[] = {
      {15, "one call of a 15-bit source"},
      {30, "two calls of a 15-bit source"},
      {31, "one call of a 31-bit source, the program's on Linux"},
      {45, "three calls of a 15-bit source"},
      {62, "the most bits a draw can make"},
  };
  std::vector<std::int64_t> delitele = {1, 2, 3, 5, 7, 10, 1000, 1000000, 32767, 32768, 32769, RAND_MAX, 0x7FFFFFFF};
  for (int k = 2; k <= 30; ++k) {
    for (const std::int64_t posun : {-1, 0, 1}) delitele.push_back((std::int64_t{1} << k) + posun);
  }
  std::uint64_t stav = 12345;  // a 64-bit LCG for the numbers spread over the range
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const std::uint64_t koniec = std::uint64_t{1} << p.bity;
    for (const std::int64_t delitel_podpisany : delitele) {
      if (delitel_podpisany < 1 || delitel_podpisany > 0x7FFFFFFF) continue;
      SCOPED_TRACE("divisor " + std::to_string(delitel_podpisany));
      const zvysok_po_deleni zvysok(delitel_podpisany, p.bity);
      const auto d = static_cast<std::uint64_t>(delitel_podpisany);
      std::vector<std::uint64_t> cisla = {0, 1, koniec - 1, koniec - 2, koniec / 2};
      for (const std::uint64_t nasobok : {std::uint64_t{1}, std::uint64_t{2}, (koniec - 1) / d}) {
        for (const std::uint64_t posun : {std::uint64_t{0}, std::uint64_t{1}}) {
          if (nasobok * d - posun < koniec) cisla.push_back(nasobok * d - posun);
        }
      }
      for (int k = 0; k < 200; ++k) {
        stav = stav * 6364136223846793005U + 1442695040888963407U;
        cisla.push_back(stav % koniec);
      }
      for (const std::uint64_t x : cisla) {
        if (x >= koniec) continue;
        ASSERT_EQ(zvysok(x), x % d) << x;
      }
    }
  }
  EXPECT_THROW(zvysok_po_deleni(0, 31), std::invalid_argument) << "no remainder by 0";
  EXPECT_THROW(zvysok_po_deleni(std::int64_t{1} << 31, 31), std::invalid_argument) << "a count has 31 bits";
  EXPECT_THROW(zvysok_po_deleni(3, 63), std::invalid_argument) << "a draw makes at most 62 bits";
}

TEST(NahodnePoradie, CompletesCountsBeyondTheSourcesRange) {
  test::lcg15 generator;
  const zdroj_nahody maly{[&] { return generator() & 0xff; }, 0xff};
  EXPECT_TRUE(je_permutacia(poradie_pre(5000, maly)));
}

// A linear congruential generator of `bity` bits of state, whose period is all of its 2^bity states, giving
// the top `vystup` bits of its state: a runtime rand in small, whose draws of a large count reach only some
// indices.
struct male_lcg {
  unsigned bity;
  unsigned vystup;
  std::uint32_t stav = 1;
  int operator()() {
    stav = (stav * 5u + 1u) & ((1u << bity) - 1u);
    return static_cast<int>(stav >> (bity - vystup));
  }
};

TEST(NahodnePoradie, CompletesWhereDrawsCannotReachEveryIndexAndKeepsEveryOrderThatDrawsComplete) {
  struct pripad {
    unsigned bity;
    unsigned vystup;
    const char* preco;
  };
  const pripad pripady[] = {
      {6, 2, "64 states, 2 bits a call: up to 5 calls a draw"},
      {8, 3, "256 states, 3 bits a call: up to 3 calls a draw"},
      {10, 4, "1024 states, 4 bits a call"},
      {11, 1, "2048 states, one bit a call: a draw of many calls"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const std::uint64_t perioda = std::uint64_t{1} << p.bity;
    const int max = (1 << p.vystup) - 1;
    int dokoncene = 0;
    int nedokoncene = 0;
    for (std::int32_t pocet = 1; pocet <= 300; ++pocet) {
      SCOPED_TRACE("count " + std::to_string(pocet));
      male_lcg generator{p.bity, p.vystup};
      const std::vector<std::int32_t> indexy = poradie_pre(pocet, {std::ref(generator), max, {perioda}});
      EXPECT_TRUE(je_permutacia(indexy));
      // The draws alone: once a place has met a whole period of placed indices in a row, its draws repeat them,
      // and that order never completes.
      male_lcg model{p.bity, p.vystup};
      long long volania = 0;
      const std::vector<std::int32_t> len_tahy =
          test::poradie_skenom(pocet, std::ref(model), max, volania, static_cast<long long>(perioda));
      if (len_tahy.empty()) {
        ++nedokoncene;
      } else {
        ++dokoncene;
        EXPECT_EQ(indexy, len_tahy) << "an order that draws alone complete changed";
      }
    }
    // Both kinds of count occur, or the table shows nothing.
    EXPECT_GT(dokoncene, 0);
    EXPECT_GT(nedokoncene, 0);
  }
}

TEST(NahodnePoradie, OnceTheDrawsRepeatOnlyPlacedIndicesADrawTakesTheNextFreeIndexAfterIt) {
  struct pripad {
    std::vector<int> hodnoty;  // the source's values, over and over: its period
    std::vector<std::int32_t> ocakavane;
    long long volania;
    const char* preco;
  };
  // Four songs from a source of the values 0 and 1: two calls a draw, the first the most significant.
  const pripad pripady[] = {
      {{0, 1}, {1, 2, 3, 0}, 8, "every draw is 1: after it, and round past the last"},
      {{1, 1, 0, 0},
       {3, 0, 1, 2},
       10,
       "the draws 3, 0, 3, 0, ...: the third place draws twice, a whole period, before it takes the index after its "
       "last draw"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    long long volania = 0;
    const zdroj_nahody zdroj{
        [&] { return p.hodnoty[static_cast<std::size_t>(volania++) % p.hodnoty.size()]; }, 1, {p.hodnoty.size()}};
    EXPECT_EQ(poradie_pre(4, zdroj), p.ocakavane);
    EXPECT_EQ(volania, p.volania);
  }
}

TEST(ZdrojNahody, RefusesASourceThatCouldNeverCompleteAnOrder) {
  struct pripad {
    std::function<int()> dalsie;
    int max;
    const char* preco;
  };
  const pripad pripady[] = {
      {[] { return 0; }, 0, "a largest value of 0 gives one value only"},
      {[] { return 0; }, -1, "a negative largest value"},
      {nullptr, 1, "no generator at all"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    EXPECT_THROW(zdroj_nahody(p.dalsie, p.max), std::invalid_argument);
  }
  EXPECT_EQ(zdroj_nahody([] { return 1; }, 1).max(), 1) << "two values are enough";
}

// What the program passes for std::rand and what its orders rest on. Where the period of rand is known, the order
// counts its failed draws against it, so it must be a true period (a multiple of the least one) of the generator
// that rand is, or an order that the draws alone complete could change: the Windows runtime's rand is the model
// lcg15. Where it is not known, one call must draw an index of any count, so that the draws alone complete every
// order.
TEST(RandProgramu, PeriodAndRangeAreWhatTheOrderCountsOn) {
  if constexpr (platform::kPeriodaRand == 0) {
    const zdroj_nahody zdroj{[] { return std::rand(); }, RAND_MAX};
    EXPECT_EQ(volania_na_tah(0x7fffffff, zdroj), 1) << "one call draws an index of the largest count";
  } else {
    // The runtime's rand from its starting state is the model, value for value.
    std::srand(1);
    test::lcg15 model;
    for (int k = 0; k < 100000; ++k) ASSERT_EQ(std::rand(), model()) << "call " << k;
    // n steps of the model take the state s to a * s + c (mod 2^32); after kPeriodaRand of them every state is back.
    struct krok {
      std::uint32_t a = 1;
      std::uint32_t c = 0;
    };
    krok po_n;
    krok po_2_na_k{214013u, 2531011u};
    for (std::uint64_t n = platform::kPeriodaRand; n != 0; n >>= 1) {
      if ((n & 1U) != 0) po_n = {po_n.a * po_2_na_k.a, po_2_na_k.a * po_n.c + po_2_na_k.c};
      po_2_na_k = {po_2_na_k.a * po_2_na_k.a, po_2_na_k.a * po_2_na_k.c + po_2_na_k.c};
    }
    EXPECT_TRUE(po_n.a == 1U && po_n.c == 0U) << "kPeriodaRand is no period of the runtime's rand";
  }
}

}  // namespace
}  // namespace nahodny_playlist
