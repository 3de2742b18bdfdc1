/*
 * Wraps an inner CAS set, obtained from the factory, and points it at one of two hub addresses
 * according to the common products options. Only the constructor that receives an identity asks
 * for that inner set; the other leaves FParametresCas null, so code using it has to test it.
 * Initialiser and Deserialiser hand the identifier source on to the inner set once the base has
 * its new value. The pilot flag and declared addresses belong to the outer set and are stored in
 * its XML form alone.
 */
#include "delegation/parametres_delegation_edu_connect.h"

#include "application/parametres/options_orvane.h"
#include "delegation/fabrique_delegation_authentification.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

const QString kPilote = u"Pilote"_qs;
const QString kUrlServiceDeclaree = u"UrlServiceDeclaree"_qs;

}  // namespace

TParametresDelegationEduConnect::TParametresDelegationEduConnect(bool liberationAuto,
                                                                 IAccesseurEspacesModesDeLogin* accesseur)
    : TParametresDelegationAuthentification(liberationAuto, TypeDelegationAuthentification::daEduConnect, accesseur) {}

TParametresDelegationEduConnect::TParametresDelegationEduConnect(bool liberationAuto, const TGUID& idParametres,
                                                                 const QString& nom, const TGUID& idSourceIdentifiant,
                                                                 IAccesseurEspacesModesDeLogin* accesseurParam)
    : TParametresDelegationEduConnect(liberationAuto, accesseurParam) {
  // The qualified call runs the base's version only. The inner set does not exist yet, and it
  // receives the same source directly from the factory call below.
  TParametresDelegationAuthentification::Initialiser(idParametres, nom, idSourceIdentifiant);
  FParametresCas =
      Interroger<IParametresDelegationAuthentificationCAS>(TFabriqueDelegationAuthentification::InstancierParametres(
          TypeDelegationAuthentification::daCAS, idParametres, nom, idSourceIdentifiant));
  // Without an inner set the object is still usable for its common settings, pilot flag and
  // addresses; GetParametresCas then returns null.
  if (!FParametresCas) return;
  // GetParamAuthCas returns a copy, so the changes below reach the inner set only through the
  // final SetParamAuthCas. The record's other fields keep the values the factory gave them.
  TypeParamAuthCas cas = FParametresCas->GetParamAuthCas();
  // The option is read once, at construction: changing serveurProduction later does not move an
  // existing set to the other hub.
  cas.UrlServeurCas = QString::fromUtf16(OptionsCommunProduits().HubDelegationAuthentification.serveurProduction
                                             ? kUrlHubEduConnectProduction
                                             : kUrlHubEduConnectPreProduction);
  cas.LoginDirect = true;
  FParametresCas->SetParamAuthCas(cas);
}

void TParametresDelegationEduConnect::DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationEduConnect>(metaInfoClasse);
}

bool TParametresDelegationEduConnect::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresDelegationAuthentificationEduConnect>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationEduConnect::TransmettreSource() {
  // Reads the source back from the base, so it must be called after the base has been updated;
  // called earlier, it would pass on the old source.
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(GetIdSourceIdentifiant());
}

void TParametresDelegationEduConnect::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TParametresDelegationAuthentification::Deserialiser(formateur, format);
  TransmettreSource();
}

void TParametresDelegationEduConnect::Initialiser(const TGUID& id, const QString& nom,
                                                  const TGUID& idSourceIdentifiant) {
  TParametresDelegationAuthentification::Initialiser(id, nom, idSourceIdentifiant);
  TransmettreSource();
}

void TParametresDelegationEduConnect::SerialiserDansXml(const TNoeudDom& noeud, bool complet) {
  TParametresDelegationAuthentification::SerialiserDansXml(noeud, complet);
  // The flag is written only when true, which is why the reader falls back on false when the
  // element is missing.
  if (FPilote) TXMLUtils::AjouterNoeudBool(noeud, kPilote, true);
  for (const QString& url : FUrlsServiceDeclarees) TXMLUtils::AjouterNoeudTexte(noeud, kUrlServiceDeclaree, url);
}

bool TParametresDelegationEduConnect::DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(noeud, version);
  FPilote = TXMLUtils::ValeurBool(noeud, kPilote, false);
  // Emptied first so that reading twice into the same set replaces the addresses instead of adding
  // to them. With two stored addresses, a second reading still leaves two.
  FUrlsServiceDeclarees.clear();
  for (const TNoeudDom& url : SelectionnerNoeuds(noeud, kUrlServiceDeclaree))
    FUrlsServiceDeclarees.append(TXMLUtils::ValeurTexte(url, QString(), QString()));
  return resultat;
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationEduConnect::Instancier(
    const TGUID& idParametres, const QString& nom, const TGUID& idSourceIdentifiant) {
  // Passes true for liberationAuto and picks the constructor with an identity, the one that asks
  // for the inner CAS set. Unlike the CAS instantiator, it passes an empty name on unchanged.
  return IPtr<IParametresDelegationAuthentification>(
      Creer<TParametresDelegationEduConnect>(true, idParametres, nom, idSourceIdentifiant, AccesseurEspaces()));
}

}  // namespace orvane
