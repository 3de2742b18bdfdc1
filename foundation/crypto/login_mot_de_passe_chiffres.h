// Logins and passwords kept by the program (proxy and mail accounts, OAuth2
// settings, logins of administered servers, certificate passwords) are never
// held as clear text: TypeLoginChiffre and TypeMotDePasseChiffre hold the
// text scrambled (brouillage.h) with the comparison mode used to compare two
// values by their clear text. Their text form, stored in settings, is the
// upper-case hexadecimal of the scrambled bytes followed by 8 digits of the
// mode as 4 little-endian bytes.
//
//   TypeLoginChiffre login = TypeLoginChiffre::Create(u"Dupont"_qs);   // ignores case
//   QString reglage = login.EnChaine();                                 // "…01000000"
//   TypeLoginChiffre relu = TypeLoginChiffre::CreateHexa(reglage);
//   relu.MemeValeurQue(TypeLoginChiffre::Create(u"DUPONT"_qs));        // true
//
// Values are plain records copied by value (the byte array is shared until
// Dupliquer). EnClair gives a clear text: keep it only as long as needed and
// never trace it; files holding text forms must be readable by their owner only.
#pragma once

#include "foundation/crypto/brouillage.h"
#include "foundation/text/comparaisons.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

// The stored comparison mode: bit 0 ignore case, bit 1 ignore non-spacing
// characters; other options are dropped.
uint32_t ModeStockeDepuisOptions(TCompareOptions options);
TCompareOptions OptionsDepuisModeStocke(uint32_t mode);

// The text form of scrambled bytes with a comparison mode.
QString EnChaineBrouillee(const QByteArray& valeur, TCompareOptions mode);
// Reads a text form; raises EConvertError "Valeur héxadécimale incorrecte"
// for invalid (or lower-case) digits, an odd length or fewer than 8 digits.
// Nothing is written on failure.
void DepuisChaineBrouillee(QStringView texte, QByteArray& valeur, TCompareOptions& mode);

// The two-field layout with the mode as its stored 32-bit value.
struct TypeLoginChiffreV2 {
  QByteArray FValeurChiffree;
  uint32_t FModeComparaison = 0;
};
struct TypeMotDePasseChiffreV2 {
  QByteArray FValeurChiffree;
  uint32_t FModeComparaison = 0;
};

// The operations shared by both types; T is the type itself, ModeDefaut the
// comparison mode set when a clear text is stored.
template <class T, class V2, TCompareOptions::Int ModeDefaut>
struct TTexteChiffre {
  QByteArray FValeurChiffree;
  TCompareOptions FModeComparaison;

  // A value holding the clear text.
  static T Create(QStringView valeur) {
    T t;
    t.AffecterEnClair(valeur);
    return t;
  }
  // A value read from its text form (DepuisChaine).
  static T CreateHexa(QStringView valeurHexa) {
    T t;
    t.DepuisChaine(valeurHexa);
    return t;
  }
  // Stores the text without its surrounding blanks, scrambled, and sets the
  // default mode. Never fails.
  void AffecterEnClair(QStringView valeur) {
    FValeurChiffree = BrouillerTexte(valeur);
    FModeComparaison = TCompareOptions::fromInt(ModeDefaut);
  }
  // The clear text; raises "Erreur de déchiffrement." when the bytes do not
  // unscramble.
  QString EnClair() const { return TexteDebrouille(FValeurChiffree); }
  QString EnChaine() const { return EnChaineBrouillee(FValeurChiffree, FModeComparaison); }
  void DepuisChaine(QStringView valeur) { DepuisChaineBrouillee(valeur, FValeurChiffree, FModeComparaison); }
  // -1, 0 or 1 by clear value under the union of both modes.
  static int32_t Comparer(const T& gauche, const T& droite) {
    return ComparerBrouilles(gauche.FValeurChiffree, droite.FValeurChiffree,
                             gauche.FModeComparaison | droite.FModeComparaison);
  }
  bool MemeValeurQue(const T& autre) const { return Comparer(static_cast<const T&>(*this), autre) == 0; }
  // A copy with its own byte array and the same mode.
  T Dupliquer() const {
    T t;
    t.FValeurChiffree = QByteArray(FValeurChiffree.constData(), FValeurChiffree.size());
    t.FModeComparaison = FModeComparaison;
    return t;
  }

  V2 EnV2() const { return V2{FValeurChiffree, ModeStockeDepuisOptions(FModeComparaison)}; }
  static T DepuisV2(const V2& v) {
    T t;
    t.FValeurChiffree = v.FValeurChiffree;
    t.FModeComparaison = OptionsDepuisModeStocke(v.FModeComparaison);
    return t;
  }
};

// A login: compares ignoring case.
struct TypeLoginChiffre : TTexteChiffre<TypeLoginChiffre, TypeLoginChiffreV2, coIgnoreCase> {};
// A password: compares exactly.
struct TypeMotDePasseChiffre : TTexteChiffre<TypeMotDePasseChiffre, TypeMotDePasseChiffreV2, 0> {};

}  // namespace orvane
