// SPDX-License-Identifier: MIT
#include "velka_pamat.h"

#include <new>

#include "platform.h"

namespace nahodny_playlist {

namespace {

constexpr std::size_t kVelkaStranka = std::size_t{2} << 20;

}  // namespace

void uvolni_blok::operator()(void* blok) const {
  if (zarovnanie_ == 0) {
    ::operator delete(blok);
  } else {
    ::operator delete (blok, std::align_val_t{zarovnanie_});
  }
}

blok<char> vytvor_blok(std::size_t velkost) {
  if (velkost < kVelkaStranka) {
    void* pamat = ::operator new(velkost, std::nothrow);
    if (pamat == nullptr) throw std::bad_alloc();
    return blok<char>(static_cast<char*>(pamat));
  }
  void* pamat = ::operator new (velkost, std::align_val_t{kVelkaStranka}, std::nothrow);
  if (pamat == nullptr) throw std::bad_alloc();
  platform::odporuc_velke_stranky(pamat, velkost);
  return blok<char>(static_cast<char*>(pamat), uvolni_blok(kVelkaStranka));
}

}  // namespace nahodny_playlist
