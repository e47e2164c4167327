// SPDX-License-Identifier: MIT
#include "vystup_utf16.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// The stream over a console that records every write, or refuses one of them.
struct konzola {
  // One element for each accepted write, so the tests can check where the text was divided as well
  // as what it says.
  std::vector<std::u16string> zapisy;
  std::size_t zlyha = SIZE_MAX;  // this write alone (counted from 0) fails
  std::size_t pokusy = 0;
  // The callback captures this, so a konzola must stay where it was built. The fields it uses
  // stand above buffer and therefore outlive it. A refused write counts in pokusy but leaves
  // nothing in zapisy.
  vystup_utf16 buffer{[this](std::u16string_view text) {
    if (pokusy++ == zlyha) return false;
    zapisy.emplace_back(text);
    return true;
  }};
  std::ostream out{&buffer};

  std::u16string vsetko() const {
    std::u16string text;
    for (const std::u16string& zapis : zapisy) text += zapis;
    return text;
  }
};

TEST(VystupUtf16, HandsOnWholeCharactersAtLineEndsAndFlushes) {
  konzola k;
  k.out << "meno: \xC4\x8C";
  EXPECT_TRUE(k.zapisy.empty()) << "nothing before the line ends";
  // The line end releases the whole line in one write, including the start held from the previous
  // call; "na" after it stays behind until the flush.
  k.out << "ierne\nna";
  ASSERT_EQ(k.zapisy.size(), 1U);
  EXPECT_EQ(k.zapisy[0], u"meno: \u010Cierne\n");
  k.out.flush();
  EXPECT_EQ(k.vsetko(), u"meno: \u010Cierne\nna") << "a flush hands on what waits";
  EXPECT_TRUE(k.out.good());
}

TEST(VystupUtf16, ACharacterSplitBetweenWritesAndAFlushIsKeptWhole) {
  struct pripad {
    std::vector<std::string> kusy;  // written one by one, each followed by a flush
    std::u16string ocakavane;
    const char* preco;
  };
  // A flush in the middle of a character hands on what is complete and keeps the lead bytes for
  // the next write. In the last case it passes "a" and holds C4; "b" cannot continue C4, so that
  // byte is dropped and "b" itself is kept.
  const pripad pripady[] = {
      {{"o\xC4", "\x8Di\n"}, u"o\u010Di\n", "a two-byte letter split after its first byte"},
      {{"\xE2", "\x82", "\xAC\n"}, u"\u20AC\n", "a three-byte sign split twice"},
      {{"\xF0\x9F\x8E", "\xB5\n"}, u"\U0001F3B5\n", "four bytes split after three"},
      {{"a\xC4", "b\n"}, u"ab\n", "a lead byte that no continuation follows is left out, not held for ever"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    konzola k;
    for (const std::string& kus : p.kusy) k.out.write(kus.data(), static_cast<std::streamsize>(kus.size())).flush();
    EXPECT_EQ(k.vsetko(), p.ocakavane);
    EXPECT_TRUE(k.out.good());
  }
}

TEST(VystupUtf16, AFailedWriteLosesItsTextMakesTheStreamBadAndNoPieceFollowsIt) {
  // 24577 units, enough for four pieces, so that pieces remain to be written after the second one
  // fails.
  const std::string dlhy_riadok = std::string(3 * vystup_utf16::kNajviacZnakov, 'a') + "\n";
  struct pripad {
    std::size_t zlyha;                    // the write that fails, counted from 0; the others succeed
    std::function<void(konzola&)> zapis;  // what is written
    std::u16string zapisane;              // what reaches the console
    bool zly;                             // whether the stream goes bad
    const char* preco;
  };
  const pripad pripady[] = {
      {0, [](konzola& k) { k.out << "a line\n"; }, u"", true, "a line written in one piece"},
      {0, [](konzola& k) { k.out.put('a').put('\n'); }, u"", true, "a line written a byte at a time"},
      {0, [](konzola& k) { k.out.write("no line end", 11).flush(); }, u"", true, "a flush"},
      {0,
       [](konzola& k) {
         // Write 0 loses "lost\n", and the four bytes of "rest" stay in the buffer, hence the
         // result 4. The calls go to the buffer directly, past the ostream that would set badbit,
         // so the stream stays good and pubsync sends "rest" as write 1.
         EXPECT_EQ(k.buffer.sputn("lost\nrest", 9), 4) << "only the bytes it still holds count as taken";
         k.buffer.pubsync();
       },
       u"rest", false, "the text after the failed line still goes out with the next write"},
      {1, [&](konzola& k) { k.out << dlhy_riadok; }, std::u16string(vystup_utf16::kNajviacZnakov, u'a'), true,
       "a long line: the pieces after the failed one are not written"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    konzola k;
    k.zlyha = p.zlyha;
    p.zapis(k);
    EXPECT_EQ(k.vsetko(), p.zapisane);
    EXPECT_EQ(k.out.bad(), p.zly);
  }
}

TEST(VystupUtf16, WritesInPiecesOfAtMost8192UnitsThatKeepSurrogatePairsWhole) {
  constexpr std::size_t kKus = vystup_utf16::kNajviacZnakov;
  static_assert(kKus == 8192);
  const std::string nota = "\xF0\x9F\x8E\xB5";  // U+1F3B5, a surrogate pair in UTF-16
  struct pripad {
    std::string text;
    std::vector<std::size_t> dlzky;  // of the writes, in UTF-16 units
    const char* preco;
  };
  // With 8191 letters before the note, a cut at 8192 would divide its pair, so the first piece
  // stops at 8191 and the next holds the pair and the line end, 3 units. With 8190 letters the
  // pair ends exactly at 8192 and only the line end is left.
  const pripad pripady[] = {
      {std::string(kKus - 1, 'a') + "\n", {kKus}, "one line of exactly one piece"},
      {std::string(kKus, 'a') + "\n", {kKus, 1}, "one unit more"},
      {std::string(3 * kKus + 5, 'a') + "\n", {kKus, kKus, kKus, 6}, "a long line"},
      {std::string(kKus - 1, 'a') + nota + "\n", {kKus - 1, 3}, "a pair across the end of a piece moves whole"},
      {std::string(kKus - 2, 'a') + nota + "\n", {kKus, 1}, "a pair that ends a piece stays in it"},
      {std::string(kKus, '\n'), {kKus}, "many short lines in one write"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    konzola k;
    // One write without a flush: each text ends with a line end, which is enough to send out all
    // of it.
    k.out.write(p.text.data(), static_cast<std::streamsize>(p.text.size()));
    std::vector<std::size_t> dlzky;
    for (const std::u16string& zapis : k.zapisy) dlzky.push_back(zapis.size());
    EXPECT_EQ(dlzky, p.dlzky);
    std::u16string ocakavane;
    // Widening byte by byte is right for ASCII only, so a text with the note gets its expected
    // value rebuilt below. The note's byte offset serves as the number of letters before it, since
    // each of them is one byte.
    for (const char c : p.text) ocakavane += static_cast<char16_t>(c);
    if (p.text.find(nota) != std::string::npos) {
      ocakavane = std::u16string(p.text.find(nota), u'a') + u"\U0001F3B5\n";
    }
    EXPECT_EQ(k.vsetko(), ocakavane);
    EXPECT_TRUE(k.out.good());
  }
}

}  // namespace
}  // namespace nahodny_playlist
