// SPDX-License-Identifier: MIT
// One song of a playlist and its console form.
#ifndef NAHODNY_PLAYLIST_TRACK_H_
#define NAHODNY_PLAYLIST_TRACK_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "pamat_mien.h"

namespace nahodny_playlist {

// A song: who performs it, what it is called and how long it lasts.
// A default track has empty names and a length of 0.
//
// A track is small (16 bytes on a 64-bit build) because a playlist holds millions of them: it keeps where its
// names are, not the names themselves. They lie in the name store (pamat_mien.h), which outlives the track.
class track {
 public:
  // Stores where the song's names lie in the name store, as the store returned them, and the length in whole
  // seconds.
  void nastav_data(mena_skladby mena, std::int32_t dlzka) {
    meno_interpreta = mena.zaciatok;
    dlzky = mena.dlzky;
    dlzka_skladby = dlzka;
  }

  // Writes the three labelled lines and one empty line to `out`, in one write:
  //   meno interpreta: <performer>
  //   meno pesnicky: <title>
  //   dlzka skladby: <minutes>:<seconds>
  // Names go out byte for byte. Minutes and seconds are the quotient and the remainder of a signed division
  // by 60, in plain decimal with no padding: 185 is "3:5", -75 is "-1:-15". Nothing is flushed.
  void vypis_udaje(std::ostream& out) const;

  // The most bytes the lines of a track take.
  static constexpr std::size_t kNajdlhsiZapis = 150;

  // The same lines written to `ciel`, which has room for kNajdlhsiZapis bytes. Returns the end of what it
  // wrote.
  char* zapis_udaje(char* ciel) const;

  // The performer's name, the song's title, their length in seconds and whether the reader cut each name.
  [[nodiscard]] std::string_view interpret() const { return dlzky.interpret(meno_interpreta); }
  [[nodiscard]] std::string_view nazov() const { return dlzky.nazov(meno_interpreta); }
  [[nodiscard]] std::int32_t dlzka() const { return dlzka_skladby; }
  [[nodiscard]] bool interpret_orezany() const { return dlzky.interpret_orezany(); }
  [[nodiscard]] bool nazov_orezany() const { return dlzky.nazov_orezany(); }

 private:
  const char* meno_interpreta = "";  // where the song's names start in the name store
  std::int32_t dlzka_skladby = 0;
  dlzky_mien dlzky;  // how long each name is
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_TRACK_H_
