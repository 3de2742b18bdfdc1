/*
 * Turns an application's identity into a one-element XML document and back. Writer and reader
 * share the attribute names below, and enumerations travel as decimal values, so both ends must
 * number them alike. The reader checks all the attributes before it builds an identity: one bad
 * value rejects the whole document.
 */
#include "application/identite/document_information.h"

#include "application/identite/information_application_programme.h"

#include <QString>

#include <optional>

namespace orvane {

namespace {

constexpr char16_t kAttributNom[] = u"NOM";
constexpr char16_t kAttributProduit[] = u"PRODUIT";
constexpr char16_t kAttributGenre[] = u"GENRE";
constexpr char16_t kAttributVersion[] = u"VERSION";
constexpr char16_t kAttributPlateforme[] = u"PLATEFORME";
constexpr char16_t kAttributPays[] = u"PAYS";

// The attribute as a decimal number from 0 to maximum.
std::optional<uint32_t> Valeur(const TNoeudDom& racine, const char16_t* nom, uint32_t maximum) {
  const QString nomAttribut = QString::fromUtf16(nom);
  if (!racine.hasAttribute(nomAttribut)) return std::nullopt;
  const QString texte = racine.getAttribute(nomAttribut);
  bool ok = false;
  const uint32_t valeur = texte.toUInt(&ok, 10);
  // toUInt accepts a leading plus sign, hence the extra test: "2" gives 2 but "+2" is refused.
  // With a maximum of 7, "8" is refused too.
  if (!ok || texte.startsWith(u'+') || valeur > maximum) return std::nullopt;
  return valeur;
}

}  // namespace

// identite must not be null, as it is used without a test.
TDocumentDom ConstruireDocumentInformation(IInformationApplication* identite) {
  TDocumentDom document = TDocumentDom::Creer();
  TNoeudDom racine = document.appendChild(document.createElement(QString::fromUtf16(kRacineDocumentInformation)));
  racine.setAttribute(QString::fromUtf16(kAttributNom), identite->Nom());
  racine.setAttribute(QString::fromUtf16(kAttributProduit), QString::number(identite->Produit()));
  racine.setAttribute(QString::fromUtf16(kAttributGenre), QString::number(identite->Genre()));
  racine.setAttribute(QString::fromUtf16(kAttributVersion), identite->Version().EnChaine(u"."_qs));
  racine.setAttribute(QString::fromUtf16(kAttributPlateforme), QString::number(identite->Plateforme()));
  racine.setAttribute(QString::fromUtf16(kAttributPays), QString::number(identite->Pays()));
  return document;
}

IPtr<IInformationApplication> LireIdentitePair(const TDocumentDom& document) {
  if (!document) return nullptr;
  const TNoeudDom racine = document.documentElement();
  if (!racine || racine.nodeName() != QString::fromUtf16(kRacineDocumentInformation)) return nullptr;
  // Each maximum is the highest enumerator accepted. One added beyond it needs the limit raised
  // here, or peers that send it are refused. These checks also keep the casts below within range.
  const std::optional<uint32_t> produit = Valeur(racine, kAttributProduit, POV_CONSOLEHEBVELMO);
  const std::optional<uint32_t> genre = Valeur(racine, kAttributGenre, GAI_ClientEchangeData);
  const std::optional<uint32_t> plateforme = Valeur(racine, kAttributPlateforme, osx64);
  const std::optional<uint32_t> pays = Valeur(racine, kAttributPays, USA);
  TypeVersion version;
  const QString nomVersion = QString::fromUtf16(kAttributVersion);
  // The name need only be present and may be empty, whereas the version must also parse.
  if (!produit || !genre || !plateforme || !pays || !racine.hasAttribute(QString::fromUtf16(kAttributNom)) ||
      !racine.hasAttribute(nomVersion) || !TypeVersion::TryDepuisChaine(racine.getAttribute(nomVersion), version))
    return nullptr;
  // The last argument is fixed because the document carries no value for it.
  return Creer<TInformationApplication>(
      racine.getAttribute(QString::fromUtf16(kAttributNom)), static_cast<TypeProduitOrvane>(*produit),
      static_cast<TypeGenreApplicationOrvane>(*genre), version, static_cast<TypePlateforme>(*plateforme),
      static_cast<TypePaysDistribution>(*pays), SEN_Aucune);
}

}  // namespace orvane
