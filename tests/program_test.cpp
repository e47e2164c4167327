// SPDX-License-Identifier: MIT
#include "program.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// Draws the given values, in turn.
zdroj_nahody skript(std::vector<int> tahy) {
  auto k = std::make_shared<std::size_t>(0);
  return {[tahy, k] { return tahy.at((*k)++); }, 32767};
}

TEST(Spusti, WorkedExampleInTheOrderDrawn) {
  std::ifstream subor(NP_TEST_DATA "/priklad.txt", std::ios::binary);
  ASSERT_TRUE(subor.is_open());
  std::ostringstream out;
  // 2 % 3, 0 % 3, then 4 % 3 = 1: the order 2, 0, 1.
  EXPECT_EQ(spusti(&subor, out, skript({2, 0, 4})), 0);
  EXPECT_EQ(out.str(),
            "pocet pesniciek v playliste je :3\n"
            "\n"
            "Nahodny playlist\n"
            "meno interpreta: Artist C\n"
            "meno pesnicky: Song C\n"
            "dlzka skladby: 0:59\n"
            "\n"
            "meno interpreta: Artist A\n"
            "meno pesnicky: Song A\n"
            "dlzka skladby: 3:5\n"
            "\n"
            "meno interpreta: Artist B\n"
            "meno pesnicky: Song B\n"
            "dlzka skladby: 1:0\n"
            "\n");
}

TEST(Spusti, EndsEarlyWithAMessage) {
  struct pripad {
    std::string obsah;
    bool otvoreny;
    const char* ocakavane;
    int status;
    const char* preco;
  };
  const pripad pripady[] = {
      {"", false, "Subor sa nepodarilo otvorit!\n", 1, "no file: only the message"},
      {"", true, "Neplatny pocet pesniciek v subore!\n", 1, "an empty file"},
      {"-3\nA\nB\n1\n", true, "Neplatny pocet pesniciek v subore!\n", 1, "a negative count"},
      {"0\nA\nB\n1\n", true, "pocet pesniciek v playliste je :0\n\nNahodny playlist\n", 0,
       "a count of 0 lists the heading alone"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    std::istringstream subor(p.obsah);
    std::ostringstream out;
    EXPECT_EQ(spusti(p.otvoreny ? &subor : nullptr, out, skript({})), p.status);
    EXPECT_EQ(out.str(), p.ocakavane);
  }
}

TEST(Spusti, MissingSongsAreListedEmpty) {
  std::istringstream subor("2\nA\nB\n7\n");
  std::ostringstream out;
  EXPECT_EQ(spusti(&subor, out, skript({1, 0})), 0);
  EXPECT_EQ(out.str(),
            "pocet pesniciek v playliste je :2\n\nNahodny playlist\n"
            "meno interpreta: \nmeno pesnicky: \ndlzka skladby: 0:0\n\n"
            "meno interpreta: A\nmeno pesnicky: B\ndlzka skladby: 0:7\n\n");
}

TEST(Spusti, ListsEverySongInTheOrderDrawnAcrossTheListingsBatches) {
  // Records of the longest names, many more than one batch of the listing holds, so that the listing writes
  // many batches and draws many times ahead.
  constexpr std::int32_t kPocet = 3000;
  const auto meno = [](char znak, std::int32_t k) {
    std::string text = std::to_string(k);
    return text + std::string(34 - text.size(), znak);
  };
  std::string obsah = std::to_string(kPocet) + "\n";
  for (std::int32_t k = 0; k < kPocet; ++k)
    obsah += meno('i', k) + "\n" + meno('p', k) + "\n" + std::to_string(k) + "\n";
  const auto lcg = [] {
    auto stav = std::make_shared<std::uint32_t>(7);
    return zdroj_nahody{[stav] {
                          *stav = *stav * 214013u + 2531011u;
                          return static_cast<int>((*stav >> 16) & 0x7fff);
                        },
                        0x7fff};
  };
  std::string ocakavane = "pocet pesniciek v playliste je :3000\n\nNahodny playlist\n";
  const zdroj_nahody zdroj = lcg();
  poradie prehravanie(kPocet, zdroj);
  for (std::int32_t k = 0; k < kPocet; ++k) {
    const std::int32_t index = prehravanie.dalsie();
    ocakavane += "meno interpreta: " + meno('i', index) + "\nmeno pesnicky: " + meno('p', index) +
                 "\ndlzka skladby: " + std::to_string(index / 60) + ":" + std::to_string(index % 60) + "\n\n";
  }
  std::istringstream subor(obsah);
  std::ostringstream out;
  EXPECT_EQ(spusti(&subor, out, lcg()), 0);
  EXPECT_TRUE(out.str() == ocakavane) << "the listing differs from the songs in the order drawn";
}

TEST(Spusti, ListsOnTheUtf8ConsoleOnlyWhenEveryNameIsUtf8AndOnTheAnsiConsoleOtherwise) {
  const std::string k34 = std::string(33, 'x') + "\xC4";  // a name cut in the middle of a letter
  struct pripad {
    std::string obsah;
    bool utf8;
    const char* preco;
  };
  const pripad pripady[] = {
      {"2\n\xC4\x8Cierne o\xC4\x8Di\nA\n1\nB\nC\n2\n", true, "UTF-8 names"},
      {"1\nA\nB\n1\n", true, "ASCII names are UTF-8 too"},
      {"1\n" + k34 + "\x8C\nB\n1\n", true, "a letter cut by the limit of the name"},
      {"2\n\xC4\x8Cierne\nA\n1\n\xC8ierne o\xE8i\nC\n2\n", false, "one cp1250 name decides for the whole file"},
      {"1\nA\n\xC8\n1\n", false, "a cp1250 title alone"},
      {"1\n" + std::string(33, 'x') + "\xE1\nB\n1\n", false,
       "a cp1250 name of exactly 34 bytes ending in a letter that is also a UTF-8 lead byte was not cut"},
      {"1\n" + std::string(33, 'x') + "\xE1\r\nB\n1\n", false, "the same with CR LF"},
      {"1\nA\n" + std::string(33, 'x') + "\xE1", false, "the same, ended by the end of the file"},
      {"1\n" + std::string(33, 'x') + "\xE1z\nB\n1\n", true, "the same lead byte where the limit cut the name"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    std::istringstream subor(p.obsah);
    std::ostringstream out;
    std::ostringstream utf8;
    std::ostringstream ansi;
    EXPECT_EQ(spusti(&subor, out, skript({0, 1}), {&utf8, &ansi}), 0);
    std::istringstream znova(p.obsah);
    std::ostringstream len_bajty;
    EXPECT_EQ(spusti(&znova, len_bajty, skript({0, 1})), 0);
    // The same bytes either way: the count line first, then the songs, on one of the console's streams.
    EXPECT_EQ(out.str() + utf8.str() + ansi.str(), len_bajty.str());
    EXPECT_EQ(utf8.str().empty(), !p.utf8);
    EXPECT_EQ(ansi.str().empty(), p.utf8);
    EXPECT_EQ(out.str().find("Nahodny playlist"), std::string::npos);
  }
}

}  // namespace
}  // namespace nahodny_playlist
