"""Tests of the contract generator: reading, checking, and what it writes.

Whether the C++ it writes compiles and describes the right thing is tested by
the C++ tests that use generated contracts; here: the format, its errors, the
imports and the command line.
"""

import contextlib
import io
import os
import unittest

import generateur as g
from generateur import modele
from tests.outils import GUID_A, GUID_B, AvecDossier


class Lecture(AvecDossier):
    def test_un_contrat_complet(self):
        contrat, entete, source = self.generer(f"""
            # a comment
            unite EssaiUnite
            enumeration TCouleur (Rouge, Vert, Bleu)   # after a declaration
            ensemble TCouleurs de TCouleur
            tableau TEntiers de Integer
            enregistrement TPoint
              X, Y: Integer; Nom: string
            fin
            interface IBase {GUID_A}
              fonction Version: Integer
            fin
            interface IEssai : IBase {GUID_B.lower()}
              procedure Vider
              fonction Somme(A, B: Integer; const C: tableau de Double): Double
              procedure Echanger(var V: TPoint; out W: string; adresse P: TPoint; const reference R: TPoint)
            fin
            """)
        self.assertEqual(contrat.unite, "EssaiUnite")
        noms = [(t.nom, t.genre) for t in contrat.declarations]
        self.assertEqual(noms, [("TCouleur", "enumeration"), ("TCouleurs", "ensemble"), ("TEntiers", "tableau"),
                                ("TPoint", "enregistrement"), ("IBase", "interface"), ("IEssai", "interface")])
        point = contrat.declarations[3]
        self.assertEqual([(c.nom, c.type) for c in point.champs],
                         [("X", "Integer"), ("Y", "Integer"), ("Nom", "string")])
        essai = contrat.declarations[5]
        self.assertEqual(essai.parent, "IBase")
        self.assertEqual(essai.guid, GUID_B)
        self.assertEqual([m.nom for m in essai.methodes], ["Vider", "Somme", "Echanger"])
        somme = essai.methodes[1]
        self.assertEqual(somme.resultat, "Double")
        self.assertEqual([(p.nom, p.type, p.drapeaux) for p in somme.parametres],
                         [("A", "Integer", 0), ("B", "Integer", 0),
                          ("C", "Double", modele.DRAPEAU_CONST | modele.DRAPEAU_TABLEAU_OUVERT)])
        echanger = essai.methodes[2]
        self.assertEqual([p.drapeaux for p in echanger.parametres],
                         [modele.DRAPEAU_VAR, modele.DRAPEAU_OUT, modele.DRAPEAU_ADRESSE,
                          modele.DRAPEAU_CONST | modele.DRAPEAU_REFERENCE])

        # The C++ signatures follow the passing rules.
        self.assertIn("virtual double Somme(int32_t A, int32_t B, std::span<const double> C) = 0;", entete)
        self.assertIn("virtual void Echanger(TPoint& V, QString& W, TPoint& P, const TPoint& R) = 0;", entete)
        self.assertIn("class IEssai : public virtual IBase {", entete)
        self.assertIn(f'OV_INTERFACE(IEssai, IBase, "{GUID_B}")', entete)
        self.assertIn('OV_DECRIRE_ENUMERATION(orvane::TCouleur, "TCouleur", "Rouge", "Vert", "Bleu")', entete)
        self.assertIn('.unite = "EssaiUnite"', entete)
        self.assertIn('{"C", 6, ::orvane::InfosTypeDe<double>()}', entete)
        self.assertIn("EnregistrerInterfaceGeneree_IEssai", source)

    def test_unite_par_defaut_le_nom_du_fichier(self):
        contrat, _, _ = self.generer("enumeration TA (X)", "b/mes_types.contrat")
        self.assertEqual(contrat.unite, "mes_types")

    def test_types_contenants_places_apres_leurs_contenus(self):
        # Declared before what they hold: C++ needs the held types complete first.
        _, entete, _ = self.generer("""
            tableau TLignes de TLigne
            enregistrement TLigne
              Cellules: TCellules
            fin
            tableau TCellules de TCellule
            enregistrement TCellule
              Valeur: Double
            fin
            """)
        positions = [entete.index(f"struct {n} ") for n in ("TCellule", "TCellules", "TLigne", "TLignes")]
        self.assertEqual(positions, sorted(positions))

    def test_interfaces_qui_se_citent_mutuellement(self):
        _, entete, _ = self.generer(f"""
            interface IA {GUID_A}
              procedure Abonner(Cible: IB)
            fin
            interface IB {GUID_B}
              fonction Source: IA
            fin
            """)
        self.assertIn("virtual void Abonner(IB* Cible) = 0;", entete)
        self.assertIn("virtual IPtr<IA> Source() = 0;", entete)
        self.assertLess(entete.index("class IB;"), entete.index("class IA : "))

    def test_autorisations_d_une_interface_et_d_une_methode(self):
        contrat, entete, _ = self.generer(f"""
            interface IA {GUID_A} autorisations 0x8100
              procedure P autorisations 256
              fonction F(A: Integer): Integer autorisations 0x80000000
              procedure Q
            fin
            """)
        ia = contrat.declarations[0]
        self.assertEqual(ia.autorisations, 0x8100)
        self.assertEqual([m.autorisations for m in ia.methodes], [0x100, 0x80000000, 0])
        self.assertIn(".autorisations = static_cast<int32_t>(0x00008100u)", entete)
        self.assertIn('{"P", nullptr, {}, static_cast<int32_t>(0x00000100u)},', entete)
        self.assertIn("P1, static_cast<int32_t>(0x80000000u)},", entete)
        self.assertIn('{"Q", nullptr, {}},', entete)


class Erreurs(AvecDossier):
    CAS = [
        ("type inconnu", "enregistrement TA\n  X: TInconnu\nfin", 2, "type inconnu : TInconnu"),
        ("double déclaration", "enumeration TA (X)\nenumeration TA (Y)", 2, "TA est déjà déclaré"),
        ("déclaration d'un type de base", "enumeration Integer (X)", 1, "Integer est déjà déclaré"),
        ("valeur répétée", "enumeration TA (X, Y, X)", 1, "nomme deux fois la même valeur"),
        ("champ répété", "enregistrement TA\n  X: Integer\n  X: Byte\nfin", 3, "deux champs X"),
        ("enregistrement vide", "enregistrement TA\nfin", 1, "n'a pas de champ"),
        ("enregistrement qui se contient", "enregistrement TA\n  Liste: TListe\nfin\ntableau TListe de TA", 1,
         "le type TA se contient lui-même (TA → TListe → TA)"),
        ("ensemble d'entiers", "ensemble TA de Integer", 1, "un ensemble porte sur une énumération"),
        ("tableau de booléens", "tableau TA de Boolean", 1, "tableau dynamique de Boolean"),
        ("fin manquante", "enregistrement TA\n  X: Integer\n", 3, "nom de champ attendu, trouvé la fin du fichier"),
        ("GUID manquant", "interface IA\n  procedure P\nfin", 2, "GUID attendu"),
        ("GUID mal formé", "interface IA {1234}\nfin", 1, "texte inattendu"),
        ("parent inconnu", f"interface IA : IZ {GUID_A}\nfin", 1, "type inconnu : IZ"),
        ("parent qui n'est pas une interface", f"enumeration TA (X)\ninterface IA : TA {GUID_A}\nfin", 2,
         "le parent de IA doit être une interface"),
        ("procédure avec résultat", f"interface IA {GUID_A}\n  procedure P: Integer\nfin", 2,
         "une procédure n'a pas de résultat"),
        ("fonction sans résultat", f"interface IA {GUID_A}\n  fonction F\nfin", 3, "« : » attendu"),
        ("méthode répétée", f"interface IA {GUID_A}\n  procedure P\n  procedure p\nfin", 3,
         "IA a déjà une méthode p"),
        ("méthode de l'ancêtre répétée",
         f"interface IA {GUID_A}\n  procedure P\nfin\ninterface IB : IA {GUID_B}\n  procedure P\nfin", 5,
         "IB a déjà une méthode P"),
        ("paramètre répété", f"interface IA {GUID_A}\n  procedure P(A: Integer; A: Byte)\nfin", 2,
         "deux paramètres A"),
        ("paramètre Result", f"interface IA {GUID_A}\n  procedure P(Result: Integer)\nfin", 2,
         "« Result » est le nom réservé"),
        ("tableau ouvert sans const", f"interface IA {GUID_A}\n  procedure P(A: tableau de Integer)\nfin", 2,
         "un tableau ouvert se passe « const »"),
        ("tableau ouvert var", f"interface IA {GUID_A}\n  procedure P(var A: tableau de Integer)\nfin", 2,
         "un tableau ouvert se passe « const »"),
        ("nom finissant par _", "enumeration TA (X_)", 1, "un nom ne finit pas par « _ »"),
        ("modificateurs contradictoires", f"interface IA {GUID_A}\n  procedure P(var out A: Integer)\nfin", 2,
         "modificateurs « var out » non permis"),
        ("référence seule", f"interface IA {GUID_A}\n  procedure P(reference A: Integer)\nfin", 2,
         "modificateurs « reference » non permis"),
        ("mot réservé du C++", "enumeration TA (int, X)", 1, "« int » est un mot réservé du C++"),
        ("unite après une déclaration", "enumeration TA (X)\nunite U", 2, "« unite » se place avant"),
        ("texte inattendu", "enumeration TA (X) @", 1, "texte inattendu : '@'"),
        ("déclaration inconnue", "structure TA", 1, "déclaration attendue, trouvé « structure »"),
        ("autorisations sans masque", f"interface IA {GUID_A} autorisations\n  procedure P\nfin", 2,
         "masque d'autorisations attendu"),
        ("autorisations au-delà de 32 bits", f"interface IA {GUID_A}\n  procedure P autorisations 0x100000000\nfin", 2,
         "masque d'autorisations attendu"),
        ("interface externe décrite héritant d'une externe",
         f'externe interface IB "b.h"\nexterne interface IA "a.h" : IB {GUID_A}\n  procedure P\nfin', 2,
         "ses méthodes sont inconnues"),
        ("interface externe décrite sans GUID", 'externe interface IA "a.h" : IInterface\n  procedure P\nfin', 2,
         "GUID attendu"),
        ("interface externe décrite sans fin", f'externe interface IA "a.h" {GUID_A}\n  procedure P\n', 3,
         "« procedure », « fonction » ou « fin » attendu"),
        ("paramètre inconnu d'une interface externe décrite",
         f'externe interface IA "a.h" {GUID_A}\n  procedure P(X: TZ)\nfin', 2, "type inconnu : TZ"),
        ("autorisations négatives", f"interface IA {GUID_A}\n  procedure P autorisations -1\nfin", 2,
         "masque d'autorisations attendu"),
    ]

    def test_erreurs(self):
        for nom, texte, ligne, message in self.CAS:
            with self.subTest(nom):
                with self.assertRaises(g.ErreurContrat) as e:
                    self.generer(texte)
                self.assertIn(message, e.exception.texte)
                self.assertEqual(e.exception.ligne, ligne)
                self.assertEqual(e.exception.fichier, "a/essai.contrat")


class Importations(AvecDossier):
    def test_types_importes(self):
        self.dossier.ecrire("commun/types.contrat", f"""
            enumeration TEtat (Actif, Inactif)
            enregistrement TFiche
              Etat: TEtat
            fin
            interface IBase {GUID_A}
              procedure Ping
            fin
            """)
        contrat, entete, _ = self.generer(f"""
            importer "commun/types.contrat"
            interface IService : IBase {GUID_B}
              fonction Lire(Etat: TEtat): TFiche
            fin
            """, "service/service.contrat")
        self.assertIn('#include "commun/types_contrat.h"', entete)
        self.assertIn("virtual TFiche Lire(TEtat Etat) = 0;", entete)
        # Imported declarations are not written again.
        self.assertNotIn("struct TFiche {", entete)
        self.assertEqual(g.contrats_lus(contrat), ["service/service.contrat", "commun/types.contrat"])

    def test_importation_circulaire(self):
        self.dossier.ecrire("x/a.contrat", 'importer "x/b.contrat"')
        self.dossier.ecrire("x/b.contrat", 'importer "x/a.contrat"')
        with self.assertRaises(g.ErreurContrat) as e:
            self.dossier.generer("x/a.contrat")
        self.assertIn("importation circulaire de x/a.contrat", e.exception.texte)

    def test_contrat_importe_absent(self):
        with self.assertRaises(g.ErreurContrat) as e:
            self.generer('importer "nulle/part.contrat"')
        self.assertIn("lecture impossible", str(e.exception))

    def test_erreur_dans_un_contrat_importe_nomme_ce_contrat(self):
        self.dossier.ecrire("x/b.contrat", "enregistrement TA\n  X: TZ\nfin")
        with self.assertRaises(g.ErreurContrat) as e:
            self.generer('importer "x/b.contrat"')
        self.assertEqual(e.exception.fichier, "x/b.contrat")

    def test_types_externes(self):
        _, entete, _ = self.generer(f"""
            externe enregistrement TypeVersion "foundation/values/versions.h"
            externe interface IResultat "serialisation/metadata/resultat.h"
            inclure "autre/entete.h"
            interface IA {GUID_A}
              fonction Version(R: IResultat): TypeVersion
            fin
            """)
        self.assertIn('#include "foundation/values/versions.h"', entete)
        self.assertIn('#include "autre/entete.h"', entete)
        self.assertIn("virtual TypeVersion Version(IResultat* R) = 0;", entete)
        self.assertNotIn("struct TypeVersion", entete)

    def test_interface_externe_decrite(self):
        contrat, entete, source = self.generer(f"""
            externe interface IFenetres "x/fenetres.h" {GUID_A.lower()}
              procedure Afficher(const Identifiant: TGUID; const Titre: string)
            fin
            interface IA : IFenetres {GUID_B}
              procedure Vider
            fin
            """)
        fenetres = contrat.declarations[0]
        self.assertTrue(fenetres.externe and fenetres.decrite)
        self.assertEqual((fenetres.parent, fenetres.guid), ("IInterface", GUID_A))
        self.assertIn('#include "x/fenetres.h"', entete)
        # Declared by hand: not declared again, but described and checked against the declaration.
        self.assertNotIn("class IFenetres", entete)
        self.assertIn('OV_DECLARER_INFOS_INTERFACE(orvane::IFenetres, "IFenetres")', entete)
        self.assertIn(f'static_assert(orvane::IFenetres::IID == ::orvane::TGUID::Parse("{GUID_A}"),', entete)
        self.assertIn("static_assert(std::is_same_v<orvane::IFenetres::InterfaceParente, ::orvane::IInterface>,",
                      entete)
        self.assertIn("#include <type_traits>", entete)
        self.assertIn('{"Afficher", nullptr, P0},', entete)
        self.assertIn("EnregistrerInterfaceGeneree_IFenetres();", entete)
        # Its proxy and dispatcher; an interface of the contract inherits its methods.
        self.assertIn("class Mandataire_IFenetres final : public TMandataire, public IFenetres {", source)
        self.assertIn("void Afficher(const TGUID& Identifiant, const QString& Titre) override {", source)
        self.assertIn("void Distribuer_IFenetres(", source)
        self.assertIn("class IA : public virtual IFenetres {", entete)
        self.assertIn("    Appeler(4, {});", source)

    def test_sans_interface_externe_decrite_rien_ne_change(self):
        _, entete, _ = self.generer(f"""
            externe interface IResultat "serialisation/metadata/resultat.h"
            interface IA {GUID_A}
              procedure P(R: IResultat)
            fin
            """)
        self.assertNotIn("static_assert", entete)
        self.assertNotIn("#include <type_traits>", entete)
        self.assertNotIn("OV_DECLARER_INFOS_INTERFACE(orvane::IResultat", entete)

    def test_heritage_d_une_interface_externe_refuse(self):
        with self.assertRaises(g.ErreurContrat) as e:
            self.generer(f"""
                externe interface IResultat "serialisation/metadata/resultat.h"
                interface IA : IResultat {GUID_A}
                fin
                """)
        self.assertIn("ses méthodes sont inconnues", e.exception.texte)


class LigneDeCommande(AvecDossier):
    def test_ecrit_les_fichiers_et_les_dependances(self):
        self.dossier.ecrire("commun/types.contrat", "enumeration TEtat (Actif)")
        chemin = self.dossier.ecrire("s/service.contrat", 'importer "commun/types.contrat"\ntableau TE de TEtat')
        sortie = os.path.join(self.dossier.racine, "sortie")
        depfile = os.path.join(sortie, "service.d")
        code = g.principal(["--racine", self.dossier.racine, "--sortie", sortie, "--depfile", depfile,
                            os.path.join(self.dossier.racine, chemin)])
        self.assertEqual(code, 0)
        self.assertTrue(os.path.exists(os.path.join(sortie, "s/service_contrat.h")))
        self.assertTrue(os.path.exists(os.path.join(sortie, "s/service_contrat.cpp")))
        with open(depfile, encoding="utf-8") as f:
            dependances = f.read()
        self.assertIn(os.path.join(self.dossier.racine, "s/service.contrat"), dependances)
        self.assertIn(os.path.join(self.dossier.racine, "commun/types.contrat"), dependances)

    def test_erreur_signalee_sans_rien_ecrire(self):
        chemin = self.dossier.ecrire("s/faux.contrat", "tableau TA de TZ")
        sortie = os.path.join(self.dossier.racine, "sortie")
        erreurs = io.StringIO()
        with contextlib.redirect_stderr(erreurs):
            code = g.principal(["--racine", self.dossier.racine, "--sortie", sortie,
                                os.path.join(self.dossier.racine, chemin)])
        self.assertEqual(code, 1)
        self.assertEqual(erreurs.getvalue(), "erreur : s/faux.contrat:1: type inconnu : TZ (éléments de TA)\n")
        self.assertFalse(os.path.exists(os.path.join(sortie, "s/faux_contrat.h")))


if __name__ == "__main__":
    unittest.main()
