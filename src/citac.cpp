// SPDX-License-Identifier: MIT
// The reader of a playlist file: its block, and how it takes numbers, names and byte order marks from it.
#include "citac.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <streambuf>

namespace nahodny_playlist {

namespace {

bool je_medzera(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool je_cislica(int c) { return c >= '0' && c <= '9'; }

}  // namespace

citac::citac(std::istream& vstup, std::size_t velkost_bloku)
    : vstup_(vstup), velkost_bloku_(velkost_bloku), skoncil_(!vstup.good()) {
  if (velkost_bloku < kNajmensiBlok) throw std::invalid_argument("citac: a block smaller than a name's line");
  // Left uninitialized on purpose (citac.h).
  blok_.reset(new char[velkost_bloku + kMaxDlzkaMena]);  // NOLINT(cppcoreguidelines-owning-memory)
}

bool citac::priprav(std::size_t kolko) {
  if (koniec_ - poloha_ >= kolko) return true;
  if (vycerpany_) return false;
  // What is left moves to the front, and the block fills up behind it.
  std::memmove(blok_.get(), blok_.get() + poloha_, koniec_ - poloha_);
  koniec_ -= poloha_;
  poloha_ = 0;
  while (koniec_ < kolko) {
    std::streamsize prijate = 0;
    try {
      prijate = vstup_.rdbuf()->sgetn(blok_.get() + koniec_, static_cast<std::streamsize>(velkost_bloku_ - koniec_));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      // The stream could not read the file (a file stream throws then): the input ends here, as a failure.
      chyba_citania_ = true;
      skoncil_ = true;
    }
    if (prijate <= 0) {
      // The stream has given all it has; it is not asked again.
      vycerpany_ = true;
      return false;
    }
    koniec_ += static_cast<std::size_t>(prijate);
  }
  return true;
}

kodovanie citac::citaj_znacku_kodovania() {
  if (skoncil_) return kodovanie::bajty;
  priprav(3);
  const auto bajt = [&](std::size_t k) {
    return poloha_ + k < koniec_ ? static_cast<unsigned char>(blok_[poloha_ + k]) : -1;
  };
  if ((bajt(0) == 0xFF && bajt(1) == 0xFE) || (bajt(0) == 0xFE && bajt(1) == 0xFF)) return kodovanie::utf16;
  // The count's first digit as a UTF-16 unit, low byte first or high byte first. A file of bytes never starts
  // so: a NUL before the count is no white space, so no count reads there, and a NUL right after a count's
  // one digit is a byte that no text editor writes.
  if ((je_cislica(bajt(0)) && bajt(1) == 0) || (bajt(0) == 0 && je_cislica(bajt(1)))) return kodovanie::utf16;
  if (bajt(0) == 0xEF && bajt(1) == 0xBB && bajt(2) == 0xBF) poloha_ += 3;
  return kodovanie::bajty;
}

void citac::preskoc_riadok() {
  for (;;) {
    const char* zaciatok = blok_.get() + poloha_;
    const void* lf = std::memchr(zaciatok, '\n', koniec_ - poloha_);
    if (lf != nullptr) {
      poloha_ += static_cast<std::size_t>(static_cast<const char*>(lf) - zaciatok) + 1;
      return;
    }
    poloha_ = koniec_;
    if (!priprav(1)) {
      skoncil_ = true;
      return;
    }
  }
}

bool citac::citaj_cislo(std::int32_t& hodnota) {
  if (skoncil_) return false;
  int c = znak();
  while (je_medzera(c)) {
    ++poloha_;
    c = znak();
  }
  const bool zaporne = c == '-';
  if (c == '-' || c == '+') {
    ++poloha_;
    c = znak();
  }
  // The magnitude saturates one past the limit, so any run of digits is taken without overflowing.
  const std::int64_t hranica = zaporne ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t velkost = 0;
  bool cislica_bola = false;
  while (je_cislica(c)) {
    cislica_bola = true;
    if (velkost <= hranica) velkost = velkost * 10 + (c - '0');
    ++poloha_;
    c = znak();
  }
  if (!cislica_bola || velkost > hranica) {
    skoncil_ = true;
    return false;
  }
  hodnota = static_cast<std::int32_t>(zaporne ? -velkost : velkost);
  // Whatever stands after the digits (a blank, a stray CR, a unit such as "s") belongs to this line.
  preskoc_riadok();
  return true;
}

meno citac::citaj_meno(char* ciel) {
  if (skoncil_) return {};
  // A name, one byte more (a CR before the LF, or the byte that shows the line is too long) and the LF.
  constexpr std::size_t kOkno = kNajmensiBlok;
  priprav(kOkno);
  const char* zaciatok = blok_.get() + poloha_;
  const std::size_t dostupne = std::min(koniec_ - poloha_, kOkno);
  // A copy of a fixed size is a few instructions; the length is settled below. (Copying each name's own length
  // instead, the program takes 1.08 times as long at 10^5 songs, 1.04 times at 10^6: measured before 1.7.0, on a
  // processor that was not recorded.)
  std::memcpy(ciel, zaciatok, kMaxDlzkaMena);
  if (const void* lf = std::memchr(zaciatok, '\n', dostupne); lf != nullptr) {
    auto dlzka = static_cast<std::size_t>(static_cast<const char*>(lf) - zaciatok);
    poloha_ += dlzka + 1;
    if (dlzka > 0 && zaciatok[dlzka - 1] == '\r') --dlzka;
    return {{ciel, std::min(dlzka, kMaxDlzkaMena)}, dlzka > kMaxDlzkaMena};
  }
  if (dostupne < kOkno) {
    // The input ends inside the line: what there is stands, a trailing CR included (no LF follows it).
    skoncil_ = true;
    poloha_ += dostupne;
    return {{ciel, std::min(dostupne, kMaxDlzkaMena)}, dostupne > kMaxDlzkaMena};
  }
  // The line is too long: its first bytes stay, the rest of it goes, and the next read starts on the next line.
  poloha_ += kOkno;
  preskoc_riadok();
  return {{ciel, kMaxDlzkaMena}, true};
}

}  // namespace nahodny_playlist
