// SPDX-License-Identifier: MIT
// len_tahy: the draws of nahodny_playlist's random order and nothing else, the floor under the program's time
// in bench/bench.py. For a list of N songs it makes exactly the calls of rand's generator that the program makes,
// the generator written out as the program writes it: with the GNU C library its additive generator from the state
// that initstate_r(1, ...) makes over rand's 128 bytes, with the last three words in registers; elsewhere
// std::rand itself. Each index is reduced by `%`, a division, where the program multiplies. Position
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
// the program is linked: r[i] = r[i - 3] + r[i - 31] (mod 2^32), each value r[i] >> 1, 124 values at a time.
constexpr std::size_t kStupen = 31;
constexpr std::size_t kVopred = 4 * kStupen;
std::uint32_t stav[kStupen];
std::uint32_t hodnoty[kVopred];
std::size_t citane = kVopred;

void priprav_generator() {
  alignas(std::int32_t) static char pamat_stavu[128];
  random_data data{};
  initstate_r(1, pamat_stavu, sizeof pamat_stavu, &data);
  const auto prvy = static_cast<std::size_t>(data.fptr - data.state);
  for (std::size_t k = 0; k < kStupen; ++k) stav[k] = static_cast<std::uint32_t>(data.state[(prvy + k) % kStupen]);
}

void dopln() {
  std::uint32_t pred_tromi = stav[kStupen - 3];
  std::uint32_t pred_dvoma = stav[kStupen - 2];
  std::uint32_t posledny = stav[kStupen - 1];
  for (std::size_t kolo = 0; kolo < kVopred / kStupen; ++kolo) {
    for (std::size_t k = 0; k < kStupen; ++k) {
      const std::uint32_t hodnota = stav[k] + pred_tromi;
      stav[k] = hodnota;
      pred_tromi = pred_dvoma;
      pred_dvoma = posledny;
      posledny = hodnota;
      hodnoty[kolo * kStupen + k] = hodnota >> 1;
    }
  }
  citane = 0;
}

std::uint64_t generator() {
  if (citane == kVopred) dopln();
  return hodnoty[citane++];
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
