// SPDX-License-Identifier: MIT
#include "playlist.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "reader.h"
#include "utf8.h"

namespace nahodny_playlist {

bool citaj_pocet(std::istream& subor, std::int32_t& pocet) {
  std::int32_t hodnota = 0;
  if (!citaj_cislo(subor, hodnota) || hodnota < 0) return false;
  pocet = hodnota;
  return true;
}

namespace {

// Creates `n` default tracks, or throws std::bad_alloc. The memory is asked for without an exception and
// the failure turned into one here, so that every allocator reports it alike (a sanitizer's allocator ends
// the process on a failed throwing allocation instead of throwing).
std::unique_ptr<track[]> vytvor_skladby(std::size_t n) {
  std::unique_ptr<track[]> skladby(new (std::nothrow) track[n]);
  if (!skladby) throw std::bad_alloc();
  return skladby;
}

inline void predcitaj(const void* adresa) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(adresa);
#else
  static_cast<void>(adresa);
#endif
}

}  // namespace

playlist::playlist(std::istream& subor_, std::int32_t pocet_)
    : subor(subor_), pocet(pocet_), pesnicky(vytvor_skladby(static_cast<std::size_t>(pocet_))) {}

void playlist::nastav_trc() {
  for (track& pesnicka : std::span(pesnicky.get(), static_cast<std::size_t>(pocet))) {
    bool interpret_orezany = false;
    bool nazov_orezany = false;
    std::string interpret = citaj_meno(subor, interpret_orezany);
    std::string nazov = citaj_meno(subor, nazov_orezany);
    std::int32_t dlzka = 0;
    citaj_cislo(subor, dlzka);
    pesnicka.nastav_data(std::move(interpret), std::move(nazov), dlzka);
    pesnicka.oznac_orezane(interpret_orezany, nazov_orezany);
  }
}

void playlist::vytvor_nahodne_poradie(const zdroj_nahody& zdroj) { poradie = nahodne_poradie(pocet, zdroj); }

bool playlist::mena_su_utf8() const {
  return std::all_of(skladby().begin(), skladby().end(), [](const track& t) {
    return je_utf8(t.interpret(), t.interpret_orezany()) && je_utf8(t.pesnicka(), t.pesnicka_orezana());
  });
}

void playlist::vypis_playlist(std::ostream& out) const {
  out << "\nNahodny playlist\n";
  // The songs are visited in random order, so on a long list nearly every track and every name is a cache
  // miss. Asking for them a few songs ahead lets those misses overlap instead of queueing one by one: first
  // the track, then, once it has arrived, the names it points to.
  constexpr std::size_t kDopredu = 16;
  const std::size_t n = poradie.size();
  auto skladba = [&](std::size_t k) -> const track& { return pesnicky[static_cast<std::size_t>(poradie[k])]; };
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kDopredu < n) predcitaj(&skladba(k + kDopredu));
    if (k + kDopredu / 2 < n) {
      const track& blizka = skladba(k + kDopredu / 2);
      predcitaj(blizka.interpret().data());
      predcitaj(blizka.pesnicka().data());
    }
    skladba(k).vypis_udaje(out);
  }
}

}  // namespace nahodny_playlist
