// SPDX-License-Identifier: MIT
// The built program's memory follows the file, not the count its first line claims, and it needs little stack.
// Linux: the peak comes from /proc.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

namespace fs = std::filesystem;
using hodiny = std::chrono::steady_clock;

// What AddressSanitizer adds to a peak, at most.
constexpr std::int64_t kNavyseniePodSanitizerom = 64000000;

// The exit status of the program's process when a limit set there did not take.
constexpr int kLimitNeplati = 125;

// A limit of the system's on a process, set in the program's process before it starts.
struct limit {
  int zdroj;  // RLIMIT_...
  rlim_t hodnota;
};

// The program, started in `priecinok` with `limity`, its standard input empty and its standard output a pipe
// that this process reads. Ended (SIGKILL) when it goes out of scope, if it has not ended before.
class beziaci_program {
 public:
  beziaci_program(const fs::path& priecinok, const std::vector<limit>& limity) {
    int rura[2];
    if (pipe(rura) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      // Only what is safe between fork and exec.
      for (const limit& l : limity) {
        const rlimit r{l.hodnota, l.hodnota};
        if (setrlimit(l.zdroj, &r) != 0) _exit(126);
        // A system can accept a limit and not apply it (qemu-user keeps the address space and the stack as they
        // were): then the program would run without it, and a test that waits for the limit to stop it would
        // wait for ever. The limit read back says whether it took.
        rlimit teraz{};
        if (getrlimit(l.zdroj, &teraz) != 0 || teraz.rlim_cur != l.hodnota || teraz.rlim_max != l.hodnota) {
          _exit(kLimitNeplati);
        }
      }
      const int nic = open("/dev/null", O_RDONLY);
      if (chdir(priecinok.c_str()) != 0 || nic < 0 || dup2(nic, STDIN_FILENO) < 0 || dup2(rura[1], STDOUT_FILENO) < 0) {
        _exit(126);
      }
      close(rura[0]);
      close(rura[1]);
      execl(NP_PROGRAM, NP_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(rura[1]);
    rura_ = rura[0];
  }
  ~beziaci_program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (rura_ >= 0) close(rura_);
  }
  beziaci_program(const beziaci_program&) = delete;
  beziaci_program& operator=(const beziaci_program&) = delete;

  // Reads the program's output until `kym` says that is enough, the output ends, or `lehota` has passed.
  // Returns everything read (the first 1 MiB of it: the rest is read and dropped).
  template <typename Podmienka>
  std::string citaj(std::chrono::milliseconds lehota, Podmienka kym) {
    const auto koniec = hodiny::now() + lehota;
    char kus[65536];
    while (!kym(vystup_)) {
      const auto zostava = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - hodiny::now());
      if (zostava.count() <= 0) break;
      pollfd p{rura_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(zostava.count())) <= 0) continue;
      const ssize_t precitane = read(rura_, kus, sizeof kus);
      if (precitane <= 0) break;
      if (vystup_.size() < (std::size_t{1} << 20)) vystup_.append(kus, static_cast<std::size_t>(precitane));
    }
    return vystup_;
  }

  // The program's peak resident memory so far, in bytes (VmHWM), or -1 when it cannot be read.
  [[nodiscard]] std::int64_t spicka() const {
    std::ifstream stav("/proc/" + std::to_string(pid_) + "/status");
    for (std::string riadok; std::getline(stav, riadok);) {
      if (riadok.rfind("VmHWM:", 0) == 0) return std::stoll(riadok.substr(6)) * 1024;
    }
    return -1;
  }

  // Waits for the program to end and returns its exit status, or -1 when a signal ended it.
  int pockaj() {
    int stav = 0;
    waitpid(pid_, &stav, 0);
    pid_ = -1;
    return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
  }

 private:
  pid_t pid_ = -1;
  int rura_ = -1;
  std::string vystup_;
};

TEST(Pamat, AHugeCountInATinyFileListsAtOnceInMemoryThatFollowsTheFile) {
  struct pripad {
    std::int32_t pocet;
    std::int64_t najviac;  // bytes
    const char* preco;
  };
  const pripad pripady[] = {
      {1000000000, 200000000, "a count of 10^9: its bits are 125 MB"},
      {2147483647, 300000000, "the largest count: its bits are 268 MB"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", std::to_string(p.pocet) + "\nA\nB\n61\n");
    beziaci_program program(priecinok.cesta(), {});
    // At once: the file holds one song, so there is nothing to read or to make before the listing starts.
    // (The bound is only there so that a program that never lists fails rather than hangs.)
    const std::string zaciatok = program.citaj(std::chrono::seconds(20), [](const std::string& text) {
      return text.find("dlzka skladby") != std::string::npos;
    });
    ASSERT_EQ(
        zaciatok.rfind("pocet pesniciek v playliste je :" + std::to_string(p.pocet) + "\n\nNahodny playlist\n", 0), 0u)
        << zaciatok.substr(0, 200);
    // A second of listing, the output read away as it comes so that the draws go on.
    program.citaj(std::chrono::seconds(1), [](const std::string&) { return false; });
    const std::int64_t spicka = program.spicka();
    ASSERT_GT(spicka, 0);
    std::cout << "peak after a second of listing " << p.pocet << " songs: " << spicka / 1000000 << " MB\n";
    // Under AddressSanitizer the peak holds the sanitizer's own bookkeeping (its shadow of the memory, the
    // memory it holds back after a free) besides the program's memory.
    EXPECT_LT(spicka, p.najviac + (kSanitizer ? kNavyseniePodSanitizerom : 0));
  }
}

TEST(Pamat, UnderALimitOfTheSystemTheProgramListsOrSaysMemoryRanOutAfterTheCountLine) {
  // 128 MiB of address space: enough for the program, not for the 268 MB of bits of the largest count.
  constexpr rlim_t kPamat = rlim_t{128} << 20;
  struct pripad {
    std::string obsah;
    limit obmedzenie;
    int status;
    std::int32_t pocet;  // the count of the file's first line
    const char* preco;
  };
  const pripad pripady[] = {
      {"2147483647\nA\nB\n61\n", {RLIMIT_AS, kPamat}, 1, 2147483647, "the bits of the largest count do not fit"},
      {"1000\nA\nB\n61\n", {RLIMIT_AS, kPamat}, 0, 1000, "a count whose bits fit lists under the same limit"},
      {precitaj_subor(NP_TEST_DATA "/priklad.txt"),
       {RLIMIT_STACK, rlim_t{64} << 10},
       0,
       3,
       "the sample lists with a 64 KiB stack"},
      {precitaj_subor(NP_TEST_DATA "/priklad.txt"),
       {RLIMIT_STACK, rlim_t{20} << 10},
       0,
       3,
       "and with a 20 KiB stack, the least with which cat never fails to start here"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    if (kSanitizer && p.obmedzenie.zdroj == RLIMIT_AS) {
      std::cout << "skipped under AddressSanitizer, which cannot start under a limit of the address space\n";
      continue;
    }
    if (kSanitizer && p.obmedzenie.zdroj == RLIMIT_STACK && p.obmedzenie.hodnota < (rlim_t{64} << 10)) {
      std::cout << "skipped under AddressSanitizer, whose own start needs more stack than 20 KiB\n";
      continue;
    }
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", p.obsah);
    beziaci_program program(priecinok.cesta(), {p.obmedzenie});
    const std::string vystup = program.citaj(std::chrono::seconds(20), [](const std::string&) { return false; });
    const int status = program.pockaj();
    ASSERT_NE(status, kLimitNeplati) << "the system accepted the limit (resource " << p.obmedzenie.zdroj << ", "
                                     << p.obmedzenie.hodnota
                                     << ") but does not apply it: getrlimit gives another in the program's process, "
                                        "so the program cannot be tested under it here";
    EXPECT_EQ(status, p.status);
    const std::string hlavicka = "pocet pesniciek v playliste je :" + std::to_string(p.pocet) + "\n";
    if (p.status == 1) {
      EXPECT_EQ(vystup, hlavicka + "Nedostatok pamate!\n");
    } else {
      EXPECT_EQ(vystup.rfind(hlavicka + "\nNahodny playlist\n", 0), 0U) << vystup.substr(0, 200);
      // The count line, the empty line, the heading, then four lines per song.
      EXPECT_EQ(std::count(vystup.begin(), vystup.end(), '\n'), 3 + 4 * p.pocet);
    }
  }
}

}  // namespace
}  // namespace nahodny_playlist::test
