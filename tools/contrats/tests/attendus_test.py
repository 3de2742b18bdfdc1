"""The generator's output for the fixture contracts, compared with the golden texts.

A difference fails with the lines that changed. When the change of the C++
written is meant, run tools/contrats/regenerer_attendus.py and commit the
golden texts with the change, so that review sees the new output.
"""

import difflib
import os
import unittest

from tests.attendus import CONTRATS, DOSSIER_ATTENDUS, textes_generes


class TextesAttendus(unittest.TestCase):
    def test_sortie_des_contrats_de_test(self):
        for contrat in CONTRATS:
            for nom, texte in textes_generes(contrat).items():
                with self.subTest(nom):
                    with open(os.path.join(DOSSIER_ATTENDUS, nom), encoding="utf-8") as f:
                        attendu = f.read()
                    if texte != attendu:
                        difference = "".join(difflib.unified_diff(
                            attendu.splitlines(keepends=True), texte.splitlines(keepends=True),
                            f"attendus/{nom}", "généré"))
                        self.fail(f"{contrat} n'écrit plus ce qui est attendu "
                                  f"(tools/contrats/regenerer_attendus.py s'il le faut) :\n{difference}")


if __name__ == "__main__":
    unittest.main()
