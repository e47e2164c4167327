// SPDX-License-Identifier: MIT
// The program's run: open the file, read it, list it in a random order, say what went wrong.
#include "program.h"

#include <cstdint>
#include <new>

#include "citac.h"
#include "playlist.h"
#include "poradie_vopred.h"

namespace nahodny_playlist {

int spusti(std::istream* vstup, std::ostream& out, const zdroj_nahody& zdroj, const konzola& na_konzolu) {
  if (vstup == nullptr) {
    out << "Subor sa nepodarilo otvorit!\n";
    return 1;
  }
  constexpr const char* kNeprecitany = "Subor sa nepodarilo precitat!\n";
  try {
    citac citanie(*vstup);
    if (citanie.citaj_znacku_kodovania() == kodovanie::utf16) {
      out << "Subor je v kodovani UTF-16, ulozte ho ako UTF-8 alebo ANSI!\n";
      return 1;
    }
    std::int32_t pocet = 0;
    const bool pocet_precitany = citaj_pocet(citanie, pocet);
    // A count that a failed read cut short is no count.
    if (citanie.chyba_citania()) {
      out << kNeprecitany;
      return 1;
    }
    if (!pocet_precitany) {
      out << "Neplatny pocet pesniciek v subore!\n";
      return 1;
    }
    out << "pocet pesniciek v playliste je :" << pocet << '\n';
    // The order is drawn from now on, while the file is read (for a large count, in a thread of its own).
    poradie_vopred prehravanie(pocet, zdroj);
    const playlist zoznam(citanie, pocet);
    if (citanie.chyba_citania()) {
      out << kNeprecitany;
      return 1;
    }
    // The console's stream for the names, where there is a console: only then are the names looked at.
    std::ostream* text = nullptr;
    if (na_konzolu.utf8 != nullptr || na_konzolu.ansi != nullptr) {
      text = zoznam.mena_su_utf8() ? na_konzolu.utf8 : na_konzolu.ansi;
    }
    if (text != nullptr) {
      out.flush();
      return zoznam.vypis_playlist(*text, prehravanie) ? 0 : 1;
    }
    return zoznam.vypis_playlist(out, prehravanie) ? 0 : 1;
  } catch (const std::bad_alloc&) {
    out << "Nedostatok pamate!\n";
    return 1;
  }
}

}  // namespace nahodny_playlist
