// SPDX-License-Identifier: MIT
#include "citac.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kontrola.h"
#include "playlist.h"

namespace nahodny_playlist {
namespace {

// Playlist contents held in memory are fed to citac, and what it hands back is compared with
// tables. Whole files go through nacitaj, which reads the count, builds a playlist from the same
// reader and copies its tracks into plain values. The reader moves forward through its stream, so
// the encoding check comes before the count and the count before the songs. sposoby varies the
// block size and the bytes given per read: the same content must give the same tracks however it
// arrives. Smaller tests cover the count line, cut names, the encoding and the state after a
// failure.
struct skladba {
  std::string interpret;
  std::string nazov;
  std::int32_t dlzka;
};

// Needed by ASSERT_EQ on vectors of skladba.
bool operator==(const skladba& a, const skladba& b) {
  return a.interpret == b.interpret && a.nazov == b.nazov && a.dlzka == b.dlzka;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// skladba. PrintToString quotes and escapes the names, which makes a stray CR or NUL visible in a
// failure.
void PrintTo(const skladba& s, std::ostream* os) {
  *os << '{' << testing::PrintToString(s.interpret) << ", " << testing::PrintToString(s.nazov) << ", " << s.dlzka
      << '}';
}

// How a test hands the file to the reader.
struct sposob {
  // The default sposob is the usual block over a stream that gives all it is asked for.
  std::size_t velkost_bloku = citac::kVelkostBloku;
  std::size_t kus = 0;  // the most bytes the stream gives per read; 0: as many as asked for
};

// The ways every file is read: the usual block; every block size from the smallest on, through more than the
// longest record of a test, so that a block ends at every place of a name, a CR and a number; and streams that
// give a few bytes at a time.
std::vector<sposob> sposoby() {
  // The inner braces are one element with the default values; with the 81 block sizes and 4 piece
  // sizes below that makes 86 ways.
  std::vector<sposob> vysledok{{}};
  // Starts at the smallest size the constructor accepts; one less throws, as a test below checks.
  for (std::size_t velkost = citac::kNajmensiBlok; velkost <= citac::kNajmensiBlok + 80; ++velkost) {
    vysledok.push_back({velkost, 0});
  }
  for (const std::size_t kus : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}})
    vysledok.push_back({citac::kVelkostBloku, kus});
  return vysledok;
}

std::string popis(const sposob& s) {
  return "a block of " + std::to_string(s.velkost_bloku) + " bytes" +
         (s.kus == 0 ? "" : ", the stream giving " + std::to_string(s.kus) + " at a time");
}

// Reads a whole playlist file the way the program does.
std::vector<skladba> nacitaj(const std::string& obsah, const sposob& s = {}) {
  std::istringstream cely(obsah);
  // Both streams are built each time, but the reader gets just one of them: kus 0 selects the
  // plain one.
  fuzz::po_kusoch kusy(obsah, s.kus);
  std::istream po_kusoch_subor(&kusy);
  citac citanie(s.kus == 0 ? static_cast<std::istream&>(cely) : po_kusoch_subor, s.velkost_bloku);
  std::int32_t pocet = 0;
  // A fatal ASSERT_TRUE needs a function returning void, so this one goes on after a failure;
  // pocet is then still 0 and the result empty.
  EXPECT_TRUE(citaj_pocet(citanie, pocet));
  // The constructor reads on from where the count line ended, hence the same reader and this
  // order.
  const playlist zoznam(citanie, pocet);
  std::vector<skladba> vysledok;
  for (std::int32_t k = 0; k < pocet; ++k) {
    const track& t = zoznam.skladba(k);
    // The names become strings of their own, since the playlist they come from ends with this
    // function.
    vysledok.push_back({std::string(t.interpret()), std::string(t.nazov()), t.dlzka()});
  }
  return vysledok;
}

// A text with the NUL bytes that a string literal holds.
template <std::size_t N>
std::string bajty(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// Exactly as long as the longest name kept, so one more byte makes a cut.
const std::string k34(34, 'x');
// A track for which nothing could be read: beyond the end of the file, or after a length that
// failed.
const skladba kPrazdna{"", "", 0};

// A length that fails keeps the names already read for its track, gives it length 0 and leaves the
// later tracks empty. In the row with an empty line for a name, the artist is "", the title "A"
// and the length line "B" holds no number, so the first track is {"", "A", 0} and the other two
// are empty although text for them follows.
TEST(NacitanieSuboru, TracksFromFileContents) {
  struct pripad {
    std::string obsah;
    std::vector<skladba> ocakavane;
    const char* preco;
  };
  // The smallest length is written -2147483647 - 1 because C++ has no negative literals, and
  // 2147483648 by itself does not fit in an int.
  const pripad pripady[] = {
      {"3\nArtist A\nSong A\n185\nArtist B\nSong B\n60\nArtist C\nSong C\n59\n",
       {{"Artist A", "Song A", 185}, {"Artist B", "Song B", 60}, {"Artist C", "Song C", 59}},
       "a well-formed file, in file order"},
      {"3\r\nArtist A\r\nSong A\r\n185\r\nArtist B\r\nSong B\r\n60\r\nArtist C\r\nSong C\r\n59\r\n",
       {{"Artist A", "Song A", 185}, {"Artist B", "Song B", 60}, {"Artist C", "Song C", 59}},
       "CR LF line ends read like LF"},
      {"0\nArtist A\nSong A\n185\n", {}, "a count of 0 reads nothing after it"},
      {"1\nA\nB\n1\nC\nD\n2\n", {{"A", "B", 1}}, "songs after the count-th are not read"},
      {"3\nA\nB\n1\n", {{"A", "B", 1}, kPrazdna, kPrazdna}, "missing songs are empty with length 0"},
      {"1\nA\nB", {{"A", "B", 0}}, "a title cut short by the end of the file keeps what it has"},
      {"1\nA\n" + k34 + "y",
       {{"A", k34, 0}},
       "a last name one byte over the limit, cut by the end of the file, keeps 34"},
      {"1\nA\n" + k34 + "yyyyyy", {{"A", k34, 0}}, "a last name far over the limit with no line end keeps 34"},
      {"1\nA\nB\r", {{"A", "B\r", 0}}, "a CR that ends the file, with no LF after it, stays part of the name"},
      {"1\n\r\nB\n5\n", {{"", "B", 5}}, "a line of CR LF alone is an empty name"},
      {"1\nA\nB\n-75\n", {{"A", "B", -75}}, "a negative length is kept"},
      {"1\nA\nB\n+60\n", {{"A", "B", 60}}, "a plus sign is allowed"},
      {"1\nA\nB\n2147483647\n", {{"A", "B", 2147483647}}, "the largest length"},
      {"1\nA\nB\n-2147483648\n", {{"A", "B", -2147483647 - 1}}, "the smallest length"},
      {"2\nA\nB\n2147483648\nC\nD\n2\n", {{"A", "B", 0}, kPrazdna}, "one past the largest length fails like text"},
      {"2\nA\nB\n-2147483649\nC\nD\n2\n", {{"A", "B", 0}, kPrazdna}, "one past the smallest length fails like text"},
      {"2\nA\nB\n18446744073709551617\nC\nD\n2\n",
       {{"A", "B", 0}, kPrazdna},
       "twenty digits fail, though they wrap to 1 in 64 bits"},
      {"2\nA\nB\n1\nC\nD\n2", {{"A", "B", 1}, {"C", "D", 2}}, "a last length with no line end"},
      {"\n\n  \n2\nA\nB\n\n\n 1\nC\nD\n2\n",
       {{"A", "B", 1}, {"C", "D", 2}},
       "empty lines before the count and before a length are skipped"},
      {"2\n" + k34 + "\n" + k34 + "\n1\nC\nD\n2\n",
       {{k34, k34, 1}, {"C", "D", 2}},
       "names of exactly 34 bytes read whole"},
      {"2\r\n" + k34 + "\r\n" + k34 + "\r\n1\r\nC\r\nD\r\n2\r\n",
       {{k34, k34, 1}, {"C", "D", 2}},
       "names of exactly 34 bytes before CR LF read whole"},
      {"2\n" + k34 + "yz\n" + k34 + "\r\r\n1\nC\nD\n2\n",
       {{k34, k34, 1}, {"C", "D", 2}},
       "longer names keep 34 bytes and the rest of the line goes; later songs read normally"},
      {"2 \nA\nB\n1\nC\nD\n2\n", {{"A", "B", 1}, {"C", "D", 2}}, "a blank after the count does not shift the songs"},
      {"2\nA\nB\n185 s\nC\nD\n60\t\r\nE\n",
       {{"A", "B", 185}, {"C", "D", 60}},
       "text after a length's digits is part of its line"},
      {"2\nA\nB\n1e5\nC\nD\n0x10\n", {{"A", "B", 1}, {"C", "D", 0}}, "a number stops at the first non-digit"},
      {"3\n\nA\nB\nC\nD\n2\nE\nF\n3\n",
       {{"", "A", 0}, kPrazdna, kPrazdna},
       "an empty line for a name moves the next name up and fails the length: the rest is empty"},
      {"2\nA\nB\nlong\nC\nD\n2\n", {{"A", "B", 0}, kPrazdna}, "a length with no number fails the rest"},
      {"2\nA\nB\n99999999999\nC\nD\n2\n",
       {{"A", "B", 0}, kPrazdna},
       "a length that does not fit in 32 bits fails the rest"},
      {"2\nA\nB\n-\nC\nD\n2\n", {{"A", "B", 0}, kPrazdna}, "a sign with no digits fails the rest"},
      {"2\nA\nB\n-21474836480\nC\nD\n2\n",
       {{"A", "B", 0}, kPrazdna},
       "the smallest length in the first ten digits, then one digit more, fails the rest"},
      {"2\n" + std::string(200000, 'y') + "\nB\n1\nC\nD\n" + std::string(70000, ' ') + "\n7" + std::string(70000, ' ') +
           "\n",
       {{std::string(34, 'y'), "B", 1}, {"C", "D", 7}},
       "a name, blanks and a tail longer than any read-ahead"},
      {"1\nA\rB\nC\r\n1\n", {{"A\rB", "C", 1}}, "a lone CR is an ordinary byte"},
      {"2\rA\rB\r1\rC\rD\r2\r", {kPrazdna, kPrazdna}, "lone CRs end no line: the count line is the whole file"},
      {bajty("1\nA\0B\n\xE9\xFF\n1\n"), {{bajty("A\0B"), "\xE9\xFF", 1}}, "NUL bytes and bytes over 127 are kept"},
  };
  // Made once, as each row runs through all of them.
  const std::vector<sposob> vsetky = sposoby();
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    for (const sposob& s : vsetky) {
      SCOPED_TRACE(popis(s));
      // ASSERT ends the test at the first mismatch; otherwise one wrong row could report itself 86
      // times, once for each way.
      ASSERT_EQ(nacitaj(p.obsah, s), p.ocakavane);
    }
  }
}

// The value decides whether a count fits, not the number of digits: 70000 zeros and a 5 are 5,
// while 21474836470 fails on its eleventh digit although its first ten are the largest count.
TEST(NacitanieSuboru, CountLine) {
  struct pripad {
    std::string obsah;
    bool platny;
    std::int32_t pocet;
    const char* preco;
  };
  const pripad pripady[] = {
      {"3\n", true, 3, "a plain count"},
      {"\n \r\n\t7 songs\n", true, 7, "leading blank lines skipped, trailing text dropped"},
      {"0", true, 0, "zero with no line end"},
      {"2147483647\n", true, 2147483647, "the largest count"},
      {"", false, 0, "an empty file"},
      {"\n\n", false, 0, "only empty lines"},
      {"tri\n", false, 0, "text"},
      {"-1\n", false, 0, "a negative count"},
      {"2147483648\n", false, 0, "one past 32 bits"},
      {"99999999999\n", false, 0, "far past 32 bits"},
      {"21474836470\n", false, 0, "the largest count in the first ten digits, then one digit more"},
      {"21474836479\n", false, 0, "the same with a 9: still too large"},
      {std::string(70000, '0') + "5\n", true, 5, "leading zeros longer than any read-ahead"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    // The smallest block makes the long rows cross many refills; the usual one is what the program
    // reads with by default.
    for (const std::size_t velkost_bloku : {citac::kVelkostBloku, citac::kNajmensiBlok}) {
      SCOPED_TRACE(velkost_bloku);
      std::istringstream subor(p.obsah);
      citac citanie(subor, velkost_bloku);
      // No valid count is negative, so -5 afterwards shows that the target was not written.
      std::int32_t pocet = -5;
      EXPECT_EQ(citaj_pocet(citanie, pocet), p.platny);
      EXPECT_EQ(pocet, p.platny ? p.pocet : -5) << "a failed read leaves the target alone";
    }
  }
}

TEST(NacitanieSuboru, EncodingAtTheStartOfTheFile) {
  struct pripad {
    std::string obsah;
    kodovanie ocakavane;
    std::int32_t pocet;  // the count read after the check, where the file is read as bytes; -1: none
    const char* preco;
  };
  // Without a mark the first two bytes decide: a digit and a NUL, in either order, mean UTF-16.
  // "3\0" is therefore UTF-16, while "12\0\n" begins with two digits and is read as bytes, giving
  // 12 with the NUL as the rest of the line.
  const pripad pripady[] = {
      {bajty("\xFF\xFE"
             "3\0\r\0\n\0"),
       kodovanie::utf16, -1, "the UTF-16 LE mark"},
      {bajty("\xFE\xFF\0"
             "3\0\r\0\n"),
       kodovanie::utf16, -1, "the UTF-16 BE mark"},
      {bajty("3\0\r\0\n\0A\0"), kodovanie::utf16, -1, "UTF-16 LE without a mark: a digit, then a NUL"},
      {bajty("\0"
             "3\0\r\0\n\0A"),
       kodovanie::utf16, -1, "UTF-16 BE without a mark: a NUL, then a digit"},
      {bajty("3\0"), kodovanie::utf16, -1, "a file of one UTF-16 LE digit"},
      {"3\r\nA\r\n", kodovanie::bajty, 3, "a count of one digit"},
      {"\xEF\xBB\xBF"
       "3\r\n",
       kodovanie::bajty, 3, "the UTF-8 mark is taken"},
      {"3", kodovanie::bajty, 3, "a file of one digit"},
      {bajty("12\0\n"), kodovanie::bajty, 12, "a NUL after the count's second digit is the rest of its line"},
      {bajty("\0\n3\n"), kodovanie::bajty, -1, "a NUL and no digit: no count, as before"},
      {"", kodovanie::bajty, -1, "an empty file"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    // With one byte per read the check has to gather the bytes it judges by over several reads.
    for (const sposob& s : {sposob{}, sposob{citac::kNajmensiBlok, 0}, sposob{citac::kVelkostBloku, 1}}) {
      SCOPED_TRACE(popis(s));
      std::istringstream cely(p.obsah);
      fuzz::po_kusoch kusy(p.obsah, s.kus);
      std::istream po_kusoch_subor(&kusy);
      citac vstup(s.kus == 0 ? static_cast<std::istream&>(cely) : po_kusoch_subor, s.velkost_bloku);
      // Has to come before the count, since it looks at the first bytes of the file. It takes the
      // UTF-8 mark but must leave a digit it has looked at for citaj_pocet.
      EXPECT_EQ(vstup.citaj_znacku_kodovania(), p.ocakavane);
      if (p.ocakavane == kodovanie::bajty) {
        // The result of citaj_pocet is not needed: a failed read leaves the -1, which the table
        // uses for "no count".
        std::int32_t pocet = -1;
        citaj_pocet(vstup, pocet);
        EXPECT_EQ(pocet, p.pocet) << "the bytes after the check read as they stand";
      }
    }
  }
}

// Pins the limit from below; the other tests build readers with exactly kNajmensiBlok.
TEST(NacitanieSuboru, ABlockTooSmallForANamesLineIsRefused) {
  std::istringstream subor("1\nA\nB\n1\n");
  EXPECT_THROW(citac(subor, citac::kNajmensiBlok - 1), std::invalid_argument);
}

TEST(NacitanieSuboru, TheStreamOfAFewBytesAtATimeGivesEveryByteOnceAFewAtATime) {
  // The fixture's own check: a stream that handed out more at once would leave the refills of the reader's block
  // that the ways above are for untested.
  const std::string obsah = "2\nArtist A\nSong A\n185\n";
  for (const std::size_t kolko : {std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
    SCOPED_TRACE(kolko);
    fuzz::po_kusoch kusy(obsah, kolko);
    std::string precitane;
    // Larger than the largest piece of 7, so a short read is the stream's doing and not that of
    // the request.
    char kus[16];
    // sgetn returns 0 at the end of the content, which ends the loop. The xsgetn of std::streambuf
    // would go on refilling until the request is met, so the bound below holds just for a stream
    // that answers with less.
    for (std::streamsize dane = 0; (dane = kusy.sgetn(kus, sizeof kus)) > 0;) {
      EXPECT_LE(dane, static_cast<std::streamsize>(kolko));
      precitane.append(kus, static_cast<std::size_t>(dane));
    }
    EXPECT_EQ(precitane, obsah);
  }
}

// A failure is final: lines "A" and "B" could be read as names, but after "x" failed as a number
// the reader hands out nothing more.
TEST(NacitanieSuboru, AfterFailureEveryReadTakesNothing) {
  std::istringstream subor("x\nA\nB\n");
  citac citanie(subor);
  // The 9 must survive both failed reads.
  std::int32_t cislo = 9;
  EXPECT_FALSE(citanie.citaj_cislo(cislo));
  char ciel[kMaxDlzkaMena];
  const meno precitane = citanie.citaj_meno(ciel);
  EXPECT_EQ(precitane.text.size(), 0U);
  EXPECT_FALSE(precitane.orezane);
  EXPECT_FALSE(citanie.citaj_cislo(cislo));
  EXPECT_EQ(cislo, 9);
  // True after a failure too, not just at the end of the file.
  EXPECT_TRUE(citanie.skoncil());
}

// Whether a name was cut depends on the bytes of its line without the line end: 34 bytes and CR LF
// are whole, but 34 bytes and a CR with no LF after it are 35, so the CR is dropped and the name
// counts as cut. The end of the file closes a line just as a '\n' does.
TEST(NacitanieSuboru, TellsWhetherItCutAName) {
  struct pripad {
    std::string obsah;
    std::string meno;
    bool orezane;
    const char* preco;
  };
  const pripad pripady[] = {
      {std::string(33, 'x') + "\n", std::string(33, 'x'), false, "33 bytes"},
      {k34 + "\n", k34, false, "exactly 34 bytes read whole"},
      {k34 + "\r\n", k34, false, "34 bytes and CR LF"},
      {k34, k34, false, "34 bytes ended by the end of the file"},
      {k34 + "y\n", k34, true, "35 bytes"},
      {k34 + "y\r\n", k34, true, "35 bytes and CR LF"},
      {k34 + "y", k34, true, "35 bytes ended by the end of the file"},
      {k34 + "\r", k34, true, "34 bytes and a CR that no LF follows: 35 bytes"},
      {k34 + "\ry\n", k34, true, "a CR inside the line is a byte of it"},
      {"\n", "", false, "an empty line"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    // The size one above the smallest moves the block's end by a byte, so that it falls at another
    // place of the line end.
    for (const std::size_t velkost_bloku : {citac::kVelkostBloku, citac::kNajmensiBlok, citac::kNajmensiBlok + 1}) {
      SCOPED_TRACE(velkost_bloku);
      // A new stream for each size, because the reader uses up the one it gets.
      std::istringstream subor(p.obsah);
      citac citanie(subor, velkost_bloku);
      char ciel[kMaxDlzkaMena];
      const meno precitane = citanie.citaj_meno(ciel);
      EXPECT_EQ(precitane.text, p.meno);
      // The text is a view of the caller's array, even for an empty name, so it is valid just as
      // long as ciel is.
      EXPECT_EQ(precitane.text.data(), ciel);
      EXPECT_EQ(precitane.orezane, p.orezane);
    }
  }
}

}  // namespace
}  // namespace nahodny_playlist
