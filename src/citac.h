// SPDX-License-Identifier: MIT
// The line rules of a playlist file.
//
// The file is read as bytes. A line ends at a line feed or at a carriage return directly followed by a line
// feed, so files saved with either convention read alike; a carriage return anywhere else is an ordinary byte.
// Once a read has failed or met the end of the input, every later read takes nothing and fails.
#ifndef NAHODNY_PLAYLIST_CITAC_H_
#define NAHODNY_PLAYLIST_CITAC_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>

#include "pamat_mien.h"

namespace nahodny_playlist {

// What the first bytes of a file say of its encoding.
enum class kodovanie {
  bajty,  // no mark, or the UTF-8 mark, now taken: the file is read as bytes
  utf16,  // UTF-16, with its byte order mark or without one: the file cannot be read as bytes
};

// Reads a playlist file from a stream, front to back, a block at a time: the stream is never read further
// than the reads so far have needed, give or take one block.
class citac {
 public:
  // The size of a block of the file read at once, unless told otherwise. Not a figure of speed: with blocks of
  // 4 KiB or of 1 MiB the program runs as fast (within 2% at 10^5 and 10^6 songs; measured before 1.7.0, on a
  // processor that was not recorded).
  static constexpr std::size_t kVelkostBloku = std::size_t{1} << 16;
  // The smallest block: room for a name, one byte more (a CR, or the byte that shows the line is longer) and
  // the LF.
  static constexpr std::size_t kNajmensiBlok = kMaxDlzkaMena + 2;

  // Reads `vstup` a block of `velkost_bloku` bytes at a time (at least kNajmensiBlok: throws
  // std::invalid_argument otherwise; a small block is for tests). Throws std::bad_alloc when the block does not
  // fit in memory.
  explicit citac(std::istream& vstup, std::size_t velkost_bloku = kVelkostBloku);
  ~citac() = default;
  citac(const citac&) = delete;
  citac& operator=(const citac&) = delete;
  citac(citac&&) = delete;
  citac& operator=(citac&&) = delete;

  // Looks at the very start of the input for a byte order mark. Takes the UTF-8 mark (EF BB BF) when it stands
  // there, once, so the file then reads as it would without it; reports UTF-16 for a UTF-16 mark (FF FE or
  // FE FF), and for a digit and a NUL byte, or a NUL byte and a digit, as the first two bytes: UTF-16 LE or BE
  // text without a mark that starts with its count. Anything else, a part of a mark included, stays for the
  // reads that follow.
  kodovanie citaj_znacku_kodovania();

  // Reads a decimal number: skips white space (empty lines included), takes an optional sign and the digits,
  // then takes and discards the rest of that line through its end. Returns the number, or nothing and fails
  // when no number stands there or the number does not fit in 32 bits; `hodnota` is untouched then.
  bool citaj_cislo(std::int32_t& hodnota);

  // Reads one line into `ciel`, which has room for kMaxDlzkaMena bytes (all of which it may write), without its
  // line end, and returns it as a name at `ciel`. Keeps at most kMaxDlzkaMena bytes of a longer line and takes
  // and discards the rest of it, and the name tells that it was cut (a line of exactly kMaxDlzkaMena bytes is
  // whole). A line cut short by the end of the input is kept as it stands; when there is nothing left to take,
  // returns an empty name and fails.
  meno citaj_meno(char* ciel);

  // Whether a read has failed or met the end of the input, so that every later read takes nothing.
  [[nodiscard]] bool skoncil() const { return skoncil_; }

  // Whether the stream failed to give bytes it was asked for (its sgetn threw anything but std::bad_alloc: a
  // file that the system could not read). The input ended there, so the reads after it took nothing.
  [[nodiscard]] bool chyba_citania() const { return chyba_citania_; }

 private:
  static constexpr int kKoniec = -1;

  // Makes at least `kolko` bytes (at most a block) ready to read, as far as the input has them. Returns whether
  // it could.
  bool priprav(std::size_t kolko);
  // The byte at the read position, or kKoniec where the input has ended.
  int znak() { return (poloha_ < koniec_ || priprav(1)) ? static_cast<unsigned char>(blok_[poloha_]) : kKoniec; }
  // Takes everything up to and including the next line feed; meeting the end of the input ends the reads.
  void preskoc_riadok();

  std::istream& vstup_;
  std::size_t velkost_bloku_;
  // A name is copied out as a whole kMaxDlzkaMena bytes, however short, so the block has that much more room.
  // It is left uninitialized: a short file touches only the memory that it fills.
  std::unique_ptr<char[]> blok_;
  std::size_t poloha_ = 0;  // the next byte to read in blok_
  std::size_t koniec_ = 0;  // one past the last byte read into blok_
  bool skoncil_ = false;
  bool vycerpany_ = false;  // the stream has no more bytes to give
  bool chyba_citania_ = false;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_CITAC_H_
