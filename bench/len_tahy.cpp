// SPDX-License-Identifier: MIT
// len_tahy: the draws of nahodny_playlist's random order and nothing else, the floor under the program's time
// in bench/bench.py. For a list of N songs it makes exactly the calls of rand's generator that the program makes,
// through the same interface: with the GNU C library random_r over a state of its own that starts where rand
// starts (initstate_r(1, ...) over rand's 128 bytes), which takes no lock; elsewhere std::rand itself. Position
// by position it draws an index and draws again while that index is already placed, until every index has its
// place. It reads no songs, keeps no order and lists nothing; it links nothing of the program on purpose, so
// that it stays the cost that no change of the program can take away.
//
//     len_tahy playlist.txt    N from the count on the file's first line
//     len_tahy N
//
// It prints one checksum of the order, so that no draw can be left out by the compiler.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#ifdef __GLIBC__
// rand's generator, as the program draws from it (src/generator_rand.h), written here again so that nothing of
// the program is linked.
alignas(std::int32_t) char pamat_stavu[128];
random_data stav;

void priprav_generator() { initstate_r(1, pamat_stavu, sizeof pamat_stavu, &stav); }

std::uint64_t generator() {
  std::int32_t hodnota = 0;
  random_r(&stav, &hodnota);
  return static_cast<std::uint64_t>(hodnota);
}
#else
void priprav_generator() {}

std::uint64_t generator() { return static_cast<std::uint64_t>(std::rand()); }
#endif

constexpr std::uint64_t kNajviacSkladieb = 0x7FFFFFFF;  // the program's count is a 32-bit signed number

// Reads a count (digits, up to kNajviacSkladieb) from the start of `text`, after a UTF-8 byte order mark and
// blanks; false for anything else. Enough for the files that bench.py writes, not the program's every rule.
bool citaj_pocet(const char* text, std::uint64_t& pocet) {
  if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
  while (*text == ' ' || *text == '\t') ++text;
  if (std::isdigit(static_cast<unsigned char>(*text)) == 0) return false;
  std::uint64_t hodnota = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text) {
    hodnota = hodnota * 10 + static_cast<std::uint64_t>(*text - '0');
    if (hodnota > kNajviacSkladieb) return false;
  }
  if (*text != '\0' && *text != '\r' && *text != '\n' && *text != ' ' && *text != '\t') return false;
  pocet = hodnota;
  return true;
}

// The count from the argument: a number, or else the name of a playlist file whose first line holds it.
bool zisti_pocet(const char* argument, std::uint64_t& pocet) {
  if (citaj_pocet(argument, pocet)) return true;
  std::FILE* subor = std::fopen(argument, "rb");
  if (subor == nullptr) return false;
  char riadok[64] = {};
  const bool precitany = std::fgets(riadok, sizeof riadok, subor) != nullptr;
  std::fclose(subor);
  return precitany && citaj_pocet(riadok, pocet);
}

// One index from 0 to n - 1, as the program draws it: one call reduced modulo n when n is at most
// RAND_MAX + 1; for a larger n as many successive calls as it takes, each a digit in base RAND_MAX + 1 (the
// first the most significant), the number they make reduced modulo n.
std::uint64_t vytiahni(std::uint64_t n) {
  constexpr std::uint64_t kZaklad = static_cast<std::uint64_t>(RAND_MAX) + 1;
  std::uint64_t hodnota = generator();
  for (std::uint64_t rozsah = kZaklad; rozsah < n; rozsah *= kZaklad) hodnota = hodnota * kZaklad + generator();
  return hodnota % n;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t n = 0;
  if (argc != 2 || !zisti_pocet(argv[1], n)) {
    std::fputs("usage: len_tahy PLAYLIST|COUNT\n", stderr);
    return 2;
  }
  priprav_generator();
  // n is at most kNajviacSkladieb, so an index fits a size_t on every target.
  std::vector<std::uint64_t> vytiahnute(static_cast<std::size_t>((n + 63) / 64));  // one bit per index: placed
  std::uint64_t kontrolny_sucet = 0;
  for (std::uint64_t pozicia = 0; pozicia < n; ++pozicia) {
    std::size_t index = 0;
    do {
      index = static_cast<std::size_t>(vytiahni(n));
    } while (((vytiahnute[index / 64] >> (index % 64)) & 1U) != 0);
    vytiahnute[index / 64] |= std::uint64_t{1} << (index % 64);
    kontrolny_sucet = kontrolny_sucet * 31 + index;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(kontrolny_sucet));
  return 0;
}
