// SPDX-License-Identifier: MIT
// The random play order, drawn ahead of the listing by a thread of its own.
#ifndef NAHODNY_PLAYLIST_PORADIE_VOPRED_H_
#define NAHODNY_PLAYLIST_PORADIE_VOPRED_H_

#include <cstdint>

#ifndef _WIN32
#include <pthread.h>

#include <atomic>
#include <exception>
#include <memory>
#endif

#include "poradie.h"

namespace nahodny_playlist {

// The order of `poradie`, index for index, given to the listing as it asks. For a count of at least
// kNajmenejPreVlakno (on POSIX systems) a second thread draws it from the moment this is made, while the file is
// still being read, into a ring of kKruh indices: it stays at most that many indices ahead of those the listing
// has taken, and waits while the ring is full. For a smaller count, or where the thread cannot be started, the
// listing draws each index itself when it asks for it: the same order either way.
//
// The two threads share the ring and two counters and nothing else: the thread alone touches the order's bits
// and the source while it runs, the listing alone what the ring gives it. The thread fills slots and then
// publishes how many it has drawn (a release store); the listing reads only slots below the count it loaded
// (acquire), and publishes how many it has taken, below which the thread may fill again.
class poradie_vopred {
 public:
  // Indices in the ring: 256 KiB, a small fraction of the memory of a file of that many songs. With 2^18 the program
  // took 0.99 of the time at 10^5 songs and 0.95 at 10^6 (AMD EPYC, 2 cores pinned, warm runs, 11 pairs), for 4
  // times the memory and the draws a failed write leaves.
  static constexpr std::uint32_t kKruh = std::uint32_t{1} << 16;
  // The smallest count drawn by a thread. Without the thread the program takes 1.20 times as long at 10^6 songs and
  // 0.98 times at 10^5 (AMD EPYC, 2 cores pinned, warm runs, 11 pairs): a smaller count has too few draws to hide.
  static constexpr std::int32_t kNajmenejPreVlakno = std::int32_t{1} << 16;
  // Whether a large count is drawn by a thread here: on POSIX systems. The Windows build draws in the listing.
#ifdef _WIN32
  static constexpr bool kVlakno = false;
#else
  static constexpr bool kVlakno = true;
#endif

  // The order of the indices 0 to `pocet` - 1 (`pocet` >= 0) drawn from `zdroj`, which must outlive this and is
  // called by no one else meanwhile. Throws std::bad_alloc when the order's bits or the ring do not fit in
  // memory: everything is allocated here, so the thread allocates nothing. The thread starts with every signal
  // blocked, so that every signal goes to the program's own thread.
  poradie_vopred(std::int32_t pocet, const zdroj_nahody& zdroj);
  // Stops the thread (it draws at most the ring's worth past what the listing took) and waits for its end.
  ~poradie_vopred();
  poradie_vopred(const poradie_vopred&) = delete;
  poradie_vopred& operator=(const poradie_vopred&) = delete;
  poradie_vopred(poradie_vopred&&) = delete;
  poradie_vopred& operator=(poradie_vopred&&) = delete;

  // The index of the next place (fewer than `pocet` taken so far). Throws what the source threw in the thread.
  std::int32_t dalsie() {
#ifndef _WIN32
    if (bezi_) {
      if (prevzate_ == hranica_) dopln();
      return kruh_[prevzate_++ % kKruh];
    }
#endif
    return poradie_.dalsie();
  }

  // Whether a thread draws this order.
  [[nodiscard]] bool vo_vlakne() const {
#ifndef _WIN32
    return bezi_;
#else
    return false;
#endif
  }

 private:
  poradie poradie_;
#ifndef _WIN32
  // The `vytiahnute_` that says the source threw: kruh_ holds nothing more.
  static constexpr std::uint32_t kZlyhanie = 0xFFFFFFFF;
  // The `uvolnene_` that tells the thread to stop.
  static constexpr std::uint32_t kZastav = 0xFFFFFFFF;
  // Indices the thread draws between two publications of its count, and the listing takes between two of its.
  static constexpr std::uint32_t kDavka = kKruh / 8;

  // The thread's work: draws the order into the ring.
  void tahaj();
  // The drawing thread's stack: its draws take a few hundred bytes, an exception a few KiB.
  static constexpr std::size_t kZasobnik = std::size_t{256} << 10;

  // Publishes what the listing has taken and waits for at least one more index drawn.
  void dopln();

  std::uint32_t pocet_;
  std::unique_ptr<std::int32_t[]> kruh_;      // index k of the order at k % kKruh
  std::atomic<std::uint32_t> vytiahnute_{0};  // indices drawn into the ring, or kZlyhanie
  std::atomic<std::uint32_t> uvolnene_{0};    // indices the listing has taken, or kZastav
  // What the source threw, and the indices drawn into the ring before it: set before kZlyhanie is published.
  std::exception_ptr chyba_;
  std::uint32_t pred_chybou_ = 0;
  std::uint32_t prevzate_ = 0;  // the listing's: indices taken
  std::uint32_t hranica_ = 0;   // the listing's: taken up to here without looking at the thread
  pthread_t vlakno_{};
  bool bezi_ = false;  // vlakno_ runs, or has run, and is joined in the destructor
#endif
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PORADIE_VOPRED_H_
