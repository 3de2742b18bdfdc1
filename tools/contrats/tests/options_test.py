"""Tests of option records and of enumerations that start above 0."""

import re
import unittest

from generateur.verification import options_de
from tests.outils import AvecDossier

RECORD = """
enumeration TCouleur (Rouge, Vert, Bleu)
ensemble TCouleurs de TCouleur
ensemble TOctets de Byte
options TypeOptions "Options Essai"
  debug: Boolean = True "mode de debug"
  Interne: Integer = 7
  trace: enregistrement
    actif: Boolean "traces"
    cache: enregistrement
      taille: Cardinal = 4000000000 "taille"
    fin
  fin
  Mode: enumeration TypeMode (cLent = 1, cRapide) = cRapide "mode"
  Couleurs: TCouleurs = [Rouge, Bleu] "couleurs"
  Octets: TOctets = [1, 200] "octets"
  Vide: TCouleurs = [] "vide"
  Petit: SmallInt = -3 "16 bits"
  Simple: Single = 0.5 "simple"
  Delai: Int64 = -9223372036854775808 "délai"
  Grand: UInt64 = 18446744073709551615 "grand"
  Taux: Double = 2 "taux"
  Nom: string = "C:\\Velmo" "nom"
  Lettre: Char = "é"
fin
"""


class Options(AvecDossier):
    def test_parcours_dans_l_ordre_des_champs(self):
        contrat, _, _ = self.generer(RECORD)
        record = next(t for t in contrat.declarations if t.nom == "TypeOptions")
        options = [(o.chemin, o.description, o.genre) for o in options_de(record, contrat.types_visibles())]
        # Described fields only; a record field is walked after itself; integers other than 32 bits, Single
        # and UInt64 are listed but not bound.
        self.assertEqual(options, [
            ("debug", "mode de debug", "Booleen"),
            ("trace.actif", "traces", "Booleen"),
            ("trace.cache.taille", "taille", "Cardinal"),
            ("Mode", "mode", "Enumeration"),
            ("Couleurs", "couleurs", "Ensemble"),
            ("Octets", "octets", "Ensemble"),
            ("Vide", "vide", "Ensemble"),
            ("Petit", "16 bits", "Ignoree"),
            ("Simple", "simple", "Ignoree"),
            ("Delai", "délai", "Int64"),
            ("Grand", "grand", "Ignoree"),
            ("Taux", "taux", "DateHeure"),
            ("Nom", "nom", "Chaine"),
        ])

    def test_ce_qui_est_ecrit(self):
        _, entete, source = self.generer(RECORD)
        # Records declared in place are member structs, described before their record.
        self.assertRegex(entete, r"struct TypeOptions \{\n  struct Ttrace \{\n    struct Tcache \{\n"
                                 r"      uint32_t taille\{\};\n    \};\n\n    bool actif\{\};\n    Tcache cache\{\};")
        self.assertLess(entete.index('OV_DECRIRE_ENREGISTREMENT(orvane::TypeOptions::Ttrace::Tcache, '
                                     '"TypeOptions.Ttrace.Tcache"'),
                        entete.index("OV_DECRIRE_ENREGISTREMENT(orvane::TypeOptions, "))
        self.assertIn("enum class TypeMode : uint8_t { cLent = 1, cRapide };", entete)
        self.assertIn('OV_DECRIRE_ENUMERATION_DEPUIS(orvane::TypeMode, "TypeMode", 1, "cLent", "cRapide")', entete)
        # The offset of a nested option adds the offsets of the records that hold it.
        self.assertIn('{"trace.cache.taille", "taille", ::orvane::TypeGenreOption::Cardinal,\n'
                      '       static_cast<int32_t>(offsetof(::orvane::TypeOptions, trace) + '
                      'offsetof(::orvane::TypeOptions::Ttrace, cache) + '
                      'offsetof(::orvane::TypeOptions::Ttrace::Tcache, taille)), '
                      'static_cast<int32_t>(sizeof(::orvane::TypeOptions::Ttrace::Tcache::taille)),', entete)
        self.assertIn('.nom = "Options Essai", .type = ::orvane::InfosTypeDe<::orvane::TypeOptions>(), '
                      '.options = Options}', entete)
        self.assertIn('#include "serialisation/typeinfo/infos_options.h"', entete)
        defauts = re.search(r"const TypeOptions& TDescriptionOptions<TypeOptions>::Defauts\(\) \{\n(.*?)\n\}\n",
                            source, re.S).group(1)
        self.assertEqual(defauts.split("\n"), [
            "  static const TypeOptions defauts = [] {",
            "    TypeOptions d;",
            "    d.debug = true;",
            "    d.Interne = 7;",
            "    d.trace.cache.taille = 4000000000LL;",
            "    d.Mode = TypeMode::cRapide;",
            "    d.Couleurs = TCouleurs{TCouleur::Rouge, TCouleur::Bleu};",
            "    d.Octets = TOctets{1, 200};",
            "    d.Vide = TCouleurs{};",
            "    d.Petit = -3;",
            "    d.Simple = 0.5f;",
            "    d.Delai = std::numeric_limits<int64_t>::min();",
            "    d.Grand = 18446744073709551615ULL;",
            "    d.Taux = 2.0;",
            '    d.Nom = QStringLiteral("C:\\\\Velmo");',
            "    d.Lettre = QChar(char16_t{0x00E9});",
            "    return d;",
            "  }();",
            "  return defauts;",
        ])

    def test_record_sans_option(self):
        _, entete, _ = self.generer("options TypeVide\n  X: Integer\nfin")
        self.assertIn('static constexpr ::orvane::TInfosOptions Infos{.nom = "", '
                      '.type = ::orvane::InfosTypeDe<::orvane::TypeVide>(), .options = {}};', entete)
        self.assertNotIn("Options[]", entete)

    def test_record_d_options_dans_un_autre(self):
        _, entete, source = self.generer("""
            options TypeSous
              actif: Boolean = True "actif"
            fin
            options TypeTout
              sous: TypeSous
            fin
            """)
        self.assertIn('{"sous.actif", "actif", ::orvane::TypeGenreOption::Booleen,', entete)
        self.assertIn("    d.sous = TDescriptionOptions<TypeSous>::Defauts();", source)

    def test_erreurs(self):
        def options(champ: str) -> str:
            return f"enumeration TE (A, B)\nensemble TS de TE\nensemble TO de Byte\noptions TR\n  {champ}\nfin"

        self.verifier_erreurs([
            ("défaut hors d'un record d'options", "enregistrement TR\n  X: Integer = 1\nfin", 2,
             "valeur par défaut et description : seulement dans un enregistrement d'options"),
            ("description hors d'un record d'options", 'enregistrement TR\n  X: Integer "x"\nfin', 2,
             "seulement dans un enregistrement d'options"),
            ("booléen", "options TR\n  X: Boolean = 1\nfin", 2, "valeur par défaut de TR.X : True ou False attendu"),
            ("entier non entier", options("X: Integer = 1.5"), 5, "entier attendu pour Integer"),
            ("entier hors limites", options("X: Byte = 256"), 5, "256 hors des limites de Byte"),
            ("négatif non signé", options("X: Cardinal = -1"), 5, "-1 hors des limites de Cardinal"),
            ("nombre", options('X: Double = "a"'), 5, "nombre attendu pour Double"),
            ("texte", options("X: string = A"), 5, "texte entre guillemets attendu"),
            ("caractère", options('X: Char = "ab"'), 5, "un caractère entre guillemets attendu"),
            ("valeur inconnue", options("X: TE = C"), 5, "valeur de TE attendue, trouvé C"),
            ("ensemble sans crochets", options("X: TS = A"), 5, "ensemble entre crochets attendu pour TS"),
            ("membre inconnu", options("X: TS = [A, C]"), 5, "valeur de TE attendue, trouvé C"),
            ("octet hors limites", options("X: TO = [1, 256]"), 5, "membre de 0 à 255 attendu, trouvé 256"),
            ("record avec défaut", "enregistrement TP\n  X: Integer\nfin\noptions TR\n  P: TP = 1\nfin", 5,
             "un champ de type TP n'a pas de valeur par défaut"),
            ("valeur manquante", options("X: Integer = "), 6, "valeur attendue, trouvé « fin »"),
            ("membre manquant", options("X: TS = [A,]"), 5, "membre d'ensemble attendu, trouvé « ] »"),
            ("deux champs sur place", "options TR\n  A, B: enregistrement\n    X: Integer\n  fin\nfin", 2,
             "un enregistrement déclaré sur place n'a qu'un champ"),
            ("nom déjà pris", "enumeration Tx (A)\noptions TR\n  x: enregistrement\n    y: Integer\n  fin\nfin", 3,
             "s'appellerait Tx, un nom déjà pris"),
            ("énumération sur place en double", "enumeration TE (A)\noptions TR\n  X: enumeration TE (B)\nfin", 3,
             "TE est déjà déclaré"),
            ("rang après la première valeur", "enumeration TE (A, B = 2)", 1,
             "seule la première valeur d'une énumération prend un rang"),
            ("rang négatif", "enumeration TE (A = -1, B)", 1, "rang de la première valeur attendu (entier positif)"),
            ("trop de valeurs", "enumeration TE (A = 65535, B)", 1, "TE a trop de valeurs"),
            ("ensemble au-delà de 255", "enumeration TE (A = 255, B)\nensemble TS de TE", 2,
             "un ensemble porte sur une énumération d'au plus 256 valeurs"),
        ])


if __name__ == "__main__":
    unittest.main()
