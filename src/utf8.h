// SPDX-License-Identifier: MIT
// UTF-8: whether a name is valid UTF-8, and the text of valid UTF-8 as UTF-16 for the Windows console.
#ifndef NAHODNY_PLAYLIST_UTF8_H_
#define NAHODNY_PLAYLIST_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace nahodny_playlist {

// Whether `text` is valid UTF-8: no overlong form, no surrogate, nothing past U+10FFFF. When `orezany` (the
// name was cut at the limit of its length), a sequence that the cut leaves incomplete at the very end counts as
// valid too.
bool je_utf8(std::string_view text, bool orezany);

// The characters of `text` in UTF-16. Whatever is no valid UTF-8 sequence (such as one cut short by the limit
// of a name's length) is left out.
std::u16string na_utf16(std::string_view text);

// How many bytes at the very end of `text` (0 to 3) begin a UTF-8 sequence that is valid so far but lacks the
// rest of its bytes: what a writer that hands on whole characters keeps back for its next write.
std::size_t dlzka_neuplneho_konca(std::string_view text);

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_UTF8_H_
