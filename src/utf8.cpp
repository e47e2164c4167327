// SPDX-License-Identifier: MIT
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

sekvencia citaj_sekvenciu(std::string_view text) {
  const auto prvy = static_cast<unsigned char>(text[0]);
  if (prvy < 0x80) return {prvy, 1, false};
  std::size_t dlzka = 0;
  char32_t znak = 0;
  // The smallest second byte and the largest one: they rule out overlong forms, surrogates and code points past
  // U+10FFFF at the second byte, so that a cut sequence is judged as soon as it can be.
  unsigned char od = 0x80;
  unsigned char po = 0xBF;
  if (prvy >= 0xC2 && prvy <= 0xDF) {
    dlzka = 2;
    znak = prvy & 0x1Fu;
  } else if (prvy >= 0xE0 && prvy <= 0xEF) {
    dlzka = 3;
    znak = prvy & 0x0Fu;
    if (prvy == 0xE0) od = 0xA0;
    if (prvy == 0xED) po = 0x9F;
  } else if (prvy >= 0xF0 && prvy <= 0xF4) {
    dlzka = 4;
    znak = prvy & 0x07u;
    if (prvy == 0xF0) od = 0x90;
    if (prvy == 0xF4) po = 0x8F;
  } else {
    return {};
  }
  for (std::size_t k = 1; k < dlzka; ++k) {
    if (k >= text.size()) return {0, 0, true};
    const auto bajt = static_cast<unsigned char>(text[k]);
    if (bajt < (k == 1 ? od : 0x80) || bajt > (k == 1 ? po : 0xBF)) return {};
    znak = (znak << 6) | (bajt & 0x3Fu);
  }
  return {znak, dlzka, false};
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
