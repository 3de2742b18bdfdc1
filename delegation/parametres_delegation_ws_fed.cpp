#include "delegation/parametres_delegation_ws_fed.h"

#include "delegation/decorateur_parametres_delegation_authentification.h"
#include "delegation/interpreteur_metadata_ws_fed.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

const QString kFormatFichierMetadataWsFed = u"federationmetadata_%s.xml"_qs;
const QString kRacineSerialisee = u"WsFed"_qs;
const QString kActif = u"Actif"_qs;

// Every value of a is among b's, and both hold as many.
bool MemesValeurs(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (const QString& valeur : a)
    if (!b.contains(valeur)) return false;
  return true;
}

}  // namespace

TParametresDelegationWsFed::TParametresDelegationWsFed(bool liberationAuto, IAccesseurEspacesModesDeLogin* AAccesseur)
    : TParametresDelegationWsFed(liberationAuto, TGUID{}, QString(), TGUID{}, AAccesseur, nullptr, nullptr, nullptr) {}

TParametresDelegationWsFed::TParametresDelegationWsFed(bool liberationAuto, const TGUID& AIdParametres,
                                                       const QString& ANom, const TGUID& AIdSourceIdentifiant,
                                                       IAccesseurEspacesModesDeLogin* AAccesseur,
                                                       IFournisseurEmplacementMetadata* AFournisseurEmplacement,
                                                       IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                       IFournisseurAdressesService* AFournisseurAdresses)
    : TParametresDelegationMetadata(liberationAuto, TypeDelegationAuthentification::daWsFed, AIdParametres, ANom,
                                    AIdSourceIdentifiant, AAccesseur, AFournisseurEmplacement, AGestionnaireFichiers,
                                    AFournisseurAdresses, kFormatFichierMetadataWsFed) {
  AbonnerMetadata();
}

void TParametresDelegationWsFed::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationWsFed>(AMetaInfoClasse);
}

bool TParametresDelegationWsFed::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAlimentationMetadata, IParametresDelegationAuthentificationWsFed>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationWsFed::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(kRacineSerialisee);
  FParamAuthWsFed.SerialiserDansXml(document.documentElement(), false);
  AFormateur->EcrireChaine(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationWsFed::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  const TDocumentDom document = TXMLUtils::DocumentDepuisChaine(AFormateur->LireChaine());
  FParamAuthWsFed.DeserialiserDepuisXml(document.documentElement());
}

void TParametresDelegationWsFed::SerialiserDansXml(const TNoeudDom& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::SerialiserDansXml(ANoeud, AComplet);
  if (AComplet) FParamAuthWsFed.SerialiserDansXml(ANoeud, false);
}

bool TParametresDelegationWsFed::DeserialiserDepuisXml(const TNoeudDom& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(ANoeud, AVersion);
  FParamAuthWsFed.DeserialiserDepuisXml(ANoeud);
  if (AVersion == 2) SetActif(TXMLUtils::ValeurBool(ANoeud, kActif, false));
  if (!FParamAuthWsFed.FEntityId.isEmpty()) {
    // A second reading updates the decoration attached by the first.
    if (const IPtr<IDecorationParametresAvecEntityId> decoration =
            Interroger<IDecorationParametresAvecEntityId>(static_cast<IParametresDelegationAuthentification*>(this))) {
      decoration->SetEntityId(FParamAuthWsFed.FEntityId);
    } else {
      AjouterDecoration(IDecorationParametresAvecEntityId::IID,
                        Creer<TDecorationParametresAvecEntityId>(FParamAuthWsFed.FEntityId));
    }
  }
  if (!FParamAuthWsFed.URLMetadataServeur.isEmpty() && FGestionnaireFichiers) {
    FGestionnaireFichiers->AffecterAdresse(GetId(), FParamAuthWsFed.URLMetadataServeur);
    FFichierMetadata = FGestionnaireFichiers->GetCheminFichier(GetId());
    if (!FFichierMetadata.isEmpty()) InterpreterMetadata();
  }
  return resultat;
}

bool TParametresDelegationWsFed::GetLoginDirect() {
  return FParamAuthWsFed.LoginDirect && FParamAuthWsFed.DirectToutLeTemps;
}

bool TParametresDelegationWsFed::VerifierMemesParametres(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::VerifierMemesParametres(AAutre);
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(AAutre);
  if (!autre) return false;
  const TypeParamAuthWsFed a = FParamAuthWsFed;
  const TypeParamAuthWsFed b = autre->GetParamAuthWsFed();
  if (a.RechercheParIdentite != b.RechercheParIdentite || a.LoginDirect != b.LoginDirect ||
      a.DirectToutLeTemps != b.DirectToutLeTemps || a.DirectPasDeReponse != b.DirectPasDeReponse ||
      a.AccesInviteSansWsFed != b.AccesInviteSansWsFed || a.URLMetadataServeur != b.URLMetadataServeur ||
      a.NamespacesAttributs != b.NamespacesAttributs)
    return false;
  for (size_t profil = 0; profil < a.FiltresGroupes.size(); ++profil)
    if (!MemesValeurs(a.FiltresGroupes.at(profil).Valeurs, b.FiltresGroupes.at(profil).Valeurs)) return false;
  return true;
}

bool TParametresDelegationWsFed::ConcerneMemeServeur(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::ConcerneMemeServeur(AAutre)) return false;
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(AAutre);
  return autre && autre->GetParamAuthWsFed().URLMetadataServeur == FParamAuthWsFed.URLMetadataServeur;
}

void TParametresDelegationWsFed::Assigner(IParametresDelegationAuthentification* AAutre) {
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(AAutre);
  if (!autre) return;
  EnregistrerMetadata();
  FParamAuthWsFed = autre->GetParamAuthWsFed();
  FFichierMetadata = RafraichirCopieMetadata(FGestionnaireFichiers.get(), GetId(), FParamAuthWsFed.URLMetadataServeur);
  InterpreterMetadata();
}

bool TParametresDelegationWsFed::SupprimerFichierMetadata() {
  if (FGestionnaireFichiers) FGestionnaireFichiers->OublierFichier(GetId());
  return !FFichierMetadata.isEmpty() && plateforme::SupprimerFichier(FFichierMetadata);
}

void TParametresDelegationWsFed::SetParamAuthWsFed(const TypeParamAuthWsFed& AParamAuthWsFed) {
  if (AParamAuthWsFed.URLMetadataServeur != FParamAuthWsFed.URLMetadataServeur)
    ChangerAdresse(AParamAuthWsFed.URLMetadataServeur);
  FParamAuthWsFed = AParamAuthWsFed;
  if (FParamAuthWsFed.URLMetadataServeur.isEmpty()) {
    FFichierMetadata.clear();
    InterpreterMetadata();
  }
}

void TParametresDelegationWsFed::InterpreterMetadata() {
  TInterpreteurMetadataWsFed::TResultatInterpretation resultat =
      TInterpreteurMetadataWsFed::Interpreter(FFichierMetadata, FParamAuthWsFed.URLMetadataServeur);
  FParamAuthWsFed.UrlLogin = resultat.ParamAuthWsFed.UrlLogin;
  FParamAuthWsFed.Claims = std::move(resultat.ParamAuthWsFed.Claims);
  FStatutContactServeur = resultat.ServeurWsFedContacte;
  FStatutInterprete = resultat.ServeurWsFedContacte;
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

void TParametresDelegationWsFed::AlimenterMetadata(const TNoeudDom& ANoeudPere, ICertificat* ACertificat) {
  const QString federation = QString::fromUtf16(kNsFederation);
  const QString instance = QString::fromUtf16(kNsSchemaInstance);
  const QString adressage = QString::fromUtf16(kNsAdressage);
  const QString autorisation = QString::fromUtf16(kNsAutorisation);
  const QString fed = QString::fromUtf16(kPrefixeFederation);
  const QString a = QString::fromUtf16(kPrefixeAdressage);
  const QString auth = QString::fromUtf16(kPrefixeAutorisation);
  const TNoeudDom role =
      TXMLUtils::AjouterNoeudFilsNS(ANoeudPere, QString::fromUtf16(kNsMetadata), u"RoleDescriptor"_qs);
  AffecterAttributNamespace(role, instance, QString::fromUtf16(kPrefixeSchemaInstance) + u":type"_qs,
                            fed + u":ApplicationServiceType"_qs);
  TXMLUtils::AffecterAttribut(role, u"xmlns:"_qs + fed, federation);
  TXMLUtils::AffecterAttribut(role, u"protocolSupportEnumeration"_qs, federation);
  // The xsi prefix is declared by the namespaced attribute itself.
  // An element made with a prefix carries the declaration of its prefix.
  for (const QString& adresse :
       AdressesService(static_cast<IParametresDelegationAuthentificationWsFed*>(this), FFournisseurAdresses.get())) {
    const TNoeudDom point = TXMLUtils::AjouterNoeudFilsNS(role, federation, fed + u":PassiveRequestorEndpoint"_qs);
    const TNoeudDom reference = TXMLUtils::AjouterNoeudFilsNS(point, adressage, a + u":EndpointReference"_qs);
    TXMLUtils::AffecterTexte(TXMLUtils::AjouterNoeudFilsNS(reference, adressage, a + u":Address"_qs), adresse);
  }
  if (ACertificat) AjouterDescripteurCleChiffrement(role, ACertificat);
  const TNoeudDom demandes = TXMLUtils::AjouterNoeudFilsNS(role, federation, fed + u":ClaimTypesRequested"_qs);
  for (const QString& uri : FParamAuthWsFed.NamespacesAttributs) {
    if (uri.isEmpty()) continue;
    const TNoeudDom claim = TXMLUtils::AjouterNoeudFilsNS(demandes, autorisation, auth + u":ClaimType"_qs);
    TXMLUtils::AffecterAttribut(claim, u"Uri"_qs, uri);
    TXMLUtils::AffecterAttribut(claim, u"Optional"_qs, u"true"_qs);
  }
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationWsFed::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const TServicesClasseMetadata& services = TParametresDelegationWsFed::ServicesClasse();
  const IPtr<IFournisseurAdressesService> adresses = GetFournisseurAdresses();
  return IPtr<IParametresDelegationAuthentification>(Creer<TParametresDelegationWsFed>(
      true, AIdParametres, ANom.isEmpty() ? u"ADFS"_qs : ANom, AIdSourceIdentifiant, AccesseurEspaces(),
      services.FournisseurEmplacement.get(), services.GestionnaireFichiers.get(), adresses.get()));
}

}  // namespace orvane
