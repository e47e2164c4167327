// SPDX-License-Identifier: MIT
// The little the program needs from the operating system: the file, memory, the console's text and the pause.
#ifndef NAHODNY_PLAYLIST_PLATFORM_H_
#define NAHODNY_PLAYLIST_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <streambuf>

#include "vystup_utf16.h"

namespace nahodny_playlist::platform {

// How an open of the playlist file went.
enum class otvorenie {
  otvoreny,           // open for reading
  neotvoreny,         // no such file, a folder of that name, no permission: the file cannot be opened
  nedostatok_pamate,  // the system had no memory for it
};

// The playlist file, read as bytes straight from the system, with no buffer of its own: each sgetn is one read
// of the system's, which gives what the file has ready, at most what was asked for, and 0 only at the end of the
// file. The reading rules fold both line end conventions, so the file reads the same everywhere. A read that the
// system fails (a failing disk, a network share that drops) throws std::ios_base::failure; what earlier reads
// gave stays given.
class subor : public std::streambuf {
 public:
  subor() = default;
  ~subor() override { zatvor(); }
  subor(const subor&) = delete;
  subor& operator=(const subor&) = delete;
  subor(subor&&) = delete;
  subor& operator=(subor&&) = delete;

  // Opens `nazov` for reading (once). A folder of that name counts as a file that cannot be opened, and an
  // open that fails for lack of memory says so.
  otvorenie otvor(const char* nazov);

 protected:
  std::streamsize xsgetn(char* ciel, std::streamsize kolko) override;

 private:
  void zatvor();

  std::intptr_t popisovac_ = -1;  // the system's handle of the open file (a descriptor, a HANDLE), -1: none
};

// How many calls of std::rand come before its values repeat, or a multiple of that: 0 where it is not known.
// The Windows runtime's rand has a 32-bit state, a linear congruential generator whose period is 2^32.
#ifdef _WIN32
inline constexpr std::uint64_t kPeriodaRand = std::uint64_t{1} << 32;
#else
inline constexpr std::uint64_t kPeriodaRand = 0;
#endif

// The size of a huge page where the system has them (2 MiB on x86-64 Linux).
inline constexpr std::size_t kVelkaStranka = std::size_t{2} << 20;

// Advises the system that the memory from `zaciatok` on, `velkost` bytes, is about to be filled front to back,
// so that it backs every whole 2 MiB stretch of it with one huge page where it can (Linux): touching fresh
// memory first costs one page fault per 2 MiB instead of one per 4 KiB. A hint only, and nothing elsewhere.
void odporuc_velke_stranky(void* zaciatok, std::size_t velkost);

// Where the standard output is a Windows console: a stream that takes UTF-8 text and shows its characters,
// whatever the console's code page. Null where the standard output is no console (a file, a pipe) and on every
// other platform, whose terminals show the bytes as they are.
std::ostream* konzola_utf8();

// The same for text in the system's ANSI code page (GetACP: 1250 on a Slovak or Czech Windows), which is what
// Notepad's "ANSI" and most Windows programs write. Null where konzola_utf8 is.
std::ostream* konzola_ansi();

#ifdef _WIN32
// Text in the Windows code page numbered `cislo`, as MultiByteToWideChar reads it: a single-byte page, a
// double-byte one (932, 936, 949, 950) or UTF-8 (65001, the decoding of utf8.h). A byte that leads a double-byte
// character waits for its second byte at the very end of the text; a lead byte that no valid second byte follows
// (a character cut by the limit of a name's length), and any byte that is no character of the page, is left out.
dekoder dekoder_ansi(unsigned int cislo);
#endif

// Makes std::cout the program's standard output for the rest of the run; called before anything is written.
// POSIX: written with the system's calls, each text whole: an output left non-blocking that has no room is waited
// on, not taken for a failure. Windows: a full buffer wherever it is no console (a file, a pipe, a device such as
// NUL, which the runtime would leave unbuffered, a byte or two a call); the console keeps its own writer.
void nastav_vystup();

// Writes `sprava` to the standard error, whole, as nastav_vystup writes the output; a failure is not reported.
void vypis_chybu(const char* sprava);

// Writes out whatever the standard output and the console's streams `konzoly` (null: none; made by
// konzola_utf8 and konzola_ansi) still hold. Returns false when any of the output was lost (a full disk, a closed
// standard output).
bool dokonci_vystup(std::initializer_list<std::ostream*> konzoly);

// Waits for a key where the standard input and output are both the terminal that controls the program (on
// Windows, the console; the wait is the command interpreter's "pause"); anywhere else it returns at once. The
// output must have been written out. POSIX: a prompt, one key without echo or Enter. The key is what the terminal
// sent for it, as klavesnica.h tells it (a character whole in the locale's character set, Alt with a key, an
// arrow's or a function key's sequence, its bytes however spread out: the rest of a key that has begun is waited
// for kPauzaKlavesuMs); what comes after it stays on the terminal's input for whoever reads it next. Whatever comes
// before the prompt is dropped, until the input has been quiet for kPauzaKlavesuMs with no marked paste open.
// Where TERM can mean a terminal that marks pastes (set, not empty, not "dumb"), the terminal is asked to
// (ESC [ ? 2004 h, before the prompt) and told to stop (ESC [ ? 2004 l) at every return of the terminal; a marked
// paste ends the wait and is read and dropped to its end. Elsewhere what follows the key without a pause of
// kPauzaKlavesuMs is dropped. The terminal is as it was whenever the program does not wait: a signal that ends a
// process by default ends it, a stop signal stops it and fg shows the prompt again, and one ignored or blocked at
// the start stays so, at every moment of the wait (the output suspended, a paste's rest arriving included; the
// output suspended by Ctrl-S is resumed for the last bytes before a stop or an end, and what a stalled output
// cannot take then is not written). Resumed in the background after a SIGSTOP with the wait's settings on the
// terminal, it puts back what it found and stops. A background job stops (SIGTTIN) until fg, or returns at once
// where it cannot stop. The wait needs little stack (the program runs in 20 KiB) and any descriptor number; it
// opens the terminal (/dev/tty) once, and allocates nothing of its own (the C library's setlocale, which reads the
// locale's character set, may).
void pauza();

}  // namespace nahodny_playlist::platform

#endif  // NAHODNY_PLAYLIST_PLATFORM_H_
