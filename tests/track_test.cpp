// SPDX-License-Identifier: MIT
#include "track.h"

#include <climits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

std::string vypis(const track& skladba) {
  std::ostringstream out;
  skladba.vypis_udaje(out);
  return out.str();
}

TEST(DlzkaSkladby, MinutesAndSecondsAsSignedDivision) {
  struct pripad {
    std::int32_t sekundy;
    const char* ocakavane;
    const char* preco;
  };
  const pripad pripady[] = {
      {185, "3:5", "no leading zero on the seconds"},
      {60, "1:0", "a whole minute"},
      {59, "0:59", "under a minute"},
      {0, "0:0", "zero"},
      {3600, "60:0", "no hours"},
      {3725, "62:5", "over an hour"},
      {-75, "-1:-15", "both parts take the sign of the length"},
      {-30, "0:-30", "a negative length under a minute"},
      {INT32_MAX, "35791394:7", "the largest length"},
      {INT32_MIN, "-35791394:-8", "the smallest length does not overflow"},
      {-2147483639, "-35791393:-59", "the longest text a length gives"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    track skladba;
    skladba.nastav_data("A", "B", p.sekundy);
    EXPECT_EQ(vypis(skladba),
              "meno interpreta: A\nmeno pesnicky: B\ndlzka skladby: " + std::string(p.ocakavane) + "\n\n");
  }
}

TEST(VypisUdaje, WritesThreeLabelledLinesAndAnEmptyLine) {
  track skladba;
  skladba.nastav_data("Artist A", "Song A", 185);
  EXPECT_EQ(vypis(skladba),
            "meno interpreta: Artist A\n"
            "meno pesnicky: Song A\n"
            "dlzka skladby: 3:5\n"
            "\n");
}

TEST(VypisUdaje, NamesGoOutByteForByte) {
  struct pripad {
    std::string interpret;
    std::string pesnicka;
    const char* preco;
  };
  const pripad pripady[] = {
      {"", "", "an empty name leaves the label and its blank"},
      {"  Artist ", "\tSong  ", "blanks at either end are kept"},
      {std::string("A\0B", 3), "\xE9\xFF\x80", "a NUL byte and bytes over 127"},
      {"A\rB", "x", "a lone CR inside a name"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    track skladba;
    skladba.nastav_data(p.interpret, p.pesnicka, 59);
    EXPECT_EQ(vypis(skladba),
              "meno interpreta: " + p.interpret + "\nmeno pesnicky: " + p.pesnicka + "\ndlzka skladby: 0:59\n\n");
  }
}

TEST(VypisUdaje, LongNamesAreWrittenWhole) {
  // Names set directly are not bound by the file's limit.
  const std::string dlhe(1000, 'n');
  track skladba;
  skladba.nastav_data(dlhe, dlhe + "!", -2147483647 - 1);
  EXPECT_EQ(vypis(skladba),
            "meno interpreta: " + dlhe + "\nmeno pesnicky: " + dlhe + "!\ndlzka skladby: -35791394:-8\n\n");
}

TEST(VypisUdaje, DefaultTrackIsEmptyWithZeroLength) {
  EXPECT_EQ(vypis(track{}), "meno interpreta: \nmeno pesnicky: \ndlzka skladby: 0:0\n\n");
}

}  // namespace
}  // namespace nahodny_playlist
