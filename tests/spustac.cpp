// SPDX-License-Identifier: MIT
#include "spustac.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#define NP_GETPID _getpid
#else
#include <sys/wait.h>
#include <unistd.h>
#define NP_GETPID getpid
#endif

namespace nahodny_playlist::test {

namespace fs = std::filesystem;

namespace {

std::string v_uvodzovkach(const fs::path& cesta) {
#ifdef _WIN32
  std::string text = "\"";
  text += fs::path(cesta).make_preferred().string();
  text += '"';
  return text;
#else
  // Single quotes take everything literally but a single quote itself.
  std::string text = "'";
  for (const char c : cesta.string()) {
    text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return text + "'";
#endif
}

// How long one command may run before it is stopped: far longer than any run of the program takes, even under
// Wine or the sanitizers, so that a program that never ends fails its test instead of hanging it.
constexpr int kLehotaSekund = 30;

void ohlas_prekrocenie(const std::string& prikaz) {
  ADD_FAILURE() << "stopped after " << kLehotaSekund << " s, still running: " << prikaz;
}

#ifdef _WIN32
// Runs `prikaz` as std::system does, through the command interpreter, and stops it, with every process it
// started, once it has run for kLehotaSekund. Returns the exit status, or -1 when it could not run or was
// stopped (a test failure).
int spusti_prikaz(const std::string& prikaz) {
  std::string riadok = "cmd.exe /c " + prikaz;
  // A job holds the interpreter and the program it starts, so stopping the job stops both.
  HANDLE uloha = CreateJobObjectA(nullptr, nullptr);
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION proces{};
  if (CreateProcessA(nullptr, riadok.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &start,
                     &proces) == 0) {
    ADD_FAILURE() << "cannot start: " << riadok;
    if (uloha != nullptr) CloseHandle(uloha);
    return -1;
  }
  const bool v_ulohe = uloha != nullptr && AssignProcessToJobObject(uloha, proces.hProcess) != 0;
  ResumeThread(proces.hThread);
  int status = -1;
  if (WaitForSingleObject(proces.hProcess, kLehotaSekund * 1000) == WAIT_OBJECT_0) {
    DWORD kod = 0;
    if (GetExitCodeProcess(proces.hProcess, &kod) != 0) status = static_cast<int>(kod);
  } else {
    if (v_ulohe) {
      TerminateJobObject(uloha, 1);
    } else {
      TerminateProcess(proces.hProcess, 1);
    }
    WaitForSingleObject(proces.hProcess, 5000);
    ohlas_prekrocenie(prikaz);
  }
  CloseHandle(proces.hThread);
  CloseHandle(proces.hProcess);
  if (uloha != nullptr) CloseHandle(uloha);
  return status;
}
#else
// Runs `prikaz` with /bin/sh under timeout(1), which stops it once it has run for kLehotaSekund. Returns the
// exit status, or -1 when it ended by a signal or was stopped (a test failure).
int spusti_prikaz(const std::string& prikaz) {
  const std::string riadok =
      "exec timeout -k 5 " + std::to_string(kLehotaSekund) + " /bin/sh -c " + v_uvodzovkach(prikaz);
  const int navrat = std::system(riadok.c_str());
  if (navrat == -1 || !WIFEXITED(navrat)) return -1;
  // timeout's own statuses: the command was stopped by SIGTERM, or by SIGKILL when it outlived that too.
  if (WEXITSTATUS(navrat) == 124 || WEXITSTATUS(navrat) == 128 + SIGKILL) {
    ohlas_prekrocenie(prikaz);
    return -1;
  }
  return WEXITSTATUS(navrat);
}
#endif

#ifdef _WIN32
// What the command interpreter's pause writes when a line end answers it, as the program's pause does.
const std::string& vyzva_pauzy() {
  static const std::string vyzva = [] {
    const fs::path subor = fs::temp_directory_path() / ("nahodny_playlist_pauza_" + std::to_string(NP_GETPID()));
    std::string riadok = "\"echo.| cmd /c pause > ";
    riadok += v_uvodzovkach(subor);
    riadok += '"';
    static_cast<void>(spusti_prikaz(riadok));
    std::string text = precitaj_subor(subor);
    std::error_code chyba;
    fs::remove(subor, chyba);
    return text;
  }();
  return vyzva;
}
#endif

}  // namespace

docasny_priecinok::docasny_priecinok() {
  static std::atomic<int> poradove{0};
  const auto cas = std::chrono::steady_clock::now().time_since_epoch().count();
  cesta_ = fs::temp_directory_path() / ("nahodny_playlist_test_" + std::to_string(NP_GETPID()) + "_" +
                                        std::to_string(cas) + "_" + std::to_string(poradove++));
  fs::create_directories(cesta_);
}

docasny_priecinok::~docasny_priecinok() {
  std::error_code chyba;
  fs::remove_all(cesta_, chyba);
}

void docasny_priecinok::zapis(const std::string& nazov, const std::string& obsah) const {
  std::ofstream subor(cesta_ / nazov, std::ios::binary | std::ios::trunc);
  subor.write(obsah.data(), static_cast<std::streamsize>(obsah.size()));
  if (!subor.flush()) throw std::runtime_error("cannot write " + (cesta_ / nazov).string());
}

std::string docasny_priecinok::precitaj(const std::string& nazov) const { return precitaj_subor(cesta_ / nazov); }

std::string bez_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::string precitaj_subor(const fs::path& cesta) {
  std::ifstream subor(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(subor), std::istreambuf_iterator<char>());
}

beh spusti_program(const fs::path& priecinok, const std::string& argumenty, const std::string& presmerovanie,
                   [[maybe_unused]] const std::string& prostredie) {
  // The captured streams live beside the folder, not in it, so the program sees only what a test put there.
  const fs::path zaklad = priecinok.parent_path() / priecinok.filename().concat("_");
  const fs::path vystup = fs::path(zaklad).concat("out.txt");
  const fs::path chyby = fs::path(zaklad).concat("err.txt");
#ifdef _WIN32
  const std::string prikaz = "cd /d " + v_uvodzovkach(priecinok) + " && echo.| " + v_uvodzovkach(NP_PROGRAM) + " " +
                             argumenty + " " + (presmerovanie.empty() ? "> " + v_uvodzovkach(vystup) : presmerovanie) +
                             " 2> " + v_uvodzovkach(chyby);
  // cmd.exe strips the outer quotes of a line that starts with one.
  std::string riadok = "\"";
  riadok += prikaz;
  riadok += '"';
  const int status = spusti_prikaz(riadok);
#else
  const std::string prikaz =
      "cd " + v_uvodzovkach(priecinok) + " && " + (prostredie.empty() ? "" : "export " + prostredie + " && ") +
      "exec " + NP_EMULATOR + v_uvodzovkach(NP_PROGRAM) + " " + argumenty + " < /dev/null " +
      (presmerovanie.empty() ? "> " + v_uvodzovkach(vystup) : presmerovanie) + " 2> " + v_uvodzovkach(chyby);
  const int status = spusti_prikaz(prikaz);
#endif
  beh vysledok;
  vysledok.status = status;
  if (presmerovanie.empty()) vysledok.vystup = precitaj_subor(vystup);
  vysledok.chyby = precitaj_subor(chyby);
#ifdef _WIN32
  const std::string& vyzva = vyzva_pauzy();
  if (!vyzva.empty() && vysledok.vystup.ends_with(vyzva)) {
    vysledok.vystup.resize(vysledok.vystup.size() - vyzva.size());
    vysledok.pauza = true;
  }
#endif
  std::error_code chyba;
  fs::remove(vystup, chyba);
  fs::remove(chyby, chyba);
  return vysledok;
}

#ifndef _WIN32
char stav_procesu(int pid) {
  const std::string stat = precitaj_subor("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t koniec_mena = stat.rfind(')');
  return koniec_mena == std::string::npos || koniec_mena + 2 >= stat.size() ? 0 : stat[koniec_mena + 2];
}
#endif

}  // namespace nahodny_playlist::test
