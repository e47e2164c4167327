// SPDX-License-Identifier: MIT
// Where a playlist keeps the names of its songs, and how a song's two names lie there: the one place that knows.
#ifndef NAHODNY_PLAYLIST_PAMAT_MIEN_H_
#define NAHODNY_PLAYLIST_PAMAT_MIEN_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "velka_pamat.h"

namespace nahodny_playlist {

// The most bytes a performer's name or a song's title keeps.
inline constexpr std::size_t kMaxDlzkaMena = 34;

// A name as the reader left it: its bytes (at most kMaxDlzkaMena), and whether the reader cut a longer line
// to that limit, which may have cut a letter of several bytes in two.
struct meno {
  std::string_view text;
  bool orezane = false;
};

// The lengths of a song's two names in the store, each with whether the reader cut it, in 4 bytes: with the
// address of the first name's first byte beside it, all a track needs to find both. Only the store makes one
// that is not empty; a default one is two empty names.
class dlzky_mien {
 public:
  dlzky_mien() = default;

  // The performer's name and the title of the song whose names start at `zaciatok`.
  [[nodiscard]] std::string_view interpret(const char* zaciatok) const { return {zaciatok, bez_znacky(interpret_)}; }
  [[nodiscard]] std::string_view nazov(const char* zaciatok) const {
    return {zaciatok + bez_znacky(interpret_), bez_znacky(nazov_)};
  }
  [[nodiscard]] bool interpret_orezany() const { return (interpret_ & kOrezane) != 0; }
  [[nodiscard]] bool nazov_orezany() const { return (nazov_ & kOrezane) != 0; }

 private:
  friend class pamat_mien;

  // The top bit of a stored length: the reader cut that name.
  static constexpr std::uint16_t kOrezane = 0x8000;
  static std::size_t bez_znacky(std::uint16_t ulozena) { return ulozena & 0x7FFFU; }
  static std::uint16_t so_znackou(const meno& m) {
    return static_cast<std::uint16_t>(m.text.size() | (m.orezane ? kOrezane : 0U));
  }

  dlzky_mien(const meno& interpret, const meno& nazov) : interpret_(so_znackou(interpret)), nazov_(so_znackou(nazov)) {}

  // 16 bits each, though a name has at most kMaxDlzkaMena bytes: with a byte's bound the compiler copies a name
  // with an inline `rep movs`, which costs more than the C library's memcpy on the listing's path (with 8 bits the
  // program takes 1.04 times as long at 10^5 songs, 1.05 times at 10^6; measured before 1.7.0, on a processor that
  // was not recorded).
  std::uint16_t interpret_ = 0;
  std::uint16_t nazov_ = 0;
};

// Where a song's names lie: the first byte of the performer's name, the title right after it.
struct mena_skladby {
  const char* zaciatok = "";
  dlzky_mien dlzky;
};

// The names of a playlist's songs, kept one after the other in arrays that never move, so that tracks can point
// into them for as long as the store lives. The arrays grow as the store does, from 64 KiB to 8 MiB: a short
// list takes little memory, and a store of millions of names costs a few allocations, not one a name.
class pamat_mien {
 public:
  // Keeps one song's names, which `citaj_meno` reads straight into the store: it is called twice, for the
  // performer's name and then the title, each time with the address where that name goes; it writes the name
  // there (at most kMaxDlzkaMena bytes, all of which it may write) and returns it, its text at that address.
  // Returns where a track finds both names. Throws std::bad_alloc when no memory is left, and keeps nothing.
  template <typename Citaj>
  mena_skladby uloz(Citaj&& citaj_meno) {
    char* const zaciatok = miesto();
    const meno interpret = citaj_meno(zaciatok);
    const meno nazov = citaj_meno(zaciatok + interpret.text.size());
    const std::size_t kolko = interpret.text.size() + nazov.text.size();
    volne_ += kolko;
    zostava_ -= kolko;
    return {zaciatok, dlzky_mien(interpret, nazov)};
  }

 private:
  // The room for one song's names: the performer's and the title, each at most kMaxDlzkaMena bytes.
  static constexpr std::size_t kMiesto = 2 * kMaxDlzkaMena;
  static constexpr std::size_t kPrvePole = std::size_t{1} << 16;
  static constexpr std::size_t kDruhePole = std::size_t{2} << 20;

  // kMiesto bytes of room right after what is kept so far, or at the start of a new array when the current one
  // has less left (what is kept stays where it is). Throws std::bad_alloc when no memory is left.
  char* miesto();

  std::vector<pole<char>> polia_;
  char* volne_ = nullptr;
  std::size_t zostava_ = 0;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PAMAT_MIEN_H_
