// SPDX-License-Identifier: MIT
#include "program.h"

#include <cstdint>
#include <new>

#include "citac.h"
#include "playlist.h"

namespace nahodny_playlist {

int spusti(std::istream* subor, std::ostream& out, const zdroj_nahody& zdroj, std::ostream* konzola_utf8) {
  if (subor == nullptr) {
    out << "Subor sa nepodarilo otvorit!\n";
    return 1;
  }
  citac vstup(*subor);
  if (vstup.citaj_znacku_kodovania() == kodovanie::utf16) {
    out << "Subor je v kodovani UTF-16, ulozte ho ako UTF-8 alebo ANSI!\n";
    return 1;
  }
  std::int32_t pocet = 0;
  if (!citaj_pocet(vstup, pocet)) {
    out << "Neplatny pocet pesniciek v subore!\n";
    return 1;
  }
  out << "pocet pesniciek v playliste je :" << pocet << '\n';
  try {
    const playlist zoznam(vstup, pocet);
    poradie prehravanie = zoznam.vytvor_nahodne_poradie(zdroj);
    if (konzola_utf8 != nullptr && zoznam.mena_su_utf8()) {
      out.flush();
      zoznam.vypis_playlist(*konzola_utf8, prehravanie);
    } else {
      zoznam.vypis_playlist(out, prehravanie);
    }
  } catch (const std::bad_alloc&) {
    out << "Nedostatok pamate!\n";
    return 1;
  }
  return 0;
}

}  // namespace nahodny_playlist
