/*
 * Converts the settings of a WS-Federation delegation to and from XML, and compares them.
 * SerialiserDansXml and DeserialiserDepuisXml share the element names below and tie each identity
 * piece and each kind of user to its array index, so the two must change together. What came from
 * the provider's metadata is written only on request, and the reader keeps the login address and
 * claims it holds when their elements are absent. The group filters also have a one-line text
 * form, made by VersTexte and parsed by DepuisTexte.
 */
#include "delegation/param_auth_ws_fed.h"

#include "foundation/network/codage_url.h"
#include "foundation/text/chaines.h"
#include "foundation/values/texte_en_entier.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QtDebug>

#include <algorithm>

namespace orvane {

// The position here is the index into FiltresGroupes for both the writer and the reader: index 2
// pairs "FiltresEleves" with FiltresGroupes.at(2). Moving or respelling an entry makes filters
// already stored land on another kind of user or go unread.
const std::array<QString, 8> kElementsFiltresGroupes = {u"FiltresInconnu"_qs,
                                                        u"FiltresProfesseurs"_qs,
                                                        u"FiltresEleves"_qs,
                                                        u"FiltresParents"_qs,
                                                        u"FiltresMaitresDeStage"_qs,
                                                        u"FiltresInspecteurs"_qs,
                                                        u"FiltresPersonnelsAdministratifs"_qs,
                                                        u"FiltresPersonnelsTechinques"_qs};

namespace {

const QString kVersion = u"Version"_qs;
const QString kURLMetadataServeur = u"URLMetadataServeur"_qs;
const QString kEmpreinteSHA1 = u"EmpreinteSHA1"_qs;
const QString kEntityId = u"EntityId"_qs;
const QString kRechercheParIdentite = u"RechercheParIdentite"_qs;
const QString kLoginDirect = u"LoginDirect"_qs;
const QString kAccesInvite = u"AccesInvite"_qs;
const QString kLoginDirectToutLeTemps = u"LoginDirectToutLeTemps"_qs;
const QString kLoginDirectPasDeReponse = u"LoginDirectPasDeReponse"_qs;
const QString kCorrespondances = u"Correspondances"_qs;
const QString kAttribut = u"Attribut"_qs;
const QString kType = u"Type"_qs;
const QString kValeur = u"Valeur"_qs;
const QString kUrlLogin = u"UrlLogin"_qs;
const QString kClaim = u"Claim"_qs;
const QString kUri = u"Uri"_qs;
const QString kDescription = u"Description"_qs;

constexpr int32_t kVersionFormat = 1;

}  // namespace

QString TypeFiltreValeursAttributWsFed::VersTexte() const { return Valeurs.join(u';'); }

// For example " prof ;eleve;;prof" splits into four pieces, loses the empty one and the blanks,
// and ends as "eleve", "prof". Text that VersTexte made from an unsorted list comes back sorted.
TypeFiltreValeursAttributWsFed TypeFiltreValeursAttributWsFed::DepuisTexte(const QString& texte) {
  TypeFiltreValeursAttributWsFed filtre;
  for (const QStringView piece : QStringView(texte).split(u';')) {
    const QStringView valeur = ElaguerBlancsEtControles(piece);
    if (!valeur.isEmpty()) filtre.Valeurs.append(valeur.toString());
  }
  // Equality of filters compares the lists in order, so sorting makes two texts that name the same
  // values in another order equal. The comparison is case-sensitive: "Prof" and "prof" stay two
  // values.
  filtre.Valeurs.sort(Qt::CaseSensitive);
  filtre.Valeurs.removeDuplicates();
  return filtre;
}

void TypeParamAuthWsFed::SerialiserDansXml(const TNoeudDom& noeud, bool avecDonneesMetaDataServeur) const {
  TXMLUtils::AjouterNoeudInt(noeud, kVersion, kVersionFormat);
  TXMLUtils::AjouterNoeudTexte(noeud, kURLMetadataServeur, URLMetadataServeur);
  TXMLUtils::AjouterNoeudBool(noeud, kRechercheParIdentite, RechercheParIdentite);
  TXMLUtils::AjouterNoeudBool(noeud, kLoginDirect, LoginDirect);
  TXMLUtils::AjouterNoeudBool(noeud, kAccesInvite, AccesInviteSansWsFed);
  TXMLUtils::AjouterNoeudBool(noeud, kLoginDirectToutLeTemps, DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(noeud, kLoginDirectPasDeReponse, DirectPasDeReponse);
  const TNoeudDom correspondances = TXMLUtils::AjouterNoeudFils(noeud, kCorrespondances);
  // The array index is stored as "Type", so a mapping at index 2 is written with Type 2 and read
  // back into index 2. The order of the enumeration is thus part of the stored format.
  for (size_t piece = 0; piece < NamespacesAttributs.size(); ++piece) {
    if (NamespacesAttributs.at(piece).isEmpty()) continue;
    const TNoeudDom attribut = TXMLUtils::AjouterNoeudTexte(correspondances, kAttribut, NamespacesAttributs.at(piece));
    TXMLUtils::AffecterAttribut(attribut, kType, QString::number(piece));
  }
  for (size_t profil = 0; profil < FiltresGroupes.size(); ++profil) {
    const QStringList& valeurs = FiltresGroupes.at(profil).Valeurs;
    if (valeurs.isEmpty()) continue;
    const TNoeudDom filtre = TXMLUtils::AjouterNoeudFils(noeud, kElementsFiltresGroupes.at(profil));
    for (const QString& valeur : valeurs) TXMLUtils::AjouterNoeudTexte(filtre, kValeur, valeur);
  }
  if (!avecDonneesMetaDataServeur) return;
  TXMLUtils::AjouterNoeudTexte(noeud, kUrlLogin, UrlLogin);
  for (const TypeClaim& claim : Claims) {
    const TNoeudDom element = TXMLUtils::AjouterNoeudFils(noeud, kClaim);
    TXMLUtils::AjouterNoeudTexte(element, kUri, claim.Uri);
    TXMLUtils::AjouterNoeudTexte(element, kDescription, claim.Description);
  }
}

void TypeParamAuthWsFed::DeserialiserDepuisXml(const TNoeudDom& noeud) {
  URLMetadataServeur = TXMLUtils::ValeurTexte(noeud, kURLMetadataServeur, QString());
  FEmpreinteSHA1Chiffrement = TXMLUtils::ValeurTexte(noeud, kEmpreinteSHA1, QString());
  RechercheParIdentite = TXMLUtils::ValeurBool(noeud, kRechercheParIdentite, false);
  LoginDirect = TXMLUtils::ValeurBool(noeud, kLoginDirect, false);
  AccesInviteSansWsFed = TXMLUtils::ValeurBool(noeud, kAccesInvite, false);
  DirectToutLeTemps = TXMLUtils::ValeurBool(noeud, kLoginDirectToutLeTemps, false);
  DirectPasDeReponse = TXMLUtils::ValeurBool(noeud, kLoginDirectPasDeReponse, false);
  FEntityId = TXMLUtils::ValeurTexte(noeud, kEntityId, QString());
  for (const TNoeudDom& attribut : SelectionnerNoeuds(noeud, kCorrespondances + u'/' + kAttribut)) {
    const int32_t piece = TexteEnEntier32(TXMLUtils::ValeurAttribut(attribut, kType));
    // Six pieces make 0 to 5 valid: 6 or -1 is traced and skipped, and the remaining attributes
    // are still read. When a Type occurs twice, the later text wins.
    if (piece < 0 || static_cast<size_t>(piece) >= NamespacesAttributs.size()) {
      qWarning().noquote() << "TypeParamAuthWsFed : Type d'attribut ignoré :" << piece;
      continue;
    }
    NamespacesAttributs.at(static_cast<size_t>(piece)) = TXMLUtils::ValeurTexte(attribut, QString(), QString());
  }
  // All eight filters are replaced, absent ones by an empty list. Values are kept as stored,
  // neither trimmed nor sorted as in DepuisTexte, so their order counts in later comparisons.
  for (size_t profil = 0; profil < FiltresGroupes.size(); ++profil) {
    QStringList valeurs;
    for (const TNoeudDom& texte :
         SelectionnerNoeuds(noeud, kElementsFiltresGroupes.at(profil) + u'/' + kValeur + u"/text ()"_qs))
      valeurs.append(texte.nodeValue());
    FiltresGroupes.at(profil).Valeurs = valeurs;
  }
  if (const TNoeudDom urlLogin = SelectionnerNoeud(noeud, kUrlLogin))
    UrlLogin = TXMLUtils::ValeurTexte(urlLogin, QString(), QString());
  const TListeNoeudsDom claims = SelectionnerNoeuds(noeud, kClaim);
  // No claim at all is taken as metadata not sent, so the list held survives; an empty list that
  // was written out therefore does not clear it on reading.
  if (claims.length() == 0) return;
  Claims.clear();
  for (const TNoeudDom& claim : claims)
    Claims.append(TypeClaim{TXMLUtils::ValeurTexte(claim, kUri, QString()),
                            TXMLUtils::ValeurTexte(claim, kDescription, QString())});
}

QString TypeParamAuthWsFed::GetUrlFederationMetadata(const QString& urlPublique) const {
  return CombinerUrl(urlPublique, u"/FederationMetadata/2007-06/FederationMetadata.xml"_qs);
}

// A base ending in "/ent" and one ending in "/ent/" both give "/ent/?login=true"; an empty base
// gives "/?login=true".
QString TypeParamAuthWsFed::GetUrlLoginDirect(const QString& urlPublique) const {
  return urlPublique + (urlPublique.endsWith(u'/') ? QString() : u"/"_qs) + u"?login=true"_qs;
}

bool operator==(const TypeParamAuthWsFed& a, const TypeParamAuthWsFed& b) {
  const auto memeClaim = [](const TypeClaim& x, const TypeClaim& y) {
    return x.Uri == y.Uri && x.Description == y.Description;
  };
  // The fields are listed by hand, so a new one takes part only once added here. The fingerprint
  // and entity identifier count although SerialiserDansXml does not write them: a value holding
  // them differs from a fresh one read back from its own XML.
  return a.FEmpreinteSHA1Chiffrement == b.FEmpreinteSHA1Chiffrement && a.FEntityId == b.FEntityId &&
         a.RechercheParIdentite == b.RechercheParIdentite && a.LoginDirect == b.LoginDirect &&
         a.DirectToutLeTemps == b.DirectToutLeTemps && a.DirectPasDeReponse == b.DirectPasDeReponse &&
         a.AccesInviteSansWsFed == b.AccesInviteSansWsFed && a.NamespacesAttributs == b.NamespacesAttributs &&
         std::ranges::equal(a.Claims, b.Claims, memeClaim) && a.FiltresGroupes == b.FiltresGroupes &&
         a.URLMetadataServeur == b.URLMetadataServeur && a.UrlLogin == b.UrlLogin;
}

}  // namespace orvane
