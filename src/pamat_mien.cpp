// SPDX-License-Identifier: MIT
#include "pamat_mien.h"

#include <algorithm>

namespace nahodny_playlist {

char* pamat_mien::miesto(std::size_t najviac) {
  if (zostava_ >= najviac) return volne_;
  const std::size_t dalsi = bloky_.size() < 8 ? kPrvyBlok << bloky_.size() : kNajvacsiBlok;
  const std::size_t velkost = std::max(dalsi, najviac);
  bloky_.push_back(vytvor_blok(velkost));
  volne_ = bloky_.back().get();
  zostava_ = velkost;
  return volne_;
}

}  // namespace nahodny_playlist
