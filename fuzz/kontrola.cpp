// SPDX-License-Identifier: MIT
#include "kontrola.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <streambuf>
#include <vector>

#include "playlist.h"
#include "program.h"
#include "reader.h"

namespace nahodny_playlist::fuzz {

namespace {

// An output that keeps nothing but the number of line ends written to it.
class pocitadlo_riadkov : public std::streambuf {
 public:
  std::size_t riadky() const { return riadky_; }

 protected:
  int_type overflow(int_type c) override {
    if (c == '\n') ++riadky_;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    riadky_ += static_cast<std::size_t>(std::count(s, s + n, '\n'));
    return n;
  }

 private:
  std::size_t riadky_ = 0;
};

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
  std::int32_t pocet = 0;
  {
    std::istringstream subor{std::string(obsah)};
    citac vstup(subor);
    if (vstup.citaj_znacku_kodovania() == kodovanie::bajty && citaj_pocet(vstup, pocet) && pocet > kMaxPocet) {
      return {};
    }
  }

  {
    std::istringstream subor{std::string(obsah)};
    pocitadlo_riadkov vystup;
    std::ostream out(&vystup);
    const int status = spusti(&subor, out, maly_zdroj());
    if (status != 0 && status != 1) return "status " + std::to_string(status);
    // The count line, the empty line, the heading, then four lines per song.
    if (status == 0 && vystup.riadky() != 3 + 4 * static_cast<std::size_t>(pocet)) {
      return "listed " + std::to_string(vystup.riadky()) + " lines for " + std::to_string(pocet) + " songs";
    }
    if (status == 1 && vystup.riadky() != 1) return "a message of " + std::to_string(vystup.riadky()) + " lines";
  }

  std::istringstream subor{std::string(obsah)};
  citac vstup(subor);
  if (vstup.citaj_znacku_kodovania() != kodovanie::bajty || !citaj_pocet(vstup, pocet)) return {};
  playlist zoznam(vstup, pocet);
  zoznam.nastav_trc();
  if (zoznam.skladby().size() != static_cast<std::size_t>(pocet)) return "wrong number of tracks";
  for (const track& t : zoznam.skladby()) {
    for (const std::string_view meno : {t.interpret(), t.pesnicka()}) {
      if (meno.size() > kMaxDlzkaMena) return "a name of " + std::to_string(meno.size()) + " bytes";
      if (meno.find('\n') != std::string_view::npos) return "a line end inside a name";
    }
  }
  zoznam.vytvor_nahodne_poradie(maly_zdroj());
  const std::span<const std::int32_t> prehravanie = zoznam.poradie_prehravania();
  std::vector<std::int32_t> poradie(prehravanie.begin(), prehravanie.end());
  std::sort(poradie.begin(), poradie.end());
  for (std::size_t k = 0; k < poradie.size(); ++k) {
    if (poradie[k] != static_cast<std::int32_t>(k)) return "the order is not a permutation";
  }
  if (poradie.size() != static_cast<std::size_t>(pocet)) return "the order has the wrong length";
  return {};
}

}  // namespace nahodny_playlist::fuzz
