#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace nahodny_playlist::platform {

void priprav_vystup() {
  // The runtime buffers a redirected standard output and writes to a console as it goes.
}

void pauza() {
  std::fflush(stdout);
  // The command interpreter writes its own prompt and returns after a key; its result does not matter.
  static_cast<void>(std::system("pause"));
}

}  // namespace nahodny_playlist::platform
