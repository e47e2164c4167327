// SPDX-License-Identifier: MIT
#include "track.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace nahodny_playlist {

namespace {

char* pridaj(char* ciel, std::string_view text) {
  std::memcpy(ciel, text.data(), text.size());
  return ciel + text.size();
}

// Room for the longest "<minutes>:<seconds>" there is, "-35791393:-59" (13 bytes), with some to spare.
constexpr std::size_t kMaxDlzkaTextu = 24;

}  // namespace

void track::nastav_data(std::string interpret, std::string pesnicka, std::int32_t dlzka) {
  meno_interpreta = std::move(interpret);
  meno_pesnicky = std::move(pesnicka);
  dlzka_skladby = dlzka;
}

void track::vypis_udaje(std::ostream& out) const {
  static constexpr std::string_view kInterpret = "meno interpreta: ";
  static constexpr std::string_view kPesnicka = "\nmeno pesnicky: ";
  static constexpr std::string_view kDlzka = "\ndlzka skladby: ";
  // The whole record goes out in one write, from the stack unless the names are unusually long.
  const std::size_t najviac = kInterpret.size() + meno_interpreta.size() + kPesnicka.size() + meno_pesnicky.size() +
                              kDlzka.size() + kMaxDlzkaTextu + 2;
  char zasobnik[256];
  std::string velky;
  char* zaciatok = zasobnik;
  if (najviac > sizeof zasobnik) {
    velky.resize(najviac);
    zaciatok = velky.data();
  }
  char* const koniec = zaciatok + najviac;

  char* p = pridaj(zaciatok, kInterpret);
  p = pridaj(p, meno_interpreta);
  p = pridaj(p, kPesnicka);
  p = pridaj(p, meno_pesnicky);
  p = pridaj(p, kDlzka);
  // C++ division truncates toward zero and the remainder takes the sign of the length: -75 is "-1:-15".
  p = std::to_chars(p, koniec, dlzka_skladby / 60).ptr;
  *p++ = ':';
  p = std::to_chars(p, koniec, dlzka_skladby % 60).ptr;
  p = pridaj(p, "\n\n");
  out.write(zaciatok, p - zaciatok);
}

}  // namespace nahodny_playlist
