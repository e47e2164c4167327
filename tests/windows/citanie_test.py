#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A playlist.txt that opens but cannot be read gets the Windows program's message of its own and status 1.

Wine reads a file through the Unix side's calls, so a playlist.txt that is a link to /proc/self/mem opens, and its
first read fails (EIO, the start of the address space is not mapped), as a file on a failing disk does on Windows:
ReadFile fails. The program runs under Wine in a folder of its own, its input and output redirected, as a script
runs it:

    citanie_test.py PROGRAM.exe [WINE]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
WINE = "wine"


class Citanie(unittest.TestCase):
    def test_a_file_whose_read_fails_gets_its_message(self):
        with tempfile.TemporaryDirectory() as priecinok:
            shutil.copy(PROGRAM, os.path.join(priecinok, "nahodny_playlist.exe"))
            os.symlink("/proc/self/mem", os.path.join(priecinok, "playlist.txt"))
            # A line end on the input, as for the command interpreter's pause (none comes: the input is no console).
            beh = subprocess.run([WINE, "nahodny_playlist.exe"], cwd=priecinok, input=b"\r\n", capture_output=True,
                                 timeout=240, check=False, env=dict(os.environ, WINEDEBUG="-all"))
        self.assertEqual(beh.stdout, b"Subor sa nepodarilo precitat!\r\n")
        self.assertEqual(beh.returncode, 1)
        self.assertEqual(beh.stderr, b"")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        WINE = sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
