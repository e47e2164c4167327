// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

}  // namespace

void odporuc_velke_stranky(void* /*zaciatok*/, std::size_t /*velkost*/) {
  // Large pages on Windows need a privilege that a user's program does not have.
}

std::ostream* konzola_utf8() {
  static std::ostream* const konzola = []() -> std::ostream* {
    // A file or a pipe gets the bytes as they are.
    if (!je_konzola(STD_OUTPUT_HANDLE)) return nullptr;
    HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
    static vystup_utf16 prevodnik([vystup](std::u16string_view text) {
      static_assert(sizeof(wchar_t) == sizeof(char16_t));
      const auto* znaky = reinterpret_cast<const wchar_t*>(text.data());
      std::size_t zostava = text.size();
      while (zostava > 0) {
        DWORD zapisane = 0;
        if (WriteConsoleW(vystup, znaky, static_cast<DWORD>(zostava), &zapisane, nullptr) == 0 || zapisane == 0) {
          return false;
        }
        znaky += zapisane;
        zostava -= zapisane;
      }
      return true;
    });
    static std::ostream text_konzoly(&prevodnik);
    return &text_konzoly;
  }();
  return konzola;
}

void pauza() {
  std::fflush(stdout);
  // As on a terminal elsewhere: a run whose input or output is redirected (a script, "> file", "| more") does
  // not wait, and no prompt lands in its output.
  if (!je_konzola(STD_INPUT_HANDLE) || !je_konzola(STD_OUTPUT_HANDLE)) return;
  // Keys pressed before the prompt (during a long listing) would end the wait before it could be read: only a
  // key pressed for the prompt counts.
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
  // The command interpreter writes its own prompt and returns after a key; its result does not matter.
  static_cast<void>(std::system("pause"));
}

}  // namespace nahodny_playlist::platform
