// SPDX-License-Identifier: MIT
// The documents that explain the program's messages and exit statuses: every message that the program can print
// is in each of them, under the status that it gives; and what they say of the shipped example.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

// The messages of the program, as its sources write them: every string literal in src/ whose text ends in "!"
// (before a line end, if any). No other text of the program ends so.
std::set<std::string> spravy_programu() {
  std::set<std::string> spravy;
  for (const auto& polozka : std::filesystem::directory_iterator(NP_SOURCE_DIR "/src")) {
    const std::string pripona = polozka.path().extension().string();
    if (pripona != ".cpp" && pripona != ".h") continue;
    const std::string text = precitaj_subor(polozka.path());
    // A literal runs from a quote to the next quote that no backslash escapes, on one line; a quote with no such
    // end on its line starts none.
    for (std::size_t k = text.find('"'); k != std::string::npos; k = text.find('"', k + 1)) {
      std::size_t koniec = k + 1;
      while (koniec < text.size() && text[koniec] != '"' && text[koniec] != '\n')
        koniec += text[koniec] == '\\' ? 2 : 1;
      if (koniec >= text.size() || text[koniec] != '"') continue;
      std::string sprava = text.substr(k + 1, koniec - k - 1);
      k = koniec;
      if (sprava.ends_with("\\n")) sprava.resize(sprava.size() - 2);
      if (sprava.ends_with('!') && sprava.find('\\') == std::string::npos) spravy.insert(sprava);
    }
  }
  return spravy;
}

// `text` with every `co` replaced by `za_co`.
std::string nahrad(std::string text, std::string_view co, std::string_view za_co) {
  for (std::size_t k = text.find(co); k != std::string::npos; k = text.find(co, k + za_co.size())) {
    text.replace(k, co.size(), za_co);
  }
  return text;
}

// A manual page's text as a reader sees it: no zero-width \&, \- as -.
std::string ako_text_manualu(const std::string& text) { return nahrad(nahrad(text, "\\&", ""), "\\-", "-"); }

// The code spans of a Markdown text (between a backtick and the next one, on one line).
std::vector<std::string> kod_v_texte(const std::string& text) {
  std::vector<std::string> kod;
  std::size_t zaciatok = 0;
  while (zaciatok < text.size()) {
    const std::size_t koniec_riadku = std::min(text.find('\n', zaciatok), text.size());
    for (std::size_t k = text.find('`', zaciatok); k < koniec_riadku;) {
      const std::size_t koniec = text.find('`', k + 1);
      if (koniec >= koniec_riadku) break;
      kod.push_back(text.substr(k + 1, koniec - k - 1));
      k = text.find('`', koniec + 1);
    }
    zaciatok = koniec_riadku + 1;
  }
  return kod;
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
  const std::string tabulka = readme.substr(readme.find("## Exit status and messages"));
  for (const std::string& kod : kod_v_texte(tabulka)) {
    if (!kod.ends_with('!')) continue;
    EXPECT_TRUE(spravy.contains(kod)) << "README.md lists a message that src/ does not print: " << kod;
  }
}

// The part of `text` from the line that starts with `od` to the next line that starts with `po` (or the end).
std::string cast(const std::string& text, const std::string& od, const std::string& po) {
  const std::size_t zaciatok = text.find("\n" + od);
  if (zaciatok == std::string::npos) return {};
  const std::size_t koniec = text.find("\n" + po, zaciatok + 1);
  return text.substr(zaciatok, koniec == std::string::npos ? std::string::npos : koniec - zaciatok);
}

// A row of the README's table of exit statuses: the situation, what the program writes, the status.
struct riadok_tabulky {
  std::string situacia;
  std::string vystup;
  std::string status;
};

// The rows of the README's table of exit statuses, less its heading and rule. Its cells are split at every `|`
// that no backslash escapes; the status is the last cell.
std::vector<riadok_tabulky> tabulka_statusov() {
  const std::string readme = precitaj_subor(NP_SOURCE_DIR "/README.md");
  const std::string tabulka = cast(readme, "## Exit status and messages", "#");
  std::vector<riadok_tabulky> riadky;
  std::size_t zaciatok = 0;
  while (zaciatok < tabulka.size()) {
    const std::size_t koniec = std::min(tabulka.find('\n', zaciatok), tabulka.size());
    const std::string riadok = tabulka.substr(zaciatok, koniec - zaciatok);
    zaciatok = koniec + 1;
    if (!riadok.starts_with('|') || !riadok.ends_with(" |")) continue;
    std::vector<std::string> bunky;
    std::string bunka;
    for (std::size_t k = 1; k < riadok.size(); ++k) {
      if (riadok[k] == '|' && riadok[k - 1] != '\\') {
        bunky.push_back(bunka.size() >= 2 ? bunka.substr(1, bunka.size() - 2) : "");
        bunka.clear();
      } else {
        bunka += riadok[k];
      }
    }
    if (bunky.size() != 3 || bunky[2] == "Status" || bunky[2].starts_with("---")) continue;
    riadky.push_back({bunky[0], bunky[1], bunky[2]});
  }
  return riadky;
}

// What the program can end with: 0 after a listing, 1 after a message, 127 from the system's loader, and a
// signal's status, which a shell shows as 128 and its number ("141 in a shell", "128 plus the signal's number
// in a shell (143 for SIGTERM)").
bool status_ktory_program_dava(const std::string& status) {
  if (status == "0" || status == "1" || status == "127") return true;
  constexpr std::string_view kSignal = "128 plus the signal's number";
  constexpr std::string_view kVShelli = " in a shell";
  std::string_view zvysok = status;
  if (zvysok.starts_with(kSignal)) {
    zvysok.remove_prefix(kSignal.size());
  } else if (zvysok.size() >= 3 && zvysok[0] == '1' && std::isdigit(static_cast<unsigned char>(zvysok[1])) != 0 &&
             std::isdigit(static_cast<unsigned char>(zvysok[2])) != 0) {
    zvysok.remove_prefix(3);
  } else {
    return false;
  }
  if (!zvysok.starts_with(kVShelli)) return false;
  zvysok.remove_prefix(kVShelli.size());
  return zvysok.empty() || (zvysok.starts_with(" (") && zvysok.ends_with(')'));
}

// Where the documents list the ways the program ends, each lists every message under them, with the status that
// the program gives it (1), and no status that the program does not give.
TEST(Dokumentacia, ExitStatusesAreListedWithEveryMessage) {
  const std::set<std::string> spravy = spravy_programu();
  ASSERT_GE(spravy.size(), 5U) << "the messages of the program were not found in src/";

  // The README's table: a row a way of ending, its status in the last column.
  const std::vector<riadok_tabulky> tabulka = tabulka_statusov();
  ASSERT_FALSE(tabulka.empty()) << "README.md has no table of exit statuses";
  std::set<std::string> statusy;
  std::set<std::string> so_statusom_1;
  for (const riadok_tabulky& r : tabulka) {
    statusy.insert(r.status);
    EXPECT_TRUE(status_ktory_program_dava(r.status)) << "README.md: " << r.status;
    for (const std::string& sprava : spravy) {
      const std::string v_kode = "`" + sprava + "`";
      if (r.status == "1" && (r.situacia + r.vystup).find(v_kode) != std::string::npos) so_statusom_1.insert(sprava);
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

// The README's table of exit statuses against the program: for each way of ending that a test brings about
// cheaply, the row of that situation gives the status that the program ends with, and the program writes each
// message that the row names.
TEST(Dokumentacia, TheExitStatusTableGivesWhatTheProgramEndsWith) {
  const std::vector<riadok_tabulky> tabulka = tabulka_statusov();
  const std::string priklad = precitaj_subor(NP_SOURCE_DIR "/examples/playlist.txt");
  struct pripad {
    std::string situacia;  // a part of the situation's cell that only its row holds
    bool subor;            // whether there is a playlist.txt: `obsah`, or a folder of that name when empty
    std::string obsah;
    std::string presmerovanie;
    const char* preco;
  };
  const pripad pripady[] = {
      {"a listing", true, priklad, "", "the example lists"},
      {"no `playlist.txt`", false, "", "", "no file"},
      {"no `playlist.txt`", true, "", "", "a folder named playlist.txt"},
      {"in UTF-16", true,
       std::string("\xFF\xFE"
                   "3\0\n\0",
                   6),
       "", "a file in UTF-16"},
      {"holds no count", true, "x\n", "", "no count"},
      {"holds no count", true, "-3\nA\nB\n1\n", "", "a negative count"},
#ifndef _WIN32
      {"the output cannot be written", true, priklad, "> /dev/full", "a full disk"},
      {"the output cannot be written", true, priklad, ">&-", "a closed standard output"},
#endif
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const auto riadok = std::find_if(tabulka.begin(), tabulka.end(), [&](const riadok_tabulky& r) {
      return r.situacia.find(p.situacia) != std::string::npos;
    });
    ASSERT_NE(riadok, tabulka.end()) << "README.md's table has no row for " << p.situacia;
    ASSERT_EQ(std::count_if(tabulka.begin(), tabulka.end(),
                            [&](const riadok_tabulky& r) { return r.situacia.find(p.situacia) != std::string::npos; }),
              1)
        << p.situacia;

    docasny_priecinok priecinok;
    if (p.subor && p.obsah.empty()) {
      std::filesystem::create_directory(priecinok.cesta() / "playlist.txt");
    } else if (p.subor) {
      priecinok.zapis("playlist.txt", p.obsah);
    }
    const beh vysledok = spusti_program(priecinok.cesta(), "", p.presmerovanie);
    EXPECT_EQ(std::to_string(vysledok.status), riadok->status) << "README.md's row: " << riadok->situacia;
    for (const std::string& kod : kod_v_texte(riadok->vystup)) {
      if (kod.ends_with('!')) {
        EXPECT_NE((vysledok.vystup + vysledok.chyby).find(kod), std::string::npos) << kod;
      }
    }
  }
}

// The Debian packages that a text names after each "apt-get install" in it, up to the end of that command (a
// line end that no backslash continues, or the end of a code span): every word but the options and the files
// (a .deb given by its path).
std::set<std::string> balicky_instalacie(const std::string& text) {
  std::set<std::string> balicky;
  constexpr std::string_view kPrikaz = "apt-get install";
  for (std::size_t k = text.find(kPrikaz); k != std::string::npos; k = text.find(kPrikaz, k + 1)) {
    std::size_t koniec = k + kPrikaz.size();
    while (koniec < text.size() && text[koniec] != '`' &&
           (text[koniec] != '\n' || (koniec > 0 && text[koniec - 1] == '\\')))
      ++koniec;
    std::string slovo;
    for (std::size_t j = k + kPrikaz.size(); j <= koniec; ++j) {
      const char c = j < koniec ? text[j] : ' ';
      if (std::isspace(static_cast<unsigned char>(c)) == 0 && c != '\\') {
        slovo += c;
        continue;
      }
      if (!slovo.empty() && !slovo.starts_with('-') && slovo.find('/') == std::string::npos) balicky.insert(slovo);
      slovo.clear();
    }
  }
  return balicky;
}

// The rows of CONTRIBUTING's table of what each check needs: the command of each (its first code span) and the
// packages that its last cell names, each in a code span (which names nothing else there).
std::vector<std::pair<std::string, std::set<std::string>>> potreby_podla_contributing() {
  const std::string text = precitaj_subor(NP_SOURCE_DIR "/CONTRIBUTING.md");
  const std::size_t hlavicka = text.find("| what | command | needs (Debian packages) |");
  std::vector<std::pair<std::string, std::set<std::string>>> riadky;
  if (hlavicka == std::string::npos) return riadky;
  for (std::size_t zaciatok = text.find('\n', hlavicka) + 1; zaciatok < text.size() && text[zaciatok] == '|';) {
    const std::size_t koniec = std::min(text.find('\n', zaciatok), text.size());
    const std::string riadok = text.substr(zaciatok, koniec - zaciatok);
    zaciatok = koniec + 1;
    if (riadok.starts_with("|---")) continue;
    const std::size_t druha = riadok.find(" | ");
    const std::size_t tretia = riadok.find(" | ", druha + 3);
    if (druha == std::string::npos || tretia == std::string::npos) continue;
    const std::vector<std::string> prikazy = kod_v_texte(riadok.substr(druha, tretia - druha));
    const std::string potreby = riadok.substr(tretia);
    std::set<std::string> balicky;
    for (std::size_t k = potreby.find('`'); k != std::string::npos;) {
      const std::size_t koniec_kodu = potreby.find('`', k + 1);
      if (koniec_kodu == std::string::npos) break;
      std::string slovo;
      for (const char c : potreby.substr(k + 1, koniec_kodu - k - 1) + " ") {
        if (c != ' ') {
          slovo += c;
        } else if (!slovo.empty()) {
          balicky.insert(slovo);
          slovo.clear();
        }
      }
      k = potreby.find('`', koniec_kodu + 1);
    }
    riadky.emplace_back(prikazy.empty() ? std::string() : prikazy.front(), balicky);
  }
  return riadky;
}

// The three places that say what to install name the same packages, each for its purpose: the README's line is
// what the test workflow needs, as CONTRIBUTING's row for it says; every package of CONTRIBUTING's table is one
// that .ci/run installs, and .ci/run installs none that the table does not say what it is for.
TEST(Dokumentacia, TheInstallLinesOfTheReadmeContributingAndCiNameTheSamePackages) {
  const std::set<std::string> readme = balicky_instalacie(precitaj_subor(NP_SOURCE_DIR "/README.md"));
  const std::set<std::string> ci = balicky_instalacie(precitaj_subor(NP_SOURCE_DIR "/.ci/run"));
  const auto contributing = potreby_podla_contributing();
  ASSERT_FALSE(readme.empty()) << "README.md has no apt-get install line";
  ASSERT_FALSE(ci.empty()) << ".ci/run has no apt-get install";
  ASSERT_FALSE(contributing.empty()) << "CONTRIBUTING.md has no table of what each check needs";

  const auto test = std::find_if(contributing.begin(), contributing.end(),
                                 [](const auto& r) { return r.first == "cmake --workflow --preset test"; });
  ASSERT_NE(test, contributing.end()) << "CONTRIBUTING.md's table has no row for the test workflow";
  EXPECT_EQ(readme, test->second) << "README.md's install line and CONTRIBUTING's row for the test workflow";

  std::set<std::string> v_tabulke;
  for (const auto& [prikaz, balicky] : contributing) {
    SCOPED_TRACE("CONTRIBUTING.md, the row of " + prikaz);
    for (const std::string& balik : balicky) {
      EXPECT_TRUE(ci.contains(balik)) << balik << " is not installed by .ci/run";
      v_tabulke.insert(balik);
    }
  }
  for (const std::string& balik : ci) {
    EXPECT_TRUE(v_tabulke.contains(balik))
        << ".ci/run installs " << balik << ", which CONTRIBUTING's table does not name";
  }
}

// What the manual pages and the package's README say of the example installed with the program: the number of
// songs on its first line.
TEST(Dokumentacia, TheExamplesSongCountIsTheOneTheDocumentsName) {
  // How the documents write a count of songs, in English and in Slovak (the instrumental case: "s tromi
  // pesnickami").
  struct slovami {
    int pocet;
    const char* anglicky;
    const char* slovensky;
  };
  const slovami pocty[] = {
      {1, "one song", "jednou pesnickou"},     {2, "two songs", "dvomi pesnickami"},
      {3, "three songs", "tromi pesnickami"},  {4, "four songs", "styrmi pesnickami"},
      {5, "five songs", "piatimi pesnickami"}, {6, "six songs", "siestimi pesnickami"},
  };
  const int pocet = std::stoi(precitaj_subor(NP_SOURCE_DIR "/examples/playlist.txt"));
  const auto slova =
      std::find_if(std::begin(pocty), std::end(pocty), [&](const slovami& s) { return s.pocet == pocet; });
  ASSERT_NE(slova, std::end(pocty)) << "the example holds " << pocet << " songs: add how the documents write it";

  struct pripad {
    const char* subor;
    const char* riadok;  // the start of the line that describes the example
    bool slovensky;
    const char* preco;
  };
  const pripad pripady[] = {
      {"/man/nahodny_playlist.1.in", "An example playlist of ", false, "the English manual page, FILES"},
      {"/man/sk/nahodny_playlist.1.in", "Priklad playlistu s ", true, "the Slovak manual page, FILES"},
      {"/packaging/README.instalacia.md", "- `examples/playlist.txt`: ", false, "the package's README"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const std::string text = precitaj_subor(std::string(NP_SOURCE_DIR) + p.subor);
    const std::size_t zaciatok = text.find(std::string("\n") + p.riadok);
    ASSERT_NE(zaciatok, std::string::npos) << "no line starts with " << p.riadok;
    const std::string riadok = text.substr(zaciatok + 1, text.find('\n', zaciatok + 1) - zaciatok - 1);
    EXPECT_NE(riadok.find(p.slovensky ? slova->slovensky : slova->anglicky), std::string::npos) << riadok;
  }
}

}  // namespace
}  // namespace nahodny_playlist::test
