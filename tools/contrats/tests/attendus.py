"""The golden texts: what the generator writes for the fixture contracts, kept in tests/attendus/."""

import os

import generateur as g
from generateur.ecriture_cpp import chemin_genere

# The project root, from tools/contrats/tests.
RACINE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
DOSSIER_ATTENDUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "attendus")

# The fixture contracts whose output is kept, from the project root.
CONTRATS = ["testing/contrats/essai_services.contrat"]


def textes_generes(contrat: str) -> dict[str, str]:
    """The file name of each golden text of a contract, and the text that the generator writes now."""
    _, entete, source = g.generer(RACINE, contrat)
    base = os.path.basename(chemin_genere(contrat))
    return {f"{base}.h.attendu": entete, f"{base}.cpp.attendu": source}
