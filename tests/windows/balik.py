# SPDX-License-Identifier: MIT
"""What the Windows tests share: finding the zip that a packaging build left in a folder, and a file in it."""
import glob
import os
import zipfile


def cesta_k_zipu(cesta: str) -> str:
    """`cesta` itself, or, for a folder, the one .zip in it."""
    if not os.path.isdir(cesta):
        return cesta
    zipy = glob.glob(os.path.join(cesta, "*.zip"))
    if len(zipy) != 1:
        raise SystemExit(f"expected one .zip in {cesta}, found {zipy}")
    return zipy[0]


def precitaj_zo_zipu(cesta: str, nazov: str) -> bytes:
    """The file `nazov` of the zip at `cesta`, from the one folder that holds them all, named after the zip."""
    priecinok = os.path.splitext(os.path.basename(cesta))[0]
    with zipfile.ZipFile(cesta) as archiv:
        return archiv.read(priecinok + "/" + nazov)
