// SPDX-License-Identifier: MIT
// The wait at the end of a run, driven through a pseudo-terminal as a user at a terminal, a shell's job control
// and other processes' signals drive it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "na_terminali.h"
#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

// A playlist of `pocet` songs, its listing far longer than a terminal holds: while the test reads no more of it,
// the program is still writing it.
std::string dlhy_playlist(int pocet) {
  std::string playlist = std::to_string(pocet) + "\n";
  for (int k = 0; k < pocet; ++k) playlist += "Artist " + std::to_string(k) + "\nSong\n185\n";
  return playlist;
}

// How many times `co` stands in `text`.
std::size_t pocet_vyskytov(const std::string& text, const std::string& co) {
  std::size_t pocet = 0;
  for (std::size_t kde = text.find(co); kde != std::string::npos; kde = text.find(co, kde + co.size())) ++pocet;
  return pocet;
}

// `text` `krat` times over.
std::string krat(const std::string& text, std::size_t krat) {
  std::string vysledok;
  for (std::size_t k = 0; k < krat; ++k) vysledok += text;
  return vysledok;
}

// The prompt after the listing, or after the message of a missing file; one key, not echoed, ends the wait and
// the run, with all that the terminal sent for it (an arrow's or a function key's sequence, a character's bytes
// in UTF-8, a marked paste from its start to its end, however long and however split in time): nothing of it is
// left for the shell.
TEST(Pauza, AKeyEndsTheWaitRestoresTheTerminalAndLeavesNothingForTheShell) {
  std::string prilepene;
  while (prilepene.size() < 16384) prilepene += "echo prilepene " + std::to_string(prilepene.size()) + "\r";
  const std::string oznacene = "\x1b[200~" + prilepene + "\x1b[201~";
  const std::size_t polovica = oznacene.size() / 2;
  const struct {
    std::vector<std::string> casti;  // sent 0.3 s apart
    std::string playlist;
    const char* preco;
  } pripady[] = {
      {{"q"}, kPlaylist, "one byte"},
      {{"\x1b[A"}, kPlaylist, "an arrow sends three bytes in one piece"},
      {{"\x1bOP"}, kPlaylist, "F1 as SS3"},
      {{"\x1b[15~"}, kPlaylist, "F5: a sequence with a parameter"},
      {{"\x1b[1;5C"}, kPlaylist, "Ctrl and an arrow: two parameters"},
      {{"\xc3\xa1"}, kPlaylist, "a letter with a diacritic: two bytes in UTF-8"},
      {{oznacene}, kPlaylist, "a marked paste of 16 KB, four times what the terminal's input queue holds"},
      {{oznacene.substr(0, polovica), oznacene.substr(polovica)},
       kPlaylist,
       "the same paste in two halves 0.3 s apart, as over a slow link"},
      {{"\x1b[200~", prilepene.substr(0, 100), "\x1b[201", "~"}, kPlaylist, "its end itself split"},
      {{"q"}, "", "no playlist.txt: the message, then the prompt; the run's status is the message's"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    // A row that fails stops there; the next row runs all the same.
    [&] {
      moznosti ako;
      ako.playlist = p.playlist;
      na_terminali program(ako);
      const std::string pred = p.playlist.empty() ? "Subor sa nepodarilo otvorit!\n" : kVypis;
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program, pred));

      for (std::size_t k = 0; k < p.casti.size(); ++k) {
        if (k > 0) {
          // The gap is what is tested: the rest of a paste comes when it comes.
          EXPECT_TRUE(program.caka(kTichoMs)) << "the paste's end has not come: the wait goes on";
        }
        ASSERT_TRUE(program.prilep(p.casti[k], 20)) << "the terminal took all of it";
      }
      const int stav = program.pockaj(10);
      ASSERT_TRUE(WIFEXITED(stav)) << stav;
      EXPECT_EQ(WEXITSTATUS(stav), p.playlist.empty() ? 1 : 0);
      EXPECT_EQ(program.citaj_po(kVyzva + "\n", 5), pred + kVyzva + "\n")
          << "a line end after the prompt, nothing echoed";
      EXPECT_TRUE(program.ako_na_zaciatku()) << "lines and echo again";
      EXPECT_EQ(program.zostalo_na_vstupe(), "");
    }();
  }
}

// What a person types after the key is not the key's: it stays in the terminal's input, and the shell that reads
// the terminal next gets all of it, however soon after the key it comes. Where the terminal is not asked to mark
// pastes (TERM unset or dumb), what is already queued when the terminal is put back is dropped, as a paste's rest
// could be among it.
TEST(Pauza, WhatIsTypedAfterTheKeyReachesTheShell) {
  struct pripad {
    std::string klaves;
    int odstup_ms;     // from the key to the typed line
    const char* term;  // the program's TERM
    std::string preco;
  };
  std::vector<pripad> pripady;
  for (const char* klaves : {"q", "\x1b[A"}) {
    for (const int odstup : {0, 30, 60, 120}) {
      pripady.push_back({klaves, odstup, "xterm",
                         std::string(klaves[0] == 'q' ? "a key" : "an arrow") + ", the line typed " +
                             std::to_string(odstup) + " ms after it"});
    }
  }
  pripady.push_back({"q", 0, "dumb", "TERM=dumb, the line sent with the key: dropped"});
  pripady.push_back({"q", 0, nullptr, "TERM unset, the line sent with the key: dropped"});
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    [&] {
      moznosti ako;
      ako.term = p.term;
      // A shell that reads the terminal after the program, as the next command line.
      ako.skript = "\"$P\"; IFS= read -r riadok; printf '[%s]\\n' \"$riadok\"";
      na_terminali program(ako);
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      const bool zahodi = p.term == nullptr || std::string(p.term) == "dumb";
      if (p.odstup_ms == 0) {
        program.posli(p.klaves + "echo HI\r");
      } else {
        program.posli(p.klaves);
        poll(nullptr, 0, p.odstup_ms);
        program.posli("echo HI\r");
      }
      if (zahodi) {
        ASSERT_TRUE(program.citaj_kym_nepride(kVyzva + "\n", 10));
        ASSERT_EQ(program.pockaj_na_rezim(kRiadkovyRezim, 10), kRiadkovyRezim) << "the terminal is back";
        program.posli("z\r");
      }
      const std::string riadok = zahodi ? "[z]\n" : "[echo HI]\n";
      EXPECT_TRUE(program.citaj_kym_nepride(riadok, 10)) << program.prijate();
      const int stav = program.pockaj(10);
      ASSERT_TRUE(WIFEXITED(stav)) << stav;
      EXPECT_EQ(WEXITSTATUS(stav), 0);
      EXPECT_EQ(program.prijate().find("[echo HI]") == std::string::npos, zahodi) << program.prijate();
      EXPECT_TRUE(program.ako_na_zaciatku());
      EXPECT_EQ(program.zostalo_na_vstupe(), "");
    }();
  }
}

// Where the terminal does not take the wait's settings, or they cannot be read, the program ends at once with
// the terminal as it was: it never waits for a key that the terminal would echo and hold until Enter. Where the
// output to the terminal fails, the run ends with the message, and nothing waits for a key.
TEST(Pauza, ATerminalThatDoesNotTakeTheSettingsOrTheOutputEndsTheRunWithoutTheWait) {
  const struct {
    const char* podvrh;
    int status;
    std::string vystup;
    const char* preco;
  } pripady[] = {
      {"tcgetattr", 0, kVypis, "the settings cannot be read"},
      {"tcsetattr", 0, kVypis, "the settings cannot be set"},
      {"ciastocne", 0, kVypis, "only part of the settings is taken: echo stays on"},
      {"vystup", 1, "Zapis na standardny vystup zlyhal!\n", "every write to the terminal fails (EIO)"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    moznosti ako;
    ako.podvrh = p.podvrh;
    na_terminali program(ako);
    ASSERT_TRUE(program.bezi());
    const int stav = program.pockaj(10);  // no key sent
    ASSERT_TRUE(WIFEXITED(stav)) << stav;
    EXPECT_EQ(WEXITSTATUS(stav), p.status);
    EXPECT_EQ(program.citaj_po(p.vystup, 10), p.vystup) << "no prompt";
    EXPECT_FALSE(program.nieco_pride(100));
    EXPECT_TRUE(program.ako_na_zaciatku());
  }
}

// The files in the program's folder but its playlist.txt, sorted: what the shell's commands made.
std::vector<std::string> subory_od_shellu(const na_terminali& program) {
  std::vector<std::string> mena;
  for (const auto& polozka : std::filesystem::directory_iterator(program.priecinok().cesta())) {
    const std::string meno = polozka.path().filename().string();
    if (meno != "playlist.txt") mena.push_back(meno);
  }
  std::sort(mena.begin(), mena.end());
  return mena;
}

// The job: the program, then a real sh that reads the terminal for its commands, as the shell that started the
// program does next.
moznosti pred_shellom() {
  moznosti ako;
  ako.skript = "\"$P\"; exec sh";
  return ako;
}

// Each kind of key, its bytes in the same write as the command typed after it, and sent a byte every 2 ms as a
// slow link delivers them (9600 baud is about 1 ms a byte): the key ends the wait whole, and the sh that reads the
// terminal next runs the command as typed, nothing of the key before it. A marked paste, sent either way, runs
// nothing. Where the locale's character set is not UTF-8, a byte above 127 is a whole character. A symbol or an
// emoji takes with it what came in the same piece that may go on it (a skin tone, a variation selector, a joiner
// and what it joins), as a terminal sends such a cluster in one piece: for these the command comes 20 ms after the
// key's one write, sooner than anyone types it, and is not sent a byte at a time.
TEST(Pauza, EachKeyEndsTheWaitWholeHoweverItsBytesArriveAndTheCommandAfterItRunsAsTyped) {
  struct pripad {
    std::string klaves;
    const char* preco;
    const char* jazyk = "C.UTF-8";
    bool pokracuje = false;  // a symbol or an emoji that what comes with it may go on
  };
  const pripad pripady[] = {
      {"q", "a letter"},
      {"\r", "Enter"},
      {"\x1b[A", "an arrow"},
      {"\x1bOP", "F1 as SS3"},
      {"\x1b[15~", "F5"},
      {"\x1b[1;5C", "Ctrl and an arrow"},
      {"\x1b[[A", "the Linux console's F1"},
      {"\x1b\x1b[A", "Alt and an arrow"},
      {"\x1bx", "Alt and a letter"},
      {"\xc3\xa9", "e acute: two bytes"},
      {"\xe4\xb8\xad", "a CJK ideograph: three bytes"},
      {"\xf0\x9f\x8e\xb5", "a note: four bytes, an emoji", "C.UTF-8", true},
      {"\x1b\xc3\xa9", "Alt and e acute"},
      {"\xf0\x9f\x87\xb8\xf0\x9f\x87\xb0", "a flag: two regional indicators"},
      // What may go on a character is taken only where it came with it: a terminal sends such a cluster whole.
      {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "a thumb with a skin tone", "C.UTF-8", true},
      {"\xe2\x9d\xa4\xef\xb8\x8f", "a heart with the variation selector for emoji", "C.UTF-8", true},
      {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x92\xbb", "a man, a joiner, a laptop", "C.UTF-8", true},
      {"\xe9", "ISO-8859-2 e acute where the locale's character set is not UTF-8", "C"},
      {"\x1b[200~touch zle\r\x1b[201~", "a marked paste"},
      {"\x1b[200~touch zle\x1b[2\x1b[201~", "a marked paste with a broken end before its end"},
  };
  const std::string prikaz = "touch ok; exit\r";
  for (const pripad& p : pripady) {
    for (const bool po_bajte : {false, true}) {
      if (po_bajte && p.pokracuje) continue;
      SCOPED_TRACE(std::string(p.preco) + (po_bajte      ? ", a byte every 2 ms"
                                           : p.pokracuje ? ", in one write, the command 20 ms after"
                                                         : ", in the same write as the command"));
      [&] {
        moznosti ako = pred_shellom();
        ako.jazyk = p.jazyk;
        na_terminali program(ako);
        ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
        if (po_bajte) {
          program.posli_po_bajte(p.klaves + prikaz, 2);
        } else if (p.pokracuje) {
          program.posli(p.klaves);
          poll(nullptr, 0, 20);
          program.posli(prikaz);
        } else {
          program.posli(p.klaves + prikaz);
        }
        const int stav = program.pockaj(10);
        ASSERT_TRUE(WIFEXITED(stav)) << stav;
        EXPECT_EQ(WEXITSTATUS(stav), 0);
        EXPECT_EQ(subory_od_shellu(program), std::vector<std::string>{"ok"}) << program.prijate();
        EXPECT_EQ(program.prijate().find("not found"), std::string::npos) << program.prijate();
        EXPECT_TRUE(program.ako_na_zaciatku());
      }();
    }
  }
}

// ESC alone is a key once kPauzaKlavesuMs (about 0.1 s) has passed with nothing after it: the command typed later
// runs as typed.
TEST(Pauza, EscapeAloneEndsTheWaitAShortPauseLater) {
  na_terminali program(pred_shellom());
  ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
  program.posli("\x1b");
  ASSERT_EQ(program.pockaj_na_rezim(kRiadkovyRezim, 10), kRiadkovyRezim) << "the terminal is back";
  program.posli("touch ok; exit\r");
  const int stav = program.pockaj(10);
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(subory_od_shellu(program), std::vector<std::string>{"ok"}) << program.prijate();
}

// A paste of 100 KB (34 commands' worth a few times over, far more than the terminal's input queue holds): while a
// 100,000-song listing is still being written, marked as a terminal marks it once asked, and at the prompt where
// TERM=dumb, unmarked. Neither runs a command, and the key typed at the prompt afterwards ends the wait as ever.
TEST(Pauza, ALargePasteRunsNothingDuringTheListingOrAtAPromptThatCannotMarkIt) {
  std::string prilepene;
  for (int k = 0; prilepene.size() < 100000; ++k) prilepene += "touch p_" + std::to_string(k) + "\r";
  const struct {
    bool pocas_vypisu;
    const char* term;
    const char* preco;
  } pripady[] = {
      {true, "xterm", "marked, during the listing"},
      {true, "dumb", "unmarked, during the listing"},
      {false, "dumb", "TERM=dumb, at the prompt: its first byte is the key"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    [&] {
      moznosti ako = pred_shellom();
      ako.term = p.term;
      ako.playlist = dlhy_playlist(p.pocas_vypisu ? 100000 : 1);
      na_terminali program(ako);
      ASSERT_TRUE(program.bezi());
      const std::string text = std::string(p.term) == "dumb" ? prilepene : "\x1b[200~" + prilepene + "\x1b[201~";
      if (p.pocas_vypisu) {
        ASSERT_TRUE(program.citaj_kym_nepride("meno interpreta: ", 10));
        ASSERT_TRUE(program.prilep(text, 60));
        ASSERT_TRUE(program.citaj_kym_nepride("dlzka skladby: 3:5\n\n" + kVyzva, 60));
        // That nothing happens is what is tested: the paste does not end the wait.
        EXPECT_TRUE(program.caka(kTichoMs)) << "the wait goes on";
        program.posli("q");
      } else {
        ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program,
                                                "pocet pesniciek v playliste je :1\n\nNahodny playlist\n"
                                                "meno interpreta: Artist 0\nmeno pesnicky: Song\n"
                                                "dlzka skladby: 3:5\n\n"));
        ASSERT_TRUE(program.prilep(text, 60));
      }
      ASSERT_EQ(program.pockaj_na_rezim(kRiadkovyRezim, 10), kRiadkovyRezim) << "the terminal is back";
      program.posli("touch ok; exit\r");
      const int stav = program.pockaj(30);
      ASSERT_TRUE(WIFEXITED(stav)) << stav;
      EXPECT_EQ(subory_od_shellu(program), std::vector<std::string>{"ok"});
    }();
  }
}

// The highest number among the descriptors that process `pid` holds open, -1 where none can be read.
int najvyssi_popisovac(pid_t pid) {
  int najvyssi = -1;
  std::error_code chyba;
  for (const auto& polozka : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", chyba)) {
    najvyssi = std::max(najvyssi, std::stoi(polozka.path().filename().string()));
  }
  return najvyssi;
}

// With 1,400 inherited descriptors the terminal's own lies far above 1024: the prompt shows, the program sleeps in
// its wait, SIGTERM ends it at once and a key ends the wait with status 0.
TEST(Pauza, ADescriptorAbove1024WaitsAsAnyOther) {
  for (const bool klaves : {false, true}) {
    SCOPED_TRACE(klaves ? "a key" : "SIGTERM");
    [&] {
      moznosti ako;
      ako.popisovace = 1400;
      na_terminali program(ako);
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      ASSERT_GT(najvyssi_popisovac(program.pid()), 1400 + 2) << "the wait's own file of the terminal, after them";
      EXPECT_TRUE(program.spi(10)) << "asleep in its wait";
      if (klaves) {
        ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
      } else {
        program.posli_signal(SIGTERM);
        const int stav = program.pockaj(1);
        ASSERT_TRUE(WIFSIGNALED(stav)) << "ended by SIGTERM within a second: " << stav;
        EXPECT_EQ(WTERMSIG(stav), SIGTERM);
      }
      EXPECT_EQ(program.citaj_po(kVyzva + "\n", 5), kVypis + kVyzva + "\n");
      EXPECT_TRUE(program.ako_na_zaciatku());
    }();
  }
}

// Three times: each Ctrl-Z after the first shows that the one before left the program ready for another. Sent
// once the program is back in its wait, and as soon as the prompt shows again after fg (the program may still be
// on its way from the write to the wait). Each stop ends the prompt's line before the shell's report, and after fg
// the prompt shows again on a line of its own.
TEST(Pauza, CtrlZStopsWithTheTerminalRestoredAndFgResumesTheWaitWithoutEcho) {
  for (const bool v_cakani : {true, false}) {
    SCOPED_TRACE(v_cakani ? "the next Ctrl-Z once the program sleeps in its wait again"
                          : "the next Ctrl-Z as soon as the prompt shows again after fg");
    na_terminali program;
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

    std::string ocakavane = kVypis + kVyzva;
    for (int raz = 1; raz <= 3; ++raz) {
      SCOPED_TRACE("Ctrl-Z number " + std::to_string(raz));
      program.stlac(VSUSP);
      const int stav = program.pockaj(10);
      ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
      EXPECT_EQ(WSTOPSIG(stav), SIGTSTP);
      EXPECT_TRUE(program.ako_na_zaciatku()) << "the shell gets lines and echo";
      ocakavane += "\n";
      EXPECT_EQ(program.citaj_po(ocakavane, 5), ocakavane) << "the line ended at the stop, before fg";
      EXPECT_FALSE(program.prilepenie_zapnute()) << "the request to mark pastes taken back at the stop";

      const int pokracuje = program.na_popredie();
      ASSERT_TRUE(WIFCONTINUED(pokracuje)) << pokracuje;
      ocakavane += kVyzva;
      EXPECT_EQ(program.citaj_po(ocakavane, 10), ocakavane) << "the prompt again, on a line of its own";
      ASSERT_EQ(program.pockaj_na_rezim(0, 10), 0u) << "back to one key without echo";
      EXPECT_EQ(program.popredie(), program.pid());
      if (v_cakani) {
        EXPECT_TRUE(program.spi(10)) << "asleep in its wait";
      }
    }
    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    EXPECT_EQ(program.citaj_po(ocakavane + "\n", 5), ocakavane + "\n");
    EXPECT_TRUE(program.ako_na_zaciatku());
  }
}

// A terminal that an earlier program left non-blocking, with a listing far longer than it holds: the listing
// comes whole, then the prompt, and the wait still waits for one key; the terminal's file is left non-blocking,
// as the program found it.
TEST(Pauza, ANonBlockingTerminalGetsTheWholeListingAndStillWaitsForAKey) {
  constexpr int kPocet = 100000;
  moznosti ako;
  ako.playlist = dlhy_playlist(kPocet);
  ako.neblokujuci = true;
  na_terminali program(ako);
  ASSERT_TRUE(program.bezi());
  ASSERT_TRUE(program.citaj_kym_nepride(kVyzva, 60)) << program.prijate().substr(0, 200);
  const std::string& vypis = program.prijate();
  EXPECT_EQ(vypis.rfind("pocet pesniciek v playliste je :" + std::to_string(kPocet) + "\n\nNahodny playlist\n", 0), 0u);
  EXPECT_EQ(pocet_vyskytov(vypis, "meno interpreta: Artist "), std::size_t{kPocet});
  EXPECT_TRUE(vypis.ends_with("dlzka skladby: 3:5\n\n" + kVyzva));
  EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u);
  ASSERT_TRUE(program.neblokujuci());
  ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
  EXPECT_TRUE(program.ako_na_zaciatku());
  EXPECT_TRUE(program.neblokujuci()) << "the file status flags as the program found them";
}

// Keys pressed while a long listing is still arriving were meant for nothing, or for the shell: only a key
// pressed for the prompt ends the wait.
TEST(Pauza, KeysPressedBeforeThePromptDoNotEndTheWait) {
  const struct {
    const char* klavesy;
    const char* preco;
  } pripady[] = {
      {"q", "one key, waiting in the terminal's line"},
      {"x\r", "a whole line, Enter included"},
      {"\x1b[A", "an arrow: three bytes"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    moznosti ako;
    ako.playlist = dlhy_playlist(20000);
    na_terminali program(ako);
    ASSERT_TRUE(program.bezi());
    ASSERT_TRUE(program.citaj_kym_nepride("meno interpreta: ", 10));
    program.posli(pripad.klavesy);
    ASSERT_TRUE(program.citaj_kym_nepride("dlzka skladby: 3:5\n\n" + kVyzva, 60));
    // That nothing happens is what is tested: the keys before the prompt do not end the wait.
    EXPECT_TRUE(program.caka(kTichoMs));
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u);

    const std::size_t po_vyzve = program.prijate().size();
    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    program.citaj_po("\n", 5);
    EXPECT_EQ(program.prijate().substr(po_vyzve), "\n") << "the key is not echoed";
    EXPECT_EQ(program.zostalo_na_vstupe(), "");
  }
}

// The program waits where its standard input and output are both the terminal that controls it, whatever path
// reached it (/dev/tty is that terminal), and nowhere else: not with the output in a file or on another terminal,
// nor in a session of its own, where the terminal is no longer the one that controls it.
TEST(Pauza, WaitsWhereTheInputAndOutputAreTheTerminalThatControlsIt) {
  int druhy = -1;
  int druhy_slave = -1;
  ASSERT_EQ(openpty(&druhy, &druhy_slave, nullptr, nullptr, nullptr), 0);
  const std::string druhy_terminal = ttyname(druhy_slave);
  const struct {
    std::string skript;
    std::string vystup;
    bool caka;
    const char* preco;
  } pripady[] = {
      {"exec \"$P\" < /dev/tty", "", true, "the input from /dev/tty"},
      {"exec \"$P\" > /dev/tty", "", true, "the output to /dev/tty"},
      {"exec \"$P\" < /dev/tty > /dev/tty", "", true, "both through /dev/tty"},
      {"", "vystup.txt", false, "the output to a file"},
      {"", druhy_terminal, false, "the output on another terminal"},
      {"exec setsid -w \"$P\"", "", false, "a session of its own (setsid)"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    moznosti ako;
    ako.skript = p.skript;
    ako.vystup = p.vystup;  // the input still the terminal
    na_terminali program(ako);
    if (p.caka) {
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
      EXPECT_EQ(program.citaj_po(kVyzva + "\n", 5), kVypis + kVyzva + "\n");
      EXPECT_TRUE(program.ako_na_zaciatku());
      continue;
    }
    ASSERT_TRUE(program.bezi());
    const int stav = program.pockaj(10);  // no key sent
    ASSERT_TRUE(WIFEXITED(stav)) << stav;
    EXPECT_EQ(WEXITSTATUS(stav), 0);
    std::string vypis;
    if (p.vystup == druhy_terminal) {
      pollfd citatelny{druhy, POLLIN, 0};
      char buf[4096];
      while (!vypis.ends_with("\n\n") && poll(&citatelny, 1, 1000) > 0) {
        const ssize_t n = read(druhy, buf, sizeof buf);
        if (n <= 0) break;
        vypis.append(buf, static_cast<std::size_t>(n));
      }
      vypis.erase(std::remove(vypis.begin(), vypis.end(), '\r'), vypis.end());
    } else if (!p.vystup.empty()) {
      vypis = program.priecinok().precitaj(p.vystup);
    } else {
      vypis = program.citaj_po(kVypis, 5);
    }
    EXPECT_EQ(vypis, kVypis);
    EXPECT_FALSE(program.nieco_pride(100));
    EXPECT_EQ(program.prijate().find(kVyzva), std::string::npos) << "no prompt";
    EXPECT_TRUE(program.ako_na_zaciatku());
  }
  close(druhy);
  close(druhy_slave);
}

// Started in a window of its own, the program leads the terminal's session and has no shell to stop for: the
// kernel discards Ctrl-Z. The wait goes on, one key without echo, its prompt again on a line of its own.
TEST(Pauza, CtrlZThatCannotStopTheProgramLeavesTheWaitAsItWas) {
  na_terminali program(spusteny(spustenie::vlastna_relacia));
  ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

  program.stlac(VSUSP);
  EXPECT_EQ(program.citaj_po(kVyzva + "\n" + kVyzva, 10), kVypis + kVyzva + "\n" + kVyzva);
  EXPECT_EQ(program.pockaj_na_rezim(0, 10), 0u) << "one key without echo again";

  ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
  EXPECT_EQ(program.citaj_po(kVyzva + "\n" + kVyzva + "\n", 5), kVypis + kVyzva + "\n" + kVyzva + "\n")
      << "the key is not echoed";
  EXPECT_TRUE(program.ako_na_zaciatku());
}

// A job in the background that the shell's "kill %1" (SIGTERM and SIGCONT) ends, however it got there. The
// terminal belongs to the shell all along: the program ends by the signal and leaves the terminal alone.
TEST(Pauza, ABackgroundJobEndsBySigtermAndLeavesTheTerminalAlone) {
  const struct {
    spustenie ako;
    const char* preco;
  } pripady[] = {
      {spustenie::pozadie, "started in the background: it stops before the wait until fg"},
      {spustenie::popredie, "stopped by Ctrl-Z at the prompt, then bg: it stops again for the terminal"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    na_terminali program(spusteny(pripad.ako));
    ASSERT_TRUE(program.bezi());
    int stav = -1;
    if (pripad.ako == spustenie::popredie) {
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      program.stlac(VSUSP);
      const int zastaveny = program.pockaj(10);
      ASSERT_TRUE(WIFSTOPPED(zastaveny)) << zastaveny;
      stav = program.do_pozadia();
      // Reported continued, unless the program has already stopped again.
      ASSERT_TRUE(WIFCONTINUED(stav) || WIFSTOPPED(stav)) << stav;
    }
    if (stav == -1 || WIFCONTINUED(stav)) stav = program.pockaj(10);
    ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
    EXPECT_EQ(WSTOPSIG(stav), SIGTTIN) << "stopped for the terminal";
    EXPECT_TRUE(program.ako_na_zaciatku());

    stav = program.ukonci();
    while (WIFCONTINUED(stav)) stav = program.pockaj(10);
    ASSERT_TRUE(WIFSIGNALED(stav)) << "stopped again instead of ending: " << stav;
    EXPECT_EQ(WTERMSIG(stav), SIGTERM);
    EXPECT_TRUE(program.ako_na_zaciatku());
  }
}

// Started in the background, the program stops before it touches the terminal, with SIGTTIN or, where that is
// ignored or blocked, SIGTTOU; where neither can stop it, it leaves the terminal alone and ends without the
// wait, as a run with its input redirected does.
TEST(Pauza, ABackgroundJobThatCannotStopLeavesTheTerminalAlone) {
  const struct {
    std::vector<int> ignorovane;
    std::vector<int> blokovane;
    int zastavi;  // the signal that stops it; 0: it ends without the wait
    const char* preco;
  } pripady[] = {
      {{SIGTTOU}, {}, SIGTTIN, "SIGTTOU ignored (trap '' TTOU): SIGTTIN still stops it"},
      {{}, {SIGTTIN}, SIGTTOU, "SIGTTIN blocked: SIGTTOU stops it"},
      {{SIGTTIN, SIGTTOU}, {}, 0, "both ignored"},
      {{}, {SIGTTIN, SIGTTOU}, 0, "both blocked"},
      {{SIGTTIN}, {SIGTTOU}, 0, "one ignored, the other blocked"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    moznosti ako = spusteny(spustenie::pozadie);
    ako.ignorovane = pripad.ignorovane;
    ako.blokovane = pripad.blokovane;
    na_terminali program(ako);
    ASSERT_TRUE(program.bezi());

    const int stav = program.pockaj(10);
    EXPECT_TRUE(program.ako_na_zaciatku()) << "the shell's terminal untouched";
    if (pripad.zastavi == 0) {
      ASSERT_TRUE(WIFEXITED(stav)) << stav;
      EXPECT_EQ(WEXITSTATUS(stav), 0);
      // Ended: all it wrote is on the terminal already.
      program.citaj_po(kVypis, 10);
      EXPECT_FALSE(program.nieco_pride(100));
      EXPECT_EQ(program.prijate(), kVypis) << "no prompt";
      continue;
    }
    ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
    EXPECT_EQ(WSTOPSIG(stav), pripad.zastavi);
    EXPECT_EQ(program.citaj_po(kVypis, 10), kVypis) << "no prompt yet";

    // fg: the wait as in the foreground.
    const int pokracuje = program.na_popredie();
    ASSERT_TRUE(WIFCONTINUED(pokracuje)) << pokracuje;
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    EXPECT_TRUE(program.ako_na_zaciatku());
  }
}

// Whether the terminal is in a line editor's raw mode (no lines, no echo, CR not read as a line end), which the
// program never sets: the wait's mode keeps ICRNL.
bool rezim_editora(const termios& t) { return (t.c_lflag & kRiadkovyRezim) == 0 && (t.c_iflag & ICRNL) == 0; }

// Started with & while the shell's line editor holds the terminal in its raw mode, then brought back with fg:
// the program puts back the settings the foreground had (lines, echo, CR read as a line end), not the editor's.
TEST(Pauza, AJobBroughtBackFromTheBackgroundLeavesTheForegroundsSettings) {
  moznosti ako = spusteny(spustenie::pozadie);
  ako.riadkovy_editor = true;
  na_terminali program(ako);
  ASSERT_TRUE(program.bezi());
  const int stav = program.pockaj(10);
  ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
  EXPECT_TRUE(rezim_editora(program.nastavenia())) << "the editor's terminal untouched";
  ASSERT_TRUE(WIFCONTINUED(program.na_popredie()));
  ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
  ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
  EXPECT_TRUE(program.ako_na_zaciatku()) << "the foreground's settings, not the editor's";
}

// Started with & by a sh that then ends, its input the terminal again, the program's process group has no shell
// left to bring it back: the kernel would not stop it. It never touches the terminal that the shell's line
// editor holds, and ends at once without the wait, using next to no time of the processor on the way.
TEST(Pauza, AnOrphanedBackgroundJobEndsAtOnceAndLeavesTheShellsTerminalAlone) {
  // The program's parent once its sh has ended, so that the test can wait for it.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  moznosti ako = spusteny(spustenie::pozadie);
  ako.riadkovy_editor = true;
  // The program starts only once the sh has ended and been reaped, when the test opens and closes a FIFO that the
  // job reads to its end: its group is orphaned by then. Were the sh still there, even in its last moments, a stop
  // for the terminal would stop the program as any background job's, and the sh's end would hang it up.
  const docasny_priecinok fifo_priecinok;
  const std::string fifo = (fifo_priecinok.cesta() / "po_sh").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ako.skript = "(read -r _ < '" + fifo + "'; exec \"$P\" < /dev/tty) & echo \"pid-$!.\"";
  na_terminali program(ako);
  ASSERT_TRUE(program.bezi());
  const int stav_sh = program.pockaj(10);
  ASSERT_TRUE(WIFEXITED(stav_sh)) << "the sh ends at once: " << stav_sh;
  const int zapis = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(zapis, 0);
  close(zapis);
  ASSERT_TRUE(program.citaj_kym_nepride(".\n", 10));
  const std::size_t kde = program.prijate().find("pid-");
  ASSERT_NE(kde, std::string::npos) << program.prijate();
  const pid_t pid = std::stoi(program.prijate().substr(kde + 4));

  int stav = 0;
  rusage spotreba{};
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pid_t skoncil = 0;
  while ((skoncil = wait4(pid, &stav, WNOHANG, &spotreba)) == 0 && std::chrono::steady_clock::now() < hranica) {
    poll(nullptr, 0, 20);
  }
  if (skoncil != pid) kill(pid, SIGKILL);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_EQ(skoncil, pid) << "ended within 10 s";
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(WEXITSTATUS(stav), 0);
  const double sekundy = static_cast<double>(spotreba.ru_utime.tv_sec + spotreba.ru_stime.tv_sec) +
                         static_cast<double>(spotreba.ru_utime.tv_usec + spotreba.ru_stime.tv_usec) / 1e6;
  EXPECT_LT(sekundy, 2.0) << "a run of a one-song playlist takes a few milliseconds of the processor";
  EXPECT_TRUE(rezim_editora(program.nastavenia())) << "the editor's terminal untouched";
  EXPECT_TRUE(program.citaj_kym_nepride("dlzka skladby: 3:5\n", 5)) << "the listing";
  EXPECT_EQ(program.prijate().find(kVyzva), std::string::npos) << "no prompt";
}

// The program stopped in its wait by a stop that it did not make itself (SIGSTOP, which no handler sees, with the
// wait's settings still on the terminal), or by Ctrl-Z and then bg. Brought back by fg, or first resumed in the
// background (bg, as kill -CONT from another window is): in the background it puts back the settings it found
// where the terminal still has the wait's (a shell without a line editor, as dash, leaves them so), takes back the
// request to mark pastes, leaves a line editor's mode alone, and stops for the terminal (SIGTTIN); after fg the
// prompt again, on a line of its own, where the terminal is not as the wait left it. One key, not echoed, ends it.
TEST(Pauza, AStopFromElsewhereAndAResumeInTheBackgroundLeaveTheTerminalAsItWas) {
  // sigstop_hned: SIGSTOP as soon as the prompt has gone out, before the program waits for the key.
  enum class zastavenie { ctrl_z, sigstop, sigstop_hned };
  struct pripad {
    zastavenie ako;
    bool bg;      // resumed in the background first
    bool editor;  // the shell keeps a line editor
    std::string preco;
  };
  std::vector<pripad> pripady;
  for (const zastavenie ako : {zastavenie::ctrl_z, zastavenie::sigstop, zastavenie::sigstop_hned}) {
    for (const bool bg : {true, false}) {
      for (const bool editor : {true, false}) {
        if (ako == zastavenie::ctrl_z && !bg) continue;  // CtrlZStopsWithTheTerminalRestored...
        const char* meno = ako == zastavenie::ctrl_z    ? "Ctrl-Z"
                           : ako == zastavenie::sigstop ? "SIGSTOP"
                                                        : "SIGSTOP as the prompt goes out";
        pripady.push_back({ako, bg, editor,
                           std::string(meno) + (bg ? ", bg" : "") + ", fg; " +
                               (editor ? "a shell with a line editor" : "a shell without one")});
      }
    }
  }
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    [&] {
      moznosti ako;
      ako.riadkovy_editor = p.editor;
      if (p.ako == zastavenie::sigstop_hned) ako.podvrh = "stop_po_vyzve";
      na_terminali program(ako);
      if (p.ako == zastavenie::sigstop_hned) {
        ASSERT_EQ(program.citaj_po(kVypis + kVyzva, 10), kVypis + kVyzva);
      } else {
        ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      }

      if (p.ako == zastavenie::ctrl_z) program.stlac(VSUSP);
      if (p.ako == zastavenie::sigstop) program.posli_signal(SIGSTOP);
      ASSERT_TRUE(WIFSTOPPED(program.pockaj(10)));
      // The rule: whatever stopped it, once it has gone on in the background the terminal is the shell's as the
      // shell left it, and the wait's settings are not on it.
      if (p.bg) {
        int stav = program.do_pozadia();
        while (WIFCONTINUED(stav)) stav = program.pockaj(10);
        ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
        EXPECT_EQ(WSTOPSIG(stav), SIGTTIN) << "stopped again, for the terminal";
        if (p.editor) {
          EXPECT_TRUE(rezim_editora(program.nastavenia())) << "the shell's line editor holds the terminal";
        } else {
          EXPECT_TRUE(program.ako_na_zaciatku()) << "the settings the program found, not the wait's";
        }
        program.citaj_po(kVyzva + "\n", 2);
        EXPECT_FALSE(program.prilepenie_zapnute()) << "the request to mark pastes taken back";
      }
      ASSERT_TRUE(WIFCONTINUED(program.na_popredie()));
      // After fg the wait's settings are back; the prompt again wherever the terminal was not as the wait left it.
      const bool znova = p.bg || p.editor || p.ako == zastavenie::ctrl_z;
      ASSERT_EQ(program.pockaj_na_rezim(0, 10), 0u) << "the wait's settings";
      std::string ocakavane = kVypis + kVyzva;
      if (znova) {
        ocakavane += "\n" + kVyzva;
        EXPECT_EQ(program.citaj_po(ocakavane, 10), ocakavane) << "the prompt again, on a line of its own";
      } else {
        EXPECT_TRUE(program.caka(kTichoMs)) << "the wait goes on as it was";
      }
      ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
      EXPECT_EQ(program.citaj_po(ocakavane + "\n", 5), ocakavane + "\n") << "not echoed";
      EXPECT_TRUE(program.ako_na_zaciatku());
      EXPECT_FALSE(program.prilepenie_zapnute());
    }();
  }
}

// The terminal is asked to mark pastes right before each prompt, and the request is taken back before each return
// of the terminal: at the end, at each stop, before an end by a signal; nowhere where TERM cannot mean a terminal
// that takes it (unset, empty, dumb).
TEST(Pauza, PastesAreMarkedWhileTheWaitHoldsTheTerminalWhereTermCanMeanIt) {
  enum class navrat { klaves, ctrl_z, ctrl_c, sigterm };
  const struct {
    navrat ako;
    const char* meno;
  } navraty[] = {{navrat::klaves, "the key"},
                 {navrat::ctrl_z, "Ctrl-Z, fg, the key"},
                 {navrat::ctrl_c, "Ctrl-C"},
                 {navrat::sigterm, "kill -TERM"}};
  const char* const termy[] = {"xterm-256color", "screen", "dumb", "", nullptr};
  for (const char* term : termy) {
    for (const auto& n : navraty) {
      SCOPED_TRACE(std::string("TERM=") + (term == nullptr ? "(unset)" : term) + ", " + n.meno);
      [&] {
        const bool pyta = term != nullptr && std::string(term) != "" && std::string(term) != "dumb";
        moznosti ako;
        ako.term = term;
        na_terminali program(ako);
        ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
        EXPECT_EQ(program.prilepenie_zapnute(), pyta) << "asked before the prompt";
        EXPECT_EQ(program.surove().find(kZapniPrilepenie + kVyzva) != std::string::npos, pyta) << "right before it";
        int stav = 0;
        std::size_t vyziev = 1;
        if (n.ako == navrat::ctrl_z) {
          program.stlac(VSUSP);
          ASSERT_TRUE(WIFSTOPPED(program.pockaj(10)));
          EXPECT_EQ(program.citaj_po(kVyzva + "\n", 5), kVypis + kVyzva + "\n");
          EXPECT_FALSE(program.prilepenie_zapnute()) << "taken back before the stop";
          ASSERT_TRUE(WIFCONTINUED(program.na_popredie()));
          const std::string znova = kVypis + kVyzva + "\n" + kVyzva;
          ASSERT_EQ(program.citaj_po(znova, 10), znova);
          EXPECT_EQ(program.prilepenie_zapnute(), pyta) << "asked again before the prompt";
          vyziev = 2;
        }
        if (n.ako == navrat::ctrl_c) program.stlac(VINTR);
        if (n.ako == navrat::sigterm) program.posli_signal(SIGTERM);
        if (n.ako == navrat::klaves || n.ako == navrat::ctrl_z) program.posli("q");
        stav = program.pockaj(10);
        ASSERT_TRUE(WIFEXITED(stav) || WIFSIGNALED(stav)) << stav;
        const std::string cele = kVypis + krat(kVyzva + "\n", vyziev);
        EXPECT_EQ(program.citaj_po(cele, 5), cele);
        EXPECT_FALSE(program.prilepenie_zapnute()) << "taken back before the terminal's return";
        EXPECT_EQ(pocet_vyskytov(program.surove(), kZapniPrilepenie), pyta ? vyziev : 0);
        EXPECT_EQ(pocet_vyskytov(program.surove(), kVypniPrilepenie), pyta ? vyziev : 0);
        EXPECT_TRUE(program.ako_na_zaciatku());
      }();
    }
  }
}

// With the terminal's output suspended (Ctrl-S with IXON), the prompt's line end and the request's end cannot go
// out: a signal still acts at once, at the prompt and while the wait's last writes wait for room after the key, and
// the terminal is given back whole: the output resumed for those last bytes, the line end and the request's end
// arrive before the program ends or stops. Ctrl-Q, and a stopped program's fg, then go on as ever.
TEST(Pauza, WithTheOutputSuspendedASignalActsAtOnce) {
  for (const bool po_klavese : {false, true}) {
    for (const int signal : {SIGTERM, SIGINT, SIGTSTP, SIGHUP}) {
      SCOPED_TRACE(std::string(po_klavese ? "after the key, " : "at the prompt, ") + strsignal(signal));
      [&] {
        na_terminali program;
        ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
        ASSERT_NE(program.nastavenia().c_iflag & IXON, 0u);
        program.stlac(VSTOP);
        ASSERT_TRUE(program.vystup_pozastaveny(true, 10));
        if (po_klavese) {
          program.posli("q");
          // The key read, it waits for room for the line end (the output waits for Ctrl-Q).
          ASSERT_TRUE(program.precital_a_spi(10));
          EXPECT_FALSE(program.nieco_pride(kTichoMs)) << "nothing goes out while the output is suspended";
        }
        program.posli_signal(signal);
        const int stav = program.pockaj(10);
        const bool zastavi = signal == SIGTSTP;
        if (zastavi) {
          ASSERT_TRUE(WIFSTOPPED(stav)) << "acted on with the output suspended: " << stav;
          EXPECT_EQ(WSTOPSIG(stav), SIGTSTP);
        } else {
          ASSERT_TRUE(WIFSIGNALED(stav)) << "acted on with the output suspended: " << stav;
          EXPECT_EQ(WTERMSIG(stav), signal);
        }
        EXPECT_TRUE(program.ako_na_zaciatku());
        std::string ocakavane = kVypis + kVyzva + "\n";
        EXPECT_EQ(program.citaj_po(ocakavane, 5), ocakavane) << "the line end before the end or the stop";
        EXPECT_FALSE(program.prilepenie_zapnute()) << "the request to mark pastes taken back";
        program.stlac(VSTART);
        ASSERT_TRUE(program.vystup_pozastaveny(false, 10));
        if (zastavi) {
          int koniec = program.na_popredie();
          // After the key the program ends as soon as it goes on, so its end can come before the shell's waitpid
          // has seen it continue: the system then reports the end alone.
          if (!po_klavese || !WIFEXITED(koniec)) {
            ASSERT_TRUE(WIFCONTINUED(koniec)) << koniec;
            if (!po_klavese) {
              ocakavane += kVyzva;
              ASSERT_EQ(program.citaj_po(ocakavane, 10), ocakavane) << "the prompt again, on a line of its own";
              program.posli("q");
              ocakavane += "\n";
            }
            koniec = program.pockaj(10);
          }
          ASSERT_TRUE(WIFEXITED(koniec)) << koniec;
        }
        EXPECT_EQ(program.citaj_po(ocakavane, 5), ocakavane);
        EXPECT_FALSE(program.nieco_pride(100));
        EXPECT_TRUE(program.ako_na_zaciatku());
        EXPECT_EQ(program.zostalo_na_vstupe(), "");
      }();
    }
  }
}

// Input that keeps coming (a key held down, a marked paste whose end does not come) keeps no signal waiting: the
// key ends the wait at once, and a SIGTERM in the middle of the paste ends the program at once, with its terminal
// back and the request to mark pastes taken back.
TEST(Pauza, InputThatKeepsComingKeepsNoSignalWaiting) {
  for (const bool prilepenie : {false, true}) {
    SCOPED_TRACE(prilepenie ? "a paste whose end does not come, SIGTERM during it"
                            : "a key held down, SIGTERM during it");
    [&] {
      na_terminali program;
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      if (prilepenie) {
        program.posli("\x1b[200~xxxxxxxx");
        // That nothing happens is what is tested: the paste's end has not come.
        EXPECT_TRUE(program.caka(kTichoMs)) << "the wait goes on";
      }
      program.posli("x");
      program.posli_signal(SIGTERM);
      const int stav = program.drz_klaves("x", 5);
      ASSERT_NE(stav, -1) << "still running while the input keeps coming";
      if (prilepenie) {
        ASSERT_TRUE(WIFSIGNALED(stav)) << stav;
        EXPECT_EQ(WTERMSIG(stav), SIGTERM);
      } else {
        ASSERT_TRUE(WIFEXITED(stav) || (WIFSIGNALED(stav) && WTERMSIG(stav) == SIGTERM)) << stav;
      }
      // What the key sends after the terminal is back is the shell's, echoed.
      ASSERT_TRUE(program.citaj_kym_nepride(kVyzva + "\n", 5));
      EXPECT_EQ(program.prijate().rfind(kVypis + kVyzva + "\n", 0), 0u) << program.prijate();
      EXPECT_FALSE(program.prilepenie_zapnute());
      EXPECT_TRUE(program.ako_na_zaciatku());
    }();
  }
}

// The wait's frame is small: with a 20 KiB stack the program lists and waits for its key. (With 16 or 18 KiB the
// system's own start of a process fails now and then, by where it places the stack: cat's as often as the
// program's, about 2 runs in 100 on Linux 7.3 on x86-64; at 20 KiB neither failed in 300 runs, and 1.5.0, whose
// wait's frame took 14.7 KB, failed every run.)
TEST(Pauza, WaitsWithASmallStack) {
  if (kSanitizer) GTEST_SKIP() << "AddressSanitizer's own start needs more stack than 20 KiB";
  moznosti ako;
  ako.zasobnik = rlim_t{20} << 10;
  na_terminali program(ako);
  ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
  ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
  EXPECT_EQ(program.citaj_po(kVyzva + "\n", 5), kVypis + kVyzva + "\n");
  EXPECT_TRUE(program.ako_na_zaciatku());
}

// The rules of the wait for signals, one for each kind of signal, and a table of rows generated over the class:
// every signal at the prompt, then one signal of each kind, with each disposition it can have at the start, at
// each moment of the run. Each row's course comes from the rule for its kind, written here.

// What a signal does to a process by default.
enum class druh { ukonci, zastavi, nic };

struct vychodzi {
  int signal;
  const char* meno;
  druh ucinok;
};

// The default action of each signal on Linux, as signal(7) gives it (core dumps and plain ends alike end).
const vychodzi kVychodzie[] = {
    {SIGHUP, "SIGHUP", druh::ukonci},       {SIGINT, "SIGINT", druh::ukonci},       {SIGQUIT, "SIGQUIT", druh::ukonci},
    {SIGILL, "SIGILL", druh::ukonci},       {SIGTRAP, "SIGTRAP", druh::ukonci},     {SIGABRT, "SIGABRT", druh::ukonci},
    {SIGBUS, "SIGBUS", druh::ukonci},       {SIGFPE, "SIGFPE", druh::ukonci},       {SIGKILL, "SIGKILL", druh::ukonci},
    {SIGUSR1, "SIGUSR1", druh::ukonci},     {SIGSEGV, "SIGSEGV", druh::ukonci},     {SIGUSR2, "SIGUSR2", druh::ukonci},
    {SIGPIPE, "SIGPIPE", druh::ukonci},     {SIGALRM, "SIGALRM", druh::ukonci},     {SIGTERM, "SIGTERM", druh::ukonci},
    {SIGSTKFLT, "SIGSTKFLT", druh::ukonci}, {SIGCHLD, "SIGCHLD", druh::nic},        {SIGCONT, "SIGCONT", druh::nic},
    {SIGSTOP, "SIGSTOP", druh::zastavi},    {SIGTSTP, "SIGTSTP", druh::zastavi},    {SIGTTIN, "SIGTTIN", druh::zastavi},
    {SIGTTOU, "SIGTTOU", druh::zastavi},    {SIGURG, "SIGURG", druh::nic},          {SIGXCPU, "SIGXCPU", druh::ukonci},
    {SIGXFSZ, "SIGXFSZ", druh::ukonci},     {SIGVTALRM, "SIGVTALRM", druh::ukonci}, {SIGPROF, "SIGPROF", druh::ukonci},
    {SIGWINCH, "SIGWINCH", druh::nic},      {SIGPOLL, "SIGPOLL", druh::ukonci},     {SIGPWR, "SIGPWR", druh::ukonci},
    {SIGSYS, "SIGSYS", druh::ukonci},
};

druh vychodzi_ucinok(int signal) {
  for (const vychodzi& v : kVychodzie) {
    if (v.signal == signal) return v.ucinok;
  }
  return druh::ukonci;  // the real-time signals
}

std::string meno_signalu(int signal) {
  if (signal == 0) return "none";
  for (const vychodzi& v : kVychodzie) {
    if (v.signal == signal) return v.meno;
  }
  return "SIGRTMIN_" + std::to_string(signal - SIGRTMIN);
}

// How the signal stands when the program starts.
enum class dispozicia { predvolena, ignorovana, blokovana };

// When the signal comes.
enum class chvila {
  vypis,       // during the listing, before the wait
  vyzva,       // at the prompt
  zastaveny,   // while the program is stopped by the stop signal `iny`, before fg
  pozadie,     // started in the background, as it first looks for the foreground: before it stops for the terminal
  po_prvom,    // while the program acts on a first signal `iny`, sent at the prompt
  po_klavese,  // after the key, as the terminal is put back: the wait is over
};

struct riadok {
  int signal;
  dispozicia pri_starte;
  chvila kedy;
  int iny;  // the first signal (po_prvom) or the stop (zastaveny); 0: none
  std::string meno;
};

// The course of a run, from the prompt's first showing to the end.
struct priebeh {
  std::vector<int> zastavenia;  // the signals that stopped it, in order; after each the shell's fg
  int koniec = 0;               // the signal that ended it; 0: it ended with status 0 after the key
  std::size_t vyzvy = 1;        // how often the prompt showed; each line ends before whatever follows
};

// The rules. A signal ignored or blocked at the start stays so and does nothing, nor does one whose default
// action is nothing (SIGCONT without a stop among them). From the prompt to the key, one that ends a process ends
// the program, and one that stops it stops it, with the prompt again after fg; stops before the resume are one
// stop. Before the wait and after the key, a signal acts as on any program.
priebeh podla_pravidiel(const riadok& r) {
  const druh ucinok = r.pri_starte == dispozicia::predvolena ? vychodzi_ucinok(r.signal) : druh::nic;
  switch (r.kedy) {
    case chvila::vypis:
      if (ucinok == druh::ukonci) return {{}, r.signal, 0};
      if (ucinok == druh::zastavi) return {{r.signal}, 0, 1};
      return {};
    case chvila::vyzva:
      if (ucinok == druh::ukonci) return {{}, r.signal, 1};
      if (ucinok == druh::zastavi) return {{r.signal}, 0, 2};
      return {};
    case chvila::zastaveny:
      if (ucinok == druh::ukonci) return {{r.iny}, r.signal, 1};
      return {{r.iny}, 0, 2};
    case chvila::pozadie:
      if (ucinok == druh::ukonci) return {{}, r.signal, 0};
      if (ucinok == druh::zastavi) return {{r.signal}, 0, 1};
      return {{SIGTTIN}, 0, 1};
    case chvila::po_prvom:
      if (vychodzi_ucinok(r.iny) == druh::ukonci) return {{}, r.iny, 1};
      if (ucinok == druh::ukonci) return {{r.iny}, r.signal, 1};
      return {{r.iny}, 0, 2};
    case chvila::po_klavese:
      if (ucinok == druh::ukonci) return {{}, r.signal, 1};
      if (ucinok == druh::zastavi) return {{r.signal}, 0, 1};
      return {};
  }
  return {};
}

const char* meno_chvile(chvila kedy) {
  switch (kedy) {
    case chvila::vypis:
      return "DuringTheListing";
    case chvila::vyzva:
      return "AtThePrompt";
    case chvila::zastaveny:
      return "WhileStoppedBy";
    case chvila::pozadie:
      return "InTheBackgroundBeforeItStops";
    case chvila::po_prvom:
      return "WhileHandling";
    case chvila::po_klavese:
      return "AfterTheKey";
  }
  return "";
}

riadok vytvor(int signal, dispozicia pri_starte, chvila kedy, int iny = 0) {
  static const char* const kDispozicie[] = {"", "Ignored", "Blocked"};
  std::string meno = meno_signalu(signal) + kDispozicie[static_cast<int>(pri_starte)] + meno_chvile(kedy);
  if (iny != 0) meno += meno_signalu(iny);
  return {signal, pri_starte, kedy, iny, meno};
}

// The rows. Left out: SIGKILL, which no program can catch, so that nothing can put the terminal back; SIGSTOP,
// which no program can catch either (it stops the program with the terminal as the wait set it, and fg brings
// the wait back: FgAfterAStopFromElsewhereBringsTheWaitBack); the signals between 31 and SIGRTMIN, which the C
// library keeps for its threads: no program can catch or block them.
std::vector<riadok> riadky() {
  std::vector<riadok> riadky;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP || (signal > SIGSYS && signal < SIGRTMIN)) continue;
    riadky.push_back(vytvor(signal, dispozicia::predvolena, chvila::vyzva));
  }
  // One signal of each kind; the first signals are the terminal's keys. A row that another row decides is
  // left out: the default disposition at the prompt (above), and a signal ignored or blocked while the first
  // ends the program anyway. A stop by SIGTTOU cannot come with SIGTTOU ignored or blocked.
  const int kUkonci = SIGTERM;
  const int kZastavi = SIGTTOU;
  const int kNic = SIGWINCH;
  for (const int signal : {kUkonci, kZastavi, kNic}) {
    for (const dispozicia d : {dispozicia::predvolena, dispozicia::ignorovana, dispozicia::blokovana}) {
      if (signal == kNic && d != dispozicia::predvolena) continue;
      const bool predvolena = d == dispozicia::predvolena;
      riadky.push_back(vytvor(signal, d, chvila::vypis));
      if (!predvolena) riadky.push_back(vytvor(signal, d, chvila::vyzva));
      for (const int zastavenie : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        if (signal == zastavenie && !predvolena) continue;
        riadky.push_back(vytvor(signal, d, chvila::zastaveny, zastavenie));
      }
      riadky.push_back(vytvor(signal, d, chvila::pozadie));
      if (predvolena) riadky.push_back(vytvor(signal, d, chvila::po_prvom, SIGINT));
      riadky.push_back(vytvor(signal, d, chvila::po_prvom, SIGTSTP));
      riadky.push_back(vytvor(signal, d, chvila::po_klavese));
    }
  }
  // The same signal twice, and a stray SIGCONT (a second fg) while the first is acted on.
  for (const int prvy : {SIGINT, SIGTSTP}) {
    riadky.push_back(vytvor(prvy, dispozicia::predvolena, chvila::po_prvom, prvy));
    riadky.push_back(vytvor(SIGCONT, dispozicia::predvolena, chvila::po_prvom, prvy));
  }
  return riadky;
}

// Sends `signal` as users send it: the terminal's keys for those that have one, kill for the rest.
void posli_signal(na_terminali& program, int signal) {
  if (signal == SIGINT) return program.stlac(VINTR);
  if (signal == SIGQUIT) return program.stlac(VQUIT);
  if (signal == SIGTSTP) return program.stlac(VSUSP);
  program.posli_signal(signal);
}

// A failure names its row.
void PrintTo(const riadok& r, std::ostream* out) { *out << r.meno; }

class Signaly : public testing::TestWithParam<riadok> {};

// Runs the row's course on a terminal of its own: the program with a one-song playlist (the moments before the
// wait a long one), the signal at its moment, fg after each stop and a key at each prompt once the signal has
// been sent; checks what the rule says: the stops, the end, the prompts and their line ends, and the terminal as
// it was before the program at each stop and at the end, with nothing left on its input.
TEST_P(Signaly, EachKindActsByItsRuleAtEveryMoment) {
  const riadok& r = GetParam();
  moznosti ako;
  ako.ako = r.kedy == chvila::pozadie ? spustenie::pozadie : spustenie::popredie;
  if (r.kedy == chvila::vypis) ako.playlist = dlhy_playlist(20000);
  if (r.pri_starte == dispozicia::ignorovana) ako.ignorovane = {r.signal};
  if (r.pri_starte == dispozicia::blokovana) ako.blokovane = {r.signal};
  if (r.kedy == chvila::po_prvom || r.kedy == chvila::po_klavese) ako.podvrh = "signal:" + std::to_string(r.signal);
  if (r.kedy == chvila::pozadie) ako.podvrh = "popredie:" + std::to_string(r.signal);
  na_terminali program(ako);
  ASSERT_TRUE(program.bezi());

  bool poslany = r.kedy == chvila::pozadie;  // the preloaded library sends it
  if (r.kedy == chvila::vypis) {
    ASSERT_TRUE(program.citaj_kym_nepride("meno interpreta: ", 10));
    program.posli_signal(r.signal);
    poslany = true;
  }
  priebeh skutocny;
  skutocny.vyzvy = 0;
  for (;;) {
    int stav = 0;
    const auto udalost = program.dalsia_udalost(stav, 20000);
    ASSERT_NE(udalost, na_terminali::udalost::nic) << "neither a prompt nor a change of state\n" << program.prijate();
    if (udalost == na_terminali::udalost::vyzva) {
      ++skutocny.vyzvy;
      ASSERT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u) << "one key without echo at the prompt";
      if (poslany) {
        program.posli("q");
        continue;
      }
      poslany = true;
      switch (r.kedy) {
        case chvila::vyzva:
          posli_signal(program, r.signal);
          // Where the signal does nothing, that is what is tested: the wait goes on.
          if (podla_pravidiel(r).vyzvy == 1 && podla_pravidiel(r).koniec == 0 && program.caka(kTichoMs)) {
            program.posli("q");
          }
          break;
        case chvila::zastaveny:
        case chvila::po_prvom:
          posli_signal(program, r.iny);
          break;
        default:
          program.posli("q");
          break;
      }
      continue;
    }
    if (WIFCONTINUED(stav)) continue;
    if (WIFSTOPPED(stav)) {
      skutocny.zastavenia.push_back(WSTOPSIG(stav));
      ASSERT_LE(skutocny.zastavenia.size(), 3u) << "stops again and again";
      EXPECT_TRUE(program.ako_na_zaciatku()) << "the terminal as it was, while stopped by " << WSTOPSIG(stav);
      if (skutocny.vyzvy > 0 && r.kedy != chvila::vypis) {
        const std::string po_zastaveni = kVypis + krat(kVyzva + "\n", skutocny.vyzvy);
        EXPECT_EQ(program.citaj_po(po_zastaveni, 5), po_zastaveni) << "each prompt's line ended at the stop";
      }
      EXPECT_FALSE(program.prilepenie_zapnute()) << "no request to mark pastes left on at the stop";
      if (r.kedy == chvila::zastaveny && skutocny.zastavenia.size() == 1) program.posli_signal(r.signal);
      const int dalej = program.na_popredie();
      if (!WIFCONTINUED(dalej)) {
        ASSERT_TRUE(WIFEXITED(dalej) || WIFSIGNALED(dalej)) << dalej;
        stav = dalej;
      } else {
        continue;
      }
    }
    ASSERT_TRUE(WIFSIGNALED(stav) || (WIFEXITED(stav) && WEXITSTATUS(stav) == 0)) << stav;
    skutocny.koniec = WIFSIGNALED(stav) ? WTERMSIG(stav) : 0;
    break;
  }

  const priebeh ocakavany = podla_pravidiel(r);
  EXPECT_EQ(skutocny.zastavenia, ocakavany.zastavenia) << "the stops";
  EXPECT_EQ(meno_signalu(skutocny.koniec), meno_signalu(ocakavany.koniec)) << "the signal that ended it";
  EXPECT_EQ(skutocny.vyzvy, ocakavany.vyzvy) << "the prompts";
  const std::string vyzvy = krat(kVyzva + "\n", ocakavany.vyzvy);
  const std::string vystup = program.citaj_po(vyzvy, 5);
  if (r.kedy == chvila::vypis) {
    if (ocakavany.koniec == 0) {
      EXPECT_TRUE(vystup.ends_with("dlzka skladby: 3:5\n\n" + vyzvy)) << vystup.substr(vystup.size() - 200);
    }
  } else {
    EXPECT_EQ(vystup, kVypis + vyzvy);
  }
  EXPECT_TRUE(program.ako_na_zaciatku()) << "the terminal as it was";
  EXPECT_EQ(program.zostalo_na_vstupe(), "");
  EXPECT_FALSE(program.prilepenie_zapnute()) << "no request to mark pastes left on at the end";
  EXPECT_EQ(pocet_vyskytov(program.surove(), kZapniPrilepenie + kVyzva), ocakavany.vyzvy)
      << "each prompt right after the request to mark pastes";
}

INSTANTIATE_TEST_SUITE_P(Pauza, Signaly, testing::ValuesIn(riadky()),
                         [](const testing::TestParamInfo<riadok>& r) { return r.param.meno; });

}  // namespace
}  // namespace nahodny_playlist::test
