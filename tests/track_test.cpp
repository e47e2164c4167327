// SPDX-License-Identifier: MIT
#include "track.h"

#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// Checks the text a track writes for itself: two labelled names, its length as minutes and
// seconds, and an empty line. This helper collects what vypis_udaje sends to a stream, so the
// cases can compare whole records as strings. skladba_s_menami builds the track together with the
// storage its names point into.
std::string vypis(const track& skladba) {
  std::ostringstream out;
  skladba.vypis_udaje(out);
  return out.str();
}

// A track with the store its names live in, as a playlist keeps them.
struct skladba_s_menami {
  skladba_s_menami(std::string_view interpret, std::string_view nazov, std::int32_t dlzka) {
    int kolkate = 0;
    // The callback gets only a destination, so the two names are told apart by call order: the
    // first call copies interpret, a later one nazov. The meno it returns points at the copied
    // bytes and carries their size, so no terminator is needed.
    skladba.nastav_data(mena.uloz([&](char* ciel) {
      const std::string_view text = kolkate++ == 0 ? interpret : nazov;
      std::memcpy(ciel, text.data(), text.size());
      return meno{{ciel, text.size()}};
    }),
                        dlzka);
  }

  // Declared before skladba so that it is destroyed after it: the track's names point into this
  // storage.
  pamat_mien mena;
  track skladba;
};

TEST(DlzkaSkladby, MinutesAndSecondsAsSignedDivision) {
  struct pripad {
    std::int32_t sekundy;
    const char* ocakavane;
    const char* preco;
  };
  // Division truncates toward zero and the remainder takes the sign of the dividend: -75 / 60 is
  // -1 and -75 % 60 is -15. For -2147483639 the parts are -35791393 and -59, 13 characters, one
  // more than INT32_MIN gives.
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
    const skladba_s_menami s("A", "B", p.sekundy);
    EXPECT_EQ(vypis(s.skladba),
              "meno interpreta: A\nmeno pesnicky: B\ndlzka skladby: " + std::string(p.ocakavane) + "\n\n");
  }
}

TEST(VypisUdaje, WritesThreeLabelledLinesAndAnEmptyLine) {
  const skladba_s_menami s("Artist A", "Song A", 185);
  EXPECT_EQ(vypis(s.skladba),
            "meno interpreta: Artist A\n"
            "meno pesnicky: Song A\n"
            "dlzka skladby: 3:5\n"
            "\n");
}

TEST(VypisUdaje, NamesGoOutByteForByte) {
  struct pripad {
    std::string interpret;
    std::string nazov;
    const char* preco;
  };
  // The NUL case passes its length explicitly, because a string built from the bare literal would
  // end before the NUL.
  const pripad pripady[] = {
      {"", "", "an empty name leaves the label and its blank"},
      {"  Artist ", "\tSong  ", "blanks at either end are kept"},
      {std::string("A\0B", 3), "\xE9\xFF\x80", "a NUL byte and bytes over 127"},
      {"A\rB", "x", "a lone CR inside a name"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const skladba_s_menami s(p.interpret, p.nazov, 59);
    EXPECT_EQ(vypis(s.skladba),
              "meno interpreta: " + p.interpret + "\nmeno pesnicky: " + p.nazov + "\ndlzka skladby: 0:59\n\n");
  }
}

TEST(VypisUdaje, TheLongestRecordIsWrittenWhole) {
  // Two names at the limit and the longest length text: the most a record takes.
  const std::string interpret(kMaxDlzkaMena, 'i');
  const std::string nazov(kMaxDlzkaMena, 'p');
  const skladba_s_menami s(interpret, nazov, -2147483639);
  const std::string ocakavane =
      "meno interpreta: " + interpret + "\nmeno pesnicky: " + nazov + "\ndlzka skladby: -35791393:-59\n\n";
  EXPECT_EQ(vypis(s.skladba), ocakavane);
  // zapis_udaje is given no buffer size and returns the position after its last byte, so the
  // difference is the record's length: 64 bytes besides the two names.
  std::string zapis(track::kNajdlhsiZapis, '\0');
  EXPECT_EQ(s.skladba.zapis_udaje(zapis.data()) - zapis.data(), static_cast<std::ptrdiff_t>(ocakavane.size()));
}

TEST(VypisUdaje, DefaultTrackIsEmptyWithZeroLength) {
  EXPECT_EQ(vypis(track{}), "meno interpreta: \nmeno pesnicky: \ndlzka skladby: 0:0\n\n");
}

}  // namespace
}  // namespace nahodny_playlist
