// SPDX-License-Identifier: MIT
// Huge pages for the large arrays of velka_pamat, on Linux and other POSIX systems.
#include <sys/mman.h>

#include <cstddef>
#include <memory>

#include "platform.h"

namespace nahodny_playlist::platform {

void odporuc_velke_stranky(void* zaciatok, std::size_t velkost) {
#ifdef MADV_HUGEPAGE
  void* od = zaciatok;
  std::size_t zostava = velkost;
  if (std::align(kVelkaStranka, kVelkaStranka, od, zostava) == nullptr) return;
  madvise(od, zostava / kVelkaStranka * kVelkaStranka, MADV_HUGEPAGE);
#else
  static_cast<void>(zaciatok);
  static_cast<void>(velkost);
#endif
}

}  // namespace nahodny_playlist::platform
