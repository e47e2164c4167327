// SPDX-License-Identifier: MIT
// A stream buffer that takes text in one character set (UTF-8, or a Windows code page) and hands it on as UTF-16,
// whole characters at a time and in bounded pieces: what the Windows console needs to show the characters of a
// name whatever its code page.
#ifndef NAHODNY_PLAYLIST_VYSTUP_UTF16_H_
#define NAHODNY_PLAYLIST_VYSTUP_UTF16_H_

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace nahodny_playlist {

// How the bytes of one character set become UTF-16.
struct dekoder {
  // The characters of `text` in UTF-16. `text` starts at the start of a character; whatever is no character of
  // the set (such as a character cut short by the limit of a name's length) is left out.
  std::function<std::u16string(std::string_view text)> na_utf16;
  // How many bytes at the very end of `text` (which starts at the start of a character) begin a character that
  // lacks the rest of its bytes: what a writer that hands on whole characters keeps back for its next write.
  std::function<std::size_t(std::string_view text)> dlzka_neuplneho_konca;
};

// UTF-8 (utf8.h).
dekoder dekoder_utf8();

class vystup_utf16 : public std::streambuf {
 public:
  // Writes its whole argument (the console's WriteConsoleW); returns false when it could not.
  using zapisovac = std::function<bool(std::u16string_view)>;

  // The most UTF-16 units handed to the writer at once (16 KiB): a console on Windows 7 and earlier takes
  // what one write carries from a shared heap of 64 KiB and refuses a write that does not fit.
  static constexpr std::size_t kNajviacZnakov = 8192;

  explicit vystup_utf16(zapisovac zapis, dekoder znakova_sada = dekoder_utf8());

 protected:
  // Text is handed on at the end of every line and at a flush, in pieces of at most kNajviacZnakov UTF-16 units
  // that never split a surrogate pair. A character that the text so far leaves incomplete at its very end waits
  // for the rest of its bytes, so a character is never split between two writes; whatever is no character of the
  // set is left out. After a failed write the pieces after it are not written, xsputn counts only the bytes it
  // still holds or has handed on, and sync returns -1, so the stream goes bad.
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize dlzka) override;
  int sync() override;

 private:
  // Hands on the first `kolko` bytes of what waits. Returns false when a write failed; those bytes are gone.
  bool odovzdaj(std::size_t kolko);

  zapisovac zapis_;
  dekoder znakova_sada_;  // the character set of the text it takes
  std::string cakajuce_;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_VYSTUP_UTF16_H_
