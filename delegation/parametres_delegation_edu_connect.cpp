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
                                                                 IAccesseurEspacesModesDeLogin* AAccesseur)
    : TParametresDelegationAuthentification(liberationAuto, TypeDelegationAuthentification::daEduConnect, AAccesseur) {}

TParametresDelegationEduConnect::TParametresDelegationEduConnect(bool liberationAuto, const TGUID& AIdParametres,
                                                                 const QString& ANom, const TGUID& AIdSourceIdentifiant,
                                                                 IAccesseurEspacesModesDeLogin* AAccesseur)
    : TParametresDelegationEduConnect(liberationAuto, AAccesseur) {
  TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  FParametresCas =
      Interroger<IParametresDelegationAuthentificationCAS>(TFabriqueDelegationAuthentification::InstancierParametres(
          TypeDelegationAuthentification::daCAS, AIdParametres, ANom, AIdSourceIdentifiant));
  if (!FParametresCas) return;
  TypeParamAuthCas cas = FParametresCas->GetParamAuthCas();
  cas.UrlServeurCas = QString::fromUtf16(OptionsCommunProduits().HubDelegationAuthentification.serveurProduction
                                             ? kUrlHubEduConnectProduction
                                             : kUrlHubEduConnectPreProduction);
  cas.LoginDirect = true;
  FParametresCas->SetParamAuthCas(cas);
}

void TParametresDelegationEduConnect::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationEduConnect>(AMetaInfoClasse);
}

bool TParametresDelegationEduConnect::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresDelegationAuthentificationEduConnect>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationEduConnect::TransmettreSource() {
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(GetIdSourceIdentifiant());
}

void TParametresDelegationEduConnect::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  TransmettreSource();
}

void TParametresDelegationEduConnect::Initialiser(const TGUID& AId, const QString& ANom,
                                                  const TGUID& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  TransmettreSource();
}

void TParametresDelegationEduConnect::SerialiserDansXml(const TNoeudDom& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::SerialiserDansXml(ANoeud, AComplet);
  if (FPilote) TXMLUtils::AjouterNoeudBool(ANoeud, kPilote, true);
  for (const QString& url : FUrlsServiceDeclarees) TXMLUtils::AjouterNoeudTexte(ANoeud, kUrlServiceDeclaree, url);
}

bool TParametresDelegationEduConnect::DeserialiserDepuisXml(const TNoeudDom& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(ANoeud, AVersion);
  FPilote = TXMLUtils::ValeurBool(ANoeud, kPilote, false);
  FUrlsServiceDeclarees.clear();
  for (const TNoeudDom& url : SelectionnerNoeuds(ANoeud, kUrlServiceDeclaree))
    FUrlsServiceDeclarees.append(TXMLUtils::ValeurTexte(url, QString(), QString()));
  return resultat;
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationEduConnect::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  return IPtr<IParametresDelegationAuthentification>(
      Creer<TParametresDelegationEduConnect>(true, AIdParametres, ANom, AIdSourceIdentifiant, AccesseurEspaces()));
}

}  // namespace orvane
