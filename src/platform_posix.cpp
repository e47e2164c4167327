// SPDX-License-Identifier: MIT
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// What the terminal was before the pause, restored by the signal handlers too.
termios povodny_stav;
termios stav_pauzy;

constexpr int kSignaly[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
struct sigaction povodne_akcie[sizeof kSignaly / sizeof kSignaly[0]];
struct sigaction povodne_cont;

// Puts the terminal back and lets the signal do what it would have done. After a stop (Ctrl-Z) the
// wait goes on, so the pause's own terminal settings come back with SIGCONT.
extern "C" void pri_signale(int signal) {
  const int chyba = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav);
  struct sigaction predvolena = {};
  predvolena.sa_handler = SIG_DFL;
  sigemptyset(&predvolena.sa_mask);
  struct sigaction moja = {};
  sigaction(signal, &predvolena, &moja);
  sigset_t odblokuj;
  sigemptyset(&odblokuj);
  sigaddset(&odblokuj, signal);
  sigprocmask(SIG_UNBLOCK, &odblokuj, nullptr);
  raise(signal);
  // Only a stop comes back here.
  sigaction(signal, &moja, nullptr);
  errno = chyba;
}

extern "C" void pri_pokracovani(int /*signal*/) {
  const int chyba = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &stav_pauzy);
  errno = chyba;
}

void nastav_signaly() {
  struct sigaction akcia = {};
  akcia.sa_handler = pri_signale;
  sigemptyset(&akcia.sa_mask);
  for (std::size_t k = 0; k < sizeof kSignaly / sizeof kSignaly[0]; ++k) {
    sigaction(kSignaly[k], &akcia, &povodne_akcie[k]);
  }
  akcia.sa_handler = pri_pokracovani;
  sigaction(SIGCONT, &akcia, &povodne_cont);
}

void obnov_signaly() {
  for (std::size_t k = 0; k < sizeof kSignaly / sizeof kSignaly[0]; ++k) {
    sigaction(kSignaly[k], &povodne_akcie[k], nullptr);
  }
  sigaction(SIGCONT, &povodne_cont, nullptr);
}

}  // namespace

void priprav_vystup() {
  // A terminal keeps the C library's line buffering; anything else gets a large block buffer.
  if (isatty(STDOUT_FILENO) == 0) {
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  }
}

std::ostream* konzola_utf8() { return nullptr; }

void pauza() {
  std::fflush(stdout);
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return;
  if (tcgetattr(STDIN_FILENO, &povodny_stav) != 0) return;
  stav_pauzy = povodny_stav;
  stav_pauzy.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  stav_pauzy.c_cc[VMIN] = 1;
  stav_pauzy.c_cc[VTIME] = 0;

  nastav_signaly();
  // The terminal changes before the prompt appears, so a key pressed as soon as it shows is not lost.
  tcsetattr(STDIN_FILENO, TCSANOW, &stav_pauzy);
  std::fputs("Pokracujte stlacenim lubovolneho klavesu . . . ", stdout);
  std::fflush(stdout);

  char klaves = 0;
  while (read(STDIN_FILENO, &klaves, 1) < 0 && errno == EINTR) {
  }
  // A key such as an arrow sends several bytes: the rest of them must not reach whatever reads next.
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav);
  obnov_signaly();
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace nahodny_playlist::platform
