#include "track.h"

#include <charconv>
#include <utility>

namespace nahodny_playlist {

namespace {

void pridaj_cislo(std::string& text, std::int32_t cislo) {
  char cifry[16];
  const auto vysledok = std::to_chars(cifry, cifry + sizeof cifry, cislo);
  text.append(cifry, vysledok.ptr);
}

}  // namespace

void track::nastav_data(std::string interpret, std::string pesnicka, std::int32_t dlzka) {
  meno_interpreta = std::move(interpret);
  meno_pesnicky = std::move(pesnicka);
  dlzka_skladby = dlzka;
}

void pridaj_dlzku(std::string& text, std::int32_t sekundy) {
  // C++ division truncates toward zero and the remainder takes the sign of the dividend.
  pridaj_cislo(text, sekundy / 60);
  text += ':';
  pridaj_cislo(text, sekundy % 60);
}

void track::vypis_udaje(std::ostream& out) const {
  // The whole record goes out in one write: a listing of a million songs is a million writes, not nine.
  std::string text;
  text.reserve(64 + meno_interpreta.size() + meno_pesnicky.size());
  text += "meno interpreta: ";
  text += meno_interpreta;
  text += "\nmeno pesnicky: ";
  text += meno_pesnicky;
  text += "\ndlzka skladby: ";
  pridaj_dlzku(text, dlzka_skladby);
  text += "\n\n";
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace nahodny_playlist
