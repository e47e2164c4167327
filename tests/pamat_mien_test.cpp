// SPDX-License-Identifier: MIT
#include "pamat_mien.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// Keeps two names as the reader hands them over: each written whole at the address the store gives, as the
// reader writes a name (all kMaxDlzkaMena bytes of its room, whatever the name's length), with its cut flag.
mena_skladby uloz(pamat_mien& mena, const meno& interpret, const meno& nazov) {
  int kolkate = 0;
  return mena.uloz([&](char* ciel) {
    const meno& m = kolkate++ == 0 ? interpret : nazov;
    std::memset(ciel, '#', kMaxDlzkaMena);
    std::memcpy(ciel, m.text.data(), m.text.size());
    return meno{{ciel, m.text.size()}, m.orezane};
  });
}

TEST(PamatMien, GivesBackBothNamesAndWhichOneTheReaderCut) {
  const std::string plne_i(kMaxDlzkaMena, 'i');
  const std::string plne_n(kMaxDlzkaMena, 'n');
  struct pripad {
    meno interpret;
    meno nazov;
    const char* preco;
  };
  const pripad pripady[] = {
      {{"Artist A"}, {"Song A"}, "two short names"},
      {{""}, {"Song A"}, "no performer: the title alone"},
      {{"Artist A"}, {""}, "no title"},
      {{""}, {""}, "no names at all"},
      {{plne_i}, {plne_n}, "both at the limit"},
      {{plne_i, true}, {plne_n}, "the reader cut the performer's name"},
      {{plne_i}, {plne_n, true}, "the reader cut the title"},
      {{plne_i, true}, {plne_n, true}, "the reader cut both"},
  };
  pamat_mien mena;
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    const mena_skladby ulozene = uloz(mena, p.interpret, p.nazov);
    EXPECT_EQ(ulozene.dlzky.interpret(ulozene.zaciatok), p.interpret.text);
    EXPECT_EQ(ulozene.dlzky.nazov(ulozene.zaciatok), p.nazov.text);
    EXPECT_EQ(ulozene.dlzky.interpret_orezany(), p.interpret.orezane);
    EXPECT_EQ(ulozene.dlzky.nazov_orezany(), p.nazov.orezane);
  }
  const dlzky_mien prazdne;
  EXPECT_EQ(prazdne.interpret(""), "");
  EXPECT_EQ(prazdne.nazov(""), "");
}

TEST(PamatMien, KeepsEveryNameWhereItWasAsItGoesOnIntoNewArrays) {
  struct ulozene {
    mena_skladby mena;
    std::string interpret;
    std::string nazov;
  };
  pamat_mien mena;
  std::vector<ulozene> vsetko;
  const char* koniec = nullptr;  // the end of what was kept last
  // The bytes kept in each array, in turn: a song whose names do not follow what was kept last starts a new one.
  std::vector<std::size_t> v_poli;
  // Enough names to go on into a third array. Every length of both names comes up, and under AddressSanitizer a
  // name written past the end of its array is reported.
  for (std::size_t k = 0; k < 80000; ++k) {
    const std::string interpret(k % (kMaxDlzkaMena + 1), static_cast<char>('a' + k % 26));
    const std::string nazov((k / (kMaxDlzkaMena + 1)) % (kMaxDlzkaMena + 1), static_cast<char>('A' + k % 26));
    const mena_skladby m = uloz(mena, {interpret}, {nazov});
    if (m.zaciatok != koniec) v_poli.push_back(0);
    koniec = m.zaciatok + interpret.size() + nazov.size();
    v_poli.back() += interpret.size() + nazov.size();
    vsetko.push_back({m, interpret, nazov});
  }
  ASSERT_GE(v_poli.size(), 3U) << "the names stay in two arrays: the test shows less than it says";
  // A few arrays, not one a song or a few songs: each array that a later one follows holds more than the one
  // before it.
  for (std::size_t k = 1; k + 1 < v_poli.size(); ++k) {
    EXPECT_GT(v_poli[k], v_poli[k - 1]) << "array " << k;
  }
  for (std::size_t k = 0; k < vsetko.size(); ++k) {
    SCOPED_TRACE(k);
    const mena_skladby& m = vsetko[k].mena;
    ASSERT_EQ(m.dlzky.interpret(m.zaciatok), vsetko[k].interpret) << "what was kept has changed";
    ASSERT_EQ(m.dlzky.nazov(m.zaciatok), vsetko[k].nazov) << "what was kept has changed";
  }
}

}  // namespace
}  // namespace nahodny_playlist
