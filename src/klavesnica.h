// SPDX-License-Identifier: MIT
// What the bytes that a terminal sends for the keyboard are, decided a byte at a time: a key, or a marked paste.
#ifndef NAHODNY_PLAYLIST_KLAVESNICA_H_
#define NAHODNY_PLAYLIST_KLAVESNICA_H_

#include <cstddef>

namespace nahodny_playlist {

// How long the wait for a key waits for the next byte of a key or of a paste's start marker that has begun: a
// terminal cannot say when a sequence is complete, and over a slow link (9600 baud, a link that delivers a byte at
// a time) its bytes come a millisecond or more apart. Long enough for any link a person types over, short enough
// that an Escape pressed alone ends the wait with no pause a person notices.
inline constexpr int kPauzaKlavesuMs = 100;

// What a byte is, given the bytes before it.
enum class odpoved {
  cast_klavesu,         // part of a key that is not complete yet: read one more, waiting kPauzaKlavesuMs for it
  klaves,               // the key is complete with this byte
  klaves_mozno_dalej,   // the key is complete with this byte unless more of it has come with it already (a
                        // character that a skin tone, a variation selector or a joiner may follow): read one more
                        // only where one is there now, never waiting for it
  zaciatok_prilepenia,  // a marked paste has begun with this byte (ESC [ 200 ~)
  prilepenie,           // a byte of a marked paste: read one more, however long it takes to come
  koniec_prilepenia,    // the last byte of a marked paste's end (ESC [ 201 ~)
};

// The bytes that a terminal sends for the keyboard, fed a byte at a time, as they are read; it needs no terminal.
// A key is: a byte; a character, whole (in UTF-8, its bytes; otherwise one byte), with the code points that go on
// with it as one key: a regional indicator's second one (a flag), and after a symbol or an emoji (U+2000 to
// U+2BFF, U+1F000 to U+1FAFF) what came with it of a skin tone modifier, a variation selector, a zero-width joiner
// and the character it joins; ESC alone
// (once kPauzaKlavesuMs has passed); ESC with one key (Alt: a byte, a character, a sequence); CSI (ESC [) with its
// parameters and intermediates, however many, and its final byte; SS3 (ESC O) and its byte; the Linux console's
// ESC [ [ and a letter. A byte that cannot go on the key that has begun (an invalid continuation of a character, a
// control character inside a sequence) ends that key with it. A marked paste runs from ESC [ 200 ~ to ESC [ 201 ~,
// whatever it holds between (ESC, broken pieces of its end). After a complete key or paste it starts afresh.
class klavesnica {
 public:
  // `utf8`: whether the terminal's character set is UTF-8; otherwise each byte is a character of its own.
  explicit klavesnica(bool utf8) : utf8_(utf8) {}

  // Takes the next byte; what it is.
  odpoved prijmi(unsigned char b);

  // No byte came within kPauzaKlavesuMs after a cast_klavesu, or none was there after a klaves_mozno_dalej: the
  // key is complete as it stands, and the next byte starts another. Nothing changes inside a paste, whose end
  // always comes.
  void uplynul_cas();

  // Starts afresh, as before the first byte.
  void zrus() { *this = klavesnica(utf8_); }

  // Whether a marked paste has begun and not ended.
  [[nodiscard]] bool v_prilepeni() const { return stav_ == stav::prilepenie; }

  // How many bytes can be read at once and fed in turn with no byte read past the end of what has begun: inside a
  // paste, as many as its end still needs at the least; otherwise 1.
  [[nodiscard]] std::size_t najviac() const;

 private:
  enum class stav {
    zaciatok,     // no key has begun
    esc,          // ESC
    esc_esc,      // ESC ESC: Alt with a sequence, or Alt with Escape
    csi,          // ESC [ and its parameters so far
    csi_konzola,  // ESC [ [: the Linux console's F1 to F5, a letter to come
    ss3,          // ESC O, a byte to come
    znak,         // a UTF-8 character with continuation bytes to come
    dalsi_znak,   // a character that goes on with another one (after a zero-width joiner, a first regional indicator)
    mozno_dalej,  // a character that what has come with it may go on
    prilepenie,   // a marked paste
  };

  odpoved hotovo();
  odpoved zacni_znak(unsigned char b);
  odpoved pokracuj_znak(unsigned char b);
  odpoved dokonci_znak();
  odpoved csi(unsigned char b);
  odpoved koniec_prilepenia(unsigned char b);

  bool utf8_;
  stav stav_ = stav::zaciatok;
  // The character being read: the continuation bytes still to come, the range of the next one, the code point so
  // far; and whether the last one of the key was a first regional indicator, which a second makes a flag.
  int zostava_ = 0;
  unsigned char od_ = 0x80;
  unsigned char do_ = 0xbf;
  char32_t znak_ = 0;
  bool prvy_indikator_ = false;
  // A CSI's bytes after ESC [ so far, and how many of them match a paste's start, "200", -1 where they cannot any
  // longer (after ESC ESC [, Alt, they never do).
  std::size_t v_csi_ = 0;
  int zhoda_zaciatku_ = 0;
  // How many bytes of a paste's end have come.
  std::size_t zhoda_konca_ = 0;
};

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_KLAVESNICA_H_
