// SPDX-License-Identifier: MIT
// What the program needs of the system that POSIX and Windows give alike: opening the file and the end of the output.
#include "platform.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace nahodny_playlist::platform {

bool otvor_subor(std::ifstream& subor, const char* nazov) {
  std::error_code chyba;
  if (std::filesystem::is_directory(nazov, chyba)) return false;
  subor.open(nazov, std::ios::in | std::ios::binary);
  return subor.is_open();
}

bool dokonci_vystup() {
  bool zapisane = true;
  for (std::ostream* konzola : {konzola_utf8(), konzola_ansi()}) {
    if (konzola != nullptr) zapisane = konzola->flush().good() && zapisane;
  }
  std::cout.flush();
  zapisane = std::fflush(stdout) == 0 && zapisane;
  return zapisane && std::ferror(stdout) == 0 && std::cout.good();
}

}  // namespace nahodny_playlist::platform
