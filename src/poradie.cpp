// SPDX-License-Identifier: MIT
#include "poradie.h"

#include <cstddef>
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

std::vector<std::int32_t> nahodne_poradie(std::int32_t pocet, const zdroj_nahody& zdroj) {
  std::vector<std::int32_t> poradie;
  if (pocet <= 0) return poradie;
  const auto n = static_cast<std::size_t>(pocet);
  poradie.reserve(n);
  std::vector<bool> vytiahnuty(n, false);
  while (poradie.size() < n) {
    const std::int32_t index = vytiahni(pocet, zdroj);
    const auto k = static_cast<std::size_t>(index);
    if (!vytiahnuty[k]) {
      vytiahnuty[k] = true;
      poradie.push_back(index);
    }
  }
  return poradie;
}

}  // namespace nahodny_playlist
