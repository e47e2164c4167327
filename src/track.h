// SPDX-License-Identifier: MIT
// One song of a playlist and its console form.
#ifndef NAHODNY_PLAYLIST_TRACK_H_
#define NAHODNY_PLAYLIST_TRACK_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace nahodny_playlist {

// The most bytes a performer's name or a song's title keeps.
inline constexpr std::size_t kMaxDlzkaMena = 34;

// A name as the reader left it: its bytes (at most kMaxDlzkaMena), and whether the reader cut a longer line
// to that limit, which may have cut a letter of several bytes in two.
struct meno {
  std::string_view text;
  bool orezane = false;
};

// A song: who performs it, what it is called and how long it lasts.
// A default track has empty names and a length of 0.
//
// A track is small (16 bytes on a 64-bit build) because a playlist holds millions of them: it keeps where its
// names are, not the names themselves. They lie one right after the other in memory that outlives the track
// (the playlist's), the performer's name first.
class track {
 public:
  // Stores the performer's name, the song's title, whether the reader cut each, and the length in whole
  // seconds. The title's bytes must follow the performer's directly (either may be empty), and neither name may
  // be longer than kMaxDlzkaMena: throws std::invalid_argument otherwise, and the track stays as it was. The
  // bytes stay where they are and must outlive the track.
  void nastav_data(meno interpret, meno pesnicka, std::int32_t dlzka);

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

  [[nodiscard]] std::string_view interpret() const { return {meno_interpreta, bez_znacky(dlzka_interpreta)}; }
  [[nodiscard]] std::string_view pesnicka() const {
    return {meno_interpreta + bez_znacky(dlzka_interpreta), bez_znacky(dlzka_pesnicky)};
  }
  [[nodiscard]] std::int32_t dlzka() const { return dlzka_skladby; }
  [[nodiscard]] bool interpret_orezany() const { return (dlzka_interpreta & kOrezane) != 0; }
  [[nodiscard]] bool pesnicka_orezana() const { return (dlzka_pesnicky & kOrezane) != 0; }

 private:
  // The top bit of a name's stored length: the reader cut that name.
  static constexpr std::uint16_t kOrezane = 0x8000;
  static std::size_t bez_znacky(std::uint16_t ulozena) { return ulozena & 0x7FFFU; }

  const char* meno_interpreta = "";  // the performer's name; the song's title follows it
  std::int32_t dlzka_skladby = 0;
  // 16 bits each, though a name has at most kMaxDlzkaMena bytes: with a byte's bound the compiler copies a name
  // with an inline `rep movs`, which costs more than the C library's memcpy on the listing's path.
  std::uint16_t dlzka_interpreta = 0;
  std::uint16_t dlzka_pesnicky = 0;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_TRACK_H_
