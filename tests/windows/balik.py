# SPDX-License-Identifier: MIT
"""What the Windows tests share: finding the zip that a packaging build left in a folder."""
import glob
import os


def cesta_k_zipu(cesta: str) -> str:
    """`cesta` itself, or, for a folder, the one .zip in it."""
    if not os.path.isdir(cesta):
        return cesta
    zipy = glob.glob(os.path.join(cesta, "*.zip"))
    if len(zipy) != 1:
        raise SystemExit(f"expected one .zip in {cesta}, found {zipy}")
    return zipy[0]
