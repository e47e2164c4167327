// SPDX-License-Identifier: MIT
#include "utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// Checks the UTF-8 test for names and the conversion of text to UTF-16. je_utf8 decides whether a
// name is valid, with one allowance for a name that was cut at its length limit. na_utf16
// converts, and leaves out a sequence that such a cut made incomplete.
TEST(JeUtf8, AcceptsUtf8AndRefusesEverythingElse) {
  struct pripad {
    std::string text;
    // Whether the name was cut at the limit. It excuses an incomplete sequence at the very end and
    // nothing else: "A\xC4" passes with true and fails with false.
    bool orezany;
    bool platny;
    const char* preco;
  };
  // After E0 the second byte must be A0 to BF, so no third byte could complete E0 80 and a cut
  // does not excuse it. The literal "\xC4" "A" is in two parts because a hex escape would
  // otherwise take the A as another digit.
  const pripad pripady[] = {
      {"Artist A", false, true, "ASCII only"},
      {"", false, true, "an empty name"},
      {"\xC4\x8Cierne o\xC4\x8Di", false, true, "Slovak letters of two bytes"},
      {"\xC4\xBD\x75\x62\x6F\x6D\xC3\xAD\x72 \xC5\xA0\x74\xC3\xBA\x72", false, true, "more Slovak letters"},
      {"\xE2\x82\xAC \xF0\x9F\x8E\xB5", false, true, "three and four bytes: the euro sign, a note"},
      {"\xEF\xBB\xBF", false, true, "the byte order mark inside a name is a character"},
      {"\xC8ierne o\xE8i", false, false, "cp1250: a lead byte followed by ASCII"},
      {"mal\xFD", true, false, "at the end of a cut name, a byte that leads no sequence"},
      {"\x80", false, false, "a continuation byte alone"},
      {"\xFF", false, false, "a byte that UTF-8 never has"},
      {"A\xC4", true, true, "a sequence cut short by the limit of the name"},
      {"A\xE2\x82", true, true, "three bytes cut after two by the limit"},
      {"A\xC4", false, false, "a sequence cut short where no limit cut the name"},
      {"\xC4"
       "A",
       true, false, "a cut sequence counts only at the very end"},
      {"\xC0\xAF", false, false, "an overlong form of '/'"},
      {"\xC1\xBF", false, false, "an overlong form of two bytes"},
      {"\xE0\x80\xAF", false, false, "an overlong form of three bytes"},
      {"\xE0\x80", true, false, "an overlong form cut short is refused all the same"},
      {"\xF0\x80\x80\xAF", false, false, "an overlong form of four bytes"},
      {"\xED\xA0\x80", false, false, "a surrogate, U+D800"},
      {"\xED\xBF\xBF", false, false, "a surrogate, U+DFFF"},
      {"\xED\x9F\xBF", false, true, "U+D7FF, just below the surrogates"},
      {"\xF4\x8F\xBF\xBF", false, true, "U+10FFFF, the last code point"},
      {"\xF4\x90\x80\x80", false, false, "past U+10FFFF"},
      {"\xF5\x80\x80\x80", false, false, "a lead byte past U+10FFFF"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    EXPECT_EQ(je_utf8(p.text, p.orezany), p.platny);
  }
}

TEST(NaUtf16, TheCharactersOfValidUtf8) {
  struct pripad {
    std::string text;
    std::u16string ocakavane;
    const char* preco;
  };
  // U+1F3B5 less 0x10000 is 0xF3B5; its upper ten bits give D83C and its lower ten DFB5. An
  // incomplete sequence leaves no replacement character, and the line end that interrupts it must
  // survive.
  const pripad pripady[] = {
      {"meno: A\n", u"meno: A\n", "ASCII as it is"},
      {"\xC4\x8Cierne o\xC4\x8Di", u"\u010Cierne o\u010Di", "two-byte letters"},
      {"\xE2\x82\xAC", u"\u20AC", "three bytes"},
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5", "four bytes become a surrogate pair"},
      {"ab\xC4\nc", u"ab\nc", "a sequence cut short before a line end is left out"},
      {"ab\xE2\x82\nc", u"ab\nc", "a three-byte sequence cut after two is left out whole"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    EXPECT_EQ(na_utf16(p.text), p.ocakavane);
  }
}

}  // namespace
}  // namespace nahodny_playlist
