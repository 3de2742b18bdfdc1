"""What the generator's tests share: a temporary project root holding contract files."""

import os
import tempfile
import unittest

import generateur as g

GUID_A = "{0E4C7B8A-3D21-4F5A-9B6C-1A2B3C4D5E6F}"
GUID_B = "{7A1F0C2D-5B3E-4C6F-8D9A-0B1C2D3E4F5A}"
GUID_C = "{3C9E2A71-6B4D-4E8F-A1B2-C3D4E5F60718}"


class Dossier:
    """A temporary project root holding contract files."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.racine = self.tmp.name

    def ecrire(self, chemin: str, texte: str) -> str:
        complet = os.path.join(self.racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, "w", encoding="utf-8") as f:
            f.write(texte)
        return chemin

    def generer(self, chemin: str):
        return g.generer(self.racine, chemin)

    def fermer(self):
        self.tmp.cleanup()


class AvecDossier(unittest.TestCase):
    def setUp(self):
        self.dossier = Dossier()

    def tearDown(self):
        self.dossier.fermer()

    def generer(self, texte: str, chemin: str = "a/essai.contrat"):
        self.dossier.ecrire(chemin, texte)
        return self.dossier.generer(chemin)

    def erreur(self, texte: str) -> g.ErreurContrat:
        """The error that generating the contract raises."""
        with self.assertRaises(g.ErreurContrat) as e:
            self.generer(texte)
        self.assertEqual(e.exception.fichier, "a/essai.contrat")
        return e.exception

    def verifier_erreurs(self, cas: list[tuple[str, str, int, str]]) -> None:
        """Each row (name, contract, line, part of the message) fails at that line with that message."""
        for nom, texte, ligne, message in cas:
            with self.subTest(nom):
                e = self.erreur(texte)
                self.assertIn(message, e.texte)
                self.assertEqual(e.ligne, ligne)
