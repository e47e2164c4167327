// SPDX-License-Identifier: MIT
// The C library's rand, written out where the library's generator is known, so that a draw costs a few
// instructions and no call.
#ifndef NAHODNY_PLAYLIST_GENERATOR_RAND_H_
#define NAHODNY_PLAYLIST_GENERATOR_RAND_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace nahodny_playlist {

// The values that std::rand gives in a process that has not called it before, 0 to RAND_MAX, one a call.
//
// With the GNU C library rand is random(3) behind a lock, unseeded as if seeded with 1: over rand's 128 bytes
// (TYPE_3) the additive generator r[i] = r[i - 3] + r[i - 31] (mod 2^32), each value r[i] >> 1. Here it starts
// from the state that the library's initstate_r(1, ...) makes over 128 bytes, and steps with the 31 words in a
// ring and the last three in members of their own, so that no step waits for a word that a step just stored.
// Through random_r, a call into the library a value, the program takes 1.12 times as long at 10^5 songs and 1.15
// times at 10^6 (AMD EPYC, 2 cores, warm runs); through rand itself longer still.
//
// With the Windows runtime rand is the linear congruential generator s = 214013 s + 2531011 (mod 2^32) from
// s = 1, each value bits 16 to 30 of s; it is written out here the same way. Everywhere else it is std::rand itself.
class generator_rand {
 public:
  // Whether this is a generator of its own (the GNU C library, Windows) or std::rand itself.
  // The build knows the GNU C library by __GLIBC__, which every header of the library defines (<features.h>).
#if defined(__GLIBC__) || defined(_WIN32)
  static constexpr bool kVlastny = true;
#else
  static constexpr bool kVlastny = false;
#endif

  generator_rand();

  // The next value, as the next call of std::rand would give it in a process where only this generator draws.
  int operator()() {
#if defined(__GLIBC__)
    const std::uint32_t hodnota = kruh_[poloha_] + pred_tromi_;
    kruh_[poloha_] = hodnota;
    pred_tromi_ = pred_dvoma_;
    pred_dvoma_ = posledny_;
    posledny_ = hodnota;
    poloha_ = poloha_ + 1 == kStupen ? 0 : poloha_ + 1;
    return static_cast<int>(hodnota >> 1);
#elif defined(_WIN32)
    stav_ = stav_ * 214013U + 2531011U;
    return static_cast<int>(stav_ >> 16 & 0x7FFFU);
#else
    return std::rand();
#endif
  }

 private:
#if defined(__GLIBC__)
  static constexpr std::size_t kStupen = 31;  // the words of the state (TYPE_3)
  std::uint32_t kruh_[kStupen] = {};  // kruh_[poloha_] is r[i - 31], the word the next step replaces
  std::size_t poloha_ = 0;
  std::uint32_t pred_tromi_ = 0;  // r[i - 3]
  std::uint32_t pred_dvoma_ = 0;  // r[i - 2]
  std::uint32_t posledny_ = 0;    // r[i - 1]
#elif defined(_WIN32)
  std::uint32_t stav_ = 1;
#endif
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_GENERATOR_RAND_H_
