// SPDX-License-Identifier: MIT
// Where the track list's arrays start and how large each is.
#include "skladby.h"

#include <algorithm>

namespace nahodny_playlist {

const track skladby::kPrazdna{};

skladby::skladby(std::size_t najviac)
    : najviac_(najviac),
      bity_prveho_(
          std::min(static_cast<std::size_t>(std::bit_width(najviac > 1 ? najviac - 1 : 0)), kNajviacBitovPrveho)) {}

void skladby::nove_pole() {
  const auto k = static_cast<std::size_t>(std::bit_width((pridane_ >> bity_prveho_) + 1)) - 1;
  const std::size_t velkost = std::min(std::size_t{1} << (bity_prveho_ + k), najviac_ - pridane_);
  polia_.at(k) = vytvor_pole<track>(velkost);
  volne_ = polia_[k].get();
  koniec_ = volne_ + velkost;
}

}  // namespace nahodny_playlist
