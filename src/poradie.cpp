// SPDX-License-Identifier: MIT
// The random play order: the draws, and the bits that tell which songs are listed.
#include "poradie.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace nahodny_playlist {

zdroj_nahody::zdroj_nahody(std::function<int()> dalsie, int max, perioda_zdroja perioda)
    : dalsie_(std::move(dalsie)), max_(max), perioda_(perioda) {
  if (!dalsie_) throw std::invalid_argument("zdroj_nahody: no generator");
  if (max_ < 1) throw std::invalid_argument("zdroj_nahody: the largest value must be at least 1");
}

zdroj_nahody::zdroj_nahody(generator_rand& generator, perioda_zdroja perioda)
    : generator_(&generator), max_(RAND_MAX), perioda_(perioda) {}

int volania_na_tah(std::int32_t pocet, const zdroj_nahody& zdroj) {
  const auto zaklad = static_cast<std::uint64_t>(zdroj.max()) + 1;
  // rozsah < pocet <= 2^31 before each step and zaklad <= 2^31, so nothing here overflows 64 bits.
  int volania = 1;
  for (std::uint64_t rozsah = zaklad; rozsah < static_cast<std::uint64_t>(pocet); rozsah *= zaklad) ++volania;
  return volania;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): made by tah alone, and by the table test
zvysok_po_deleni::zvysok_po_deleni(std::int64_t delitel, int bity) : delitel_(static_cast<std::uint64_t>(delitel)) {
  if (delitel < 1 || delitel > 0x7FFFFFFF) throw std::invalid_argument("zvysok_po_deleni: the divisor is out of range");
  if (bity < 0 || bity > 62) throw std::invalid_argument("zvysok_po_deleni: the numbers are out of range");
  posun_ = bity + static_cast<int>(std::bit_width(delitel_ - 1));
  // m = ceil(2^posun_ / d) by long division, a bit at a time: the quotient stays below 2^63, the remainder below d.
  std::uint64_t podiel = 0;
  std::uint64_t zvysok = 1;
  for (int bit = 0; bit <= posun_; ++bit) {
    if (bit > 0) {
      podiel <<= 1;
      zvysok <<= 1;
    }
    if (zvysok >= delitel_) {
      zvysok -= delitel_;
      podiel |= 1;
    }
  }
  nasobok_ = podiel + (zvysok != 0 ? 1 : 0);
}

std::uint64_t zvysok_po_deleni::podiel(std::uint64_t x) const {
#ifdef __SIZEOF_INT128__
  __extension__ using dvojite = unsigned __int128;
  return static_cast<std::uint64_t>((static_cast<dvojite>(x) * nasobok_) >> posun_);
#else
  // The 128-bit product from four of 32 by 32 bits.
  constexpr std::uint64_t kDolnych = 0xFFFFFFFF;
  const std::uint64_t x0 = x & kDolnych;
  const std::uint64_t x1 = x >> 32;
  const std::uint64_t m0 = nasobok_ & kDolnych;
  const std::uint64_t m1 = nasobok_ >> 32;
  const std::uint64_t stredny = (x0 * m0 >> 32) + (x1 * m0 & kDolnych) + (x0 * m1 & kDolnych);
  const std::uint64_t dolne = (stredny << 32) | (x0 * m0 & kDolnych);
  const std::uint64_t horne = x1 * m1 + (x1 * m0 >> 32) + (x0 * m1 >> 32) + (stredny >> 32);
  if (posun_ >= 64) return horne >> (posun_ - 64);
  return posun_ == 0 ? dolne : (horne << (64 - posun_)) | (dolne >> posun_);
#endif
}

namespace {

// The bits of every number that a draw of `volania` calls of `zdroj` can make.
int bity_tahu(int volania, const zdroj_nahody& zdroj) {
  const auto zaklad = static_cast<std::uint64_t>(zdroj.max()) + 1;
  std::uint64_t najvacsie = 1;
  for (int volanie = 0; volanie < volania; ++volanie) najvacsie *= zaklad;
  return static_cast<int>(std::bit_width(najvacsie - 1));
}

}  // namespace

tah::tah(std::int32_t pocet, const zdroj_nahody& zdroj)
    : zdroj_(zdroj),
      volania_(volania_na_tah(pocet, zdroj)),
      zaklad_(static_cast<std::uint64_t>(zdroj.max()) + 1),
      zvysok_(std::max<std::int32_t>(pocet, 1), bity_tahu(volania_, zdroj)) {}

std::int32_t vytiahni(std::int32_t pocet, const zdroj_nahody& zdroj) { return tah{pocet, zdroj}(); }

// The bits come from calloc (below), so they go back to free.
void poradie::uvolni::operator()(std::uint64_t* bity) const {
  std::free(bity);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
}

poradie::poradie(std::int32_t pocet, const zdroj_nahody& zdroj) : pocet_(pocet), tah_(pocet, zdroj) {
  // calloc, not an allocation and a fill: a large one comes straight from the system as pages of zeros, so the
  // bits of a count far larger than the file take memory only where the draws have been.
  const std::size_t slova = (static_cast<std::size_t>(pocet) + 63) / 64;
  void* bity = std::calloc(std::max<std::size_t>(slova, 1), sizeof(std::uint64_t));  // NOLINT(*-no-malloc)
  vytiahnute_.reset(static_cast<std::uint64_t*>(bity));  // NOLINT(cppcoreguidelines-owning-memory)
  if (!vytiahnute_) throw std::bad_alloc();
  if (zdroj.perioda() != 0 && pocet > 0) {
    // After p calls the source is where it was, so after p / gcd(p, m) draws of m calls each.
    const auto volania = static_cast<std::uint64_t>(tah_.volania());
    perioda_tahov_ = zdroj.perioda() / std::gcd(zdroj.perioda(), volania);
  }
}

std::int32_t poradie::volny_od(std::int32_t index) const {
  const std::size_t slova = (static_cast<std::size_t>(pocet_) + 63) / 64;
  auto k = static_cast<std::size_t>(index);
  // The bits of the word of `index` below it count as placed, so the search starts at it; the bits of the last
  // word past the count are never set, and the search never lands there: some index below the count is free.
  std::uint64_t volne = ~vytiahnute_[k / 64] & (~std::uint64_t{0} << (k % 64));
  for (std::size_t slovo = k / 64;;) {
    if (volne != 0) {
      const auto najdeny = slovo * 64 + static_cast<std::size_t>(std::countr_zero(volne));
      if (najdeny < static_cast<std::size_t>(pocet_)) return static_cast<std::int32_t>(najdeny);
    }
    slovo = slovo + 1 == slova ? 0 : slovo + 1;
    volne = ~vytiahnute_[slovo];
  }
}

std::int32_t poradie::dalsie() {
  const auto vytiahnuty = [this](std::int32_t index) {
    const auto k = static_cast<std::size_t>(index);
    return (vytiahnute_[k / 64] >> (k % 64) & 1U) != 0;
  };
  std::int32_t index = tah_();
  if (vytiahnuty(index)) {
    // Draws that meet placed indices, counted while they last: once a whole period of them has, the next ones
    // repeat them, and no draw can place an index any more.
    for (std::uint64_t neuspesne = 1; !dorovnava_; ++neuspesne) {
      if (neuspesne == perioda_tahov_) {
        dorovnava_ = true;
      } else if (!vytiahnuty(index = tah_())) {
        break;
      }
    }
    if (vytiahnuty(index)) index = volny_od(index);
  }
  const auto k = static_cast<std::size_t>(index);
  vytiahnute_[k / 64] |= std::uint64_t{1} << (k % 64);
  return index;
}

}  // namespace nahodny_playlist
