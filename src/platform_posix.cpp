// SPDX-License-Identifier: MIT
// The system's services on Linux and other POSIX systems: huge pages for the large arrays, and the wait for a
// key at a terminal, with its settings, signals and job control.
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// The wait, as one loop of the program's own thread. Every signal that the wait acts on is blocked but inside
// the one call that waits for the key (pselect, with the mask from before the wait), and its handler only notes
// that it came. The loop then does what the signal asks for, with no handler running meanwhile: it puts the
// terminal back and ends the program by that signal, or puts it back and stops, and once in the foreground again
// sets the terminal for the key and shows the prompt again.

// Which of the wait's signals have come since the loop last looked, one flag per signal number.
volatile sig_atomic_t prisli[NSIG];

extern "C" void zaznamenaj(int signal) { prisli[signal] = 1; }

// What a signal does to a process by default: ends it (with a core dump or without), stops it, or nothing.
enum class ucinok { ukonci, zastavi, nic };

ucinok ucinok_signalu(int signal) {
  switch (signal) {
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGSTOP:
      return ucinok::zastavi;
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
#ifdef SIGINFO
    case SIGINFO:
#endif
      return ucinok::nic;
    default:
      return ucinok::ukonci;
  }
}

// Whether two settings of the terminal agree in everything that the wait sets or that its read depends on.
bool rovnake(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// Whether the program's process group is the terminal's foreground: only then are the terminal's settings the
// program's to change. A job in the background leaves them to the shell.
bool na_popredi() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Sends `signal` to `komu` with its default action and only it let through, then takes the wait's handler
// and mask back.
void posli_s_predvolenym(int signal, pid_t komu) {
  struct sigaction predvolena = {};
  predvolena.sa_handler = SIG_DFL;
  sigemptyset(&predvolena.sa_mask);
  struct sigaction moja = {};
  sigaction(signal, &predvolena, &moja);
  sigset_t len_tento;
  sigemptyset(&len_tento);
  sigaddset(&len_tento, signal);
  sigprocmask(SIG_UNBLOCK, &len_tento, nullptr);
  kill(komu, signal);
  sigprocmask(SIG_BLOCK, &len_tento, nullptr);
  sigaction(signal, &moja, nullptr);
}

class cakanie {
 public:
  // Takes over every signal that ends or stops the program by default, and SIGCONT, but those ignored or
  // blocked now (a shell's trap '' INT, nohup), which stay so; SIGKILL, SIGSTOP and the C library's own cannot
  // be taken.
  cakanie() {
    sigprocmask(SIG_BLOCK, nullptr, &pred_cakanim_);
    sigemptyset(&signaly_);
    for (int signal = 1; signal < NSIG; ++signal) {
      prisli[signal] = 0;
      const bool ignorovany = sigaction(signal, nullptr, &povodne_[signal]) == 0 &&
                              povodne_[signal].sa_handler == SIG_IGN && signal != SIGCONT;
      if (ucinok_signalu(signal) == ucinok::nic && signal != SIGCONT) continue;
      if (ignorovany || sigismember(&pred_cakanim_, signal) != 0) continue;
      sigaddset(&signaly_, signal);
    }
    sigprocmask(SIG_BLOCK, &signaly_, nullptr);
    struct sigaction akcia = {};
    akcia.sa_handler = zaznamenaj;
    akcia.sa_mask = signaly_;
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&signaly_, signal) == 1 && sigaction(signal, &akcia, nullptr) != 0) {
        sigdelset(&signaly_, signal);
      }
    }
  }
  ~cakanie() {
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&signaly_, signal) == 1) sigaction(signal, &povodne_[signal], nullptr);
    }
    // A signal that came after the loop last looked acts now as it would have without the wait: the terminal is
    // as it was before it.
    sigprocmask(SIG_SETMASK, &pred_cakanim_, nullptr);
  }
  cakanie(const cakanie&) = delete;
  cakanie& operator=(const cakanie&) = delete;
  cakanie(cakanie&&) = delete;
  cakanie& operator=(cakanie&&) = delete;

  // The whole wait: returns once a key has come, or where the program cannot wait (then having left the terminal
  // as it was). A signal that ends the program ends it from here.
  void cakaj() {
    for (;;) {
      vybav_signaly();
      if (!nastaveny_) {
        const vysledok v = nastav();
        if (v == vysledok::nemozno || (v == vysledok::pozadie && !zastav_v_pozadi())) break;
        if (v == vysledok::pozadie) continue;
      }
      if (citaj_klaves()) break;
    }
    obnov();
    ukonci_riadok();
  }

 private:
  // Does what the signals noted so far ask for: one that ends the program ends it, a stop stops it (stops that
  // came before the resume are one stop, as the system makes them), and a continuation checks that the terminal
  // is still set for the key.
  void vybav_signaly() {
    for (;;) {
      int zastavenie = 0;
      for (int signal = 1; signal < NSIG; ++signal) {
        if (prisli[signal] == 0) continue;
        if (ucinok_signalu(signal) == ucinok::ukonci) skonci(signal);
        if (ucinok_signalu(signal) == ucinok::zastavi) {
          prisli[signal] = 0;
          if (zastavenie == 0) zastavenie = signal;
        }
      }
      if (zastavenie == 0) break;
      // What came while the program was stopped is looked at before it goes on.
      zastav_sa(zastavenie, getpid());
    }
    if (prisli[SIGCONT] != 0) {
      prisli[SIGCONT] = 0;
      // After a stop that the loop did not make (SIGSTOP), the shell has the terminal set its own way.
      termios teraz{};
      if (nastaveny_ && (!na_popredi() || tcgetattr(STDIN_FILENO, &teraz) != 0 || !rovnake(teraz, stav_cakania_))) {
        nastaveny_ = false;
      }
    }
  }

  // Waits for the key with the wait's signals let in. Returns whether the wait is over: a key came (and what
  // follows it is dropped), or the terminal hung up. False: a handler noted a signal, which the loop looks at
  // first, or a terminal left non-blocking by an earlier program had nothing to read after all.
  bool citaj_klaves() {
    fd_set citanie;
    FD_ZERO(&citanie);
    FD_SET(STDIN_FILENO, &citanie);
    if (pselect(STDIN_FILENO + 1, &citanie, nullptr, nullptr, nullptr, &pred_cakanim_) < 0) return errno != EINTR;
    char klaves = 0;
    const ssize_t n = read(STDIN_FILENO, &klaves, 1);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n > 0) zahod_nasledujuce();
    return true;
  }

  // Puts the terminal back, ends the prompt's line and lets `signal` act as it would without the wait.
  [[noreturn]] void skonci(int signal) {
    obnov();
    ukonci_riadok();
    posli_s_predvolenym(signal, getpid());
    // The default action of `signal` ends the process before kill returns; were it held back, this ends it.
    std::_Exit(128 + signal);
  }

  // Puts the terminal back, ends the prompt's line and stops `komu` (the program, or 0: its process group) by
  // `signal`; returns once the program goes on. Stop signals that already wait are part of this stop.
  void zastav_sa(int signal, pid_t komu) {
    obnov();
    ukonci_riadok();
    sigset_t zastavenia;
    sigemptyset(&zastavenia);
    for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU}) {
      if (sigismember(&signaly_, s) == 1) sigaddset(&zastavenia, s);
    }
    const timespec hned = {0, 0};
    while (sigtimedwait(&zastavenia, nullptr, &hned) > 0) {
    }
    posli_s_predvolenym(signal, komu);
    prevezmi_cakajuce();
  }

  // Notes the wait's signals that wait, held, as the handler would have, without letting any in.
  void prevezmi_cakajuce() {
    sigset_t cakajuce;
    sigpending(&cakajuce);
    const timespec hned = {0, 0};
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&signaly_, signal) != 1 || sigismember(&cakajuce, signal) != 1) continue;
      sigset_t tento;
      sigemptyset(&tento);
      sigaddset(&tento, signal);
      if (sigtimedwait(&tento, nullptr, &hned) == signal) prisli[signal] = 1;
    }
  }

  // In the background, stops the program's group as programs that need the terminal do: with SIGTTIN (SIGTTOU
  // where SIGTTIN was ignored or blocked), so that the shell reports it stopped and its fg brings it on. Returns
  // false where it cannot stop so: neither signal is the wait's, or the system discards the stop because no
  // shell is left to bring the group back (an orphaned process group). A stop always ends with SIGCONT, so a stop
  // that never came shows as no SIGCONT. A signal that came before goes first: the loop looks at it.
  bool zastav_v_pozadi() {
    const int signal = sigismember(&signaly_, SIGTTIN) == 1   ? SIGTTIN
                       : sigismember(&signaly_, SIGTTOU) == 1 ? SIGTTOU
                                                              : 0;
    if (signal == 0) return false;
    prevezmi_cakajuce();
    for (int s = 1; s < NSIG; ++s) {
      if (prisli[s] != 0) return true;
    }
    zastav_sa(signal, 0);
    return prisli[SIGCONT] != 0;
  }

  // Sets the terminal for one key without echo in the foreground and shows the prompt, on a line of its own when
  // an earlier one is still open. Keys pressed before it shows are dropped. The settings to restore are read the
  // first time, in the foreground, so that what comes back at the end is what the foreground had, not the mode a
  // shell's line editor keeps while the program runs in the background. Returns `pozadie` in the background, and
  // `nemozno`, with the terminal as it was, where the terminal does not take the settings.
  enum class vysledok { nastavene, pozadie, nemozno };
  vysledok nastav() {
    const pid_t popredie = tcgetpgrp(STDIN_FILENO);
    if (popredie == -1) return vysledok::nemozno;
    if (popredie != getpgrp()) return vysledok::pozadie;
    if (!precitany_) {
      if (tcgetattr(STDIN_FILENO, &povodny_stav_) != 0) return vysledok::nemozno;
      precitany_ = true;
      stav_cakania_ = povodny_stav_;
      stav_cakania_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      stav_cakania_.c_cc[VMIN] = 1;
      stav_cakania_.c_cc[VTIME] = 0;
    }
    // Keys pressed before go first, then the terminal changes before the prompt appears, so that a key pressed
    // as soon as the terminal is set for it is not lost. tcsetattr succeeds when it made any of the changes:
    // what counts is what the terminal has now.
    tcflush(STDIN_FILENO, TCIFLUSH);
    nastaveny_ = true;
    termios teraz{};
    if (tcsetattr(STDIN_FILENO, TCSANOW, &stav_cakania_) != 0 || tcgetattr(STDIN_FILENO, &teraz) != 0 ||
        !rovnake(teraz, stav_cakania_)) {
      obnov();
      return vysledok::nemozno;
    }
    ukonci_riadok();
    std::cout << "Pokracujte stlacenim lubovolneho klavesu . . . " << std::flush;
    vyzva_ = true;
    return vysledok::nastavene;
  }

  // After the key: what follows it within 0.1 s of the one before is the rest of the key (an arrow sends
  // several bytes) or of a paste larger than the terminal's queue, and is dropped, not left for whatever reads
  // the terminal next.
  static void zahod_nasledujuce() {
    pollfd vstup{STDIN_FILENO, POLLIN, 0};
    char zvysok[4096];
    while (poll(&vstup, 1, 100) > 0 && read(STDIN_FILENO, zvysok, sizeof zvysok) > 0) {
    }
  }

  // Puts back the terminal's settings from before the wait, with what is left on its input dropped, if the
  // wait's are in place and the program is in the foreground (in the background the terminal is the shell's,
  // set its own way).
  void obnov() {
    if (!nastaveny_) return;
    nastaveny_ = false;
    if (!na_popredi()) return;
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav_);
  }

  // Ends the prompt's line, so that what comes next starts on a line of its own; in the foreground only.
  void ukonci_riadok() {
    if (!vyzva_ || !na_popredi()) return;
    vyzva_ = false;
    std::cout << '\n' << std::flush;
  }

  sigset_t signaly_{};       // the signals the wait has taken over
  sigset_t pred_cakanim_{};  // the mask from before the wait
  struct sigaction povodne_[NSIG] = {};
  termios povodny_stav_{};
  termios stav_cakania_{};
  bool precitany_ = false;
  bool nastaveny_ = false;
  bool vyzva_ = false;
};

// Whether the standard input and output are both the terminal that controls the program's session: a session has
// at most one, and only it sends the program the keyboard's signals. Whatever path opened them (/dev/tty too).
bool ovladajuci_terminal() {
  const pid_t relacia = getsid(0);
  return tcgetsid(STDIN_FILENO) == relacia && tcgetsid(STDOUT_FILENO) == relacia;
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
  if (ovladajuci_terminal()) cakanie{}.cakaj();
}

}  // namespace nahodny_playlist::platform
