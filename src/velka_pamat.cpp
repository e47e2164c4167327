// SPDX-License-Identifier: MIT
// Memory for the large arrays, left uninitialized, with huge pages where the system has them.
#include "velka_pamat.h"

#include <limits>
#include <new>

#include "platform.h"

namespace nahodny_playlist {

namespace {

// From this size on an array gets huge pages: half a huge page filled already costs more in page faults than
// the one fault of a whole huge page.
constexpr std::size_t kPrahVelkych = std::size_t{1} << 20;

}  // namespace

void uvolni_pole::operator()(void* pamat) const {
  if (zarovnanie_ == 0) {
    ::operator delete(pamat);
  } else {
    ::operator delete (pamat, std::align_val_t{zarovnanie_});
  }
}

void* vyziadaj_pamat(std::size_t velkost, uvolni_pole& uvolni) {
  if (velkost < kPrahVelkych) {
    void* pamat = ::operator new(velkost, std::nothrow);
    if (pamat == nullptr) throw std::bad_alloc();
    uvolni = uvolni_pole();
    return pamat;
  }
  // Whole huge pages: only a stretch that fills one gets one. The rest of the last page costs address space
  // and, once it is touched, up to 2 MiB of memory.
  if (velkost > std::numeric_limits<std::size_t>::max() - platform::kVelkaStranka) throw std::bad_alloc();
  const std::size_t cela = (velkost + platform::kVelkaStranka - 1) / platform::kVelkaStranka * platform::kVelkaStranka;
  void* pamat = ::operator new (cela, std::align_val_t{platform::kVelkaStranka}, std::nothrow);
  if (pamat == nullptr) throw std::bad_alloc();
  platform::odporuc_velke_stranky(pamat, cela);
  uvolni = uvolni_pole(platform::kVelkaStranka);
  return pamat;
}

}  // namespace nahodny_playlist
