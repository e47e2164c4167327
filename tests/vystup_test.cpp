// SPDX-License-Identifier: MIT
// The standard output and error in the states an earlier program can leave them in: non-blocking, and full for
// a while. What has no room yet is waited for, never taken for a failure and never lost.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

// Starts the program in `priecinok` with its input /dev/null and its output and error the descriptors given;
// returns its pid.
pid_t spusti(const docasny_priecinok& priecinok, int vystup, int chyby) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int nic = open("/dev/null", O_RDONLY);
    if (chdir(priecinok.cesta().c_str()) != 0 || nic < 0 || dup2(nic, STDIN_FILENO) < 0 ||
        dup2(vystup, STDOUT_FILENO) < 0 || dup2(chyby, STDERR_FILENO) < 0) {
      _exit(127);
    }
    execl(NP_PROGRAM, NP_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Reads `fd` to its end, slowly: a pause of a millisecond after each 64 KiB, so that the writer keeps finding
// the pipe full.
std::string citaj_pomaly(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n = 0; (n = read(fd, buf, sizeof buf)) > 0;) {
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() % 65536 < sizeof buf) poll(nullptr, 0, 1);
  }
  return text;
}

TEST(Vystup, ANonBlockingPipeWithASlowReaderGetsTheWholeListing) {
  docasny_priecinok priecinok;
  std::string playlist = "100000\n";
  for (int k = 0; k < 100000; ++k) playlist += "Artist " + std::to_string(k) + "\nSong\n185\n";
  priecinok.zapis("playlist.txt", playlist);
  const beh do_suboru = spusti_program(priecinok.cesta());
  ASSERT_EQ(do_suboru.status, 0);

  int rura[2] = {-1, -1};
  ASSERT_EQ(pipe2(rura, O_CLOEXEC), 0);
  // The writer's end non-blocking, as a reader that set O_NONBLOCK on its end of a shared pipe leaves it.
  ASSERT_EQ(fcntl(rura[1], F_SETFL, fcntl(rura[1], F_GETFL) | O_NONBLOCK), 0);
  const pid_t pid = spusti(priecinok, rura[1], rura[1]);
  ASSERT_GT(pid, 0);
  close(rura[1]);
  const std::string vystup = citaj_pomaly(rura[0]);
  close(rura[0]);
  int stav = 0;
  ASSERT_EQ(waitpid(pid, &stav, 0), pid);
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(WEXITSTATUS(stav), 0);
  EXPECT_EQ(vystup.size(), do_suboru.vystup.size());
  EXPECT_TRUE(vystup == do_suboru.vystup) << "the same bytes as to a file, and no message";
}

// The output fails (a full device), and the message finds the standard error, a non-blocking pipe, full: it
// waits for room, comes out whole after what the pipe held, and the status is the failure's.
TEST(Vystup, AMessageToAFullNonBlockingErrorWaitsForRoom) {
  docasny_priecinok priecinok;
  priecinok.zapis("playlist.txt", "1\nA\nB\n1\n");
  int rura[2] = {-1, -1};
  ASSERT_EQ(pipe2(rura, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(rura[1], F_SETFL, fcntl(rura[1], F_GETFL) | O_NONBLOCK), 0);
  std::string plne;
  const std::string kus(4096, 'x');
  for (ssize_t n = 0; (n = write(rura[1], kus.data(), kus.size())) > 0;)
    plne.append(kus, 0, static_cast<std::size_t>(n));
  ASSERT_EQ(errno, EAGAIN);
  const int plny_disk = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(plny_disk, 0);
  const pid_t pid = spusti(priecinok, plny_disk, rura[1]);
  ASSERT_GT(pid, 0);
  close(rura[1]);
  close(plny_disk);

  // Before it writes the message it never sleeps: asleep, it waits for room, and has not ended.
  const auto hranica = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char stav_pid = stav_procesu(pid);
  while (stav_pid != 'S' && stav_pid != 'Z' && std::chrono::steady_clock::now() < hranica) {
    poll(nullptr, 0, 5);
    stav_pid = stav_procesu(pid);
  }
  EXPECT_EQ(stav_pid, 'S') << "waits for room instead of ending";
  const std::string chyby = citaj_pomaly(rura[0]);
  close(rura[0]);
  int stav = 0;
  ASSERT_EQ(waitpid(pid, &stav, 0), pid);
  ASSERT_TRUE(WIFEXITED(stav)) << stav;
  EXPECT_EQ(WEXITSTATUS(stav), 1);
  EXPECT_TRUE(chyby == plne + "Zapis na standardny vystup zlyhal!\n") << chyby.substr(plne.size());
}

}  // namespace
}  // namespace nahodny_playlist::test
