/*
 * Checks the ICU-backed text comparers against collators opened directly with ucol_open, and
 * against the native comparers used when ICU is off. TGestionIcu gives a comparer for a strength
 * and a locale; while it lives with the option on, it also installs a global interceptor that
 * answers the program's own string comparisons. Each test therefore sets the option through
 * TOptionIcu before creating the manager, and the destruction order of locals gives the option
 * back only after the manager is gone.
 */
#include "application/langues/gestion_icu.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/intercepteur_compare_string.h"
#include "foundation/containers/comparateurs.h"
#include "foundation/text/comparaisons.h"

#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Reduces a result to -1, 0 or 1, so that comparers are held to the order they give and not to its
// magnitude.
int Signe(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A collator opened directly, the reference of the comparers.
struct TCollateurDirect {
  TCollateurDirect(const char* locale, int32_t force) {
    UErrorCode statut = U_ZERO_ERROR;
    // An empty locale name opens ICU's root collator, the language-neutral order.
    collateur = ucol_open(locale, &statut);
    ucol_setAttribute(collateur, UCOL_STRENGTH, static_cast<UColAttributeValue>(force), &statut);
  }
  ~TCollateurDirect() { ucol_close(collateur); }
  int Comparer(const QString& a, const QString& b) const {
    // Lengths are passed in UTF-16 units, so nothing depends on a terminating zero.
    return ucol_strcoll(collateur, reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                        reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()));
  }
  UCollator* collateur;
};

// The option ComparaisonsParIcu for the life of the object.
class TOptionIcu {
 public:
  // The initialiser list saves the old value before the body overwrites it.
  explicit TOptionIcu(bool valeur) : avant_(OptionsLibrairies().ComparaisonsParIcu) {
    OptionsLibrairies().ComparaisonsParIcu = valeur;
  }
  ~TOptionIcu() { OptionsLibrairies().ComparaisonsParIcu = avant_; }

 private:
  bool avant_;
};

const std::vector<std::pair<QString, QString>>& MotsFrancais() {
  static const std::vector<std::pair<QString, QString>> mots = {
      {u"élève"_qs, u"Eleve"_qs},
      {u"élève"_qs, u"eleve"_qs},
      {u"Élève"_qs, u"élève"_qs},
      {u"côte"_qs, u"coté"_qs},
      {u"cote"_qs, u"côte"_qs},
      {u"œuvre"_qs, u"oeuvre"_qs},
      {u"Œuvre"_qs, u"ouvrir"_qs},
      {u"cæcum"_qs, u"caecum"_qs},
      {u"zèbre"_qs, u"Zebre"_qs},
      {u"a"_qs, u"B"_qs},
      {u"Bâle"_qs, u"balle"_qs},
      {u"garçon"_qs, u"garcon"_qs},
      {u"même"_qs, u"meme"_qs},
      {u"pêche"_qs, u"péché"_qs},
      {u"Émile"_qs, u"emile"_qs},
      {u""_qs, u"élève"_qs},
      {u""_qs, u""_qs},
      {u"ŒUVRE"_qs, u"œuvre"_qs},
  };
  return mots;
}

TEST(GestionIcu, ComparateursParForceCommeUcolStrcoll) {
  TOptionIcu option(true);
  IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
  ASSERT_TRUE(icu->IcuDisponible());
  for (const int32_t force : {kForcePrimaire, kForceSecondaire, kForceIdentique}) {
    for (const char* locale : {"fr_FR", ""}) {
      TCollateurDirect direct(locale, force);
      IPtr<IComparateurChaines> c = icu->ComparateurPourLocale(force, QString::fromLatin1(locale));
      for (const auto& [a, b] : MotsFrancais()) {
        SCOPED_TRACE(QString(u"%1 %2 %3 / %4"_qs).arg(force).arg(QString::fromLatin1(locale), a, b).toStdString());
        const int attendu = Signe(direct.Comparer(a, b));
        // An order given by the collator must be matched in both directions. A zero between texts
        // of one length must stay zero; only a zero between different lengths, possible for œuvre
        // and oeuvre (5 and 6 units) at a weak strength, leaves the comparer to choose an order.
        if (attendu != 0 || a.size() == b.size()) {
          EXPECT_EQ(Signe(c->Compare(a, b)), attendu);
          EXPECT_EQ(Signe(c->Compare(b, a)), -attendu);
        } else {
          // Equal for the collator, of different lengths: ordered, antisymmetric.
          EXPECT_EQ(Signe(c->Compare(a, b)), -Signe(c->Compare(b, a)));
        }
      }
    }
  }
}

TEST(GestionIcu, ForcesDistinguentAccentsEtCasse) {
  TOptionIcu option(true);
  IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
  struct Cas {
    QString a, b;
    int primaire, secondaire, identique;
  };
  // Expected signs per strength: primary ignores accents and case, secondary counts accents only,
  // and the identical strength counts case too, with lowercase first, hence -1 for élève against
  // ÉLÈVE.
  const std::vector<Cas> cas = {
      {u"élève"_qs, u"ELEVE"_qs, 0, 1, 1}, {u"élève"_qs, u"ÉLÈVE"_qs, 0, 0, -1}, {u"eleve"_qs, u"eleve"_qs, 0, 0, 0},
      {u""_qs, u"a"_qs, -1, -1, -1},       {u"a"_qs, u""_qs, 1, 1, 1},           {u""_qs, u""_qs, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE((c.a + u" / "_qs + c.b).toStdString());
    EXPECT_EQ(Signe(icu->ComparateurPourLocale(kForcePrimaire, u"fr_FR"_qs)->Compare(c.a, c.b)), c.primaire);
    EXPECT_EQ(Signe(icu->ComparateurPourLocale(kForceSecondaire, u"fr_FR"_qs)->Compare(c.a, c.b)), c.secondaire);
    EXPECT_EQ(Signe(icu->ComparateurPourLocale(kForceIdentique, u"fr_FR"_qs)->Compare(c.a, c.b)), c.identique);
  }
  // The same buffer is equal to itself up to its length, without ICU.
  const QString texte = u"abcdef"_qs;
  IPtr<IComparateurChaines> c = icu->ComparateurPourLocale(kForceIdentique, u"fr_FR"_qs);
  const auto* p = reinterpret_cast<const char16_t*>(texte.utf16());
  // Only three units of the same buffer are offered against six, so the shorter prefix comes
  // first.
  EXPECT_EQ(c->ComparerTampons(p, 3, p, 6), -1);
  EXPECT_EQ(c->ComparerTampons(p, 6, p, 6), 0);
  // Equal for the primary collator, different lengths: the native order decides.
  const QString avecTrait = u"ab\u00ADc"_qs;
  TCollateurDirect direct("fr_FR", kForcePrimaire);
  ASSERT_EQ(direct.Comparer(u"abc"_qs, avecTrait), 0);
  IPtr<IComparateurChaines> natif = Creer<TComparateurChainesNatif>(kForcePrimaire, u"fr_FR"_qs);
  IPtr<IComparateurChaines> primaire = icu->ComparateurPourLocale(kForcePrimaire, u"fr_FR"_qs);
  EXPECT_EQ(primaire->Compare(u"abc"_qs, avecTrait), natif->Compare(u"abc"_qs, avecTrait));
}

TEST(GestionIcu, ErreursEtLocales) {
  TOptionIcu option(true);
  IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
  try {
    // 99 is no collation strength; ICU refuses it in ucol_setAttribute with code 1, its illegal
    // argument error, and the message carries both.
    icu->ComparateurPourLocale(99, u"fr_FR"_qs);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur dans le composant ICU (ucol_setAttribute, code 1)"_qs);
  }
  EXPECT_EQ(TGestionIcu::NomLocale(0x040C), u"fr_FR"_qs);
  // The invariant locale gives an empty name, which ICU reads as the root locale.
  EXPECT_EQ(TGestionIcu::NomLocale(kLocaleInvariant), QString());
  EXPECT_EQ(TGestionIcu::NomLocale(kLocaleUtilisateur), u"fr_FR"_qs);
  EXPECT_THROW(TGestionIcu::NomLocale(0xFFFF), Exception);
  EXPECT_EQ(Signe(icu->ComparateurPourLcid(kForcePrimaire, 0x040C)->Compare(u"Élève"_qs, u"eleve"_qs)), 0);
}

TEST(GestionIcu, IntercepteurRepondAuxComparaisonsDuProgramme) {
  TOptionIcu option(true);
  EXPECT_EQ(IntercepteurCompareString(), nullptr);
  {
    IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
    IIntercepteurCompareString* intercepteur = IntercepteurCompareString();
    ASSERT_NE(intercepteur, nullptr);
    // Sort keys are reported unreliable while the interceptor stands in for the comparisons.
    EXPECT_FALSE(ClesTriFiables());
    struct Cas {
      uint32_t flags;
      QString a, b;
      int32_t attendu;
    };
    // Ignoring case alone still counts accents, so Élève comes after eleve; adding
    // kNormIgnoreNonSpace makes them equal. With no flag, case decides and a comes before A.
    const std::vector<Cas> cas = {
        {kNormIgnoreCase, u"Élève"_qs, u"eleve"_qs, kCstrSuperieur},
        {kNormIgnoreCase | kNormIgnoreNonSpace, u"Élève"_qs, u"eleve"_qs, kCstrEgal},
        {0, u"a"_qs, u"A"_qs, kCstrInferieur},
        {0, u""_qs, u"a"_qs, kCstrInferieur},
        {kNormIgnoreCase, u"a"_qs, u""_qs, kCstrSuperieur},
    };
    for (const Cas& c : cas) {
      SCOPED_TRACE((c.a + u" / "_qs + c.b).toStdString());
      // These pairs come out the same in each of the three locales, so one expected value serves.
      for (const uint32_t lcid : {kLocaleUtilisateur, kLocaleInvariant, 0x040Cu}) {
        EXPECT_EQ(intercepteur->CompareStringLcid(
                      lcid, c.flags, reinterpret_cast<const char16_t*>(c.a.utf16()), static_cast<int32_t>(c.a.size()),
                      reinterpret_cast<const char16_t*>(c.b.utf16()), static_cast<int32_t>(c.b.size())),
                  c.attendu);
      }
      // Zero-terminated texts, by name.
      EXPECT_EQ(intercepteur->CompareStringNom(u"", c.flags, reinterpret_cast<const char16_t*>(c.a.utf16()), -1,
                                               reinterpret_cast<const char16_t*>(c.b.utf16()), -1),
                c.attendu);
    }
    int32_t r = 0;
    // The boolean is false for a pair equal apart from case; the next call, where case counts,
    // returns true and puts the order in r.
    EXPECT_FALSE(ComparerChainesSansCasse(u"Élève"_qs, u"ÉLÈVE"_qs, r));
    EXPECT_TRUE(ComparerChaines(u"Élève"_qs, u"élève"_qs, r));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"Élève"_qs, u"eleve"_qs), 0);
    EXPECT_EQ(ComparerChainesLocale(u"b"_qs, u"a"_qs), 1);
  }
  EXPECT_EQ(IntercepteurCompareString(), nullptr) << "removed with its manager";
}

TEST(GestionIcu, OptionCoupeeRienNOuvre) {
  TOptionIcu option(false);
  IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
  EXPECT_FALSE(icu->IcuDisponible());
  EXPECT_EQ(IntercepteurCompareString(), nullptr);
  IPtr<IComparateurChaines> c = icu->ComparateurPourLocale(kForcePrimaire, u"fr_FR"_qs);
  // The factory call is the same with the option off, but what it returns is the native comparer.
  EXPECT_TRUE(dynamic_cast<TComparateurChainesNatif*>(c.get()));
  EXPECT_EQ(c->Compare(u"Élève"_qs, u"eleve"_qs), 0);
  EXPECT_EQ(Signe(icu->ComparateurPourLocale(kForceSecondaire, u"fr_FR"_qs)->Compare(u"élève"_qs, u"ÉLÈVE"_qs)), 0);
  EXPECT_EQ(Signe(icu->ComparateurPourLocale(kForceSecondaire, u"fr_FR"_qs)->Compare(u"élève"_qs, u"ELEVE"_qs)), 1);
  EXPECT_EQ(Signe(icu->ComparateurPourLocale(kForceIdentique, u"fr_FR"_qs)->Compare(u"a"_qs, u"A"_qs)), -1);
  // An invalid strength opens nothing, so raises nothing.
  EXPECT_NO_THROW(icu->ComparateurPourLocale(99, u"fr_FR"_qs));
}

}  // namespace
}  // namespace orvane
