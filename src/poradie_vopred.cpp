// SPDX-License-Identifier: MIT
// The order drawn ahead: the drawing thread, and the ring that it hands the indices over in.
#include "poradie_vopred.h"

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstddef>
#endif

namespace nahodny_playlist {

#ifndef _WIN32
namespace {

// Every signal blocked in the thread that makes it, and the mask as it was again when it goes: a thread started
// meanwhile starts with every signal blocked.
class vsetky_signaly_blokovane {
 public:
  vsetky_signaly_blokovane() {
    sigset_t vsetky;
    sigfillset(&vsetky);
    pthread_sigmask(SIG_SETMASK, &vsetky, &povodne_);
  }
  ~vsetky_signaly_blokovane() { pthread_sigmask(SIG_SETMASK, &povodne_, nullptr); }
  vsetky_signaly_blokovane(const vsetky_signaly_blokovane&) = delete;
  vsetky_signaly_blokovane& operator=(const vsetky_signaly_blokovane&) = delete;
  vsetky_signaly_blokovane(vsetky_signaly_blokovane&&) = delete;
  vsetky_signaly_blokovane& operator=(vsetky_signaly_blokovane&&) = delete;

 private:
  sigset_t povodne_{};
};

}  // namespace
#endif

#ifdef _WIN32
poradie_vopred::poradie_vopred(std::int32_t pocet, const zdroj_nahody& zdroj) : poradie_(pocet, zdroj) {}

poradie_vopred::~poradie_vopred() = default;
#else
poradie_vopred::poradie_vopred(std::int32_t pocet, const zdroj_nahody& zdroj)
    : poradie_(pocet, zdroj), pocet_(static_cast<std::uint32_t>(pocet)) {
  if (pocet < kNajmenejPreVlakno) return;
  kruh_.reset(new std::int32_t[kKruh]);  // NOLINT(cppcoreguidelines-owning-memory): left uninitialized
  // A stack of kZasobnik bytes, not the default of the stack's limit (8 MiB of address space, often): with it a run
  // under a limit of address space (ulimit -v) fits where one without the thread does.
  pthread_attr_t vlastnosti;
  if (pthread_attr_init(&vlastnosti) != 0) return;
  pthread_attr_setstacksize(&vlastnosti, std::max(kZasobnik, static_cast<std::size_t>(PTHREAD_STACK_MIN)));
  {
    const vsetky_signaly_blokovane blokovane;
    const auto spusti = [](void* poradie) -> void* {
      static_cast<poradie_vopred*>(poradie)->tahaj();
      return nullptr;
    };
    // Where the system has no thread to give (EAGAIN), the listing draws the order itself, the same order.
    bezi_ = pthread_create(&vlakno_, &vlastnosti, spusti, this) == 0;
  }
  pthread_attr_destroy(&vlastnosti);
}

poradie_vopred::~poradie_vopred() {
  if (!bezi_) return;
  uvolnene_.store(kZastav, std::memory_order_release);
  uvolnene_.notify_one();
  pthread_join(vlakno_, nullptr);
}

void poradie_vopred::tahaj() {
  std::uint32_t k = 0;  // indices drawn into the ring
  try {
    std::uint32_t uvolnene = 0;  // the last count of taken indices loaded
    while (k < pocet_) {
      // Room for kDavka more, or for what is left.
      const std::uint32_t koniec = std::min(pocet_, k + kDavka);
      while (koniec - uvolnene > kKruh) {
        uvolnene_.wait(uvolnene, std::memory_order_acquire);
        uvolnene = uvolnene_.load(std::memory_order_acquire);
        if (uvolnene == kZastav) return;
      }
      for (; k < koniec; ++k) kruh_[k % kKruh] = poradie_.dalsie();
      vytiahnute_.store(k, std::memory_order_release);
      vytiahnute_.notify_one();
      // The listing may have stopped meanwhile.
      if (uvolnene_.load(std::memory_order_relaxed) == kZastav) return;
    }
  } catch (...) {
    chyba_ = std::current_exception();
    pred_chybou_ = k;
    vytiahnute_.store(kZlyhanie, std::memory_order_release);
    vytiahnute_.notify_one();
  }
}

void poradie_vopred::dopln() {
  uvolnene_.store(prevzate_, std::memory_order_release);
  uvolnene_.notify_one();
  std::uint32_t vytiahnute = vytiahnute_.load(std::memory_order_acquire);
  while (vytiahnute == prevzate_) {
    vytiahnute_.wait(vytiahnute, std::memory_order_acquire);
    vytiahnute = vytiahnute_.load(std::memory_order_acquire);
  }
  if (vytiahnute == kZlyhanie) {
    // The indices drawn before the failure are given first.
    if (prevzate_ == pred_chybou_) std::rethrow_exception(chyba_);
    vytiahnute = pred_chybou_;
  }
  // The next publication comes at the next multiple of kDavka.
  hranica_ = std::min(vytiahnute, (prevzate_ / kDavka + 1) * kDavka);
}
#endif

}  // namespace nahodny_playlist
