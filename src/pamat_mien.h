// SPDX-License-Identifier: MIT
// Where a playlist keeps the names of its songs.
#ifndef NAHODNY_PLAYLIST_PAMAT_MIEN_H_
#define NAHODNY_PLAYLIST_PAMAT_MIEN_H_

#include <cstddef>
#include <vector>

#include "velka_pamat.h"

namespace nahodny_playlist {

// Bytes kept one after the other in blocks that never move, so that tracks can point into them for as long as
// the store lives. The blocks grow as the store does, from 64 KiB to 8 MiB: a short list takes little memory,
// and a store of millions of names costs a few allocations, not one a name.
class pamat_mien {
 public:
  // Room for up to `najviac` bytes right after what is kept so far (in a new block when the current one has too
  // little left). Valid until the next call. Throws std::bad_alloc when no memory is left.
  char* miesto(std::size_t najviac);

  // Keeps the first `kolko` bytes (at most the `najviac` asked for) of the room that miesto gave last.
  void pouzi(std::size_t kolko) {
    volne_ += kolko;
    zostava_ -= kolko;
  }

 private:
  static constexpr std::size_t kPrvyBlok = std::size_t{1} << 16;
  static constexpr std::size_t kDruhyBlok = std::size_t{2} << 20;

  std::vector<blok<char>> bloky_;
  char* volne_ = nullptr;
  std::size_t zostava_ = 0;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PAMAT_MIEN_H_
