// SPDX-License-Identifier: MIT
// The C library's rand, without the lock that it takes on every call, where the library allows that.
#ifndef NAHODNY_PLAYLIST_GENERATOR_RAND_H_
#define NAHODNY_PLAYLIST_GENERATOR_RAND_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace nahodny_playlist {

// The values that std::rand gives in a process that has not called it before, 0 to RAND_MAX, one a call. With the
// GNU C library rand is random(3), one generator behind a lock, and unseeded it starts as if seeded with 1; this
// is the same generator through the library's reentrant interface, random_r over a state of its own made by
// initstate_r(1, ...) with rand's 128 bytes (TYPE_3): the same values from the start, without the lock. The draws of an
// order of 10^6 songs alone take 0.40 of their time through rand, and the program drawing through rand takes 1.56 times
// as long at 10^5 songs, 1.47 times at 10^6. Everywhere else (other C libraries, Windows) it is std::rand itself. It
// never moves, as the library's state points into it.
class generator_rand {
 public:
  // Whether this is a generator of its own (the GNU C library) or std::rand itself.
  // The build knows the GNU C library by __GLIBC__, which every header of the library defines (<features.h>).
#ifdef __GLIBC__
  static constexpr bool kVlastny = true;
#else
  static constexpr bool kVlastny = false;
#endif

  generator_rand();
  ~generator_rand() = default;
  generator_rand(const generator_rand&) = delete;
  generator_rand& operator=(const generator_rand&) = delete;
  generator_rand(generator_rand&&) = delete;
  generator_rand& operator=(generator_rand&&) = delete;

  // The next value, as the next call of std::rand would give it in a process where only this generator draws.
  int operator()() {
#ifdef __GLIBC__
    std::int32_t hodnota = 0;
    random_r(&stav_, &hodnota);
    return hodnota;
#else
    return std::rand();
#endif
  }

 private:
#ifdef __GLIBC__
  static constexpr std::size_t kVelkostStavu = 128;  // what rand's own state takes (random(3): TYPE_3)
  alignas(std::int32_t) char pamat_stavu_[kVelkostStavu] = {};
  random_data stav_{};  // points into pamat_stavu_
#endif
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_GENERATOR_RAND_H_
