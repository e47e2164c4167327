// SPDX-License-Identifier: MIT
#include "pamat_mien.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

TEST(PamatMien, KeepsEveryNameWhereItWasAsItGoesOnIntoNewArrays) {
  struct ulozene {
    const char* kde;
    std::string text;
  };
  pamat_mien mena;
  std::vector<ulozene> vsetko;
  const char* koniec = nullptr;  // the end of what was kept last
  int nove = 0;                  // rooms that did not follow what was kept last: new arrays
  // More than the first two arrays (64 KiB and 2 MiB) hold, so that it goes on into a third.
  for (std::size_t k = 0; k < 80000; ++k) {
    char* const miesto = mena.miesto();
    if (miesto != koniec) ++nove;
    // The whole room is written, as the reader does: under AddressSanitizer a room that runs past the end of its
    // array is reported here.
    std::memset(miesto, static_cast<int>('a' + k % 26), pamat_mien::kMiesto);
    const std::size_t kolko = k % (pamat_mien::kMiesto + 1);
    mena.pouzi(kolko);
    vsetko.push_back({miesto, std::string(miesto, kolko)});
    koniec = miesto + kolko;
  }
  EXPECT_EQ(nove, 3) << "a new array only when the one before is full";
  for (std::size_t k = 0; k < vsetko.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(std::string(vsetko[k].kde, vsetko[k].text.size()), vsetko[k].text) << "what was kept has changed";
  }
}

}  // namespace
}  // namespace nahodny_playlist
