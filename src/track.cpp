// SPDX-License-Identifier: MIT
// A track's console form.
#include "track.h"

#include <charconv>
#include <cstring>

namespace nahodny_playlist {

namespace {

constexpr std::string_view kInterpret = "meno interpreta: ";
constexpr std::string_view kNazov = "\nmeno pesnicky: ";
constexpr std::string_view kDlzka = "\ndlzka skladby: ";
// Room for the longest "<minutes>:<seconds>" there is, "-35791393:-59" (13 bytes), with some to spare.
constexpr std::size_t kMaxDlzkaTextu = 24;
static_assert(kInterpret.size() + kNazov.size() + kDlzka.size() + kMaxDlzkaTextu + 2 + 2 * kMaxDlzkaMena <=
              track::kNajdlhsiZapis);

char* pridaj(char* ciel, std::string_view text) {
  std::memcpy(ciel, text.data(), text.size());
  return ciel + text.size();
}

}  // namespace

// Millions of tracks are listed in random order: one track more to a cache line is a miss less.
static_assert(sizeof(void*) != 8 || sizeof(track) == 16);

char* track::zapis_udaje(char* ciel) const {
  char* p = pridaj(ciel, kInterpret);
  p = pridaj(p, interpret());
  p = pridaj(p, kNazov);
  p = pridaj(p, nazov());
  p = pridaj(p, kDlzka);
  // C++ division truncates toward zero and the remainder takes the sign of the length: -75 is "-1:-15".
  p = std::to_chars(p, p + kMaxDlzkaTextu, dlzka_skladby / 60).ptr;
  *p++ = ':';
  p = std::to_chars(p, p + kMaxDlzkaTextu, dlzka_skladby % 60).ptr;
  return pridaj(p, "\n\n");
}

void track::vypis_udaje(std::ostream& out) const {
  char zaznam[kNajdlhsiZapis];
  out.write(zaznam, zapis_udaje(zaznam) - zaznam);
}

}  // namespace nahodny_playlist
