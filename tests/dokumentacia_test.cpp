// SPDX-License-Identifier: MIT
// The documents that explain the program's messages and exit statuses: every message that the program can print
// is in each of them, under the status that it gives.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

// The messages of the program, as its sources write them: every string literal in src/ whose text ends in "!"
// (before a line end, if any). No other text of the program ends so.
std::set<std::string> spravy_programu() {
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::set<std::string> spravy;
  for (const auto& polozka : std::filesystem::directory_iterator(NP_SOURCE_DIR "/src")) {
    const std::string pripona = polozka.path().extension().string();
    if (pripona != ".cpp" && pripona != ".h") continue;
    const std::string text = precitaj_subor(polozka.path());
    for (auto m = std::sregex_iterator(text.begin(), text.end(), literal); m != std::sregex_iterator(); ++m) {
      std::string sprava = (*m)[1].str();
      if (sprava.ends_with("\\n")) sprava.resize(sprava.size() - 2);
      if (sprava.ends_with('!') && sprava.find('\\') == std::string::npos) spravy.insert(sprava);
    }
  }
  return spravy;
}

// A manual page's text as a reader sees it: no zero-width \&, \- as -.
std::string ako_text_manualu(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\&)"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

TEST(Dokumentacia, EveryMessageOfTheProgramIsExplainedInTheGuideTheReadmeAndTheManualPages) {
  const std::set<std::string> spravy = spravy_programu();
  // Four messages of the run, and the failed write: fewer found means that the search above no longer works.
  ASSERT_GE(spravy.size(), 5U) << "the messages of the program were not found in src/";

  struct dokument {
    std::string text;
    const char* preco;
  };
  const std::string readme = precitaj_subor(NP_SOURCE_DIR "/README.md");
  const dokument dokumenty[] = {
      {precitaj_subor(NP_SOURCE_DIR "/packaging/NAVOD.txt"), "NAVOD.txt, the guide in the Windows zip"},
      {readme, "README.md"},
      {ako_text_manualu(precitaj_subor(NP_SOURCE_DIR "/man/nahodny_playlist.1.in")), "the English manual page"},
      {ako_text_manualu(precitaj_subor(NP_SOURCE_DIR "/man/sk/nahodny_playlist.1.in")), "the Slovak manual page"},
  };
  for (const dokument& d : dokumenty) {
    SCOPED_TRACE(d.preco);
    for (const std::string& sprava : spravy) EXPECT_NE(d.text.find(sprava), std::string::npos) << sprava;
  }

  // The other way round: the README's table of messages lists none that the program no longer prints, and the
  // search above finds each one that it lists.
  const std::string tabulka = readme.substr(readme.find("### Exit status and messages"));
  const std::regex v_tabulke("`([^`]*!)`");
  for (auto m = std::sregex_iterator(tabulka.begin(), tabulka.end(), v_tabulke); m != std::sregex_iterator(); ++m) {
    EXPECT_TRUE(spravy.contains((*m)[1].str())) << "README.md lists a message that src/ does not print: " << (*m)[1];
  }
}

// The part of `text` from the line that starts with `od` to the next line that starts with `po` (or the end).
std::string cast(const std::string& text, const std::string& od, const std::string& po) {
  const std::size_t zaciatok = text.find("\n" + od);
  if (zaciatok == std::string::npos) return {};
  const std::size_t koniec = text.find("\n" + po, zaciatok + 1);
  return text.substr(zaciatok, koniec == std::string::npos ? std::string::npos : koniec - zaciatok);
}

// Where the documents list the ways the program ends, each lists every message under them, with the status that
// the program gives it (1), and no status that the program does not give: 0 after a listing, 1 after a message,
// and a signal's, which a shell shows as 128 and its number.
TEST(Dokumentacia, ExitStatusesAreListedWithEveryMessage) {
  const std::set<std::string> spravy = spravy_programu();
  ASSERT_GE(spravy.size(), 5U) << "the messages of the program were not found in src/";

  // The README's table: a row a way of ending, its status in the last column.
  const std::string readme = precitaj_subor(NP_SOURCE_DIR "/README.md");
  const std::string tabulka = cast(readme, "### Exit status and messages", "#");
  ASSERT_FALSE(tabulka.empty()) << "README.md has no table of exit statuses";
  const std::regex riadok(R"re(\n\|([^\n]*)\| ([^|\n]*) \|(?=\n))re");
  std::set<std::string> statusy;
  std::set<std::string> so_statusom_1;
  for (auto m = std::sregex_iterator(tabulka.begin(), tabulka.end(), riadok); m != std::sregex_iterator(); ++m) {
    const std::string status = (*m)[2].str();
    if (status == "Status" || status.starts_with("---")) continue;
    statusy.insert(status);
    EXPECT_TRUE(
        std::regex_match(status, std::regex(R"(0|1|(1[0-9][0-9]|128 plus the signal's number) in a shell( \(.*\))?)")))
        << "README.md: " << status;
    for (const std::string& sprava : spravy) {
      if ((*m)[1].str().find("`" + sprava + "`") != std::string::npos && status == "1") so_statusom_1.insert(sprava);
    }
  }
  EXPECT_TRUE(statusy.contains("0")) << "README.md's table has no row for a listing";
  for (const std::string& sprava : spravy) {
    EXPECT_TRUE(so_statusom_1.contains(sprava)) << "README.md's table has no row with status 1 for " << sprava;
  }

  // The manual pages' section of exit statuses: 0 and 1, and every message there.
  struct manual {
    const char* subor;
    const char* sekcia;
  };
  for (const manual& m : {manual{"/man/nahodny_playlist.1.in", ".SH \"EXIT STATUS\""},
                          manual{"/man/sk/nahodny_playlist.1.in", ".SH \"NAVRATOVA HODNOTA\""}}) {
    SCOPED_TRACE(m.subor);
    const std::string text =
        ako_text_manualu(cast(precitaj_subor(std::string(NP_SOURCE_DIR) + m.subor), m.sekcia, ".SH"));
    ASSERT_FALSE(text.empty()) << "no section " << m.sekcia;
    EXPECT_NE(text.find("\n.B 0\n"), std::string::npos);
    EXPECT_NE(text.find("\n.B 1\n"), std::string::npos);
    for (const std::string& sprava : spravy) EXPECT_NE(text.find(sprava), std::string::npos) << sprava;
  }

  // The guide lists every message in both its languages' lists of messages.
  const std::string navod = precitaj_subor(NP_SOURCE_DIR "/packaging/NAVOD.txt");
  for (const auto& [od, po] : {std::pair<std::string, std::string>{"Spravy programu", "English"},
                               std::pair<std::string, std::string>{"The program's messages", "SmartScreen"}}) {
    SCOPED_TRACE("NAVOD.txt: " + od);
    const std::string zoznam = cast(navod, od, po);
    ASSERT_FALSE(zoznam.empty());
    for (const std::string& sprava : spravy)
      EXPECT_NE(zoznam.find("\n  " + sprava + "\n"), std::string::npos) << sprava;
  }
}

}  // namespace
}  // namespace nahodny_playlist::test
