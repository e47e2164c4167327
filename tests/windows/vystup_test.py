#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A listing redirected to NUL goes out as it does to a file: the same bytes, in as few writes.

The Windows runtime leaves its standard output unbuffered on any character device, NUL included, so a listing
sent there would go out a byte or two per call of the system. The test runs the program under Wine through the
command interpreter, "> nul" and "> poradie.txt", and counts the program's writes in Wine's trace of its file
calls (WINEDEBUG=trace+file: one NtWriteFile line per call, then one with the bytes it wrote), those of the
thread that opens playlist.txt, the program's only one:

    vystup_test.py PROGRAM.exe [WINE]
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
WINE = "wine"

POCET = 10000
# A write of the system takes the runtime's text of at least this many bytes on average, whatever the number of
# songs: the runtime hands the system some 2 KiB at a time once it has turned each LF into CR LF.
NAJMENEJ_NA_ZAPIS = 1024

VOLANIE = re.compile(rb"^([0-9a-f]+):trace:file:NtWriteFile \(", re.M)
ZAPISANE = re.compile(rb"^([0-9a-f]+):trace:file:NtWriteFile = SUCCESS \((\d+)\)", re.M)
OTVORENIE = re.compile(rb"^([0-9a-f]+):trace:file:NtCreateFile .*playlist\.txt", re.M)


def playlist():
    obsah = b"%d\r\n" % POCET
    for k in range(POCET):
        obsah += b"Interpret %d\r\nPesnicka %d\r\n%d\r\n" % (k, k, k % 1000)
    return obsah


def zaznamy_playlistu():
    """Each song's record as the listing writes it, with CR LF, written by hand from the file's format."""
    return collections.Counter(b"meno interpreta: Interpret %d\r\nmeno pesnicky: Pesnicka %d\r\n"
                               b"dlzka skladby: %d:%d\r\n\r\n" % (k, k, k % 1000 // 60, k % 1000 % 60)
                               for k in range(POCET))


def spusti(priecinok, presmerovanie):
    """The program in `priecinok` through cmd with `presmerovanie`: (status, number of its writes, their bytes)."""
    stopa = os.path.join(priecinok, "stopa.txt")
    with open(stopa, "wb") as chyby:
        env = dict(os.environ, WINEDEBUG="-all,trace+file")
        beh = subprocess.run([WINE, "cmd", "/c", "nahodny_playlist.exe " + presmerovanie], cwd=priecinok, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=chyby, timeout=240,
                             check=False)
    with open(stopa, "rb") as subor:
        text = subor.read()
    vlakna = set(OTVORENIE.findall(text))
    if len(vlakna) != 1:
        raise AssertionError("no one thread opens playlist.txt in the trace: %r" % vlakna)
    vlakno = vlakna.pop()
    volania = [v for v in VOLANIE.findall(text) if v == vlakno]
    zapisane = sum(int(n) for v, n in ZAPISANE.findall(text) if v == vlakno)
    return beh.returncode, len(volania), zapisane


class Vystup(unittest.TestCase):
    def test_a_listing_to_nul_is_written_as_to_a_file(self):
        with tempfile.TemporaryDirectory() as priecinok:
            with open(os.path.join(priecinok, "playlist.txt"), "wb") as subor:
                subor.write(playlist())
            shutil.copy(PROGRAM, os.path.join(priecinok, "nahodny_playlist.exe"))
            status, volania_suboru, zapisane_suboru = spusti(priecinok, "> poradie.txt")
            with open(os.path.join(priecinok, "poradie.txt"), "rb") as subor:
                vypis = subor.read()
            status_nul, volania_nul, zapisane_nul = spusti(priecinok, "> nul")
        print("to a file: %d writes of %d bytes; to NUL: %d writes of %d bytes"
              % (volania_suboru, zapisane_suboru, volania_nul, zapisane_nul))

        self.assertEqual((status, status_nul), (0, 0))
        hlavicka = b"pocet pesniciek v playliste je :%d\r\n\r\nNahodny playlist\r\n" % POCET
        self.assertTrue(vypis.startswith(hlavicka), vypis[:100])
        self.assertTrue(collections.Counter(re.findall(rb"meno interpreta: .*?\r\n\r\n", vypis[len(hlavicka):],
                                                       re.S)) == zaznamy_playlistu(),
                        "the file holds other songs than the playlist's, or other line ends")
        self.assertEqual(zapisane_suboru, len(vypis), "the trace counts the program's writes to the file")
        self.assertEqual(zapisane_nul, len(vypis), "NUL gets as many bytes as the file")
        for kam, volania in (("a file", volania_suboru), ("NUL", volania_nul)):
            with self.subTest(kam):
                self.assertLessEqual(volania, len(vypis) // NAJMENEJ_NA_ZAPIS,
                                     "the listing goes to %s in many small writes" % kam)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        WINE = sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
