// SPDX-License-Identifier: MIT
#include "klavesnica.h"

namespace nahodny_playlist {

namespace {

constexpr unsigned char kEsc = 0x1b;
// The parameters of a marked paste's start, ESC [ 200 ~, and its end.
constexpr char kZaciatokPrilepenia[] = "200";
constexpr int kDlzkaZaciatku = sizeof kZaciatokPrilepenia - 1;
constexpr char kKoniecPrilepenia[] = "\x1b[201~";
constexpr std::size_t kDlzkaKonca = sizeof kKoniecPrilepenia - 1;

// The code points that make a character go on as one key with the next: the zero-width joiner, and the regional
// indicators, two of which are a flag.
constexpr char32_t kSpojovac = 0x200d;
constexpr char32_t kPrvyIndikator = 0x1f1e6;
constexpr char32_t kPoslednyIndikator = 0x1f1ff;

// Whether a character is one that a skin tone modifier (U+1F3FB to U+1F3FF), a variation selector (U+FE00 to
// U+FE0F) or a joiner may follow as part of one key: a symbol or an emoji, or one of those code points itself,
// which the next may follow again (a person, a skin tone, a joiner, a laptop).
bool moze_pokracovat(char32_t znak) {
  return (znak >= 0x2000 && znak <= 0x2bff) || (znak >= 0x1f000 && znak <= 0x1faff) ||
         (znak >= 0xfe00 && znak <= 0xfe0f);
}

// Whether a byte can lead a code point that goes on a character: E2 the joiner, EF a variation selector, F0 a skin
// tone modifier (and an emoji joined without a joiner, which the same piece brought).
bool vedie_pokracovanie(unsigned char b) { return b == 0xe2 || b == 0xef || b == 0xf0; }

}  // namespace

odpoved klavesnica::hotovo() {
  zrus();
  return odpoved::klaves;
}

odpoved klavesnica::prijmi(unsigned char b) {
  switch (stav_) {
    case stav::zaciatok:
      if (b == kEsc) {
        stav_ = stav::esc;
        return odpoved::cast_klavesu;
      }
      return zacni_znak(b);
    case stav::esc:
    case stav::esc_esc:
      if (b == '[') {
        zhoda_zaciatku_ = stav_ == stav::esc ? 0 : -1;
        stav_ = stav::csi;
        return odpoved::cast_klavesu;
      }
      if (b == 'O') {
        stav_ = stav::ss3;
        return odpoved::cast_klavesu;
      }
      if (b == kEsc && stav_ == stav::esc) {
        stav_ = stav::esc_esc;
        return odpoved::cast_klavesu;
      }
      return b >= 0x80 ? zacni_znak(b) : hotovo();
    case stav::csi:
      return csi(b);
    case stav::csi_konzola:
    case stav::ss3:
      return hotovo();
    case stav::znak:
      return pokracuj_znak(b);
    case stav::dalsi_znak:
      return zacni_znak(b);
    case stav::mozno_dalej:
      return vedie_pokracovanie(b) ? zacni_znak(b) : hotovo();
    case stav::prilepenie:
      return koniec_prilepenia(b);
  }
  return hotovo();
}

odpoved klavesnica::zacni_znak(unsigned char b) {
  if (!utf8_ || b < 0xc2 || b > 0xf4) return hotovo();
  od_ = 0x80;
  do_ = 0xbf;
  if (b < 0xe0) {
    zostava_ = 1;
    znak_ = b & 0x1fU;
  } else if (b < 0xf0) {
    zostava_ = 2;
    znak_ = b & 0x0fU;
    if (b == 0xe0) od_ = 0xa0;  // no overlong form
    if (b == 0xed) do_ = 0x9f;  // no surrogate
  } else {
    zostava_ = 3;
    znak_ = b & 0x07U;
    if (b == 0xf0) od_ = 0x90;  // no overlong form
    if (b == 0xf4) do_ = 0x8f;  // nothing past U+10FFFF
  }
  stav_ = stav::znak;
  return odpoved::cast_klavesu;
}

odpoved klavesnica::pokracuj_znak(unsigned char b) {
  if (b < od_ || b > do_) return hotovo();
  znak_ = (znak_ << 6U) | (b & 0x3fU);
  od_ = 0x80;
  do_ = 0xbf;
  if (--zostava_ > 0) return odpoved::cast_klavesu;
  return dokonci_znak();
}

odpoved klavesnica::dokonci_znak() {
  if (znak_ >= kPrvyIndikator && znak_ <= kPoslednyIndikator) {
    // The second of two makes a flag, which nothing goes on.
    if (prvy_indikator_) return hotovo();
    prvy_indikator_ = true;
    stav_ = stav::dalsi_znak;
    return odpoved::cast_klavesu;
  }
  prvy_indikator_ = false;
  if (znak_ == kSpojovac) {
    stav_ = stav::dalsi_znak;
    return odpoved::cast_klavesu;
  }
  if (!moze_pokracovat(znak_)) return hotovo();
  stav_ = stav::mozno_dalej;
  return odpoved::klaves_mozno_dalej;
}

odpoved klavesnica::csi(unsigned char b) {
  if (v_csi_ == 0 && b == '[') {
    stav_ = stav::csi_konzola;
    return odpoved::cast_klavesu;
  }
  ++v_csi_;
  if (b >= 0x20 && b <= 0x3f) {
    const bool zhoduje = zhoda_zaciatku_ >= 0 && zhoda_zaciatku_ < kDlzkaZaciatku &&
                         static_cast<char>(b) == kZaciatokPrilepenia[zhoda_zaciatku_];
    zhoda_zaciatku_ = zhoduje ? zhoda_zaciatku_ + 1 : -1;
    return odpoved::cast_klavesu;
  }
  if (b == '~' && zhoda_zaciatku_ == kDlzkaZaciatku) {
    zrus();
    stav_ = stav::prilepenie;
    return odpoved::zaciatok_prilepenia;
  }
  // A final byte, or one that no sequence holds: the key ends with it.
  return hotovo();
}

odpoved klavesnica::koniec_prilepenia(unsigned char b) {
  // ESC stands only first in the end, so a broken end's ESC can only start the end again.
  if (static_cast<char>(b) == kKoniecPrilepenia[zhoda_konca_]) {
    ++zhoda_konca_;
  } else {
    zhoda_konca_ = b == kEsc ? 1 : 0;
  }
  if (zhoda_konca_ < kDlzkaKonca) return odpoved::prilepenie;
  zrus();
  return odpoved::koniec_prilepenia;
}

void klavesnica::uplynul_cas() {
  if (stav_ != stav::prilepenie) zrus();
}

std::size_t klavesnica::najviac() const { return stav_ == stav::prilepenie ? kDlzkaKonca - zhoda_konca_ : 1; }

}  // namespace nahodny_playlist
