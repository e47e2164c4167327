// SPDX-License-Identifier: MIT
// The tests' 15-bit generator.
#ifndef NAHODNY_PLAYLIST_TESTS_LCG15_H_
#define NAHODNY_PLAYLIST_TESTS_LCG15_H_

#include <cstdint>

namespace nahodny_playlist::test {

// A linear congruential generator of a 32-bit state that gives 15 bits of it a call, 0 to kNajviac: the Windows
// runtime's rand, which RandProgramu holds it to value for value, from the state `stav` (1: rand unseeded).
struct lcg15 {
  static constexpr int kNajviac = 0x7fff;
  std::uint32_t stav = 1;
  int operator()() {
    stav = stav * 214013u + 2531011u;
    return static_cast<int>((stav >> 16) & 0x7fffu);
  }
};

}  // namespace nahodny_playlist::test

#endif  // NAHODNY_PLAYLIST_TESTS_LCG15_H_
