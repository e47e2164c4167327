// SPDX-License-Identifier: MIT
// Fresh memory for the large arrays of a playlist: its tracks and its names.
#ifndef NAHODNY_PLAYLIST_VELKA_PAMAT_H_
#define NAHODNY_PLAYLIST_VELKA_PAMAT_H_

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace nahodny_playlist {

// Frees an array that vyziadaj_pamat or vytvor_pole made.
class uvolni_pole {
 public:
  uvolni_pole() = default;
  explicit uvolni_pole(std::size_t zarovnanie) : zarovnanie_(zarovnanie) {}
  void operator()(void* pamat) const;

 private:
  std::size_t zarovnanie_ = 0;  // 0: the allocator's own
};

// An array of such memory, which frees it.
template <typename T>
using pole = std::unique_ptr<T[], uvolni_pole>;

// `velkost` bytes of uninitialized memory for an array that is about to be filled front to back, and sets
// `uvolni` to free it. An array of 1 MiB or more is made of whole 2 MiB stretches on a 2 MiB boundary, advised
// to the system for huge pages (platform.h), so that filling it costs a page fault per 2 MiB rather than per
// 4 KiB: without the advice the program takes 1.11 times as long at 10^5 and at 10^6 songs (measured before 1.7.0,
// on a processor that was not recorded). Throws std::bad_alloc when
// there is no such memory. (It is asked for without an exception and the failure turned into one here, so that every
// allocator reports it alike: a sanitizer's allocator ends the process on a failed throwing allocation instead.)
void* vyziadaj_pamat(std::size_t velkost, uvolni_pole& uvolni);

// Memory for `kolko` objects of type T, as vyziadaj_pamat gives it; they are not constructed. T owns nothing,
// so the array is freed with nothing destroyed first.
template <typename T>
pole<T> vytvor_pole(std::size_t kolko) {
  static_assert(std::is_trivially_destructible_v<T>);
  if (kolko > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
  uvolni_pole uvolni;
  void* pamat = vyziadaj_pamat(kolko * sizeof(T), uvolni);
  return pole<T>(static_cast<T*>(pamat), uvolni);
}

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_VELKA_PAMAT_H_
