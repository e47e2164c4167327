// SPDX-License-Identifier: MIT
// nahodny_playlist: lists the songs of playlist.txt in a random order, then, at a terminal or a console, waits for
// a key.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <istream>
#include <new>

#include "platform.h"
#include "program.h"

namespace {

namespace np = nahodny_playlist;

// The run short of the pause: opens the file, reads it and lists it. Returns the exit status.
int spusti_program(const np::konzola& konzola) {
  np::platform::subor subor;
  const np::platform::otvorenie otvorenie = subor.otvor(np::kNazovSuboru);
  if (otvorenie == np::platform::otvorenie::nedostatok_pamate) throw std::bad_alloc();
  std::istream vstup(&subor);
  np::generator_rand generator;
  const np::zdroj_nahody zdroj{generator, np::perioda_zdroja{np::platform::kPeriodaRand}};
  return np::spusti(otvorenie == np::platform::otvorenie::otvoreny ? &vstup : nullptr, std::cout, zdroj, konzola);
}

// Where memory has run out so far that the C++ runtime cannot even make the exception that says so (its reserve
// for that is made before main, and can be empty too), it ends the program through std::terminate with no
// exception active. That is a failure of memory too: it gets its message and status, as any other does.
[[noreturn]] void pri_ukonceni() {
  std::cout << (std::current_exception() ? "Neocakavana chyba programu!\n" : "Nedostatok pamate!\n") << std::flush;
  std::_Exit(1);
}

}  // namespace

// Every way out of the run ends here with a status, and every failure with a message: no exception leaves main.
int main() {
  std::set_terminate(pri_ukonceni);
  np::platform::nastav_vystup();
  np::konzola konzola;
  int status = 1;
  try {
    konzola.utf8 = np::platform::konzola_utf8();
    konzola.ansi = np::platform::konzola_ansi();
    status = spusti_program(konzola);
  } catch (const std::bad_alloc&) {
    std::cout << "Nedostatok pamate!\n";
  } catch (...) {
    std::cout << "Neocakavana chyba programu!\n";
  }
  // After a failed output nothing waits for a key: what the wait would follow is lost.
  if (!np::platform::dokonci_vystup({konzola.utf8, konzola.ansi})) {
    np::platform::vypis_chybu("Zapis na standardny vystup zlyhal!\n");
    return 1;
  }
  np::platform::pauza();
  return status;
}
