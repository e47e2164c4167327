// SPDX-License-Identifier: MIT
// The program's whole run, short of the pause that ends it.
#ifndef NAHODNY_PLAYLIST_PROGRAM_H_
#define NAHODNY_PLAYLIST_PROGRAM_H_

#include <istream>
#include <ostream>

#include "poradie.h"

namespace nahodny_playlist {

// The name of the playlist file, looked up in the working directory.
inline constexpr const char* kNazovSuboru = "playlist.txt";

// Where the standard output is a console that shows text as characters: the stream for names that are all valid
// UTF-8, and the stream for names that are not (which reads them in the system's ANSI code page). Null: the songs
// go to the output as bytes.
struct konzola {
  std::ostream* utf8 = nullptr;
  std::ostream* ansi = nullptr;
};

// Reads the playlist from `vstup` (null: the file could not be opened), a UTF-8 byte order mark at its start
// skipped, and writes the count line and the songs in a random order drawn from `zdroj` to `out`, or one of the
// program's messages (after the count line, if that was read), and then nothing more: the table of exit statuses
// in README.md says which situation gives which.
// When `na_konzolu` gives a stream for the names of the file (a console that shows text as characters), the songs
// go there instead, after `out` has been flushed. The listing stops at the first write that fails, without a
// message: the stream tells it (of the songs drawn ahead, at most poradie_vopred's ring's worth is drawn for
// nothing). A thread that draws the order has ended when this returns.
// Returns the exit status: 0 after a whole listing, 1 after a message or a failed write. Nothing else is flushed.
int spusti(std::istream* vstup, std::ostream& out, const zdroj_nahody& zdroj, const konzola& na_konzolu = {});

}  // namespace nahodny_playlist

#endif  // NAHODNY_PLAYLIST_PROGRAM_H_
