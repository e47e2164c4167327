// SPDX-License-Identifier: MIT
// The pause at the end of a run, driven through a pseudo-terminal as a user at a console would.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

const std::string kVyzva = "Pokracujte stlacenim lubovolneho klavesu . . . ";
const std::string kPlaylist = "1\nArtist A\nSong A\n185\n";
const std::string kVypis =
    "pocet pesniciek v playliste je :1\n\nNahodny playlist\n"
    "meno interpreta: Artist A\nmeno pesnicky: Song A\ndlzka skladby: 3:5\n\n";
constexpr tcflag_t kRiadkovyRezim = ICANON | ECHO;

// How the program is started on the terminal.
enum class spustenie {
  popredie,         // a shell's foreground job
  pozadie,          // a shell's background job ("nahodny_playlist &")
  vlastna_relacia,  // the leader of the terminal's session, as in a window started for it ("xterm -e", setsid)
};

struct moznosti {
  spustenie ako = spustenie::popredie;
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
};

moznosti spusteny(spustenie ako) {
  moznosti m;
  m.ako = ako;
  return m;
}

// Gives every signal its default action but those in `ignorovane`, which are ignored, and blocks exactly those
// in `blokovane`: a child starts so, not with what the test run inherited (nohup, a shell's trap '' INT HUP, a
// script started with &).
void nastav_signaly(const std::vector<int>& ignorovane = {}, const std::vector<int>& blokovane = {}) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  for (const int signal : ignorovane) ::signal(signal, SIG_IGN);
  sigset_t maska;
  sigemptyset(&maska);
  for (const int signal : blokovane) sigaddset(&maska, signal);
  sigprocmask(SIG_SETMASK, &maska, nullptr);
}

// Turns off the leak check that AddressSanitizer runs at the exit of a sanitized program, for the programs
// started from here. That check stops every thread of the program with ptrace (PTRACE_ATTACH, a SIGSTOP each)
// and waits for the stops; a SIGCONT sent meanwhile, as by an fg right after a Ctrl-Z at the very end of the
// run, discards the pending SIGSTOP, and the check then waits for ever while the program waits for it: the
// program neither ends nor stops. The pause allocates nothing; the other tests run the program with the check.
void bez_kontroly_unikov() {
  const char* teraz = std::getenv("ASAN_OPTIONS");
  std::string moznosti = teraz == nullptr ? "" : std::string(teraz) + ":";
  setenv("ASAN_OPTIONS", (moznosti + "detect_leaks=0").c_str(), 1);
}

// The state letter of a process as /proc shows it ('T' stopped, 'Z' ended), or 0 when there is no such process.
char stav_procesu(pid_t pid) {
  const std::string stat = precitaj_subor("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t koniec_mena = stat.rfind(')');
  return koniec_mena == std::string::npos || koniec_mena + 2 >= stat.size() ? 0 : stat[koniec_mena + 2];
}

// The processes of the session `relacia`, the session's leader left out.
std::vector<pid_t> procesy_relacie(pid_t relacia) {
  std::vector<pid_t> procesy;
  std::error_code chyba;
  for (const auto& polozka : std::filesystem::directory_iterator("/proc", chyba)) {
    const std::string meno = polozka.path().filename().string();
    if (meno.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(meno);
    if (pid != relacia && getsid(pid) == relacia) procesy.push_back(pid);
  }
  return procesy;
}

// The program (the built one, not a shell that runs it) among the processes of the session `relacia`, once it
// runs there; 0 when it does not within 10 s.
pid_t program_relacie(pid_t relacia) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    for (const pid_t pid : procesy_relacie(relacia)) {
      std::error_code chyba;
      if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", chyba) ==
          std::filesystem::path(NP_PROGRAM)) {
        return pid;
      }
    }
    poll(nullptr, 0, 20);
  } while (std::chrono::steady_clock::now() < hranica);
  return 0;
}

// The program as a job of a shell on a pseudo-terminal.
//
// The terminal needs a session of its own with a process that stays in it and is not the program: if the
// program led the session itself (as after forkpty), its process group would have no parent in the session,
// and the kernel discards a stop signal sent to such an orphaned group, so Ctrl-Z would not stop it. Hence a
// child of the test becomes the session leader of the terminal and plays the shell: it starts the program in
// a process group of its own, makes that group the terminal's foreground, reports every change of the
// program's state (waitpid with WUNTRACED and WCONTINUED) through a pipe, and on a stop takes the terminal
// back and waits for the test's command: "fg", "bg", or a shell's "kill %1" (SIGTERM, then SIGCONT). The test
// keeps the terminal's other end open too, so what is left to
// read on it after the program has ended can still be looked at.
class na_terminali {
 public:
  explicit na_terminali(const std::filesystem::path& priecinok, const moznosti& ako = {}) {
    int stavy[2] = {-1, -1};
    int prikazy[2] = {-1, -1};
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || pipe2(stavy, O_CLOEXEC) != 0 ||
        pipe2(prikazy, O_CLOEXEC) != 0) {
      return;
    }
    tcgetattr(master_, &na_zaciatku_);
    shell_ = fork();
    if (shell_ == 0) {
      close(stavy[0]);
      close(prikazy[1]);
      bud_shellom(priecinok, ako, stavy[1], prikazy[0]);
    }
    close(stavy[1]);
    close(prikazy[0]);
    stavy_fd_ = stavy[0];
    prikazy_fd_ = prikazy[1];
    int pid = -1;
    if (shell_ > 0 && dalsie_cislo(pid, std::chrono::seconds(10))) pid_ = pid;
  }
  ~na_terminali() {
    if (pid_ > 0 && !skoncil_) kill(-pid_, SIGKILL);
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    for (const int fd : {master_, slave_, stavy_fd_, prikazy_fd_}) {
      if (fd >= 0) close(fd);
    }
  }
  na_terminali(const na_terminali&) = delete;
  na_terminali& operator=(const na_terminali&) = delete;

  bool bezi() const { return pid_ > 0; }
  // The job: the program, or the sh that runs the script.
  pid_t pid() const { return pid_; }

  // The program itself, also when a script runs it; 0 when it does not run within 10 s.
  pid_t program() const { return program_relacie(shell_); }

  // Whether the terminal's open file is still non-blocking.
  bool neblokujuci() const { return (fcntl(slave_, F_GETFL) & O_NONBLOCK) != 0; }

  // Reads what the program writes until `koniec` ends it or `sekundy` pass, CRs dropped.
  std::string citaj_po(const std::string& koniec, int sekundy) {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    while (!prijate_.ends_with(koniec) && std::chrono::steady_clock::now() < hranica) {
      if (!citaj(100)) break;
    }
    return prijate_;
  }

  // Reads what the program writes until `text` is among it or `sekundy` pass; whether it came.
  bool citaj_kym_nepride(const std::string& text, int sekundy) {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    while (prijate_.find(text) == std::string::npos && std::chrono::steady_clock::now() < hranica) {
      if (!citaj(100)) break;
    }
    return prijate_.find(text) != std::string::npos;
  }

  // Whether anything arrives within `ms` milliseconds.
  bool nieco_pride(int ms) {
    const std::size_t pred = prijate_.size();
    citaj(ms);
    return prijate_.size() != pred;
  }

  // Whether for `ms` milliseconds the program writes nothing and neither ends nor stops.
  bool caka(int ms) {
    const std::size_t pred = prijate_.size();
    int stav = 0;
    if (dalsie_cislo(stav, std::chrono::milliseconds(ms))) stavy_.push_back(stav);
    return stavy_.empty() && prijate_.size() == pred;
  }

  void posli(const std::string& text) { ASSERT_EQ(write(master_, text.data(), text.size()), ssize_t(text.size())); }
  void posli_signal(int signal) const { kill(pid_, signal); }

  // Resizes the terminal's window, as dragging its edge would: the kernel tells the foreground job.
  void zmen_velkost(unsigned short riadky, unsigned short stlpce) const {
    winsize velkost{};
    velkost.ws_row = riadky;
    velkost.ws_col = stlpce;
    ioctl(master_, TIOCSWINSZ, &velkost);
  }

  // The shell's "fg": the stopped program gets the terminal back and goes on. The change of state that
  // follows, as pockaj reports it.
  int na_popredie() { return prikaz('f'); }

  // The shell's "bg": the stopped program goes on in the background, the terminal stays the shell's.
  int do_pozadia() { return prikaz('b'); }

  // The shell's "kill %1" for a stopped job: SIGTERM, then SIGCONT so that the job can act on it. The change of
  // state that follows.
  int ukonci() { return prikaz('k'); }

  // The next change of the program's state, as waitpid reports it, within `sekundy`; -1 when none comes.
  int pockaj(int sekundy) {
    int stav = -1;
    if (!stavy_.empty()) {
      stav = stavy_.front();
      stavy_.pop_front();
    } else if (!dalsie_cislo(stav, std::chrono::seconds(sekundy))) {
      return -1;
    }
    if (WIFEXITED(stav) || WIFSIGNALED(stav)) skoncil_ = true;
    return stav;
  }

  termios nastavenia() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  // Whether the terminal's settings are those it had before the program started, in all that a program sets.
  bool ako_na_zaciatku() const {
    const termios t = nastavenia();
    return t.c_iflag == na_zaciatku_.c_iflag && t.c_oflag == na_zaciatku_.c_oflag &&
           t.c_lflag == na_zaciatku_.c_lflag && t.c_cc[VMIN] == na_zaciatku_.c_cc[VMIN] &&
           t.c_cc[VTIME] == na_zaciatku_.c_cc[VTIME];
  }

  // Waits up to `sekundy` for the terminal's ICANON and ECHO flags to become `rezim`; the flags it has then.
  tcflag_t pockaj_na_rezim(tcflag_t rezim, int sekundy) const {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    tcflag_t teraz = nastavenia().c_lflag & kRiadkovyRezim;
    while (teraz != rezim && std::chrono::steady_clock::now() < hranica) {
      poll(nullptr, 0, 20);
      teraz = nastavenia().c_lflag & kRiadkovyRezim;
    }
    return teraz;
  }

  // The process group the terminal sends its keyboard signals to.
  pid_t popredie() const { return tcgetpgrp(master_); }

  // What is still waiting on the terminal's input for whoever reads it next.
  std::string zostalo_na_vstupe() const {
    int pocet = 0;
    if (ioctl(slave_, FIONREAD, &pocet) != 0 || pocet <= 0) return "";
    std::string zvysok(static_cast<std::size_t>(pocet), '\0');
    fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK);
    const ssize_t n = read(slave_, zvysok.data(), zvysok.size());
    zvysok.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return zvysok.empty() ? std::string(static_cast<std::size_t>(pocet), '?') : zvysok;
  }

  const std::string& prijate() const { return prijate_; }

 private:
  // The child of the test: the shell described above. Never returns.
  [[noreturn]] void bud_shellom(const std::filesystem::path& priecinok, const moznosti& ako, int stavy, int prikazy) {
    const bool relacia_shellu = ako.ako != spustenie::vlastna_relacia;
    if (relacia_shellu && (setsid() < 0 || ioctl(slave_, TIOCSCTTY, 0) != 0)) _exit(126);
    if (chdir(priecinok.c_str()) != 0) _exit(126);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave_, fd);
    close(slave_);
    close(master_);
    // As a shell does: it hands the terminal over and takes it back while not in the foreground itself.
    nastav_signaly({SIGTTOU});
    const pid_t program = fork();
    if (program == 0) {
      if (relacia_shellu) {
        setpgid(0, 0);
        if (ako.ako == spustenie::popredie) tcsetpgrp(STDIN_FILENO, getpid());
      } else if (setsid() < 0 || ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) {
        _exit(126);
      }
      nastav_signaly(ako.ignorovane, ako.blokovane);
      bez_kontroly_unikov();
      // The signals that dump core do so nowhere.
      const rlimit bez_jadra{0, 0};
      setrlimit(RLIMIT_CORE, &bez_jadra);
      if (!ako.vystup.empty()) {
        const int subor = open(ako.vystup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
        if (subor < 0 || dup2(subor, STDOUT_FILENO) < 0) _exit(127);
        close(subor);
      }
      if (ako.neblokujuci) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
      if (!ako.podvrh.empty()) {
        setenv("NP_PODVRH", ako.podvrh.c_str(), 1);
        setenv("LD_PRELOAD", NP_PODVRH_TERMINALU, 1);
        // A sanitized program wants its runtime first among the libraries; the preloaded one needs no part of it.
        setenv("ASAN_OPTIONS", (std::string(std::getenv("ASAN_OPTIONS")) + ":verify_asan_link_order=0").c_str(), 1);
      }
      if (!ako.skript.empty()) {
        setenv("P", NP_PROGRAM, 1);
        execl("/bin/sh", "sh", "-c", ako.skript.c_str(), static_cast<char*>(nullptr));
      } else {
        execl(NP_PROGRAM, NP_PROGRAM, static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    if (program < 0) _exit(125);
    if (relacia_shellu) {
      setpgid(program, program);
      if (ako.ako == spustenie::popredie) tcsetpgrp(STDIN_FILENO, program);
    }
    const int cislo = program;
    if (write(stavy, &cislo, sizeof cislo) != sizeof cislo) _exit(124);
    for (;;) {
      int stav = 0;
      if (waitpid(program, &stav, WUNTRACED | WCONTINUED) != program) {
        if (errno == EINTR) continue;
        _exit(123);
      }
      if (write(stavy, &stav, sizeof stav) != sizeof stav) _exit(124);
      if (WIFEXITED(stav) || WIFSIGNALED(stav)) _exit(0);
      if (!WIFSTOPPED(stav)) continue;
      if (relacia_shellu) tcsetpgrp(STDIN_FILENO, getpgrp());
      char prikaz = 0;
      if (read(prikazy, &prikaz, 1) != 1) {
        kill(-program, SIGKILL);
        _exit(122);
      }
      if (prikaz == 'f') tcsetpgrp(STDIN_FILENO, program);
      if (prikaz == 'k') kill(-program, SIGTERM);
      kill(-program, SIGCONT);
    }
  }

  int prikaz(char pismeno) { return write(prikazy_fd_, &pismeno, 1) == 1 ? pockaj(10) : -1; }

  // Reads one number from the shell within `lehota`, reading what the program writes meanwhile.
  bool dalsie_cislo(int& cislo, std::chrono::milliseconds lehota) {
    const auto hranica = std::chrono::steady_clock::now() + lehota;
    for (;;) {
      pollfd p[2] = {{master_, POLLIN, 0}, {stavy_fd_, POLLIN, 0}};
      const auto zostava =
          std::chrono::duration_cast<std::chrono::milliseconds>(hranica - std::chrono::steady_clock::now());
      const int ms = zostava.count() > 0 ? static_cast<int>(zostava.count()) : 0;
      if (poll(p, 2, ms) <= 0) return false;
      if (p[0].revents & POLLIN) citaj(0);
      if (p[1].revents & (POLLIN | POLLHUP)) return read(stavy_fd_, &cislo, sizeof cislo) == sizeof cislo;
    }
  }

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
  int slave_ = -1;
  termios na_zaciatku_{};
  int stavy_fd_ = -1;
  int prikazy_fd_ = -1;
  pid_t shell_ = -1;
  pid_t pid_ = -1;
  bool skoncil_ = false;
  std::deque<int> stavy_;
  std::string prijate_;
};

// Whether ICANON and ECHO are off and ICRNL on: the pause's mode, which a line editor's raw mode (ICRNL off
// too) is not.
bool rezim_pauzy(const termios& t) { return (t.c_lflag & kRiadkovyRezim) == 0 && (t.c_iflag & ICRNL) != 0; }

// An interactive bash on a pseudo-terminal, as a user has it at a terminal, with its line editor, job control
// and job reports (set -b: at once). The program is "$P" to it; the folder is its working directory. What it
// writes is read with CRs dropped; `cakaj_na` moves past what it finds, so each wait looks only at what came
// after the one before.
class s_bashom {
 public:
  explicit s_bashom(const std::filesystem::path& priecinok) {
    winsize velkost{};
    velkost.ws_row = 50;
    velkost.ws_col = 1000;  // no command line wraps
    bash_ = forkpty(&master_, nullptr, nullptr, &velkost);
    if (bash_ == 0) {
      nastav_signaly();
      if (chdir(priecinok.c_str()) != 0) _exit(126);
      bez_kontroly_unikov();
      setenv("P", NP_PROGRAM, 1);
      setenv("TERM", "dumb", 1);
      setenv("PS1", "$ ", 1);
      setenv("HISTFILE", "/dev/null", 1);
      setenv("INPUTRC", "/dev/null", 1);
      setenv("LC_ALL", "C", 1);
      unsetenv("PROMPT_COMMAND");
      execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (bash_ > 0) pripraveny_ = prikaz("set -b") && znacka();
  }
  ~s_bashom() {
    if (bash_ <= 0) return;
    for (const pid_t pid : procesy_relacie(bash_)) kill(pid, SIGKILL);
    kill(bash_, SIGKILL);
    waitpid(bash_, nullptr, 0);
    close(master_);
  }
  s_bashom(const s_bashom&) = delete;
  s_bashom& operator=(const s_bashom&) = delete;

  bool pripraveny() const { return pripraveny_; }
  // Everything bash's terminal has shown, for a failure's message.
  const std::string& prijate() const { return prijate_; }

  // Types `riadok` and Enter.
  bool prikaz(const std::string& riadok) { return posli(riadok + "\r"); }
  bool posli(const std::string& text) {
    return write(master_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Waits up to 10 s for `text` in what comes next; what came before it, from where the last wait ended.
  std::optional<std::string> cakaj_na(const std::string& text) {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::size_t kde = prijate_.find(text, citane_);
    while (kde == std::string::npos && std::chrono::steady_clock::now() < hranica) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[4096];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t k = 0; k < n; ++k) {
          if (buf[k] != '\r') prijate_ += buf[k];
        }
      }
      kde = prijate_.find(text, citane_);
    }
    if (kde == std::string::npos) return std::nullopt;
    std::string pred = prijate_.substr(citane_, kde - citane_);
    citane_ = kde + text.size();
    return pred;
  }

  // Runs `printf` with a new number and waits for its line: bash has done everything typed before.
  bool znacka() {
    const std::string cislo = std::to_string(++znacky_);
    return prikaz("printf 'znacka-%s\\n' " + cislo) && cakaj_na("znacka-" + cislo + "\n").has_value();
  }

  termios nastavenia() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  // Waits up to 10 s for the terminal's settings to satisfy `podmienka`; whether they did.
  template <typename podmienka_t>
  bool pockaj_na_nastavenia(podmienka_t podmienka) const {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!podmienka(nastavenia())) {
      if (std::chrono::steady_clock::now() >= hranica) return false;
      poll(nullptr, 0, 20);
    }
    return true;
  }

  // Waits up to 10 s for bash's line editor to hold the terminal: bash waits at its prompt.
  bool pri_vyzve() const {
    return pockaj_na_nastavenia([](const termios& t) { return (t.c_lflag & ICANON) == 0 && (t.c_iflag & ICRNL) == 0; });
  }

  // Waits up to 10 s for `meno` (the name of a program, as /proc shows it) to run as the terminal's foreground
  // job, no longer bash's child on its way there: a Ctrl-C then reaches that program itself. Whether it did.
  bool na_popredi(const std::string& meno) const {
    const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const pid_t skupina = tcgetpgrp(master_);
      if (skupina != bash_ && precitaj_subor("/proc/" + std::to_string(skupina) + "/comm") == meno + "\n") {
        return true;
      }
      if (std::chrono::steady_clock::now() >= hranica) return false;
      poll(nullptr, 0, 20);
    }
  }

  // The program, once it runs in this bash's session; 0 when none comes within 10 s.
  pid_t program() const { return program_relacie(bash_); }

 private:
  int master_ = -1;
  pid_t bash_ = -1;
  bool pripraveny_ = false;
  int znacky_ = 0;
  std::string prijate_;
  std::size_t citane_ = 0;
};

// Opens the named pipe `cesta` within 10 s, once its reader is there, and writes a line end into it: the
// test's gate for a script that waits for it.
bool otvor_branu(const std::filesystem::path& cesta) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const int fd = open(cesta.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      const bool zapisane = write(fd, "\n", 1) == 1;
      close(fd);
      return zapisane;
    }
    if (errno != ENXIO || std::chrono::steady_clock::now() >= hranica) return false;
    poll(nullptr, 0, 10);
  }
}

// The program with a one-song playlist, up to its prompt: the foreground job, waiting for one key without
// echo. The quiet spell after the prompt also lets the program get into its read, so that what a test does
// next reaches it there.
void pockaj_na_vyzvu(na_terminali& program) {
  ASSERT_TRUE(program.bezi());
  ASSERT_EQ(program.citaj_po(kVyzva, 10), kVypis + kVyzva);
  EXPECT_EQ(program.popredie(), program.pid()) << "the program is the terminal's foreground job";
  EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u) << "one key, no echo";
  EXPECT_TRUE(program.caka(300)) << "waits for the key";
}

// A key at the pause: the program ends with status 0.
void skonci_klavesom(na_terminali& program) {
  program.posli("q");  // no Enter
  const int stav = program.pockaj(10);
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(WEXITSTATUS(stav), 0);
}

// The prompt after the listing; one key, not echoed, ends the wait and the run, with nothing left for the
// shell.
TEST(Pauza, AKeyEndsTheWaitRestoresTheTerminalAndLeavesNothingForTheShell) {
  const struct {
    const char* klaves;
    const char* preco;
  } pripady[] = {
      {"q", "one byte"},
      {"\x1b[A", "an arrow sends three bytes; the two after the first are not for the shell"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    na_terminali program(priecinok.cesta());
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

    program.posli(pripad.klaves);
    const int stav = program.pockaj(10);
    ASSERT_TRUE(WIFEXITED(stav)) << stav;
    EXPECT_EQ(WEXITSTATUS(stav), 0);
    program.citaj_po("\n", 1);
    EXPECT_EQ(program.prijate(), kVypis + kVyzva + "\n") << "a line end after the prompt, the key not echoed";
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim) << "lines and echo again";
    EXPECT_EQ(program.zostalo_na_vstupe(), "");
  }
}

// Every signal that ends a process by default and that the terminal or another process sends ends the program
// by that signal, as the script's status shows, with the prompt's line ended and the terminal as it was before
// the pause for what the script runs next. The script traps SIGINT and SIGQUIT with a command, so that the
// program starts with their default actions and the keyboard's signals leave the script running.
TEST(Pauza, SignalsThatEndTheProgramLeaveTheTerminalAsItWasForWhatRunsNext) {
  struct pripad {
    int signal;
    bool z_klavesnice;  // typed on the terminal (to the whole job) instead of sent to the program alone
    bool bez_suboru;    // no playlist.txt: the message, then the pause
    const char* preco;
  };
  const pripad pripady[] = {
      {SIGINT, true, true, "Ctrl-C at the pause after the message of a missing file"},
      {SIGQUIT, true, false, "Ctrl-\\"},
      {SIGTERM, false, false, "kill's default signal"},
      {SIGHUP, false, false, "the terminal's window closed"},
      {SIGUSR1, false, false, "SIGUSR1"},
      {SIGUSR2, false, false, "SIGUSR2"},
      {SIGALRM, false, false, "SIGALRM"},
      {SIGVTALRM, false, false, "SIGVTALRM"},
      {SIGPROF, false, false, "SIGPROF"},
      {SIGPIPE, false, false, "SIGPIPE"},
      {SIGXCPU, false, false, "SIGXCPU"},
      {SIGXFSZ, false, false, "SIGXFSZ"},
      {SIGABRT, false, false, "SIGABRT from another process"},
      {SIGPOLL, false, false, "SIGPOLL"},
      {SIGPWR, false, false, "SIGPWR"},
      {SIGSTKFLT, false, false, "SIGSTKFLT"},
      {SIGRTMIN, false, false, "the first real-time signal"},
      {SIGRTMAX, false, false, "the last real-time signal"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    if (!p.bez_suboru) priecinok.zapis("playlist.txt", kPlaylist);
    moznosti ako;
    ako.skript = "trap : INT QUIT; \"$P\"; echo \"rc=$?\"; stty -a";
    na_terminali program(priecinok.cesta(), ako);
    ASSERT_TRUE(program.bezi());
    const std::string pred = p.bez_suboru ? "Subor sa nepodarilo otvorit!\n" : kVypis;
    ASSERT_EQ(program.citaj_po(kVyzva, 10), pred + kVyzva);
    ASSERT_EQ(program.pockaj_na_rezim(0, 10), 0u);
    const pid_t pid = program.program();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(program.caka(300)) << "waits for the key";

    if (p.z_klavesnice) {
      program.posli(std::string(1, static_cast<char>(program.nastavenia().c_cc[p.signal == SIGINT ? VINTR : VQUIT])));
    } else {
      kill(pid, p.signal);
    }
    const int stav = program.pockaj(10);
    ASSERT_TRUE(WIFEXITED(stav)) << "the script goes on: " << stav;
    const std::string po = program.citaj_po("\n", 1).substr(pred.size() + kVyzva.size());
    EXPECT_TRUE(po.starts_with("\n")) << "the prompt's line ended: " << po;
    EXPECT_NE(po.find("rc=" + std::to_string(128 + p.signal) + "\n"), std::string::npos) << po;
    for (const char* nastavenie : {" icanon ", " echo "}) {
      EXPECT_NE(po.find(nastavenie), std::string::npos) << nastavenie << "\n" << po;
    }
  }
}

// A second signal that comes while the loop acts on the first (sent from inside the program's call that puts
// the terminal back) waits until the first is done: it never finds the pause's settings in place.
TEST(Pauza, ASecondSignalWhileTheFirstIsHandledWaitsForItsTurn) {
  enum class prvy { ctrl_c, sigterm, ctrl_z, klaves };
  struct pripad {
    prvy co;
    int druhy;
    const char* preco;
  };
  const pripad pripady[] = {
      {prvy::ctrl_c, SIGTSTP, "Ctrl-C, then Ctrl-Z: it ends by SIGINT and never stops"},
      {prvy::sigterm, SIGCONT, "kill, then fg: it ends by SIGTERM and the pause's settings never come back"},
      {prvy::ctrl_z, SIGINT, "Ctrl-Z, then Ctrl-C: it stops restored, and after fg ends by SIGINT restored"},
      {prvy::klaves, SIGTSTP, "a key, then Ctrl-Z: it stops restored, and after fg ends with status 0"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    moznosti ako;
    ako.podvrh = "signal:" + std::to_string(p.druhy);
    na_terminali program(priecinok.cesta(), ako);
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

    switch (p.co) {
      case prvy::ctrl_c:
        program.posli("\x03");
        break;
      case prvy::sigterm:
        program.posli_signal(SIGTERM);
        break;
      case prvy::ctrl_z:
        program.posli("\x1a");
        break;
      case prvy::klaves:
        program.posli("q");
        break;
    }
    int stav = program.pockaj(10);
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
    if (p.co == prvy::ctrl_z || p.co == prvy::klaves) {
      ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
      EXPECT_EQ(WSTOPSIG(stav), SIGTSTP);
      stav = program.na_popredie();
      while (WIFCONTINUED(stav)) stav = program.pockaj(10);
    }
    if (p.co == prvy::klaves) {
      ASSERT_TRUE(WIFEXITED(stav)) << stav;
      EXPECT_EQ(WEXITSTATUS(stav), 0);
    } else {
      ASSERT_TRUE(WIFSIGNALED(stav)) << stav;
      EXPECT_EQ(WTERMSIG(stav), p.co == prvy::sigterm ? SIGTERM : SIGINT);
    }
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
    EXPECT_EQ(program.citaj_po("\n", 1), kVypis + kVyzva + "\n") << "the prompt's line ended, once";
  }
}

// Where the terminal does not take the pause's settings, or they cannot be read, the program ends at once with
// the terminal as it was: it never waits for a key that the terminal would echo and hold until Enter.
TEST(Pauza, ATerminalThatDoesNotTakeTheSettingsEndsTheRunWithoutTheWait) {
  const struct {
    const char* podvrh;
    const char* preco;
  } pripady[] = {
      {"tcgetattr", "the settings cannot be read"},
      {"tcsetattr", "the settings cannot be set"},
      {"ciastocne", "only part of the settings is taken: echo stays on"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    moznosti ako;
    ako.podvrh = p.podvrh;
    na_terminali program(priecinok.cesta(), ako);
    ASSERT_TRUE(program.bezi());
    const int stav = program.pockaj(10);  // no key sent
    ASSERT_TRUE(WIFEXITED(stav)) << stav;
    EXPECT_EQ(WEXITSTATUS(stav), 0);
    EXPECT_EQ(program.citaj_po(kVypis, 10), kVypis) << "no prompt";
    EXPECT_FALSE(program.nieco_pride(100));
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
  }
}

// Three times: each Ctrl-Z after the first shows that the one before left the program ready for another. Sent
// while the program is settled in its wait again, and as soon as fg has brought the pause's settings back. Each
// stop ends the prompt's line, and after fg the prompt shows again on a line of its own.
TEST(Pauza, CtrlZStopsWithTheTerminalRestoredAndFgResumesTheWaitWithoutEcho) {
  const struct {
    int cakanie_ms;
    const char* preco;
  } pripady[] = {
      {300, "the next Ctrl-Z once the program waits again"},
      {0, "the next Ctrl-Z as soon as the pause's settings are back after fg"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    na_terminali program(priecinok.cesta());
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

    std::string ocakavane = kVypis + kVyzva;
    for (int raz = 1; raz <= 3; ++raz) {
      SCOPED_TRACE("Ctrl-Z number " + std::to_string(raz));
      program.posli("\x1a");
      const int stav = program.pockaj(10);
      ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
      EXPECT_EQ(WSTOPSIG(stav), SIGTSTP);
      EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim) << "the shell gets lines and echo";

      const int pokracuje = program.na_popredie();
      ASSERT_TRUE(WIFCONTINUED(pokracuje)) << pokracuje;
      ocakavane += "\n" + kVyzva;
      ASSERT_EQ(program.pockaj_na_rezim(0, 10), 0u) << "back to one key without echo";
      EXPECT_EQ(program.citaj_po(ocakavane, 10), ocakavane) << "the prompt again, on a line of its own";
      EXPECT_EQ(program.popredie(), program.pid());
      if (pripad.cakanie_ms > 0) {
        EXPECT_TRUE(program.caka(pripad.cakanie_ms)) << "still waiting for the key";
      }
    }

    EXPECT_TRUE(program.caka(300)) << "still waiting for the key";
    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    EXPECT_EQ(program.citaj_po(ocakavane + "\n", 1), ocakavane + "\n");
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
  }
}

// A terminal that an earlier program left non-blocking: the wait still waits for one key, and the terminal's
// file is left non-blocking, as the program found it.
TEST(Pauza, ANonBlockingTerminalStillWaitsForAKey) {
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", kPlaylist);
  moznosti ako;
  ako.neblokujuci = true;
  na_terminali program(priecinok.cesta(), ako);
  ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
  ASSERT_TRUE(program.neblokujuci());
  ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
  EXPECT_EQ(program.citaj_po("\n", 1), kVypis + kVyzva + "\n");
  EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
  EXPECT_TRUE(program.neblokujuci()) << "the file status flags as the program found them";
}

// Keys pressed while a long listing is still arriving were meant for nothing, or for the shell: only a key
// pressed for the prompt ends the wait.
TEST(Pauza, KeysPressedBeforeThePromptDoNotEndTheWait) {
  std::string playlist = "20000\n";
  for (int k = 0; k < 20000; ++k) playlist += "Artist " + std::to_string(k) + "\nSong\n185\n";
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
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", playlist);
    na_terminali program(priecinok.cesta());
    ASSERT_TRUE(program.bezi());
    // The listing is far longer than the terminal holds: while the test reads no more of it, the program
    // cannot get to its prompt.
    ASSERT_TRUE(program.citaj_kym_nepride("meno interpreta: ", 10));
    program.posli(pripad.klavesy);
    ASSERT_TRUE(program.citaj_kym_nepride("dlzka skladby: 3:5\n\n" + kVyzva, 60));
    EXPECT_TRUE(program.caka(300)) << "the keys pressed before the prompt do not end the wait";
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u);

    const std::size_t po_vyzve = program.prijate().size();
    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    program.citaj_po("\n", 1);
    EXPECT_EQ(program.prijate().substr(po_vyzve), "\n") << "the key is not echoed";
    EXPECT_EQ(program.zostalo_na_vstupe(), "");
  }
}

TEST(Pauza, ASignalThatOnlyInterruptsTheReadDoesNotEndTheWait) {
  const struct {
    void (*posli)(na_terminali&);
    const char* preco;
  } pripady[] = {
      {[](na_terminali& program) { program.posli_signal(SIGCONT); }, "SIGCONT while running, as a stray fg sends"},
      {[](na_terminali& program) { program.zmen_velkost(40, 100); }, "SIGWINCH from a resized window"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    na_terminali program(priecinok.cesta());
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

    pripad.posli(program);
    EXPECT_TRUE(program.caka(300)) << "still waiting for the key";
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u);

    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    EXPECT_EQ(program.prijate(), kVypis + kVyzva + "\n");
  }
}

// With the standard output a file, or a terminal other than the one the key would come from, there is nothing to
// wait for at the input's terminal: no prompt anywhere and no wait.
TEST(Pauza, WithTheOutputElsewhereThereIsNoPromptAndNoWait) {
  int druhy = -1;
  int druhy_slave = -1;
  ASSERT_EQ(openpty(&druhy, &druhy_slave, nullptr, nullptr, nullptr), 0);
  const std::string druhy_terminal = ttyname(druhy_slave);
  const struct {
    std::string vystup;
    const char* preco;
  } pripady[] = {
      {"vystup.txt", "a file"},
      {druhy_terminal, "another terminal"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    moznosti ako;
    ako.vystup = p.vystup;  // the input still the terminal
    na_terminali program(priecinok.cesta(), ako);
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
    } else {
      vypis = priecinok.precitaj(p.vystup);
    }
    EXPECT_EQ(vypis, kVypis);
    EXPECT_FALSE(program.nieco_pride(100));
    EXPECT_EQ(program.prijate(), "") << "nothing on the input's terminal";
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
  }
  close(druhy);
  close(druhy_slave);
}

// Started in a window of its own, the program leads the terminal's session and has no shell to stop for: the
// kernel discards Ctrl-Z. The wait goes on, one key without echo, its prompt again on a line of its own.
TEST(Pauza, CtrlZThatCannotStopTheProgramLeavesTheWaitAsItWas) {
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", kPlaylist);
  na_terminali program(priecinok.cesta(), spusteny(spustenie::vlastna_relacia));
  ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

  program.posli("\x1a");
  EXPECT_EQ(program.citaj_po(kVyzva + "\n" + kVyzva, 10), kVypis + kVyzva + "\n" + kVyzva);
  EXPECT_TRUE(program.caka(300)) << "not stopped, still waiting";
  EXPECT_EQ(program.pockaj_na_rezim(0, 10), 0u) << "one key without echo again";

  ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
  EXPECT_EQ(program.citaj_po("\n", 1), kVypis + kVyzva + "\n" + kVyzva + "\n") << "the key is not echoed";
  EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
}

// A job in the background that the shell's "kill %1" (SIGTERM and SIGCONT) ends, however it got there. The
// terminal belongs to the shell all along: the program ends by the signal and leaves the terminal alone.
TEST(Pauza, ABackgroundJobEndsBySigtermAndLeavesTheTerminalAlone) {
  const struct {
    spustenie ako;
    const char* preco;
  } pripady[] = {
      {spustenie::pozadie, "started in the background: it stops before the pause until fg"},
      {spustenie::popredie, "stopped by Ctrl-Z at the pause, then bg: it stops at its read"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    na_terminali program(priecinok.cesta(), spusteny(pripad.ako));
    ASSERT_TRUE(program.bezi());
    int stav = -1;
    if (pripad.ako == spustenie::popredie) {
      ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));
      program.posli("\x1a");
      const int zastaveny = program.pockaj(10);
      ASSERT_TRUE(WIFSTOPPED(zastaveny)) << zastaveny;
      stav = program.do_pozadia();
      // Reported continued, unless the program has already stopped again at its read.
      ASSERT_TRUE(WIFCONTINUED(stav) || WIFSTOPPED(stav)) << stav;
    }
    if (stav == -1 || WIFCONTINUED(stav)) stav = program.pockaj(10);
    ASSERT_TRUE(WIFSTOPPED(stav)) << stav;
    EXPECT_EQ(WSTOPSIG(stav), SIGTTIN) << "stopped for the terminal";
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);

    stav = program.ukonci();
    while (WIFCONTINUED(stav)) stav = program.pockaj(10);
    ASSERT_TRUE(WIFSIGNALED(stav)) << "stopped again instead of ending: " << stav;
    EXPECT_EQ(WTERMSIG(stav), SIGTERM);
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
  }
}

// Started in the background, the program stops before it touches the terminal, with SIGTTIN or, where that is
// ignored or blocked, SIGTTOU; where neither can stop it, it leaves the terminal alone and ends without the
// pause, as a run with its input redirected does.
TEST(Pauza, ABackgroundJobThatCannotStopLeavesTheTerminalAlone) {
  const struct {
    std::vector<int> ignorovane;
    std::vector<int> blokovane;
    int zastavi;  // the signal that stops it; 0: it ends without the pause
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
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    moznosti ako = spusteny(spustenie::pozadie);
    ako.ignorovane = pripad.ignorovane;
    ako.blokovane = pripad.blokovane;
    na_terminali program(priecinok.cesta(), ako);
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
    ASSERT_EQ(program.citaj_po(kVyzva, 10), kVypis + kVyzva);
    ASSERT_EQ(program.pockaj_na_rezim(0, 10), 0u);
    EXPECT_TRUE(program.caka(300));
    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, kRiadkovyRezim);
  }
}

TEST(Pauza, ASignalIgnoredWhenTheProgramStartedStaysIgnored) {
  const struct {
    int signal;
    const char* preco;
  } pripady[] = {
      {SIGINT, "Ctrl-C under a shell's trap '' INT"},
      {SIGHUP, "SIGHUP under nohup"},
      {SIGUSR1, "SIGUSR1, one of the signals that the pause handles besides the keyboard's"},
      {SIGTSTP, "Ctrl-Z under a shell's trap '' TSTP"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    moznosti ako;
    ako.ignorovane = {p.signal};
    na_terminali program(priecinok.cesta(), ako);
    ASSERT_NO_FATAL_FAILURE(pockaj_na_vyzvu(program));

    if (p.signal == SIGINT) {
      program.posli("\x03");
    } else if (p.signal == SIGTSTP) {
      program.posli("\x1a");
    } else {
      program.posli_signal(p.signal);
    }
    EXPECT_TRUE(program.caka(300)) << "neither ends nor stops the wait";
    EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u);

    ASSERT_NO_FATAL_FAILURE(skonci_klavesom(program));
    EXPECT_EQ(program.citaj_po("\n", 1), kVypis + kVyzva + "\n");
  }
}

// A script that runs the program and then shows the terminal's settings, as whatever comes after the program in
// the same job finds them. It starts when the test opens its gate (a named pipe), so that a job started in the
// background meets bash's line editor holding the terminal.
void zapis_skript(const docasny_priecinok& priecinok) {
  priecinok.zapis("playlist.txt", kPlaylist);
  priecinok.zapis("hraj.sh", "read -r _ < brana\n\"$P\"\nstty -a\n");
  ASSERT_EQ(mkfifo((priecinok.cesta() / "brana").c_str(), 0600), 0);
}

// At the prompt: a key ends the script's program, and the script's stty -a follows; what stty -a shows.
std::optional<std::string> klaves_a_nastavenia(s_bashom& bash) {
  // The prompt comes once the program has set the terminal for the key.
  if (!bash.cakaj_na(kVyzva) || (bash.nastavenia().c_lflag & kRiadkovyRezim) != 0 || !bash.posli("q")) {
    return std::nullopt;
  }
  auto nastavenia = bash.cakaj_na("koniec-0\n");
  if (!nastavenia || !nastavenia->starts_with("\n")) return std::nullopt;
  return nastavenia->substr(1);
}

// Started with & while bash's line editor holds the terminal in its raw mode, then brought back with fg: what
// follows the program in its job finds the terminal as after a run in the foreground, with lines, echo and CR
// read as a line end.
TEST(Pauza, AJobBroughtBackFromTheBackgroundLeavesTheForegroundsSettings) {
  docasny_priecinok priecinok;
  ASSERT_NO_FATAL_FAILURE(zapis_skript(priecinok));
  s_bashom bash(priecinok.cesta());
  ASSERT_TRUE(bash.pripraveny());

  ASSERT_TRUE(bash.prikaz("sh hraj.sh; printf 'koniec-%s\\n' $?"));
  ASSERT_TRUE(otvor_branu(priecinok.cesta() / "brana"));
  const auto na_popredi = klaves_a_nastavenia(bash);
  ASSERT_TRUE(na_popredi) << "run in the foreground";
  for (const char* nastavenie : {" icanon ", " echo ", " icrnl "}) {
    EXPECT_NE(na_popredi->find(nastavenie), std::string::npos) << nastavenie << "\n" << *na_popredi;
  }

  ASSERT_TRUE(bash.prikaz("sh hraj.sh &") && bash.znacka() && bash.pri_vyzve());
  ASSERT_TRUE(otvor_branu(priecinok.cesta() / "brana"));
  ASSERT_TRUE(bash.cakaj_na("Stopped")) << "stops in the background, before the pause";
  EXPECT_TRUE(bash.pri_vyzve()) << "the terminal is bash's";
  ASSERT_TRUE(bash.prikaz("fg; printf 'koniec-%s\\n' $?"));
  const auto po_fg = klaves_a_nastavenia(bash);
  ASSERT_TRUE(po_fg) << "brought back with fg";
  EXPECT_EQ(*po_fg, *na_popredi);
}

// Started with & by a sh that has ended, its input the terminal again, the program's process group has no shell
// left to bring it back: the kernel would not stop it. It never touches the terminal that bash's line editor
// holds, and ends without the pause. (Background jobs that a shell can bring back, and those that cannot stop
// for the signals they ignore or block, are in ABackgroundJobThatCannotStopLeavesTheTerminalAlone.)
TEST(Pauza, AnOrphanedBackgroundJobLeavesTheShellsTerminalAlone) {
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", kPlaylist);
  s_bashom bash(priecinok.cesta());
  ASSERT_TRUE(bash.pripraveny());
  ASSERT_TRUE(bash.prikaz("mkfifo brana") && bash.znacka());
  ASSERT_TRUE(bash.prikaz("sh -c '(read -r _ < brana; exec \"$P\" < /dev/tty) & printf \"p%sd-%s\\n\" i $!'") &&
              bash.cakaj_na("\n"));  // the command line's echo
  ASSERT_TRUE(bash.cakaj_na("pid-"));
  const auto pid_text = bash.cakaj_na("\n");
  ASSERT_TRUE(pid_text && !pid_text->empty() && std::isdigit(static_cast<unsigned char>(pid_text->front())))
      << bash.prijate();
  const pid_t pid = std::stoi(*pid_text);
  // The sh has ended; bash's line editor holds the terminal when the program starts.
  ASSERT_TRUE(bash.znacka() && bash.pri_vyzve());
  ASSERT_TRUE(otvor_branu(priecinok.cesta() / "brana"));

  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char stav = stav_procesu(pid);
  while (stav != 'T' && stav != 'Z' && stav != 0 && std::chrono::steady_clock::now() < hranica) {
    poll(nullptr, 0, 20);
    stav = stav_procesu(pid);
  }
  EXPECT_TRUE(stav == 'Z' || stav == 0) << "neither ended nor gone: " << stav;
  EXPECT_TRUE(bash.pri_vyzve()) << "bash's line editor holds the terminal";
  ASSERT_TRUE(bash.cakaj_na("dlzka skladby: 3:5\n")) << "the listing";
  ASSERT_TRUE(bash.znacka());
  EXPECT_EQ(bash.prijate().find(kVyzva), std::string::npos) << "no prompt";
}

// The program stopped in its wait by a stop that its own handler did not make: fg brings the pause's settings
// back, and one key, not echoed, ends the wait.
TEST(Pauza, FgAfterAStopFromElsewhereBringsTheWaitBack) {
  const struct {
    bool ctrl_z_a_bg;
    const char* preco;
  } pripady[] = {
      {true, "Ctrl-Z, then bg: it goes on in the background and SIGTTIN stops it at its read"},
      {false, "SIGSTOP, which no handler sees"},
  };
  for (const auto& pripad : pripady) {
    SCOPED_TRACE(pripad.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", kPlaylist);
    s_bashom bash(priecinok.cesta());
    ASSERT_TRUE(bash.pripraveny());
    ASSERT_TRUE(bash.prikaz("\"$P\""));
    ASSERT_TRUE(bash.cakaj_na(kVyzva));
    ASSERT_TRUE(bash.pockaj_na_nastavenia(rezim_pauzy));

    if (pripad.ctrl_z_a_bg) {
      ASSERT_TRUE(bash.posli("\x1a") && bash.cakaj_na("Stopped"));
      ASSERT_TRUE(bash.prikaz("bg") && bash.cakaj_na("Stopped"));
      ASSERT_TRUE(bash.prikaz("jobs -l") && bash.cakaj_na("Stopped (tty input)")) << "stopped again at its read";
    } else {
      const pid_t pid = bash.program();
      ASSERT_GT(pid, 0);
      kill(pid, SIGSTOP);
      ASSERT_TRUE(bash.cakaj_na("Stopped"));
    }
    ASSERT_TRUE(bash.pri_vyzve());
    ASSERT_TRUE(bash.prikaz("fg") && bash.cakaj_na("\n"));
    ASSERT_TRUE(bash.pockaj_na_nastavenia(rezim_pauzy)) << "the pause's settings are back";
    // The program drops what is typed before it has ended, as the rest of a key: the next line waits for bash.
    ASSERT_TRUE(bash.posli("q") && bash.pri_vyzve() && bash.prikaz("printf 'k%sniec-%s\\n' o $?"));
    const auto po_klavese = bash.cakaj_na("koniec-0\n");
    ASSERT_TRUE(po_klavese) << "one key ends the wait\n" << bash.prijate();
    EXPECT_EQ(po_klavese->find('q'), std::string::npos) << "not echoed: " << *po_klavese;
  }
}

}  // namespace
}  // namespace nahodny_playlist::test
