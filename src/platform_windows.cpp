// SPDX-License-Identifier: MIT
// The system's services on Windows: the console's text in UTF-16 from UTF-8 or the ANSI code page, and the
// pause.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform.h"
#include "vystup_utf16.h"

namespace nahodny_playlist::platform {

namespace {

// Whether `kanal` is a console: only a console has a console mode, a file or a pipe has none.
bool je_konzola(DWORD kanal) {
  HANDLE handle = GetStdHandle(kanal);
  DWORD rezim = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &rezim) != 0;
}

// Writes UTF-16 text to the console, whatever its code page.
bool zapis_na_konzolu(std::u16string_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
  // Windows' wchar_t is UTF-16, as char16_t is: the same units under two names, which only a cast joins.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
  const auto* znaky = reinterpret_cast<const wchar_t*>(text.data());
  std::size_t zostava = text.size();
  while (zostava > 0) {
    // vystup_utf16 hands on at most kNajviacZnakov units at a time, so the length fits.
    DWORD zapisane = 0;
    if (WriteConsoleW(vystup, znaky, static_cast<DWORD>(zostava), &zapisane, nullptr) == 0 || zapisane == 0) {
      return false;
    }
    znaky += zapisane;
    zostava -= zapisane;
  }
  return true;
}

// The characters of a code page that MultiByteToWideChar reads: 1 or 2 bytes each.
class kodova_stranka {
 public:
  explicit kodova_stranka(UINT cislo) : cislo_(cislo) {}

  // The length of the character that starts `text` (not empty): 1, 2 for a double-byte one, 0 for a lead byte
  // that the text ends after.
  [[nodiscard]] std::size_t dlzka_znaku(std::string_view text) const {
    if (IsDBCSLeadByteEx(cislo_, static_cast<BYTE>(text[0])) == 0) return 1;
    if (text.size() < 2) return 0;
    // A lead byte that no valid second byte follows stands alone (and is left out).
    return preved(text.substr(0, 2), nullptr) > 0 ? 2 : 1;
  }

  // The UTF-16 units of `text` into `ciel` (null: only counted), or 0 when some byte of it is no character.
  int preved(std::string_view text, wchar_t* ciel) const {
    return MultiByteToWideChar(cislo_, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), ciel,
                               ciel == nullptr ? 0 : static_cast<int>(2 * text.size()));
  }

  [[nodiscard]] std::u16string na_utf16(std::string_view text) const {
    std::u16string vysledok(2 * text.size(), u'\0');
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the UTF-16 units as Windows names them
    auto* ciel = reinterpret_cast<wchar_t*>(vysledok.data());
    int dlzka = 0;
    // All at once where every byte is a character (and the length fits an int), else a character at a time.
    if (!text.empty() && text.size() <= kNaRaz) dlzka = preved(text, ciel);
    if (dlzka == 0) {
      while (!text.empty()) {
        const std::size_t znak = std::max<std::size_t>(dlzka_znaku(text), 1);
        dlzka += preved(text.substr(0, znak), ciel + dlzka);
        text.remove_prefix(znak);
      }
    }
    vysledok.resize(static_cast<std::size_t>(dlzka));
    return vysledok;
  }

  [[nodiscard]] std::size_t dlzka_neuplneho_konca(std::string_view text) const {
    // A line end is never part of a double-byte character: the characters after the last one are walked.
    const std::size_t koniec_riadku = text.rfind('\n');
    if (koniec_riadku != std::string_view::npos) text.remove_prefix(koniec_riadku + 1);
    while (!text.empty()) {
      const std::size_t znak = dlzka_znaku(text);
      if (znak == 0) return text.size();
      text.remove_prefix(znak);
    }
    return 0;
  }

 private:
  static constexpr std::size_t kNaRaz = std::size_t{1} << 30;
  UINT cislo_;
};

// The console as a stream that reads its text with a decoder.
struct text_konzoly {
  vystup_utf16 prevodnik;
  std::ostream out{&prevodnik};

  // A lambda, not the function itself: std::function would bring the type information of a function pointer,
  // more of the runtime's code, into the program.
  explicit text_konzoly(dekoder znakova_sada)
      : prevodnik([](std::u16string_view text) { return zapis_na_konzolu(text); }, std::move(znakova_sada)) {}
};

}  // namespace

void odporuc_velke_stranky(void* /*zaciatok*/, std::size_t /*velkost*/) {
  // Large pages on Windows need a privilege that a user's program does not have.
}

dekoder dekoder_ansi(unsigned int cislo) {
  if (cislo == CP_UTF8) return dekoder_utf8();
  const kodova_stranka stranka(cislo);
  return {[stranka](std::string_view text) { return stranka.na_utf16(text); },
          [stranka](std::string_view text) { return stranka.dlzka_neuplneho_konca(text); }};
}

// A file or a pipe gets the bytes as they are: both streams are there only where the standard output is a console.
std::ostream* konzola_utf8() {
  static std::ostream* const konzola = [] {
    static text_konzoly text(dekoder_utf8());
    return je_konzola(STD_OUTPUT_HANDLE) ? &text.out : nullptr;
  }();
  return konzola;
}

std::ostream* konzola_ansi() {
  static std::ostream* const konzola = [] {
    static text_konzoly text(dekoder_ansi(GetACP()));
    return je_konzola(STD_OUTPUT_HANDLE) ? &text.out : nullptr;
  }();
  return konzola;
}

void nastav_vystup() {
  // The runtime buffers a file or a pipe in 4 KiB, but leaves every character device unbuffered, as if it were a
  // console: such a device gets the file's buffer, a console keeps what it has.
  if (!je_konzola(STD_OUTPUT_HANDLE)) std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{4096});
}

void vypis_chybu(const char* sprava) { std::fputs(sprava, stderr); }

void pauza() {
  // As on a terminal elsewhere: a run whose input or output is redirected (a script, "> file", "| more") does
  // not wait, and no prompt lands in its output.
  if (!je_konzola(STD_INPUT_HANDLE) || !je_konzola(STD_OUTPUT_HANDLE)) return;
  // Keys pressed before the prompt (during a long listing) would end the wait before it could be read: only a
  // key pressed for the prompt counts.
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
  // The command interpreter writes its own prompt and returns after a key; its result does not matter. Its own
  // "pause" is the prompt that people know from every batch file, in the system's language: the command processor
  // is the point here.
  static_cast<void>(std::system("pause"));  // NOLINT(cert-env33-c)
}

}  // namespace nahodny_playlist::platform
