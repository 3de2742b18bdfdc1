/*
 * Compares texts by language rules through ICU, with a Qt collator as the fallback and as a second
 * opinion. A comparator is built for one strength and one locale; a set groups three strengths so
 * that comparison flags can pick one. The interceptor holds a set for the user's locale and one
 * for the invariant locale, and answers in the manner of the Windows CompareString functions. The
 * manager initialises ICU when the option asks for it, registers the interceptor and removes it on
 * destruction, and its factory methods choose ICU or Qt by whether that initialisation took place.
 */
#include "application/langues/gestion_icu.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/text/normalisation.h"

#include <QLocale>

#include <unicode/uclean.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <cerrno>

namespace orvane {

namespace {

// Takes 64 bits so that the difference of two 32-bit lengths cannot overflow.
int32_t Signe(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

[[noreturn]] void LeverErreurIcu(const char16_t* appel, UErrorCode code) {
  throw Exception(GestionIcu_RS_ExceptionIcu_DS, {static_cast<int32_t>(code), QString::fromUtf16(appel)});
}

// The length of a zero-terminated text.
int32_t LongueurTexte(const char16_t* texte) {
  int32_t n = 0;
  if (texte)
    while (texte[n] != 0) ++n;
  return n;
}

// Translates a strength into flags: primary ignores case and accents, secondary ignores case only,
// and any other level ignores nothing. GetComparateur makes the reverse choice.
uint32_t OptionsNatives(int32_t niveau) {
  if (niveau == kForcePrimaire) return kNormIgnoreCase | kNormIgnoreNonSpace;
  if (niveau == kForceSecondaire) return kNormIgnoreCase;
  return 0;
}

}  // namespace

// ---- TComparateurChainesBase

int32_t TComparateurChainesBase::Compare(const QString& gauche, const QString& droite) {
  return ComparerTampons(reinterpret_cast<const char16_t*>(gauche.utf16()), static_cast<int32_t>(gauche.size()),
                         reinterpret_cast<const char16_t*>(droite.utf16()), static_cast<int32_t>(droite.size()));
}

bool TComparateurChainesBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IComparateurChaines>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// ---- TComparateurChainesNatif

TComparateurChainesNatif::TComparateurChainesNatif(int32_t niveau, const QString& locale)
    : FLocale(locale), FOptions(OptionsNatives(niveau)), FCollateur(locale.isEmpty() ? QLocale::c() : QLocale(locale)) {
  FCollateur.setCaseSensitivity((FOptions & kNormIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

int32_t TComparateurChainesNatif::ComparerTampons(const char16_t* chaine1, int32_t longueur1, const char16_t* chaine2,
                                                  int32_t longueur2) {
  QStringView a(chaine1, longueur1);
  QStringView b(chaine2, longueur2);
  // Declared outside the block because the views a and b point into these strings until the
  // comparison is done.
  QString sansAccents1, sansAccents2;
  if (FOptions & kNormIgnoreNonSpace) {
    sansAccents1 = SupprimerAccents(a);
    sansAccents2 = SupprimerAccents(b);
    a = sansAccents1;
    b = sansAccents2;
  }
  // A collator is not safe to share between threads.
  std::lock_guard verrou(FVerrou);
  return Signe(FCollateur.compare(a, b));
}

// ---- TComparateurChainesIcu

TComparateurChainesIcu::TComparateurChainesIcu(int32_t niveau, const QString& locale) {
  const QByteArray nom = locale.toUtf8();
  UErrorCode statut = U_ZERO_ERROR;
  // An empty locale reaches ICU as an empty string, not a null pointer, and so selects the root
  // collation instead of the default locale.
  FCollationneur = ucol_open(nom.constData(), &statut);
  if (U_FAILURE(statut)) {
    if (FCollationneur) ucol_close(FCollationneur);
    FCollationneur = nullptr;
    LeverErreurIcu(u"ucol_open", statut);
  }
  statut = U_ZERO_ERROR;
  ucol_setAttribute(FCollationneur, UCOL_STRENGTH, static_cast<UColAttributeValue>(niveau), &statut);
  if (U_FAILURE(statut)) {
    // A constructor that throws does not run its own destructor, so the collator has to be closed
    // here.
    ucol_close(FCollationneur);
    FCollationneur = nullptr;
    LeverErreurIcu(u"ucol_setAttribute", statut);
  }
  // The identical level gets no second opinion: when ICU finds two texts equal there, the answer
  // stays 0.
  if (niveau != kForceIdentique) FComparateurNatif = Creer<TComparateurChainesNatif>(niveau, locale);
}

TComparateurChainesIcu::~TComparateurChainesIcu() {
  if (FCollationneur) ucol_close(FCollationneur);
}

int32_t TComparateurChainesIcu::ComparerTampons(const char16_t* chaine1, int32_t longueur1, const char16_t* chaine2,
                                                int32_t longueur2) {
  // With an empty text, or twice the same buffer, the lengths alone decide: 0 against 5 gives -1,
  // and a shorter prefix of one buffer sorts first.
  if (longueur1 == 0 || longueur2 == 0 || chaine1 == chaine2) return Signe(static_cast<int64_t>(longueur1) - longueur2);
  const UCollationResult r = ucol_strcoll(FCollationneur, chaine1, longueur1, chaine2, longueur2);
  if (r != UCOL_EQUAL) return r;
  // ICU can call texts of different lengths equal because it ignores some characters, such as a
  // soft hyphen. The native comparator then decides; texts of equal length are accepted as equal.
  if (longueur1 != longueur2 && FComparateurNatif)
    return FComparateurNatif->ComparerTampons(chaine1, longueur1, chaine2, longueur2);
  return 0;
}

// ---- TJeuComparateursChaines

TJeuComparateursChaines::TJeuComparateursChaines(const QString& locale)
    : FComparateurPrimaire(Creer<TComparateurChainesIcu>(kForcePrimaire, locale)),
      FComparateurSecondaire(Creer<TComparateurChainesIcu>(kForceSecondaire, locale)),
      FComparateurIdentique(Creer<TComparateurChainesIcu>(kForceIdentique, locale)) {}

IComparateurChaines* TJeuComparateursChaines::GetComparateur(uint32_t flags) const {
  // This flag is tested first and wins: with it alone, or with the case flag as well, the primary
  // comparator is used, which ignores case too. The pointer returned still belongs to the set.
  if (flags & kNormIgnoreNonSpace) return FComparateurPrimaire.get();
  if (flags & kNormIgnoreCase) return FComparateurSecondaire.get();
  return FComparateurIdentique.get();
}

// ---- TIntercepteurCompareStringIcu

TIntercepteurCompareStringIcu::TIntercepteurCompareStringIcu()
    : TObjetInterfacable(true),
      FLocaleUtilisateur(QLocale().name()),
      FJeuComparateursUtilisateur(FLocaleUtilisateur),
      FJeuComparateursInvariant(QString()) {}

int32_t TIntercepteurCompareStringIcu::Comparer(const TJeuComparateursChaines& jeu, uint32_t flags,
                                                const char16_t* texte1, int32_t longueur1, const char16_t* texte2,
                                                int32_t longueur2) const {
  // A negative length means a zero-terminated text, and a null pointer then counts as length 0.
  if (longueur1 < 0) longueur1 = LongueurTexte(texte1);
  if (longueur2 < 0) longueur2 = LongueurTexte(texte2);
  // The sign is shifted around kCstrEgal, so "less" gives kCstrEgal - 1 and "greater" kCstrEgal +
  // 1. Empty texts and identical pointers skip the comparator.
  if (longueur1 != 0 && longueur2 != 0 && texte1 != texte2)
    return Signe(jeu.GetComparateur(flags)->ComparerTampons(texte1, longueur1, texte2, longueur2)) + kCstrEgal;
  return Signe(static_cast<int64_t>(longueur1) - longueur2) + kCstrEgal;
}

int32_t TIntercepteurCompareStringIcu::CompareStringLcid(uint32_t lcid, uint32_t flags, const char16_t* texte1,
                                                         int32_t longueur1, const char16_t* texte2, int32_t longueur2) {
  // Every identifier other than the invariant one, even that of another language, uses the user's
  // set.
  const TJeuComparateursChaines& jeu =
      lcid == kLocaleInvariant ? FJeuComparateursInvariant : FJeuComparateursUtilisateur;
  return Comparer(jeu, flags, texte1, longueur1, texte2, longueur2);
}

int32_t TIntercepteurCompareStringIcu::CompareStringNom(const char16_t* locale, uint32_t flags, const char16_t* texte1,
                                                        int32_t longueur1, const char16_t* texte2, int32_t longueur2) {
  // An empty name means the invariant locale; a null pointer and any other name lead to the user's
  // set.
  const TJeuComparateursChaines& jeu =
      locale && locale[0] == 0 ? FJeuComparateursInvariant : FJeuComparateursUtilisateur;
  return Comparer(jeu, flags, texte1, longueur1, texte2, longueur2);
}

bool TIntercepteurCompareStringIcu::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IIntercepteurCompareString>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// ---- TGestionIcu

TGestionIcu::TGestionIcu() : TObjetInterfacable(true) {
  // Leaving here registers no interceptor and does not mark ICU as available, so the factory
  // methods build native comparators.
  if (!OptionsLibrairies().ComparaisonsParIcu) return;
  UErrorCode statut = U_ZERO_ERROR;
  u_init(&statut);
  if (U_FAILURE(statut)) LeverErreurIcu(u"u_init", statut);
  // The member takes ownership before the raw pointer is registered, so the interceptor lives as
  // long as this object holds it.
  FIntercepteur = Creer<TIntercepteurCompareStringIcu>();
  FDisponible = true;
  FixerIntercepteurCompareString(FIntercepteur.get());
}

TGestionIcu::~TGestionIcu() {
  // Unregisters only its own interceptor; one installed by someone else in the meantime stays in
  // place.
  if (FDisponible && IntercepteurCompareString() == FIntercepteur.get()) FixerIntercepteurCompareString(nullptr);
}

QString TGestionIcu::NomLocale(uint32_t lcid) {
  if (lcid == kLocaleInvariant) return QString();
  if (lcid == kLocaleUtilisateur) return QLocale().name();
  char nom[85] = {};
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t longueur = uloc_getLocaleForLCID(lcid, nom, sizeof nom, &statut);
  // A name too long for the buffer is reported as a failure and raises here, so the length used
  // below stays within the array.
  if (U_FAILURE(statut) || longueur <= 0)
    throw ExceptionErreurSysteme(SErreurInterneSysteme, EINVAL, u"LCIDToLocaleName");
  // The length is passed explicitly because a name that exactly fills the buffer has no final
  // zero.
  return QString::fromLatin1(nom, longueur);
}

IPtr<IComparateurChaines> TGestionIcu::ComparateurPourLcid(int32_t niveau, uint32_t lcid) {
  return ComparateurPourLocale(niveau, NomLocale(lcid));
}

IPtr<IComparateurChaines> TGestionIcu::ComparateurPourLocale(int32_t niveau, const QString& locale) {
  // Each call builds a new comparator, so a caller with many comparisons to make should keep the
  // one it gets.
  if (FDisponible) return IPtr<IComparateurChaines>(Creer<TComparateurChainesIcu>(niveau, locale));
  return IPtr<IComparateurChaines>(Creer<TComparateurChainesNatif>(niveau, locale));
}

bool TGestionIcu::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionIcu>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
