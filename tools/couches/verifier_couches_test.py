"""Tests of the layer check on small trees written for each case."""

import contextlib
import io
import os
import tempfile
import unittest

import verifier_couches as vc

RANGS = ["platform", "base", "haut/bas haut/milieu", "haut/sommet", "ui", "testing", "bench fuzz", "programme"]
WIDGETS = {"QWidget", "QDialog", "QApplication"}


def arbre(racine, fichiers):
    for chemin, texte in fichiers.items():
        complet = os.path.join(racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, "w", encoding="utf-8") as f:
            f.write(texte)


class VerifierCouchesTest(unittest.TestCase):
    def fautes(self, fichiers, exceptions=()):
        with tempfile.TemporaryDirectory() as racine:
            arbre(racine, fichiers)
            return vc.verifier(racine, RANGS, WIDGETS, "ecrans", ["ui", "programme"], exceptions)

    def test_arbre_avec_une_inclusion_montante(self):
        fautes = self.fautes({
            "platform/p.h": "",
            "base/b.h": '#include "platform/p.h"\n',
            "base/b.cpp": '#include "base/b.h"\n\n#include <vector>\n#include "haut/sommet/s.h"\n',
            "haut/sommet/s.h": '#include "base/b.h"\n#include "haut/bas/x.h"\n',
            "haut/bas/x.h": "",
        })
        self.assertEqual(fautes, [
            'base/b.cpp:4: #include "haut/sommet/s.h": base may not include haut/sommet: '
            "upward include (a higher row of the layer table)"])

    def test_regles(self):
        # (name, file written, its text, expected reason or None)
        cas = [
            ("same folder", "haut/bas/a.cpp", '#include "haut/bas/x.h"', None),
            ("folder beside the file", "haut/bas/a.cpp", '#include "x.h"', None),
            ("lower row", "haut/sommet/a.cpp", '#include "haut/bas/x.h"', None),
            ("sibling", "haut/milieu/a.cpp", '#include "haut/bas/x.h"', "sibling folders"),
            ("outside header", "base/a.cpp", '#include <QString>', None),
            ("unknown folder", "ailleurs/a.cpp", '#include "base/b.h"', "ailleurs is not in the layer table"),
            ("include of an unknown folder", "base/a.cpp", '#include "base/neuf/n.h"', None),
            ("test of its folder", "haut/bas/tests/a_test.cpp", '#include "haut/bas/x.h"', None),
            ("test of a lower folder", "haut/sommet/tests/a_test.cpp", '#include "haut/bas/x.h"', None),
            ("test including higher", "haut/bas/tests/a_test.cpp", '#include "haut/sommet/s.h"', "upward include"),
            ("test helper of its folder", "haut/bas/tests/a_test.cpp", '#include "haut/bas/tests/outil.h"', None),
            ("test reaching another tests/", "haut/sommet/tests/a_test.cpp", '#include "haut/bas/tests/outil.h"',
             "reaches into the tests of haut/bas"),
            ("library reaching its tests/", "haut/bas/a.cpp", '#include "haut/bas/tests/outil.h"',
             "reaches into the tests of haut/bas"),
            ("test using testing", "base/tests/a_test.cpp", '#include "testing/t.h"', None),
            ("library using testing", "base/a.cpp", '#include "testing/t.h"', "upward include"),
            ("testing using anything", "testing/t.cpp", '#include "haut/sommet/s.h"', None),
            ("fuzz using testing", "fuzz/f.cpp", '#include "testing/t.h"', None),
            ("fuzz using bench", "fuzz/f.cpp", '#include "bench/b.h"', "sibling folders"),
            ("widget header in a screen folder", "haut/bas/ecrans/d.cpp", "#include <QDialog>", None),
            ("widget header in the ui toolkit", "ui/d.cpp", "#include <QWidget>", None),
            ("widget header in a test of screens", "haut/bas/ecrans/tests/d_test.cpp", "#include <QApplication>", None),
            ("widget header in logic", "haut/bas/a.cpp", "#include <QDialog>", "Qt Widgets header outside the screens"),
            ("widget module path in logic", "base/a.cpp", "#include <QtWidgets/QLabel>", "Qt Widgets header"),
            ("widget header in a test of logic", "base/tests/a_test.cpp", "#include <QWidget>", "Qt Widgets header"),
            ("screen header from logic", "haut/sommet/a.cpp", '#include "haut/bas/ecrans/d.h"', "a screen header"),
            ("screen header from a screen", "haut/sommet/ecrans/a.cpp", '#include "haut/bas/ecrans/d.h"', None),
        ]
        for nom, chemin, texte, attendu in cas:
            with self.subTest(nom):
                fautes = self.fautes({
                    "haut/bas/x.h": "", "haut/bas/tests/outil.h": "", "haut/sommet/s.h": "", "base/b.h": "",
                    "testing/t.h": "", "ui/u.h": "", "bench/b.h": "", "haut/bas/ecrans/d.h": "",
                    chemin: texte + "\n"})
                fautes = [f for f in fautes if f.startswith(chemin)]
                if attendu is None:
                    self.assertEqual(fautes, [])
                else:
                    self.assertEqual(len(fautes), 1, fautes)
                    self.assertIn(attendu, fautes[0])
                    self.assertTrue(fautes[0].startswith(chemin + ":1: ") or "not in the layer table" in fautes[0],
                                    fautes[0])

    def test_exception_declaree(self):
        fichiers = {"haut/bas/tests/outil.h": "",
                    "haut/sommet/tests/a_test.cpp": '#include "haut/bas/tests/outil.h"\n'}
        self.assertEqual(len(self.fautes(fichiers)), 1)
        self.assertEqual(self.fautes(fichiers, ["haut/bas/tests/outil.h"]), [])

    def test_arbres_de_construction_et_dossiers_caches_ignores(self):
        fautes = self.fautes({
            "build/CMakeCache.txt": "",
            "build/gen/a.cpp": '#include "haut/sommet/s.h"\n',
            ".git/x.cpp": '#include "haut/sommet/s.h"\n',
            "haut/sommet/s.h": "",
        })
        self.assertEqual(fautes, [])

    def test_dossier_en_double_refuse(self):
        with self.assertRaises(ValueError):
            vc.Table(["a", "b a"])

    def test_ligne_de_commande(self):
        with tempfile.TemporaryDirectory() as racine:
            arbre(racine, {"base/b.cpp": '#include "ui/u.h"\n', "ui/u.h": ""})
            sortie = io.StringIO()
            with contextlib.redirect_stdout(sortie), contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(vc.main(["--racine", racine, "--", "base", "ui"]), 1)
                self.assertEqual(vc.main(["--racine", racine, "--", "ui base"]), 1)
                self.assertEqual(vc.main(["--racine", racine, "--", "ui", "base"]), 0)
            self.assertIn('base/b.cpp:1: #include "ui/u.h": base may not include ui: upward', sortie.getvalue())


if __name__ == "__main__":
    unittest.main()
