// SPDX-License-Identifier: MIT
#include "track.h"

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

namespace nahodny_playlist {

namespace {

constexpr std::string_view kInterpret = "meno interpreta: ";
constexpr std::string_view kPesnicka = "\nmeno pesnicky: ";
constexpr std::string_view kDlzka = "\ndlzka skladby: ";
// Room for the longest "<minutes>:<seconds>" there is, "-35791393:-59" (13 bytes), with some to spare.
constexpr std::size_t kMaxDlzkaTextu = 24;
constexpr std::size_t kPevnaCast = kInterpret.size() + kPesnicka.size() + kDlzka.size() + kMaxDlzkaTextu + 2;

char* pridaj(char* ciel, std::string_view text) {
  std::memcpy(ciel, text.data(), text.size());
  return ciel + text.size();
}

}  // namespace

void track::nastav_data(std::string_view interpret, std::string_view pesnicka, std::int32_t dlzka) {
  if (interpret.size() > kNajdlhsieMeno || pesnicka.size() > kNajdlhsieMeno) {
    throw std::invalid_argument("track: a name of more than " + std::to_string(kNajdlhsieMeno) + " bytes");
  }
  if (!interpret.empty() && !pesnicka.empty() && pesnicka.data() != interpret.data() + interpret.size()) {
    throw std::invalid_argument("track: the title does not follow the performer's name");
  }
  meno_interpreta = interpret.empty() ? pesnicka.data() : interpret.data();
  if (meno_interpreta == nullptr) meno_interpreta = "";
  dlzka_interpreta = static_cast<std::uint16_t>(interpret.size());
  dlzka_pesnicky = static_cast<std::uint16_t>(pesnicka.size());
  dlzka_skladby = dlzka;
}

void track::oznac_orezane(bool interpret, bool pesnicka) {
  dlzka_interpreta = static_cast<std::uint16_t>(bez_znacky(dlzka_interpreta) | (interpret ? kOrezane : 0U));
  dlzka_pesnicky = static_cast<std::uint16_t>(bez_znacky(dlzka_pesnicky) | (pesnicka ? kOrezane : 0U));
}

std::size_t track::dlzka_zapisu() const {
  return kPevnaCast + bez_znacky(dlzka_interpreta) + bez_znacky(dlzka_pesnicky);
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
  // The whole record goes out in one write, from the stack unless the names are unusually long.
  char zasobnik[256];
  std::string velky;
  char* zaciatok = zasobnik;
  if (dlzka_zapisu() > sizeof zasobnik) {
    velky.resize(dlzka_zapisu());
    zaciatok = velky.data();
  }
  out.write(zaciatok, zapis_udaje(zaciatok) - zaciatok);
}

}  // namespace nahodny_playlist
