// SPDX-License-Identifier: MIT
// rand_od_zaciatku: a process that has called rand before nothing else, for the test of generator_rand. It sets
// the first 10^7 values of generator_rand beside those of std::rand, and ends with 0 when every pair is equal,
// or names the first that is not and ends with 1.
#include <cstdio>
#include <cstdlib>

#include "generator_rand.h"

int main() {
  constexpr long kVolania = 10'000'000;
  nahodny_playlist::generator_rand generator;
  for (long k = 0; k < kVolania; ++k) {
    const int od_generatora = generator();
    const int od_rand = std::rand();
    if (od_generatora != od_rand) {
      std::printf("call %ld: generator_rand gives %d, rand %d\n", k, od_generatora, od_rand);
      return 1;
    }
  }
  return 0;
}
