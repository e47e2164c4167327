#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The pause on a Windows console: a key pressed before the prompt does not end it.

On Windows a key pressed while the listing is still being written waits in the console's input until a program
reads it, and the command interpreter's pause would take it at once. Wine's console, on a pseudo-terminal,
reads the terminal only when a program asks for input, so a key typed into the terminal during the listing
never reaches the console's input before the pause; instead, a helper (vloz_klaves.exe) puts a key press into
the console's input, and the program runs right after it in the same console:

    pauza_test.py PROGRAM.exe VLOZ_KLAVES.exe [WINE]
"""
import os
import pty
import select
import shutil
import sys
import tempfile
import time
import unittest

PROGRAM = None
VLOZ_KLAVES = None
WINE = "wine"
VYZVA = b"Press any key to continue"


class NaKonzole:
    """cmd /c PRIKAZ under Wine in `priecinok`, with a pseudo-terminal as its console."""

    def __init__(self, priecinok, prikaz):
        env = dict(os.environ, WINEDEBUG="-all", LC_ALL="C.UTF-8")
        self.surove = b""
        self.status = None
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(priecinok)
                os.execvpe(WINE, [WINE, "cmd", "/c", prikaz], env)
            finally:
                os._exit(127)

    def cakaj(self, sekundy, na_text=None):
        """Reads the screen for `sekundy` or until the program ends or `na_text` shows; whether it showed."""
        koniec = time.monotonic() + sekundy
        while time.monotonic() < koniec and self.status is None:
            if na_text is not None and na_text in self.surove:
                return True
            if select.select([self.fd], [], [], 0.05)[0]:
                try:
                    self.surove += os.read(self.fd, 65536)
                except OSError:
                    pass
            pid, stav = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(stav)
        return na_text is not None and na_text in self.surove

    def stlac(self, klaves: bytes):
        os.write(self.fd, klaves)

    def zavri(self):
        if self.status is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


class Pauza(unittest.TestCase):
    def test_a_key_pressed_before_the_prompt_does_not_end_the_pause(self):
        with tempfile.TemporaryDirectory() as priecinok:
            with open(os.path.join(priecinok, "playlist.txt"), "wb") as subor:
                subor.write(b"1\r\nArtist A\r\nSong A\r\n185\r\n")
            for program in (PROGRAM, VLOZ_KLAVES):
                shutil.copy(program, priecinok)
            # The program runs only when the key is in the console's input.
            prikaz = "%s && %s" % (os.path.basename(VLOZ_KLAVES), os.path.basename(PROGRAM))
            beh = NaKonzole(priecinok, prikaz)
            try:
                self.assertTrue(beh.cakaj(120, VYZVA), "no prompt: %r" % beh.surove[-300:])
                # The key waiting in the console's input would end the pause at once.
                beh.cakaj(3)
                self.assertIsNone(beh.status, "the pause ended without a key pressed for it")
                beh.stlac(b"q")
                beh.cakaj(60)
                self.assertEqual(beh.status, 0, "one key pressed for the prompt ends the pause")
            finally:
                beh.zavri()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    VLOZ_KLAVES = os.path.abspath(sys.argv[2])
    if len(sys.argv) > 3:
        WINE = sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
