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

// A stream buffer over `obsah` that hands out at most `kolko` bytes per read (sgetn, the one read the reader
// makes), so that the reader's block is refilled at every place of a file, not only where a whole block ends.
class po_kusoch : public std::streambuf {
 public:
  po_kusoch(std::string_view obsah, std::size_t kolko) : obsah_(obsah), kolko_(kolko) {}

 protected:
  std::streamsize xsgetn(char* ciel, std::streamsize n) override {
    const std::size_t dane = std::min({static_cast<std::size_t>(n), kolko_, obsah_.size()});
    obsah_.copy(ciel, dane);
    obsah_.remove_prefix(dane);
    return static_cast<std::streamsize>(dane);
  }

 private:
  std::string_view obsah_;
  std::size_t kolko_;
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
