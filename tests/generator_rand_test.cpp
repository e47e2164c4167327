// SPDX-License-Identifier: MIT
#include "generator_rand.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// The program's orders are rand's from its starting state, so the generator must be rand's from the very first
// call. rand's state is the process's own, and this test program draws from it elsewhere, so the values are set
// side by side in a fresh process (tests/rand_od_zaciatku.cpp) that has called nothing before: 10^8 calls, more
// than the draws of an order of 5 million songs.
TEST(GeneratorRand, GivesRandsFirstHundredMillionValuesInAFreshProcess) {
  if constexpr (!generator_rand::kVlastny) GTEST_SKIP() << "the generator is std::rand itself here";
  const std::string prikaz = std::string(NP_EMULATOR) + "\"" + NP_RAND_OD_ZACIATKU + "\"";
  EXPECT_EQ(std::system(prikaz.c_str()), 0) << "the first value that differs is named above";
}

}  // namespace
}  // namespace nahodny_playlist
