#include "playlist.h"

#include <cstddef>
#include <string>
#include <utility>

#include "reader.h"

namespace nahodny_playlist {

bool citaj_pocet(std::istream& subor, std::int32_t& pocet) {
  std::int32_t hodnota = 0;
  if (!read_number(subor, hodnota) || hodnota < 0) return false;
  pocet = hodnota;
  return true;
}

playlist::playlist(std::istream& subor_, std::int32_t pocet_)
    : subor(subor_), pocet(pocet_), pesnicky(static_cast<std::size_t>(pocet_)) {}

void playlist::nastav_trc() {
  for (track& pesnicka : pesnicky) {
    std::string interpret = read_name(subor);
    std::string nazov = read_name(subor);
    std::int32_t dlzka = 0;
    read_number(subor, dlzka);
    pesnicka.nastav_data(std::move(interpret), std::move(nazov), dlzka);
  }
}

void playlist::vytvor_nahodne_poradie(const zdroj_nahody& zdroj) {
  poradie = nahodne_poradie(pocet, zdroj);
}

void playlist::vypis_playlist(std::ostream& out) const {
  out << "\nNahodny playlist\n";
  for (const std::int32_t index : poradie) {
    pesnicky[static_cast<std::size_t>(index)].vypis_udaje(out);
  }
}

}  // namespace nahodny_playlist
