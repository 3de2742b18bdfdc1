/*
 * Converts between typed values and the text of XML attributes. The overload picked by the value's
 * type decides the format; writers then go through Ecrire and readers through Lire. Enumerations
 * use one name table per type, shared by NomValeur and ValeurDeNom, so both directions agree as
 * long as the table follows the order of the enumeration. Numbers and Booleans are parsed strictly
 * and throw on bad text, while enumerations and the tolerant reader give a fallback value instead.
 */
#include "update/attributs_evenements.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/texte_en_entier.h"
#include "serialisation/xml/exception_dom.h"

#include <array>
#include <cmath>
#include <span>
#include <type_traits>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SEvenementCardinalIncorrect, "'%s' n'est pas une valeur entière non signée correcte");
OV_TEXTE_RESSOURCE(SEvenementBooleenIncorrect, "'%s' n'est pas une valeur booléenne correcte");

// The names of an enumeration's values, in order.
template <class E>
std::span<const char16_t* const> NomsValeurs();

// A name's position is its numeric value: "SRSW_Exception" at rank 2 stands for value 2. A value
// added or moved in the enumeration needs the same change here.
template <>
std::span<const char16_t* const> NomsValeurs<TypeStatutRelancementServiceWindows>() {
  // Static storage keeps the array alive after the return, since the span only points to it.
  static constexpr std::array<const char16_t*, 4> noms = {u"SRSW_Succes", u"SRSW_Echec", u"SRSW_Exception",
                                                          u"SRSW_DemarrageLongEnCours"};
  return noms;
}

template <>
std::span<const char16_t* const> NomsValeurs<TypeStatutEchecArretServiceWindows>() {
  static constexpr std::array<const char16_t*, 3> noms = {u"SEASW_Echec", u"SEASW_Exception",
                                                          u"SEASW_ArretLongEnCours"};
  return noms;
}

// Decimal digits only, within 32 bits.
bool EssayerTexteEnCardinal32(const QString& texte, uint32_t& valeur) {
  // Without this test an empty text would skip the loop and be accepted as 0.
  if (texte.isEmpty()) return false;
  uint64_t v = 0;
  for (const QChar c : texte) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<uint64_t>(c.unicode() - u'0');
    // Checked after each digit, so the 64-bit total cannot wrap: 4294967295 passes, 4294967296 is
    // refused at its last digit.
    if (v > UINT32_MAX) return false;
  }
  valeur = static_cast<uint32_t>(v);
  return true;
}

uint32_t TexteEnCardinal32(const QString& texte) {
  uint32_t valeur = 0;
  if (!EssayerTexteEnCardinal32(texte, valeur)) throw EConvertError(SEvenementCardinalIncorrect, {texte});
  return valeur;
}

// "True" or "False" in any case, or a number: 0 is false.
bool TexteEnBooleen(const QString& texte) {
  if (texte.compare(u"true"_qs, Qt::CaseInsensitive) == 0) return true;
  if (texte.compare(u"false"_qs, Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double nombre = texte.toDouble(&ok);
  // Qt also parses "nan" and "inf", which are refused here. "0.5" and "-1" are true, and an empty
  // text fails the conversion.
  if (!ok || !std::isfinite(nombre)) throw EConvertError(SEvenementBooleenIncorrect, {texte});
  return nombre != 0;
}

template <class E>
QString NomValeur(E valeur) {
  const std::span<const char16_t* const> noms = NomsValeurs<E>();
  // The unsigned cast turns a negative value into a huge rank (-1 gives 4294967295), so one
  // comparison rejects both ends.
  const auto rang = static_cast<size_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(valeur));
  return rang < noms.size() ? QString::fromUtf16(noms[rang]) : QString();
}

// The value of that name; past the last value when none bears it.
template <class E>
E ValeurDeNom(const QString& nom) {
  const std::span<const char16_t* const> noms = NomsValeurs<E>();
  size_t rang = 0;
  while (rang < noms.size() && nom.compare(QString::fromUtf16(noms[rang]), Qt::CaseInsensitive) != 0) ++rang;
  // With no match the rank equals the table's size, such as 4 for a restart status, and NomValeur
  // turns that back into an empty text.
  return static_cast<E>(rang);
}

void Ecrire(const TNoeudDom& element, const char16_t* nom, const QString& texte) {
  VerifierDom(element.setAttribute(QString::fromUtf16(nom), texte));
}

QString Lire(const TNoeudDom& element, const char16_t* nom) { return element.getAttribute(QString::fromUtf16(nom)); }

}  // namespace

void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, const QString& valeur) {
  Ecrire(element, nom, valeur);
}
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, int32_t valeur) {
  Ecrire(element, nom, QString::number(valeur));
}
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, uint32_t valeur) {
  Ecrire(element, nom, QString::number(valeur));
}
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, bool valeur) {
  Ecrire(element, nom, valeur ? u"True"_qs : u"False"_qs);
}
// Without an overload of its own, this unscoped enumeration would promote to an integer and be
// written as a number.
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutRelancementServiceWindows valeur) {
  Ecrire(element, nom, NomValeur(valeur));
}
void EcrireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutEchecArretServiceWindows valeur) {
  Ecrire(element, nom, NomValeur(valeur));
}

void LireAttribut(const TNoeudDom& element, const char16_t* nom, QString& valeur) { valeur = Lire(element, nom); }
void LireAttribut(const TNoeudDom& element, const char16_t* nom, int32_t& valeur) {
  valeur = TexteEnEntier32(Lire(element, nom));
}
void LireAttribut(const TNoeudDom& element, const char16_t* nom, uint32_t& valeur) {
  valeur = TexteEnCardinal32(Lire(element, nom));
}
void LireAttribut(const TNoeudDom& element, const char16_t* nom, bool& valeur) {
  valeur = TexteEnBooleen(Lire(element, nom));
}
void LireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutRelancementServiceWindows& valeur) {
  valeur = ValeurDeNom<TypeStatutRelancementServiceWindows>(Lire(element, nom));
}
void LireAttribut(const TNoeudDom& element, const char16_t* nom, TypeStatutEchecArretServiceWindows& valeur) {
  valeur = ValeurDeNom<TypeStatutEchecArretServiceWindows>(Lire(element, nom));
}
void LireAttributTolerant(const TNoeudDom& element, const char16_t* nom, uint32_t& valeur) {
  uint32_t lu = 0;
  // The result is assigned in both cases, so a failed read never leaves the caller's old value in
  // place.
  valeur = EssayerTexteEnCardinal32(Lire(element, nom), lu) ? lu : 0;
}

}  // namespace orvane
