"""Tests of the parameter naming check on declarations written for each case."""

import contextlib
import io
import os
import tempfile
import unittest

import verifier_nommage as vn
from appliquer_test import arbre

# (case, source, names refused). A source without a refused name must not
# yield one: the parser must tell a declaration from a call, a macro or a type.
CAS = [
    ("free function", "void f(int valeur, const QString& nomFichier);", []),
    ("old prefix", "void f(int AValeur, const QString& ANom);", ["AValeur", "ANom"]),
    ("capital and snake case", "bool g(int Valeur, int nom_fichier, int x);", ["Valeur", "nom_fichier"]),
    ("unnamed parameters", "void f(int, const QString&, TFoo, const TFoo, unsigned long, T*);", []),
    ("default arguments", "void f(int AX = Calculer(ANePasVoir, 3), TFoo ok = TFoo(AB, AC));", ["AX"]),
    ("template arguments with commas", "void f(const std::map<int, QString>& ATable, std::pair<A, B> ok);",
     ["ATable"]),
    ("member function with qualifiers",
     "class TFoo {\n public:\n  explicit TFoo(QObject* AParent = nullptr);\n"
     "  virtual bool Lire(int AIndex) const noexcept override = 0;\n  int ok(int i) const { return i; }\n};",
     ["AParent", "AIndex"]),
    ("definition with initializer list",
     "TFoo::TFoo(int AX, int y) : Base(AX), valeur_{y}, autre_(Calcul(y * AX)) { Faire(AX * y); }", ["AX"]),
    ("calls in a body are not declarations", "void f(int x) { Appeler(a * B, new TFoo, TFoo(Valeur)); g(x & Y); }",
     []),
    ("macros in capitals", "TEST(SuiteEssai, CasEssai) { EXPECT_EQ(Valeur, 3); }\n"
     "class TFoo {\n  Q_OBJECT\n  Q_PROPERTY(QString Nom READ Nom WRITE SetNom NOTIFY NomChange)\n"
     " public Q_SLOTS:\n  void SetNom(const QString& nom);\n Q_SIGNALS:\n  void NomChange(const QString& ANom);\n};",
     ["ANom"]),
    ("lambdas", "void f() {\n  auto g = [this, &x](int AIndex, const auto& ok) { return x[AIndex]; };\n"
     "  std::sort(v.begin(), v.end(), [](const T& A, const T& b) { return A < b; });\n}", ["AIndex", "A"]),
    ("subscripts are not lambdas", "void f() { t[i](Valeur); m[k] (AX); }", []),
    ("function types", "using TRappel = std::function<void(int AIndex, bool ok)>;\n"
     "void Installer(void (*ARappel)(const char* ATexte), bool (TFoo::*AMethode)(int), int (&ATab)[3]);",
     ["AIndex", "ARappel", "ATexte", "AMethode", "ATab"]),
    ("pointers to functions as fields", "struct TOperations {\n  QStringList (IConfig::*Lire)();\n"
     "  TFoo (*Creer)(int ATaille);\n  void (IConfig::*Ajouter)(const QString& ATexte);\n};", ["ATaille", "ATexte"]),
    ("variables initialised by a call", "static QMutex verrou(QMutex::Recursive);\nconst QString kNom(\"x\");\n"
     "TFoo instance(a, b);\nint n = Calculer(AValeur * B);", []),
    ("templates", "template <typename T, int N = 3>\nT Max(const T& AGauche, const T& droite);\n"
     "template <typename... Args>\nvoid Journal(Args&&... AArgs);", ["AGauche", "AArgs"]),
    ("operators", "bool operator==(const TFoo& AA, const TFoo& b);\nQDebug operator<<(QDebug d, const TFoo& AFoo);\n"
     "struct F {\n  int operator()(int AX) const;\n  explicit operator bool() const;\n};", ["AA", "AFoo", "AX"]),
    ("local class in a function", "void f() {\n  struct TLocal {\n    void Faire(int AX) {}\n  };\n}", ["AX"]),
    ("comments, texts and preprocessor lines",
     "// void f(int AX);\n/* void g(int AY); */\n#define H(AZ) g(AZ)\nconst char* t = \"void k(int AW);\";\n"
     "void m(int ok);", []),
    ("extern C block", "extern \"C\" {\nint Installer(void (*crochet)(const volatile void*, size_t));\n}", []),
    ("enum and aggregate braces", "enum class E : int { A, B };\nconst TPoint kOrigine = {0, 0};\n"
     "void f(E AGenre);", ["AGenre"]),
]


class VerifierNommageTest(unittest.TestCase):
    def test_cas(self):
        for nom, source, refuses in CAS:
            with self.subTest(nom):
                self.assertEqual([n for _, n in vn.fautes_source(source)], refuses)

    def test_lignes(self):
        source = "class T {\n  void f(int ok,\n         int AMauvais);\n};\n"
        self.assertEqual(vn.fautes_source(source), [(3, "AMauvais")])

    def test_conforme(self):
        for nom, attendu in [("valeur", True), ("nomFichier", True), ("x", True), ("tls13", True),
                             ("AValeur", False), ("Valeur", False), ("nom_fichier", False), ("_x", False),
                             ("x_", False), ("N", False)]:
            with self.subTest(nom):
                self.assertEqual(vn.conforme(nom), attendu)

    def test_arbre(self):
        # A copy without .git: every C++ file outside the build folders, sorted.
        with tempfile.TemporaryDirectory() as racine:
            fichiers = {
                "a/b.h": "void f(int AValeur);\n",
                "a/b.cpp": "void f(int valeur) {}\n",
                "build-essai/g.h": "void g(int AValeur);\n",
                ".cache/h.h": "void h(int AValeur);\n",
                "a/notes.txt": "void k(int AValeur);\n",
            }
            arbre(racine, fichiers)
            self.assertEqual(vn.fautes(racine), ["a/b.h:1: AValeur"])
            sortie = io.StringIO()
            erreur = io.StringIO()
            with contextlib.redirect_stdout(sortie), contextlib.redirect_stderr(erreur):
                code = vn.main(["--racine", racine, "--jobs", "1"])
            self.assertEqual((code, sortie.getvalue()), (1, "a/b.h:1: AValeur\n"))
            os.remove(os.path.join(racine, "a/b.h"))
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(vn.main(["--racine", racine, "--jobs", "1"]), 0)


if __name__ == "__main__":
    unittest.main()
