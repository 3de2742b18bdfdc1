/*
 * Adds a single CAS record, ParamAuthCas, to the base parameter set and carries it through
 * storage, comparison and copying. The serialising and XML methods call the base first and handle
 * the record afterwards, so a writer and its reader must keep the same order. Operations that take
 * another set reach its record through the CAS interface and work on the copy that GetParamAuthCas
 * returns. The instantiator at the end only supplies a default name before the base creates the
 * set.
 */
#include "delegation/parametres_delegation_cas.h"

#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

const QString kRacineSerialisee = u"Cas"_qs;

// Every value of a is among b's, and both hold as many.
bool MemesValeurs(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  // Position plays no part: "A, B" matches "B, A". QStringList::contains compares
  // case-sensitively, so "a" does not match "A".
  for (const QString& valeur : a)
    if (!b.contains(valeur)) return false;
  return true;
}

// Compares field by field, so a field added to TypeParamAuthCas must be added here too, or
// VerifierMemesParametres will treat records that differ only in that field as equal. The cheap
// comparisons come first and the filter lists are walked only when those agree.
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
  // Filters are compared category by category: the same value under two different categories does
  // not match, while the order inside one category is ignored.
  for (size_t i = 0; i < a.FiltresCategories.size(); ++i)
    if (!MemesValeurs(a.FiltresCategories.at(i).Valeurs, b.FiltresCategories.at(i).Valeurs)) return false;
  return true;
}

}  // namespace

TParametresDelegationCas::TParametresDelegationCas(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur)
    : TParametresDelegationAuthentification(liberationAuto, TypeDelegationAuthentification::daCAS, accesseur) {
  ParamAuthCas.Initialiser();
}

void TParametresDelegationCas::DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationCas>(metaInfoClasse);
}

bool TParametresDelegationCas::GetInterface(const TGUID& iid, void** objet) {
  // The base is asked only when the CAS interface did not answer, since || stops at the first
  // success.
  return RepondreInterfaces<IParametresDelegationAuthentificationCAS>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationCas::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TParametresDelegationAuthentification::Serialiser(formateur, format);
  // The record is written through the root element, which is a handle on the document, so the text
  // produced below contains it. The whole record travels as one string after the base's values.
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(kRacineSerialisee);
  ParamAuthCas.SerialiserDansXml(document.documentElement());
  formateur->EcrireChaine(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationCas::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TParametresDelegationAuthentification::Deserialiser(formateur, format);
  // Must read exactly one string, right after the base's values, to mirror Serialiser. The root's
  // name is not compared with kRacineSerialisee here.
  const TDocumentDom document = TXMLUtils::DocumentDepuisChaine(formateur->LireChaine());
  ParamAuthCas.DeserialiserDepuisXml(document.documentElement(), nullptr);
}

void TParametresDelegationCas::SerialiserDansXml(const TNoeudDom& noeud, bool complet) {
  TParametresDelegationAuthentification::SerialiserDansXml(noeud, complet);
  // Here the record's elements go straight under noeud, beside the base's, with no "Cas" root
  // around them.
  if (complet) ParamAuthCas.SerialiserDansXml(noeud);
}

bool TParametresDelegationCas::DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(noeud, version);
  ParamAuthCas.DeserialiserDepuisXml(noeud, nullptr);
  // Has to follow the base's reading, because it replaces whatever active state that reading set.
  // Other versions keep the base's result.
  if (version == 2) SetActif(TXMLUtils::ValeurBool(noeud, u"ActiverAuth"_qs, false));
  return resultat;
}

bool TParametresDelegationCas::VerifierMemesParametres(IParametresDelegationAuthentification* autre) {
  // Runs before the cast below so that a set of another protocol is refused first; its return
  // value is not used.
  TParametresDelegationAuthentification::VerifierMemesParametres(autre);
  return MemesRecords(ParamAuthCas, As<IParametresDelegationAuthentificationCAS>(autre)->GetParamAuthCas());
}

bool TParametresDelegationCas::ConcerneMemeServeur(IParametresDelegationAuthentification* autreParam) {
  if (!TParametresDelegationAuthentification::ConcerneMemeServeur(autreParam)) return false;
  const TypeParamAuthCas autre = As<IParametresDelegationAuthentificationCAS>(autreParam)->GetParamAuthCas();
  // The configuration mode decides which addresses count. Two standard sets with equal
  // UrlServeurCas match even if their UrlLoginCas differ, and a standard set never matches a
  // non-standard one. Addresses are compared as plain strings, so a trailing slash is enough to
  // make them different.
  if (ParamAuthCas.ConfigStandard) return autre.ConfigStandard && autre.UrlServeurCas == ParamAuthCas.UrlServeurCas;
  return !autre.ConfigStandard && autre.UrlLoginCas == ParamAuthCas.UrlLoginCas &&
         autre.UrlValidationCas == ParamAuthCas.UrlValidationCas;
}

void TParametresDelegationCas::Assigner(IParametresDelegationAuthentification* autre) {
  // Only the record is replaced: the base's Assigner is not called, so this set keeps its own
  // identity and common settings.
  ParamAuthCas = As<IParametresDelegationAuthentificationCAS>(autre)->GetParamAuthCas();
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationCas::Instancier(
    const TGUID& idParametres, const QString& nom, const TGUID& idSourceIdentifiant) {
  return TInstanciateurParametresDelegationAuthentification::Instancier(idParametres, nom.isEmpty() ? u"CAS"_qs : nom,
                                                                        idSourceIdentifiant);
}

}  // namespace orvane
