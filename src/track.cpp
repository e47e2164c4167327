// SPDX-License-Identifier: MIT
#include "track.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace nahodny_playlist {

namespace {

constexpr std::string_view kInterpret = "meno interpreta: ";
constexpr std::string_view kPesnicka = "\nmeno pesnicky: ";
constexpr std::string_view kDlzka = "\ndlzka skladby: ";
// Room for the longest "<minutes>:<seconds>" there is, "-35791393:-59" (13 bytes), with some to spare.
constexpr std::size_t kMaxDlzkaTextu = 24;
static_assert(kInterpret.size() + kPesnicka.size() + kDlzka.size() + kMaxDlzkaTextu + 2 + 2 * kMaxDlzkaMena <=
              track::kNajdlhsiZapis);

char* pridaj(char* ciel, std::string_view text) {
  std::memcpy(ciel, text.data(), text.size());
  return ciel + text.size();
}

}  // namespace

void track::nastav_data(meno interpret, meno pesnicka, std::int32_t dlzka) {
  if (interpret.text.size() > kMaxDlzkaMena || pesnicka.text.size() > kMaxDlzkaMena) {
    throw std::invalid_argument("track: a name of more than 34 bytes");
  }
  if (!interpret.text.empty() && !pesnicka.text.empty() &&
      pesnicka.text.data() != interpret.text.data() + interpret.text.size()) {
    throw std::invalid_argument("track: the title does not follow the performer's name");
  }
  meno_interpreta = interpret.text.empty() ? pesnicka.text.data() : interpret.text.data();
  if (meno_interpreta == nullptr) meno_interpreta = "";
  dlzka_skladby = dlzka;
  dlzka_interpreta = static_cast<std::uint16_t>(interpret.text.size() | (interpret.orezane ? kOrezane : 0U));
  dlzka_pesnicky = static_cast<std::uint16_t>(pesnicka.text.size() | (pesnicka.orezane ? kOrezane : 0U));
}

char* track::zapis_udaje(char* ciel) const {
  char* p = pridaj(ciel, kInterpret);
  p = pridaj(p, interpret());
  p = pridaj(p, kPesnicka);
  p = pridaj(p, pesnicka());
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
