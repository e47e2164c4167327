// SPDX-License-Identifier: MIT
// What must hold for any playlist file whatsoever, checked by the fuzzer and replayed by the tests.
#ifndef NAHODNY_PLAYLIST_FUZZ_KONTROLA_H_
#define NAHODNY_PLAYLIST_FUZZ_KONTROLA_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace nahodny_playlist::fuzz {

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
