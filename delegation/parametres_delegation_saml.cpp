/*
 * Holds the SAML 2 settings of one parameter set and turns the copy of the identity provider's
 * metadata into a login address, claims, a status and signing certificates. The settings are
 * stored by two routes, a positional formatter stream and named XML children. InterpreterMetadata
 * works on FFichierMetadata and FURLMetadataServeur, so XML loading, Assigner and the emptying of
 * the address set both before they call it. AlimenterMetadata goes the other way: it writes the
 * server's own descriptor from the service addresses and does not use the copy.
 */
#include "delegation/parametres_delegation_saml.h"

#include "delegation/interpreteur_metadata_saml.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

const QString kFormatFichierMetadata = u"saml_%s.xml"_qs;
// These names are the stored XML format, shared by the writer and the reader below. With one of
// them renamed, documents already saved would read back as empty or false for that child.
const QString kURLMetadataServeur = u"URLMetadataServeur"_qs;
const QString kLoginDirect = u"LoginDirect"_qs;
const QString kLoginDirectToutLeTemps = u"LoginDirectToutLeTemps"_qs;
const QString kLoginDirectPasDeReponse = u"LoginDirectPasDeReponse"_qs;
const QString kIdentifiantUnique = u"IdentifiantUnique"_qs;
const QString kAccesInvite = u"AccesInvite"_qs;

const QString kBindingRedirect = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect"_qs;
const QString kBindingPost = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST"_qs;

}  // namespace

// The null identifier and the nil services still pass through AbonnerMetadata in the other
// constructor, but they give it nothing to register, so a blank set starts without a copy.
TParametresDelegationSaml::TParametresDelegationSaml(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur)
    : TParametresDelegationSaml(liberationAuto, TGUID{}, QString(), TGUID{}, accesseur, nullptr, nullptr, nullptr) {}

TParametresDelegationSaml::TParametresDelegationSaml(bool liberationAuto, const TGUID& idParametres, const QString& nom,
                                                     const TGUID& idSourceIdentifiant,
                                                     IAccesseurEspacesModesDeLogin* accesseurParam,
                                                     IFournisseurEmplacementMetadata* fournisseurEmplacement,
                                                     IGestionnaireMiseAjourFichiers* gestionnaireFichiers,
                                                     IFournisseurAdressesService* fournisseurAdresses)
    : TParametresDelegationMetadata(liberationAuto, TypeDelegationAuthentification::daSAML, idParametres, nom,
                                    idSourceIdentifiant, accesseurParam, fournisseurEmplacement, gestionnaireFichiers,
                                    fournisseurAdresses, kFormatFichierMetadata) {
  // The base constructor cannot do this itself: while it runs the object is not yet a
  // TParametresDelegationSaml, and a notice leading to InterpreterMetadata would meet a pure
  // virtual method.
  AbonnerMetadata();
}

void TParametresDelegationSaml::DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationSaml>(metaInfoClasse);
}

bool TParametresDelegationSaml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAlimentationMetadata, IParametresDelegationAuthentificationSaml>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationSaml::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The stream carries no names, so Deserialiser must read the same values in the same order.
  // FUrlLogin is written although it comes from the metadata: a set read back has its login
  // address before any copy is interpreted. Claims, status and certificates are not written here.
  TParametresDelegationAuthentification::Serialiser(formateur, format);
  formateur->EcrireChaine(FURLMetadataServeur);
  formateur->EcrireChaine(FUrlLogin);
  formateur->EcrireChaine(FIdentifiantUnique);
  formateur->EcrireBooleen(FLoginDirect);
  formateur->EcrireBooleen(FLoginDirectToutLeTemps);
  formateur->EcrireBooleen(FLoginDirectPasDeReponse);
  formateur->EcrireBooleen(FAccesInvite);
}

void TParametresDelegationSaml::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TParametresDelegationAuthentification::Deserialiser(formateur, format);
  // The field is assigned directly, not through SetURLMetadataServeur, so reading a stream neither
  // hands the address to the manager nor interprets a copy.
  FURLMetadataServeur = formateur->LireChaine();
  FUrlLogin = formateur->LireChaine();
  FIdentifiantUnique = formateur->LireChaine();
  FLoginDirect = formateur->LireBooleen();
  FLoginDirectToutLeTemps = formateur->LireBooleen();
  FLoginDirectPasDeReponse = formateur->LireBooleen();
  FAccesInvite = formateur->LireBooleen();
}

void TParametresDelegationSaml::SerialiserDansXml(const TNoeudDom& noeud, bool complet) {
  TParametresDelegationAuthentification::SerialiserDansXml(noeud, complet);
  // The short form ends with the base's values. The full form leaves out FUrlLogin, which an XML
  // reading gets back from the metadata copy instead.
  if (!complet) return;
  TXMLUtils::AjouterNoeudTexte(noeud, kURLMetadataServeur, FURLMetadataServeur);
  TXMLUtils::AjouterNoeudBool(noeud, kLoginDirect, FLoginDirect);
  TXMLUtils::AjouterNoeudBool(noeud, kLoginDirectToutLeTemps, FLoginDirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(noeud, kLoginDirectPasDeReponse, FLoginDirectPasDeReponse);
  TXMLUtils::AjouterNoeudTexte(noeud, kIdentifiantUnique, FIdentifiantUnique);
  TXMLUtils::AjouterNoeudBool(noeud, kAccesInvite, FAccesInvite);
}

bool TParametresDelegationSaml::DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) {
  // The base's answer is kept for the return value only; the SAML children are read even when it
  // is false.
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(noeud, version);
  FURLMetadataServeur = TXMLUtils::ValeurTexte(noeud, kURLMetadataServeur, QString());
  FLoginDirect = TXMLUtils::ValeurBool(noeud, kLoginDirect, false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(noeud, kLoginDirectToutLeTemps, false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(noeud, kLoginDirectPasDeReponse, false);
  FAccesInvite = TXMLUtils::ValeurBool(noeud, kAccesInvite, false);
  FIdentifiantUnique = TXMLUtils::ValeurTexte(noeud, kIdentifiantUnique, QString());
  // The manager gets the address before it is asked for the path, both under this set's
  // identifier. The call bypasses ChangerAdresse, so this method does not itself set scs_EnCours.
  // With an empty path there is nothing to interpret yet, and the reading is left to the manager's
  // later notice.
  if (!FURLMetadataServeur.isEmpty() && FGestionnaireFichiers) {
    FGestionnaireFichiers->AffecterAdresse(GetId(), FURLMetadataServeur);
    FFichierMetadata = FGestionnaireFichiers->GetCheminFichier(GetId());
    if (!FFichierMetadata.isEmpty()) InterpreterMetadata();
  }
  return resultat;
}

void TParametresDelegationSaml::Assigner(IParametresDelegationAuthentification* autreParam) {
  const IPtr<IParametresDelegationAuthentificationSaml> autre =
      Interroger<IParametresDelegationAuthentificationSaml>(autreParam);
  if (!autre) return;
  // Registration comes before RafraichirCopieMetadata, which works under this set's own
  // identifier, not the source's. Only the address and the options are taken from the other set;
  // the login address, claims and certificates come from this set's own copy.
  EnregistrerMetadata();
  FURLMetadataServeur = autre->GetURLMetadataServeur();
  FIdentifiantUnique = autre->GetIdentifiantUnique();
  FLoginDirect = autre->GetAutoriserLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FAccesInvite = autre->GetAccesInviteSansDelegation();
  FFichierMetadata = RafraichirCopieMetadata(FGestionnaireFichiers.get(), GetId(), FURLMetadataServeur);
  // Runs even when the path is empty, so results read for the former address do not survive the
  // assignment.
  InterpreterMetadata();
}

void TParametresDelegationSaml::SetURLMetadataServeur(const QString& valeur) {
  // Setting the same address again must not start a new check or put a status already reached back
  // to scs_EnCours.
  if (valeur == FURLMetadataServeur) return;
  ChangerAdresse(valeur);
  FURLMetadataServeur = valeur;
  // With a new non-empty address, the results of the last reading stay until the manager answers.
  // An empty address brings no new copy to wait for, so the path is cleared and interpreted at
  // once, which replaces the old login address, claims and certificates.
  if (valeur.isEmpty()) {
    FFichierMetadata.clear();
    InterpreterMetadata();
  }
}

void TParametresDelegationSaml::InterpreterMetadata() {
  TInterpreteurMetadataSaml::TResultatInterpretation resultat =
      TInterpreteurMetadataSaml::Interpreter(FFichierMetadata, FURLMetadataServeur);
  FUrlLogin = resultat.UrlLogin;
  FClaims = std::move(resultat.Claims);
  FStatutContactServeur = resultat.ServeurWsFedContacte;
  // The same status goes into both fields: the first may later become scs_EnCours or scs_Erreur,
  // and this one lets an unchanged copy restore it. ServeurWsFedContacte is the result of the SAML
  // reading here, despite its name.
  FStatutInterprete = resultat.ServeurWsFedContacte;
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

void TParametresDelegationSaml::AlimenterMetadata(const TNoeudDom& noeudPere, ICertificat* certificat) {
  const QString metadata = QString::fromUtf16(kNsMetadata);
  const TNoeudDom descripteur = TXMLUtils::AjouterNoeudFilsNS(noeudPere, metadata, u"SPSSODescriptor"_qs);
  TXMLUtils::AffecterAttribut(descripteur, u"protocolSupportEnumeration"_qs, QString::fromUtf16(kProtocoleSaml2));
  TXMLUtils::AffecterAttribut(descripteur, u"WantAssertionsSigned"_qs, u"true"_qs);
  // Counts across both loops, so that no two services share an index. Two addresses A and B give A
  // Redirect 0 (the default), A POST 1, B Redirect 2 and B POST 3.
  int32_t index = 0;
  for (const QString& adresse :
       AdressesService(static_cast<IParametresDelegationAuthentificationSaml*>(this), FFournisseurAdresses.get())) {
    for (const QString& binding : {kBindingRedirect, kBindingPost}) {
      const TNoeudDom service = TXMLUtils::AjouterNoeudFilsNS(descripteur, metadata, u"AssertionConsumerService"_qs);
      TXMLUtils::AffecterAttribut(service, u"Binding"_qs, binding);
      TXMLUtils::AffecterAttribut(service, u"Location"_qs, adresse);
      TXMLUtils::AffecterAttribut(service, u"index"_qs, QString::number(index));
      TXMLUtils::AffecterAttribut(service, u"isDefault"_qs, index == 0 ? u"true"_qs : u"false"_qs);
      ++index;
    }
  }
  if (certificat) AjouterDescripteurCleChiffrement(descripteur, certificat);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationSaml::Instancier(
    const TGUID& idParametres, const QString& nom, const TGUID& idSourceIdentifiant) {
  const TServicesClasseMetadata& services = TParametresDelegationSaml::ServicesClasse();
  // The local pointer holds the provider while its raw pointer goes through the constructor; the
  // set then keeps it in a counted pointer of its own.
  const IPtr<IFournisseurAdressesService> adresses = GetFournisseurAdresses();
  return IPtr<IParametresDelegationAuthentification>(Creer<TParametresDelegationSaml>(
      true, idParametres, nom, idSourceIdentifiant, AccesseurEspaces(), services.FournisseurEmplacement.get(),
      services.GestionnaireFichiers.get(), adresses.get()));
}

}  // namespace orvane
