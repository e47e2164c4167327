// SPDX-License-Identifier: MIT
// The harness of the wait's tests: the program as the job of a small shell of the test's own on a pseudo-terminal,
// driven as a user at a terminal, a shell's job control and other processes' signals drive it.
#ifndef NAHODNY_PLAYLIST_TESTS_NA_TERMINALI_H_
#define NAHODNY_PLAYLIST_TESTS_NA_TERMINALI_H_

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {

inline const std::string kVyzva = "Pokracujte stlacenim lubovolneho klavesu . . . ";
inline const std::string kPlaylist = "1\nArtist A\nSong A\n185\n";
inline const std::string kVypis =
    "pocet pesniciek v playliste je :1\n\nNahodny playlist\n"
    "meno interpreta: Artist A\nmeno pesnicky: Song A\ndlzka skladby: 3:5\n\n";
constexpr tcflag_t kRiadkovyRezim = ICANON | ECHO;
// The request to mark pastes and its end, which a terminal that marks them takes at any point of the output.
inline const std::string kZapniPrilepenie = "\x1b[?2004h";
inline const std::string kVypniPrilepenie = "\x1b[?2004l";
// How long a test watches that nothing happens, where that is what it tests: a busy machine only lengthens it.
constexpr int kTichoMs = 300;

// How the program is started on the terminal.
enum class spustenie {
  popredie,         // a shell's foreground job
  pozadie,          // a shell's background job ("nahodny_playlist &")
  vlastna_relacia,  // the leader of the terminal's session, as in a window started for it ("xterm -e", setsid)
};

struct moznosti {
  spustenie ako = spustenie::popredie;
  // The playlist.txt of the program's folder; empty: none.
  std::string playlist = kPlaylist;
  // The name of a file in the folder that the program's standard output goes to; empty: the terminal.
  std::string vystup;
  // Signals the program inherits ignored, as from a shell's trap '' INT or from nohup, and blocked. Every other
  // signal starts with its default action, whatever the test run itself inherited.
  std::vector<int> ignorovane;
  std::vector<int> blokovane;
  // A command line that /bin/sh -c runs as the job instead of the program, which it calls "$P".
  std::string skript;
  // What the preloaded podvrh_terminalu does to the program's terminal calls (its NP_PODVRH); empty: nothing.
  std::string podvrh;
  // The terminal left non-blocking (O_NONBLOCK), as an earlier program may leave it.
  bool neblokujuci = false;
  // The shell keeps a line editor, as an interactive bash does: while it has the terminal (a job in the
  // background, or stopped) the terminal is in the editor's raw mode, and fg gives the job the shell's settings.
  bool riadkovy_editor = false;
  // The program's TERM; null: none in its environment.
  const char* term = "xterm";
  // The program's locale (LC_ALL), whose character set says how the terminal's characters are encoded.
  const char* jazyk = "C.UTF-8";
  // How many descriptors of /dev/null the program inherits, as from a parent that leaks them (0: none).
  int popisovace = 0;
  // The limit of the program's stack, in bytes (ulimit -s); 0: what the test run has.
  rlim_t zasobnik = 0;
};

// The options of a start `ako`, the rest as by default.
moznosti spusteny(spustenie ako);

// Gives every signal its default action but those in `ignorovane`, which are ignored, and blocks exactly those
// in `blokovane`: a child starts so, not with what the test run inherited (nohup, a shell's trap '' INT HUP, a
// script started with &).
void nastav_signaly(const std::vector<int>& ignorovane = {}, const std::vector<int>& blokovane = {});

// The program as a job of a shell on a pseudo-terminal, in a folder of its own with the playlist of `moznosti`.
//
// The terminal needs a session of its own with a process that stays in it and is not the program: if the
// program led the session itself (as after forkpty), its process group would have no parent in the session,
// and the kernel discards a stop signal sent to such an orphaned group, so Ctrl-Z would not stop it. Hence a
// child of the test becomes the session leader of the terminal and plays the shell: it starts the program in
// a process group of its own, makes that group the terminal's foreground, reports every change of the
// program's state (waitpid with WUNTRACED and WCONTINUED) through a pipe, and on a stop takes the terminal
// back and waits for the test's command: "fg", "bg", or a shell's "kill %1" (SIGTERM, then SIGCONT). It never
// changes the terminal's settings, so what the test reads of them is what the program left. The test keeps the
// terminal's other end open too, so what is left to read on it after the program has ended can still be looked
// at.
class na_terminali {
 public:
  explicit na_terminali(const moznosti& ako = {});
  ~na_terminali();
  na_terminali(const na_terminali&) = delete;
  na_terminali& operator=(const na_terminali&) = delete;

  bool bezi() const { return pid_ > 0; }
  const docasny_priecinok& priecinok() const { return priecinok_; }
  // The job: the program, or the sh that runs the script.
  pid_t pid() const { return pid_; }

  // Waits up to `sekundy` for the program to sleep, as it does in its wait once the prompt has gone out; whether
  // it did.
  bool spi(int sekundy) const;

  // Whether the terminal's open file is still non-blocking.
  bool neblokujuci() const { return (fcntl(slave_, F_GETFL) & O_NONBLOCK) != 0; }

  // Reads what the program writes until `koniec` ends it or `sekundy` pass, CRs dropped.
  std::string citaj_po(const std::string& koniec, int sekundy);

  // Reads what the program writes until `text` is among it or `sekundy` pass; whether it came.
  bool citaj_kym_nepride(const std::string& text, int sekundy);

  // Whether anything arrives within `ms` milliseconds.
  bool nieco_pride(int ms);

  // Whether for `ms` milliseconds the program writes nothing and neither ends nor stops.
  bool caka(int ms);

  // What happens next within `ms`: a change of the program's state (`stav`, as waitpid reports it), or a prompt
  // more than the test has been told of so far.
  enum class udalost { stav, vyzva, nic };
  udalost dalsia_udalost(int& stav, int ms);

  void posli(const std::string& text) { ASSERT_EQ(write(master_, text.data(), text.size()), ssize_t(text.size())); }
  void posli_signal(int signal) const { kill(pid_, signal); }

  // Writes `text` to the terminal's input a byte every `ms` milliseconds, as a slow link delivers it.
  void posli_po_bajte(const std::string& text, int ms);

  // The terminal's key for `znak` (VINTR, VQUIT, VSUSP), which sends its signal to the foreground job.
  void stlac(int znak) { posli(std::string(1, static_cast<char>(nastavenia().c_cc[znak]))); }

  // The shell's "fg": the stopped program gets the terminal back and goes on. The change of state that
  // follows, as pockaj reports it.
  int na_popredie() { return prikaz('f'); }

  // The shell's "bg": the stopped program goes on in the background, the terminal stays the shell's.
  int do_pozadia() { return prikaz('b'); }

  // The shell's "kill %1" for a stopped job: SIGTERM, then SIGCONT so that the job can act on it. The change of
  // state that follows.
  int ukonci() { return prikaz('k'); }

  // The next change of the program's state, as waitpid reports it, within `sekundy`; -1 when none comes.
  int pockaj(int sekundy);

  termios nastavenia() const;

  // Whether the terminal's settings are those it had before the program started, in all that a program sets.
  bool ako_na_zaciatku() const;

  // Waits up to `sekundy` for the terminal's ICANON and ECHO flags to become `rezim`; the flags it has then.
  tcflag_t pockaj_na_rezim(tcflag_t rezim, int sekundy) const;

  // The process group the terminal sends its keyboard signals to.
  pid_t popredie() const { return tcgetpgrp(master_); }

  // Waits up to `sekundy` for the program to have read all of the terminal's input and to sleep; whether it did.
  // After a key with the output suspended, that is the wait for room to write: a wait for more input would have
  // input to read.
  bool precital_a_spi(int sekundy) const;

  // Waits up to `sekundy` until the terminal's output is suspended (`pozastaveny`, by Ctrl-S) or flows again (by
  // Ctrl-Q), as the system shows it: a suspended terminal has no room to write. Whether it came.
  bool vystup_pozastaveny(bool pozastaveny, int sekundy) const;

  // What is still waiting on the terminal's input for whoever reads it next.
  std::string zostalo_na_vstupe() const;

  // Writes `text` to the terminal's input as a terminal window pastes it: as fast as the terminal takes it,
  // waiting while its input queue is full. Whether all of it went in within `sekundy`.
  bool prilep(const std::string& text, int sekundy);

  // What the program wrote, CRs dropped and with the request to mark pastes and its end left out.
  const std::string& prijate() const { return prijate_; }
  // What the program wrote, CRs dropped, the requests to mark pastes included.
  const std::string& surove() const { return surove_; }

  // Whether the terminal has been asked to mark pastes and not told to stop, by what the test has read so far.
  bool prilepenie_zapnute() const;

  // Reads what the program writes while, for up to `sekundy`, it writes `text` to the terminal's input again and
  // again, a key held down; the change of the program's state that comes meanwhile, -1: none.
  int drz_klaves(const std::string& text, int sekundy);

 private:
  // The child of the test: the shell described above. Never returns.
  [[noreturn]] void bud_shellom(const moznosti& ako, int stavy, int prikazy);

  int prikaz(char pismeno) { return write(prikazy_fd_, &pismeno, 1) == 1 ? pockaj(10) : -1; }

  // Reads one number from the shell within `lehota`, reading what the program writes meanwhile.
  bool dalsie_cislo(int& cislo, std::chrono::milliseconds lehota);

  bool citaj(int ms);

  // Takes one byte of the output: into surove_, and into prijate_ unless it belongs to a request to mark pastes
  // or its end, which wait in rozpracovane_ until they are whole.
  void prijmi(char c);

  docasny_priecinok priecinok_;
  int master_ = -1;
  int slave_ = -1;
  termios na_zaciatku_{};
  int stavy_fd_ = -1;
  int prikazy_fd_ = -1;
  pid_t shell_ = -1;
  pid_t pid_ = -1;
  bool skoncil_ = false;
  std::deque<int> stavy_;
  std::string prijate_;
  std::string surove_;
  std::string rozpracovane_;
  std::size_t hladaj_vyzvu_od_ = 0;  // where in prijate_ a prompt not yet told of could start
};

// The program up to its prompt: the foreground job, waiting for one key without echo.
void pockaj_na_vyzvu(na_terminali& program, const std::string& pred = kVypis);

// A key at the prompt: the program ends with `status`.
void skonci_klavesom(na_terminali& program, int status = 0);

}  // namespace nahodny_playlist::test

#endif  // NAHODNY_PLAYLIST_TESTS_NA_TERMINALI_H_
