// SPDX-License-Identifier: MIT
#include <signal.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// What the terminal was before the pause, restored by the signal handlers too.
termios povodny_stav;
termios stav_pauzy;

constexpr int kSignaly[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr std::size_t kPocetSignalov = sizeof kSignaly / sizeof kSignaly[0];
struct sigaction povodne_akcie[kPocetSignalov];
struct sigaction povodne_cont;

// Whether the program's process group is the terminal's foreground: only then are the terminal's settings the
// program's to change. A job in the background leaves them to the shell.
bool na_popredi() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Sets the terminal from a signal handler. The handlers run with SIGTTOU blocked, so a change that races with
// the shell moving the job to the background goes through instead of stopping the program.
void nastav_terminal(const termios& stav) {
  if (na_popredi()) tcsetattr(STDIN_FILENO, TCSANOW, &stav);
}

// Puts the terminal back and lets the signal do what it would have done. A stop (Ctrl-Z) comes back here:
// after the shell's fg, or at once when the kernel discards it (a program that leads its own terminal session,
// as in a window started for it, cannot be stopped from the keyboard). Either way the wait goes on, so the
// pause's own settings come back.
extern "C" void pri_signale(int signal) {
  const int chyba = errno;
  nastav_terminal(povodny_stav);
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
  nastav_terminal(stav_pauzy);
  errno = chyba;
}

// After a stop the shell has the terminal set its own way: the pause's settings come back, if the program has
// been brought to the foreground (a "bg" leaves it in the background, where the read stops it again).
extern "C" void pri_pokracovani(int /*signal*/) {
  const int chyba = errno;
  nastav_terminal(stav_pauzy);
  errno = chyba;
}

sigset_t signaly_pauzy() {
  sigset_t signaly;
  sigemptyset(&signaly);
  for (const int signal : kSignaly) sigaddset(&signaly, signal);
  sigaddset(&signaly, SIGCONT);
  return signaly;
}

// Installs the handlers. A signal that was ignored when the pause began (a shell's trap '' INT, nohup) stays
// ignored.
void nastav_signaly() {
  struct sigaction akcia = {};
  akcia.sa_handler = pri_signale;
  sigemptyset(&akcia.sa_mask);
  sigaddset(&akcia.sa_mask, SIGTTOU);
  for (std::size_t k = 0; k < kPocetSignalov; ++k) {
    sigaction(kSignaly[k], nullptr, &povodne_akcie[k]);
    if (povodne_akcie[k].sa_handler != SIG_IGN) sigaction(kSignaly[k], &akcia, nullptr);
  }
  akcia.sa_handler = pri_pokracovani;
  sigaction(SIGCONT, &akcia, &povodne_cont);
}

void obnov_signaly() {
  for (std::size_t k = 0; k < kPocetSignalov; ++k) {
    sigaction(kSignaly[k], &povodne_akcie[k], nullptr);
  }
  sigaction(SIGCONT, &povodne_cont, nullptr);
}

}  // namespace

void odporuc_velke_stranky(void* zaciatok, std::size_t velkost) {
#ifdef MADV_HUGEPAGE
  void* od = zaciatok;
  std::size_t zostava = velkost;
  if (std::align(kVelkaStranka, kVelkaStranka, od, zostava) == nullptr) return;
  madvise(od, zostava / kVelkaStranka * kVelkaStranka, MADV_HUGEPAGE);
#else
  static_cast<void>(zaciatok);
  static_cast<void>(velkost);
#endif
}

std::ostream* konzola_utf8() { return nullptr; }

std::ostream* konzola_ansi() { return nullptr; }

void pauza() {
  std::fflush(stdout);
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return;
  if (tcgetattr(STDIN_FILENO, &povodny_stav) != 0) return;
  stav_pauzy = povodny_stav;
  stav_pauzy.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  stav_pauzy.c_cc[VMIN] = 1;
  stav_pauzy.c_cc[VTIME] = 0;

  nastav_signaly();
  // The terminal changes before the prompt appears, so a key pressed as soon as it shows is not lost. Started
  // in the background, the program stops here until the shell brings it to the foreground, as any program
  // that needs the terminal does.
  tcsetattr(STDIN_FILENO, TCSANOW, &stav_pauzy);
  std::fputs("Pokracujte stlacenim lubovolneho klavesu . . . ", stdout);
  std::fflush(stdout);

  char klaves = 0;
  while (read(STDIN_FILENO, &klaves, 1) < 0 && errno == EINTR) {
  }

  // The handlers go before the terminal is restored, with the signals held meanwhile: a signal that comes
  // now finds the terminal as it was before the pause and acts as it would have without it.
  const sigset_t signaly = signaly_pauzy();
  sigset_t povodna_maska;
  sigprocmask(SIG_BLOCK, &signaly, &povodna_maska);
  obnov_signaly();
  // A key such as an arrow sends several bytes: the rest of them must not reach whatever reads next.
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav);
  sigprocmask(SIG_SETMASK, &povodna_maska, nullptr);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace nahodny_playlist::platform
