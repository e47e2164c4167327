// SPDX-License-Identifier: MIT
#include "velka_pamat.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// Checks that vytvor_pole gives an array writable from its first to its last byte, for sizes on
// both sides of 1 MiB, and that arrays from that size up start on a 2 MiB boundary.
TEST(VelkaPamat, AnArrayHoldsEveryByteAskedForAndALargeOneStartsOnAHugePage) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  struct pripad {
    std::size_t velkost;
    const char* preco;
  };
  const pripad pripady[] = {
      {1, "one byte"},
      {kMiB - 1, "just under the size that gets huge pages"},
      {kMiB, "the smallest array with huge pages: half of one"},
      {kMiB + 1, "a byte more"},
      {2 * kMiB, "one whole huge page"},
      {5 * kMiB + 3, "more than two huge pages and a few bytes"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const pole<char> pamat = vytvor_pole<char>(p.velkost);
    // Every byte is written: under AddressSanitizer an array smaller than asked for is reported here.
    std::memset(pamat.get(), 0x5A, p.velkost);
    EXPECT_EQ(pamat[0], 0x5A);
    EXPECT_EQ(pamat[p.velkost - 1], 0x5A);
    // No alignment is asked of smaller arrays: 1048575 bytes skip this check, while 1048576 need
    // an address divisible by 2097152.
    if (p.velkost >= kMiB) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pamat.get()) % (2 * kMiB), 0u);
    }
  }
}

}  // namespace
}  // namespace nahodny_playlist
