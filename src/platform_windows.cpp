// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform.h"
#include "utf8.h"

namespace nahodny_playlist::platform {

namespace {

// Takes UTF-8 text and writes it to a console as characters, a line at a time, so that a character is never
// split between two writes.
class konzola_utf16 : public std::streambuf {
 public:
  explicit konzola_utf16(HANDLE konzola) : konzola_(konzola) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    cakajuce_ += traits_type::to_char_type(c);
    if (c == '\n' && !zapis(cakajuce_.size())) return traits_type::eof();
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize dlzka) override {
    cakajuce_.append(text, static_cast<std::size_t>(dlzka));
    const std::size_t koniec_riadku = cakajuce_.rfind('\n');
    if (koniec_riadku != std::string::npos && !zapis(koniec_riadku + 1)) return 0;
    return dlzka;
  }

  int sync() override { return zapis(cakajuce_.size()) ? 0 : -1; }

 private:
  // Writes the first `kolko` bytes of what waits, as UTF-16. Returns false when the console refuses a write.
  bool zapis(std::size_t kolko) {
    const std::u16string text = na_utf16(std::string_view(cakajuce_).substr(0, kolko));
    cakajuce_.erase(0, kolko);
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const auto* znaky = reinterpret_cast<const wchar_t*>(text.data());
    std::size_t zostava = text.size();
    while (zostava > 0) {
      DWORD zapisane = 0;
      if (WriteConsoleW(konzola_, znaky, static_cast<DWORD>(zostava), &zapisane, nullptr) == 0 || zapisane == 0) {
        return false;
      }
      znaky += zapisane;
      zostava -= zapisane;
    }
    return true;
  }

  HANDLE konzola_;
  std::string cakajuce_;
};

}  // namespace

void priprav_vystup() {
  // The runtime buffers a redirected standard output and writes to a console as it goes.
}

std::ostream* konzola_utf8() {
  static std::ostream* const konzola = []() -> std::ostream* {
    HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD rezim = 0;
    // Only a console has a console mode: a file or a pipe gets the bytes as they are.
    if (vystup == nullptr || vystup == INVALID_HANDLE_VALUE || GetConsoleMode(vystup, &rezim) == 0) return nullptr;
    static konzola_utf16 prevodnik(vystup);
    static std::ostream text_konzoly(&prevodnik);
    return &text_konzoly;
  }();
  return konzola;
}

void pauza() {
  std::fflush(stdout);
  // The command interpreter writes its own prompt and returns after a key; its result does not matter.
  static_cast<void>(std::system("pause"));
}

}  // namespace nahodny_playlist::platform
