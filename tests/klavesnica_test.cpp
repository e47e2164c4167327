// SPDX-License-Identifier: MIT
#include "klavesnica.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// The answers as letters, written by hand in the tables: c part of a key, K the key complete, M complete unless
// more has come with it, Z a paste begun, p part of a paste, E its end.
char pismeno(odpoved o) {
  switch (o) {
    case odpoved::cast_klavesu:
      return 'c';
    case odpoved::klaves:
      return 'K';
    case odpoved::klaves_mozno_dalej:
      return 'M';
    case odpoved::zaciatok_prilepenia:
      return 'Z';
    case odpoved::prilepenie:
      return 'p';
    case odpoved::koniec_prilepenia:
      return 'E';
  }
  return '?';
}

// Feeds `casti` in turn, kPauzaKlavesuMs passing between two of them (uplynul_cas); the answers, a '|' for each
// pause.
std::string odpovede(const std::vector<std::string>& casti, bool utf8) {
  klavesnica k(utf8);
  std::string vysledok;
  for (std::size_t i = 0; i < casti.size(); ++i) {
    if (i > 0) {
      k.uplynul_cas();
      vysledok += '|';
    }
    for (const char c : casti[i]) vysledok += pismeno(k.prijmi(static_cast<unsigned char>(c)));
  }
  return vysledok;
}

struct pripad {
  std::vector<std::string> casti;
  std::string odpovede;
  const char* preco;
  bool utf8 = true;
};

TEST(Klavesnica, TellsAfterEachByteWhatTheKeySoFarIs) {
  const std::string dlhe_csi = "\x1b[" + std::string(40, '1') + ";2;3;4;5;6;7;8;9;10;11;12;13;14;15m";
  const pripad pripady[] = {
      {{"q"}, "K", "a letter"},
      {{"qq"}, "KK", "two letters are two keys"},
      {{"\r"}, "K", "Enter"},
      {{"\x7f"}, "K", "Backspace"},
      {{"\x03"}, "K", "a control character"},
      {{"\x1b", "x"}, "c|K", "ESC alone ends with the pause; the next byte is a key of its own"},
      {{"\x1b", "\x1b[A"}, "c|ccK", "ESC alone, then an arrow"},
      {{"\x1bx"}, "cK", "Alt and a letter"},
      {{"\x1b\x1b", "x"}, "cc|K", "Alt and Escape"},
      {{"\x1b[A"}, "ccK", "an arrow"},
      {{"\x1b[Aq"}, "ccKK", "an arrow, then a letter: the letter is the next key"},
      {{"\x1bOP"}, "ccK", "F1 as SS3"},
      {{"\x1b[15~"}, "ccccK", "F5: a parameter"},
      {{"\x1b[1;5C"}, "cccccK", "Ctrl and an arrow: two parameters"},
      {{"\x1b[?1;2c"}, "ccccccK", "a private parameter"},
      {{"\x1b[ q"}, "cccK", "an intermediate byte"},
      {{dlhe_csi}, std::string(dlhe_csi.size() - 1, 'c') + "K", "a CSI of 75 parameter bytes is one key"},
      {{"\x1b[[A"}, "cccK", "the Linux console's F1"},
      {{"\x1b[[E"}, "cccK", "the Linux console's F5"},
      {{"\x1b[[Ax"}, "cccKK", "the Linux console's F1 then a letter"},
      {{"\x1b\x1b[A"}, "cccK", "Alt and an arrow"},
      {{"\x1b\x1bOP"}, "cccK", "Alt and F1 as SS3"},
      {{"\x1b\x1b[15~"}, "cccccK", "Alt and F5"},
      {{"\x1b[1", "~"}, "ccc|K", "a CSI whose rest does not come in time ends with the pause"},
      {{"\x1b[1\x01q"}, "cccKK", "a control character inside a CSI ends it with it"},
      {{"\xc3\xa9"}, "cK", "e acute: two bytes"},
      {{"\xc3\xa9q"}, "cKK", "e acute, then a letter"},
      {{"\xe2\x82\xac"}, "ccM", "the euro sign: three bytes, a symbol that may go on"},
      {{"\xe4\xb8\xad"}, "ccK", "a CJK ideograph: three bytes"},
      {{"\xf0\x9f\x8e\xb5"}, "cccM", "a note: four bytes, an emoji"},
      {{"\x1b\xc3\xa9"}, "ccK", "Alt and e acute, as VTE and Konsole send it"},
      {{"\x1b\xc4\xbe"}, "ccK", "Alt and l caron"},
      {{"\x1b\xc5\xa1q"}, "ccKK", "Alt and s caron, then a letter"},
      {{"\x1b\xe2\x82\xac"}, "cccM", "Alt and the euro sign"},
      {{"\xf0\x9f\x87\xb8\xf0\x9f\x87\xb0"}, "cccccccK", "a flag: two regional indicators"},
      {{"\xf0\x9f\x87\xb8", "q"}, "cccc|K", "a regional indicator whose second does not come in time"},
      {{"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"}, "cccMcccM", "a thumb with a skin tone"},
      {{"\xe2\x9d\xa4\xef\xb8\x8f"}, "ccMccM", "a heart with the variation selector for emoji"},
      {{"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x92\xbb"}, "cccMccccccM", "a man, a joiner, a laptop"},
      {{"\xf0\x9f\x91\xa8\xe2\x80\x8d", "q"}, "cccMccc|K", "a joiner whose character does not come in time"},
      {{"\xf0\x9f\x91\x8dq"}, "cccMK", "an emoji with a letter in the same piece: taken with it"},
      {{"\xe2\x82\xac\xc3\xa9"}, "ccMKK", "the euro sign with e acute in the same piece: taken with it"},
      {{"\x80q"}, "KK", "a continuation byte alone is a key"},
      {{"\xc0\xaf"}, "KK", "C0 leads no character: a byte of its own"},
      {{"\xc1"}, "K", "C1 leads no character"},
      {{"\xf5"}, "K", "F5 leads no character"},
      {{"\xff"}, "K", "FF leads no character"},
      {{"\xc3q"}, "cK", "a lead byte and a letter: the key ends with it"},
      {{"\xc3", "q"}, "c|K", "a lead byte whose continuation does not come in time"},
      {{"\xe0\x80"}, "cK", "E0 80: an overlong form ends the key"},
      {{"\xed\xa0"}, "cK", "ED A0: a surrogate ends the key"},
      {{"\xf0\x80"}, "cK", "F0 80: an overlong form ends the key"},
      {{"\xf4\x90"}, "cK", "F4 90: past U+10FFFF ends the key"},
      {{"\xe2\x82q"}, "ccK", "three bytes cut after two"},
      {{"\xf0\x9f\x8eq"}, "cccK", "four bytes cut after three"},
      {{"\xe9touch"}, "KKKKKK", "ISO-8859-2 e acute is one byte, the next byte the next key", false},
      {{"\x1b\xe9"}, "cK", "Alt and ISO-8859-2 e acute", false},
      {{"\xc3\xa9"}, "KK", "outside UTF-8 two bytes are two keys", false},
      {{"\x1b[200~ab\x1b[201~q"},
       "cccccZ"
       "pp"
       "pppppE"
       "K",
       "a marked paste, then a letter"},
      {{"\x1b[200~\x1b[201~"},
       "cccccZ"
       "pppppE",
       "an empty paste"},
      {{"\x1b[200~\x1b:wq\x1b\x1b[201~"},
       "cccccZ"
       "ppppp"
       "pppppE",
       "ESC inside a paste, right before its end"},
      {{"\x1b[200~\x1b[2\x1b[201~"},
       "cccccZ"
       "ppp"
       "pppppE",
       "a broken partial end, the end right after it"},
      {{"\x1b[200~\x1b[20\x1b[201~"},
       "cccccZ"
       "pppp"
       "pppppE",
       "a partial end broken later"},
      {{"\x1b[200~\x1b[201x\x1b[201~"},
       "cccccZ"
       "pppppp"
       "pppppE",
       "an end broken at its last byte"},
      {{"\x1b[200~\x1b[200~x\x1b[201~"},
       "cccccZ"
       "ppppppp"
       "pppppE",
       "a start marker inside a paste is its text"},
      {{"\x1b[200~a", "b\x1b[201~"},
       "cccccZ"
       "p|p"
       "pppppE",
       "no pause ends a paste"},
      {{"\x1b[201~"}, "cccccK", "an end marker with no paste is a key"},
      {{"\x1b\x1b[200~"}, "ccccccK", "Alt and a start marker is a key"},
      {{"\x1b[1200~"}, "ccccccK", "parameters 1200 are not the start"},
      {{"\x1b[20~"}, "ccccK", "F9, whose parameters begin like the start's"},
      {{"\x1b[2000~"}, "ccccccK", "parameters 2000 are not the start"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    EXPECT_EQ(odpovede(p.casti, p.utf8), p.odpovede);
  }
}

// Each marker whole, and split at each of its bytes: with no pause at the split the answers are those of the
// whole; with the pause, a start cut there is a key that ends at the cut, and each byte after it a key of its
// own, while a paste's end, whose paste no pause ends, comes all the same.
TEST(Klavesnica, EverySplitOfAMarker) {
  const std::string zaciatok = "\x1b[200~";
  const std::string koniec = "\x1b[201~";
  std::vector<pripad> pripady;
  for (std::size_t rez = 1; rez < zaciatok.size(); ++rez) {
    const std::string pred = zaciatok.substr(0, rez);
    const std::string po = zaciatok.substr(rez);
    pripady.push_back({{pred + po}, "cccccZ", "the start whole"});
    // After the pause each byte of the rest ('[', the digits, '~') is a key of its own.
    pripady.push_back(
        {{pred, po}, std::string(rez, 'c') + "|" + std::string(po.size(), 'K'), "the start cut by the pause"});
    const std::string k_pred = koniec.substr(0, rez);
    const std::string k_po = koniec.substr(rez);
    pripady.push_back({{zaciatok + "x" + k_pred, k_po + "q"},
                       "cccccZp" + std::string(rez, 'p') + "|" + std::string(k_po.size() - 1, 'p') + "EK",
                       "the end cut by a pause"});
  }
  for (const pripad& p : pripady) {
    const std::string rez = std::to_string(p.casti.size() == 1 ? 0 : p.casti[0].size());
    SCOPED_TRACE(std::string(p.preco) + ", cut after " + rez);
    EXPECT_EQ(odpovede(p.casti, true), p.odpovede);
  }
}

// The wait reads a paste najviac() bytes at a time: however the paste's bytes lie, no read takes a byte past its
// end, and the end is found.
TEST(Klavesnica, AReadOfAPasteNeverTakesAByteAfterItsEnd) {
  const std::string zaciatok = "\x1b[200~";
  const std::string koniec = "\x1b[201~";
  const struct {
    std::string text;
    const char* preco;
  } pripady[] = {
      {"echo a\recho b\r", "text"},
      {"\x1b\x1b\x1b", "ESCs"},
      {"\x1b[2\x1b[20\x1b[201", "broken ends"},
      {"", "empty"},
      {std::string(5000, 'x') + "\x1b[", "long, with a partial end at its end"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.preco);
    const std::string za = "echo po\r";
    const std::string vstup = zaciatok + p.text + koniec + za;
    klavesnica k(true);
    std::size_t precitane = 0;
    for (; precitane < zaciatok.size(); ++precitane) {
      ASSERT_EQ(k.najviac(), 1u);
      k.prijmi(static_cast<unsigned char>(vstup[precitane]));
    }
    ASSERT_TRUE(k.v_prilepeni());
    bool skoncilo = false;
    while (!skoncilo && precitane < vstup.size()) {
      const std::size_t kus = k.najviac();
      ASSERT_GE(kus, 1u);
      ASSERT_LE(precitane + kus, vstup.size() - za.size()) << "a read past the end, at " << precitane;
      for (std::size_t i = 0; i < kus; ++i) {
        const odpoved o = k.prijmi(static_cast<unsigned char>(vstup[precitane + i]));
        ASSERT_TRUE(o == odpoved::prilepenie || (o == odpoved::koniec_prilepenia && i + 1 == kus));
        skoncilo = o == odpoved::koniec_prilepenia;
      }
      precitane += kus;
    }
    EXPECT_TRUE(skoncilo);
    EXPECT_EQ(vstup.substr(precitane), za) << "what follows the paste is left";
    EXPECT_FALSE(k.v_prilepeni());
    EXPECT_EQ(k.najviac(), 1u);
  }
}

}  // namespace
}  // namespace nahodny_playlist
