// SPDX-License-Identifier: MIT
#include "vystup_utf16.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nahodny_playlist {
namespace {

// The stream over a console that records every write, or refuses them all.
struct konzola {
  std::vector<std::u16string> zapisy;
  bool funguje = true;
  std::size_t zlyha = SIZE_MAX;  // this write alone (counted from 0) fails
  std::size_t pokusy = 0;
  vystup_utf16 buffer{[this](std::u16string_view text) {
    if (!funguje || pokusy++ == zlyha) return false;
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

TEST(VystupUtf16, AFailedWriteMakesTheStreamBad) {
  struct pripad {
    void (*zapis)(std::ostream&);
    const char* preco;
  };
  const pripad pripady[] = {
      {[](std::ostream& out) { out << "a line\n"; }, "a line written in one piece"},
      {[](std::ostream& out) { out.put('a').put('\n'); }, "a line written a byte at a time"},
      {[](std::ostream& out) { out.write("no line end", 11).flush(); }, "a flush"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    konzola k;
    k.funguje = false;
    p.zapis(k.out);
    EXPECT_TRUE(k.out.bad());
  }
}

TEST(VystupUtf16, CountsOnlyTheBytesItKeepsAfterAFailedWrite) {
  konzola k;
  k.funguje = false;
  // The first line is lost; "rest" still waits for the next write, which succeeds.
  EXPECT_EQ(k.buffer.sputn("lost\nrest", 9), 4);
  k.funguje = true;
  k.buffer.pubsync();
  EXPECT_EQ(k.vsetko(), u"rest");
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
    k.out.write(p.text.data(), static_cast<std::streamsize>(p.text.size()));
    std::vector<std::size_t> dlzky;
    for (const std::u16string& zapis : k.zapisy) dlzky.push_back(zapis.size());
    EXPECT_EQ(dlzky, p.dlzky);
    std::u16string ocakavane;
    for (const char c : p.text) ocakavane += static_cast<char16_t>(c);
    if (p.text.find(nota) != std::string::npos) {
      ocakavane = std::u16string(p.text.find(nota), u'a') + u"\U0001F3B5\n";
    }
    EXPECT_EQ(k.vsetko(), ocakavane);
    EXPECT_TRUE(k.out.good());
  }
}

TEST(VystupUtf16, AFailedPieceMakesTheStreamBadAndNoPieceFollowsIt) {
  konzola k;
  k.zlyha = 1;  // the second write fails, a third would succeed
  const std::string riadok(3 * vystup_utf16::kNajviacZnakov, 'a');
  k.out << riadok << '\n';
  EXPECT_EQ(k.zapisy.size(), 1U) << "the pieces after the failed one are not written";
  EXPECT_TRUE(k.out.bad());
}

}  // namespace
}  // namespace nahodny_playlist
