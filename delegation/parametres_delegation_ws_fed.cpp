/*
 * Keeps the WS-Federation settings of one parameter set in a single record, FParamAuthWsFed, where
 * the stored options sit beside the login address and claims read from the metadata copy. Both
 * storage routes use the record's own XML form, either wrapped in one string for the formatter or
 * written straight into the set's node. InterpreterMetadata overwrites only the metadata part of
 * the record, so the record must be in place before it runs. The comparison methods look at
 * settings rather than at what was read, and AlimenterMetadata publishes the server's role from
 * the service addresses and the requested attributes.
 */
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
  // Order does not count: {x, y} matches {y, x}. The size test is needed because the search goes
  // one way only: without it {x} would match {x, y}.
  if (a.size() != b.size()) return false;
  for (const QString& valeur : a)
    if (!b.contains(valeur)) return false;
  return true;
}

}  // namespace

TParametresDelegationWsFed::TParametresDelegationWsFed(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur)
    : TParametresDelegationWsFed(liberationAuto, TGUID{}, QString(), TGUID{}, accesseur, nullptr, nullptr, nullptr) {}

TParametresDelegationWsFed::TParametresDelegationWsFed(bool liberationAuto, const TGUID& idParametres,
                                                       const QString& nom, const TGUID& idSourceIdentifiant,
                                                       IAccesseurEspacesModesDeLogin* accesseurParam,
                                                       IFournisseurEmplacementMetadata* fournisseurEmplacement,
                                                       IGestionnaireMiseAjourFichiers* gestionnaireFichiers,
                                                       IFournisseurAdressesService* fournisseurAdresses)
    : TParametresDelegationMetadata(liberationAuto, TypeDelegationAuthentification::daWsFed, idParametres, nom,
                                    idSourceIdentifiant, accesseurParam, fournisseurEmplacement, gestionnaireFichiers,
                                    fournisseurAdresses, kFormatFichierMetadataWsFed) {
  // Comes last, once FParamAuthWsFed exists, because a notice from the manager can lead to
  // InterpreterMetadata, which writes into that record.
  AbonnerMetadata();
}

void TParametresDelegationWsFed::DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse) {
  AjouterInstanciateur<TInstanciateurParametresDelegationWsFed>(metaInfoClasse);
}

bool TParametresDelegationWsFed::GetInterface(const TGUID& iid, void** objet) {
  // The interfaces added by this class are tried first; the base is asked only when neither
  // matches.
  return RepondreInterfaces<IAlimentationMetadata, IParametresDelegationAuthentificationWsFed>(this, iid, objet) ||
         TParametresDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresDelegationWsFed::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TParametresDelegationAuthentification::Serialiser(formateur, format);
  // The whole record takes one string in the stream, so its fields are found by name inside the
  // XML, and only the string itself has a fixed position after the base's values.
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(kRacineSerialisee);
  FParamAuthWsFed.SerialiserDansXml(document.documentElement(), false);
  formateur->EcrireChaine(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationWsFed::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TParametresDelegationAuthentification::Deserialiser(formateur, format);
  const TDocumentDom document = TXMLUtils::DocumentDepuisChaine(formateur->LireChaine());
  // The root element is taken without a check of its name. The manager is not told of the address
  // and no copy is read here.
  FParamAuthWsFed.DeserialiserDepuisXml(document.documentElement());
}

void TParametresDelegationWsFed::SerialiserDansXml(const TNoeudDom& noeud, bool complet) {
  TParametresDelegationAuthentification::SerialiserDansXml(noeud, complet);
  // Same record form as in Serialiser, but without the WsFed root: its content lands directly in
  // the set's node, where DeserialiserDepuisXml looks for it.
  if (complet) FParamAuthWsFed.SerialiserDansXml(noeud, false);
}

bool TParametresDelegationWsFed::DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) {
  const bool resultat = TParametresDelegationAuthentification::DeserialiserDepuisXml(noeud, version);
  FParamAuthWsFed.DeserialiserDepuisXml(noeud);
  // Only version 2 takes the active flag from an Actif child here, and a missing child means
  // inactive. It follows the base's reading so that it has the last word; in other versions the
  // flag stays as that reading left it.
  if (version == 2) SetActif(TXMLUtils::ValeurBool(noeud, kActif, false));
  // The entity id is offered to callers as a decoration: they query the set itself for
  // IDecorationParametresAvecEntityId. With no entity id in the document, none is attached.
  if (!FParamAuthWsFed.FEntityId.isEmpty()) {
    // A second reading updates the decoration attached by the first.
    if (const IPtr<IDecorationParametresAvecEntityId> decoration =
            Interroger<IDecorationParametresAvecEntityId>(static_cast<IParametresDelegationAuthentification*>(this))) {
      decoration->SetEntityId(FParamAuthWsFed.FEntityId);
    } else {
      // Attached under the IID that the query above uses, which is how a later reading finds this
      // decoration instead of adding a second one.
      AjouterDecoration(IDecorationParametresAvecEntityId::IID,
                        Creer<TDecorationParametresAvecEntityId>(FParamAuthWsFed.FEntityId));
    }
  }
  // Must follow the reading of the record: the interpretation needs its address, and writes
  // UrlLogin and Claims into it, which a later reading of the record could overwrite.
  if (!FParamAuthWsFed.URLMetadataServeur.isEmpty() && FGestionnaireFichiers) {
    FGestionnaireFichiers->AffecterAdresse(GetId(), FParamAuthWsFed.URLMetadataServeur);
    FFichierMetadata = FGestionnaireFichiers->GetCheminFichier(GetId());
    if (!FFichierMetadata.isEmpty()) InterpreterMetadata();
  }
  return resultat;
}

bool TParametresDelegationWsFed::GetLoginDirect() {
  // Both options are required: LoginDirect without DirectToutLeTemps gives false.
  // DirectPasDeReponse has no part in the answer.
  return FParamAuthWsFed.LoginDirect && FParamAuthWsFed.DirectToutLeTemps;
}

bool TParametresDelegationWsFed::VerifierMemesParametres(IParametresDelegationAuthentification* autreParam) {
  TParametresDelegationAuthentification::VerifierMemesParametres(autreParam);
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(autreParam);
  if (!autre) return false;
  const TypeParamAuthWsFed a = FParamAuthWsFed;
  const TypeParamAuthWsFed b = autre->GetParamAuthWsFed();
  // UrlLogin and Claims are not compared, since they come from the metadata: two sets with the
  // same settings stay equal even when only one of them has read its copy.
  if (a.RechercheParIdentite != b.RechercheParIdentite || a.LoginDirect != b.LoginDirect ||
      a.DirectToutLeTemps != b.DirectToutLeTemps || a.DirectPasDeReponse != b.DirectPasDeReponse ||
      a.AccesInviteSansWsFed != b.AccesInviteSansWsFed || a.URLMetadataServeur != b.URLMetadataServeur ||
      a.NamespacesAttributs != b.NamespacesAttributs)
    return false;
  // Filters are matched by profile index, while the order inside a profile is free. {x, y} and {y,
  // x} under profile 0 are equal; the same values under profile 1 on the other side are not.
  for (size_t profil = 0; profil < a.FiltresGroupes.size(); ++profil)
    if (!MemesValeurs(a.FiltresGroupes.at(profil).Valeurs, b.FiltresGroupes.at(profil).Valeurs)) return false;
  return true;
}

bool TParametresDelegationWsFed::ConcerneMemeServeur(IParametresDelegationAuthentification* autreParam) {
  if (!TParametresDelegationAuthentification::ConcerneMemeServeur(autreParam)) return false;
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(autreParam);
  // A set of another protocol gives a nil autre and so false. The addresses are compared as text,
  // so a trailing slash on one side is enough to make two servers differ, while two empty
  // addresses count as the same.
  return autre && autre->GetParamAuthWsFed().URLMetadataServeur == FParamAuthWsFed.URLMetadataServeur;
}

void TParametresDelegationWsFed::Assigner(IParametresDelegationAuthentification* autreParam) {
  const IPtr<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(autreParam);
  if (!autre) return;
  EnregistrerMetadata();
  // Copies the whole record, including the UrlLogin and Claims that the other set had read. The
  // interpretation below then replaces those two from the copy kept under this set's identifier.
  FParamAuthWsFed = autre->GetParamAuthWsFed();
  FFichierMetadata = RafraichirCopieMetadata(FGestionnaireFichiers.get(), GetId(), FParamAuthWsFed.URLMetadataServeur);
  InterpreterMetadata();
}

bool TParametresDelegationWsFed::SupprimerFichierMetadata() {
  // The manager forgets the file before it is deleted, so that it does not go on looking after a
  // copy that is gone. The result tells only of the deletion: it is false when no path was known,
  // even if the manager had an entry to forget.
  if (FGestionnaireFichiers) FGestionnaireFichiers->OublierFichier(GetId());
  return !FFichierMetadata.isEmpty() && plateforme::SupprimerFichier(FFichierMetadata);
}

void TParametresDelegationWsFed::SetParamAuthWsFed(const TypeParamAuthWsFed& paramAuthWsFed) {
  // Has to be tested before the record is replaced, as afterwards the two addresses would always
  // be equal. A change of options alone, such as LoginDirect, does not disturb the manager.
  if (paramAuthWsFed.URLMetadataServeur != FParamAuthWsFed.URLMetadataServeur)
    ChangerAdresse(paramAuthWsFed.URLMetadataServeur);
  FParamAuthWsFed = paramAuthWsFed;
  // Done even if the address was already empty, so that UrlLogin and Claims supplied by the caller
  // give way to the result of an empty reading. With an address, the caller's values stand until
  // the next interpretation.
  if (FParamAuthWsFed.URLMetadataServeur.isEmpty()) {
    FFichierMetadata.clear();
    InterpreterMetadata();
  }
}

void TParametresDelegationWsFed::InterpreterMetadata() {
  TInterpreteurMetadataWsFed::TResultatInterpretation resultat =
      TInterpreteurMetadataWsFed::Interpreter(FFichierMetadata, FParamAuthWsFed.URLMetadataServeur);
  // The interpreter returns a whole record, but only these two fields are taken from it. Assigning
  // all of it would replace the administrator's options, filters and metadata address.
  FParamAuthWsFed.UrlLogin = resultat.ParamAuthWsFed.UrlLogin;
  FParamAuthWsFed.Claims = std::move(resultat.ParamAuthWsFed.Claims);
  FStatutContactServeur = resultat.ServeurWsFedContacte;
  FStatutInterprete = resultat.ServeurWsFedContacte;
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

void TParametresDelegationWsFed::AlimenterMetadata(const TNoeudDom& noeudPere, ICertificat* certificat) {
  const QString federation = QString::fromUtf16(kNsFederation);
  const QString instance = QString::fromUtf16(kNsSchemaInstance);
  const QString adressage = QString::fromUtf16(kNsAdressage);
  const QString autorisation = QString::fromUtf16(kNsAutorisation);
  const QString fed = QString::fromUtf16(kPrefixeFederation);
  const QString a = QString::fromUtf16(kPrefixeAdressage);
  const QString auth = QString::fromUtf16(kPrefixeAutorisation);
  const TNoeudDom role =
      TXMLUtils::AjouterNoeudFilsNS(noeudPere, QString::fromUtf16(kNsMetadata), u"RoleDescriptor"_qs);
  // RoleDescriptor is an abstract type in SAML metadata, so xsi:type has to name the concrete role
  // for a reader to understand the element.
  AffecterAttributNamespace(role, instance, QString::fromUtf16(kPrefixeSchemaInstance) + u":type"_qs,
                            fed + u":ApplicationServiceType"_qs);
  // Declared by hand because the type attribute uses this prefix inside its value, where it is
  // plain text to the XML writer. Without the declaration the type name could not be resolved on
  // the role element.
  TXMLUtils::AffecterAttribut(role, u"xmlns:"_qs + fed, federation);
  TXMLUtils::AffecterAttribut(role, u"protocolSupportEnumeration"_qs, federation);
  // The xsi prefix is declared by the namespaced attribute itself.
  // An element made with a prefix carries the declaration of its prefix.
  for (const QString& adresse :
       AdressesService(static_cast<IParametresDelegationAuthentificationWsFed*>(this), FFournisseurAdresses.get())) {
    // Each address gets its own endpoint holding one reference: two addresses give two
    // PassiveRequestorEndpoint elements, with no index or default mark as in the SAML descriptor.
    const TNoeudDom point = TXMLUtils::AjouterNoeudFilsNS(role, federation, fed + u":PassiveRequestorEndpoint"_qs);
    const TNoeudDom reference = TXMLUtils::AjouterNoeudFilsNS(point, adressage, a + u":EndpointReference"_qs);
    TXMLUtils::AffecterTexte(TXMLUtils::AjouterNoeudFilsNS(reference, adressage, a + u":Address"_qs), adresse);
  }
  if (certificat) AjouterDescripteurCleChiffrement(role, certificat);
  const TNoeudDom demandes = TXMLUtils::AjouterNoeudFilsNS(role, federation, fed + u":ClaimTypesRequested"_qs);
  for (const QString& uri : FParamAuthWsFed.NamespacesAttributs) {
    // Blank entries ask for nothing and would give a ClaimType with an empty Uri. A list holding
    // "", "urn:x" and "" therefore produces one element.
    if (uri.isEmpty()) continue;
    const TNoeudDom claim = TXMLUtils::AjouterNoeudFilsNS(demandes, autorisation, auth + u":ClaimType"_qs);
    TXMLUtils::AffecterAttribut(claim, u"Uri"_qs, uri);
    // Marks the claim as wanted but not required, so a provider that cannot supply it may still
    // answer.
    TXMLUtils::AffecterAttribut(claim, u"Optional"_qs, u"true"_qs);
  }
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationWsFed::Instancier(
    const TGUID& idParametres, const QString& nom, const TGUID& idSourceIdentifiant) {
  const TServicesClasseMetadata& services = TParametresDelegationWsFed::ServicesClasse();
  const IPtr<IFournisseurAdressesService> adresses = GetFournisseurAdresses();
  // An empty name becomes ADFS, so a set made with an identity has a name to show; a given name is
  // kept as it is. The local adresses pointer holds the provider during the construction.
  return IPtr<IParametresDelegationAuthentification>(Creer<TParametresDelegationWsFed>(
      true, idParametres, nom.isEmpty() ? u"ADFS"_qs : nom, idSourceIdentifiant, AccesseurEspaces(),
      services.FournisseurEmplacement.get(), services.GestionnaireFichiers.get(), adresses.get()));
}

}  // namespace orvane
