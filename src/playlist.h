// SPDX-License-Identifier: MIT
// The songs of one playlist file and their play order.
//
// The file: the song count on the first line, then three lines per song (performer, title, length in
// seconds). Whatever follows the count-th song is never read; songs missing from the end of the file are
// listed with empty names and a length of 0.
#ifndef NAHODNY_PLAYLIST_PLAYLIST_H_
#define NAHODNY_PLAYLIST_PLAYLIST_H_

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>

#include "pamat_mien.h"
#include "poradie.h"
#include "reader.h"
#include "track.h"
#include "velka_pamat.h"

namespace nahodny_playlist {

class playlist {
 public:
  // Creates room for `pocet` songs (`pocet` >= 0) that will be read from `subor`, positioned just after the
  // count line. Throws std::bad_alloc when they do not fit in memory.
  playlist(citac& subor, std::int32_t pocet);

  // Reads every song's three lines into the tracks, in file order, and keeps their names. A length that
  // cannot be read is 0. Throws std::bad_alloc when the names do not fit in memory.
  void nastav_trc();

  // Fills the play order with a random permutation of the song indices, drawing from `zdroj`. Throws
  // std::bad_alloc when the order does not fit in memory.
  void vytvor_nahodne_poradie(const zdroj_nahody& zdroj);

  // Whether every performer's name and title read is valid UTF-8 (a sequence cut short at the end of a name that
  // the reader cut to the limit of its length aside).
  [[nodiscard]] bool mena_su_utf8() const;

  // Writes an empty line, the heading "Nahodny playlist" and every song in play order to `out`.
  void vypis_playlist(std::ostream& out) const;

  [[nodiscard]] std::int32_t pocet_pesniciek() const { return pocet; }
  [[nodiscard]] std::span<const track> skladby() const { return {pesnicky.get(), static_cast<std::size_t>(pocet)}; }
  [[nodiscard]] std::span<const std::int32_t> poradie_prehravania() const { return {poradie.get(), dlzka_poradia}; }

 private:
  citac& subor;
  std::int32_t pocet;
  blok<std::int32_t> poradie;
  std::size_t dlzka_poradia = 0;  // 0 until vytvor_nahodne_poradie
  blok<track> pesnicky;
  pamat_mien mena;  // the bytes of every name, which the tracks point to
};

// Reads the song count from the first line of `subor`. Returns false when that line holds no number that
// fits in 32 bits, or a negative one.
bool citaj_pocet(citac& subor, std::int32_t& pocet);

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PLAYLIST_H_
