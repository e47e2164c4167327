// SPDX-License-Identifier: MIT
// The playlist file on POSIX systems: a file descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ios>

#include "platform.h"

namespace nahodny_playlist::platform {

otvorenie subor::otvor(const char* nazov) {
  if (popisovac_ != -1) return otvorenie::neotvoreny;
  int fd = -1;
  do {
    fd = ::open(nazov, O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) return errno == ENOMEM ? otvorenie::nedostatok_pamate : otvorenie::neotvoreny;
  struct stat udaje = {};
  if (::fstat(fd, &udaje) != 0) {
    const bool pamat = errno == ENOMEM;
    ::close(fd);
    return pamat ? otvorenie::nedostatok_pamate : otvorenie::neotvoreny;
  }
  if (S_ISDIR(udaje.st_mode)) {
    ::close(fd);
    return otvorenie::neotvoreny;
  }
  popisovac_ = fd;
  return otvorenie::otvoreny;
}

std::streamsize subor::xsgetn(char* ciel, std::streamsize kolko) {
  for (;;) {
    const ssize_t precitane = ::read(static_cast<int>(popisovac_), ciel, static_cast<std::size_t>(kolko));
    if (precitane >= 0) return precitane;
    // EINTR is the standard's to allow: no handler runs while the file is read.
    if (errno != EINTR) throw std::ios_base::failure("playlist: read");
  }
}

void subor::zatvor() {
  if (popisovac_ != -1) ::close(static_cast<int>(popisovac_));
  popisovac_ = -1;
}

}  // namespace nahodny_playlist::platform
