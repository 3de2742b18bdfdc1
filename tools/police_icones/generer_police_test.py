"""Tests of the icon font generator: reproducible bytes, one glyph per source,
every code point of the table, square advances, and the source inventory."""

import io
import os
import tempfile
import unittest

from fontTools.ttLib import TTFont

import generer_police

import inventaire_sources

ICI = os.path.dirname(os.path.abspath(__file__))
GLYPHES = os.path.join(ICI, "glyphes")
TABLE = os.environ.get("OV_TABLE_CODES", os.path.join(ICI, "..", "..", "ui", "drawing", "codes_orva_font.txt"))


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
        for code in (0xF023, 0xF09C, 0xF013, 0xF060, 0xF061):
            self.assertIn(code, table)

    def test_la_table_entiere_a_des_glyphes_carres(self):
        table = generer_police.lire_table(TABLE)
        self.assertEqual(len(table), 557)
        self.assertEqual(table[0], ("observation_attention_parents", 0xE900))
        self.assertEqual(table[-1], ("uniF2D4", 0xF2D4))
        police = TTFont(io.BytesIO(generer_police.construire(generer_police.lire_glyphes(GLYPHES), table)))
        cmap = police.getBestCmap()
        self.assertEqual(set(cmap), {code for _, code in table})
        dessines = {int(n[:-4], 16) for n in os.listdir(GLYPHES) if n.endswith(".svg")}
        for _, code in table:
            attendu = f"uni{code:04X}" if code in dessines else "attente"
            self.assertEqual(cmap[code], attendu, hex(code))
        for nom in police.getGlyphOrder():
            self.assertEqual(police["hmtx"][nom][0], 1000, nom)
        self.assertEqual(police["hhea"].ascent - police["hhea"].descent, 1000)
        self.assertEqual(police["head"].created, generer_police.DATE_FIXE)
        self.assertEqual(police["head"].modified, generer_police.DATE_FIXE)
        # The placeholder and .notdef are the same visible outline.
        self.assertGreater(police["glyf"]["attente"].numberOfContours, 0)
        self.assertEqual(police["glyf"]["attente"].numberOfContours, police["glyf"][".notdef"].numberOfContours)

    def test_la_police_construite_est_celle_qu_une_nouvelle_construction_donne(self):
        construite = os.environ.get("OV_POLICE_CONSTRUITE")
        if not construite:
            self.skipTest("hors de la construction")
        with tempfile.TemporaryDirectory() as dossier:
            sorties = [os.path.join(dossier, f"{i}.ttf") for i in range(2)]
            for sortie in sorties:
                self.assertEqual(generer_police.main(["--table", TABLE, "--glyphes", GLYPHES, "--sortie", sortie]), 0)
            octets = [open(chemin, "rb").read() for chemin in sorties + [construite]]
        self.assertEqual(octets[0], octets[1])
        self.assertEqual(octets[0], octets[2])

    def test_table_et_glyphes_refuses(self):
        cas = {
            "ligne illisible": "abc\n",
            "nom en double": "a U+E900\na U+E901\n",
            "code en double": "a U+E900\nb U+E900\n",
        }
        for titre, contenu in cas.items():
            with self.subTest(titre), tempfile.TemporaryDirectory() as dossier:
                chemin = os.path.join(dossier, "table.txt")
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(contenu)
                with self.assertRaises(generer_police.ErreurSource):
                    generer_police.lire_table(chemin)
        with self.assertRaises(generer_police.ErreurSource):
            generer_police.construire(generer_police.lire_glyphes(GLYPHES), [("seul", 0xE900)])

    def test_inventaire_des_sources(self):
        with tempfile.TemporaryDirectory() as racine:
            os.makedirs(os.path.join(racine, "ui", "tests"))
            with open(os.path.join(racine, "ui", "a.cpp"), "w", encoding="utf-8") as f:
                f.write('x = C_icon_lock; y = 0xF013; z = u"\\uF128"; w = 0xEF53; v = C_icon_inconnu;\n'
                        'inline constexpr char16_t kImageJournal[] = u"Journal";\n'
                        'ChargerPNGRessource(u"Coche"_qs); SetResourceName(u"Loupe"_qs);\n')
            with open(os.path.join(racine, "ui", "tests", "a_test.cpp"), "w", encoding="utf-8") as f:
                f.write('C_icon_cog; ChargerPNGRessource(u"Absente"_qs);\n')
            table = [("lock", 0xF023), ("cog", 0xF013), ("question", 0xF128), ("trash", 0xF014)]
            glyphes, images = inventaire_sources.inventaire(racine, table)
        self.assertEqual(glyphes, {0xF023: "lock", 0xF013: "cog", 0xF128: "question"})
        self.assertEqual(images, ["Coche", "Journal", "Loupe"])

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
