#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the Windows program shows on a real console, read from the screen.

Wine gives a console program a real console when it runs on a pseudo-terminal: this test runs the .exe so,
under a UTF-8 locale (Wine's console then has code page 437, so bytes through the code page cannot show
Slovak letters), presses a key at the pause, and reads the screen back from the terminal. It runs on the Linux
side of the Windows build:

    konzola_test.py PROGRAM.exe [WINE]
"""
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

PROGRAM = None
WINE = "wine"

CSI = re.compile(rb"\x1b\[([0-?]*)[ -/]*([@-~])")
OSC = re.compile(rb"\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)")


def obrazovka(surove: bytes) -> str:
    """The screen's text: Wine's console draws a blank as a cursor move (ESC [ n C), so that becomes n blanks;
    every other control sequence and every CR goes."""
    surove = OSC.sub(b"", surove)
    surove = CSI.sub(lambda m: b" " * int(m.group(1) or b"1") if m.group(2) == b"C" else b"", surove)
    surove = re.sub(rb"\x1b.", b"", surove)
    return surove.replace(b"\r", b"").decode("utf-8", "replace")


class NaKonzole:
    """The program under Wine with a pseudo-terminal as its console."""

    def __init__(self, priecinok):
        env = dict(os.environ, WINEDEBUG="-all", LC_ALL="C.UTF-8")
        self.surove = b""
        self.otvoreny = True
        self.status = None
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(priecinok)
                os.execvpe(WINE, [WINE, PROGRAM], env)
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
# 33 bytes, then the first byte of "č": the 34-byte limit of a name cuts the letter in two.
OREZANE = b"x" * 33 + "č".encode()
UTF8 = playlist((CIERNE_OCI.encode(), MODRA.encode(), 185), (OREZANE + b"\xc4\x8d", b"Song", 60))
CP1250 = playlist((CIERNE_OCI.encode("cp1250"), MODRA.encode("cp1250"), 185))
# cp1250 names that end in "á" (E1), a byte that also leads a UTF-8 sequence: one of exactly 34 bytes, which the
# limit does not cut, and one of 33.
CP1250_34 = b"x" * 33 + "á".encode("cp1250")
CP1250_33 = b"y" * 32 + "á".encode("cp1250")


def spusti_na_konzole(obsah):
    with tempfile.TemporaryDirectory() as priecinok:
        with open(os.path.join(priecinok, "playlist.txt"), "wb") as subor:
            subor.write(obsah)
        beh = NaKonzole(priecinok)
        na_klaves = beh.pockaj_na_klaves()
        beh.stlac(b"q")
        text = beh.dokonci()
        with open(os.path.join(priecinok, "playlist.txt"), "rb") as subor:
            nezmeneny = subor.read() == obsah
        return na_klaves, beh.status, text, nezmeneny


def spusti_presmerovane(obsah, vstup=subprocess.DEVNULL):
    with tempfile.TemporaryDirectory() as priecinok:
        with open(os.path.join(priecinok, "playlist.txt"), "wb") as subor:
            subor.write(obsah)
        env = dict(os.environ, WINEDEBUG="-all", LC_ALL="C.UTF-8")
        with open(os.path.join(priecinok, "poradie.txt"), "w+b") as vystup:
            beh = subprocess.run([WINE, PROGRAM], cwd=priecinok, env=env, stdin=vstup, stdout=vystup,
                                 stderr=subprocess.DEVNULL, timeout=120, check=False)
            vystup.seek(0)
            return beh.returncode, vystup.read()


class Konzola(unittest.TestCase):
    def test_utf8_names_show_with_their_diacritics(self):
        na_klaves, status, text, nezmeneny = spusti_na_konzole(UTF8)
        print(text)
        self.assertTrue(na_klaves, "the pause never waited for a key:\n" + text)
        self.assertEqual(status, 0)
        self.assertIn("pocet pesniciek v playliste je :2\n\nNahodny playlist\n", text)
        self.assertIn("meno interpreta: %s\nmeno pesnicky: %s\ndlzka skladby: 3:5\n" % (CIERNE_OCI, MODRA), text)
        # The letter cut by the limit is left out; nothing stands for it.
        self.assertIn("meno interpreta: %s\nmeno pesnicky: Song\n" % ("x" * 33), text)
        self.assertNotIn("\ufffd", text)
        self.assertTrue(nezmeneny, "playlist.txt was changed")

    def test_a_cp1250_file_shows_as_before_through_the_code_page(self):
        na_klaves, status, text, nezmeneny = spusti_na_konzole(CP1250)
        print(text)
        self.assertTrue(na_klaves, "the pause never waited for a key:\n" + text)
        self.assertEqual(status, 0)
        # The bytes go to the console as they are. Wine's runtime shows a byte as the character of that value
        # (a real console would use its code page): either way, never the Slovak letters.
        ako_bajty = CIERNE_OCI.encode("cp1250").decode("latin-1")
        self.assertIn("meno interpreta: %s\n" % ako_bajty, text)
        self.assertNotIn(CIERNE_OCI, text)
        self.assertTrue(nezmeneny, "playlist.txt was changed")

    def test_an_ansi_name_of_34_bytes_keeps_its_last_letter(self):
        # Each in a file of its own: any other name that is no UTF-8 would decide for the whole file.
        for meno in (CP1250_34, CP1250_33):
            with self.subTest(len(meno)):
                na_klaves, status, text, _ = spusti_na_konzole(playlist((meno, b"Song", 1)))
                print(text)
                self.assertTrue(na_klaves, "the pause never waited for a key:\n" + text)
                self.assertEqual(status, 0)
                # Through the code page as bytes: Wine shows E1 as "á" itself, every character, the last one too.
                self.assertIn("meno interpreta: %s\n" % meno.decode("latin-1"), text)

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

    def test_redirected_output_keeps_the_bytes_of_either_file(self):
        for nazov, obsah, interpret, pesnicka in (
            ("UTF-8", UTF8, CIERNE_OCI.encode(), MODRA.encode()),
            ("cp1250", CP1250, CIERNE_OCI.encode("cp1250"), MODRA.encode("cp1250")),
        ):
            with self.subTest(nazov):
                status, vystup = spusti_presmerovane(obsah)
                self.assertEqual(status, 0)
                self.assertIn(b"meno interpreta: " + interpret + b"\r\nmeno pesnicky: " + pesnicka + b"\r\n", vystup)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        WINE = sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
