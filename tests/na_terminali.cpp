// SPDX-License-Identifier: MIT
#include "na_terminali.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace nahodny_playlist::test {

namespace {

// Turns off the leak check that AddressSanitizer runs at the exit of a sanitized program, for the programs
// started from here. That check stops every thread of the program with ptrace (PTRACE_ATTACH, a SIGSTOP each)
// and waits for the stops; a SIGCONT sent meanwhile, as by an fg right after a Ctrl-Z at the very end of the
// run, discards the pending SIGSTOP, and the check then waits for ever while the program waits for it: the
// program neither ends nor stops. The pause allocates nothing; the other tests run the program with the check.
void bez_kontroly_unikov() {
  // The old value is copied into a string before setenv replaces it, and the new option goes last,
  // so that it overrides an earlier detect_leaks: "a=1" becomes "a=1:detect_leaks=0".
  const char* teraz = std::getenv("ASAN_OPTIONS");
  std::string moznosti = teraz == nullptr ? "" : std::string(teraz) + ":";
  setenv("ASAN_OPTIONS", (moznosti + "detect_leaks=0").c_str(), 1);
}

}  // namespace

moznosti spusteny(spustenie ako) {
  moznosti m;
  m.ako = ako;
  return m;
}

// Ignored signals and the blocked mask both survive an exec, so what is set here just before one
// is what the new program starts with.
void nastav_signaly(const std::vector<int>& ignorovane, const std::vector<int>& blokovane) {
  for (int signal = 1; signal < NSIG; ++signal) {
    // The system lets no process change the action of SIGKILL and SIGSTOP, so the loop leaves them
    // out.
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  for (const int signal : ignorovane) ::signal(signal, SIG_IGN);
  sigset_t maska;
  sigemptyset(&maska);
  for (const int signal : blokovane) sigaddset(&maska, signal);
  // SIG_SETMASK replaces the whole mask, so a signal the test run inherited blocked and that is
  // not listed is unblocked.
  sigprocmask(SIG_SETMASK, &maska, nullptr);
}

// A failure on the way leaves pid_ at -1, which bezi() reports; the constructor itself raises
// nothing, so a test asks bezi() first.
na_terminali::na_terminali(const moznosti& ako) {
  if (!ako.playlist.empty()) priecinok_.zapis("playlist.txt", ako.playlist);
  int stavy[2] = {-1, -1};
  int prikazy[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe ends out of the program: they close at its exec, while the shell,
  // which execs nothing, keeps its own.
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || pipe2(stavy, O_CLOEXEC) != 0 ||
      pipe2(prikazy, O_CLOEXEC) != 0) {
    return;
  }
  // A signal character must not throw away what the program wrote and the test has not read yet (without
  // NOFLSH the terminal discards its output queue on Ctrl-C, Ctrl-Z): the program restores whatever settings
  // it found, so this changes nothing it does.
  termios s_noflsh{};
  tcgetattr(slave_, &s_noflsh);
  s_noflsh.c_lflag |= NOFLSH;
  tcsetattr(slave_, TCSANOW, &s_noflsh);
  // Taken after NOFLSH is set and before the fork, so ako_na_zaciatku() compares with exactly what
  // the program finds.
  tcgetattr(master_, &na_zaciatku_);
  shell_ = fork();
  if (shell_ == 0) {
    close(stavy[0]);
    close(prikazy[1]);
    bud_shellom(ako, stavy[1], prikazy[0]);
  }
  // With the shell's ends closed here, the death of the shell shows as a hang-up on the state pipe
  // instead of a wait until the deadline.
  close(stavy[1]);
  close(prikazy[0]);
  stavy_fd_ = stavy[0];
  prikazy_fd_ = prikazy[1];
  int pid = -1;
  // The first number on the pipe is the job's pid; the numbers after it are waitpid states.
  if (shell_ > 0 && dalsie_cislo(pid, std::chrono::seconds(10))) pid_ = pid;
}

na_terminali::~na_terminali() {
  // Once pockaj has handed out the end of the job, the shell has reaped it and its number may
  // belong to another process, so the group is then left alone.
  if (pid_ > 0 && !skoncil_) kill(-pid_, SIGKILL);
  if (shell_ > 0) {
    // After the job's end the shell pauses for good, so it has to be killed; waitpid then keeps it
    // from staying a zombie.
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
  }
  for (const int fd : {master_, slave_, stavy_fd_, prikazy_fd_}) {
    if (fd >= 0) close(fd);
  }
}

bool na_terminali::spi(int sekundy) const {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  while (stav_procesu(pid_) != 'S') {
    if (std::chrono::steady_clock::now() >= hranica) return false;
    poll(nullptr, 0, 5);
  }
  return true;
}

std::string na_terminali::citaj_po(const std::string& koniec, int sekundy) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  // prijate_ holds everything since the start, so text that already ends in `koniec` returns
  // without a read. Reads go in slices of at most 100 ms so that the deadline is looked at in
  // between; on a timeout the caller gets what came so far.
  while (!prijate_.ends_with(koniec) && std::chrono::steady_clock::now() < hranica) {
    if (!citaj(100)) break;
  }
  return prijate_;
}

bool na_terminali::citaj_kym_nepride(const std::string& text, int sekundy) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  while (prijate_.find(text) == std::string::npos && std::chrono::steady_clock::now() < hranica) {
    if (!citaj(100)) break;
  }
  return prijate_.find(text) != std::string::npos;
}

bool na_terminali::nieco_pride(int ms) {
  // The size of prijate_ is compared, so a request to mark pastes that arrives alone does not
  // count as something.
  const std::size_t pred = prijate_.size();
  citaj(ms);
  return prijate_.size() != pred;
}

bool na_terminali::caka(int ms) {
  const std::size_t pred = prijate_.size();
  int stav = 0;
  // A state that comes meanwhile is queued rather than lost: the test can still fetch it with
  // pockaj. One queued earlier also makes the answer false.
  if (dalsie_cislo(stav, std::chrono::milliseconds(ms))) stavy_.push_back(stav);
  return stavy_.empty() && prijate_.size() == pred;
}

na_terminali::udalost na_terminali::dalsia_udalost(int& stav, int ms) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Queued states go before prompts, and both are looked at before the deadline, so what is
    // already here is told even with an `ms` of 0.
    if (!stavy_.empty()) {
      stav = pockaj(0);
      return udalost::stav;
    }
    if (const std::size_t kde = prijate_.find(kVyzva, hladaj_vyzvu_od_); kde != std::string::npos) {
      hladaj_vyzvu_od_ = kde + kVyzva.size();
      return udalost::vyzva;
    }
    if (prijate_.size() > kVyzva.size()) {
      // The tail stays in the search because a prompt may arrive in two reads. With 100 characters
      // and a prompt of 47, the next search starts at 53; max keeps it from going back into a
      // prompt already told of.
      hladaj_vyzvu_od_ = std::max(hladaj_vyzvu_od_, prijate_.size() - kVyzva.size());
    }
    const auto zostava =
        std::chrono::duration_cast<std::chrono::milliseconds>(hranica - std::chrono::steady_clock::now());
    if (zostava.count() <= 0) return udalost::nic;
    int cislo = 0;
    // dalsie_cislo returns on a number or at its time limit, not on output, so it waits at most 50
    // ms before the loop looks for a prompt again.
    if (dalsie_cislo(cislo, std::min(zostava, std::chrono::milliseconds(50)))) stavy_.push_back(cislo);
  }
}

void na_terminali::posli_po_bajte(const std::string& text, int ms) {
  for (const char c : text) {
    posli(std::string(1, c));
    poll(nullptr, 0, ms);
    // Taking the output after every byte keeps the program from blocking on a full terminal while
    // the text is still going in.
    citaj(0);
  }
}

int na_terminali::pockaj(int sekundy) {
  int stav = -1;
  // States that other methods queued while reading come first, so the test gets them in the order
  // the shell reported them.
  if (!stavy_.empty()) {
    stav = stavy_.front();
    stavy_.pop_front();
  } else if (!dalsie_cislo(stav, std::chrono::seconds(sekundy))) {
    return -1;
  }
  if (WIFEXITED(stav) || WIFSIGNALED(stav)) skoncil_ = true;
  return stav;
}

termios na_terminali::nastavenia() const {
  termios t{};
  // On Linux the master end gives the settings of the slave, which are the ones the program
  // changes.
  tcgetattr(master_, &t);
  return t;
}

bool na_terminali::ako_na_zaciatku() const {
  const termios t = nastavenia();
  return t.c_iflag == na_zaciatku_.c_iflag && t.c_oflag == na_zaciatku_.c_oflag && t.c_lflag == na_zaciatku_.c_lflag &&
         t.c_cc[VMIN] == na_zaciatku_.c_cc[VMIN] && t.c_cc[VTIME] == na_zaciatku_.c_cc[VTIME];
}

tcflag_t na_terminali::pockaj_na_rezim(tcflag_t rezim, int sekundy) const {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  tcflag_t teraz = nastavenia().c_lflag & kRiadkovyRezim;
  while (teraz != rezim && std::chrono::steady_clock::now() < hranica) {
    poll(nullptr, 0, 20);
    teraz = nastavenia().c_lflag & kRiadkovyRezim;
  }
  return teraz;
}

bool na_terminali::precital_a_spi(int sekundy) const {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  for (;;) {
    int na_vstupe = -1;
    // Both must hold: an empty queue alone may mean the program is still working on the key, and
    // sleep alone that it has not yet woken for it.
    if (ioctl(slave_, FIONREAD, &na_vstupe) == 0 && na_vstupe == 0 && stav_procesu(pid_) == 'S') return true;
    if (std::chrono::steady_clock::now() >= hranica) return false;
    poll(nullptr, 0, 5);
  }
}

bool na_terminali::vystup_pozastaveny(bool pozastaveny, int sekundy) const {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  for (;;) {
    pollfd p{slave_, POLLOUT, 0};
    const bool ide = poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
    // `ide` is the opposite of suspended, so the two differ exactly when the wanted state is
    // there: waiting for a suspension, no room to write gives false against true.
    if (ide != pozastaveny) return true;
    if (std::chrono::steady_clock::now() >= hranica) return false;
    poll(nullptr, 0, 5);
  }
}

std::string na_terminali::zostalo_na_vstupe() const {
  int pocet = 0;
  if (ioctl(slave_, FIONREAD, &pocet) != 0 || pocet <= 0) return "";
  std::string zvysok(static_cast<std::size_t>(pocet), '\0');
  // Non-blocking, so that the read cannot hang the test. The flag stays on the open file, so
  // neblokujuci() has to be asked before this.
  fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK);
  const ssize_t n = read(slave_, zvysok.data(), zvysok.size());
  zvysok.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  // Bytes that were counted but could not be read come back as question marks, so that waiting
  // input does not look like none.
  return zvysok.empty() ? std::string(static_cast<std::size_t>(pocet), '?') : zvysok;
}

bool na_terminali::prilep(const std::string& text, int sekundy) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  std::size_t poslane = 0;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  while (poslane < text.size() && std::chrono::steady_clock::now() < hranica) {
    const ssize_t n = write(master_, text.data() + poslane, text.size() - poslane);
    if (n > 0) poslane += static_cast<std::size_t>(n);
    // The output is read along the way, as a program that blocks on writing would stop taking
    // input. When the queue was full, the wait of up to 10 ms gives it time to drain.
    citaj(n > 0 ? 0 : 10);
  }
  // posli expects its whole text to go in with one write, so the master is made blocking again.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) & ~O_NONBLOCK);
  return poslane == text.size();
}

bool na_terminali::prilepenie_zapnute() const {
  // The later of the two requests decides. They are searched for in surove_, since prijmi leaves
  // them out of prijate_.
  const std::size_t zapni = surove_.rfind(kZapniPrilepenie);
  const std::size_t vypni = surove_.rfind(kVypniPrilepenie);
  return zapni != std::string::npos && (vypni == std::string::npos || vypni < zapni);
}

int na_terminali::drz_klaves(const std::string& text, int sekundy) {
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  while (std::chrono::steady_clock::now() < hranica) {
    if (!stavy_.empty()) return pockaj(0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // A full input queue takes nothing, as a held key's repeats are lost then; any other failure ends the test.
    const ssize_t n = write(master_, text.data(), text.size());
    // Kept before the next fcntl, which may change errno.
    const bool plny = n < 0 && errno == EAGAIN;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) & ~O_NONBLOCK);
    if (n < 0 && !plny) {
      ADD_FAILURE() << "the terminal took no key: " << std::strerror(errno);
      return -1;
    }
    int stav = 0;
    if (dalsie_cislo(stav, std::chrono::milliseconds(20))) stavy_.push_back(stav);
  }
  return stavy_.empty() ? -1 : pockaj(0);
}

void na_terminali::bud_shellom(const moznosti& ako, int stavy, int prikazy) {
  const bool relacia_shellu = ako.ako != spustenie::vlastna_relacia;
  // A process can take a controlling terminal only as a session leader without one, hence setsid
  // first. For vlastna_relacia the program does the same itself after the fork.
  if (relacia_shellu && (setsid() < 0 || ioctl(slave_, TIOCSCTTY, 0) != 0)) _exit(126);
  if (chdir(priecinok_.cesta().c_str()) != 0) _exit(126);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave_, fd);
  close(slave_);
  close(master_);
  // As a shell does: it hands the terminal over and takes it back while not in the foreground itself.
  nastav_signaly({SIGTTOU});
  termios nastavenia_shellu{};
  tcgetattr(STDIN_FILENO, &nastavenia_shellu);
  // Does nothing unless the options ask for a line editor; the mode is built from the saved
  // settings each time, not from what the job left.
  const auto drz_terminal = [&] {
    if (!ako.riadkovy_editor) return;
    termios editor = nastavenia_shellu;
    editor.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    editor.c_iflag &= static_cast<tcflag_t>(~ICRNL);
    tcsetattr(STDIN_FILENO, TCSANOW, &editor);
  };
  // Before the fork, so that a background job already finds the editor's mode when it starts.
  if (ako.ako == spustenie::pozadie) drz_terminal();
  const pid_t program = fork();
  if (program == 0) {
    if (relacia_shellu) {
      // Shell and child both set the group, since either may run first after the fork; the job
      // control must not depend on which.
      setpgid(0, 0);
      // The child is in a background group here, where tcsetpgrp raises SIGTTOU. It still ignores
      // that signal as the shell does, so this has to come before nastav_signaly below.
      if (ako.ako == spustenie::popredie) tcsetpgrp(STDIN_FILENO, getpid());
    } else if (setsid() < 0 || ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) {
      _exit(126);
    }
    nastav_signaly(ako.ignorovane, ako.blokovane);
    bez_kontroly_unikov();
    if (ako.term == nullptr) {
      unsetenv("TERM");
    } else {
      setenv("TERM", ako.term, 1);
    }
    setenv("LC_ALL", ako.jazyk, 1);
    if (ako.popisovace > 0) {
      const rlim_t kolko = static_cast<rlim_t>(ako.popisovace) + 64;
      const rlimit popisovace{kolko, kolko};
      if (setrlimit(RLIMIT_NOFILE, &popisovace) != 0) _exit(120);
      // Every number from 3 on, those that close at the exec included: the program's own next file gets the
      // number after them.
      const int nic = open("/dev/null", O_RDONLY);
      // With 10 descriptors this fills 3 to 12. `nic` may itself be one of them and is then left
      // as it is.
      for (int k = 3; k < 3 + ako.popisovace; ++k) {
        if (k != nic && dup2(nic, k) != k) _exit(120);
      }
    }
    if (ako.zasobnik != 0) {
      const rlimit zasobnik{ako.zasobnik, ako.zasobnik};
      if (setrlimit(RLIMIT_STACK, &zasobnik) != 0) _exit(121);
    }
    // The signals that dump core do so nowhere.
    const rlimit bez_jadra{0, 0};
    setrlimit(RLIMIT_CORE, &bez_jadra);
    if (!ako.vystup.empty()) {
      const int subor = open(ako.vystup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
      if (subor < 0 || dup2(subor, STDOUT_FILENO) < 0) _exit(127);
      close(subor);
    }
    // The flag belongs to the open file, which the shell and the test share through the fork, so
    // the test can read it on slave_.
    if (ako.neblokujuci) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    if (!ako.podvrh.empty()) {
      setenv("NP_PODVRH", ako.podvrh.c_str(), 1);
      // The getenv below cannot give null, because bez_kontroly_unikov has set ASAN_OPTIONS
      // earlier in this child.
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
    // Reached only when the exec failed; 127 is what a shell gives for a command it cannot run.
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
    // Without WUNTRACED and WCONTINUED waitpid would report just the end of the job, and the test
    // could not see a Ctrl-Z or an fg.
    if (waitpid(program, &stav, WUNTRACED | WCONTINUED) != program) {
      if (errno == EINTR) continue;
      _exit(123);
    }
    // On a stop the shell has the terminal back before it reports the stop.
    if (WIFSTOPPED(stav)) {
      if (relacia_shellu) tcsetpgrp(STDIN_FILENO, getpgrp());
      drz_terminal();
    }
    if (write(stavy, &stav, sizeof stav) != sizeof stav) _exit(124);
    // The session stays, for what the job may have left running in it, until the test ends it.
    while (WIFEXITED(stav) || WIFSIGNALED(stav)) pause();
    // After a continue there is no command to wait for; only a stopped job needs one.
    if (!WIFSTOPPED(stav)) continue;
    char prikaz = 0;
    // An end of file means the test has closed its end of the pipe, so the stopped job is killed
    // rather than left behind.
    if (read(prikazy, &prikaz, 1) != 1) {
      kill(-program, SIGKILL);
      _exit(122);
    }
    // Settings and foreground come before the SIGCONT: a job that woke in the background could be
    // stopped again by its first use of the terminal.
    if (prikaz == 'f') {
      if (ako.riadkovy_editor) tcsetattr(STDIN_FILENO, TCSANOW, &nastavenia_shellu);
      tcsetpgrp(STDIN_FILENO, program);
    }
    // The SIGTERM stays pending while the job is stopped and takes effect with the SIGCONT below.
    // For 'b' that SIGCONT is all that is sent.
    if (prikaz == 'k') kill(-program, SIGTERM);
    kill(-program, SIGCONT);
  }
}

bool na_terminali::dalsie_cislo(int& cislo, std::chrono::milliseconds lehota) {
  const auto hranica = std::chrono::steady_clock::now() + lehota;
  for (;;) {
    pollfd p[2] = {{master_, POLLIN, 0}, {stavy_fd_, POLLIN, 0}};
    const auto zostava =
        std::chrono::duration_cast<std::chrono::milliseconds>(hranica - std::chrono::steady_clock::now());
    // A negative time would make poll wait for ever; 0 still gives one look at what is already
    // there.
    const int ms = zostava.count() > 0 ? static_cast<int>(zostava.count()) : 0;
    if (poll(p, 2, ms) <= 0) return false;
    if (p[0].revents & POLLIN) citaj(0);
    // On a hang-up without data the read gives 0 bytes and the answer is false, where ignoring it
    // would make the loop spin until the deadline.
    if (p[1].revents & (POLLIN | POLLHUP)) return read(stavy_fd_, &cislo, sizeof cislo) == sizeof cislo;
  }
}

bool na_terminali::citaj(int ms) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = read(master_, buf, sizeof buf);
  // False tells the callers' loops to stop: the end of the output or a real error. A timeout and
  // an empty non-blocking master count as true.
  if (n <= 0) return n < 0 && errno == EAGAIN;
  for (ssize_t k = 0; k < n; ++k) {
    // The terminal turns each "\n" of the output into "\r\n"; without the CRs the tests can
    // compare with plain text.
    if (buf[k] != '\r') prijmi(buf[k]);
  }
  return true;
}

void na_terminali::prijmi(char c) {
  surove_ += c;
  if (rozpracovane_.empty() && c != '\x1b') {
    prijate_ += c;
    return;
  }
  // A new escape cannot continue a request, so what was held goes out as ordinary text and the
  // holding starts anew.
  if (c == '\x1b' && !rozpracovane_.empty()) {
    prijate_ += rozpracovane_;
    rozpracovane_.clear();
  }
  rozpracovane_ += c;
  if (rozpracovane_ == kZapniPrilepenie || rozpracovane_ == kVypniPrilepenie) {
    // Bytes are held as long as they may still become a request. "\x1b[?2004h" is dropped at its
    // h; "\x1b[0m" is released at the 0, the first byte that fits neither, and its m then passes
    // straight through.
    rozpracovane_.clear();
  } else if (!kZapniPrilepenie.starts_with(rozpracovane_) && !kVypniPrilepenie.starts_with(rozpracovane_)) {
    prijate_ += rozpracovane_;
    rozpracovane_.clear();
  }
}

// A failed ASSERT leaves this function but not the test that called it, which goes on unless it
// checks for the failure.
void pockaj_na_vyzvu(na_terminali& program, const std::string& pred) {
  ASSERT_TRUE(program.bezi());
  // Compares all the output since the start, so anything extra before the prompt fails too.
  ASSERT_EQ(program.citaj_po(kVyzva, 10), pred + kVyzva);
  EXPECT_EQ(program.popredie(), program.pid()) << "the program is the terminal's foreground job";
  EXPECT_EQ(program.nastavenia().c_lflag & kRiadkovyRezim, 0u) << "one key, no echo";
}

void skonci_klavesom(na_terminali& program, int status) {
  program.posli("q");  // no Enter
  const int stav = program.pockaj(10);
  // The exit status means something only after a normal exit, so a stop, a signal or the -1 of a
  // timeout should end the check here.
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(WEXITSTATUS(stav), status);
}

}  // namespace nahodny_playlist::test
