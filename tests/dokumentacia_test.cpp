// SPDX-License-Identifier: MIT
// The documents that explain the program's messages: every message that the program can print is in each of them.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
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

}  // namespace
}  // namespace nahodny_playlist::test
