// SPDX-License-Identifier: MIT
#include "poradie_vopred.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

#include <gtest/gtest.h>

#include "lcg15.h"
#include "poradie.h"

namespace nahodny_playlist {
namespace {

constexpr std::int32_t kPrahVlakna = poradie_vopred::kNajmenejPreVlakno;
constexpr auto kKruh = static_cast<std::int32_t>(poradie_vopred::kKruh);

// A 15-bit source that counts its calls.
zdroj_nahody pocitany_zdroj(std::shared_ptr<std::atomic<std::uint64_t>> volania) {
  return {[volania, generator = test::lcg15{}]() mutable {
            volania->fetch_add(1, std::memory_order_relaxed);
            return generator();
          },
          test::lcg15::kNajviac};
}

// The drawing thread must hand over the very order that the order draws, at every count: without the thread,
// with it, across the ring's end many times, at a count that ends between two of its publications.
TEST(PoradieVopred, GivesTheOrderIndexForIndex) {
  struct pripad {
    std::int32_t pocet;
    bool vo_vlakne;
    const char* preco;
  };
  const pripad pripady[] = {
      {0, false, "no songs"},
      {kPrahVlakna - 1, false, "just below the thread's count: the listing draws"},
      {kPrahVlakna, poradie_vopred::kVlakno, "the smallest count of the thread"},
      {kPrahVlakna + 3 * kKruh + 12345, poradie_vopred::kVlakno, "round the ring three times and a part batch"},
  };
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    test::lcg15 model_generator;
    const zdroj_nahody model_zdroj{std::ref(model_generator), test::lcg15::kNajviac};
    poradie model(p.pocet, model_zdroj);
    test::lcg15 generator;
    const zdroj_nahody zdroj{std::ref(generator), test::lcg15::kNajviac};
    poradie_vopred prehravanie(p.pocet, zdroj);
    EXPECT_EQ(prehravanie.vo_vlakne(), p.vo_vlakne);
    for (std::int32_t k = 0; k < p.pocet; ++k) ASSERT_EQ(prehravanie.dalsie(), model.dalsie()) << "place " << k;
  }
}

// What the source throws in the thread is thrown to the listing, in the place of the index it could not draw,
// after every index drawn before it.
TEST(PoradieVopred, WhatTheSourceThrowsReachesTheListing) {
  struct pripad {
    std::uint64_t zlyhane_volanie;
    bool nedostatok_pamate;
    const char* preco;
  };
  const pripad pripady[] = {
      {1, true, "the first call runs out of memory"},
      {3 * static_cast<std::uint64_t>(kKruh), false, "a call far into the order throws something else"},
  };
  constexpr std::int32_t kPocet = kPrahVlakna + 4 * kKruh;
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    // The model: how many indices the order gives before the failing call.
    std::uint64_t volania_modelu = 0;
    test::lcg15 model_generator;
    const zdroj_nahody model_zdroj{[&] {
                                     if (++volania_modelu == p.zlyhane_volanie) throw std::runtime_error("stop");
                                     return model_generator();
                                   },
                                   test::lcg15::kNajviac};
    poradie model(kPocet, model_zdroj);
    std::vector<std::int32_t> pred_chybou;
    try {
      for (;;) pred_chybou.push_back(model.dalsie());
    } catch (const std::runtime_error&) {
    }
    std::uint64_t volania = 0;
    test::lcg15 generator;
    const zdroj_nahody zdroj{[&] {
                               if (++volania == p.zlyhane_volanie) {
                                 if (p.nedostatok_pamate) throw std::bad_alloc();
                                 throw std::runtime_error("stop");
                               }
                               return generator();
                             },
                             test::lcg15::kNajviac};
    poradie_vopred prehravanie(kPocet, zdroj);
    for (std::size_t k = 0; k < pred_chybou.size(); ++k) ASSERT_EQ(prehravanie.dalsie(), pred_chybou[k]) << k;
    if (p.nedostatok_pamate) {
      EXPECT_THROW(static_cast<void>(prehravanie.dalsie()), std::bad_alloc);
    } else {
      EXPECT_THROW(static_cast<void>(prehravanie.dalsie()), std::runtime_error);
    }
  }
}

// An order whose listing stops (a failed write) ends with at most the ring's worth of indices drawn past those
// taken: no more calls than the order makes for them.
TEST(PoradieVopred, AStoppedListingLeavesAtMostTheRingDrawn) {
  struct pripad {
    std::int32_t prevzate;
    const char* preco;
  };
  const pripad pripady[] = {
      {0, "nothing taken: the listing's first write failed"},
      {1, "one index taken"},
      {3 * kKruh + 100, "well into the order"},
  };
  constexpr std::int32_t kPocet = 1000000;
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.preco);
    // The model: the calls that the first `prevzate` + kKruh indices of the order take.
    auto volania_modelu = std::make_shared<std::atomic<std::uint64_t>>(0);
    const zdroj_nahody model_zdroj = pocitany_zdroj(volania_modelu);
    poradie model(kPocet, model_zdroj);
    for (std::int32_t k = 0; k < p.prevzate + kKruh; ++k) static_cast<void>(model.dalsie());
    auto volania = std::make_shared<std::atomic<std::uint64_t>>(0);
    const zdroj_nahody zdroj = pocitany_zdroj(volania);
    {
      poradie_vopred prehravanie(kPocet, zdroj);
      for (std::int32_t k = 0; k < p.prevzate; ++k) static_cast<void>(prehravanie.dalsie());
    }
    const std::uint64_t po_konci = volania->load();
    EXPECT_LE(po_konci, volania_modelu->load()) << "indices drawn past the ring's worth";
    EXPECT_EQ(volania->load(), po_konci) << "the thread still draws after the order has ended";
  }
}

#ifndef _WIN32
// The drawing thread must block every signal that a thread can block, so that each goes to the program's own
// thread, whose wait acts on them. The system says which it blocks (/proc/self/task/*/status, SigBlk); the rows
// come from every signal number, and what a thread cannot block (SIGKILL, SIGSTOP, the C library's own between
// the standard signals and SIGRTMIN) is left out.
TEST(PoradieVopred, TheDrawingThreadBlocksEverySignal) {
  if (!std::string_view(NP_EMULATOR).empty()) {
    GTEST_SKIP() << "under qemu-user /proc/self/task shows the emulator's own threads and their masks";
  }
  namespace fs = std::filesystem;
  // The source stops the thread in its first call until the mask has been read.
  std::atomic<bool> v_zdroji{false};
  std::atomic<bool> pokracuj{false};
  test::lcg15 generator;
  const zdroj_nahody zdroj{[&] {
                             v_zdroji.store(true);
                             v_zdroji.notify_one();
                             pokracuj.wait(false);
                             return generator();
                           },
                           test::lcg15::kNajviac};
  poradie_vopred prehravanie(kPrahVlakna, zdroj);
  ASSERT_TRUE(prehravanie.vo_vlakne());
  v_zdroji.wait(false);
  const std::string moje = std::to_string(::gettid());
  std::vector<std::uint64_t> masky;
  for (const fs::directory_entry& vlakno : fs::directory_iterator("/proc/self/task")) {
    if (vlakno.path().filename() == moje) continue;
    std::ifstream stav(vlakno.path() / "status");
    for (std::string riadok; std::getline(stav, riadok);) {
      if (riadok.rfind("SigBlk:", 0) == 0) masky.push_back(std::stoull(riadok.substr(7), nullptr, 16));
    }
  }
  pokracuj.store(true);
  pokracuj.notify_one();
  ASSERT_EQ(masky.size(), 1U) << "the test's own thread and the drawing thread, no other";
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP || (signal > 31 && signal < SIGRTMIN)) continue;
    SCOPED_TRACE("signal " + std::to_string(signal));
    EXPECT_NE(masky[0] >> (signal - 1) & 1U, 0U) << "not blocked in the drawing thread";
  }
}
#endif

}  // namespace
}  // namespace nahodny_playlist
