// SPDX-License-Identifier: MIT
// The playlist file on Windows: a file HANDLE.
#include <windows.h>

#include <algorithm>
#include <ios>

#include "platform.h"

namespace nahodny_playlist::platform {

namespace {

// The file's handle is kept as an integer, so that platform.h needs no Windows header: a handle is a pointer, and
// only a cast turns one into the other.
HANDLE handle(std::intptr_t popisovac) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
  return reinterpret_cast<HANDLE>(popisovac);
}

}  // namespace

otvorenie subor::otvor(const char* nazov) {
  if (popisovac_ != -1) return otvorenie::neotvoreny;
  // A folder cannot be opened so (it needs FILE_FLAG_BACKUP_SEMANTICS): it counts as a file that cannot be opened.
  HANDLE h = CreateFileA(nazov, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD chyba = GetLastError();
    return chyba == ERROR_NOT_ENOUGH_MEMORY || chyba == ERROR_OUTOFMEMORY ? otvorenie::nedostatok_pamate
                                                                          : otvorenie::neotvoreny;
  }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a handle as an integer, see handle
  popisovac_ = reinterpret_cast<std::intptr_t>(h);
  return otvorenie::otvoreny;
}

std::streamsize subor::xsgetn(char* ciel, std::streamsize kolko) {
  DWORD precitane = 0;
  const auto naraz = static_cast<DWORD>(std::min<std::streamsize>(kolko, DWORD{1} << 30));
  if (ReadFile(handle(popisovac_), ciel, naraz, &precitane, nullptr) == 0) {
    // A pipe whose writer has gone reads as its end.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw std::ios_base::failure("playlist: read");
  }
  return precitane;
}

void subor::zatvor() {
  if (popisovac_ != -1) CloseHandle(handle(popisovac_));
  popisovac_ = -1;
}

}  // namespace nahodny_playlist::platform
