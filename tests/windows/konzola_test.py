#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the Windows program shows on a real console, read from the screen.

Wine gives a console program a real console when it runs on a pseudo-terminal: this test runs the .exe so,
presses a key at the pause, and reads the screen back from the terminal. Wine takes its code pages from the Unix
locale: under Slovak (sk_SK.UTF-8) the ANSI code page is 1250 and the console's (OEM) one 852, as on a Slovak
Windows; under C.UTF-8 they are 1252 and 437, as on an English one. The test compiles the Slovak locale with
localedef (Debian's "locales") and runs Wine in a prefix of its own, both in WORKDIR, made on the first run and
kept for the next. It runs on the Linux side of the Windows build:

    konzola_test.py PROGRAM.exe [WINE [WORKDIR]]

It takes about 10 s (the first run, which makes the locale and the prefix too, about 15 s): on the standard
error it says what it is doing at each step and each run of the program, besides unittest's line for each test.
CTest shows those lines with -V (ctest --preset windows -R Konzola -V), or for a test that fails.
"""
import fcntl
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

PROGRAM = None
WINE = "wine"
PRIECINOK = None  # WORKDIR: the locale and the Wine prefix

SLOVENSKY = "sk_SK.UTF-8"
ANGLICKY = "C.UTF-8"

CSI = re.compile(rb"\x1b\[([0-?]*)[ -/]*([@-~])")
OSC = re.compile(rb"\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)")


def ohlas(text):
    """Says on the standard error what the test is doing, at once."""
    print("konzola_test: " + text, file=sys.stderr, flush=True)


def obrazovka(surove: bytes) -> str:
    """The screen's text: Wine's console draws a blank as a cursor move (ESC [ n C), so that becomes n blanks;
    every other control sequence and every CR goes."""
    surove = OSC.sub(b"", surove)
    surove = CSI.sub(lambda m: b" " * int(m.group(1) or b"1") if m.group(2) == b"C" else b"", surove)
    surove = re.sub(rb"\x1b.", b"", surove)
    return surove.replace(b"\r", b"").decode("utf-8", "replace")


def prostredie(jazyk):
    """Wine's environment in the locale `jazyk`, in the test's own prefix."""
    return dict(os.environ, WINEDEBUG="-all", WINEPREFIX=os.path.join(PRIECINOK, "wine"),
                LOCPATH=os.path.join(PRIECINOK, "locale"), LANG=jazyk, LC_ALL=jazyk)


def priprav():
    """The Slovak locale and the Wine prefix, unless an earlier run left them."""
    lokalizacia = os.path.join(PRIECINOK, "locale", SLOVENSKY)
    if not os.path.isdir(lokalizacia):
        localedef = shutil.which("localedef")
        if localedef is None:
            raise SystemExit("localedef is missing: apt-get install locales")
        ohlas("compiling the Slovak locale into " + lokalizacia)
        docasna = lokalizacia + ".tmp"
        shutil.rmtree(docasna, ignore_errors=True)
        os.makedirs(docasna)
        subprocess.run([localedef, "--no-archive", "-i", "sk_SK", "-f", "UTF-8", docasna], check=True)
        os.rename(docasna, lokalizacia)
    prefix = os.path.join(PRIECINOK, "wine")
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        env = prostredie(SLOVENSKY)
        ohlas("making a Wine prefix of the test's own in " + prefix + " (some seconds)")
        subprocess.run([WINE, "wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=240, check=True)
        wineserver = os.path.join(os.path.dirname(WINE), "wineserver")
        if not os.access(wineserver, os.X_OK):
            wineserver = shutil.which("wineserver") or "wineserver"
        subprocess.run([wineserver, "-w"], env=env, timeout=120, check=True)


class NaKonzole:
    """The program under Wine with a pseudo-terminal as its console."""

    def __init__(self, priecinok, jazyk=SLOVENSKY, prikaz=None, stopa=None):
        """`stopa`: a file for Wine's trace of the console's functions (its standard error)."""
        env = prostredie(jazyk)
        if stopa:
            env["WINEDEBUG"] = "-all,trace+console"
        prikaz = prikaz or [PROGRAM]
        self.surove = b""
        self.otvoreny = True
        self.status = None
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(priecinok)
                if stopa:
                    os.dup2(os.open(stopa, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
                os.execvpe(WINE, [WINE] + prikaz, env)
            finally:
                os._exit(127)
        # Wide enough that no line of a listing wraps.
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))

    def _citaj(self, sekundy):
        if not self.otvoreny:
            time.sleep(sekundy)
            return
        if select.select([self.fd], [], [], sekundy)[0]:
            try:
                kus = os.read(self.fd, 65536)
            except OSError:  # EIO: nobody holds the terminal any more
                kus = b""
            if kus:
                self.surove += kus
            else:
                self.otvoreny = False

    def pockaj_na_klaves(self, sekundy=60):
        """Until the pause waits for a key: the console turns the terminal's echo off only then."""
        koniec = time.monotonic() + sekundy
        while termios.tcgetattr(self.fd)[3] & termios.ECHO:
            if time.monotonic() > koniec or not self.otvoreny:
                return False
            self._citaj(0.02)
        return True

    def stlac(self, klaves: bytes):
        os.write(self.fd, klaves)

    def dokonci(self, sekundy=60):
        """Until the program ends, then whatever is still on its way (not until the terminal closes: Wine's
        background processes hold it open a while)."""
        koniec = time.monotonic() + sekundy
        while self.status is None and time.monotonic() < koniec:
            self._citaj(0.02)
            pid, stav = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(stav)
        if self.status is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        while self.otvoreny and select.select([self.fd], [], [], 0.2)[0]:
            self._citaj(0)
        os.close(self.fd)
        return obrazovka(self.surove)


def playlist(*skladby):
    obsah = b"%d\r\n" % len(skladby)
    for interpret, pesnicka, dlzka in skladby:
        obsah += interpret + b"\r\n" + pesnicka + b"\r\n" + b"%d\r\n" % dlzka
    return obsah


CIERNE_OCI = "Čierne oči"
MODRA = "Modrá obloha"
# Every Slovak letter that the issue names, in a performer and a title.
PISMENA = "ČčŤťŽžŠšĽľÔá"
TATRY = "Ľúbostná Ťava"
# 33 bytes, then the first byte of "č": the 34-byte limit of a name cuts the letter in two.
OREZANE = b"x" * 33 + "č".encode()
UTF8 = playlist((CIERNE_OCI.encode(), MODRA.encode(), 185), (OREZANE + b"\xc4\x8d", b"Song", 60))
CP1250 = playlist((CIERNE_OCI.encode("cp1250"), MODRA.encode("cp1250"), 185),
                  (PISMENA.encode("cp1250"), TATRY.encode("cp1250"), 61))
# What "echo Čierne oči> playlist.txt" in cmd writes on a Slovak Windows: the console's OEM code page.
CP852 = playlist((CIERNE_OCI.encode("cp852"), b"Song", 1))
# cp1250 names that end in "á" (E1), a byte that also leads a UTF-8 sequence: one of exactly 34 bytes, which the
# limit does not cut, and one of 33.
CP1250_34 = b"x" * 33 + "á".encode("cp1250")
CP1250_33 = b"y" * 32 + "á".encode("cp1250")
# Some 2,000 songs with UTF-8 names, some 150 KB of listing: the listing's batch would be a single write of some
# 150K characters to the console if nothing cut it into pieces.
DLHY = 2000
DLHY_UTF8 = playlist(*[(("Interpret č. %04d" % k).encode(), ("Pesnička %04d – ľúbostná" % k).encode(), k)
                       for k in range(DLHY)])


def spusti_na_konzole(obsah, jazyk=SLOVENSKY, stopa=None):
    with tempfile.TemporaryDirectory() as priecinok:
        with open(os.path.join(priecinok, "playlist.txt"), "wb") as subor:
            subor.write(obsah)
        ohlas("the program on the console (%s, %d bytes of playlist%s)" %
              (jazyk, len(obsah), ", Wine tracing the console" if stopa else ""))
        beh = NaKonzole(priecinok, jazyk, stopa=stopa)
        na_klaves = beh.pockaj_na_klaves()
        beh.stlac(b"q")
        text = beh.dokonci()
        with open(os.path.join(priecinok, "playlist.txt"), "rb") as subor:
            nezmeneny = subor.read() == obsah
        return na_klaves, beh.status, text, nezmeneny


def spusti_presmerovane(obsah, vstup=subprocess.DEVNULL, jazyk=SLOVENSKY):
    with tempfile.TemporaryDirectory() as priecinok:
        with open(os.path.join(priecinok, "playlist.txt"), "wb") as subor:
            subor.write(obsah)
        ohlas("the program with its output in a file (%s, %d bytes of playlist)" % (jazyk, len(obsah)))
        with open(os.path.join(priecinok, "poradie.txt"), "w+b") as vystup:
            beh = subprocess.run([WINE, PROGRAM], cwd=priecinok, env=prostredie(jazyk), stdin=vstup, stdout=vystup,
                                 stderr=subprocess.DEVNULL, timeout=120, check=False)
            vystup.seek(0)
            return beh.returncode, vystup.read()


# One line of Wine's trace (trace+console): WriteConsoleW (HANDLE,L"TEXT",LENGTH,WRITTEN,RESERVED).
WRITE_CONSOLE_W = re.compile(r"^[0-9a-f]+:trace:console:WriteConsoleW \(.*,(\d+),[0-9A-Fa-f]+,[0-9A-Fa-f]+\)$", re.M)


def zaznam(interpret, pesnicka, dlzka):
    return "meno interpreta: %s\nmeno pesnicky: %s\ndlzka skladby: %s\n" % (interpret, pesnicka, dlzka)


def setUpModule():
    priprav()
    # Wine must really run as a Slovak Windows: the console's code page says so (the ANSI one comes from the
    # same locale).
    ohlas("checking that Wine runs as a Slovak Windows (chcp)")
    with tempfile.TemporaryDirectory() as priecinok:
        beh = NaKonzole(priecinok, prikaz=["cmd", "/c", "chcp"])
        text = beh.dokonci()
    if "852" not in text:
        raise SystemExit("Wine does not run with the Slovak locale (code page 852 expected): %r" % text)


class Konzola(unittest.TestCase):
    def over_beh(self, na_klaves, status, text, nezmeneny):
        self.assertTrue(na_klaves, "the pause never waited for a key:\n" + text)
        self.assertEqual(status, 0)
        self.assertTrue(nezmeneny, "playlist.txt was changed")

    def test_utf8_names_show_with_their_diacritics(self):
        na_klaves, status, text, nezmeneny = spusti_na_konzole(UTF8)
        print(text)
        self.over_beh(na_klaves, status, text, nezmeneny)
        self.assertIn("pocet pesniciek v playliste je :2\n\nNahodny playlist\n", text)
        self.assertIn(zaznam(CIERNE_OCI, MODRA, "3:5"), text)
        # The letter cut by the limit is left out; nothing stands for it.
        self.assertIn(zaznam("x" * 33, "Song", "1:0"), text)
        self.assertNotIn("\ufffd", text)

    def test_a_cp1250_file_shows_every_letter_on_a_slovak_console(self):
        # Notepad's "ANSI" on a Slovak Windows: the names read in the system's ANSI code page, 1250.
        na_klaves, status, text, nezmeneny = spusti_na_konzole(CP1250)
        print(text)
        self.over_beh(na_klaves, status, text, nezmeneny)
        self.assertIn(zaznam(CIERNE_OCI, MODRA, "3:5"), text)
        self.assertIn(zaznam(PISMENA, TATRY, "1:1"), text)

    def test_an_ansi_file_reads_in_the_systems_ansi_code_page(self):
        # The same cp1250 file where the system's ANSI code page is 1252 (an English Windows): the code page is the
        # system's, not one the program assumes, so these bytes show as 1252 has them.
        na_klaves, status, text, nezmeneny = spusti_na_konzole(CP1250, jazyk=ANGLICKY)
        print(text)
        self.over_beh(na_klaves, status, text, nezmeneny)
        self.assertIn(zaznam(CIERNE_OCI.encode("cp1250").decode("cp1252"), MODRA, "3:5"), text)

    def test_an_oem_file_shows_as_the_ansi_code_page_reads_it(self):
        # A file in the console's own code page (852) is no ANSI file: its letters show as 1250 reads the bytes,
        # as the README, the manual pages and NAVOD.txt say.
        na_klaves, status, text, nezmeneny = spusti_na_konzole(CP852)
        print(text)
        self.over_beh(na_klaves, status, text, nezmeneny)
        self.assertIn(zaznam(CIERNE_OCI.encode("cp852").decode("cp1250"), "Song", "0:1"), text)

    def test_an_ansi_name_of_34_bytes_keeps_its_last_letter(self):
        # Each in a file of its own: any other name that is no UTF-8 would decide for the whole file.
        for meno in (CP1250_34, CP1250_33):
            with self.subTest(len(meno)):
                na_klaves, status, text, nezmeneny = spusti_na_konzole(playlist((meno, b"Song", 1)))
                print(text)
                self.over_beh(na_klaves, status, text, nezmeneny)
                self.assertIn("meno interpreta: %s\n" % meno.decode("cp1250"), text)

    def test_a_long_utf8_listing_reaches_the_console_whole_in_pieces_of_8192_units(self):
        with tempfile.TemporaryDirectory() as priecinok:
            stopa = os.path.join(priecinok, "stopa.txt")
            na_klaves, status, text, nezmeneny = spusti_na_konzole(DLHY_UTF8, stopa=stopa)
            with open(stopa, encoding="utf-8", errors="replace") as subor:
                zapisy = [int(n) for n in WRITE_CONSOLE_W.findall(subor.read())]
        self.over_beh(na_klaves, status, text, nezmeneny)
        # Wine traces every WriteConsoleW with its length (the runtime's own writes of the count line among them):
        # none longer than Windows 7's console takes.
        self.assertGreater(sum(zapisy), 150000, "Wine traced too few console writes: %s" % zapisy)
        self.assertLessEqual(max(zapisy), 8192, zapisy)
        # Every record once, whole, from the first to the last, and the pause after them.
        zaznamy = re.findall(r"meno interpreta: Interpret č\. (\d{4})\nmeno pesnicky: Pesnička (\d{4}) – ľúbostná\n"
                             r"dlzka skladby: (\d+):(\d+)\n", text)
        cisla = sorted(int(i) for i, p, m, s in zaznamy if i == p and int(m) * 60 + int(s) == int(i))
        self.assertEqual(cisla, list(range(DLHY)), "not every record came whole, or one came twice")
        self.assertEqual(len(zaznamy), DLHY)
        self.assertRegex(text, r"dlzka skladby: \d+:\d+\n\n[^\n]*Press any key")

    def test_redirected_output_neither_pauses_nor_waits(self):
        # The input a pipe that stays open and never brings a key, as in "sleep 600 | nahodny_playlist > file":
        # a pause would wait for ever (the run's time limit ends it) and write its prompt into the file.
        citac, zapisovac = os.pipe()
        try:
            status, vystup = spusti_presmerovane(CP1250, vstup=citac)
        finally:
            os.close(citac)
            os.close(zapisovac)
        self.assertEqual(status, 0)
        self.assertTrue(vystup.endswith(b"dlzka skladby: 3:5\r\n\r\n"), vystup[-120:])

    def test_redirected_output_keeps_the_bytes_of_the_file(self):
        for nazov, obsah, mena in (
            ("UTF-8", UTF8, [(CIERNE_OCI.encode(), MODRA.encode())]),
            ("cp1250", CP1250, [(CIERNE_OCI.encode("cp1250"), MODRA.encode("cp1250")),
                                (PISMENA.encode("cp1250"), TATRY.encode("cp1250"))]),
            ("cp852", CP852, [(CIERNE_OCI.encode("cp852"), b"Song")]),
        ):
            with self.subTest(nazov):
                status, vystup = spusti_presmerovane(obsah)
                self.assertEqual(status, 0)
                for interpret, pesnicka in mena:
                    self.assertIn(b"meno interpreta: " + interpret + b"\r\nmeno pesnicky: " + pesnicka + b"\r\n",
                                  vystup)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        WINE = sys.argv[2]
    if len(sys.argv) > 3:
        PRIECINOK = os.path.abspath(sys.argv[3])
        os.makedirs(PRIECINOK, exist_ok=True)
        unittest.main(argv=sys.argv[:1], verbosity=2)
    else:
        with tempfile.TemporaryDirectory() as docasny:
            PRIECINOK = docasny
            vysledok = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
        sys.exit(0 if vysledok.wasSuccessful() else 1)
