// SPDX-License-Identifier: MIT
// Where rand's generator starts.
#include "generator_rand.h"

namespace nahodny_playlist {

generator_rand::generator_rand() {
#ifdef __GLIBC__
  // Seed 1 over 128 bytes: the state that rand starts from unseeded (random(3)), its first 310 values already
  // passed. With a buffer of at least 8 bytes it cannot fail (random_r(3)). The library's next step adds the
  // word at rptr to the word at fptr, which is r[i - 31]; rptr stands 3 words behind it, round the 31.
  alignas(std::int32_t) char pamat[128] = {};
  random_data stav{};
  initstate_r(1, pamat, sizeof pamat, &stav);
  const auto prvy = static_cast<std::size_t>(stav.fptr - stav.state);
  for (std::size_t k = 0; k < kStupen; ++k) stav_[k] = static_cast<std::uint32_t>(stav.state[(prvy + k) % kStupen]);
#endif
}

#ifdef __GLIBC__
void generator_rand::dopln() {
  // stav_[k] is r[i - 31 + k]; each round replaces it with r[i + k], so r[i - 3] is the word written three before,
  // kept in a register as the two after it.
  std::uint32_t pred_tromi = stav_[kStupen - 3];
  std::uint32_t pred_dvoma = stav_[kStupen - 2];
  std::uint32_t posledny = stav_[kStupen - 1];
  for (std::size_t kolo = 0; kolo < kVopred / kStupen; ++kolo) {
    for (std::size_t k = 0; k < kStupen; ++k) {
      const std::uint32_t hodnota = stav_[k] + pred_tromi;
      stav_[k] = hodnota;
      pred_tromi = pred_dvoma;
      pred_dvoma = posledny;
      posledny = hodnota;
      hodnoty_[kolo * kStupen + k] = static_cast<std::int32_t>(hodnota >> 1);
    }
  }
  citane_ = 0;
}
#endif

}  // namespace nahodny_playlist
