#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Windows program as Windows reads it: the hardening flags and the oldest Windows of its PE header, its
version information and its manifest, read back from the .exe with pefile (Debian's python3-pefile):

    over_program.py PROGRAM VERSION DESCRIPTION LICENSE

PROGRAM is the .exe, a zip that holds nahodny_playlist.exe, or a folder that holds one such zip. VERSION is the
project's and DESCRIPTION the program's for Windows (its FileDescription); LICENSE is the licence file whose
copyright line the program must carry.
"""
import re
import sys
import unittest
import xml.etree.ElementTree as ET
import zipfile

from balik import cesta_k_zipu, precitaj_zo_zipu

import pefile

PROGRAM = None
VERZIA = None
POPIS = None
LICENCIA = None

NAZOV = "nahodny_playlist.exe"

# The supportedOS identifiers of Windows 7, 8, 8.1, and 10 and 11.
SYSTEMY = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
KOMPATIBILITA = "{urn:schemas-microsoft-com:compatibility.v1}"

# Slovak (Slovakia) in Unicode (code page 1200): the version information's one language.
SLOVENCINA = 0x041B
UNICODE = 0x04B0


def nacitaj_program(cesta: str) -> pefile.PE:
    """The program from an .exe, from a zip, or from the one zip in a folder."""
    cesta = cesta_k_zipu(cesta)
    if zipfile.is_zipfile(cesta):
        return pefile.PE(data=precitaj_zo_zipu(cesta, NAZOV))
    return pefile.PE(cesta)


def najdi_zdroj(pe: pefile.PE, typ: int, s_jazykom: bool = False) -> list:
    """Every resource of one type, as (name, bytes), or with `s_jazykom` (name, language, bytes)."""
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return []
    najdene = []
    for druh in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if druh.id != typ:
            continue
        for meno in druh.directory.entries:
            for jazyk in meno.directory.entries:
                data = jazyk.data.struct
                obsah = pe.get_data(data.OffsetToData, data.Size)
                najdene.append((meno.id, jazyk.id, obsah) if s_jazykom else (meno.id, obsah))
    return najdene


class ProgramPreWindows(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = nacitaj_program(PROGRAM)
        cls.cisla = [int(c) for c in VERZIA.split(".")]
        with open(LICENCIA, encoding="utf-8") as subor:
            cls.copyright = re.search(r"^Copyright \(c\) .*$", subor.read(), re.M).group(0)

    def test_hardened_like_a_distributions_program(self):
        hlavicka = self.pe.OPTIONAL_HEADER
        for priznak in (
            "IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE",
            "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA",
            "IMAGE_DLLCHARACTERISTICS_NX_COMPAT",
        ):
            with self.subTest(priznak=priznak):
                self.assertTrue(hlavicka.DllCharacteristics & pefile.DLL_CHARACTERISTICS[priznak], "not set")
        # ASLR moves the program only if it keeps its relocations.
        self.assertFalse(self.pe.FILE_HEADER.IMAGE_FILE_RELOCS_STRIPPED, "the relocations are stripped")
        relokacie = hlavicka.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
        self.assertGreater(relokacie.Size, 0, "no base relocations")
        # Code built with the stack protector brings its failure handler along, linked statically.
        self.assertNotEqual(self.pe.__data__.find(b"*** stack smashing detected ***"), -1, "no stack protector")

    def test_runs_on_windows_7_and_later_as_the_manifest_says(self):
        # The subsystem and OS versions of the header: 6.1 is Windows 7. An older Windows then refuses the program
        # ("not a valid Win32 application") instead of failing on an entry point that only Vista and later have.
        hlavicka = self.pe.OPTIONAL_HEADER
        self.assertEqual(hlavicka.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"], "not a console program")
        self.assertEqual((hlavicka.MajorSubsystemVersion, hlavicka.MinorSubsystemVersion), (6, 1), "subsystem version")
        self.assertEqual((hlavicka.MajorOperatingSystemVersion, hlavicka.MinorOperatingSystemVersion), (6, 1),
                         "operating system version")

    def test_version_information_is_the_projects_in_slovak(self):
        zdroje = najdi_zdroj(self.pe, pefile.RESOURCE_TYPE["RT_VERSION"], s_jazykom=True)
        self.assertEqual([(meno, jazyk) for meno, jazyk, _ in zdroje], [(1, SLOVENCINA)],
                         "not one version resource, in Slovak")
        pevne = self.pe.VS_FIXEDFILEINFO[0]
        major, minor, patch = self.cisla
        for pole in ("FileVersion", "ProductVersion"):
            with self.subTest(pole=pole):
                self.assertEqual(getattr(pevne, pole + "MS"), major << 16 | minor)
                self.assertEqual(getattr(pevne, pole + "LS"), patch << 16)
        self.assertEqual(pevne.FileType, 1, "not an application (VFT_APP)")

        tabulky = {}
        preklady = []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for tabulka in info.StringTable:
                    tabulky[tabulka.LangID.decode().lower()] = {
                        k.decode(): v.decode() for k, v in tabulka.entries.items()
                    }
            elif info.Key == b"VarFileInfo":
                preklady = [v.entry[b"Translation"] for v in info.Var]
        # Slovak in Unicode, and the translation that says so.
        blok = "%04x%04x" % (SLOVENCINA, UNICODE)
        self.assertEqual(list(tabulky), [blok])
        self.assertEqual(preklady, ["0x%04x 0x%04x" % (SLOVENCINA, UNICODE)])
        self.assertEqual(
            tabulky[blok],
            {
                "CompanyName": re.sub(r"^Copyright \(c\) [0-9, -]* ", "", self.copyright),
                "FileDescription": POPIS,
                "FileVersion": VERZIA,
                "InternalName": "nahodny_playlist",
                "LegalCopyright": self.copyright,
                "OriginalFilename": NAZOV,
                "ProductName": "nahodny_playlist",
                "ProductVersion": VERZIA,
            },
        )

    def test_manifest_runs_as_invoker_on_windows_7_to_11_and_changes_nothing_else(self):
        manifesty = najdi_zdroj(self.pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
        # Windows reads the manifest of a program from the resource 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID).
        self.assertEqual([meno for meno, _ in manifesty], [1])
        koren = ET.fromstring(manifesty[0][1])
        self.assertEqual(koren.tag, ASM_V1 + "assembly")

        identita = koren.find(ASM_V1 + "assemblyIdentity")
        self.assertIsNotNone(identita, "no assemblyIdentity")
        self.assertEqual(identita.get("name"), "nahodny_playlist")
        self.assertEqual(identita.get("version"), VERZIA + ".0")

        urovne = koren.findall(f".//{ASM_V3}requestedPrivileges/{ASM_V3}requestedExecutionLevel")
        self.assertEqual([(u.get("level"), u.get("uiAccess")) for u in urovne], [("asInvoker", "false")])

        systemy = [s.get("Id") for s in koren.findall(f"{KOMPATIBILITA}compatibility/{KOMPATIBILITA}application/"
                                                      f"{KOMPATIBILITA}supportedOS")]
        self.assertCountEqual([SYSTEMY.get(s, s) for s in systemy], SYSTEMY.values())

        # No windowsSettings at all: no code page, no long paths, no DPI awareness, no other heap.
        ine = [e.tag for e in koren.iter() if re.search(r"windowsSettings|activeCodePage", e.tag)]
        self.assertEqual(ine, [])


if __name__ == "__main__":
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    PROGRAM, VERZIA, POPIS, LICENCIA = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
