#!/usr/bin/env python3
"""Rewrites the golden texts of the fixture contracts (tests/attendus/) from the generator's
current output. Run it after a deliberate change of the C++ written, then commit the texts
with the change: the difference is what review reads."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tests.attendus import CONTRATS, DOSSIER_ATTENDUS, textes_generes  # noqa: E402


def principal() -> int:
    os.makedirs(DOSSIER_ATTENDUS, exist_ok=True)
    for contrat in CONTRATS:
        for nom, texte in textes_generes(contrat).items():
            chemin = os.path.join(DOSSIER_ATTENDUS, nom)
            ancien = open(chemin, encoding="utf-8").read() if os.path.exists(chemin) else None
            if ancien != texte:
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(texte)
                print(f"réécrit : {os.path.relpath(chemin)}")
    return 0


if __name__ == "__main__":
    sys.exit(principal())
