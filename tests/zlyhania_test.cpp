// SPDX-License-Identifier: MIT
// Failures of the machine rather than of the file: a file that cannot be read, and (with the preloaded library
// tests/zlyhania.cpp) each allocation and each read of the file failed in turn. Every run ends with the listing
// and status 0, or with what it had written, one message and status 1: never a signal.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

namespace fs = std::filesystem;

TEST(Zlyhania, AFileThatCannotBeReadGetsAMessageOfItsOwn) {
  docasny_priecinok priecinok;
  // Reading /proc/self/mem from its start fails (EIO): the file opens, and its first read fails.
  fs::create_symlink("/proc/self/mem", priecinok.cesta() / "playlist.txt");
  const beh vysledok = spusti_program(priecinok.cesta());
  EXPECT_EQ(vysledok.status, 1);
  EXPECT_EQ(vysledok.vystup, "Subor sa nepodarilo precitat!\n");
  EXPECT_EQ(vysledok.chyby, "");
}

#ifdef NP_ZLYHANIA
// A playlist of `pocet` songs, a few blocks of the reader at least, so that the file takes several reads.
std::string playlist_blokov(int pocet) {
  std::string obsah = std::to_string(pocet) + "\n";
  for (int k = 0; k < pocet; ++k) {
    obsah += "interpret " + std::to_string(k) + " a jeho skupina\npesnicka " + std::to_string(k) + " o lete\n" +
             std::to_string(k) + "\n";
  }
  return obsah;
}

TEST(Zlyhania, MemoryThatRunsOutBeforeAnyOutputGivesTheMessageAlone) {
  struct pripad {
    const char* nastavenie;
    const char* preco;
  };
  const pripad pripady[] = {
      {"NP_ZLYHAJ_OTVORENIE=1", "the open of the file fails for lack of memory (ENOMEM): no \"could not open\""},
      {"NP_ZLYHAJ_VZDY=1",
       "every allocation fails, before main too: the C++ runtime has no reserve left to throw an exception with"},
  };
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", "1\nA\nB\n1\n");
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const beh vysledok =
        spusti_program(priecinok.cesta(), "", "", std::string("LD_PRELOAD=") + NP_ZLYHANIA + " " + p.nastavenie);
    EXPECT_EQ(vysledok.status, 1);
    EXPECT_EQ(vysledok.vystup, "Nedostatok pamate!\n");
    EXPECT_EQ(vysledok.chyby, "");
  }
}

// A file small enough that the first read gives all of it: what that read gave is kept whatever the reads after it
// do, so the count line shows once the count was read. The order of the README's sample is the README's.
TEST(Zlyhania, AReadThatFailsAfterTheFirstKeepsWhatTheFirstGave) {
  const std::string playlist = "3\nArtist A\nSong A\n185\nArtist B\nSong B\n60\nArtist C\nSong C\n59\n";
  const std::string pocet = "pocet pesniciek v playliste je :3\n";
  const std::string zoznam =
      "\nNahodny playlist\n"
      "meno interpreta: Artist B\nmeno pesnicky: Song B\ndlzka skladby: 1:0\n\n"
      "meno interpreta: Artist A\nmeno pesnicky: Song A\ndlzka skladby: 3:5\n\n"
      "meno interpreta: Artist C\nmeno pesnicky: Song C\ndlzka skladby: 0:59\n\n";
  const struct {
    int citanie;
    int status;
    std::string vystup;
    const char* preco;
  } pripady[] = {
      {1, 1, "Subor sa nepodarilo precitat!\n", "the first read fails: nothing was read"},
      {2, 1, pocet + "Subor sa nepodarilo precitat!\n",
       "the read after the whole file fails: the count was read, the songs cannot be trusted"},
      {3, 0, pocet + zoznam, "no third read: the second met the end of the file"},
  };
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", playlist);
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    const beh vysledok =
        spusti_program(priecinok.cesta(), "", "",
                       std::string("LD_PRELOAD=") + NP_ZLYHANIA + " NP_ZLYHAJ_CITANIE=" + std::to_string(p.citanie));
    EXPECT_EQ(vysledok.status, p.status);
    EXPECT_EQ(vysledok.vystup, p.vystup);
    EXPECT_EQ(vysledok.chyby, "");
  }
}

TEST(Zlyhania, EachAllocationAndEachReadOfTheFileFailedInTurnEndsWithTheListingOrAMessage) {
  struct pripad {
    const char* premenna;
    int pocet;
    const char* preco;
  };
  // 70,000 songs: the order is drawn by a thread of its own while the file is read and listed.
  const pripad pripady[] = {
      {"NP_ZLYHAJ_ALOKACIU", 4000, "the N-th allocation from main on fails"},
      {"NP_ZLYHAJ_CITANIE", 4000, "the N-th read of the file fails"},
      {"NP_ZLYHAJ_ALOKACIU", 70000, "the N-th allocation fails, the drawing thread running"},
      {"NP_ZLYHAJ_CITANIE", 70000, "the N-th read fails, the drawing thread running"},
  };
  docasny_priecinok priecinok;
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    priecinok.zapis("playlist.txt", playlist_blokov(p.pocet));
    const beh spravny = spusti_program(priecinok.cesta());
    ASSERT_EQ(spravny.status, 0);
    const fs::path zaznam = priecinok.cesta().parent_path() / priecinok.cesta().filename().concat("_zlyhanie");
    int zlyhane = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("N = " + std::to_string(n));
      ASSERT_LT(n, 10000) << "the failure never stopped coming";
      fs::remove(zaznam);
      const beh vysledok = spusti_program(priecinok.cesta(), "", "",
                                          std::string("LD_PRELOAD=") + NP_ZLYHANIA + " " + p.premenna + "=" +
                                              std::to_string(n) + " NP_ZLYHANIE_ZAZNAM=" + zaznam.string());
      EXPECT_EQ(vysledok.chyby, "");
      if (!fs::exists(zaznam)) {
        // The run passed through with nothing failed: the N-th call never came.
        EXPECT_EQ(vysledok.status, 0);
        EXPECT_TRUE(vysledok.vystup == spravny.vystup);
        break;
      }
      ++zlyhane;
      if (vysledok.status == 0) {
        EXPECT_TRUE(vysledok.vystup == spravny.vystup) << "a listing after a failure that is not the right one";
        continue;
      }
      ASSERT_EQ(vysledok.status, 1) << "ended by a signal or with another status";
      // What it wrote before, then one message line.
      const std::string& text = vysledok.vystup;
      // (rfind gives npos where the message is the only line, and npos + 1 is 0.)
      const std::string sprava = text.size() < 2 ? text : text.substr(text.rfind('\n', text.size() - 2) + 1);
      EXPECT_TRUE(sprava == "Nedostatok pamate!\n" || sprava == "Subor sa nepodarilo precitat!\n") << sprava;
      EXPECT_EQ(spravny.vystup.rfind(text.substr(0, text.size() - sprava.size()), 0), 0U)
          << "what it wrote before the message is not the start of the listing";
    }
    EXPECT_GT(zlyhane, 1);
    fs::remove(zaznam);
  }
}
#endif

}  // namespace
}  // namespace nahodny_playlist::test
