// SPDX-License-Identifier: MIT
#include "program.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lcg15.h"
#include "playlist.h"
#include "poradie.h"
#include "poradie_skenom.h"
#include "poradie_vopred.h"
#include "track.h"

namespace nahodny_playlist {
namespace {

// Draws the given values, in turn.
zdroj_nahody skript(std::vector<int> tahy) {
  // Copies of the returned function share this counter, so the script goes on from one position
  // however often the source is copied. A call past the last value throws std::out_of_range from
  // at() instead of giving an index that the test never chose.
  auto k = std::make_shared<std::size_t>(0);
  return {[tahy, k] { return tahy.at((*k)++); }, 32767};
}

TEST(Spusti, WorkedExampleInTheOrderDrawn) {
  std::ifstream subor(NP_TEST_DATA "/priklad.txt", std::ios::binary);
  ASSERT_TRUE(subor.is_open());
  std::ostringstream out;
  // 2 % 3, 0 % 3, then 4 % 3 = 1: the order 2, 0, 1.
  EXPECT_EQ(spusti(&subor, out, skript({2, 0, 4})), 0);
  // Minutes and seconds print without a leading zero: 185 s is 3:5 and 60 s is 1:0.
  EXPECT_EQ(out.str(),
            "pocet pesniciek v playliste je :3\n"
            "\n"
            "Nahodny playlist\n"
            "meno interpreta: Artist C\n"
            "meno pesnicky: Song C\n"
            "dlzka skladby: 0:59\n"
            "\n"
            "meno interpreta: Artist A\n"
            "meno pesnicky: Song A\n"
            "dlzka skladby: 3:5\n"
            "\n"
            "meno interpreta: Artist B\n"
            "meno pesnicky: Song B\n"
            "dlzka skladby: 1:0\n"
            "\n");
}

TEST(Spusti, EndsEarlyWithAMessage) {
  struct pripad {
    std::string obsah;
    bool otvoreny;
    const char* ocakavane;
    int status;
    const char* preco;
  };
  const pripad pripady[] = {
      {"", false, "Subor sa nepodarilo otvorit!\n", 1, "no file: only the message"},
      {"", true, "Neplatny pocet pesniciek v subore!\n", 1, "an empty file"},
      {"-3\nA\nB\n1\n", true, "Neplatny pocet pesniciek v subore!\n", 1, "a negative count"},
      {"0\nA\nB\n1\n", true, "pocet pesniciek v playliste je :0\n\nNahodny playlist\n", 0,
       "a count of 0 lists the heading alone"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    std::istringstream subor(p.obsah);
    std::ostringstream out;
    // A null stream stands for a file that did not open. The script is empty, so the first draw
    // would throw: neither a refused file nor a count of 0 may call the generator.
    EXPECT_EQ(spusti(p.otvoreny ? &subor : nullptr, out, skript({})), p.status);
    EXPECT_EQ(out.str(), p.ocakavane);
  }
}

TEST(Spusti, MissingSongsAreListedEmpty) {
  std::istringstream subor("2\nA\nB\n7\n");
  std::ostringstream out;
  // The file has one record for its count of 2. Drawing 1 before 0 puts the absent song first, so
  // the listing must give it empty names and the length 0 and still go on to the real one.
  EXPECT_EQ(spusti(&subor, out, skript({1, 0})), 0);
  EXPECT_EQ(out.str(),
            "pocet pesniciek v playliste je :2\n\nNahodny playlist\n"
            "meno interpreta: \nmeno pesnicky: \ndlzka skladby: 0:0\n\n"
            "meno interpreta: A\nmeno pesnicky: B\ndlzka skladby: 0:7\n\n");
}

TEST(Spusti, ListsEverySongInTheOrderDrawnAcrossTheListingsBatches) {
  // Records of the longest names, many more than one batch of the listing holds, so that the listing writes
  // many batches and draws many times ahead.
  constexpr std::int32_t kPocet = 3000;
  // Pads the index to 34 bytes, so that a name tells both its song and its field: meno('p', 12) is
  // "12" and then 32 times p. The subtraction is unsigned and would wrap for a number of more than
  // 34 digits.
  const auto meno = [](char znak, std::int32_t k) {
    std::string text = std::to_string(k);
    return text + std::string(34 - text.size(), znak);
  };
  std::string obsah = std::to_string(kPocet) + "\n";
  for (std::int32_t k = 0; k < kPocet; ++k)
    obsah += meno('i', k) + "\n" + meno('p', k) + "\n" + std::to_string(k) + "\n";
  std::string ocakavane = "pocet pesniciek v playliste je :3000\n\nNahodny playlist\n";
  long long volania = 0;
  // The scan and the program each get a generator of their own from the seed 7, so both draw the
  // same values. With one generator between them, the second would start where the first stopped.
  for (const std::int32_t index : test::poradie_skenom(kPocet, test::lcg15{7}, test::lcg15::kNajviac, volania)) {
    ocakavane += "meno interpreta: " + meno('i', index) + "\nmeno pesnicky: " + meno('p', index) +
                 "\ndlzka skladby: " + std::to_string(index / 60) + ":" + std::to_string(index % 60) + "\n\n";
  }
  std::istringstream subor(obsah);
  std::ostringstream out;
  EXPECT_EQ(spusti(&subor, out, {test::lcg15{7}, test::lcg15::kNajviac}), 0);
  // Comparing inside EXPECT_TRUE keeps a failure to one message, where EXPECT_EQ would print two
  // listings of some hundred thousand bytes each.
  EXPECT_TRUE(out.str() == ocakavane) << "the listing differs from the songs in the order drawn";
}

TEST(Spusti, ListsOnTheUtf8ConsoleOnlyWhenEveryNameIsUtf8AndOnTheAnsiConsoleOtherwise) {
  // 33 letters and \xC4 make 34 bytes. The \x8C that a case adds is byte 35, so the name loses the
  // second half of its letter to the limit.
  const std::string k34 = std::string(33, 'x') + "\xC4";  // a name cut in the middle of a letter
  struct pripad {
    std::string obsah;
    bool utf8;
    const char* preco;
  };
  // The \xE1 cases turn on what follows byte 34. A line end or the end of the file there means
  // that the name is whole, so its lone lead byte is not UTF-8. Another byte there means that the
  // name was cut, and the lead byte is then accepted, even before a z, which could not continue
  // the letter.
  const pripad pripady[] = {
      {"2\n\xC4\x8Cierne o\xC4\x8Di\nA\n1\nB\nC\n2\n", true, "UTF-8 names"},
      {"1\nA\nB\n1\n", true, "ASCII names are UTF-8 too"},
      {"1\n" + k34 + "\x8C\nB\n1\n", true, "a letter cut by the limit of the name"},
      {"2\n\xC4\x8Cierne\nA\n1\n\xC8ierne o\xE8i\nC\n2\n", false, "one cp1250 name decides for the whole file"},
      {"1\nA\n\xC8\n1\n", false, "a cp1250 title alone"},
      {"1\n" + std::string(33, 'x') + "\xE1\nB\n1\n", false,
       "a cp1250 name of exactly 34 bytes ending in a letter that is also a UTF-8 lead byte was not cut"},
      {"1\n" + std::string(33, 'x') + "\xE1\r\nB\n1\n", false, "the same with CR LF"},
      {"1\nA\n" + std::string(33, 'x') + "\xE1", false, "the same, ended by the end of the file"},
      {"1\n" + std::string(33, 'x') + "\xE1z\nB\n1\n", true, "the same lead byte where the limit cut the name"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    std::istringstream subor(p.obsah);
    std::ostringstream out;
    std::ostringstream utf8;
    std::ostringstream ansi;
    EXPECT_EQ(spusti(&subor, out, skript({0, 1}), {&utf8, &ansi}), 0);
    // The first run has used up its stream and its script, so the second gets fresh ones. Without
    // the console's streams everything goes to one output, which gives the bytes to compare with.
    std::istringstream znova(p.obsah);
    std::ostringstream len_bajty;
    EXPECT_EQ(spusti(&znova, len_bajty, skript({0, 1})), 0);
    // The same bytes either way: the count line first, then the songs, on one of the console's streams.
    EXPECT_EQ(out.str() + utf8.str() + ansi.str(), len_bajty.str());
    // Together these two checks demand that exactly one console stream has text: a listing split
    // between the two would fail one of them.
    EXPECT_EQ(utf8.str().empty(), !p.utf8);
    EXPECT_EQ(ansi.str().empty(), p.utf8);
    EXPECT_EQ(out.str().find("Nahodny playlist"), std::string::npos);
  }
}

// A file whose reading fails once `dobre` bytes of it have been read: the stream throws `vynimka` then, as a file
// stream does when the system fails a read.
class zlyhavajuci_subor : public std::streambuf {
 public:
  zlyhavajuci_subor(std::string obsah, std::size_t dobre, std::function<void()> vynimka)
      : obsah_(std::move(obsah)), dobre_(dobre), vynimka_(std::move(vynimka)) {}

 protected:
  // Only block reads (istream::read, sgetn) get data from this buffer. It sets up no get area and
  // leaves underflow as inherited, so reading by single characters or with getline meets the end
  // of the file at once.
  std::streamsize xsgetn(char* ciel, std::streamsize kolko) override {
    // The position never passes the smaller of the two limits. Stopping there before the end of
    // the content is the failure; stopping at the end is a normal end of file, so `dobre` equal to
    // the size never throws.
    if (poloha_ == std::min(dobre_, obsah_.size())) {
      if (poloha_ < obsah_.size()) vynimka_();
      return 0;
    }
    // A read across the limit first returns the good bytes, and only the next call throws: with
    // `dobre` 6, a request for 100 bytes gives 6. Neither subtraction can wrap, as the position is
    // within both limits.
    const std::size_t naraz = std::min({static_cast<std::size_t>(kolko), dobre_ - poloha_, obsah_.size() - poloha_});
    std::copy_n(obsah_.data() + poloha_, naraz, ciel);
    poloha_ += naraz;
    return static_cast<std::streamsize>(naraz);
  }

 private:
  std::string obsah_;
  std::size_t dobre_;
  std::function<void()> vynimka_;
  std::size_t poloha_ = 0;
};

TEST(Spusti, AFileThatCannotBeReadEndsWithItsOwnMessageAndNoListing) {
  const auto chyba_citania = [] { throw std::ios_base::failure("read"); };
  const auto pamat = [] { throw std::bad_alloc(); };
  // 14 bytes in lines of two, so the cut points are easy to place: 1 is inside the count line, 2
  // just after it, 6 after the first song's names, and 13 leaves out only the last line end.
  const std::string obsah = "2\nA\nB\n1\nC\nD\n2\n";
  const std::string neprecitany = "Subor sa nepodarilo precitat!\n";
  struct pripad {
    std::size_t dobre;
    std::function<void()> vynimka;
    std::string ocakavane;
    const char* preco;
  };
  const pripad pripady[] = {
      {0, chyba_citania, neprecitany, "the first read fails: not an empty file"},
      {1, chyba_citania, neprecitany, "the count line cut short is no count"},
      {2, chyba_citania, neprecitany, "the count's line read, the next read fails: the count line waits for the songs"},
      {6, chyba_citania, "pocet pesniciek v playliste je :2\n" + neprecitany,
       "the songs cut short: the count line, then the message, and no listing"},
      {obsah.size() - 1, chyba_citania, "pocet pesniciek v playliste je :2\n" + neprecitany,
       "the last byte cannot be read"},
      {6, pamat, "pocet pesniciek v playliste je :2\nNedostatok pamate!\n",
       "a stream out of memory is out of memory, not a read error"},
      {obsah.size(), chyba_citania, "", "the whole file read: a listing"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    zlyhavajuci_subor subor(obsah, p.dobre, p.vynimka);
    std::istream vstup(&subor);
    std::ostringstream out;
    const int status = spusti(&vstup, out, skript({0, 1}));
    // An empty expected text marks the case that must succeed.
    if (p.ocakavane.empty()) {
      EXPECT_EQ(status, 0);
      EXPECT_NE(out.str().find("Nahodny playlist"), std::string::npos);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(out.str(), p.ocakavane);
    }
  }
}

// An output that takes `najviac` bytes and fails every write after them.
class plny_vystup : public std::streambuf {
 public:
  explicit plny_vystup(std::size_t najviac) : najviac_(najviac) {}
  [[nodiscard]] const std::string& prijate() const { return prijate_; }

 protected:
  // Takes what still fits and returns the short count, which makes the ostream set badbit. The
  // accepted text never grows past `najviac_`, so the subtraction cannot wrap.
  std::streamsize xsputn(const char* text, std::streamsize kolko) override {
    const std::size_t naraz = std::min(static_cast<std::size_t>(kolko), najviac_ - prijate_.size());
    prijate_.append(text, naraz);
    return static_cast<std::streamsize>(naraz);
  }
  // Single characters come this way, as the buffer has no put area. They must obey the same limit,
  // or text put out character by character would get past it.
  int_type overflow(int_type znak) override {
    if (traits_type::eq_int_type(znak, traits_type::eof()) || prijate_.size() == najviac_) return traits_type::eof();
    prijate_ += traits_type::to_char_type(znak);
    return znak;
  }

 private:
  std::size_t najviac_;
  std::string prijate_;
};

// The calls of lcg15 that the first `indexy` places of an order of `pocet` take: a model of the draws, without the
// drawing thread.
std::uint64_t volania_pre(std::int32_t pocet, std::int32_t indexy) {
  std::uint64_t volania = 0;
  test::lcg15 generator;
  const zdroj_nahody zdroj{[&] {
                             ++volania;
                             return generator();
                           },
                           test::lcg15::kNajviac};
  poradie model(pocet, zdroj);
  for (std::int32_t k = 0; k < std::min(pocet, indexy); ++k) static_cast<void>(model.dalsie());
  return volania;
}

TEST(Spusti, AFailedWriteEndsTheListingAndItsDraws) {
  // 200,000 songs of one, three times the ring's worth and about ten batches: unstopped, the listing would draw each of
  // them. A failed write may leave drawn for nothing at most: the songs of the batch that failed (a record takes 54
  // bytes at least), the songs the listing draws ahead (16) and the drawing thread's ring.
  constexpr std::int32_t kPocet = 200000;
  constexpr std::size_t kNajkratsiZaznam = 54;
  constexpr auto kNavyse =
      static_cast<std::int32_t>(playlist::kVelkostDavky / kNajkratsiZaznam + 16 + poradie_vopred::kKruh);
  const std::string obsah = std::to_string(kPocet) + "\nA\nB\n1\n";
  const std::string zaciatok = "pocet pesniciek v playliste je :200000\n\nNahodny playlist\n";
  struct pripad {
    std::size_t najviac;
    std::string preco;
  };
  std::vector<pripad> pripady = {
      {0, "the first write fails"},
      {zaciatok.size(), "the heading goes out, the first batch fails"},
  };
  // Every batch's write in turn fails, a little way into it.
  for (std::size_t davka = 1; zaciatok.size() + davka * playlist::kVelkostDavky < kPocet * kNajkratsiZaznam; ++davka) {
    pripady.push_back({zaciatok.size() + davka * playlist::kVelkostDavky + 10,
                       std::to_string(davka) + " batches go out, the next one fails"});
  }
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    std::istringstream subor(obsah);
    plny_vystup vystup(p.najviac);
    std::ostream out(&vystup);
    std::uint64_t volania = 0;
    const zdroj_nahody zdroj{[&volania, generator = test::lcg15{}]() mutable {
                               ++volania;
                               return generator();
                             },
                             test::lcg15::kNajviac};
    EXPECT_EQ(spusti(&subor, out, zdroj), 1);
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(vystup.prijate().size(), p.najviac);
    std::int32_t vypisane = 0;
    for (std::size_t k = vystup.prijate().find("dlzka skladby"); k != std::string::npos;
         k = vystup.prijate().find("dlzka skladby", k + 1)) {
      ++vypisane;
    }
    EXPECT_LE(volania, volania_pre(kPocet, vypisane + kNavyse)) << "songs drawn after the output failed";
#ifdef __linux__
    // The system says how many threads the process has: the drawing thread must have ended.
    if (std::string_view(NP_EMULATOR).empty()) {
      std::size_t vlakna = 0;
      for ([[maybe_unused]] const auto& vlakno : std::filesystem::directory_iterator("/proc/self/task")) ++vlakna;
      EXPECT_EQ(vlakna, 1U) << "a thread outlives the run";
    }
#endif
  }
}

// The listing draws each song a few songs ahead of writing it, in a ring of its own: at every count that leaves
// that ring partly filled, full, or wrapped, every song must be listed once.
TEST(Spusti, EveryCountUpToFortyListsEverySongOnce) {
  for (int pocet = 0; pocet <= 40; ++pocet) {
    SCOPED_TRACE("count " + std::to_string(pocet));
    std::string obsah = std::to_string(pocet) + "\n";
    for (int k = 0; k < pocet; ++k)
      obsah += std::string("I").append(std::to_string(k)) + "\nP" + std::to_string(k) + "\n1\n";
    std::istringstream subor(obsah);
    std::ostringstream out;
    EXPECT_EQ(spusti(&subor, out, {test::lcg15{}, test::lcg15::kNajviac}), 0);
    const std::string& text = out.str();
    for (int k = 0; k < pocet; ++k) {
      const std::string zaznam =
          std::string("meno interpreta: I").append(std::to_string(k)) + "\nmeno pesnicky: P" + std::to_string(k) + "\n";
      const std::size_t prvy = text.find(zaznam);
      EXPECT_NE(prvy, std::string::npos) << "song " << k << " is not listed";
      EXPECT_EQ(text.find(zaznam, prvy + 1), std::string::npos) << "song " << k << " is listed twice";
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 4 * pocet) << "a record too many or too few";
  }
}

// The longest length is -2147483639 s. Division rounds toward zero, so both parts are negative:
// -35791393 and -59, 13 characters. The smallest 32-bit value gives "-35791394:-8", one character
// fewer.
TEST(Spusti, TheLongestRecordMeetsTheEndOfTheListingsBatch) {
  // The longest record: two names of the longest and the longest length, "-35791393:-59". Before it, records
  // that fill the batch to `zostava` bytes of its end, for every room around the longest record's bytes; each
  // song is drawn in file order.
  constexpr std::int32_t kNajdlhsiaDlzka = -35791393 * 60 - 59;
  constexpr std::size_t kZaklad = 17 + 16 + 16 + 13 + 2;  // the labels, the longest length and the empty line
  const auto zaznam = [](std::size_t interpret, std::size_t pesnicka) {
    return std::make_pair(std::string(interpret, 'i'), std::string(pesnicka, 'p'));
  };
  // Steps by one byte from 40 below track::kNajdlhsiZapis to 10 above it, so a boundary check that
  // is wrong by one byte meets a room that shows it.
  for (std::size_t zostava = track::kNajdlhsiZapis - 40; zostava <= track::kNajdlhsiZapis + 10; ++zostava) {
    SCOPED_TRACE("room left in the batch: " + std::to_string(zostava));
    std::vector<std::pair<std::string, std::string>> mena;
    const std::size_t vyplnit = playlist::kVelkostDavky - zostava;
    // Rounds up, so that no record needs names longer than the limit. With a limit of 34 a record
    // holds at most 132 bytes, and 1001 bytes to fill take 8 records.
    const std::size_t kolko = (vyplnit + 2 * kMaxDlzkaMena + kZaklad - 1) / (2 * kMaxDlzkaMena + kZaklad);
    for (std::size_t k = 0; k < kolko; ++k) {
      // Shares the bytes out exactly, the remainder going one each to the first records: 1001 over
      // 8 is one record of 126 and seven of 125. Less the 64 fixed bytes, that leaves 62 or 61 for
      // the two names, the odd byte going to the interpret.
      const std::size_t bajty = vyplnit / kolko + (k < vyplnit % kolko ? 1 : 0) - kZaklad;
      mena.push_back(zaznam((bajty + 1) / 2, bajty / 2));
    }
    mena.push_back(zaznam(kMaxDlzkaMena, kMaxDlzkaMena));
    // A short record after the longest one shows that the listing goes on correctly past the
    // boundary.
    mena.push_back(zaznam(1, 1));
    std::string obsah = std::to_string(mena.size()) + "\n";
    std::string ocakavane = "pocet pesniciek v playliste je :" + std::to_string(mena.size()) + "\n\nNahodny playlist\n";
    for (const auto& [interpret, pesnicka] : mena) {
      obsah += interpret + "\n" + pesnicka + "\n" + std::to_string(kNajdlhsiaDlzka) + "\n";
      ocakavane +=
          "meno interpreta: " + interpret + "\nmeno pesnicky: " + pesnicka + "\ndlzka skladby: -35791393:-59\n\n";
    }
    std::istringstream subor(obsah);
    std::ostringstream out;
    // Counting up from 0 gives each index once, in file order, with no redraws. This needs a count
    // of at most 32768, so that one call makes a draw.
    auto k = std::make_shared<int>(0);
    EXPECT_EQ(spusti(&subor, out, {[k] { return (*k)++; }, 32767}), 0);
    EXPECT_TRUE(out.str() == ocakavane) << "the listing differs from the file's songs in file order";
  }
}

}  // namespace
}  // namespace nahodny_playlist
