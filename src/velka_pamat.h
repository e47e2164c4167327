// SPDX-License-Identifier: MIT
// Fresh memory for the large arrays of a playlist: its tracks and the blocks of its names.
#ifndef NAHODNY_PLAYLIST_VELKA_PAMAT_H_
#define NAHODNY_PLAYLIST_VELKA_PAMAT_H_

#include <cstddef>
#include <memory>

namespace nahodny_playlist {

// Frees what vytvor_blok made.
class uvolni_blok {
 public:
  uvolni_blok() = default;
  explicit uvolni_blok(std::size_t zarovnanie) : zarovnanie_(zarovnanie) {}
  void operator()(void* blok) const;

 private:
  std::size_t zarovnanie_ = 0;  // 0: the allocator's own
};

template <typename T>
using blok = std::unique_ptr<T[], uvolni_blok>;

// `velkost` bytes of uninitialized memory for an array that is about to be filled front to back. A block of
// 2 MiB or more starts on a 2 MiB boundary and is advised to the system for huge pages (platform.h), so that
// filling it costs a page fault per 2 MiB rather than per 4 KiB. Throws std::bad_alloc when there is no such
// memory. (It is asked for without an exception and the failure turned into one here, so that every allocator
// reports it alike: a sanitizer's allocator ends the process on a failed throwing allocation instead.)
blok<char> vytvor_blok(std::size_t velkost);

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_VELKA_PAMAT_H_
