// SPDX-License-Identifier: MIT
// Replays the fuzzer's seed corpus and every input it has found a fault with.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "kontrola.h"

namespace nahodny_playlist {
namespace {

namespace fs = std::filesystem;

TEST(FuzzReplay, EveryKnownInputKeepsThePlaylistInvariants) {
  int prehrane = 0;
  for (const char* nazov : {"corpus", "regresie"}) {
    const fs::path priecinok = fs::path(NP_FUZZ_DATA) / nazov;
    if (!fs::exists(priecinok)) continue;
    for (const fs::directory_entry& subor : fs::directory_iterator(priecinok)) {
      SCOPED_TRACE(subor.path().string());
      std::ifstream in(subor.path(), std::ios::binary);
      const std::string obsah{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_EQ(fuzz::skontroluj(obsah), "");
      ++prehrane;
    }
  }
  EXPECT_GT(prehrane, 0) << "the corpus is where it should be";
}

}  // namespace
}  // namespace nahodny_playlist
