// SPDX-License-Identifier: MIT
// The built program, run in a temporary folder with a real playlist.txt.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "poradie_skenom.h"
#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

// How the documentation shows a run at a prompt: the first line of the example, as a Linux shell and the Windows
// command prompt show it.
constexpr std::string_view kBehVLinuxe = "$ nahodny_playlist";
constexpr std::string_view kBehVoWindows = ">nahodny_playlist.exe";
#ifdef _WIN32
constexpr std::string_view kBehTu = kBehVoWindows;
#else
constexpr std::string_view kBehTu = kBehVLinuxe;
#endif

// A block of example text in a document, line by line, with the heading of the section that holds it.
struct ukazka {
  std::string nadpis;
  std::vector<std::string> riadky;
};

std::vector<std::string> rozdel_na_riadky(const std::string& text) {
  std::vector<std::string> riadky;
  std::istringstream vstup(bez_cr(text));
  for (std::string riadok; std::getline(vstup, riadok);) riadky.push_back(riadok);
  return riadky;
}

std::string spoj_riadky(const std::vector<std::string>& riadky, std::size_t od, std::size_t po) {
  std::string text;
  for (std::size_t k = od; k < po; ++k) text += riadky[k] + "\n";
  return text;
}

// The indented code blocks of a Markdown text, each line without its four blanks.
std::vector<ukazka> ukazky_markdownu(const std::string& text) {
  std::vector<ukazka> ukazky;
  std::string nadpis;
  std::string predosly;
  bool v_ukazke = false;
  for (const std::string& riadok : rozdel_na_riadky(text)) {
    if (riadok.starts_with("    ") && (v_ukazke || predosly.empty())) {
      if (!v_ukazke) ukazky.push_back({nadpis, {}});
      v_ukazke = true;
      ukazky.back().riadky.push_back(riadok.substr(4));
    } else if (riadok.empty() && v_ukazke) {
      ukazky.back().riadky.emplace_back();
    } else {
      v_ukazke = false;
      if (riadok.starts_with('#')) nadpis = riadok;
    }
    predosly = riadok;
  }
  for (ukazka& b : ukazky) {
    while (!b.riadky.empty() && b.riadky.back().empty()) b.riadky.pop_back();
  }
  return ukazky;
}

// The examples (.EX to .EE) of a manual page as a terminal shows them: no font changes, \- as -, \e as \.
std::vector<ukazka> ukazky_manualu(const std::string& text) {
  std::vector<ukazka> ukazky;
  bool v_ukazke = false;
  for (std::string riadok : rozdel_na_riadky(text)) {
    if (riadok == ".EX") {
      ukazky.emplace_back();
      v_ukazke = true;
    } else if (riadok == ".EE") {
      v_ukazke = false;
    } else if (v_ukazke) {
      std::string ukazany;
      for (std::size_t k = 0; k < riadok.size(); ++k) {
        if (riadok[k] != '\\' || k + 1 == riadok.size()) {
          ukazany += riadok[k];
        } else if (riadok[k + 1] == 'f' && k + 2 < riadok.size()) {
          k += 2;
        } else if (riadok[k + 1] == '-' || riadok[k + 1] == 'e') {
          ukazany += riadok[k + 1] == '-' ? '-' : '\\';
          ++k;
        } else if (riadok[k + 1] == '&') {
          ++k;
        } else {
          ukazany += riadok[k];
        }
      }
      ukazky.back().riadky.push_back(ukazany);
    }
  }
  return ukazky;
}

// The blocks that show a run whose first line ends in `prikaz`.
std::vector<const ukazka*> behy(const std::vector<ukazka>& ukazky, std::string_view prikaz) {
  std::vector<const ukazka*> najdene;
  for (const ukazka& b : ukazky) {
    if (!b.riadky.empty() && b.riadky.front().ends_with(prikaz)) najdene.push_back(&b);
  }
  return najdene;
}

// The run that the documents show for this platform's build (Linux and Windows draw from different rand
// functions, so each has its own): README.md shows the run at a Linux terminal, the manual pages the run in a
// Windows console too.
std::vector<const ukazka*> dokumentovane_behy(const std::vector<ukazka>& readme, const std::vector<ukazka>& manual) {
#ifdef _WIN32
  static_cast<void>(readme);
  return behy(manual, kBehTu);
#else
  static_cast<void>(manual);
  return behy(readme, kBehTu);
#endif
}

TEST(Program, ListsTheShippedExampleAsTheReadmeShowsIt) {
  // README.md is the source: its sample playlist, which is the shipped example, and the run that the documents
  // show for this platform's build, less the command line and the pause's prompt, which a run with its output
  // redirected does not write.
  const std::vector<ukazka> ukazky = ukazky_markdownu(precitaj_subor(NP_SOURCE_DIR "/README.md"));
  const std::vector<ukazka> manual = ukazky_manualu(precitaj_subor(NP_SOURCE_DIR "/man/nahodny_playlist.1.in"));
  const auto playlist =
      std::find_if(ukazky.begin(), ukazky.end(), [](const ukazka& b) { return b.nadpis == "## The file"; });
  ASSERT_NE(playlist, ukazky.end()) << "no sample playlist under \"## The file\" in README.md";
  const std::string priklad = precitaj_subor(NP_SOURCE_DIR "/examples/playlist.txt");
  EXPECT_EQ(priklad, spoj_riadky(playlist->riadky, 0, playlist->riadky.size()))
      << "README.md's sample playlist is not examples/playlist.txt";
  const std::vector<const ukazka*> najdene = dokumentovane_behy(ukazky, manual);
  ASSERT_EQ(najdene.size(), 1u) << "the documents show one run that starts with \"" << kBehTu << "\"";
  const std::vector<std::string>& ukazka = najdene.front()->riadky;
  ASSERT_GE(ukazka.size(), 3u);
#ifndef _WIN32
  EXPECT_EQ(ukazka.back(), "Pokracujte stlacenim lubovolneho klavesu . . .")
      << "a run on a terminal ends at the prompt";
#endif

  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", priklad);
  const beh vysledok = spusti_program(priecinok.cesta());
  EXPECT_EQ(vysledok.status, 0);
  EXPECT_EQ(bez_cr(vysledok.vystup), spoj_riadky(ukazka, 1, ukazka.size() - 1))
      << "the documents show a run that this build does not print on the example";
}

TEST(Dokumentacia, ManualPagesShowTheReadmesSampleAndRuns) {
  // The README shows the sample and the Linux run; both manual pages show the same, and the same Windows run.
  const std::vector<ukazka> readme = ukazky_markdownu(precitaj_subor(NP_SOURCE_DIR "/README.md"));
  const auto playlist =
      std::find_if(readme.begin(), readme.end(), [](const ukazka& b) { return b.nadpis == "## The file"; });
  ASSERT_NE(playlist, readme.end());
  const std::vector<const ukazka*> v_readme = behy(readme, kBehVLinuxe);
  ASSERT_EQ(v_readme.size(), 1u) << "README.md shows one run at a Linux terminal";
  struct stranka {
    const char* cesta;
    const char* preco;
  };
  const stranka stranky[] = {
      {NP_SOURCE_DIR "/man/nahodny_playlist.1.in", "the English manual page"},
      {NP_SOURCE_DIR "/man/sk/nahodny_playlist.1.in", "the Slovak manual page"},
  };
  std::vector<std::vector<std::string>> behy_vo_windows;
  for (const stranka& p : stranky) {
    SCOPED_TRACE(p.preco);
    const std::vector<ukazka> manual = ukazky_manualu(precitaj_subor(p.cesta));
    EXPECT_TRUE(std::any_of(manual.begin(), manual.end(), [&](const ukazka& b) {
      return b.riadky == playlist->riadky;
    })) << "the sample playlist differs from README.md's";
    const std::vector<const ukazka*> v_linuxe = behy(manual, kBehVLinuxe);
    ASSERT_EQ(v_linuxe.size(), 1u);
    EXPECT_EQ(v_linuxe.front()->riadky, v_readme.front()->riadky) << "the Linux run differs from README.md's";
    const std::vector<const ukazka*> vo_windows = behy(manual, kBehVoWindows);
    ASSERT_EQ(vo_windows.size(), 1u);
    behy_vo_windows.push_back(vo_windows.front()->riadky);
  }
  EXPECT_EQ(behy_vo_windows.front(), behy_vo_windows.back()) << "the manual pages show different Windows runs";
}

TEST(Program, ListsALongPlaylistInTheGeneratorsOrder) {
  // More songs than a 15-bit rand can draw in one call: every index must still come up, and in the order that
  // the scan gives with the runtime's rand from its starting state, draw for draw.
  constexpr int kPocet = 33000;
  std::string obsah = std::to_string(kPocet) + "\n";
  for (int k = 0; k < kPocet; ++k) {
    const std::string cislo = std::to_string(k);
    obsah.append("I").append(cislo).append("\nP\n").append(cislo).append("\n");
  }
  // The program never seeds rand; srand(1) puts this process's generator into that same starting state.
  std::srand(1);
  long long volania = 0;
  const std::vector<std::int32_t> poradie = poradie_skenom(
      kPocet, [] { return std::rand(); }, RAND_MAX, volania);

  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", obsah);
  const beh vysledok = spusti_program(priecinok.cesta());
  ASSERT_EQ(vysledok.status, 0);

  const std::string text = bez_cr(vysledok.vystup);
  const std::string hlavicka = "pocet pesniciek v playliste je :" + std::to_string(kPocet) + "\n\nNahodny playlist\n";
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
  EXPECT_TRUE(vypisane == poradie) << "the order differs from the scan's with the runtime rand";
}

TEST(Program, SameOrderOnEveryRunAndArgumentsChangeNothing) {
  docasny_priecinok priecinok;
  std::string obsah = "40\n";
  for (int k = 0; k < 40; ++k) {
    // Appended piece by piece: GCC 12 takes a string built as "literal" + std::string for an overlapping copy and
    // warns (-Wrestrict) on some targets (armhf).
    const std::string cislo = std::to_string(k);
    obsah.append("Interpret ").append(cislo).append("\nSkladba\n").append(cislo).append("\n");
  }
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
