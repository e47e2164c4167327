// SPDX-License-Identifier: MIT
// The name store's arrays: when a new one is made and how large.
#include "pamat_mien.h"

#include <algorithm>

namespace nahodny_playlist {

char* pamat_mien::miesto() {
  if (zostava_ >= kMiesto) return volne_;
  // 64 KiB first, enough for a list of a few thousand songs; then huge pages, 2, 4 and 8 MiB.
  const std::size_t velkost = polia_.empty() ? kPrvePole : kDruhePole << std::min<std::size_t>(polia_.size() - 1, 2);
  polia_.push_back(vytvor_pole<char>(velkost));
  volne_ = polia_.back().get();
  zostava_ = velkost;
  return volne_;
}

}  // namespace nahodny_playlist
