// SPDX-License-Identifier: MIT
// A stream buffer that takes UTF-8 text and hands it on as UTF-16, whole characters at a time: what the
// Windows console needs to show the characters of a name whatever its code page.
#ifndef NAHODNY_PLAYLIST_VYSTUP_UTF16_H_
#define NAHODNY_PLAYLIST_VYSTUP_UTF16_H_

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace nahodny_playlist {

class vystup_utf16 : public std::streambuf {
 public:
  // Writes its whole argument (the console's WriteConsoleW); returns false when it could not.
  using zapisovac = std::function<bool(std::u16string_view)>;

  explicit vystup_utf16(zapisovac zapis);

 protected:
  // Text is handed on at the end of every line and at a flush. A UTF-8 sequence that the text so far leaves
  // incomplete at its very end waits for the rest of its bytes, so a character is never split between two
  // writes; whatever is no valid UTF-8 is left out (utf8.h). After a failed write, xsputn counts only the
  // bytes it still holds or has handed on, and sync returns -1, so the stream goes bad.
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize dlzka) override;
  int sync() override;

 private:
  // Hands on the first `kolko` bytes of what waits. Returns false when the write failed; those bytes are gone.
  bool odovzdaj(std::size_t kolko);

  zapisovac zapis_;
  std::string cakajuce_;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_VYSTUP_UTF16_H_
