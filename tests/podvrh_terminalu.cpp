// SPDX-License-Identifier: MIT
// A library that the wait's tests preload into the program (LD_PRELOAD) to make its terminal calls or its output
// fail, or to send it a signal at a moment that no timing could aim at. NP_PODVRH says which:
//   "tcgetattr"  every tcgetattr fails (EIO);
//   "tcsetattr"  every tcsetattr fails (EIO) and changes nothing;
//   "ciastocne"  a tcsetattr that turns echo off makes the rest of the change but leaves echo on, and succeeds,
//                as tcsetattr may when it made any of the changes;
//   "signal:N"   the first tcsetattr that turns line mode back on sends the program signal N as soon as the
//                terminal is back, before the call returns: the signal comes while the program is still
//                acting on what ended or stopped the wait;
//   "popredie:N" the first tcgetpgrp sends the program signal N before it returns: the signal comes as the
//                program first looks whether it is the terminal's foreground (in the background: before it
//                stops for the terminal);
//   "vystup"     every write to the standard output fails (EIO), as on a terminal that has gone bad;
//   "stop_po_vyzve" the first write that ends with the prompt stops the program (SIGSTOP) as soon as it returns:
//                the stop comes before the program waits for the key, with its signals still held.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

const char* podvrh() {
  const char* p = std::getenv("NP_PODVRH");
  return p == nullptr ? "" : p;
}

template <typename funkcia_t>
funkcia_t povodna(const char* meno) {
  return reinterpret_cast<funkcia_t>(dlsym(RTLD_NEXT, meno));
}

bool poslany = false;

}  // namespace

extern "C" pid_t tcgetpgrp(int fd) noexcept {
  const char* p = podvrh();
  if (std::strncmp(p, "popredie:", 9) == 0 && !poslany) {
    poslany = true;
    kill(getpid(), std::atoi(p + 9));
  }
  return povodna<pid_t (*)(int)>("tcgetpgrp")(fd);
}

extern "C" ssize_t write(int fd, const void* data, std::size_t dlzka) {
  if (fd == STDOUT_FILENO && std::strcmp(podvrh(), "vystup") == 0) {
    errno = EIO;
    return -1;
  }
  const ssize_t vysledok = povodna<ssize_t (*)(int, const void*, std::size_t)>("write")(fd, data, dlzka);
  static const char kKoniecVyzvy[] = "klavesu . . . ";
  const std::size_t koniec = sizeof kKoniecVyzvy - 1;
  if (std::strcmp(podvrh(), "stop_po_vyzve") == 0 && !poslany && vysledok == static_cast<ssize_t>(dlzka) &&
      dlzka >= koniec && std::memcmp(static_cast<const char*>(data) + dlzka - koniec, kKoniecVyzvy, koniec) == 0) {
    poslany = true;
    kill(getpid(), SIGSTOP);
  }
  return vysledok;
}

extern "C" int tcgetattr(int fd, termios* stav) noexcept {
  if (std::strcmp(podvrh(), "tcgetattr") == 0) {
    errno = EIO;
    return -1;
  }
  return povodna<int (*)(int, termios*)>("tcgetattr")(fd, stav);
}

extern "C" int tcsetattr(int fd, int kedy, const termios* stav) noexcept {
  const auto skutocna = povodna<int (*)(int, int, const termios*)>("tcsetattr");
  const char* p = podvrh();
  if (std::strcmp(p, "tcsetattr") == 0) {
    errno = EIO;
    return -1;
  }
  if (std::strcmp(p, "ciastocne") == 0 && (stav->c_lflag & ECHO) == 0) {
    termios cast = *stav;
    cast.c_lflag |= ECHO;
    return skutocna(fd, kedy, &cast);
  }
  const int vysledok = skutocna(fd, kedy, stav);
  if (std::strncmp(p, "signal:", 7) == 0 && (stav->c_lflag & ICANON) != 0 && !poslany) {
    poslany = true;
    kill(getpid(), std::atoi(p + 7));
  }
  return vysledok;
}
