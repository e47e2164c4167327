// SPDX-License-Identifier: MIT
// The tracks of the songs that a playlist file holds.
#ifndef NAHODNY_PLAYLIST_SKLADBY_H_
#define NAHODNY_PLAYLIST_SKLADBY_H_

#include <array>
#include <bit>
#include <cstddef>

#include "track.h"
#include "velka_pamat.h"

namespace nahodny_playlist {

// The tracks of up to a given count of songs, in file order, kept in arrays that never move and that double in
// size as the list grows: adding a track never copies the others, and the memory follows the tracks added, not
// the count the file claims. A song past the last one added is an empty track that takes no memory of its own.
class skladby {
 public:
  // A list for at most `najviac` tracks (up to 2^31 - 1), with none yet.
  explicit skladby(std::size_t najviac) : najviac_(najviac) {}

  // Adds `t` after the tracks added so far (fewer than the `najviac` given). Throws std::bad_alloc when no
  // memory is left, and the list stays as it was.
  void pridaj(const track& t);

  // How many tracks have been added.
  [[nodiscard]] std::size_t pocet() const { return pocet_; }

  // The track of song `index` (below the `najviac` given): the one added in that place, or an empty track.
  [[nodiscard]] const track& operator[](std::size_t index) const {
    if (index >= pocet_) return kPrazdna;
    // Array k holds the songs from kPrve * (2^k - 1) on, kPrve * 2^k of them.
    const auto k = static_cast<std::size_t>(std::bit_width((index >> kPrveBity) + 1)) - 1;
    return polia_[k][index + kPrve - (kPrve << k)];
  }

 private:
  static constexpr int kPrveBity = 12;
  static constexpr std::size_t kPrve = std::size_t{1} << kPrveBity;  // 64 KiB of tracks
  static constexpr std::size_t kNajviacPoli = 20;                    // room for 2^32 - 1 songs
  static const track kPrazdna;

  std::size_t najviac_;
  std::size_t pocet_ = 0;
  track* volne_ = nullptr;   // where the next track goes
  track* koniec_ = nullptr;  // the end of the last array
  std::array<pole<track>, kNajviacPoli> polia_{};
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_SKLADBY_H_
