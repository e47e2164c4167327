// SPDX-License-Identifier: MIT
// The stream buffer that hands text on to a UTF-16 writer, whole characters and bounded pieces at a time.
#include "vystup_utf16.h"

#include <algorithm>
#include <utility>

#include "utf8.h"

namespace nahodny_playlist {

dekoder dekoder_utf8() {
  return {[](std::string_view text) { return na_utf16(text); },
          [](std::string_view text) { return dlzka_neuplneho_konca(text); }};
}

vystup_utf16::vystup_utf16(zapisovac zapis, dekoder znakova_sada)
    : zapis_(std::move(zapis)), znakova_sada_(std::move(znakova_sada)) {}

vystup_utf16::int_type vystup_utf16::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  cakajuce_ += traits_type::to_char_type(c);
  if (c == '\n' && !odovzdaj(cakajuce_.size())) return traits_type::eof();
  return c;
}

std::streamsize vystup_utf16::xsputn(const char* text, std::streamsize dlzka) {
  const std::size_t predtym = cakajuce_.size();
  cakajuce_.append(text, static_cast<std::size_t>(dlzka));
  const std::size_t koniec_riadku = cakajuce_.rfind('\n');
  if (koniec_riadku == std::string::npos || koniec_riadku < predtym || odovzdaj(koniec_riadku + 1)) return dlzka;
  // The bytes of this call up to its last line end are lost; the rest waits.
  return dlzka - static_cast<std::streamsize>(koniec_riadku + 1 - predtym);
}

int vystup_utf16::sync() {
  return odovzdaj(cakajuce_.size() - znakova_sada_.dlzka_neuplneho_konca(cakajuce_)) ? 0 : -1;
}

bool vystup_utf16::odovzdaj(std::size_t kolko) {
  static_assert(kNajviacZnakov >= 2, "a piece holds a surrogate pair");
  if (kolko == 0) return true;
  const std::u16string text = znakova_sada_.na_utf16(std::string_view(cakajuce_).substr(0, kolko));
  cakajuce_.erase(0, kolko);
  for (std::size_t od = 0; od < text.size();) {
    std::size_t po = std::min(text.size(), od + kNajviacZnakov);
    // A high surrogate stays with the low one that follows it.
    if (po < text.size() && text[po - 1] >= 0xD800 && text[po - 1] <= 0xDBFF) --po;
    if (!zapis_(std::u16string_view(text).substr(od, po - od))) return false;
    od = po;
  }
  return true;
}

}  // namespace nahodny_playlist
