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
// from the state that the library's initstate_r(1, ...) makes over 128 bytes, and makes kVopred values at a time
// into an array that the calls then read: the last three words stay in registers, so that no step waits for a
// word that a step just stored: stepped one value a call with them in members, the program took 1.05 times as long
// at 10^5 songs and 1.09 times at 10^6. Through random_r, a call into the library a value, it took 1.05 times as long
// at 10^5 songs, 1.00 times at 10^6, where the drawing thread keeps the draws off the listing's way (AMD EPYC,
// 2 cores pinned, warm runs, 11 pairs).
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
    if (citane_ == kVopred) dopln();
    return hodnoty_[citane_++];
#elif defined(_WIN32)
    stav_ = stav_ * 214013U + 2531011U;
    return static_cast<int>(stav_ >> 16 & 0x7FFFU);
#else
    return std::rand();
#endif
  }

 private:
#if defined(__GLIBC__)
  static constexpr std::size_t kStupen = 31;             // the words of the state (TYPE_3)
  static constexpr std::uint16_t kVopred = 4 * kStupen;  // values made at a time: every word replaced 4 times

  // Makes the next kVopred values.
  void dopln();

  std::uint32_t stav_[kStupen] = {};  // r[i - 31] to r[i - 1], the oldest first
  std::int32_t hodnoty_[kVopred] = {};
  // The values of hodnoty_ read; 16 bits, a type that no store of the order's can alias, so it stays in a register.
  std::uint16_t citane_ = kVopred;
#elif defined(_WIN32)
  std::uint32_t stav_ = 1;
#endif
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_GENERATOR_RAND_H_
