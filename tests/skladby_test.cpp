// SPDX-License-Identifier: MIT
#include "skladby.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// A track told apart by its length alone.
track s_dlzkou(std::size_t dlzka) {
  track t;
  t.nastav_data({}, static_cast<std::int32_t>(dlzka));
  return t;
}

TEST(Skladby, EveryTrackStaysInItsPlaceAndTheSongsAfterThemAreEmpty) {
  struct pripad {
    std::size_t najviac;
    std::size_t pridane;
    const char* preco;
  };
  // 2^20, so 3 * kMilion + 7 is 3145735 tracks.
  constexpr std::size_t kMilion = std::size_t{1} << 20;
  const pripad pripady[] = {
      {1, 1, "a list of one"},
      {5, 3, "fewer tracks than the count: the rest are empty"},
      {kMilion, kMilion, "exactly the first array"},
      {3 * kMilion + 7, 3 * kMilion + 7, "past the first array into the second and the third"},
      {2147483647, 5, "the largest count with five tracks"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    skladby zoznam(p.najviac);
    // Lengths start at 1 because an empty track has the length 0: a track that was lost cannot
    // pass for one that was added.
    for (std::size_t k = 0; k < p.pridane; ++k) zoznam.pridaj(s_dlzkou(k + 1));
    EXPECT_EQ(zoznam.pridane(), p.pridane);
    // Gathers millions of comparisons into one assertion.
    bool vsetky_na_mieste = true;
    for (std::size_t k = 0; k < p.pridane; ++k)
      vsetky_na_mieste = vsetky_na_mieste && zoznam[k].dlzka() == std::int32_t(k + 1);
    EXPECT_TRUE(vsetky_na_mieste);
    // Looks at the first place after the added tracks and at the last place of the list: 3 and 4
    // for the case of five.
    for (const std::size_t k : {p.pridane, p.najviac - 1}) {
      // A full list has no empty places: with one track of one, index 1 is outside the list and
      // index 0 is taken.
      if (k < p.pridane || k >= p.najviac) continue;
      SCOPED_TRACE(k);
      EXPECT_EQ(zoznam[k].dlzka(), 0);
      EXPECT_EQ(zoznam[k].interpret(), "");
      EXPECT_EQ(zoznam[k].nazov(), "");
    }
  }
}

}  // namespace
}  // namespace nahodny_playlist
