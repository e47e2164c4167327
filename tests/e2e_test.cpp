// SPDX-License-Identifier: MIT
// The built program, run in a temporary folder with a real playlist.txt.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "poradie.h"
#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

// The order of `pocet` songs that nahodne_poradie fills in.
std::vector<std::int32_t> poradie_pre(std::int32_t pocet, const zdroj_nahody& zdroj) {
  std::vector<std::int32_t> poradie(static_cast<std::size_t>(pocet));
  nahodne_poradie(poradie, zdroj);
  return poradie;
}

const std::string kPriklad = precitaj_subor(NP_TEST_DATA "/priklad.txt");

TEST(Program, ListsTheExampleInTheGeneratorsOrder) {
  // The program never seeds rand; srand(1) puts this process's generator into that same starting state.
  std::srand(1);
  const std::vector<std::int32_t> poradie = poradie_pre(3, zdroj_nahody{[] { return std::rand(); }, RAND_MAX});
  const std::string skladby[] = {
      "meno interpreta: Artist A\nmeno pesnicky: Song A\ndlzka skladby: 3:5\n\n",
      "meno interpreta: Artist B\nmeno pesnicky: Song B\ndlzka skladby: 1:0\n\n",
      "meno interpreta: Artist C\nmeno pesnicky: Song C\ndlzka skladby: 0:59\n\n",
  };
  std::string ocakavane = "pocet pesniciek v playliste je :3\n\nNahodny playlist\n";
  for (const std::int32_t index : poradie) ocakavane += skladby[index];

  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", kPriklad);
  const beh vysledok = spusti_program(priecinok.cesta());
  EXPECT_EQ(vysledok.status, 0);
  EXPECT_EQ(bez_cr(vysledok.vystup), ocakavane);
  EXPECT_EQ(vysledok.chyby, "");
  EXPECT_FALSE(vysledok.pauza) << "no pause with the input and the output redirected";
  EXPECT_EQ(priecinok.precitaj("playlist.txt"), kPriklad) << "the file is only read";
}

TEST(Program, ListsALongPlaylistInTheGeneratorsOrder) {
  // More songs than a 15-bit rand can draw in one call: every index must still come up, and in the order that
  // the runtime's rand gives from its starting state, draw for draw.
  constexpr int kPocet = 40000;
  std::string obsah = std::to_string(kPocet) + "\n";
  for (int k = 0; k < kPocet; ++k) {
    const std::string cislo = std::to_string(k);
    obsah.append("I").append(cislo).append("\nP\n").append(cislo).append("\n");
  }
  std::srand(1);
  const std::vector<std::int32_t> poradie = poradie_pre(kPocet, zdroj_nahody{[] { return std::rand(); }, RAND_MAX});

  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", obsah);
  const beh vysledok = spusti_program(priecinok.cesta());
  ASSERT_EQ(vysledok.status, 0);

  const std::string text = bez_cr(vysledok.vystup);
  const std::string hlavicka = "pocet pesniciek v playliste je :40000\n\nNahodny playlist\n";
  ASSERT_EQ(text.rfind(hlavicka, 0), 0u);
  std::vector<std::int32_t> vypisane;
  std::vector<int> videne(kPocet, 0);
  const std::string znacka = "meno interpreta: I";
  for (std::size_t k = text.find(znacka); k != std::string::npos; k = text.find(znacka, k + 1)) {
    int index = -1;
    std::from_chars(text.data() + k + znacka.size(), text.data() + text.size(), index);
    vypisane.push_back(index);
    ++videne.at(static_cast<std::size_t>(index));
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 4 * kPocet);
  EXPECT_EQ(std::count(videne.begin(), videne.end(), 1), kPocet) << "each song exactly once";
  EXPECT_TRUE(vypisane == poradie) << "the order differs from the runtime rand's";
}

TEST(Program, SameOrderOnEveryRunAndArgumentsChangeNothing) {
  docasny_priecinok priecinok;
  std::string obsah = "40\n";
  for (int k = 0; k < 40; ++k) obsah += "Interpret " + std::to_string(k) + "\nSkladba\n" + std::to_string(k) + "\n";
  priecinok.zapis("playlist.txt", obsah);
  const beh prvy = spusti_program(priecinok.cesta());
  ASSERT_EQ(prvy.status, 0);
  for (const char* argumenty : {"", "x.txt", "--help -v /? \"a b\""}) {
    SCOPED_TRACE(argumenty);
    const beh dalsi = spusti_program(priecinok.cesta(), argumenty);
    EXPECT_EQ(dalsi.status, 0);
    EXPECT_EQ(dalsi.vystup, prvy.vystup);
  }
}

}  // namespace
}  // namespace nahodny_playlist::test
