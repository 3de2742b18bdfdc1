#include "delegation/parametres_delegation_cas.h"

#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

const QString kRacineSerialisee = u"Cas"_qs;

// Every value of a is among b's, and both hold as many.
bool MemesValeurs(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (const QString& valeur : a)
    if (!b.contains(valeur)) return false;
  return true;
}

bool MemesRecords(const TypeParamAuthCas& a, const TypeParamAuthCas& b) {
  if (a.IDModeleConfig != b.IDModeleConfig || a.ModelePersonnalisee != b.ModelePersonnalisee ||
      a.LoginDirect != b.LoginDirect || a.AccesInviteSansCAS != b.AccesInviteSansCAS ||
      a.DirectToutLeTemps != b.DirectToutLeTemps || a.DirectPasDeReponse != b.DirectPasDeReponse ||
      a.ConfigStandard != b.ConfigStandard || a.UrlServeurCas != b.UrlServeurCas || a.UrlLoginCas != b.UrlLoginCas ||
      a.UrlValidationCas != b.UrlValidationCas || a.ModePremiereConnexion != b.ModePremiereConnexion ||
      a.UtiliserAttributLogin != b.UtiliserAttributLogin || a.IdentifiantIntegrateur != b.IdentifiantIntegrateur ||
      a.ActiverEMail != b.ActiverEMail || a.AdresseEMail != b.AdresseEMail || a.NomsAttributs != b.NomsAttributs ||
      !(a.ErreursAEnvoyer == b.ErreursAEnvoyer))
    return false;
  for (size_t i = 0; i < a.FiltresCategories.size(); ++i)
    if (!MemesValeurs(a.FiltresCategories.at(i).Valeurs, b.FiltresCategories.at(i).Valeurs)) return false;
  return true;
}

}  // namespace

TParametresDelegationCas::TParametresDelegationCas(bool liberationAuto, IAccesseurEspacesModesDeLogin* AAccesseur)
    : TParametresDelegationAuthentification(liberationAuto, TypeDelegationAuthentification::daCAS, AAccesseur) {
  ParamAuthCas.Initialiser();
}

void TParametresDelegationCas::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationCas>(AMetaInfoClasse);
}

bool TParametresDelegationCas::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresDelegationAuthentificationCAS>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationCas::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(kRacineSerialisee);
  ParamAuthCas.SerialiserDansXml(document.documentElement());
  AFormateur->EcrireChaine(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationCas::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  const TDocumentDom document = TXMLUtils::DocumentDepuisChaine(AFormateur->LireChaine());
  ParamAuthCas.DeserialiserDepuisXml(document.documentElement(), nullptr);
}

void TParametresDelegationCas::SerialiserDansXml(const TNoeudDom& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::SerialiserDansXml(ANoeud, AComplet);
  if (AComplet) ParamAuthCas.SerialiserDansXml(ANoeud);
}

bool TParametresDelegationCas::DeserialiserDepuisXml(const TNoeudDom& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(ANoeud, AVersion);
  ParamAuthCas.DeserialiserDepuisXml(ANoeud, nullptr);
  if (AVersion == 2) SetActif(TXMLUtils::ValeurBool(ANoeud, u"ActiverAuth"_qs, false));
  return resultat;
}

bool TParametresDelegationCas::VerifierMemesParametres(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::VerifierMemesParametres(AAutre);
  return MemesRecords(ParamAuthCas, As<IParametresDelegationAuthentificationCAS>(AAutre)->GetParamAuthCas());
}

bool TParametresDelegationCas::ConcerneMemeServeur(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::ConcerneMemeServeur(AAutre)) return false;
  const TypeParamAuthCas autre = As<IParametresDelegationAuthentificationCAS>(AAutre)->GetParamAuthCas();
  if (ParamAuthCas.ConfigStandard) return autre.ConfigStandard && autre.UrlServeurCas == ParamAuthCas.UrlServeurCas;
  return !autre.ConfigStandard && autre.UrlLoginCas == ParamAuthCas.UrlLoginCas &&
         autre.UrlValidationCas == ParamAuthCas.UrlValidationCas;
}

void TParametresDelegationCas::Assigner(IParametresDelegationAuthentification* AAutre) {
  ParamAuthCas = As<IParametresDelegationAuthentificationCAS>(AAutre)->GetParamAuthCas();
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationCas::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  return TInstanciateurParametresDelegationAuthentification::Instancier(
      AIdParametres, ANom.isEmpty() ? u"CAS"_qs : ANom, AIdSourceIdentifiant);
}

}  // namespace orvane
