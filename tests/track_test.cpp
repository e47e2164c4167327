// SPDX-License-Identifier: MIT
#include "track.h"

#include <climits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

std::string vypis(const track& skladba) {
  std::ostringstream out;
  skladba.vypis_udaje(out);
  return out.str();
}

// A track with the memory its names live in, as a playlist keeps them: the title right after the performer.
struct skladba_s_menami {
  skladba_s_menami(std::string_view interpret, std::string_view pesnicka, std::int32_t dlzka)
      : mena(std::string(interpret) + std::string(pesnicka)) {
    skladba.nastav_data({{mena.data(), interpret.size()}}, {{mena.data() + interpret.size(), pesnicka.size()}}, dlzka);
  }
  skladba_s_menami(const skladba_s_menami&) = delete;
  skladba_s_menami& operator=(const skladba_s_menami&) = delete;

  std::string mena;
  track skladba;
};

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
    const skladba_s_menami s(p.interpret, p.pesnicka, 59);
    EXPECT_EQ(vypis(s.skladba),
              "meno interpreta: " + p.interpret + "\nmeno pesnicky: " + p.pesnicka + "\ndlzka skladby: 0:59\n\n");
  }
}

TEST(VypisUdaje, TheLongestRecordIsWrittenWhole) {
  // Two names at the limit and the longest length text: the most a record takes.
  const std::string interpret(kMaxDlzkaMena, 'i');
  const std::string pesnicka(kMaxDlzkaMena, 'p');
  const skladba_s_menami s(interpret, pesnicka, -2147483639);
  const std::string ocakavane =
      "meno interpreta: " + interpret + "\nmeno pesnicky: " + pesnicka + "\ndlzka skladby: -35791393:-59\n\n";
  EXPECT_EQ(vypis(s.skladba), ocakavane);
  std::string zapis(track::kNajdlhsiZapis, '\0');
  EXPECT_EQ(s.skladba.zapis_udaje(zapis.data()) - zapis.data(), static_cast<std::ptrdiff_t>(ocakavane.size()));
}

TEST(VypisUdaje, DefaultTrackIsEmptyWithZeroLength) {
  EXPECT_EQ(vypis(track{}), "meno interpreta: \nmeno pesnicky: \ndlzka skladby: 0:0\n\n");
}

TEST(NastavData, TheTitleMustFollowThePerformerAndNamesHaveALimit) {
  const std::string mena = "ArtistSong";
  const std::string dlhe(kMaxDlzkaMena + 1, 'n');
  struct pripad {
    std::string_view interpret;
    std::string_view pesnicka;
    bool platne;
    const char* preco;
  };
  const pripad pripady[] = {
      {{mena.data(), 6}, {mena.data() + 6, 4}, true, "the title right after the performer"},
      {{}, {mena.data(), 4}, true, "no performer: the title alone"},
      {{mena.data(), 6}, {}, true, "no title"},
      {{mena.data() + 6, 4}, {mena.data(), 6}, false, "the title before the performer"},
      {{mena.data(), 5}, {mena.data() + 6, 4}, false, "a gap between the two"},
      {{dlhe.data(), kMaxDlzkaMena}, {}, true, "a name at the limit"},
      {{dlhe.data(), dlhe.size()}, {}, false, "a performer over the limit"},
      {{}, {dlhe.data(), dlhe.size()}, false, "a title over the limit"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    track skladba;
    if (p.platne) {
      skladba.nastav_data({p.interpret}, {p.pesnicka}, 1);
      EXPECT_EQ(skladba.interpret(), p.interpret);
      EXPECT_EQ(skladba.pesnicka(), p.pesnicka);
    } else {
      EXPECT_THROW(skladba.nastav_data({p.interpret}, {p.pesnicka}, 1), std::invalid_argument);
      EXPECT_EQ(vypis(skladba), vypis(track{})) << "a refused track stays as it was";
    }
  }
}

TEST(NastavData, KeepsWhichNameTheReaderCutBesideBothNames) {
  const std::string interpret(kMaxDlzkaMena, 'i');
  const std::string pesnicka(kMaxDlzkaMena, 'p');
  const std::string mena = interpret + pesnicka;
  for (const bool prvy : {false, true}) {
    for (const bool druhy : {false, true}) {
      SCOPED_TRACE(std::to_string(prvy) + std::to_string(druhy));
      track skladba;
      skladba.nastav_data({{mena.data(), kMaxDlzkaMena}, prvy}, {{mena.data() + kMaxDlzkaMena, kMaxDlzkaMena}, druhy},
                          61);
      EXPECT_EQ(skladba.interpret_orezany(), prvy);
      EXPECT_EQ(skladba.pesnicka_orezana(), druhy);
      EXPECT_EQ(vypis(skladba),
                "meno interpreta: " + interpret + "\nmeno pesnicky: " + pesnicka + "\ndlzka skladby: 1:1\n\n");
    }
  }
}

}  // namespace
}  // namespace nahodny_playlist
