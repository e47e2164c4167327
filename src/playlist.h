// SPDX-License-Identifier: MIT
// The songs of one playlist file and their play order.
//
// The file: the song count on the first line, then three lines per song (performer, title, length in
// seconds). Whatever follows the count-th song is never read; songs missing from the end of the file are
// listed with empty names and a length of 0.
#ifndef NAHODNY_PLAYLIST_PLAYLIST_H_
#define NAHODNY_PLAYLIST_PLAYLIST_H_

#include <cstdint>
#include <ostream>

#include "citac.h"
#include "pamat_mien.h"
#include "poradie.h"
#include "poradie_vopred.h"
#include "skladby.h"
#include "track.h"

namespace nahodny_playlist {

// Reads the song count from the first line that `citanie` reads. Returns false when that line holds no number that
// fits in 32 bits, or a negative one.
bool citaj_pocet(citac& citanie, std::int32_t& pocet);

// Reads one song through `citanie`: its performer's name and its title into `mena`, and its length (0 when no number
// stands there), and returns its track, which points into `mena` and notes which name the reader cut. Throws
// std::bad_alloc when the names do not fit in memory; `mena` keeps nothing of the song then.
track citaj_skladbu(citac& citanie, pamat_mien& mena);

// The songs of a playlist file, read whole when it is made and unchanged after that.
class playlist {
 public:
  // The bytes of songs that the listing puts together before it writes them: with batches of 64 KiB the program
  // takes 1.08 times as long at 10^5 and at 10^6 songs, output to a file, with 4 KiB 1.27 and 1.28 times (measured
  // for 1.6.0, 2 cores, warm runs, on a processor that was not recorded). On Linux
  // a short listing takes memory only for the pages of the batch that it fills.
  static constexpr std::size_t kVelkostDavky = std::size_t{1} << 20;

  // Reads `pocet_skladieb` songs (>= 0) through `citanie`, which stands just after the count line, in file order, as
  // far as the file holds them: once the file has ended or a read has failed, the songs left are empty and
  // take no memory. Throws std::bad_alloc when the songs the file holds do not fit in memory.
  playlist(citac& citanie, std::int32_t pocet_skladieb);

  // A random play order of the songs, drawn from `zdroj` as the listing goes. Throws std::bad_alloc when its
  // bits do not fit in memory.
  [[nodiscard]] poradie vytvor_nahodne_poradie(const zdroj_nahody& zdroj) const;

  // Whether every performer's name and title read is valid UTF-8 (a sequence cut short at the end of a name that
  // the reader cut to the limit of its length aside).
  [[nodiscard]] bool mena_su_utf8() const;

  // Writes an empty line, the heading "Nahodny playlist" and every song, in the order `prehravanie` gives (made for
  // this playlist's count and not taken from yet), to `out`, a batch of songs at a time. Returns false when a write
  // failed (`out` is not good after it): the listing stops there and takes no more songs. Throws std::bad_alloc
  // when the batch does not fit in memory, before anything is written, and what `prehravanie` throws.
  bool vypis_playlist(std::ostream& out, poradie_vopred& prehravanie) const;

  // The track of song `index` (0 to the count - 1), in file order.
  [[nodiscard]] const track& skladba(std::int32_t index) const { return pesnicky[static_cast<std::size_t>(index)]; }

 private:
  // Reads the songs (the constructor's work).
  void nastav_trc(citac& citanie);

  std::int32_t pocet;
  pamat_mien mena;  // the bytes of every name, which the tracks point to
  skladby pesnicky;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PLAYLIST_H_
