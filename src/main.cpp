// SPDX-License-Identifier: MIT
// nahodny_playlist: lists the songs of playlist.txt in a random order, then, at a terminal or a console, waits for
// a key.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform.h"
#include "program.h"

int main() {
  namespace np = nahodny_playlist;
  std::ifstream subor;
  const bool otvoreny = np::platform::otvor_subor(subor, np::kNazovSuboru);
  const np::zdroj_nahody zdroj{[] { return std::rand(); }, RAND_MAX};
  const np::konzola konzola{np::platform::konzola_utf8(), np::platform::konzola_ansi()};
  int status = np::spusti(otvoreny ? &subor : nullptr, std::cout, zdroj, konzola);

  if (!np::platform::dokonci_vystup()) {
    std::fputs("Zapis na standardny vystup zlyhal!\n", stderr);
    status = 1;
  }
  np::platform::pauza();
  return status;
}
