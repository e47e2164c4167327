// SPDX-License-Identifier: MIT
#include "poradie.h"

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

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

void nahodne_poradie(std::span<std::int32_t> poradie, const zdroj_nahody& zdroj) {
  const auto pocet = static_cast<std::int32_t>(poradie.size());
  std::vector<bool> vytiahnuty(poradie.size(), false);
  for (std::int32_t& miesto : poradie) {
    std::int32_t index = vytiahni(pocet, zdroj);
    while (vytiahnuty[static_cast<std::size_t>(index)]) index = vytiahni(pocet, zdroj);
    vytiahnuty[static_cast<std::size_t>(index)] = true;
    miesto = index;
  }
}

}  // namespace nahodny_playlist
