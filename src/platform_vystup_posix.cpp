// SPDX-License-Identifier: MIT
// The standard output and error on POSIX systems: written with the system's calls, each text whole.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// Writes all `dlzka` bytes of `text` to `popisovac`. A descriptor left non-blocking by an earlier program (a
// terminal, a pipe whose reader set O_NONBLOCK) that has no room now is waited on until it has; its file status
// flags stay as they are. Returns false at the first real failure (a full disk, a closed descriptor, EPIPE with
// SIGPIPE ignored).
bool zapis_cele(int popisovac, const char* text, std::size_t dlzka) {
  while (dlzka > 0) {
    const ssize_t zapisane = ::write(popisovac, text, dlzka);
    if (zapisane > 0) {
      text += zapisane;
      dlzka -= static_cast<std::size_t>(zapisane);
    } else if (zapisane < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd miesto{popisovac, POLLOUT, 0};
      // EINTR is the standard's to allow: no handler runs while the program writes.
      if (::poll(&miesto, 1, -1) < 0 && errno != EINTR) return false;
    } else if (zapisane == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

// The standard output as std::cout writes it: a buffer of its own, written out whole when it is full, when it is
// flushed and, on a terminal, at each line end, as the C library does. A text as large as the buffer goes out
// directly. After the first failed write every write fails, so the listing stops there.
class standardny_vystup : public std::streambuf {
 public:
  explicit standardny_vystup(bool po_riadkoch) : po_riadkoch_(po_riadkoch) {}

 protected:
  // The stream has no put area of its own: every character and text comes here.
  int_type overflow(int_type znak) override {
    if (traits_type::eq_int_type(znak, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
    const char c = traits_type::to_char_type(znak);
    return xsputn(&c, 1) == 1 ? znak : traits_type::eof();
  }

  std::streamsize xsputn(const char* text, std::streamsize kolko) override {
    const auto dlzka = static_cast<std::size_t>(kolko);
    if (zlyhal_ || (plne_ + dlzka > sizeof buf_ && !vyprazdni())) return 0;
    if (dlzka >= sizeof buf_) return zapis(text, dlzka) ? kolko : 0;
    std::memcpy(buf_ + plne_, text, dlzka);
    plne_ += dlzka;
    if (po_riadkoch_ && std::memchr(text, '\n', dlzka) != nullptr && !vyprazdni()) return 0;
    return kolko;
  }

  int sync() override { return vyprazdni() ? 0 : -1; }

 private:
  bool zapis(const char* text, std::size_t dlzka) {
    if (!zlyhal_ && !zapis_cele(STDOUT_FILENO, text, dlzka)) zlyhal_ = true;
    return !zlyhal_;
  }

  bool vyprazdni() {
    const bool zapisane = zapis(buf_, plne_);
    plne_ = 0;
    return zapisane;
  }

  char buf_[std::size_t{1} << 12] = {};
  std::size_t plne_ = 0;  // bytes of buf_ not yet written
  bool po_riadkoch_;
  bool zlyhal_ = false;
};

}  // namespace

void nastav_vystup() {
  // Never destroyed: std::cout is flushed once more after every static object made in main is gone.
  alignas(standardny_vystup) static unsigned char miesto[sizeof(standardny_vystup)];
  // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
  static auto* const vystup = new (miesto) standardny_vystup(::isatty(STDOUT_FILENO) != 0);
  std::cout.rdbuf(vystup);
}

void vypis_chybu(const char* sprava) { static_cast<void>(zapis_cele(STDERR_FILENO, sprava, std::strlen(sprava))); }

}  // namespace nahodny_playlist::platform
