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

// The playlist file, read as bytes straight from the system: a read asks the system for as many bytes as the
// reader's block has room for, and the file keeps no buffer of its own. The reading rules themselves fold both
// line end conventions, so the file reads the same everywhere. A read that the system fails (a failing disk, a
// network share that drops) throws std::ios_base::failure out of sgetn; the end of the file is no failure.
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
  int_type underflow() override;

 private:
  // Reads at most `kolko` bytes (> 0) into `ciel`: returns how many, 0 at the end of the file. Throws
  // std::ios_base::failure when the system fails the read.
  std::size_t citaj(char* ciel, std::size_t kolko) const;
  void zatvor();

  std::intptr_t popisovac_ = -1;  // the system's handle of the open file (a descriptor, a HANDLE), -1: none
  char znak_ = 0;                 // the one byte that underflow reads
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

// Gives the standard output a full buffer wherever it is no console: a file, a pipe, or a device such as NUL,
// which the Windows runtime leaves unbuffered, as it does a console (a listing would go to NUL a byte or two per
// call of the system). The console keeps its own writer. Elsewhere the C library buffers all but a terminal
// fully already. Called before anything is written.
void priprav_vystup();

#ifdef _WIN32
// Text in the Windows code page `kodova_stranka`, as MultiByteToWideChar reads it: a single-byte page, a
// double-byte one (932, 936, 949, 950) or UTF-8 (65001, the decoding of utf8.h). A byte that leads a double-byte
// character waits for its second byte at the very end of the text; a lead byte that no valid second byte follows
// (a character cut by the limit of a name's length), and any byte that is no character of the page, is left out.
dekoder dekoder_ansi(unsigned int kodova_stranka);
#endif

// Writes out whatever the standard output and the console's streams `konzoly` (null: none; made by
// konzola_utf8 and konzola_ansi) still hold. Returns false when any of the output was lost (a full disk, a closed
// standard output).
bool dokonci_vystup(std::initializer_list<std::ostream*> konzoly);

// Waits for a key press the console's way, but only when the standard input and the standard output are one and
// the same terminal (a console on Windows); with either redirected, or the output on another terminal, it returns
// at once, so an unattended run never hangs and no prompt lands where no key can answer it. Only a key pressed
// once the prompt shows ends the wait: input waiting before it is dropped. On Windows the wait is the command
// interpreter's "pause". Elsewhere it writes a prompt and waits for one key without echo and without Enter, also
// on a terminal left non-blocking (whose file status flags it leaves as they are). It restores the terminal's
// settings from before the pause however the wait ends:
// - a key: the prompt's line is ended and the program goes on;
// - a signal that ends a process by default and that the terminal or another process sends (SIGINT, SIGTERM,
//   SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the real-time signals and the rest of that class; not the
//   program's own faults): the prompt's line is ended and the program ends by that signal;
// - Ctrl-Z: the prompt's line is ended and the program stops; once it is the foreground again (fg), the prompt
//   shows again on a line of its own and one key ends the wait. A stop from elsewhere (SIGSTOP) and fg set the
//   terminal for the key again.
// Its handlers only note a signal; a second signal that comes meanwhile waits until the first is done. It reads
// and changes the terminal's settings only as the terminal's foreground job (it looks just before each change;
// only a SIGSTOP from elsewhere in that moment, a bg, and SIGTTOU ignored could let a change through in the
// background, since the keyboard's stop is held meanwhile): in the background it first stops
// (SIGTTIN, or SIGTTOU) until the shell brings it to the foreground, and where it cannot stop so (both ignored or
// blocked, an orphaned process group) it returns at once, having touched nothing. So it does where the terminal
// is not its controlling terminal (a new session: su -c, setsid): it cannot tell there whether a shell reads the
// terminal too, and the keyboard's signals do not reach it. Where the terminal does not take the settings
// (tcgetattr or tcsetattr fails, or takes only part of them), it puts back what it changed and returns without
// waiting. A signal that was ignored when the pause began stays ignored.
void pauza();

}  // namespace nahodny_playlist::platform

#endif  // NAHODNY_PLAYLIST_PLATFORM_H_
