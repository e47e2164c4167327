// SPDX-License-Identifier: MIT
// A library preloaded into the program (LD_PRELOAD) that fails one call of the C library on purpose, counted from
// the start of the program's own code (see zapni): with NP_ZLYHAJ_ALOKACIU=N the N-th allocation (malloc, calloc,
// realloc, aligned_alloc, posix_memalign, memalign; operator new comes through them), with NP_ZLYHAJ_CITANIE=N the
// N-th read of a file other than the standard streams (EIO), with NP_ZLYHAJ_OTVORENIE=N the N-th open of a file
// (ENOMEM). When it has failed the call, it creates the file NP_ZLYHANIE_ZAZNAM, so a test knows whether the run got
// that far. With NP_ZLYHAJ_VZDY set, every allocation fails from the start of the process, before main too, as on a
// machine with no memory left: then even the C++ runtime's reserve for exceptions is empty. Linux and the GNU C
// library only.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t velkost);
void* __libc_calloc(std::size_t pocet, std::size_t velkost);
void* __libc_realloc(void* pamat, std::size_t velkost);
void* __libc_memalign(std::size_t zarovnanie, std::size_t velkost);
}

namespace {

bool aktivne = false;  // the program's own code has started
long alokacie = 0;     // allocations since then
long citania = 0;      // reads of a file since then
long zlyhaj_alokaciu = 0;
long zlyhaj_citanie = 0;
long otvorenia = 0;  // opens of a file since then
long zlyhaj_otvorenie = 0;

long cislo(const char* nazov) {
  const char* hodnota = std::getenv(nazov);
  return hodnota == nullptr ? 0 : std::strtol(hodnota, nullptr, 10);
}

void zaznamenaj() {
  const char* cesta = std::getenv("NP_ZLYHANIE_ZAZNAM");
  if (cesta == nullptr) return;
  const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, cesta, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  if (fd >= 0) syscall(SYS_close, fd);
}

// Whether every allocation fails (read once, at the first allocation, before main).
bool vzdy() {
  static const bool nastavene = std::getenv("NP_ZLYHAJ_VZDY") != nullptr;
  return nastavene;
}

// Whether this allocation is the one to fail.
bool zlyhat_alokaciu() {
  if (vzdy()) return true;
  if (!aktivne || zlyhaj_alokaciu == 0 || ++alokacie != zlyhaj_alokaciu) return false;
  zaznamenaj();
  return true;
}

// Switches the failures on. A preloaded library's constructor runs once the C library, the C++ runtime and every
// other library that it needs are set up (the dynamic loader runs each library's constructors after those of the
// libraries it needs, on every architecture), and before the program's own: what runs after it and before main
// is the program's static initialization, which allocates nothing and reads no file. So the calls counted are,
// in effect, those from main on, however the C library calls main.
__attribute__((constructor)) void zapni() {
  zlyhaj_alokaciu = cislo("NP_ZLYHAJ_ALOKACIU");
  zlyhaj_citanie = cislo("NP_ZLYHAJ_CITANIE");
  zlyhaj_otvorenie = cislo("NP_ZLYHAJ_OTVORENIE");
  aktivne = true;
}

}  // namespace

extern "C" {

void* malloc(std::size_t velkost) {
  if (zlyhat_alokaciu()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(velkost);
}

void* calloc(std::size_t pocet, std::size_t velkost) {
  if (zlyhat_alokaciu()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(pocet, velkost);
}

void* realloc(void* pamat, std::size_t velkost) {
  if (zlyhat_alokaciu()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(pamat, velkost);
}

void* memalign(std::size_t zarovnanie, std::size_t velkost) {
  if (zlyhat_alokaciu()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_memalign(zarovnanie, velkost);
}

void* aligned_alloc(std::size_t zarovnanie, std::size_t velkost) { return memalign(zarovnanie, velkost); }

int posix_memalign(void** pamat, std::size_t zarovnanie, std::size_t velkost) {
  if (zlyhat_alokaciu()) return ENOMEM;
  void* p = __libc_memalign(zarovnanie, velkost);
  if (p == nullptr) return ENOMEM;
  *pamat = p;
  return 0;
}

// The C library's read, defined under a name of this library's own: built with _FORTIFY_SOURCE, <unistd.h> defines
// read itself, inline. (A program built so calls __read_chk only where it knows the size of the buffer, which its
// reads of the file do not: the tests see each of them fail here.)
ssize_t citaj(int fd, void* ciel, std::size_t kolko) __asm__("read");

ssize_t citaj(int fd, void* ciel, std::size_t kolko) {
  if (aktivne && fd > 2 && zlyhaj_citanie != 0 && ++citania == zlyhaj_citanie) {
    zaznamenaj();
    errno = EIO;
    return -1;
  }
  return syscall(SYS_read, fd, ciel, kolko);
}

int open(const char* nazov, int priznaky, ...) {
  va_list argumenty;
  va_start(argumenty, priznaky);
  const auto rezim = static_cast<mode_t>(va_arg(argumenty, unsigned int));
  va_end(argumenty);
  if (aktivne && zlyhaj_otvorenie != 0 && ++otvorenia == zlyhaj_otvorenie) {
    zaznamenaj();
    errno = ENOMEM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, nazov, priznaky, rezim));
}

int open64(const char* nazov, int priznaky, ...) {
  va_list argumenty;
  va_start(argumenty, priznaky);
  const auto rezim = static_cast<mode_t>(va_arg(argumenty, unsigned int));
  va_end(argumenty);
  return open(nazov, priznaky, rezim);
}

}  // extern "C"
