"""Tests of the classes that a contract declares: their C++ declaration, serialisation and declaration function."""

import unittest

from tests.outils import GUID_A, AvecDossier

EXTERNES = f"""
externe classe TBase "x/base.h"
externe interface IVue "x/vue.h"
externe enumeration TEtat "x/etat.h"
interface IMarque {GUID_A}
fin
"""


class Classes(AvecDossier):
    def test_classe_par_formateur(self):
        contrat, entete, source = self.generer(EXTERNES + """
            declarer DeclarerEssais
            classe TMere : TBase "TMERE" non declaree
              membre "QString GetTexte() override;"
              membre protege "void Aider();"
              membre prive "int aide_ = 0;"
              Nom: string
              Compte: Integer prive
            fin
            classe TFille : TMere, virtual IVue, IMarque "TFILLE"
              Etat: TEtat
            fin
            """)
        # The class: parent and interfaces, identity, constructor, members by access, then fields.
        self.assertIn("class TMere : public TBase {\n"
                      '  OV_CLASSE_SERIALISABLE(TMere, TBase, "TMERE")\n'
                      "  explicit TMere(bool liberationAuto = true) : TBase(liberationAuto) {}\n"
                      "  QString GetTexte() override;\n"
                      "  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;\n"
                      "  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;\n"
                      "  QString Nom{};\n\n"
                      " protected:\n"
                      "  void Aider();\n\n"
                      " private:\n"
                      "  int32_t Compte{};\n"
                      "  int aide_ = 0;\n"
                      "};", entete)
        self.assertIn("class TFille : public TMere, public virtual IVue, public IMarque {", entete)
        self.assertIn("void DeclarerEssais();", entete)
        # Each way, the parent's part first, then the fields in the contract's order.
        self.assertIn("void TMere::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {\n"
                      "  TBase::Serialiser(formateur, format);\n"
                      "  EcrireChampObjet(formateur, format, Nom);\n"
                      "  EcrireChampObjet(formateur, format, Compte);\n}", source)
        self.assertIn("  TBase::Deserialiser(formateur, format);\n"
                      "  LireChampObjet(formateur, format, Nom);\n"
                      "  LireChampObjet(formateur, format, Compte);\n}", source)
        self.assertIn("bool TFille::GetInterface(const TGUID& iid, void** objet) {\n"
                      "  return RepondreInterfaces<IVue>(static_cast<IVue*>(this), iid, objet) ||\n"
                      "         RepondreInterfaces<IMarque>(static_cast<IMarque*>(this), iid, objet) ||\n"
                      "         TMere::GetInterface(iid, objet);\n}", source)
        # Only the classes not marked « non declaree », in order.
        self.assertIn("void DeclarerEssais() {\n  TFille::DeclarerMetaInfoClasse();\n}", source)
        self.assertIn('#include "serialisation/formatters/champs_objets.h"', source)
        self.assertEqual([t.nom for t in contrat.declarations if t.genre == "classe" and not t.externe],
                         ["TMere", "TFille"])

    def test_classe_par_attributs(self):
        _, entete, source = self.generer(EXTERNES + """
            classe TEvenement : TBase, IVue "TEVENEMENT" attributs
              Produit: string "produit"
              Code: Cardinal "exitCode" tolerant
            fin
            classe TVide : TBase, IVue "TVIDE" attributs
            fin
            classe TFille : TEvenement "TFILLE" attributs
              Chemin: string "chemin"
            fin
            """)
        self.assertIn("  ::orvane::IPtr<::orvane::IMetaInfoClasse> GetMetaInfoClasse() override {\n"
                      "    return TBase::GetMetaInfoClasse();\n  }\n"
                      "  void SerialiserDansNoeud(const TNoeudDom& element) override;\n"
                      "  void DeserialiserDepuisNoeud(const TNoeudDom& element) override;\n", entete)
        self.assertIn('#include "serialisation/metadata/formats_serialisation.h"', entete)
        self.assertIn("void TEvenement::SerialiserDansNoeud(const TNoeudDom& element) {\n"
                      '  EcrireAttribut(element, u"produit", Produit);\n'
                      '  EcrireAttribut(element, u"exitCode", Code);\n}', source)
        self.assertIn('  LireAttribut(element, u"produit", Produit);\n'
                      '  LireAttributTolerant(element, u"exitCode", Code);\n}', source)
        # No field: no element to name.
        self.assertIn("void TVide::SerialiserDansNoeud(const TNoeudDom&) {\n}", source)
        # A parent declared in the contract writes and reads its attributes first.
        self.assertIn("void TFille::SerialiserDansNoeud(const TNoeudDom& element) {\n"
                      "  TEvenement::SerialiserDansNoeud(element);\n"
                      '  EcrireAttribut(element, u"chemin", Chemin);\n}', source)
        self.assertIn("  TEvenement::DeserialiserDepuisNoeud(element);\n"
                      '  LireAttribut(element, u"chemin", Chemin);\n}', source)
        self.assertNotIn("champs_objets.h", source)
        self.assertNotIn("void Declarer", source.split("namespace orvane::contrats")[0])

    def test_familles(self):
        _, entete, _ = self.generer(EXTERNES + """
            famille TBase
              membre "void Decrire();"
              membre protege "void Aider();"
            fin
            famille IVue
              membre "QString GetTexte() override;"
              membre prive "int vue_ = 0;"
            fin
            classe TA : TBase, IVue "TA"
              membre "explicit TA(int n);"
              membre prive "int a_ = 0;"
            fin
            classe TB : TA, IMarque "TB"
            fin
            classe TC : TBase, IMarque, virtual IVue "TC"
            fin
            """)
        # Within each access, the class's own members, then its parent's family, then its interfaces'.
        for classe, publics, prives in [("TA", ["explicit TA(int n);"], ["int a_ = 0;"]), ("TC", [], [])]:
            with self.subTest(classe):
                lignes = ([f"explicit {classe}(bool liberationAuto = true) : TBase(liberationAuto) {{}}"] + publics
                          + ["void Decrire();", "QString GetTexte() override;"])
                self.assertIn("".join(f"  {m}\n" for m in lignes) + "\n"
                              " protected:\n"
                              "  bool GetInterface(const TGUID& iid, void** objet) override;\n"
                              "  void Aider();\n\n"
                              " private:\n" + "".join(f"  {m}\n" for m in prives + ["int vue_ = 0;"]) + "};", entete)
        # A class derived from one of the family names another parent: it gets nothing.
        self.assertIn("  explicit TB(bool liberationAuto = true) : TA(liberationAuto) {}\n\n"
                      " protected:\n"
                      "  bool GetInterface(const TGUID& iid, void** objet) override;\n"
                      "};", entete)

    def test_erreurs_des_familles(self):
        membre = '  membre "void F();"\n'
        self.verifier_erreurs([
            ("famille après une de ses classes", EXTERNES + 'classe TA : TBase "TA"\nfin\nfamille TBase\n' + membre
             + "fin", 9, "la famille TBase se déclare avant ses classes (TA la nomme plus haut)"),
            ("famille qu'aucune classe ne nomme", EXTERNES + "famille IVeu\n" + membre + 'fin\n'
             'classe TA : TBase, IVue "TA"\nfin', 7, "aucune classe du contrat ne nomme la famille IVeu"),
            ("famille déclarée deux fois", EXTERNES + "famille IVue\n" + membre + "fin\nfamille IVue\n"
             '  membre "void G();"\nfin\nclasse TA : TBase, IVue "TA"\nfin', 10,
             "la famille IVue est déjà déclarée"),
            ("famille sans membre", EXTERNES + "famille IVue\nfin", 7, "la famille IVue ne donne aucun membre"),
            ("champ dans une famille", EXTERNES + "famille IVue\n  B: string\nfin", 8,
             "« membre » ou « fin » attendu, trouvé « B »"),
            ("membre de la famille répété dans la classe", EXTERNES + "famille IVue\n" + membre + "fin\n"
             'classe TA : TBase, IVue "TA"\n' + membre + "fin", 10,
             "TA reçoit deux fois le membre « void F(); » (famille IVue)"),
            ("même membre par deux familles", EXTERNES + "famille TBase\n" + membre + "fin\nfamille IVue\n"
             + membre + 'fin\nclasse TA : TBase, IVue "TA"\nfin', 13,
             "TA reçoit deux fois le membre « void F(); » (famille IVue)"),
        ])

    def test_erreurs(self):
        self.verifier_erreurs([
            ("parent inconnu", 'classe TA : TInconnue "TA"\nfin', 1, "type inconnu : TInconnue"),
            ("parent qui n'est pas une classe", EXTERNES + 'classe TA : IVue "TA"\nfin', 7,
             "le parent de TA doit être une classe"),
            ("parent déclaré après", EXTERNES + 'classe TA : TB "TA"\nfin\nclasse TB : TBase "TB"\nfin', 7,
             "TA hérite de TB, qui doit être déclarée avant elle"),
            ("interface qui n'en est pas une", EXTERNES + 'classe TA : TBase, TEtat "TA"\nfin', 7,
             "TA implémente une interface, pas TEtat"),
            ("nom de fil en minuscules", EXTERNES + 'classe TA : TBase "Ta"\nfin', 7,
             "le nom de fil de TA s'écrit en majuscules"),
            ("champ objet", EXTERNES + 'classe TA : TBase "TA"\n  B: TBase\nfin', 8,
             "le champ TA.B ne peut pas tenir TBase"),
            ("attribut manquant", EXTERNES + 'classe TA : TBase "TA" attributs\n  B: string\nfin', 8,
             "une classe « attributs » donne l'attribut de chaque champ"),
            ("attribut écrit deux fois", EXTERNES + 'classe TA : TBase "TA" attributs\n  B: string "b"\n'
                                                    '  C: string "B"\nfin', 9, "TA écrit deux fois l'attribut B"),
            ("attribut hors forme attributs", EXTERNES + 'classe TA : TBase "TA"\n  B: string "b"\nfin', 8,
             "un nom d'attribut seulement dans une classe « attributs »"),
            ("tolerant sur une chaîne", EXTERNES + 'classe TA : TBase "TA" attributs\n  B: string "b" tolerant\nfin',
             8, "« tolerant » seulement pour un attribut Cardinal"),
            ("deux champs du même nom", EXTERNES + 'classe TA : TBase "TA"\n  B: string\n  B: Integer\nfin', 9,
             "TA a deux champs B"),
            ("forme autre que celle du parent", EXTERNES + 'classe TA : TBase "TA" attributs\nfin\n'
                                                           'classe TB : TA "TB"\nfin', 9,
             "TB s'écrit sous la même forme que son parent TA"),
            ("declarer sans classe", "declarer DeclarerRien\nenumeration TE (A)", 0,
             "DeclarerRien : le contrat ne déclare aucune classe"),
        ])


if __name__ == "__main__":
    unittest.main()
