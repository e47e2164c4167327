// SPDX-License-Identifier: MIT
// Where rand's generator starts.
#include "generator_rand.h"

namespace nahodny_playlist {

generator_rand::generator_rand() {
#ifdef __GLIBC__
  // Seed 1 over 128 bytes: the state that rand starts from unseeded (random(3)). With a buffer of at least
  // 8 bytes it cannot fail (random_r(3)).
  initstate_r(1, pamat_stavu_, kVelkostStavu, &stav_);
#endif
}

}  // namespace nahodny_playlist
