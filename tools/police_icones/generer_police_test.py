"""Tests of the icon font generator: reproducible bytes, one glyph per source."""

import io
import os
import tempfile
import unittest

from fontTools.ttLib import TTFont

import generer_police

GLYPHES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "glyphes")


class GenererPoliceTest(unittest.TestCase):
    def test_deux_constructions_donnent_les_memes_octets(self):
        glyphes = generer_police.lire_glyphes(GLYPHES)
        self.assertEqual(generer_police.construire(glyphes), generer_police.construire(glyphes))

    def test_chaque_source_donne_un_glyphe_a_son_code(self):
        police = TTFont(io.BytesIO(generer_police.construire(generer_police.lire_glyphes(GLYPHES))))
        table = police.getBestCmap()
        self.assertEqual(police["name"].getDebugName(1), "Orva-Font")
        sources = sorted(n for n in os.listdir(GLYPHES) if n.endswith(".svg"))
        self.assertTrue(sources)
        for nom in sources:
            code = int(nom[:-4], 16)
            with self.subTest(source=nom):
                self.assertIn(code, table)
                self.assertGreater(police["glyf"][table[code]].numberOfContours, 0)
        # The codes that the screens draw are all there.
        for code in (0xF023, 0xF09C, 0xF013, 0xE9D5, 0xE9D6):
            self.assertIn(code, table)

    def test_sources_refusees(self):
        cas = {
            "nom qui n'est pas un code": ("cadenas.svg", '<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0 L1 1 Z"/></svg>'),
            "sans tracé": ("f000.svg", '<svg xmlns="http://www.w3.org/2000/svg"/>'),
            "XML invalide": ("f001.svg", "<svg"),
        }
        for titre, (nom, contenu) in cas.items():
            with self.subTest(titre), tempfile.TemporaryDirectory() as dossier:
                with open(os.path.join(dossier, nom), "w", encoding="utf-8") as f:
                    f.write(contenu)
                with self.assertRaises(generer_police.ErreurSource):
                    generer_police.lire_glyphes(dossier)

    def test_la_ligne_de_commande_ecrit_la_police(self):
        with tempfile.TemporaryDirectory() as dossier:
            sortie = os.path.join(dossier, "OrvaFont.ttf")
            self.assertEqual(generer_police.main(["--glyphes", GLYPHES, "--sortie", sortie]), 0)
            self.assertEqual(os.listdir(dossier), ["OrvaFont.ttf"])


if __name__ == "__main__":
    unittest.main()
