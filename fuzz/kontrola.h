// SPDX-License-Identifier: MIT
// What must hold for any playlist file whatsoever, checked by the fuzzer and replayed by the tests.
#ifndef NAHODNY_PLAYLIST_FUZZ_KONTROLA_H_
#define NAHODNY_PLAYLIST_FUZZ_KONTROLA_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

namespace nahodny_playlist::fuzz {

// A stream buffer over `obsah` that hands out at most `kolko` bytes per read, so that the reader's block is
// refilled at every place of a file, not only where a whole block ends. A byte read one at a time (sgetc,
// sbumpc) comes from a read area of that one byte, which a read of several bytes hands out first.
class po_kusoch : public std::streambuf {
 public:
  po_kusoch(std::string_view obsah, std::size_t kolko) : obsah_(obsah), kolko_(kolko) {}

 protected:
  std::streamsize xsgetn(char* ciel, std::streamsize n) override {
    const std::size_t chce = std::min(static_cast<std::size_t>(n), kolko_);
    std::size_t dane = 0;
    if (dane < chce && gptr() < egptr()) {
      ciel[dane++] = *gptr();
      gbump(1);
    }
    const std::size_t z_obsahu = std::min(chce - dane, obsah_.size());
    obsah_.copy(ciel + dane, z_obsahu);
    obsah_.remove_prefix(z_obsahu);
    return static_cast<std::streamsize>(dane + z_obsahu);
  }
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (obsah_.empty()) return traits_type::eof();
    znak_ = obsah_.front();
    obsah_.remove_prefix(1);
    setg(&znak_, &znak_, &znak_ + 1);
    return traits_type::to_int_type(znak_);
  }

 private:
  std::string_view obsah_;
  std::size_t kolko_;
  char znak_ = 0;  // the read area of a byte read one at a time
};

// Files whose count is larger than this are left alone: a large count only takes time to list.
inline constexpr std::int32_t kMaxPocet = 2000;

// Reads `obsah` as a playlist file, orders and lists it, and checks that the run ends with status 0 or 1,
// that a listing holds exactly the count's songs, that no name is longer than the limit or holds a line
// end, and that the order is a permutation; and that a stream which gives a few bytes at a time lists the
// same bytes, and a reader with a block of a few dozen bytes reads the same songs, as the reader with its usual
// block. Returns what went wrong, or an empty text.
std::string skontroluj(std::string_view obsah);

}  // namespace nahodny_playlist::fuzz

#endif  // NAHODNY_PLAYLIST_FUZZ_KONTROLA_H_
