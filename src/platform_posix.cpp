// SPDX-License-Identifier: MIT
// The system's services on Linux and other POSIX systems: the wait for a key at a terminal, with its settings,
// signals and job control.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "klavesnica.h"
#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// The wait, as one loop of the program's own thread. Every signal that the wait acts on is blocked but inside the
// calls that wait for the terminal (ppoll, with the mask from before the wait: for a key or the rest of one, for
// the rest of a paste, for a quiet moment, for room to write the prompt or its line end), and its handler only
// notes that it came. The loop then
// does what the signal asks for, with no handler running meanwhile: it puts the terminal back and ends the program
// by that signal, or puts it back and stops, and once in the foreground again sets the terminal for the key and
// shows the prompt again. The terminal is read and written through a file of the wait's own, non-blocking, so that
// no read or write of it ever blocks with the signals held; the standard input and output keep their flags. What
// the bytes read are (a key, a paste) is klavesnica's to say.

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
bool terminal_znaci_prilepenia() {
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

// Whether the terminal's characters are UTF-8, by the character set of the locale that the environment names
// (LC_ALL, LC_CTYPE, LANG), as programs that read a terminal take it; a locale that is not there counts as
// none. The program's own locale stays "C".
bool znaky_utf8() {
  const bool utf8 = std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

// What the wait writes to the terminal, each a whole piece.
enum class kus { koniec_riadku, zapni_prilepenie, vypni_prilepenie, vyzva };

// The bytes of a piece. A paste is marked from ESC [ 200 ~ to ESC [ 201 ~ once the terminal is asked to with
// ESC [ ? 2004 h, until ESC [ ? 2004 l.
const char* text_kusu(kus k) {
  switch (k) {
    case kus::koniec_riadku:
      return "\n";
    case kus::zapni_prilepenie:
      return "\x1b[?2004h";
    case kus::vypni_prilepenie:
      return "\x1b[?2004l";
    case kus::vyzva:
      return "Pokracujte stlacenim lubovolneho klavesu . . . ";
  }
  return "";
}

// How a write to the terminal goes where the output has no room (suspended by Ctrl-S, a stalled link).
enum class zapis {
  pockaj,    // waits for room, with the wait's signals let in; a signal that comes ends the write for the loop
  hned,      // writes what the output takes now and drops the rest
  posledny,  // the last bytes before a stop or an end: the output suspended is resumed for them, then as `hned`
};

// What one read of the terminal gave.
enum class precitane {
  bajty,    // one byte or more
  nic,      // nothing yet
  pozadie,  // the system refuses the read: the program is in the background (stopped and resumed there)
  koniec,   // the terminal hung up or failed
};

// What a wait for the terminal ended with.
enum class pripravenost { pripraveny, signal, cas_uplynul };

// Where the wait is, from the terminal set for it to the key.
enum class faza {
  ticho,   // before the prompt: what comes is dropped until kPauzaKlavesuMs pass with nothing and no marked paste open
  klaves,  // the prompt out: the key, or a marked paste to its end
  dozvuk,  // after the key, where pastes are not marked: what comes is dropped until kPauzaKlavesuMs pass quiet
};

// How much the wait reads at once where every byte is dropped.
constexpr std::size_t kKusZahodenych = 256;

class cakanie {
 public:
  // Takes over every signal that ends or stops the program by default, and SIGCONT, but those ignored or
  // blocked now (a shell's trap '' INT, nohup), which stay so; SIGKILL, SIGSTOP and the C library's own cannot
  // be taken. `terminal`: the wait's own non-blocking file of the terminal that controls the program.
  explicit cakanie(int terminal, bool utf8)
      : terminal_(terminal), pytat_prilepenia_(terminal_znaci_prilepenia()), klavesnica_(utf8) {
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
        if (!vypis(zapis::pockaj)) continue;
        obnov();
        break;
      }
      if (!nastaveny_) {
        const vysledok v = nastav();
        if (v == vysledok::nemozno || (v == vysledok::pozadie && !zastav_v_pozadi())) koniec_ = true;
        continue;
      }
      if (vypis(zapis::pockaj)) krok();
    }
  }

 private:
  // Reads in the phase the wait is in until the phase is done (then the next one) or a signal comes.
  void krok() {
    switch (faza_) {
      case faza::ticho:
        if (!zahod_do_ticha()) return;
        faza_ = faza::klaves;
        zarad(kus::vyzva);
        return;
      case faza::klaves:
        if (!citaj_klaves()) return;
        // Where pastes are not marked, the rest of one may follow the key that was its first byte.
        if (pytat_prilepenia_) {
          koniec_ = true;
        } else {
          faza_ = faza::dozvuk;
        }
        return;
      case faza::dozvuk:
        if (zahod_do_ticha()) koniec_ = true;
        return;
    }
  }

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
    if (klavesnica_.v_prilepeni()) {
      klavesnica_.zrus();
      koniec_ = true;
    }
    if (popredie) return;
    // From the background: SIGTTOU is held, so the system lets the program change the terminal and write to it.
    // The request to mark pastes was the program's, whoever reads the terminal now.
    if (nase) tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav_);
    zrus_rad();
    if (prilepenie_zapnute_) zarad(kus::vypni_prilepenie);
    vypis(zapis::hned);
  }

  // Puts the terminal back, ends the prompt's line and lets `signal` act as it would without the wait.
  [[noreturn]] void skonci(int signal) {
    zarad_koniec();
    vypis(zapis::posledny);
    obnov();
    posli_s_predvolenym(signal, getpid());
    // The default action of `signal` ends the process before kill returns; were it held back, this ends it.
    std::_Exit(128 + signal);
  }

  // Puts the terminal back, ends the prompt's line and stops `komu` (the program, or 0: its process group) by
  // `signal`; returns once the program goes on. Stop signals that already wait are part of this stop.
  void zastav_sa(int signal, pid_t komu) {
    zarad_koniec();
    vypis(zapis::posledny);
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

  // Sets the terminal for one key without echo in the foreground and queues the request to mark pastes where the
  // terminal can mean it, and a line end where an earlier prompt's line is still open; the prompt follows once
  // what comes before it has been dropped (faza::ticho). The settings to restore are read the first time, in the
  // foreground, so that what comes back at the end is what the foreground had, not the mode a shell's line editor keeps
  // while the program runs in the background. Returns `pozadie` in the background, and `nemozno`, with the terminal as
  // it was, where the terminal does not take the settings.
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
    // tcsetattr succeeds when it made any of the changes: what counts is what the terminal has now. What was typed
    // before, a line not yet ended among it, is read and dropped once the terminal gives it byte by byte.
    nastaveny_ = true;
    termios teraz{};
    if (tcsetattr(STDIN_FILENO, TCSANOW, &stav_cakania_) != 0 || tcgetattr(STDIN_FILENO, &teraz) != 0 ||
        !rovnake(teraz, stav_cakania_)) {
      obnov();
      return vysledok::nemozno;
    }
    zrus_rad();
    if (vyzva_) zarad(kus::koniec_riadku);
    if (pytat_prilepenia_) zarad(kus::zapni_prilepenie);
    faza_ = faza::ticho;
    klavesnica_.zrus();
    posledna_ = odpoved::klaves;
    return vysledok::nastavene;
  }

  // Reads what the terminal has now, at most `kolko` bytes into `kam` (`n` of them).
  precitane precitaj(unsigned char* kam, std::size_t kolko, std::size_t& n) const {
    const ssize_t r = read(terminal_, kam, kolko);
    if (r > 0) {
      n = static_cast<std::size_t>(r);
      return precitane::bajty;
    }
    if (r == 0) return precitane::koniec;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return precitane::nic;
    return errno == EIO && !na_popredi() ? precitane::pozadie : precitane::koniec;
  }

  // Waits until the terminal can be read, with the wait's signals let in, for at most `ms` milliseconds (-1: for
  // as long as it takes).
  pripravenost pockaj_na_vstup(int ms) { return pockaj({terminal_, POLLIN, 0}, ms); }

  // Waits until the terminal can be written, with the wait's signals let in.
  pripravenost pockaj_na_miesto() { return pockaj({terminal_, POLLOUT, 0}, -1); }

  // Waits for what `subor` asks for, as above. ppoll has no limit on the file's number.
  pripravenost pockaj(pollfd subor, int ms) {
    const timespec lehota{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    const int n = ppoll(&subor, 1, ms < 0 ? nullptr : &lehota, &pred_cakanim_);
    if (n < 0 && errno == EINTR) return pripravenost::signal;
    return n == 0 ? pripravenost::cas_uplynul : pripravenost::pripraveny;
  }

  // Acts on a read that the system refused or ended: in the background, the check after a resume; the terminal
  // gone, the end of the wait.
  void bez_bajtov(precitane p) {
    if (p == precitane::pozadie) over_po_pokracovani();
    if (p == precitane::koniec) koniec_ = true;
  }

  // Reads and drops what comes until kPauzaKlavesuMs pass with nothing and no marked paste open (a marked paste's
  // end always comes). True then; false when a signal came first, or the loop has something else to do.
  bool zahod_do_ticha() {
    for (;;) {
      unsigned char kusok[kKusZahodenych];
      std::size_t n = 0;
      const precitane p = precitaj(kusok, sizeof kusok, n);
      if (p == precitane::bajty) {
        for (std::size_t k = 0; k < n; ++k) klavesnica_.prijmi(kusok[k]);
        continue;
      }
      if (p != precitane::nic) {
        bez_bajtov(p);
        return false;
      }
      switch (pockaj_na_vstup(klavesnica_.v_prilepeni() ? -1 : kPauzaKlavesuMs)) {
        case pripravenost::signal:
          return false;
        case pripravenost::cas_uplynul:
          klavesnica_.zrus();
          return true;
        case pripravenost::pripraveny:
          break;
      }
    }
  }

  // Reads the key as klavesnica tells it: byte by byte, the rest of a key that has begun waited for
  // kPauzaKlavesuMs, a marked paste read to its end and never past it, however long it takes. Whatever comes
  // after the key stays in the terminal's input for whoever reads the terminal next. True once the key is
  // complete; false when a signal came first, or the loop has something else to do.
  bool citaj_klaves() {
    for (;;) {
      unsigned char kusok[8];  // klavesnica asks for at most a paste end's length at once
      std::size_t n = 0;
      const precitane p = precitaj(kusok, std::min(klavesnica_.najviac(), sizeof kusok), n);
      if (p == precitane::bajty) {
        for (std::size_t k = 0; k < n; ++k) posledna_ = klavesnica_.prijmi(kusok[k]);
        if (posledna_ == odpoved::klaves || posledna_ == odpoved::koniec_prilepenia) return true;
        continue;
      }
      if (p != precitane::nic) {
        bez_bajtov(p);
        return false;
      }
      // Nothing there now: a key that may go on ends here, one whose rest is due gets its pause.
      if (posledna_ == odpoved::klaves_mozno_dalej) {
        klavesnica_.uplynul_cas();
        return true;
      }
      const int lehota = posledna_ == odpoved::cast_klavesu ? kPauzaKlavesuMs : -1;
      switch (pockaj_na_vstup(lehota)) {
        case pripravenost::signal:
          return false;
        case pripravenost::cas_uplynul:
          klavesnica_.uplynul_cas();
          return true;
        case pripravenost::pripraveny:
          break;
      }
    }
  }

  // Puts back the terminal's settings from before the wait, if the wait's are in place and the program is in the
  // foreground (in the background the terminal is the shell's, set its own way). What was typed after the key
  // stays for whoever reads the terminal next, as after any program; it is dropped where pastes are not marked
  // (one could be arriving still) and in the middle of a paste.
  void obnov() {
    if (!nastaveny_) return;
    nastaveny_ = false;
    const bool v_prilepeni = klavesnica_.v_prilepeni();
    if (v_prilepeni) {
      klavesnica_.zrus();
      koniec_ = true;
    }
    if (!na_popredi()) return;
    if (!pytat_prilepenia_ || v_prilepeni) tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &povodny_stav_);
  }

  // Queues what goes out whenever the terminal is put back, in the foreground only: the request to mark pastes
  // taken back, and the prompt's line ended, so that what comes next starts on a line of its own. Written while
  // the wait's settings are still on, so that what the terminal echoes once they are off comes after the line end.
  void zarad_koniec() {
    zrus_rad();
    if (!na_popredi()) return;
    if (prilepenie_zapnute_) zarad(kus::vypni_prilepenie);
    if (vyzva_) zarad(kus::koniec_riadku);
  }

  void zarad(kus k) {
    if (pocet_ < sizeof rad_ / sizeof rad_[0]) rad_[pocet_++] = k;
  }

  // Notes what the terminal has got of the first piece `k` (some of it; `cely`: all of it).
  void zaznamenaj_zapis(kus k, bool cely) {
    if (k == kus::vyzva) vyzva_ = true;
    if (k == kus::zapni_prilepenie) prilepenie_zapnute_ = true;
    if (!cely) return;
    if (k == kus::koniec_riadku) vyzva_ = false;
    if (k == kus::vypni_prilepenie) prilepenie_zapnute_ = false;
    ++prvy_;
    zapisane_ = 0;
  }

  void zrus_rad() {
    prvy_ = 0;
    pocet_ = 0;
    zapisane_ = 0;
  }

  // Writes what is queued, as `ako` says where the output has no room; returns false when a signal came while it
  // waited for room, with the rest still queued. A stop or an end never waits for the output: its last bytes get
  // the output resumed (Ctrl-S undone, tcflow), and what a stalled link cannot take then is dropped. A terminal
  // that fails drops the rest too.
  bool vypis(zapis ako) {
    bool obnoveny = false;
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
      const bool bez_miesta = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
      if (bez_miesta && ako == zapis::pockaj) {
        if (pockaj_na_miesto() == pripravenost::signal) return false;
        continue;
      }
      if (bez_miesta && ako == zapis::posledny && !obnoveny) {
        obnoveny = true;
        // TCOON alone resumes only an output that tcflow suspended; Ctrl-S's suspension ends with it too.
        tcflow(terminal_, TCOOFF);
        tcflow(terminal_, TCOON);
        continue;
      }
      break;
    }
    zrus_rad();
    return true;
  }

  const int terminal_;
  const bool pytat_prilepenia_;  // whether the terminal is asked to mark pastes
  sigset_t signaly_{};           // the signals the wait has taken over
  sigset_t pred_cakanim_{};      // the mask from before the wait
  termios povodny_stav_{};
  termios stav_cakania_{};
  bool precitany_ = false;
  bool nastaveny_ = false;           // the wait's settings are on the terminal
  bool vyzva_ = false;               // the prompt's line is open
  bool prilepenie_zapnute_ = false;  // the terminal has been asked to mark pastes
  bool koniec_ = false;              // the key has come: what is left is to put the terminal back
  faza faza_ = faza::ticho;
  klavesnica klavesnica_;               // what the bytes read so far are
  odpoved posledna_ = odpoved::klaves;  // what the last byte of the key read so far was
  kus rad_[3] = {};                     // the pieces queued for the terminal, the first not yet whole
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
  cakanie(terminal, znaky_utf8()).cakaj();
  close(terminal);
}

}  // namespace nahodny_playlist::platform
