// SPDX-License-Identifier: MIT
// The line rules of a playlist file.
//
// The file is read as bytes. A line ends at a line feed or at a carriage return directly followed by a line
// feed, so files saved with either convention read alike; a carriage return anywhere else is an ordinary byte.
// Both readers follow the state of the stream: once it has failed or reached its end, every later read takes
// nothing and fails.
#ifndef NAHODNY_PLAYLIST_READER_H_
#define NAHODNY_PLAYLIST_READER_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace nahodny_playlist {

// The most bytes a performer's name or a song's title keeps.
inline constexpr std::size_t kMaxDlzkaMena = 34;

// What the first bytes of a file say of its encoding.
enum class kodovanie {
  bajty,  // no mark, or the UTF-8 mark, now taken: the file is read as bytes
  utf16,  // a UTF-16 byte order mark: the file cannot be read as bytes
};

// Looks at the very start of `vstup` for a byte order mark. Takes the UTF-8 mark (EF BB BF) when it stands
// there, once, so the file then reads as it would without it; reports a UTF-16 mark (FF FE or FE FF). Anything
// else, a part of a mark included, is left in the stream as it was.
kodovanie citaj_znacku_kodovania(std::istream& vstup);

// Reads a decimal number: skips white space (empty lines included), takes an optional sign and the digits,
// then takes and discards the rest of that line through its end. Returns the number, or nothing and leaves
// the stream failed when no number stands there, the number does not fit in 32 bits, or the stream had
// already failed or ended; `hodnota` is untouched then.
bool citaj_cislo(std::istream& vstup, std::int32_t& hodnota);

// Reads one line and returns it without its line end. Keeps at most kMaxDlzkaMena bytes of a longer line and
// takes and discards the rest of it; `orezane` tells whether that happened (a line of exactly kMaxDlzkaMena
// bytes is whole). A line cut short by the end of the input is returned as it stands; when there is nothing
// left to take, returns an empty text and leaves the stream failed.
std::string citaj_meno(std::istream& vstup, bool& orezane);

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_READER_H_
