// SPDX-License-Identifier: MIT
// libFuzzer entry: any bytes as a playlist file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kontrola.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string chyba =
      nahodny_playlist::fuzz::skontroluj(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!chyba.empty()) {
    std::fprintf(stderr, "playlist check failed: %s\n", chyba.c_str());
    std::abort();
  }
  return 0;
}
