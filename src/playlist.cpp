// SPDX-License-Identifier: MIT
#include "playlist.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>

#include "reader.h"
#include "utf8.h"

namespace nahodny_playlist {

bool citaj_pocet(citac& subor, std::int32_t& pocet) {
  std::int32_t hodnota = 0;
  if (!subor.citaj_cislo(hodnota) || hodnota < 0) return false;
  pocet = hodnota;
  return true;
}

namespace {

// Creates `n` default tracks, or throws std::bad_alloc.
blok<track> vytvor_skladby(std::size_t n) {
  blok<track> skladby = vytvor_blok<track>(n);
  std::uninitialized_default_construct_n(skladby.get(), n);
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

playlist::playlist(citac& subor_, std::int32_t pocet_)
    : subor(subor_), pocet(pocet_), pesnicky(vytvor_skladby(static_cast<std::size_t>(pocet_))) {}

void playlist::nastav_trc() {
  for (track& pesnicka : std::span(pesnicky.get(), static_cast<std::size_t>(pocet))) {
    // Once the file has ended or a read has failed, every song left keeps its empty names and length 0.
    if (subor.skoncil()) break;
    // Both names go straight into the store, one right after the other.
    char* const miesto = mena.miesto(2 * kMaxDlzkaMena);
    bool interpret_orezany = false;
    bool nazov_orezany = false;
    const std::size_t interpret = subor.citaj_meno(miesto, interpret_orezany);
    const std::size_t nazov = subor.citaj_meno(miesto + interpret, nazov_orezany);
    std::int32_t dlzka = 0;
    subor.citaj_cislo(dlzka);
    pesnicka.nastav_data({miesto, interpret}, {miesto + interpret, nazov}, dlzka);
    pesnicka.oznac_orezane(interpret_orezany, nazov_orezany);
    mena.pouzi(interpret + nazov);
  }
}

void playlist::vytvor_nahodne_poradie(const zdroj_nahody& zdroj) {
  const auto n = static_cast<std::size_t>(pocet);
  poradie = vytvor_blok<std::int32_t>(n);
  nahodne_poradie({poradie.get(), n}, zdroj);
  dlzka_poradia = n;
}

bool playlist::mena_su_utf8() const {
  return std::all_of(skladby().begin(), skladby().end(), [](const track& t) {
    return je_utf8(t.interpret(), t.interpret_orezany()) && je_utf8(t.pesnicka(), t.pesnicka_orezana());
  });
}

void playlist::vypis_playlist(std::ostream& out) const {
  // The records are put together in a block and written a block at a time, not a record at a time.
  constexpr std::size_t kBlok = std::size_t{1} << 16;
  const std::unique_ptr<char[]> blok(new char[kBlok]);
  char* p = blok.get();
  char* const koniec = p + kBlok;
  const auto zapis_blok = [&] {
    out.write(blok.get(), p - blok.get());
    p = blok.get();
  };

  out << "\nNahodny playlist\n";
  // The songs are visited in random order, so on a long list nearly every track and every name is a cache
  // miss. Asking for them a few songs ahead lets those misses overlap instead of queueing one by one: first
  // the track, then, once it has arrived, the names it points to.
  constexpr std::size_t kDopredu = 16;
  const std::size_t n = dlzka_poradia;
  auto skladba = [&](std::size_t k) -> const track& { return pesnicky[static_cast<std::size_t>(poradie[k])]; };
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kDopredu < n) predcitaj(&skladba(k + kDopredu));
    if (k + kDopredu / 2 < n) predcitaj(skladba(k + kDopredu / 2).interpret().data());
    const track& t = skladba(k);
    if (t.dlzka_zapisu() > static_cast<std::size_t>(koniec - p)) {
      zapis_blok();
      // Only names set by hand can make a record larger than the block.
      if (t.dlzka_zapisu() > kBlok) {
        t.vypis_udaje(out);
        continue;
      }
    }
    p = t.zapis_udaje(p);
  }
  zapis_blok();
}

}  // namespace nahodny_playlist
