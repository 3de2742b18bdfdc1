#include "delegation/parametres_delegation_saml.h"

#include "delegation/interpreteur_metadata_saml.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

const QString kFormatFichierMetadata = u"saml_%s.xml"_qs;
const QString kURLMetadataServeur = u"URLMetadataServeur"_qs;
const QString kLoginDirect = u"LoginDirect"_qs;
const QString kLoginDirectToutLeTemps = u"LoginDirectToutLeTemps"_qs;
const QString kLoginDirectPasDeReponse = u"LoginDirectPasDeReponse"_qs;
const QString kIdentifiantUnique = u"IdentifiantUnique"_qs;
const QString kAccesInvite = u"AccesInvite"_qs;

const QString kBindingRedirect = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect"_qs;
const QString kBindingPost = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST"_qs;

}  // namespace

TParametresDelegationSaml::TParametresDelegationSaml(bool liberationAuto, IAccesseurEspacesModesDeLogin* AAccesseur)
    : TParametresDelegationSaml(liberationAuto, TGUID{}, QString(), TGUID{}, AAccesseur, nullptr, nullptr, nullptr) {}

TParametresDelegationSaml::TParametresDelegationSaml(bool liberationAuto, const TGUID& AIdParametres,
                                                     const QString& ANom, const TGUID& AIdSourceIdentifiant,
                                                     IAccesseurEspacesModesDeLogin* AAccesseur,
                                                     IFournisseurEmplacementMetadata* AFournisseurEmplacement,
                                                     IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                     IFournisseurAdressesService* AFournisseurAdresses)
    : TParametresDelegationMetadata(liberationAuto, TypeDelegationAuthentification::daSAML, AIdParametres, ANom,
                                    AIdSourceIdentifiant, AAccesseur, AFournisseurEmplacement, AGestionnaireFichiers,
                                    AFournisseurAdresses, kFormatFichierMetadata) {
  AbonnerMetadata();
}

void TParametresDelegationSaml::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationSaml>(AMetaInfoClasse);
}

bool TParametresDelegationSaml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAlimentationMetadata, IParametresDelegationAuthentificationSaml>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationSaml::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FURLMetadataServeur);
  AFormateur->EcrireChaine(FUrlLogin);
  AFormateur->EcrireChaine(FIdentifiantUnique);
  AFormateur->EcrireBooleen(FLoginDirect);
  AFormateur->EcrireBooleen(FLoginDirectToutLeTemps);
  AFormateur->EcrireBooleen(FLoginDirectPasDeReponse);
  AFormateur->EcrireBooleen(FAccesInvite);
}

void TParametresDelegationSaml::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FURLMetadataServeur = AFormateur->LireChaine();
  FUrlLogin = AFormateur->LireChaine();
  FIdentifiantUnique = AFormateur->LireChaine();
  FLoginDirect = AFormateur->LireBooleen();
  FLoginDirectToutLeTemps = AFormateur->LireBooleen();
  FLoginDirectPasDeReponse = AFormateur->LireBooleen();
  FAccesInvite = AFormateur->LireBooleen();
}

void TParametresDelegationSaml::SerialiserDansXml(const TNoeudDom& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::SerialiserDansXml(ANoeud, AComplet);
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, kURLMetadataServeur, FURLMetadataServeur);
  TXMLUtils::AjouterNoeudBool(ANoeud, kLoginDirect, FLoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeud, kLoginDirectToutLeTemps, FLoginDirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, kLoginDirectPasDeReponse, FLoginDirectPasDeReponse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, kIdentifiantUnique, FIdentifiantUnique);
  TXMLUtils::AjouterNoeudBool(ANoeud, kAccesInvite, FAccesInvite);
}

bool TParametresDelegationSaml::DeserialiserDepuisXml(const TNoeudDom& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(ANoeud, AVersion);
  FURLMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, kURLMetadataServeur, QString());
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, kLoginDirect, false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, kLoginDirectToutLeTemps, false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, kLoginDirectPasDeReponse, false);
  FAccesInvite = TXMLUtils::ValeurBool(ANoeud, kAccesInvite, false);
  FIdentifiantUnique = TXMLUtils::ValeurTexte(ANoeud, kIdentifiantUnique, QString());
  if (!FURLMetadataServeur.isEmpty() && FGestionnaireFichiers) {
    FGestionnaireFichiers->AffecterAdresse(GetId(), FURLMetadataServeur);
    FFichierMetadata = FGestionnaireFichiers->GetCheminFichier(GetId());
    if (!FFichierMetadata.isEmpty()) InterpreterMetadata();
  }
  return resultat;
}

void TParametresDelegationSaml::Assigner(IParametresDelegationAuthentification* AAutre) {
  const IPtr<IParametresDelegationAuthentificationSaml> autre =
      Interroger<IParametresDelegationAuthentificationSaml>(AAutre);
  if (!autre) return;
  EnregistrerMetadata();
  FURLMetadataServeur = autre->GetURLMetadataServeur();
  FIdentifiantUnique = autre->GetIdentifiantUnique();
  FLoginDirect = autre->GetAutoriserLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FAccesInvite = autre->GetAccesInviteSansDelegation();
  FFichierMetadata = RafraichirCopieMetadata(FGestionnaireFichiers.get(), GetId(), FURLMetadataServeur);
  InterpreterMetadata();
}

void TParametresDelegationSaml::SetURLMetadataServeur(const QString& AValeur) {
  if (AValeur == FURLMetadataServeur) return;
  ChangerAdresse(AValeur);
  FURLMetadataServeur = AValeur;
  if (AValeur.isEmpty()) {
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
  FStatutInterprete = resultat.ServeurWsFedContacte;
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

void TParametresDelegationSaml::AlimenterMetadata(const TNoeudDom& ANoeudPere, ICertificat* ACertificat) {
  const QString metadata = QString::fromUtf16(kNsMetadata);
  const TNoeudDom descripteur = TXMLUtils::AjouterNoeudFilsNS(ANoeudPere, metadata, u"SPSSODescriptor"_qs);
  TXMLUtils::AffecterAttribut(descripteur, u"protocolSupportEnumeration"_qs, QString::fromUtf16(kProtocoleSaml2));
  TXMLUtils::AffecterAttribut(descripteur, u"WantAssertionsSigned"_qs, u"true"_qs);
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
  if (ACertificat) AjouterDescripteurCleChiffrement(descripteur, ACertificat);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationSaml::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const TServicesClasseMetadata& services = TParametresDelegationSaml::ServicesClasse();
  const IPtr<IFournisseurAdressesService> adresses = GetFournisseurAdresses();
  return IPtr<IParametresDelegationAuthentification>(Creer<TParametresDelegationSaml>(
      true, AIdParametres, ANom, AIdSourceIdentifiant, AccesseurEspaces(), services.FournisseurEmplacement.get(),
      services.GestionnaireFichiers.get(), adresses.get()));
}

}  // namespace orvane
