// SPDX-License-Identifier: MIT
#include "skladby.h"

#include <algorithm>
#include <memory>

namespace nahodny_playlist {

const track skladby::kPrazdna{};

void skladby::pridaj(const track& t) {
  if (volne_ == koniec_) {
    const auto k = static_cast<std::size_t>(std::bit_width((pocet_ >> kPrveBity) + 1)) - 1;
    // The last array holds only as many as the list may still take.
    const std::size_t velkost = std::min(kPrve << k, najviac_ - pocet_);
    polia_.at(k) = vytvor_pole<track>(velkost);
    volne_ = polia_[k].get();
    koniec_ = volne_ + velkost;
  }
  std::construct_at(volne_, t);
  ++volne_;
  ++pocet_;
}

}  // namespace nahodny_playlist
