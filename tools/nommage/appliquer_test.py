"""Tests of the parameter renaming on small trees written for each case."""

import contextlib
import io
import os
import tempfile
import unittest

import appliquer
import verifier_nommage


def arbre(racine, fichiers):
    for chemin, texte in fichiers.items():
        complet = os.path.join(racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, "w", encoding="utf-8") as f:
            f.write(texte)


def lire_arbre(racine, chemins):
    return {c: verifier_nommage.lire(os.path.join(racine, c)) for c in chemins}


# (case, files before, files after).
CAS = [
    ("names of each style", {
        "a.h": "void f(int AValeur, int AnNombre, int Texte, int nom_fichier, int AURLConfig, bool A100, int N);\n",
    }, {
        "a.h": "void f(int valeur, int nombre, int texte, int nomFichier, int urlConfig, bool a100, int n);\n",
    }),
    ("declaration, definition, body and comments", {
        "t.h": "class T {\n public:\n  // Stores AValeur unless AValeur is empty.\n  void SetValeur(const QString& AValeur);\n};\n",
        "t.cpp": "void T::SetValeur(const QString& AValeur) {\n  if (AValeur.isEmpty()) return;  // AValeur\n"
                 "  FValeur = AValeur;\n  FAutre.AValeur = 1;\n  E::AValeur;\n}\n",
    }, {
        "t.h": "class T {\n public:\n  // Stores valeur unless valeur is empty.\n  void SetValeur(const QString& valeur);\n};\n",
        "t.cpp": "void T::SetValeur(const QString& valeur) {\n  if (valeur.isEmpty()) return;  // valeur\n"
                 "  FValeur = valeur;\n  FAutre.AValeur = 1;\n  E::AValeur;\n}\n",
    }),
    ("a local of the new name in the body: the definition and the declaration take the other name", {
        "t.h": "class T {\n  void Inserer(QStringList& AListe, const QString& AValeur);\n};\n",
        "t.cpp": "void T::Inserer(QStringList& AListe, const QString& AValeur) {\n"
                 "  const QString valeur = Rogner(AValeur);\n  AListe.append(valeur);\n}\n",
    }, {
        "t.h": "class T {\n  void Inserer(QStringList& liste, const QString& valeurParam);\n};\n",
        "t.cpp": "void T::Inserer(QStringList& liste, const QString& valeurParam) {\n"
                 "  const QString valeur = Rogner(valeurParam);\n  liste.append(valeur);\n}\n",
    }),
    ("a member of the class, a global used in the body, another parameter, a keyword", {
        "c.h": "struct C {\n  int nom = 0;\n  void Nommer(const QString& ANom);\n  int Compter(int ATotal);\n"
               "  void Deux(int AX, int X);\n  void Genre(int AClass, int ASignals);\n};\n",
        "c.cpp": "void C::Nommer(const QString& ANom) { Faire(ANom); }\n"
                 "int C::Compter(int ATotal) { return ATotal + total; }\n",
    }, {
        "c.h": "struct C {\n  int nom = 0;\n  void Nommer(const QString& nomParam);\n  int Compter(int totalParam);\n"
               "  void Deux(int x, int xParam);\n  void Genre(int classParam, int signalsParam);\n};\n",
        "c.cpp": "void C::Nommer(const QString& nomParam) { Faire(nomParam); }\n"
                 "int C::Compter(int totalParam) { return totalParam + total; }\n",
    }),
    ("initializer list: the member keeps its name", {
        "p.h": "struct P {\n  int X;\n  P(int X, int AY) : X(X), y_{AY} {}\n};\n",
    }, {
        "p.h": "struct P {\n  int X;\n  P(int x, int y) : X(x), y_{y} {}\n};\n",
    }),
    ("lambdas and function types, each in its own scope", {
        "l.cpp": "using TRappel = std::function<void(int AIndex)>;\n"
                 "void f(int AIndex) {\n  auto g = [AIndex](int ADecalage) { return AIndex + ADecalage; };\n"
                 "  auto h = [](int AIndex) { return AIndex; };\n  auto k = [&](int Index) { return Index + AIndex; };\n}\n",
    }, {
        "l.cpp": "using TRappel = std::function<void(int index)>;\n"
                 "void f(int index) {\n  auto g = [index](int decalage) { return index + decalage; };\n"
                 "  auto h = [](int index) { return index; };\n  auto k = [&](int indexParam) { return indexParam + index; };\n}\n",
    }),
    ("a name that a macro used in the body declares", {
        "m.h": "#define APPELER(appel) \\\n  if (T* objet = Prendre()) objet->appel\n"
               "void f(int AObjet, int ARang) { APPELER(Faire(AObjet, ARang)); }\n",
    }, {
        "m.h": "#define APPELER(appel) \\\n  if (T* objet = Prendre()) objet->appel\n"
               "void f(int objetParam, int rang) { APPELER(Faire(objetParam, rang)); }\n",
    }),
    ("untouched: calls, macros, texts", {
        "m.cpp": "TEST(Suite, Cas) { Faire(AValeur * B); }\n#define F(AX) AX\nconst char* t = \"f(int AX)\";\n",
    }, None),
]


class AppliquerTest(unittest.TestCase):
    def appliquer(self, fichiers):
        with tempfile.TemporaryDirectory() as racine:
            arbre(racine, fichiers)
            with contextlib.redirect_stdout(io.StringIO()):
                appliquer.main(["--racine", racine, "--sans-format"])
            apres = lire_arbre(racine, fichiers)
            # A second run changes nothing, and the check passes.
            with contextlib.redirect_stdout(io.StringIO()) as sortie:
                appliquer.main(["--racine", racine, "--sans-format"])
            self.assertEqual(lire_arbre(racine, fichiers), apres)
            self.assertIn("0 paramètre(s) renommé(s) dans 0 fichier(s)", sortie.getvalue())
            self.assertEqual(verifier_nommage.fautes(racine), [])
            return apres

    def test_cas(self):
        for nom, avant, apres in CAS:
            with self.subTest(nom):
                self.assertEqual(self.appliquer(avant), avant if apres is None else apres)

    def test_nom_camel(self):
        for ancien, nouveau in [("AValeur", "valeur"), ("AnDelai", "delai"), ("Ancienne", "ancienne"),
                                ("ATLS", "tls"), ("AIdDossier", "idDossier"), ("Str", "str"), ("A", "a"),
                                ("AA", "a"), ("A0", "a0"), ("malloc_hook", "mallocHook"), ("_x", "x"),
                                ("valeur", "valeur")]:
            with self.subTest(ancien):
                self.assertEqual(appliquer.nom_camel(ancien), nouveau)

    def test_replis_listes(self):
        with tempfile.TemporaryDirectory() as racine:
            arbre(racine, {"r.cpp": "void f(int ACase, int AValeur) { int valeur = ACase; }\n"})
            with contextlib.redirect_stdout(io.StringIO()) as sortie:
                appliquer.main(["--racine", racine, "--sans-format"])
            self.assertEqual(sortie.getvalue().splitlines(), [
                "r.cpp:1: ACase -> caseParam (mot réservé)",
                "r.cpp:1: AValeur -> valeurParam (nom déjà vu dans sa portée)",
                "2 paramètre(s) renommé(s) dans 1 fichier(s), 2 avec un autre nom que le leur.",
            ])


if __name__ == "__main__":
    unittest.main()
