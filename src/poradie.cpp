// SPDX-License-Identifier: MIT
// The random play order: the draws, and the bits that tell which songs are listed.
#include "poradie.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace nahodny_playlist {

zdroj_nahody::zdroj_nahody(std::function<int()> dalsie, int max) : dalsie_(std::move(dalsie)), max_(max) {
  if (!dalsie_) throw std::invalid_argument("zdroj_nahody: no generator");
  if (max_ < 1) throw std::invalid_argument("zdroj_nahody: the largest value must be at least 1");
}

std::int32_t vytiahni(std::int32_t pocet, const zdroj_nahody& zdroj) {
  const auto zaklad = static_cast<std::uint64_t>(zdroj.max()) + 1;
  const auto n = static_cast<std::uint64_t>(pocet);
  // rozsah < n <= 2^31 before each step and zaklad <= 2^31, so nothing here overflows 64 bits.
  auto hodnota = static_cast<std::uint64_t>(zdroj.dalsie());
  for (std::uint64_t rozsah = zaklad; rozsah < n; rozsah *= zaklad) {
    hodnota = hodnota * zaklad + static_cast<std::uint64_t>(zdroj.dalsie());
  }
  return static_cast<std::int32_t>(hodnota % n);
}

// The bits come from calloc (below), so they go back to free.
void poradie::uvolni::operator()(std::uint64_t* bity) const {
  std::free(bity);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
}

poradie::poradie(std::int32_t pocet, const zdroj_nahody& zdroj) : pocet_(pocet), zdroj_(zdroj) {
  // calloc, not an allocation and a fill: a large one comes straight from the system as pages of zeros, so the
  // bits of a count far larger than the file take memory only where the draws have been.
  const std::size_t slova = (static_cast<std::size_t>(pocet) + 63) / 64;
  void* bity = std::calloc(std::max<std::size_t>(slova, 1), sizeof(std::uint64_t));  // NOLINT(*-no-malloc)
  vytiahnute_.reset(static_cast<std::uint64_t*>(bity));  // NOLINT(cppcoreguidelines-owning-memory)
  if (!vytiahnute_) throw std::bad_alloc();
}

std::int32_t poradie::dalsie() {
  const auto vytiahnuty = [this](std::int32_t index) {
    const auto k = static_cast<std::size_t>(index);
    return (vytiahnute_[k / 64] >> (k % 64) & 1U) != 0;
  };
  std::int32_t index = vytiahni(pocet_, zdroj_);
  while (vytiahnuty(index)) index = vytiahni(pocet_, zdroj_);
  const auto k = static_cast<std::size_t>(index);
  vytiahnute_[k / 64] |= std::uint64_t{1} << (k % 64);
  return index;
}

}  // namespace nahodny_playlist
