// SPDX-License-Identifier: MIT
// Where a playlist keeps the names of its songs.
#ifndef NAHODNY_PLAYLIST_PAMAT_MIEN_H_
#define NAHODNY_PLAYLIST_PAMAT_MIEN_H_

#include <cstddef>
#include <vector>

#include "track.h"
#include "velka_pamat.h"

namespace nahodny_playlist {

// The names of a playlist's songs, kept one after the other in arrays that never move, so that tracks can point
// into them for as long as the store lives. The arrays grow as the store does, from 64 KiB to 8 MiB: a short
// list takes little memory, and a store of millions of names costs a few allocations, not one a name.
class pamat_mien {
 public:
  // The room for one song's names: the performer's and the title, each at most kMaxDlzkaMena bytes.
  static constexpr std::size_t kMiesto = 2 * kMaxDlzkaMena;

  // kMiesto bytes of room right after what is kept so far, or at the start of a new array when the current one
  // has less left (what is kept stays where it is). Valid until the next call. Throws std::bad_alloc when no
  // memory is left.
  char* miesto();

  // Keeps the first `kolko` bytes (at most kMiesto) of the room that miesto gave last.
  void pouzi(std::size_t kolko) {
    volne_ += kolko;
    zostava_ -= kolko;
  }

 private:
  static constexpr std::size_t kPrvePole = std::size_t{1} << 16;
  static constexpr std::size_t kDruhePole = std::size_t{2} << 20;

  std::vector<pole<char>> polia_;
  char* volne_ = nullptr;
  std::size_t zostava_ = 0;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PAMAT_MIEN_H_
