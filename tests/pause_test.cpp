// The pause at the end of a run, driven through a pseudo-terminal as a user at a console would.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

const std::string kVyzva = "Pokracujte stlacenim lubovolneho klavesu . . . ";

// The program on the child side of a pseudo-terminal.
class na_terminali {
 public:
  explicit na_terminali(const std::filesystem::path& priecinok) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (chdir(priecinok.c_str()) == 0) execl(NP_PROGRAM, NP_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~na_terminali() {
    if (pid_ > 0 && !skoncil_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool bezi() const { return pid_ > 0 && master_ >= 0; }

  // Reads what the program writes until `koniec` ends it or `sekundy` pass, CRs dropped.
  std::string citaj_po(const std::string& koniec, int sekundy) {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    while (!prijate_.ends_with(koniec) && std::chrono::steady_clock::now() < hranica) {
      if (!citaj(100)) break;
    }
    return prijate_;
  }

  // Whether anything arrives within `ms` milliseconds.
  bool nieco_pride(int ms) {
    const std::size_t pred = prijate_.size();
    citaj(ms);
    return prijate_.size() != pred;
  }

  void posli(const std::string& text) { ASSERT_EQ(write(master_, text.data(), text.size()), ssize_t(text.size())); }

  // Waits for the program to end; its wait status.
  int pockaj(int sekundy) {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    int stav = 0;
    while (std::chrono::steady_clock::now() < hranica) {
      citaj(50);  // keep the terminal drained
      if (waitpid(pid_, &stav, WNOHANG) == pid_) {
        skoncil_ = true;
        return stav;
      }
    }
    return -1;
  }

  termios nastavenia() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  const std::string& prijate() const { return prijate_; }

 private:
  bool citaj(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t k = 0; k < n; ++k) {
      if (buf[k] != '\r') prijate_ += buf[k];
    }
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool skoncil_ = false;
  std::string prijate_;
};

TEST(Pauza, PromptAfterTheListingThenOneKeyWithoutEchoEndsTheRun) {
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", "1\nArtist A\nSong A\n185\n");
  na_terminali program(priecinok.cesta());
  ASSERT_TRUE(program.bezi());

  EXPECT_EQ(program.citaj_po(kVyzva, 10),
            "pocet pesniciek v playliste je :1\n\nNahodny playlist\n"
            "meno interpreta: Artist A\nmeno pesnicky: Song A\ndlzka skladby: 3:5\n\n" +
                kVyzva);
  EXPECT_FALSE(program.nieco_pride(300));
  EXPECT_EQ(program.pockaj(0), -1) << "the program waits for a key";

  program.posli("q");  // no Enter
  const int stav = program.pockaj(10);
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(WEXITSTATUS(stav), 0);
  EXPECT_TRUE(program.prijate().ends_with(kVyzva + "\n")) << "the key is not echoed";
}

TEST(Pauza, CtrlCEndsTheWaitAndRestoresTheTerminal) {
  docasny_priecinok priecinok;
  na_terminali program(priecinok.cesta());  // no playlist.txt: the message, then the pause
  ASSERT_TRUE(program.bezi());
  EXPECT_EQ(program.citaj_po(kVyzva, 10), "Subor sa nepodarilo otvorit!\n" + kVyzva);
  const termios pocas = program.nastavenia();
  EXPECT_EQ(pocas.c_lflag & (ICANON | ECHO), 0u) << "one key, no echo";

  program.posli("\x03");
  const int stav = program.pockaj(10);
  ASSERT_TRUE(WIFSIGNALED(stav)) << stav;
  EXPECT_EQ(WTERMSIG(stav), SIGINT);
  EXPECT_EQ(program.nastavenia().c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
}

}  // namespace
}  // namespace nahodny_playlist::test
