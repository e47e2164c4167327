// SPDX-License-Identifier: MIT
// What the program needs of the system that POSIX and Windows give alike: opening the file and the end of the output.
#include "platform.h"

#include <cstdio>
#include <iostream>

namespace nahodny_playlist::platform {

std::streamsize subor::xsgetn(char* ciel, std::streamsize kolko) {
  // What underflow has read ahead comes first.
  std::streamsize prijate = 0;
  if (kolko > 0 && gptr() != egptr()) {
    *ciel = *gptr();
    gbump(1);
    prijate = 1;
  }
  while (prijate < kolko) {
    const std::size_t precitane = citaj(ciel + prijate, static_cast<std::size_t>(kolko - prijate));
    if (precitane == 0) break;
    prijate += static_cast<std::streamsize>(precitane);
  }
  return prijate;
}

subor::int_type subor::underflow() {
  if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
  if (citaj(&znak_, 1) == 0) return traits_type::eof();
  setg(&znak_, &znak_, &znak_ + 1);
  return traits_type::to_int_type(znak_);
}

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
