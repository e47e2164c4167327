// SPDX-License-Identifier: MIT
// Whatever playlist.txt holds, or if it is not there at all, the program ends with a listing (status 0) or a
// message (status 1) and leaves the file as it was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "spustac.h"

namespace nahodny_playlist::test {
namespace {

namespace fs = std::filesystem;

// Each row of the main table is a playlist.txt, a folder of that name or nothing at all, on which
// the whole program is run; its status, error output and listing are then compared with the row.
// The order of the songs is random, so rozdel separates the header from the songs and sorts them,
// and pripady sorts the expected ones the same way. Two further tests check the shape of a listing
// made from random bytes and, outside Windows, the failure reported when the output cannot be
// written.
template <std::size_t N>
std::string bajty(const char (&text)[N]) {
  // N counts the literal's closing NUL, so N - 1 drops that one and keeps those inside; a string
  // made from the bare pointer would end at the first NUL.
  return std::string(text, N - 1);
}

// One song as the program prints it, the blank line included: the four lines that rozdel takes as
// one record. The length comes as finished text such as "0:1", so the expected value does not rest
// on the program's own arithmetic.
std::string zaznam(const std::string& interpret, const std::string& nazov, const std::string& dlzka) {
  return "meno interpreta: " + interpret + "\nmeno pesnicky: " + nazov + "\ndlzka skladby: " + dlzka + "\n\n";
}

// What the program lists for songs that the count promises and the file lacks.
std::vector<std::string> prazdne_zaznamy(std::size_t kolko) {
  return std::vector<std::string>(kolko, zaznam("", "", "0:0"));
}

// The bytes of a file that is no text at all, the same on every run.
std::string nahodne_bajty(std::size_t kolko, std::uint32_t stav) {
  std::string text;
  for (std::size_t k = 0; k < kolko; ++k) {
    // Unsigned arithmetic wraps modulo 2^32, which makes the sequence the same on each platform.
    stav = stav * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    text += static_cast<char>(stav >> 24);
  }
  return text;
}

// A message has no song lines, so it lands whole in hlavicka and leaves zaznamy empty; one
// comparison thus serves listings and messages.
struct rozdeleny_vypis {
  std::string hlavicka;              // everything before the first song
  std::vector<std::string> zaznamy;  // each song's four lines, sorted: the order is random
};

// Splits a listing into the text before the songs and the songs, by the line structure alone.
rozdeleny_vypis rozdel(const std::string& vystup) {
  rozdeleny_vypis vysledok;
  std::vector<std::string> riadky;
  std::size_t zaciatok = 0;
  // Lines are cut with their '\n' kept. When the loop ends, zaciatok stands at whatever follows
  // the last line end, which is checked below.
  for (std::size_t koniec; (koniec = vystup.find('\n', zaciatok)) != std::string::npos; zaciatok = koniec + 1) {
    riadky.push_back(vystup.substr(zaciatok, koniec + 1 - zaciatok));
  }
  std::size_t k = 0;
  // rfind with position 0 matches at the start of the line alone, so this is a "starts with" test.
  for (; k < riadky.size() && riadky[k].rfind("meno interpreta: ", 0) != 0; ++k) vysledok.hlavicka += riadky[k];
  // Grouped by fours without a look at the content, so odd bytes in a name cannot shift the
  // records. Written as k + 4 <= size because size - 4 would wrap for a short listing.
  for (; k + 4 <= riadky.size(); k += 4)
    vysledok.zaznamy.push_back(riadky[k] + riadky[k + 1] + riadky[k + 2] + riadky[k + 3]);
  for (; k < riadky.size(); ++k) vysledok.zaznamy.push_back(riadky[k]);  // a stray tail shows up as a wrong record
  // Text without a final line end becomes a record of its own, so a listing or message that lacks
  // its last '\n' fails the comparison.
  if (zaciatok < vystup.size()) vysledok.zaznamy.push_back(vystup.substr(zaciatok));
  std::sort(vysledok.zaznamy.begin(), vysledok.zaznamy.end());
  return vysledok;
}

// Three lines: the count, a blank one and the title. The count is the one the file states, even
// when fewer songs follow it.
std::string hlavicka(std::int32_t pocet) {
  return "pocet pesniciek v playliste je :" + std::to_string(pocet) + "\n\nNahodny playlist\n";
}

const std::string kNeotvoreny = "Subor sa nepodarilo otvorit!\n";
const std::string kNeplatny = "Neplatny pocet pesniciek v subore!\n";
const std::string kUtf16 = "Subor je v kodovani UTF-16, ulozte ho ako UTF-8 alebo ANSI!\n";
// Joined to the digits at run time; in a single literal "\xBF2" the 2 would be read as part of the
// escape.
const std::string kZnacka = "\xEF\xBB\xBF";

// What stands under the name playlist.txt: a file, nothing, or a folder.
enum class druh { subor, ziadny, priecinok };

struct pripad {
  const char* preco;
  druh co;
  std::string obsah;
  int status;
  std::string hlavicka;              // the whole output of a message, or what stands before the songs
  std::vector<std::string> zaznamy;  // the songs listed, in any order
};

// Worked numbers for two rows: 2147483647 is 35791394 * 60 + 7, and -2147483648 is -35791394 * 60
// - 8; division truncates toward zero, so both parts of the negative length carry the sign. For
// the random bytes the start value 7 gives 1025555898 after one step, whose top byte 61 is '=', no
// digit, hence no count.
std::vector<pripad> pripady() {
  // Some literals are split, as in "A\x1A" "B", because B is a hex digit and would otherwise join
  // the escape.
  std::vector<pripad> p = {
      {"no playlist.txt", druh::ziadny, "", 1, kNeotvoreny, {}},
      {"a folder named playlist.txt", druh::priecinok, "", 1, kNeotvoreny, {}},
      {"an empty file", druh::subor, "", 1, kNeplatny, {}},
      {"a count line of text", druh::subor, "pesnicky\nA\nB\n1\n", 1, kNeplatny, {}},
      {"a negative count", druh::subor, "-1\nA\nB\n1\n", 1, kNeplatny, {}},
      {"a count one past 32 bits", druh::subor, "2147483648\nA\nB\n1\n", 1, kNeplatny, {}},
      {"a count far past 32 bits", druh::subor, "99999999999\n", 1, kNeplatny, {}},
      {"a count followed by text",
       druh::subor,
       "2 songs\nA\nB\n1\nC\nD\n2\n",
       0,
       hlavicka(2),
       {zaznam("A", "B", "0:1"), zaznam("C", "D", "0:2")}},
      {"a count far larger than the songs present", druh::subor, "3000\nA\nB\n1\n", 0, hlavicka(3000), {}},
      {"the 32-bit limits as lengths",
       druh::subor,
       "2\nA\nB\n-2147483648\nC\nD\n2147483647\n",
       0,
       hlavicka(2),
       {zaznam("A", "B", "-35791394:-8"), zaznam("C", "D", "35791394:7")}},
      {"a Ctrl-Z byte inside a name: no end of file, the songs after it are read",
       druh::subor,
       "2\nA\x1A"
       "B\nC\n1\nD\nE\n2\n",
       0,
       hlavicka(2),
       {zaznam("A\x1A"
               "B",
               "C", "0:1"),
        zaznam("D", "E", "0:2")}},
      {"random bytes", druh::subor, nahodne_bajty(65536, 7), 1, kNeplatny, {}},
      // Byte order marks, as the editors and shells of Windows write them.
      {"the UTF-8 mark before a CR LF file",
       druh::subor,
       kZnacka + "2\r\nA\r\nB\r\n1\r\nC\r\nD\r\n2\r\n",
       0,
       hlavicka(2),
       {zaznam("A", "B", "0:1"), zaznam("C", "D", "0:2")}},
      {"the UTF-8 mark before an LF file",
       druh::subor,
       kZnacka + "2\nA\nB\n1\nC\nD\n2\n",
       0,
       hlavicka(2),
       {zaznam("A", "B", "0:1"), zaznam("C", "D", "0:2")}},
      {"the UTF-8 mark, then empty lines before the count",
       druh::subor,
       kZnacka + "\r\n\r\n1\r\nA\r\nB\r\n1\r\n",
       0,
       hlavicka(1),
       {zaznam("A", "B", "0:1")}},
      {"the UTF-8 mark and a count of 0", druh::subor, kZnacka + "0\r\n", 0, hlavicka(0), {}},
      {"the UTF-8 mark inside a name is kept",
       druh::subor,
       "1\nA" + kZnacka + "B\n" + kZnacka + "\n1\n",
       0,
       hlavicka(1),
       {zaznam("A" + kZnacka + "B", kZnacka, "0:1")}},
      {"the UTF-8 mark, then text", druh::subor, kZnacka + "tri\nA\nB\n1\n", 1, kNeplatny, {}},
      {"a file of the UTF-8 mark alone", druh::subor, kZnacka, 1, kNeplatny, {}},
      {"two UTF-8 marks: the second is no mark", druh::subor, kZnacka + kZnacka + "1\nA\nB\n1\n", 1, kNeplatny, {}},
      {"a part of the UTF-8 mark is no mark",
       druh::subor,
       "\xEF\xBB"
       "1\nA\nB\n1\n",
       1,
       kNeplatny,
       {}},
      {"a UTF-16 LE file",
       druh::subor,
       bajty("\xFF\xFE"
             "1\0\r\0\n\0A\0\r\0\n\0B\0\r\0\n\0"
             "1\0\r\0\n\0"),
       1,
       kUtf16,
       {}},
      {"a UTF-16 BE file",
       druh::subor,
       bajty("\xFE\xFF\0"
             "1\0\r\0\n\0A\0\r\0\n\0B\0\r\0\n\0"
             "1\0\r\0\n"),
       1,
       kUtf16,
       {}},
      {"a UTF-16 LE file without a mark (cmd /u)",
       druh::subor,
       bajty("1\0\r\0\n\0A\0\r\0\n\0B\0\r\0\n\0"
             "1\0\r\0\n\0"),
       1,
       kUtf16,
       {}},
      {"a UTF-16 BE file without a mark",
       druh::subor,
       bajty("\0"
             "1\0\r\0\n\0A\0\r\0\n\0B\0\r\0\n\0"
             "1\0\r\0\n"),
       1,
       kUtf16,
       {}},
      {"a UTF-16 mark with nothing after it", druh::subor, "\xFF\xFE", 1, kUtf16, {}},
      {"a first byte of a UTF-16 mark alone is no mark",
       druh::subor,
       "\xFF"
       "1\nA\nB\n1\n",
       1,
       kNeplatny,
       {}},
  };
  // The row is found by its description, and the iterator is dereferenced at once, so the text
  // here must stay equal to the row's.
  pripad& vacsi_pocet = *std::find_if(p.begin(), p.end(), [](const pripad& r) {
    // string_view compares the characters; two const char* would compare addresses.
    return std::string_view(r.preco) == "a count far larger than the songs present";
  });
  // 2999 empty records and the one real song make up the 3000 that the count states.
  vacsi_pocet.zaznamy = prazdne_zaznamy(2999);
  vacsi_pocet.zaznamy.push_back(zaznam("A", "B", "0:1"));
  // Both sides sorted, a plain == compares the songs whatever their order, duplicates counted.
  for (pripad& r : p) std::sort(r.zaznamy.begin(), r.zaznamy.end());
  return p;
}

TEST(ZlyVstup, EndsWithAListingOrAMessageAndLeavesTheFileAlone) {
  for (const pripad& p : pripady()) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    if (p.co == druh::subor) priecinok.zapis("playlist.txt", p.obsah);
    // The druh::ziadny row reaches the run with nothing created.
    if (p.co == druh::priecinok) fs::create_directory(priecinok.cesta() / "playlist.txt");

    const beh vysledok = spusti_program(priecinok.cesta());
    EXPECT_EQ(vysledok.status, p.status);
    EXPECT_EQ(vysledok.chyby, "");
    EXPECT_FALSE(vysledok.pauza) << "no pause with the input and the output redirected";
    const rozdeleny_vypis l = rozdel(bez_cr(vysledok.vystup));
    EXPECT_EQ(l.hlavicka, p.hlavicka);
    // A plain true or false, so a failure does not print the 3000 records of the largest case.
    EXPECT_TRUE(l.zaznamy == p.zaznamy) << "the songs listed differ from those expected";

    if (p.co == druh::subor) {
      EXPECT_EQ(priecinok.precitaj("playlist.txt"), p.obsah);
    }
    if (p.co == druh::priecinok) {
      EXPECT_TRUE(fs::is_directory(priecinok.cesta() / "playlist.txt"));
    }
  }
}

// The content of the songs is left open; what must hold is that each of the 40 counted songs gets
// a record, whether the bytes gave it names or not.
TEST(ZlyVstup, RandomBytesAfterAValidCountAreReadAsNames) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    docasny_priecinok priecinok;
    const std::string obsah = "40\n" + nahodne_bajty(4096, seed);
    priecinok.zapis("playlist.txt", obsah);
    const beh vysledok = spusti_program(priecinok.cesta());
    EXPECT_EQ(vysledok.status, 0);
    // Names hold no line end, so the listing keeps its shape: three lines, then four per song.
    const std::string text = bez_cr(vysledok.vystup);
    // 3 header lines and 4 for each song: 163.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 4 * 40);
    EXPECT_EQ(text.rfind(hlavicka(40), 0), 0u);
    EXPECT_EQ(priecinok.precitaj("playlist.txt"), obsah);
  }
}

#ifndef _WIN32
// The redirections are POSIX shell syntax and /dev/full, where each write fails for lack of space,
// is a Linux device, so Windows builds leave this out.
TEST(ZlyVstup, LostOutputIsAFailure) {
  struct vystup {
    const char* presmerovanie;
    const char* preco;
  };
  const vystup pripady[] = {
      {"> /dev/full", "a full device"},
      {">&-", "a closed standard output"},
  };
  const std::string obsah = "1\nA\nB\n1\n";
  for (const vystup& p : pripady) {
    SCOPED_TRACE(p.preco);
    docasny_priecinok priecinok;
    priecinok.zapis("playlist.txt", obsah);
    const beh vysledok = spusti_program(priecinok.cesta(), "", p.presmerovanie);
    // The playlist is valid, so the status 1 can come from the lost output alone; the message goes
    // to the error output, which is still open.
    EXPECT_EQ(vysledok.status, 1);
    EXPECT_EQ(vysledok.chyby, "Zapis na standardny vystup zlyhal!\n");
    EXPECT_EQ(priecinok.precitaj("playlist.txt"), obsah);
  }
}
#endif

}  // namespace
}  // namespace nahodny_playlist::test
