// SPDX-License-Identifier: MIT
// The tracks of the songs that a playlist file holds.
#ifndef NAHODNY_PLAYLIST_SKLADBY_H_
#define NAHODNY_PLAYLIST_SKLADBY_H_

#include <array>
#include <bit>
#include <cstddef>
#include <memory>

#include "track.h"
#include "velka_pamat.h"

namespace nahodny_playlist {

// The tracks of up to a given count of songs, in file order, kept in arrays that never move: the first for as
// many songs as the count says (up to a million; a power of two), then, should the count be larger, each twice
// the one before. Adding a track never copies the others, and the memory that the tracks take is the memory
// they fill: an array that the file does not fill is only address space. A song past the last one added is an
// empty track that takes no memory of its own. That is for memory, not speed: a std::vector<track> reserved for the
// count lists as fast (its time 1.03 and 1.01 of this list's at 10^5 and 10^6 songs), but takes the count's memory
// in address space at once, and growing, copies.
class skladby {
 public:
  // A list for at most `najviac` tracks (up to 2^31 - 1), with none yet.
  explicit skladby(std::size_t najviac);

  // Adds `t` after the tracks added so far (fewer than the `najviac` given). Throws std::bad_alloc when no
  // memory is left, and the list stays as it was.
  void pridaj(const track& t) {
    if (volne_ == koniec_) nove_pole();
    std::construct_at(volne_, t);
    ++volne_;
    ++pridane_;
  }

  // How many tracks have been added.
  [[nodiscard]] std::size_t pridane() const { return pridane_; }

  // The track of song `index` (below the `najviac` given): the one added in that place, or an empty track.
  [[nodiscard]] const track& operator[](std::size_t index) const {
    if (index >= pridane_) return kPrazdna;
    // Array k holds the songs from prve * (2^k - 1) on, prve * 2^k of them.
    const auto k = static_cast<std::size_t>(std::bit_width((index >> bity_prveho_) + 1)) - 1;
    return polia_[k][index + (std::size_t{1} << bity_prveho_) - (std::size_t{1} << (bity_prveho_ + k))];
  }

 private:
  static constexpr std::size_t kNajviacBitovPrveho = 20;  // a million tracks, 16 MiB
  static constexpr std::size_t kNajviacPoli = 33;
  static const track kPrazdna;

  // Makes the next array, for as many tracks as it holds or the list may still take.
  void nove_pole();

  std::size_t najviac_;
  std::size_t bity_prveho_;  // the first array holds 2^bity_prveho_ tracks
  std::size_t pridane_ = 0;
  track* volne_ = nullptr;   // where the next track goes
  track* koniec_ = nullptr;  // the end of the last array
  std::array<pole<track>, kNajviacPoli> polia_{};
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_SKLADBY_H_
