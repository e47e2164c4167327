// SPDX-License-Identifier: MIT
// One song of a playlist and its console form.
#ifndef NAHODNY_PLAYLIST_TRACK_H_
#define NAHODNY_PLAYLIST_TRACK_H_

#include <cstdint>
#include <ostream>
#include <string>

namespace nahodny_playlist {

// A song: who performs it, what it is called and how long it lasts.
// A default track has empty names and a length of 0.
class track {
 public:
  // Stores the performer's name, the song's title and the length in whole seconds.
  void nastav_data(std::string interpret, std::string pesnicka, std::int32_t dlzka);

  // Notes which of the two names the reader cut to the limit of a name's length: a letter of several bytes
  // may have been cut in two there.
  void oznac_orezane(bool interpret, bool pesnicka) {
    interpret_orezany_ = interpret;
    pesnicka_orezana_ = pesnicka;
  }

  // Writes the three labelled lines and one empty line to `out`:
  //   meno interpreta: <performer>
  //   meno pesnicky: <title>
  //   dlzka skladby: <minutes>:<seconds>
  // Names go out byte for byte. Minutes and seconds are the quotient and the remainder of a signed division
  // by 60, in plain decimal with no padding: 185 is "3:5", -75 is "-1:-15". Nothing is flushed.
  void vypis_udaje(std::ostream& out) const;

  [[nodiscard]] const std::string& interpret() const { return meno_interpreta; }
  [[nodiscard]] const std::string& pesnicka() const { return meno_pesnicky; }
  [[nodiscard]] std::int32_t dlzka() const { return dlzka_skladby; }
  [[nodiscard]] bool interpret_orezany() const { return interpret_orezany_; }
  [[nodiscard]] bool pesnicka_orezana() const { return pesnicka_orezana_; }

 private:
  std::string meno_interpreta;
  std::string meno_pesnicky;
  std::int32_t dlzka_skladby = 0;
  bool interpret_orezany_ = false;
  bool pesnicka_orezana_ = false;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_TRACK_H_
