// SPDX-License-Identifier: MIT
// The system's services on Linux and other POSIX systems: the wait for a key at a terminal, with its settings,
// signals and job control.
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// The wait, as one loop of the program's own thread. Every signal that the wait acts on is blocked but inside the
// calls that wait for the terminal (pselect, with the mask from before the wait: for a key, for the rest of a
// paste, for room to write the prompt or its line end), and its handler only notes that it came. The loop then
// does what the signal asks for, with no handler running meanwhile: it puts the terminal back and ends the program
// by that signal, or puts it back and stops, and once in the foreground again sets the terminal for the key and
// shows the prompt again. The terminal is read and written through a file of the wait's own, non-blocking, so that
// no read or write of it ever blocks with the signals held; the standard input and output keep their flags.

// Which of the wait's signals have come since the loop last looked, one flag per signal number.
volatile sig_atomic_t prisli[NSIG];

extern "C" void zaznamenaj(int signal) { prisli[signal] = 1; }

// Each signal's disposition from before the wait, put back at its end. Static, as the flags are: the wait's frame
// stays small, so that the program waits on as small a stack as it lists on.
struct sigaction povodne[NSIG];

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

// Whether the terminal can be meant to mark pastes: TERM names a terminal, and not the one that understands no
// control sequences.
bool terminal_znacky_vlozenia() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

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

// What the wait writes to the terminal, each a whole piece.
enum class kus { koniec_riadku, zapni_vlozenie, vypni_vlozenie, vyzva };

// The bytes of a piece. A paste is marked from ESC [ 200 ~ to ESC [ 201 ~ once the terminal is asked to with
// ESC [ ? 2004 h, until ESC [ ? 2004 l.
const char* text_kusu(kus k) {
  switch (k) {
    case kus::koniec_riadku:
      return "\n";
    case kus::zapni_vlozenie:
      return "\x1b[?2004h";
    case kus::vypni_vlozenie:
      return "\x1b[?2004l";
    case kus::vyzva:
      return "Pokracujte stlacenim lubovolneho klavesu . . . ";
  }
  return "";
}

constexpr unsigned char kEsc = 0x1b;
// How a marked paste ends.
constexpr char kKoniecVlozenia[] = "\x1b[201~";
constexpr std::size_t kDlzkaKoncaVlozenia = sizeof kKoniecVlozenia - 1;

class cakanie {
 public:
  // Takes over every signal that ends or stops the program by default, and SIGCONT, but those ignored or
  // blocked now (a shell's trap '' INT, nohup), which stay so; SIGKILL, SIGSTOP and the C library's own cannot
  // be taken. `terminal`: the wait's own non-blocking file of the terminal that controls the program.
  explicit cakanie(int terminal) : terminal_(terminal), pytat_vlozenia_(terminal_znacky_vlozenia()) {
    sigprocmask(SIG_BLOCK, nullptr, &pred_cakanim_);
    sigemptyset(&signaly_);
    for (int signal = 1; signal < NSIG; ++signal) {
      prisli[signal] = 0;
      const bool ignorovany = sigaction(signal, nullptr, &povodne[signal]) == 0 &&
                              povodne[signal].sa_handler == SIG_IGN && signal != SIGCONT;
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
      if (sigismember(&signaly_, signal) == 1) sigaction(signal, &povodne[signal], nullptr);
    }
    // A signal that came after the loop last looked acts now as it would have without the wait: the terminal is
    // as it was before it.
    sigprocmask(SIG_SETMASK, &pred_cakanim_, nullptr);
  }
  cakanie(const cakanie&) = delete;
  cakanie& operator=(const cakanie&) = delete;
  cakanie(cakanie&&) = delete;
  cakanie& operator=(cakanie&&) = delete;

  // The whole wait: returns once a key has come and the terminal is back, or where the program cannot wait (then
  // having left the terminal as it was). A signal that ends the program ends it from here.
  void cakaj() {
    for (;;) {
      vybav_signaly();
      if (koniec_) {
        zarad_koniec();
        if (!vypis(true)) continue;
        obnov();
        break;
      }
      if (!nastaveny_) {
        const vysledok v = nastav();
        if (v == vysledok::nemozno || (v == vysledok::pozadie && !zastav_v_pozadi())) koniec_ = true;
        continue;
      }
      if (!vypis(true)) continue;
      if (v_prilepenom_) {
        if (zahod_vlozene()) koniec_ = true;
        continue;
      }
      switch (citaj_klaves()) {
        case klaves::ziadny:
          break;
        case klaves::vlozenie:
          v_prilepenom_ = true;
          zhoda_ = 0;
          break;
        case klaves::prisiel:
          koniec_ = true;
          break;
      }
    }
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
    if (prisli[SIGCONT] == 0) return;
    prisli[SIGCONT] = 0;
    if (nastaveny_) over_po_pokracovani();
  }

  // After the program went on with the wait's settings in place, or found itself in the background with them:
  // whether they are still there and its own.
  void over_po_pokracovani() {
    // After a stop that the loop did not make (SIGSTOP): in the foreground, a shell that has set the terminal its
    // own way since; in the background (kill -CONT from elsewhere, bg), the wait's settings may still be on the
    // terminal, which the shell that reads it now (one without a line editor) left as it found them: the program
    // puts back what it found and takes back its request to mark pastes, as before every stop of its own, and
    // then stops for the terminal. A line editor's settings stay.
    termios teraz{};
    const bool nase = tcgetattr(STDIN_FILENO, &teraz) == 0 && rovnake(teraz, stav_cakania_);
    const bool popredie = na_popredi();
    if (popredie && nase) return;
    nastaveny_ = false;
    if (v_prilepenom_) {
      v_prilepenom_ = false;
      koniec_ = true;
    }
    if (popredie) return;
    // From the background: SIGTTOU is held, so the system lets the program change the terminal and write to it.
    // The request to mark pastes was the program's, whoever reads the terminal now.
    if (nase) tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav_);
    zrus_rad();
    if (vlozenie_) zarad(kus::vypni_vlozenie);
    vypis(false);
  }

  // Puts the terminal back, ends the prompt's line and lets `signal` act as it would without the wait.
  [[noreturn]] void skonci(int signal) {
    zarad_koniec();
    vypis(false);
    obnov();
    posli_s_predvolenym(signal, getpid());
    // The default action of `signal` ends the process before kill returns; were it held back, this ends it.
    std::_Exit(128 + signal);
  }

  // Puts the terminal back, ends the prompt's line and stops `komu` (the program, or 0: its process group) by
  // `signal`; returns once the program goes on. Stop signals that already wait are part of this stop.
  void zastav_sa(int signal, pid_t komu) {
    zarad_koniec();
    vypis(false);
    obnov();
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

  // Sets the terminal for one key without echo in the foreground and queues the prompt: on a line of its own when
  // an earlier one is still open, after the request to mark pastes where the terminal can mean it. Keys pressed
  // before it shows are dropped. The settings to restore are read the first time, in the foreground, so that what
  // comes back at the end is what the foreground had, not the mode a shell's line editor keeps while the program
  // runs in the background. Returns `pozadie` in the background, and `nemozno`, with the terminal as it was, where
  // the terminal does not take the settings.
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
    zrus_rad();
    if (vyzva_) zarad(kus::koniec_riadku);
    if (pytat_vlozenia_) zarad(kus::zapni_vlozenie);
    zarad(kus::vyzva);
    return vysledok::nastavene;
  }

  // One byte from the terminal: what it has now, or with `cakaj`, what comes, waiting with the wait's signals let
  // in. kZiadny: nothing yet (without `cakaj`), or a signal came; kKoniec: the terminal hung up or failed;
  // kPozadie: the program is in the background (stopped and resumed there before the signals were let in, the
  // system refuses the read).
  static constexpr int kZiadny = -1;
  static constexpr int kKoniec = -2;
  static constexpr int kPozadie = -3;
  int bajt(bool cakaj) {
    for (;;) {
      unsigned char b = 0;
      const ssize_t n = read(terminal_, &b, 1);
      if (n > 0) return b;
      if (n < 0 && errno == EIO && !na_popredi()) return kPozadie;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return kKoniec;
      if (!cakaj) return kZiadny;
      if (!pockaj_na(true)) return kZiadny;
    }
  }

  // Waits until the terminal can be read (`citat`) or written, with the wait's signals let in. False: a signal
  // came, which the loop looks at first.
  bool pockaj_na(bool citat) {
    fd_set subory;
    FD_ZERO(&subory);
    FD_SET(terminal_, &subory);
    const int n =
        pselect(terminal_ + 1, citat ? &subory : nullptr, citat ? nullptr : &subory, nullptr, nullptr, &pred_cakanim_);
    return n >= 0 || errno != EINTR;
  }

  // Reads the key: its byte (all of a character's bytes in UTF-8), or the whole control sequence that the
  // terminal sent for it (an arrow, a function key, a key with Alt), which comes in one piece; whatever comes
  // after it stays in the terminal's input for whoever reads the terminal next.
  enum class klaves { ziadny, prisiel, vlozenie };
  klaves citaj_klaves() {
    const int prvy = bajt(true);
    if (prvy == kPozadie) over_po_pokracovani();
    if (prvy == kZiadny || prvy == kPozadie) return klaves::ziadny;
    if (prvy == kKoniec) return klaves::prisiel;
    if (prvy == kEsc) return citaj_postupnost();
    int dalsie = prvy >= 0xf0 ? 3 : prvy >= 0xe0 ? 2 : prvy >= 0xc0 ? 1 : 0;
    while (dalsie-- > 0) {
      const int b = bajt(false);
      if (b < 0x80 || b > 0xbf) break;
    }
    return klaves::prisiel;
  }

  // The rest of a control sequence after its ESC, as far as it is already there: CSI (ESC [, parameters,
  // intermediates, a final byte; the Linux console's F1 to F5 send ESC [ [ and a letter), SS3 (ESC O and a
  // letter), or ESC and one more byte (a key with Alt; ESC ESC [ A is Alt and an arrow). `vlozenie`: it was
  // ESC [ 200 ~, the start of a marked paste.
  klaves citaj_postupnost() {
    int b = bajt(false);
    if (b == kEsc) b = bajt(false);
    if (b == 'O') {
      bajt(false);
    } else if (b == '[') {
      char parametre[4] = {};
      std::size_t dlzka = 0;
      int c = bajt(false);
      if (c == '[') {
        bajt(false);
        return klaves::prisiel;
      }
      for (int zostava = 32; zostava > 0 && c >= 0x20 && c <= 0x3f; --zostava) {
        if (dlzka < sizeof parametre) parametre[dlzka] = static_cast<char>(c);
        ++dlzka;
        c = bajt(false);
      }
      if (c == '~' && dlzka == 3 && std::memcmp(parametre, "200", 3) == 0) return klaves::vlozenie;
    }
    return klaves::prisiel;
  }

  // Reads and drops the rest of a marked paste, however long and however it comes in time, up to and with its
  // end, never a byte after it: each read takes no more than the end could still need. True once the end has
  // come (or the terminal hung up); false when a signal came first.
  bool zahod_vlozene() {
    for (;;) {
      char kusok[kDlzkaKoncaVlozenia];
      const ssize_t n = read(terminal_, kusok, kDlzkaKoncaVlozenia - zhoda_);
      if (n < 0 && errno == EIO && !na_popredi()) {
        over_po_pokracovani();
        return false;
      }
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
      if (n < 0) {
        if (!pockaj_na(true)) return false;
        continue;
      }
      for (ssize_t k = 0; k < n; ++k) {
        if (kusok[k] == kKoniecVlozenia[zhoda_]) {
          ++zhoda_;
        } else {
          zhoda_ = kusok[k] == kKoniecVlozenia[0] ? 1 : 0;
        }
      }
      if (zhoda_ == kDlzkaKoncaVlozenia) break;
    }
    v_prilepenom_ = false;
    return true;
  }

  // Puts back the terminal's settings from before the wait, if the wait's are in place and the program is in the
  // foreground (in the background the terminal is the shell's, set its own way). What was typed after the key
  // stays for whoever reads the terminal next, as after any program; it is dropped where pastes are not marked
  // (one could be arriving still) and in the middle of a paste.
  void obnov() {
    if (!nastaveny_) return;
    nastaveny_ = false;
    const bool vo_vlozeni = v_prilepenom_;
    if (v_prilepenom_) {
      v_prilepenom_ = false;
      koniec_ = true;
    }
    if (!na_popredi()) return;
    if (!pytat_vlozenia_ || vo_vlozeni) tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav_);
  }

  // Queues what goes out whenever the terminal is put back, in the foreground only: the request to mark pastes
  // taken back, and the prompt's line ended, so that what comes next starts on a line of its own. Written while
  // the wait's settings are still on, so that what the terminal echoes once they are off comes after the line end.
  void zarad_koniec() {
    zrus_rad();
    if (!na_popredi()) return;
    if (vlozenie_) zarad(kus::vypni_vlozenie);
    if (vyzva_) zarad(kus::koniec_riadku);
  }

  void zarad(kus k) {
    if (pocet_ < sizeof rad_ / sizeof rad_[0]) rad_[pocet_++] = k;
  }

  // Notes what the terminal has got of the first piece `k` (some of it; `cely`: all of it).
  void zaznamenaj_zapis(kus k, bool cely) {
    if (k == kus::vyzva) vyzva_ = true;
    if (k == kus::zapni_vlozenie) vlozenie_ = true;
    if (!cely) return;
    if (k == kus::koniec_riadku) vyzva_ = false;
    if (k == kus::vypni_vlozenie) vlozenie_ = false;
    ++prvy_;
    zapisane_ = 0;
  }

  void zrus_rad() {
    prvy_ = 0;
    pocet_ = 0;
    zapisane_ = 0;
  }

  // Writes what is queued. With `cakaj`, waits for room with the wait's signals let in (the output suspended by
  // Ctrl-S, a stalled link), and returns false when one came, with the rest still queued; without, writes what
  // the output takes now and drops the rest, so that a signal's stop or end never waits for the output. A
  // terminal that fails drops the rest too.
  bool vypis(bool cakaj) {
    while (prvy_ < pocet_) {
      const kus k = rad_[prvy_];
      const char* text = text_kusu(k);
      const std::size_t dlzka = std::strlen(text);
      const ssize_t n = write(terminal_, text + zapisane_, dlzka - zapisane_);
      if (n > 0) {
        zapisane_ += static_cast<std::size_t>(n);
        zaznamenaj_zapis(k, zapisane_ == dlzka);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && cakaj) {
        if (!pockaj_na(false)) return false;
        continue;
      }
      break;
    }
    zrus_rad();
    return true;
  }

  const int terminal_;
  const bool pytat_vlozenia_;  // whether the terminal is asked to mark pastes
  sigset_t signaly_{};         // the signals the wait has taken over
  sigset_t pred_cakanim_{};    // the mask from before the wait
  termios povodny_stav_{};
  termios stav_cakania_{};
  bool precitany_ = false;
  bool nastaveny_ = false;     // the wait's settings are on the terminal
  bool vyzva_ = false;         // the prompt's line is open
  bool vlozenie_ = false;      // the terminal has been asked to mark pastes
  bool v_prilepenom_ = false;  // a marked paste has begun and its end has not come yet
  bool koniec_ = false;        // the key has come: what is left is to put the terminal back
  std::size_t zhoda_ = 0;      // how many bytes of the paste's end have come
  kus rad_[3] = {};            // the pieces queued for the terminal, the first not yet whole
  std::size_t pocet_ = 0;
  std::size_t prvy_ = 0;
  std::size_t zapisane_ = 0;  // bytes of the first piece written
};

// Whether the standard input and output are both the terminal that controls the program's session: a session has
// at most one, and only it sends the program the keyboard's signals. Whatever path opened them (/dev/tty too).
bool ovladajuci_terminal() {
  const pid_t relacia = getsid(0);
  return tcgetsid(STDIN_FILENO) == relacia && tcgetsid(STDOUT_FILENO) == relacia;
}

}  // namespace

std::ostream* konzola_utf8() { return nullptr; }

std::ostream* konzola_ansi() { return nullptr; }

void pauza() {
  if (!ovladajuci_terminal()) return;
  // The same terminal (the one that controls the program), opened again: its file status flags are the wait's
  // own, so the standard input and output keep theirs.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its mode as a variadic argument
  const int terminal = open("/dev/tty", O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return;
  cakanie(terminal).cakaj();
  close(terminal);
}

}  // namespace nahodny_playlist::platform
