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
  for (std::size_t k = 0; k < kStupen; ++k) kruh_[k] = static_cast<std::uint32_t>(stav.state[(prvy + k) % kStupen]);
  pred_tromi_ = kruh_[kStupen - 3];
  pred_dvoma_ = kruh_[kStupen - 2];
  posledny_ = kruh_[kStupen - 1];
#endif
}

}  // namespace nahodny_playlist
