// Collation with ICU: TGestionIcu sets ICU up at start-up, installs the
// interceptor of locale-aware comparisons (intercepteur_compare_string.h)
// so that every linguistic comparison of the program is answered by an ICU
// collator of the matching strength, and makes comparers on request. The
// application registers it under IGestionIcu.
//
//   IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
//   IPtr<IComparateurChaines> c = icu->ComparateurPourLocale(kForcePrimaire, u"fr_FR"_qs);
//   c->Compare(u"Élève"_qs, u"eleve"_qs);   // 0: case and accents ignored
//
// With the library option ComparaisonsParIcu off, nothing of ICU is set up,
// no collator opens, the program's comparisons keep their own collation and
// the comparers asked for are native ones (QCollator). ICU is shared with
// Qt in the process: its memory functions are never replaced and it is
// never cleaned up. Comparers may be used from several threads at once.
#pragma once

#include "foundation/base/intercepteur_compare_string.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QCollator>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

struct UCollator;

namespace orvane {

OV_TEXTE_RESSOURCE(GestionIcu_RS_ExceptionIcu_DS, "Erreur dans le composant ICU (%1:s, code %0:d)");

// Collation strengths (ICU's values): letters only; letters and accents; every difference.
inline constexpr int32_t kForcePrimaire = 0;
inline constexpr int32_t kForceSecondaire = 1;
inline constexpr int32_t kForceIdentique = 15;

class IComparateurChaines : public virtual IInterface {
 public:
  OV_INTERFACE(IComparateurChaines, IInterface, "{4CBA2F67-38AF-48BC-BA80-7499D9F4C46D}")
  // Negative, zero or positive.
  virtual int32_t Compare(const QString& gauche, const QString& droite) = 0;
  // The same on UTF-16 buffers, lengths in characters.
  virtual int32_t ComparerTampons(const char16_t* chaine1, int32_t longueur1, const char16_t* chaine2,
                                  int32_t longueur2) = 0;
};

class IGestionIcu : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionIcu, IInterface, "{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}")
  virtual bool IcuDisponible() = 0;
  // ComparateurPourLocale with the locale name of a locale identifier;
  // raises "Erreur interne (LCIDToLocaleName, ...)" for an unknown one.
  virtual IPtr<IComparateurChaines> ComparateurPourLcid(int32_t niveau, uint32_t lcid) = 0;
  // An ICU comparer when ICU is set up, a native one otherwise. The locale
  // name: empty for the invariant locale (ICU's root collation).
  virtual IPtr<IComparateurChaines> ComparateurPourLocale(int32_t niveau, const QString& locale) = 0;
};

// What the comparers share: Compare over ComparerTampons.
class TComparateurChainesBase : public TObjetInterfacable, public IComparateurChaines {
 public:
  TComparateurChainesBase() : TObjetInterfacable(true) {}
  int32_t Compare(const QString& gauche, const QString& droite) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The native comparer: the collation of QCollator for the locale (the C
// locale for the invariant one), case ignored at strengths 0 and 1, accents
// too at strength 0.
class TComparateurChainesNatif : public TComparateurChainesBase {
 public:
  TComparateurChainesNatif(int32_t niveau, const QString& locale);
  // -1, 0 or 1.
  int32_t ComparerTampons(const char16_t* chaine1, int32_t longueur1, const char16_t* chaine2,
                          int32_t longueur2) override;

 private:
  QString FLocale;
  uint32_t FOptions;
  std::mutex FVerrou;
  QCollator FCollateur;
};

// An ICU collator of one strength and locale. Empty texts and the same
// buffer are ordered by length without ICU; texts that the collator finds
// equal but whose lengths differ are ordered by the native comparer
// (strengths 0 and 1).
class TComparateurChainesIcu : public TComparateurChainesBase {
 public:
  // Raises "Erreur dans le composant ICU (ucol_open | ucol_setAttribute, code n)".
  TComparateurChainesIcu(int32_t niveau, const QString& locale);
  ~TComparateurChainesIcu() override;
  int32_t ComparerTampons(const char16_t* chaine1, int32_t longueur1, const char16_t* chaine2,
                          int32_t longueur2) override;

 private:
  UCollator* FCollationneur = nullptr;
  IPtr<IComparateurChaines> FComparateurNatif;
};

// The three ICU comparers of one locale.
class TJeuComparateursChaines {
 public:
  explicit TJeuComparateursChaines(const QString& locale);
  // kNormIgnoreNonSpace: primary; else kNormIgnoreCase: secondary; else identical.
  IComparateurChaines* GetComparateur(uint32_t flags) const;

 private:
  IPtr<IComparateurChaines> FComparateurPrimaire;
  IPtr<IComparateurChaines> FComparateurSecondaire;
  IPtr<IComparateurChaines> FComparateurIdentique;
};

// Answers the locale-aware comparisons with the comparers of the user's
// locale at creation, or of the invariant locale.
class TIntercepteurCompareStringIcu : public TObjetInterfacable, public IIntercepteurCompareString {
 public:
  TIntercepteurCompareStringIcu();
  int32_t CompareStringLcid(uint32_t lcid, uint32_t flags, const char16_t* texte1, int32_t longueur1,
                            const char16_t* texte2, int32_t longueur2) override;
  int32_t CompareStringNom(const char16_t* locale, uint32_t flags, const char16_t* texte1, int32_t longueur1,
                           const char16_t* texte2, int32_t longueur2) override;
  const QString& LocaleUtilisateur() const { return FLocaleUtilisateur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t Comparer(const TJeuComparateursChaines& jeu, uint32_t flags, const char16_t* texte1, int32_t longueur1,
                   const char16_t* texte2, int32_t longueur2) const;

  QString FLocaleUtilisateur;
  TJeuComparateursChaines FJeuComparateursUtilisateur;
  TJeuComparateursChaines FJeuComparateursInvariant;
};

class TGestionIcu : public TObjetInterfacable, public IGestionIcu {
 public:
  // Sets ICU up and installs the interceptor when the option
  // ComparaisonsParIcu is on; raises "Erreur dans le composant ICU (u_init, code n)".
  TGestionIcu();
  // Removes the interceptor.
  ~TGestionIcu() override;

  bool IcuDisponible() override { return FDisponible; }
  IPtr<IComparateurChaines> ComparateurPourLcid(int32_t niveau, uint32_t lcid) override;
  IPtr<IComparateurChaines> ComparateurPourLocale(int32_t niveau, const QString& locale) override;

  // The locale name of a locale identifier ("fr_FR" for 0x040C), the
  // user's for kLocaleUtilisateur, empty for kLocaleInvariant.
  static QString NomLocale(uint32_t lcid);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FDisponible = false;
  IPtr<IIntercepteurCompareString> FIntercepteur;
};

}  // namespace orvane
