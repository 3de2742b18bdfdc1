// The settings of a WS-Federation delegation as one value: where the
// identity provider's metadata is, which claim carries each piece of user
// identity, which group values admit each kind of user, the direct-login
// options, and what the metadata gave (login address, claims). The console
// edits it, sends it to the server and receives it back; it is stored as
// child elements of a parameter set's element.
//
//   TypeParamAuthWsFed p;
//   p.URLMetadataServeur = u"https://adfs.ac.fr/FederationMetadata/2007-06/FederationMetadata.xml"_qs;
//   p.NamespacesAttributs[TypeAttributUtilisateurWsFed::auwfIdentifiantUnique] = upn;
//   p.SerialiserDansXml(element, false);
//
// A plain value: copies are independent. Not thread-safe.
#pragma once

#include "delegation/delegation_authentification_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/dom_xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace orvane {

// The claim URI of each piece of user identity (empty: not mapped).
struct TypeNamespacesAttributs : std::array<QString, 6> {
  QString& operator[](TypeAttributUtilisateurWsFed a) {
    return std::array<QString, 6>::operator[](static_cast<size_t>(a));
  }
  const QString& operator[](TypeAttributUtilisateurWsFed a) const {
    return std::array<QString, 6>::operator[](static_cast<size_t>(a));
  }
};

// The accepted values of the group claim for one kind of user.
struct TypeFiltreValeursAttributWsFed {
  QStringList Valeurs;

  // The values joined with ";" in their order.
  QString VersTexte() const;
  // The pieces of texte between ";", trimmed of blanks and control
  // characters, empty ones dropped, sorted (ordinal) without duplicates.
  static TypeFiltreValeursAttributWsFed DepuisTexte(const QString& texte);

  friend bool operator==(const TypeFiltreValeursAttributWsFed&, const TypeFiltreValeursAttributWsFed&) = default;
};

// One filter per kind of user.
struct TypeFiltresGroupes : std::array<TypeFiltreValeursAttributWsFed, 8> {
  TypeFiltreValeursAttributWsFed& operator[](TypeProfilUtilisateurCas p) {
    return std::array<TypeFiltreValeursAttributWsFed, 8>::operator[](static_cast<size_t>(p));
  }
  const TypeFiltreValeursAttributWsFed& operator[](TypeProfilUtilisateurCas p) const {
    return std::array<TypeFiltreValeursAttributWsFed, 8>::operator[](static_cast<size_t>(p));
  }
};

// The element names of the filters, in TypeProfilUtilisateurCas order
// ("FiltresPersonnelsTechinques" spelled so in stored files).
extern const std::array<QString, 8> kElementsFiltresGroupes;

struct TypeParamAuthWsFed {
  // Read from "EmpreinteSHA1" and "EntityId", carried along, never written.
  QString FEmpreinteSHA1Chiffrement;
  QString FEntityId;
  // Users are also looked up by their identity (the pieces other than the
  // unique identifier, with the group filters).
  bool RechercheParIdentite = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool AccesInviteSansWsFed = false;
  TypeNamespacesAttributs NamespacesAttributs;
  // Offered by the identity provider, from its metadata.
  QList<TypeClaim> Claims;
  TypeFiltresGroupes FiltresGroupes;
  QString URLMetadataServeur;
  // The identity provider's login address, from its metadata.
  QString UrlLogin;

  // Appends to noeud "Version" (1), "URLMetadataServeur", the five
  // Booleans, "Correspondances" (an "Attribut" of "Type" n per mapped
  // piece), the non-empty filters ("Valeur" per value) and, with
  // avecDonneesMetaDataServeur, "UrlLogin" and one "Claim" (Uri,
  // Description) per claim.
  void SerialiserDansXml(const TNoeudDom& noeud, bool avecDonneesMetaDataServeur) const;
  // Reads them back from noeud ("Version" is not read; a missing element
  // gives an empty text, false, an empty filter). A piece without
  // "Attribut", "UrlLogin" missing and no "Claim" keep their values. A
  // "Type" that is not a decimal integer raises EConvertError; one outside
  // the six pieces is skipped and traced.
  void DeserialiserDepuisXml(const TNoeudDom& noeud);

  // The server's own federation metadata: urlPublique combined with
  // "/FederationMetadata/2007-06/FederationMetadata.xml" (CombinerUrl).
  QString GetUrlFederationMetadata(const QString& urlPublique) const;
  // urlPublique, "/" when it does not end with one, then "?login=true".
  QString GetUrlLoginDirect(const QString& urlPublique) const;

  // Every field equal, the claims by identifier and name in their order.
  friend bool operator==(const TypeParamAuthWsFed& a, const TypeParamAuthWsFed& b);
};

}  // namespace orvane
