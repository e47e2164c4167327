// SPDX-License-Identifier: MIT
#include "pamat_mien.h"

#include <algorithm>

namespace nahodny_playlist {

char* pamat_mien::miesto(std::size_t najviac) {
  if (zostava_ >= najviac) return volne_;
  // 64 KiB first, enough for a list of a few thousand songs; then huge pages, 2, 4 and 8 MiB.
  const std::size_t dalsi = bloky_.empty() ? kPrvyBlok : kDruhyBlok << std::min<std::size_t>(bloky_.size() - 1, 2);
  const std::size_t velkost = std::max(dalsi, najviac);
  bloky_.push_back(vytvor_blok<char>(velkost));
  volne_ = bloky_.back().get();
  zostava_ = velkost;
  return volne_;
}

}  // namespace nahodny_playlist
