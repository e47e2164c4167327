// SPDX-License-Identifier: MIT
// rand_od_zaciatku: a process that has called rand before nothing else, for the test of generator_rand. It sets
// the first 10^8 values of generator_rand beside those of std::rand (and, with the GNU C library, beside random_r
// over a state of its own made by initstate_r(1, ...) over rand's 128 bytes), and ends with 0 when every value is
// equal, or names the first that is not and ends with 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "generator_rand.h"

int main() {
  constexpr long kVolania = 100'000'000;
  nahodny_playlist::generator_rand generator;
#ifdef __GLIBC__
  alignas(std::int32_t) static char pamat[128];
  random_data stav{};
  initstate_r(1, pamat, sizeof pamat, &stav);
#endif
  for (long k = 0; k < kVolania; ++k) {
    const int od_generatora = generator();
    const int od_rand = std::rand();
    if (od_generatora != od_rand) {
      std::printf("call %ld: generator_rand gives %d, rand %d\n", k, od_generatora, od_rand);
      return 1;
    }
#ifdef __GLIBC__
    std::int32_t od_random_r = 0;
    random_r(&stav, &od_random_r);
    if (od_generatora != od_random_r) {
      std::printf("call %ld: generator_rand gives %d, random_r %d\n", k, od_generatora, od_random_r);
      return 1;
    }
#endif
  }
  return 0;
}
