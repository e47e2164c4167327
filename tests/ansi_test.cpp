// SPDX-License-Identifier: MIT
// The decoding of the Windows code pages for the console (platform_windows.cpp), with the code page given: the
// Windows build only, its tests run under Wine.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform.h"
#include "vystup_utf16.h"

namespace nahodny_playlist::platform {
namespace {

// Tables of code page, bytes and expected result check the two functions of the decoder from
// dekoder_ansi one at a time, and the last test runs both inside vystup_utf16. There a flush asks
// dlzka_neuplneho_konca how many bytes to hold back and passes the rest to na_utf16, so the two
// must agree on where a character ends.
TEST(DekoderAnsi, ReadsTheLettersOfTheCodePageAndLeavesOutWhatIsNone) {
  struct pripad {
    unsigned int kodova_stranka;
    std::string text;
    std::u16string ocakavane;
    const char* preco;
  };
  // A hex escape runs on through each hex digit after it; "\xC8ierne" works unsplit because i is
  // none.
  const pripad pripady[] = {
      {1250, "\xC8ierne o\xE8i", u"\u010Cierne o\u010Di", "cp1250, as Notepad's ANSI on a Slovak Windows writes it"},
      {1250, "\xC8\xE8\x8D\x9D\x8E\x9E\x8A\x9A\xBC\xBE\xD4\xE1",
       u"\u010C\u010D\u0164\u0165\u017D\u017E\u0160\u0161\u013D\u013E\u00D4\u00E1", "every Slovak letter of cp1250"},
      {1250, "meno: A\r\n", u"meno: A\r\n", "ASCII and line ends as they are"},
      {1252, "\xC8ierne o\xE8i", u"\u00C8ierne o\u00E8i", "the same bytes in cp1252 are other letters"},
      {932, "\x82\xA0\x88\x9F\n", u"\u3042\u4E9C\n", "cp932: two double-byte characters"},
      {932, "x\x88\nA", u"x\nA", "cp932: a lead byte that a line end follows, a character cut in two, is left out"},
      {932, "x\x88", u"x", "cp932: a lead byte at the very end is left out"},
      {932, "\x88\x9F\x88\x9F", u"\u4E9C\u4E9C", "cp932: a second byte that could lead a character does not"},
      {936, "\xD6\xD0\xCE\xC4\n", u"\u4E2D\u6587\n", "cp936: two double-byte characters"},
      {65001, "\xC4\x8C\xC8", u"\u010C", "the UTF-8 code page reads as utf8.h does"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    EXPECT_EQ(dekoder_ansi(p.kodova_stranka).na_utf16(p.text), p.ocakavane);
  }
}

// Lengths follow from pairing bytes from the start of the text, not from the last byte alone: in
// 88 9F the 9F is used up as a second byte, so 0 wait, while in 88 9F 88 the third byte has no
// partner, so 1 waits.
TEST(DekoderAnsi, KeepsBackOnlyALeadByteAtTheVeryEnd) {
  struct pripad {
    unsigned int kodova_stranka;
    std::string text;
    std::size_t dlzka;
    const char* preco;
  };
  const pripad pripady[] = {
      {1250, "abc\xE1", 0, "cp1250 has one byte a letter: nothing waits"},
      {1250, "", 0, "nothing at all"},
      {932, "x\x88", 1, "cp932: a lead byte at the end waits for its second byte"},
      {932, "\x88\x9F", 0, "cp932: a last byte that could lead a character but is a second byte"},
      {932, "\x88\x9F\x88", 1, "cp932: after a whole character, a lead byte"},
      {932, "A\x88\n\x82", 1, "cp932: after a line end, a lead byte"},
      {932, "\x88\n", 0, "cp932: a lead byte before the last line end does not wait"},
      {936, "\xD6\xD0\xCE", 1, "cp936: a lead byte after a whole character"},
      {65001, "a\xC4", 1, "the UTF-8 code page keeps back a cut sequence"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    EXPECT_EQ(dekoder_ansi(p.kodova_stranka).dlzka_neuplneho_konca(p.text), p.dlzka);
  }
}

TEST(DekoderAnsi, TheConsoleStreamKeepsADoubleByteCharacterWhole) {
  std::vector<std::u16string> zapisy;
  vystup_utf16 buffer(
      [&zapisy](std::u16string_view text) {
        // Copied, because the view points into a string local to odovzdaj.
        zapisy.emplace_back(text);
        return true;
      },
      dekoder_ansi(932));
  std::ostream out(&buffer);
  // The flush hands on the 6 bytes of "meno: " and holds back 82, which the next write completes
  // with A0.
  out << "meno: \x82" << std::flush;
  out << "\xA0\n" << std::flush;
  // Here the lead byte stands before a line end, so it is dropped instead of waiting and the line
  // still comes out.
  out << "cut: " << std::string(33, 'x') << "\x88\n" << std::flush;
  std::u16string vsetko;
  // Joined, so that the check does not depend on how many writes carried the text.
  for (const std::u16string& zapis : zapisy) vsetko += zapis;
  EXPECT_EQ(vsetko, u"meno: \u3042\ncut: " + std::u16string(33, u'x') + u"\n");
  EXPECT_TRUE(out.good());
}

}  // namespace
}  // namespace nahodny_playlist::platform
