// SPDX-License-Identifier: MIT
// The system's services on Linux and other POSIX systems: huge pages for the large arrays, and the pause at a
// terminal, with its settings, signals and job control.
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
// What SIGTSTP does while the pause waits: its handler, or the inherited SIG_IGN.
struct sigaction akcia_tstp;

// Whether the program's process group is the terminal's foreground: only then are the terminal's settings the
// program's to change. A job in the background leaves them to the shell.
bool na_popredi() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Sets the terminal from a signal handler. The handlers run with SIGTTOU blocked, so a change that races with
// the shell moving the job to the background goes through instead of stopping the program.
void nastav_terminal(const termios& stav) {
  if (na_popredi()) tcsetattr(STDIN_FILENO, TCSANOW, &stav);
}

// Puts the terminal back and lets the signal do what it would have done. A stop (Ctrl-Z) comes back here:
// after the shell's fg or bg, or at once when the kernel discards it (a program that leads its own terminal
// session, as in a window started for it, cannot be stopped from the keyboard). Either way the wait goes on, so
// the pause's own settings come back.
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
  // SIGCONT is held while a signal ends the program, so that the terminal stays restored; after a stop it must
  // come in before raise returns.
  if (signal == SIGTSTP) sigaddset(&odblokuj, SIGCONT);
  sigprocmask(SIG_UNBLOCK, &odblokuj, nullptr);
  raise(signal);
  // Only a stop comes back here. When the program was stopped, the SIGCONT handler has already done what
  // follows before raise returned; when the kernel discarded the stop, nothing else will.
  sigaction(signal, &moja, nullptr);
  nastav_terminal(stav_pauzy);
  errno = chyba;
}

// After a stop the shell has the terminal set its own way: the pause's settings come back, if the program has
// been brought to the foreground (a "bg" leaves it in the background, where the read stops it again). The
// handler of Ctrl-Z goes back first, with the pause's signals held until this returns: a second Ctrl-Z that
// comes while the program goes on finds it, never the default action with the pause's settings in place.
// (One that comes before this handler runs discards the SIGCONT, and stops the program with the terminal still
// restored.)
extern "C" void pri_pokracovani(int /*signal*/) {
  const int chyba = errno;
  sigaction(SIGTSTP, &akcia_tstp, nullptr);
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
  sigaddset(&akcia.sa_mask, SIGCONT);
  for (std::size_t k = 0; k < kPocetSignalov; ++k) {
    sigaction(kSignaly[k], nullptr, &povodne_akcie[k]);
    if (povodne_akcie[k].sa_handler != SIG_IGN) sigaction(kSignaly[k], &akcia, nullptr);
  }
  sigaction(SIGTSTP, nullptr, &akcia_tstp);
  akcia.sa_handler = pri_pokracovani;
  for (const int signal : kSignaly) sigaddset(&akcia.sa_mask, signal);
  sigaction(SIGCONT, &akcia, &povodne_cont);
}

void obnov_signaly() {
  for (std::size_t k = 0; k < kPocetSignalov; ++k) {
    sigaction(kSignaly[k], &povodne_akcie[k], nullptr);
  }
  sigaction(SIGCONT, &povodne_cont, nullptr);
}

volatile sig_atomic_t pokracoval = 0;

extern "C" void pri_pokracovani_v_pozadi(int /*signal*/) { pokracoval = 1; }

// Whether `signal` stops the program: its action is the default one and it is not blocked.
bool zastavi(int signal) {
  struct sigaction akcia = {};
  sigset_t maska;
  sigaction(signal, nullptr, &akcia);
  sigprocmask(SIG_BLOCK, nullptr, &maska);
  return (akcia.sa_flags & SA_SIGINFO) == 0 && akcia.sa_handler == SIG_DFL && sigismember(&maska, signal) == 0;
}

// Waits until the program's process group is the terminal's foreground, as programs that need the terminal do:
// in the background it stops its group with SIGTTIN (SIGTTOU where SIGTTIN is ignored or blocked), so that the
// shell reports it stopped and its fg brings it on; a bg stops it again. Returns false, having touched
// nothing, where it cannot wait so: the terminal is not the program's controlling terminal, neither signal can
// stop it, or the kernel discards the stop because no shell is left to bring the group back (an orphaned
// process group). A stop always ends with SIGCONT, so a stop that never came shows as no SIGCONT.
bool pockaj_na_popredie() {
  struct sigaction akcia = {};
  akcia.sa_handler = pri_pokracovani_v_pozadi;
  sigemptyset(&akcia.sa_mask);
  struct sigaction povodna = {};
  sigaction(SIGCONT, &akcia, &povodna);
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  sigset_t povodna_maska;
  sigprocmask(SIG_UNBLOCK, &cont, &povodna_maska);

  bool popredie = false;
  for (;;) {
    const pid_t skupina = tcgetpgrp(STDIN_FILENO);
    if (skupina == getpgrp()) {
      popredie = true;
      break;
    }
    const int signal = zastavi(SIGTTIN) ? SIGTTIN : zastavi(SIGTTOU) ? SIGTTOU : 0;
    if (skupina == -1 || signal == 0) break;
    pokracoval = 0;
    kill(0, signal);
    if (pokracoval == 0) break;
  }

  sigprocmask(SIG_SETMASK, &povodna_maska, nullptr);
  sigaction(SIGCONT, &povodna, nullptr);
  return popredie;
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
  // The settings are read in the foreground, so that what comes back at the end is what the foreground had,
  // not the mode a shell's line editor keeps while the program runs in the background. The pause's signals
  // are held from here until the prompt, so a Ctrl-Z meanwhile is left to the handlers.
  const sigset_t signaly = signaly_pauzy();
  sigset_t povodna_maska;
  for (;;) {
    if (!pockaj_na_popredie()) return;
    sigprocmask(SIG_BLOCK, &signaly, &povodna_maska);
    if (na_popredi()) break;
    sigprocmask(SIG_SETMASK, &povodna_maska, nullptr);
  }
  if (tcgetattr(STDIN_FILENO, &povodny_stav) != 0) {
    sigprocmask(SIG_SETMASK, &povodna_maska, nullptr);
    return;
  }
  stav_pauzy = povodny_stav;
  stav_pauzy.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  stav_pauzy.c_cc[VMIN] = 1;
  stav_pauzy.c_cc[VTIME] = 0;

  nastav_signaly();
  // The terminal changes before the prompt appears, so a key pressed as soon as it shows is not lost; keys
  // pressed before it (during a long listing) are dropped, and only a key pressed for the prompt ends the wait.
  tcsetattr(STDIN_FILENO, TCSANOW, &stav_pauzy);
  tcflush(STDIN_FILENO, TCIFLUSH);
  sigprocmask(SIG_SETMASK, &povodna_maska, nullptr);
  std::fputs("Pokracujte stlacenim lubovolneho klavesu . . . ", stdout);
  std::fflush(stdout);

  // A read that fails otherwise (a program in the background with SIGTTIN ignored, a terminal that hung up)
  // ends the wait too.
  char klaves = 0;
  while (read(STDIN_FILENO, &klaves, 1) < 0 && errno == EINTR) {
  }

  // The handlers go before the terminal is restored, with the signals held meanwhile: a signal that comes
  // now finds the terminal as it was before the pause and acts as it would have without it. In the
  // background the terminal is the shell's, set its own way: it stays so.
  sigprocmask(SIG_BLOCK, &signaly, &povodna_maska);
  obnov_signaly();
  if (na_popredi()) {
    // A key such as an arrow sends several bytes: the rest of them must not reach whatever reads next.
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav);
  }
  sigprocmask(SIG_SETMASK, &povodna_maska, nullptr);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace nahodny_playlist::platform
