// SPDX-License-Identifier: MIT
// The system's services on Linux and other POSIX systems: huge pages for the large arrays, and the pause at a
// terminal, with its settings, signals and job control.
#include <signal.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// The pause's wait, as one loop of the program's own thread. While the pause runs, every signal it acts on is
// blocked but inside the one call that waits for the key (pselect, with the mask the program had before the
// pause); a handler only notes which signal came. The loop then does, in order and with no handler running
// meanwhile, whatever the signal asks for: it puts the terminal back and ends the program by that signal, or
// stops it and, once it is in the foreground again, sets the terminal for the key and shows the prompt again.

// Which of the pause's signals have come since the loop last looked, one flag per signal number.
volatile sig_atomic_t prisli[NSIG];

extern "C" void zaznamenaj(int signal) { prisli[signal] = 1; }

// Whether `signal` ends a process by default and comes from the terminal or from another process. The
// program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) are left as they are.
bool ukoncuje(int signal) {
  switch (signal) {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGABRT:
    case SIGUSR1:
    case SIGUSR2:
    case SIGPIPE:
    case SIGALRM:
    case SIGTERM:
    case SIGVTALRM:
    case SIGPROF:
    case SIGXCPU:
    case SIGXFSZ:
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
#ifdef SIGPOLL
    case SIGPOLL:
#endif
#ifdef SIGPWR
    case SIGPWR:
#endif
      return true;
    default:
#ifdef SIGRTMIN
      return signal >= SIGRTMIN && signal <= SIGRTMAX;
#else
      return false;
#endif
  }
}

// Whether the pause acts on `signal`: those that end the program, Ctrl-Z and the continuation after a stop.
bool signal_pauzy(int signal) { return ukoncuje(signal) || signal == SIGTSTP || signal == SIGCONT; }

// Whether `signal` stops the program: its action is the default one and it is not blocked.
bool zastavi(int signal) {
  struct sigaction akcia = {};
  sigset_t maska;
  sigaction(signal, nullptr, &akcia);
  sigprocmask(SIG_BLOCK, nullptr, &maska);
  return (akcia.sa_flags & SA_SIGINFO) == 0 && akcia.sa_handler == SIG_DFL && sigismember(&maska, signal) == 0;
}

// Whether two settings of the terminal agree in everything that the pause sets or that its read depends on.
bool rovnake(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

class cakanie {
 public:
  cakanie() {
    sigemptyset(&signaly_);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (signal_pauzy(signal)) sigaddset(&signaly_, signal);
    }
    sigprocmask(SIG_BLOCK, &signaly_, &pred_pauzou_);
    struct sigaction akcia = {};
    akcia.sa_handler = zaznamenaj;
    akcia.sa_mask = signaly_;
    for (int signal = 1; signal < NSIG; ++signal) {
      prisli[signal] = 0;
      if (!signal_pauzy(signal)) continue;
      sigaction(signal, nullptr, &povodne_[signal]);
      // One ignored when the pause began (a shell's trap '' INT, nohup) stays ignored. SIGCONT goes on the
      // program whatever its action, so it is always noted.
      if (povodne_[signal].sa_handler != SIG_IGN || signal == SIGCONT) sigaction(signal, &akcia, nullptr);
    }
  }
  ~cakanie() {
    for (int signal = 1; signal < NSIG; ++signal) {
      if (signal_pauzy(signal)) sigaction(signal, &povodne_[signal], nullptr);
    }
    // A signal that came after the last look acts now as it would have without the pause: the terminal is
    // as it was before it.
    sigprocmask(SIG_SETMASK, &pred_pauzou_, nullptr);
  }
  cakanie(const cakanie&) = delete;
  cakanie& operator=(const cakanie&) = delete;
  cakanie(cakanie&&) = delete;
  cakanie& operator=(cakanie&&) = delete;

  // The whole wait: returns once a key has come, or where the program cannot wait (then having touched
  // nothing). A signal that ends the program ends it from here.
  void cakaj() {
    for (;;) {
      vybav_signaly();
      if (!nastaveny_) {
        const vysledok v = nastav();
        if (v == vysledok::nemozno) {
          ukonci_riadok();
          return;
        }
        if (v == vysledok::znova) continue;
      }
      fd_set citanie;
      FD_ZERO(&citanie);
      FD_SET(STDIN_FILENO, &citanie);
      const int pripravene = pselect(STDIN_FILENO + 1, &citanie, nullptr, nullptr, nullptr, &pred_pauzou_);
      if (pripravene < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (ma_signal()) continue;
      // A terminal left non-blocking by an earlier program may still say there is nothing to read.
      char klaves = 0;
      const ssize_t n = read(STDIN_FILENO, &klaves, 1);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      // A key, or a terminal that hung up.
      break;
    }
    obnov(true);
    ukonci_riadok();
  }

 private:
  static bool ma_signal() {
    for (int signal = 1; signal < NSIG; ++signal) {
      if (prisli[signal] != 0) return true;
    }
    return false;
  }

  // Does what the signals noted so far ask for: one that ends the program ends it, Ctrl-Z stops it, a
  // continuation checks that the terminal is still set for the key.
  void vybav_signaly() {
    for (;;) {
      for (int signal = 1; signal < NSIG; ++signal) {
        if (prisli[signal] != 0 && ukoncuje(signal)) skonci(signal);
      }
      if (prisli[SIGTSTP] == 0) break;
      prisli[SIGTSTP] = 0;
      // What came while the program was stopped is looked at before it goes on.
      zastav_sa();
    }
    if (prisli[SIGCONT] != 0) {
      prisli[SIGCONT] = 0;
      // After a stop that the loop did not make (SIGSTOP), the shell has the terminal set its own way.
      termios teraz{};
      if (nastaveny_ && (!na_popredi() || tcgetattr(STDIN_FILENO, &teraz) != 0 || !rovnake(teraz, stav_pauzy_))) {
        nastaveny_ = false;
      }
    }
  }

  // Puts the terminal back, ends the prompt's line and ends the program by `signal`.
  [[noreturn]] void skonci(int signal) {
    obnov(false);
    ukonci_riadok();
    for (int s = 1; s < NSIG; ++s) {
      if (signal_pauzy(s)) sigaction(s, &povodne_[s], nullptr);
    }
    struct sigaction predvolena = {};
    predvolena.sa_handler = SIG_DFL;
    sigemptyset(&predvolena.sa_mask);
    sigaction(signal, &predvolena, nullptr);
    sigset_t len_tento;
    sigemptyset(&len_tento);
    sigaddset(&len_tento, signal);
    sigprocmask(SIG_UNBLOCK, &len_tento, nullptr);
    raise(signal);
    // Default action of every such signal ends the process: this is not reached.
    std::_Exit(128 + signal);
  }

  // Ctrl-Z: the terminal back, the prompt's line ended, and the program stops as it would without the pause.
  // Only this signal is let in for the stop; the others wait, held, until the loop looks again.
  void zastav_sa() {
    obnov(false);
    ukonci_riadok();
    struct sigaction predvolena = {};
    predvolena.sa_handler = SIG_DFL;
    sigemptyset(&predvolena.sa_mask);
    struct sigaction moja = {};
    sigaction(SIGTSTP, &predvolena, &moja);
    sigset_t len_tstp;
    sigemptyset(&len_tstp);
    sigaddset(&len_tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &len_tstp, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &len_tstp, nullptr);
    sigaction(SIGTSTP, &moja, nullptr);
    prevezmi_cakajuce();
  }

  // Whether the program's process group is the terminal's foreground: only then are the terminal's settings
  // the program's to change. A job in the background leaves them to the shell.
  static bool na_popredi() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

  // Notes the pause's signals that wait, held, as the handler would have, without letting any in: those that
  // were held before the pause stay so.
  void prevezmi_cakajuce() {
    sigset_t cakajuce;
    sigpending(&cakajuce);
    const timespec hned = {0, 0};
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&signaly_, signal) == 0 || sigismember(&cakajuce, signal) == 0 ||
          sigismember(&pred_pauzou_, signal) != 0) {
        continue;
      }
      sigset_t tento;
      sigemptyset(&tento);
      sigaddset(&tento, signal);
      if (sigtimedwait(&tento, nullptr, &hned) == signal) prisli[signal] = 1;
    }
  }

  // In the background, stops the program's group as programs that need the terminal do: with SIGTTIN
  // (SIGTTOU where SIGTTIN is ignored or blocked), so that the shell reports it stopped and its fg brings it
  // on; a bg stops it again. Returns false where it cannot stop so: neither signal can stop it, or the kernel
  // discards the stop because no shell is left to bring the group back (an orphaned process group). A stop
  // always ends with SIGCONT, held here, so a stop that never came shows as no SIGCONT waiting.
  bool zastav_v_pozadi() {
    const int signal = zastavi(SIGTTIN) ? SIGTTIN : zastavi(SIGTTOU) ? SIGTTOU : 0;
    if (signal == 0) return false;
    prevezmi_cakajuce();
    prisli[SIGCONT] = 0;
    kill(0, signal);
    prevezmi_cakajuce();
    return prisli[SIGCONT] != 0;
  }

  // Sets the terminal for one key without echo in the foreground and shows the prompt, on a line of its own
  // when an earlier one is still open. Keys pressed before it shows are dropped. The settings to restore are
  // read the first time, in the foreground, so that what comes back at the end is what the foreground had, not
  // the mode a shell's line editor keeps while the program runs in the background. Returns `nemozno`, with the
  // terminal as it was, where the program cannot wait: it cannot get to the foreground, or the terminal does not
  // take the settings. In the background it stops first and returns `znova`: the loop looks at what came
  // meanwhile (a shell's kill %1) before it tries again.
  enum class vysledok { nastavene, znova, nemozno };
  vysledok nastav() {
    const pid_t popredie = tcgetpgrp(STDIN_FILENO);
    if (popredie == -1) return vysledok::nemozno;
    if (popredie != getpgrp()) return zastav_v_pozadi() ? vysledok::znova : vysledok::nemozno;
    if (!precitany_) {
      if (tcgetattr(STDIN_FILENO, &povodny_stav_) != 0) return vysledok::nemozno;
      precitany_ = true;
      stav_pauzy_ = povodny_stav_;
      stav_pauzy_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      stav_pauzy_.c_cc[VMIN] = 1;
      stav_pauzy_.c_cc[VTIME] = 0;
    }
    // Keys pressed before go first, then the terminal changes before the prompt appears, so that a key pressed
    // as soon as the terminal is set for it, or as soon as the prompt shows, is not lost. tcsetattr succeeds
    // when it made any of the changes: what counts is what the terminal has now.
    tcflush(STDIN_FILENO, TCIFLUSH);
    nastaveny_ = true;
    termios teraz{};
    if (tcsetattr(STDIN_FILENO, TCSANOW, &stav_pauzy_) != 0 || tcgetattr(STDIN_FILENO, &teraz) != 0 ||
        !rovnake(teraz, stav_pauzy_)) {
      obnov(false);
      return vysledok::nemozno;
    }
    ukonci_riadok();
    std::fputs("Pokracujte stlacenim lubovolneho klavesu . . . ", stdout);
    std::fflush(stdout);
    vyzva_ = true;
    return vysledok::nastavene;
  }

  // Puts back the terminal's settings from before the pause, if the pause's are in place and the program is in
  // the foreground (in the background the terminal is the shell's, set its own way). `zvysok_klavesu`: a key
  // such as an arrow sends several bytes; the rest of them must not reach whatever reads next.
  void obnov(bool zvysok_klavesu) {
    if (!nastaveny_) return;
    nastaveny_ = false;
    if (!na_popredi()) return;
    if (zvysok_klavesu) tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav_);
  }

  // Ends the prompt's line, so that what comes next starts on a line of its own; in the foreground only.
  void ukonci_riadok() {
    if (!vyzva_ || !na_popredi()) return;
    vyzva_ = false;
    std::fputs("\n", stdout);
    std::fflush(stdout);
  }

  sigset_t signaly_{};
  sigset_t pred_pauzou_{};
  struct sigaction povodne_[NSIG] = {};
  termios povodny_stav_{};
  termios stav_pauzy_{};
  bool precitany_ = false;
  bool nastaveny_ = false;
  bool vyzva_ = false;
};

// Whether the standard input and output are one and the same terminal.
bool jeden_terminal() {
  struct stat vstup = {};
  struct stat vystup = {};
  return fstat(STDIN_FILENO, &vstup) == 0 && fstat(STDOUT_FILENO, &vystup) == 0 && vstup.st_rdev == vystup.st_rdev;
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

void priprav_vystup() {
  // The C library buffers the standard output fully unless it is a terminal.
}

void pauza() {
  std::fflush(stdout);
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0 || !jeden_terminal()) return;
  // Where the terminal is not the program's controlling terminal (a new session: su -c, setsid), the program
  // cannot tell whether a shell reads it too, and the keyboard's signals go to others: no wait.
  if (tcgetpgrp(STDIN_FILENO) == -1) return;
  cakanie pauza;
  pauza.cakaj();
}

}  // namespace nahodny_playlist::platform
