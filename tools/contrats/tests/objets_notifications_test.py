"""Tests of objects, exceptions and notification interfaces in contracts."""

import unittest

from tests.outils import GUID_A, GUID_B, GUID_C, AvecDossier

OBJETS = """
externe classe TFiche "x/fiche.h"
externe exception EAbsente "x/fiche.h"
"""


class Objets(AvecDossier):
    def test_objets_en_parametre_et_resultat(self):
        contrat, entete, source = self.generer(OBJETS + f"""
            interface IA {GUID_A}
              fonction Lire(Cle: TFiche; const Modele: TFiche; const reference R: TFiche; out Copie: TFiche): TFiche
            fin
            """)
        self.assertEqual([(t.nom, t.genre, t.externe) for t in contrat.declarations[:2]],
                         [("TFiche", "classe", True), ("EAbsente", "exception", True)])
        # Objects are raw pointers: lent going in, handed over coming back.
        self.assertIn("virtual TFiche* Lire(TFiche* Cle, TFiche* Modele, TFiche* R, TFiche*& Copie) = 0;", entete)
        self.assertIn('{"Copie", 32, ::orvane::InfosTypeDe<::orvane::TFiche*>()}', entete)
        self.assertIn('{"Lire", ::orvane::InfosTypeDe<::orvane::TFiche*>(), P0}', entete)
        self.assertEqual(entete.count('#include "x/fiche.h"'), 1)
        self.assertIn("      TFiche* Cle{};", source)
        # The contract declares the meta-information of what it names.
        self.assertIn("void DeclarerMetaInfosContrat_essai();", entete)
        self.assertIn("  DeclarerMetaInfoSiSerialisable<TFiche>();\n  DeclarerMetaInfoSiSerialisable<EAbsente>();",
                      source)

    def test_declaration_des_meta_infos_importees(self):
        self.dossier.ecrire("commun/objets.contrat", "unite Objets\n" + OBJETS)
        self.dossier.ecrire("commun/vide.contrat", "enumeration TE (A)")
        _, entete, source = self.generer('importer "commun/objets.contrat"\nimporter "commun/vide.contrat"\n'
                                         'enumeration TF (B)')
        # Nothing of its own, but an import names classes: its declaration calls the import's.
        self.assertIn("void DeclarerMetaInfosContrat_essai() {\n  DeclarerMetaInfosContrat_Objets();\n}", source)
        self.assertNotIn("DeclarerMetaInfosContrat_vide", source)
        _, entete, source = self.generer('importer "commun/vide.contrat"\nenumeration TF (B)')
        self.assertNotIn("DeclarerMetaInfos", entete + source)

    def test_erreurs(self):
        interface = f"interface IA {GUID_A}\n"
        self.verifier_erreurs([
            ("objet var", OBJETS + interface + "  procedure P(var F: TFiche)\nfin", 5,
             "l'objet F se passe en entrée ou « out », pas « var »"),
            ("objet adresse", OBJETS + interface + "  procedure P(adresse F: TFiche)\nfin", 5,
             "pas « var » ni « adresse »"),
            ("tableau ouvert d'objets", OBJETS + interface + "  procedure P(const F: tableau de TFiche)\nfin", 5,
             "un tableau ouvert d'objets (F) n'est pas pris en charge"),
            ("objet dans un champ", OBJETS + "enregistrement TR\n  F: TFiche\nfin", 5,
             "le champ TR.F ne peut pas tenir un objet (TFiche)"),
            ("exception dans un champ", OBJETS + "enregistrement TR\n  E: EAbsente\nfin", 5,
             "ne peut pas tenir un objet (EAbsente)"),
            ("tableau d'objets", OBJETS + "tableau TT de TFiche", 4, "un tableau dynamique de TFiche"),
            ("exception en paramètre", OBJETS + interface + "  procedure P(E: EAbsente)\nfin", 5,
             "une exception ne se passe pas en paramètre (E), elle se lève"),
            ("exception en résultat", OBJETS + interface + "  fonction F: EAbsente\nfin", 5,
             "une exception ne se rend pas, elle se lève"),
            ("genre externe inconnu", 'externe objet TX "x.h"', 1,
             "genre de type attendu (enumeration, ensemble, tableau, enregistrement, interface, classe, exception)"),
        ])


class Notifications(AvecDossier):
    def test_interface_de_notification(self):
        contrat, entete, _ = self.generer(f"""
            enregistrement TP
              X: Integer
            fin
            notification interface IAbonne {GUID_A}
              procedure SurChangement(const Nom: string; P: TP; var Accepter: Boolean)
            fin
            notification interface IAbonneDetaille : IAbonne {GUID_B}
              procedure SurFin
            fin
            interface IService : IAbonne {GUID_C}
              fonction Etat: Integer
            fin
            """)
        self.assertEqual([t.notification for t in contrat.declarations[1:]], [True, True, False])
        self.assertIn("virtual void SurChangement(const QString& Nom, const TP& P, bool& Accepter) = 0;", entete)
        # The description says so; an interface that is not one says nothing.
        self.assertEqual(entete.count(", .notification = true};"), 2)

    def test_erreurs(self):
        self.verifier_erreurs([
            ("fonction", f"notification interface IA {GUID_A}\n  fonction F: Integer\nfin", 2,
             "F : une notification est une procédure"),
            ("paramètre out", f"notification interface IA {GUID_A}\n  procedure P(out X: Integer)\nfin", 2,
             "P : une notification n'a pas de paramètre « out » (X)"),
            ("parent qui n'en est pas une",
             f"interface IA {GUID_A}\nfin\nnotification interface IB : IA {GUID_B}\nfin", 3,
             "l'interface de notification IB hérite de IA, qui n'en est pas une"),
            ("notification d'autre chose", "notification enregistrement TR\n  X: Integer\nfin", 1,
             "« interface » attendu après « notification », trouvé « enregistrement »"),
        ])


if __name__ == "__main__":
    unittest.main()
