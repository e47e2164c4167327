// SPDX-License-Identifier: MIT
// Checking UTF-8 and turning it into UTF-16.
#include "utf8.h"

#include <cstddef>

namespace nahodny_playlist {

namespace {

// One sequence at the start of `text`.
struct sekvencia {
  char32_t znak = 0;
  std::size_t dlzka = 0;  // bytes taken; 0 for no valid sequence
  bool neuplna = false;   // the text ended inside a sequence that was valid so far
};

// What a lead byte says of its sequence: how many bytes it has, the bits of the lead byte that belong to the
// character, and the range of the second byte, which rules out overlong forms, surrogates and code points past
// U+10FFFF, so that a cut sequence is judged as soon as it can be. A length of 0: no lead byte.
struct hranice {
  std::size_t dlzka;
  char32_t bity;
  unsigned char od;
  unsigned char po;
};

hranice podla_prveho(unsigned char prvy) {
  if (prvy >= 0xC2 && prvy <= 0xDF) return {2, 0x1F, 0x80, 0xBF};
  if (prvy == 0xE0) return {3, 0x0F, 0xA0, 0xBF};
  if (prvy == 0xED) return {3, 0x0F, 0x80, 0x9F};
  if (prvy >= 0xE1 && prvy <= 0xEF) return {3, 0x0F, 0x80, 0xBF};
  if (prvy == 0xF0) return {4, 0x07, 0x90, 0xBF};
  if (prvy >= 0xF1 && prvy <= 0xF3) return {4, 0x07, 0x80, 0xBF};
  if (prvy == 0xF4) return {4, 0x07, 0x80, 0x8F};
  return {0, 0, 0, 0};
}

sekvencia citaj_sekvenciu(std::string_view text) {
  const auto prvy = static_cast<unsigned char>(text[0]);
  if (prvy < 0x80) return {prvy, 1, false};
  const hranice h = podla_prveho(prvy);
  if (h.dlzka == 0) return {};
  char32_t znak = prvy & h.bity;
  for (std::size_t k = 1; k < h.dlzka; ++k) {
    if (k >= text.size()) return {0, 0, true};
    const auto bajt = static_cast<unsigned char>(text[k]);
    if (bajt < (k == 1 ? h.od : 0x80) || bajt > (k == 1 ? h.po : 0xBF)) return {};
    znak = (znak << 6) | (bajt & 0x3FU);
  }
  return {znak, h.dlzka, false};
}

}  // namespace

bool je_utf8(std::string_view text, bool orezany) {
  while (!text.empty()) {
    const sekvencia s = citaj_sekvenciu(text);
    if (s.dlzka == 0) return s.neuplna && orezany;
    text.remove_prefix(s.dlzka);
  }
  return true;
}

std::size_t dlzka_neuplneho_konca(std::string_view text) {
  // A sequence has at most four bytes, so an incomplete one starts at most three bytes before the end.
  for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
    if (citaj_sekvenciu(text.substr(text.size() - k)).neuplna) return k;
  }
  return 0;
}

std::u16string na_utf16(std::string_view text) {
  std::u16string vysledok;
  vysledok.reserve(text.size());
  while (!text.empty()) {
    const sekvencia s = citaj_sekvenciu(text);
    if (s.dlzka == 0) {
      // Left out: the lead byte, and what follows it is looked at afresh.
      text.remove_prefix(1);
      continue;
    }
    if (s.znak < 0x10000) {
      vysledok += static_cast<char16_t>(s.znak);
    } else {
      const char32_t zvysok = s.znak - 0x10000;
      vysledok += static_cast<char16_t>(0xD800 + (zvysok >> 10));
      vysledok += static_cast<char16_t>(0xDC00 + (zvysok & 0x3FF));
    }
    text.remove_prefix(s.dlzka);
  }
  return vysledok;
}

}  // namespace nahodny_playlist
