// SPDX-License-Identifier: MIT
#include "kontrola.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <streambuf>
#include <vector>

#include "citac.h"
#include "playlist.h"
#include "program.h"

namespace nahodny_playlist::fuzz {

namespace {

// A fixed generator with a small range, so that counts above 256 take the combined draws too.
zdroj_nahody maly_zdroj() {
  auto stav = std::make_shared<std::uint32_t>(12345);
  return {[stav] {
            *stav = *stav * 1103515245u + 12345u;
            return static_cast<int>((*stav >> 16) & 0xff);
          },
          0xff};
}

}  // namespace

std::string skontroluj(std::string_view obsah) {
  // The size of the file picks the reader's block and the stream's pieces, so that a fuzzer that varies the
  // one varies the others too, and the seeds stay plain playlist files.
  const std::size_t velkost_bloku = citac::kNajmensiBlok + obsah.size() % 61;
  const std::size_t kus = 1 + obsah.size() % 7;

  std::int32_t pocet = 0;
  {
    std::istringstream subor{std::string(obsah)};
    citac citanie(subor);
    if (citanie.citaj_znacku_kodovania() == kodovanie::bajty && citaj_pocet(citanie, pocet) && pocet > kMaxPocet) {
      return {};
    }
  }

  std::ostringstream vypis;
  {
    std::istringstream subor{std::string(obsah)};
    const int status = spusti(&subor, vypis, maly_zdroj());
    const std::string text = vypis.str();
    const auto riadky = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (status != 0 && status != 1) return "status " + std::to_string(status);
    // The count line, the empty line, the heading, then four lines per song.
    if (status == 0 && riadky != 3 + 4 * static_cast<std::size_t>(pocet)) {
      return "listed " + std::to_string(riadky) + " lines for " + std::to_string(pocet) + " songs";
    }
    if (status == 1 && riadky != 1) return "a message of " + std::to_string(riadky) + " lines";
  }
  {
    po_kusoch kusy(obsah, kus);
    std::istream subor(&kusy);
    std::ostringstream po_kusoch_vypis;
    spusti(&subor, po_kusoch_vypis, maly_zdroj());
    if (po_kusoch_vypis.str() != vypis.str()) return "a stream that gives a few bytes at a time lists otherwise";
  }

  // The reader with its usual block and with a small one, which the file crosses again and again.
  std::istringstream subor{std::string(obsah)};
  citac citanie(subor);
  std::istringstream subor_znova{std::string(obsah)};
  citac citanie_malym_blokom(subor_znova, velkost_bloku);
  if (citanie.citaj_znacku_kodovania() != kodovanie::bajty || !citaj_pocet(citanie, pocet)) return {};
  std::int32_t pocet_znova = -1;
  citanie_malym_blokom.citaj_znacku_kodovania();
  if (!citaj_pocet(citanie_malym_blokom, pocet_znova) || pocet_znova != pocet)
    return "a small block reads another count";
  const playlist zoznam(citanie, pocet);
  const playlist zoznam_malym_blokom(citanie_malym_blokom, pocet);
  for (std::int32_t k = 0; k < pocet; ++k) {
    const track& t = zoznam.skladba(k);
    for (const std::string_view text : {t.interpret(), t.nazov()}) {
      if (text.size() > kMaxDlzkaMena) return "a name of " + std::to_string(text.size()) + " bytes";
      if (text.find('\n') != std::string_view::npos) return "a line end inside a name";
    }
    const track& u = zoznam_malym_blokom.skladba(k);
    if (u.interpret() != t.interpret() || u.nazov() != t.nazov() || u.dlzka() != t.dlzka() ||
        u.interpret_orezany() != t.interpret_orezany() || u.nazov_orezany() != t.nazov_orezany()) {
      return "song " + std::to_string(k) + " reads otherwise with a block of " + std::to_string(velkost_bloku);
    }
  }
  const zdroj_nahody zdroj = maly_zdroj();
  poradie prehravanie = zoznam.vytvor_nahodne_poradie(zdroj);
  std::vector<bool> videne(static_cast<std::size_t>(pocet), false);
  for (std::int32_t k = 0; k < pocet; ++k) {
    const std::int32_t index = prehravanie.dalsie();
    if (index < 0 || index >= pocet || videne[static_cast<std::size_t>(index)]) return "the order is not a permutation";
    videne[static_cast<std::size_t>(index)] = true;
  }
  return {};
}

}  // namespace nahodny_playlist::fuzz
