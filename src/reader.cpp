// SPDX-License-Identifier: MIT
#include "reader.h"

#include <algorithm>
#include <limits>
#include <streambuf>

namespace nahodny_playlist {

namespace {

using znaky = std::char_traits<char>;
constexpr int kKoniec = znaky::eof();

// Takes everything up to and including the next line feed; at the end of the input, marks the stream so.
void preskoc_riadok(std::istream& vstup) { vstup.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

bool je_medzera(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool je_cislica(int c) { return c >= '0' && c <= '9'; }

}  // namespace

kodovanie citaj_znacku_kodovania(std::istream& vstup) {
  if (!vstup.good()) return kodovanie::bajty;
  std::streambuf& zdroj = *vstup.rdbuf();
  const int prvy = zdroj.sgetc();
  if (prvy == 0xFF || prvy == 0xFE) {
    const int druhy = zdroj.snextc();
    if (druhy == (prvy == 0xFF ? 0xFE : 0xFF)) return kodovanie::utf16;
    // Not a mark: the first byte goes back. It was read into the buffer a moment ago, so it is still there.
    if (zdroj.sungetc() == kKoniec) vstup.setstate(std::ios::failbit);
    return kodovanie::bajty;
  }
  static constexpr int kUtf8[] = {0xEF, 0xBB, 0xBF};
  int zhoda = 0;
  for (int c = prvy; zhoda < 3 && c == kUtf8[zhoda]; c = zdroj.snextc()) ++zhoda;
  if (zhoda == 3) return kodovanie::bajty;  // the loop has taken the whole mark
  // A part of the mark only: those bytes are ordinary bytes of the file, and go back.
  for (; zhoda > 0; --zhoda) {
    if (zdroj.sungetc() == kKoniec) vstup.setstate(std::ios::failbit);
  }
  return kodovanie::bajty;
}

bool citaj_cislo(std::istream& vstup, std::int32_t& hodnota) {
  if (!vstup.good()) {
    vstup.setstate(std::ios::failbit);
    return false;
  }
  std::streambuf& zdroj = *vstup.rdbuf();
  int c = zdroj.sgetc();
  while (je_medzera(c)) {
    c = zdroj.snextc();
  }
  if (c == kKoniec) {
    vstup.setstate(std::ios::eofbit | std::ios::failbit);
    return false;
  }

  const bool zaporne = c == '-';
  if (c == '-' || c == '+') {
    c = zdroj.snextc();
  }
  // The magnitude saturates one past the limit, so any run of digits is taken without overflowing.
  const std::int64_t hranica = zaporne ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t velkost = 0;
  bool cislica_bola = false;
  while (je_cislica(c)) {
    cislica_bola = true;
    if (velkost <= hranica) {
      velkost = velkost * 10 + (c - '0');
    }
    c = zdroj.snextc();
  }
  if (!cislica_bola || velkost > hranica) {
    vstup.setstate(c == kKoniec ? std::ios::eofbit | std::ios::failbit : std::ios::failbit);
    return false;
  }
  hodnota = static_cast<std::int32_t>(zaporne ? -velkost : velkost);

  // Whatever stands after the digits (a blank, a stray CR, a unit such as "s") belongs to this line.
  preskoc_riadok(vstup);
  return true;
}

std::string citaj_meno(std::istream& vstup, bool& orezane) {
  orezane = false;
  if (!vstup.good()) {
    vstup.setstate(std::ios::failbit);
    return {};
  }
  // Room for one byte more than a name keeps (and the terminator), so that a line of exactly kMaxDlzkaMena
  // bytes ended by CR LF reads whole. getline takes the LF but does not store it; it fails when it has
  // filled the buffer and the next byte is still no LF.
  char zasobnik[kMaxDlzkaMena + 2];
  vstup.getline(zasobnik, sizeof zasobnik);
  const auto prijate = static_cast<std::size_t>(vstup.gcount());

  if (vstup.eof()) {
    // The input ended inside the line: what was read stands, a trailing CR included (no LF follows it).
    // When nothing was read, getline has already marked the stream failed.
    orezane = prijate > kMaxDlzkaMena;
    return std::string(zasobnik, std::min(prijate, kMaxDlzkaMena));
  }
  if (!vstup.fail()) {
    // A whole line: `prijate` counts its LF. A CR right before the LF belongs to the line end.
    std::size_t dlzka = prijate - 1;
    if (dlzka > 0 && zasobnik[dlzka - 1] == '\r') --dlzka;
    orezane = dlzka > kMaxDlzkaMena;
    return std::string(zasobnik, std::min(dlzka, kMaxDlzkaMena));
  }
  // getline filled the buffer and the next byte is no LF: the line is too long. The rest of it goes, and the
  // next read starts on the next line.
  vstup.clear(vstup.rdstate() & ~std::ios::failbit);
  preskoc_riadok(vstup);
  orezane = true;
  return std::string(zasobnik, kMaxDlzkaMena);
}

}  // namespace nahodny_playlist
