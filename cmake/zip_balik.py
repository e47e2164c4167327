# SPDX-License-Identifier: MIT
"""Writes a zip again with what the archiver takes from the machine that builds it set by rule.

Usage: zip_balik.py ZIP SOURCE_DATE_EPOCH

Every member keeps its name and bytes; the members go in the order of their names, each dated with the source
date in UTC (a zip's dates carry no time zone: an unzip reads them as its own local time), with no extra field
(no owner or group, no other time stamp), and a mode by rule: 0755 if the member was executable, else 0644.
"""
import os
import sys
import time
import zipfile

# A zip's dates start in 1980.
NAJSKOR = 315532800


def main():
    cesta, epocha = sys.argv[1], int(sys.argv[2])
    datum = time.gmtime(max(epocha, NAJSKOR))[:6]
    with zipfile.ZipFile(cesta) as zdroj:
        clenovia = sorted((i.filename, (i.external_attr >> 16) & 0o100, zdroj.read(i)) for i in zdroj.infolist())
    novy = cesta + ".novy"
    with zipfile.ZipFile(novy, "w") as ciel:
        for nazov, spustitelny, obsah in clenovia:
            info = zipfile.ZipInfo(nazov, datum)
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = (0o100755 if spustitelny else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            ciel.writestr(info, obsah, compresslevel=9)
    os.replace(novy, cesta)


if __name__ == "__main__":
    main()
