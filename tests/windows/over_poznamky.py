#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""LICENSE-THIRD-PARTY.txt names exactly the runtime code that the Windows program carries.

The linker's map of the program lists every object file that went into it. Each one of the toolchain's (an
absolute path) that brings code, that is every one but the entries into Windows' DLLs from import libraries,
must be named in a "Linked:" block of the notices, and the notices must name nothing that is not linked:

    over_poznamky.py MAP NOTICES

NOTICES is the text, a zip that holds LICENSE-THIRD-PARTY.txt, or a folder that holds one such zip. A
"Linked:" block runs to the next empty line; each entry is "  ARCHIVE: NAME...", continued on lines indented
further; a name is an object file (x.o) or its source (dir/x.c), and a name in parentheses is a comment. The
entry "objects" names the object files linked on their own, outside an archive.
"""
import os
import re
import sys
import unittest
import zipfile

from balik import cesta_k_zipu, precitaj_zo_zipu

MAPA = None
POZNAMKY = None

NAZOV = "LICENSE-THIRD-PARTY.txt"


def nacitaj_poznamky(cesta: str) -> str:
    cesta = cesta_k_zipu(cesta)
    if zipfile.is_zipfile(cesta):
        return precitaj_zo_zipu(cesta, NAZOV).decode("utf-8")
    with open(cesta, encoding="utf-8") as subor:
        return subor.read()


def zaklad_mena(meno: str) -> str:
    """What an object file and its source have in common: gdtoa for gdtoa/gdtoa.c, gdtoa.o and the member
    lib64_libmingwex_a-gdtoa.o (MinGW-w64 names the members of its archives after the archive)."""
    meno = os.path.basename(meno)
    meno = re.sub(r"^lib\w*_l?a-", "", meno)
    return re.sub(r"\.(o|obj|c|cc|cpp|S)$", "", meno)


def citaj_mapu(text: str) -> dict:
    """{archive or "objects": {base name}} of the toolchain's object files that bring code to the program."""
    clenovia = set()
    casti = re.split(r"^(?:Discarded input sections|Memory Configuration)$", text, maxsplit=1, flags=re.M)
    zahrnute = re.search(r"^Archive member included.*?$(.*)", casti[0], re.M | re.S)
    for riadok in (zahrnute.group(1) if zahrnute else "").splitlines():
        m = re.match(r"^(/\S+\.a)\(([^)]+)\)(?:\s|$)", riadok)
        if m:
            clenovia.add((os.path.basename(m.group(1)), m.group(2)))
    # A member that adds import data (.idata$n) is an entry into a DLL: it carries no code of its library.
    vstupy = set(
        (os.path.basename(a), c)
        for a, c in re.findall(r"^ \.idata\$\w*\s+0x[0-9a-f]+\s+0x[0-9a-f]+\s+(/\S+\.a)\(([^)]+)\)$", text, re.M)
    )
    vysledok = {}
    for archiv, clen in clenovia - vstupy:
        vysledok.setdefault(archiv, set()).add(zaklad_mena(clen))
    for objekt in re.findall(r"^LOAD (/\S+\.o)$", text, re.M):
        vysledok.setdefault("objects", set()).add(zaklad_mena(objekt))
    return vysledok


def citaj_poznamky(text: str) -> dict:
    """{archive or "objects": {base name}} from the notices' "Linked:" blocks."""
    vysledok = {}
    kluc = None
    v_bloku = False
    for riadok in text.splitlines():
        if riadok == "Linked:":
            v_bloku, kluc = True, None
            continue
        if not v_bloku:
            continue
        if not riadok.strip():
            v_bloku = False
            continue
        m = re.match(r"^  (\S+):(.*)$", riadok)
        if m:
            kluc, mena = m.group(1), m.group(2)
        elif riadok.startswith("    ") and kluc:
            mena = riadok
        else:
            raise AssertionError(f"a line of a Linked: block that is no entry: {riadok!r}")
        mena = re.sub(r"\([^)]*\)", "", mena)
        vysledok.setdefault(kluc, set()).update(zaklad_mena(m) for m in mena.split())
    return vysledok


class Poznamky(unittest.TestCase):
    def test_name_exactly_the_runtime_code_that_is_linked(self):
        with open(MAPA, encoding="utf-8", errors="replace") as subor:
            zlinkovane = citaj_mapu(subor.read())
        pomenovane = citaj_poznamky(nacitaj_poznamky(POZNAMKY))
        # A map that lists nothing of the runtime would make this test pass on anything.
        self.assertIn("libstdc++.a", zlinkovane, "the map lists no runtime library")
        for kluc in sorted(set(zlinkovane) | set(pomenovane)):
            with self.subTest(kluc=kluc):
                chyba = sorted(zlinkovane.get(kluc, set()) - pomenovane.get(kluc, set()))
                navyse = sorted(pomenovane.get(kluc, set()) - zlinkovane.get(kluc, set()))
                self.assertEqual(chyba, [], f"{kluc}: linked, but the notices do not name it")
                self.assertEqual(navyse, [], f"{kluc}: named in the notices, but not linked")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    MAPA, POZNAMKY = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
