// SPDX-License-Identifier: MIT
// What POSIX and Windows do alike: the end of the output.
#include "platform.h"

#include <cstdio>
#include <iostream>

namespace nahodny_playlist::platform {

bool dokonci_vystup(std::initializer_list<std::ostream*> konzoly) {
  bool zapisane = true;
  for (std::ostream* konzola : konzoly) {
    if (konzola != nullptr) zapisane = konzola->flush().good() && zapisane;
  }
  std::cout.flush();
  zapisane = std::fflush(stdout) == 0 && zapisane;
  return zapisane && std::ferror(stdout) == 0 && std::cout.good();
}

}  // namespace nahodny_playlist::platform
