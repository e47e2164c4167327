// SPDX-License-Identifier: MIT
// Runs the built program in a temporary folder, the way a user would.
#ifndef NAHODNY_PLAYLIST_TESTS_SPUSTAC_H_
#define NAHODNY_PLAYLIST_TESTS_SPUSTAC_H_

#include <filesystem>
#include <string>

namespace nahodny_playlist::test {

// Whether the tests and the program are built with AddressSanitizer, whose runtime needs more memory and stack.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizer = true;
#else
inline constexpr bool kSanitizer = false;
#endif
#else
inline constexpr bool kSanitizer = false;
#endif

// A new empty folder, removed with everything in it at the end of its scope.
class docasny_priecinok {
 public:
  docasny_priecinok();
  ~docasny_priecinok();
  docasny_priecinok(const docasny_priecinok&) = delete;
  docasny_priecinok& operator=(const docasny_priecinok&) = delete;

  const std::filesystem::path& cesta() const { return cesta_; }
  // Writes `obsah` byte for byte into the file `nazov` of this folder.
  void zapis(const std::string& nazov, const std::string& obsah) const;
  // The bytes of the file `nazov` of this folder.
  std::string precitaj(const std::string& nazov) const;

 private:
  std::filesystem::path cesta_;
};

struct beh {
  int status = -1;
  std::string vystup;  // standard output, less the pause's prompt
  std::string chyby;   // standard error
  // Windows: the output ended with the command interpreter's pause prompt, which was taken off `vystup`. A run
  // with its input and output redirected must not pause.
  bool pauza = false;
};

// Runs the program in `priecinok` with the command-line `argumenty`, under the cross build's emulator where it has
// one. The standard output goes to a file that
// is read back, unless `presmerovanie` names another redirection of it (such as "> /dev/full"); then
// `vystup` stays empty. The standard input holds nothing (POSIX) or, through a pipe, one line end for the
// command interpreter's pause (Windows). A run that has not ended within 30 s is stopped, with a test failure,
// and its `status` is -1. POSIX: `prostredie` sets variables of the environment for the program alone, as
// `NAZOV=hodnota ...`.
beh spusti_program(const std::filesystem::path& priecinok, const std::string& argumenty = "",
                   const std::string& presmerovanie = "", const std::string& prostredie = "");

// `text` without its CRs: the Windows runtime writes a newline as CR LF, and the text compared is the same.
std::string bez_cr(std::string text);

// The bytes of a file anywhere.
std::string precitaj_subor(const std::filesystem::path& cesta);

#ifndef _WIN32
// The state letter of a process as /proc shows it ('S' asleep, 'T' stopped, 'Z' ended), or 0 when there is no
// such process.
char stav_procesu(int pid);
#endif

}  // namespace nahodny_playlist::test

#endif  // NAHODNY_PLAYLIST_TESTS_SPUSTAC_H_
