/*
 * Mirrors a server's delegation state into arrays indexed by protocol and a flat list of rows, and
 * sends changes as service calls followed by Actualiser, which replaces the mirror wholesale.
 * Factories chosen by protocol turn the received parameter objects into providers, and the
 * commands read the values to send from such providers. The manager can be destroyed while a
 * creation waits, so the result of the wait travels back up and no member is touched once it is
 * false. InstallerDelegationAuthentification has to run first, because the factories and the
 * manager are made through what it registers.
 */
#include "delegation/delegations_authentification.h"

#include "application/messages/message_simple.h"
#include "application/messages/monsieur_fiche.h"
#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "delegation/descriptions_gestion_delegations_authentification.h"
#include "delegation/gestion_delegations_authentification_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/aide_certificat.h"
#include "foundation/systeme/attente.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <map>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// The map is built on first use, so an installation does not depend on the order in which static
// objects are constructed. The reference lets the installer and the later lookups share one map.
std::map<TypeDelegationAuthentification, TCreationFournisseurFrameParametres>& CreationsFournisseursFrames() {
  static std::map<TypeDelegationAuthentification, TCreationFournisseurFrameParametres> creations;
  return creations;
}

// Keeps an index inside the five slots. A protocol of value 3 gives 3, while 7 gives 0, and so
// does a negative value, which becomes huge as a size_t. Such protocols therefore share slot 0
// instead of reading past the array.
size_t Rang(TypeDelegationAuthentification protocole) {
  const auto rang = static_cast<size_t>(protocole);
  return rang < std::tuple_size_v<TypeParProtocole<int>> ? rang : 0;
}

// Runs the action; an exception is shown with its message and goes no further.
template <class Action>
void MontrerErreur(Action action) {
  // An exception leaves the action at the failing statement, so a re-read placed after a service
  // call is skipped when that call fails. Exceptions not derived from Exception pass through.
  try {
    action();
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

// The certificate of the thumbprint in the machine's "MY" store; nil when
// none has it, and for a text that is no thumbprint.
IPtr<ICertificat> CertificatDeEmpreinte(const QString& empreinte) {
  // Only the conversion error becomes nil, so a malformed thumbprint from the server does not
  // abort a refresh; other exceptions still reach the caller.
  try {
    return THlpCertificat::CertificatParEmpreinteSha1(empreinte);
  } catch (const EConvertError&) {
    return nullptr;
  }
}

// The product's information-provider factory of the protocol over the
// settings-form provider that the protocol's installed maker gives (none
// without maker).
template <class TInstanciateur>
TCreationFournisseurDelegation CreationInstanciateur(TypeDelegationAuthentification protocole) {
  // The closure copies the protocol alone and looks the form maker up when it is called. A maker
  // installed or replaced after this registration is thus still taken into account.
  return [protocole](TGestionServeurAdministreServeurVelmo* modele) {
    IPtr<TFournisseurFrameParametresDelegation> frame;
    const auto it = CreationsFournisseursFrames().find(protocole);
    // A place can be missing or hold an empty function, and calling an empty std::function throws,
    // hence both tests. In either case the factory receives a nil form provider.
    if (it != CreationsFournisseursFrames().end() && it->second) frame = it->second(modele, modele->MonsieurFiche());
    return IPtr<IInterface>(
        static_cast<IInstanciateurFournisseurInformationDelegation*>(Creer<TInstanciateur>(modele, frame.get())));
  };
}

// The model hands back a general interface, so the factory interface has to be queried from it.
IPtr<IInstanciateurFournisseurInformationDelegation> InstanciateurDe(TGestionServeurAdministreServeurTremline* modele,
                                                                     uint8_t genre) {
  return Interroger<IInstanciateurFournisseurInformationDelegation>(modele->FournisseurDelegation(genre));
}

}  // namespace

// ---- Settings-form providers

TFournisseurFrameParametresDelegation::TFournisseurFrameParametresDelegation(TypeDelegationAuthentification protocole,
                                                                             TGestionServeurAdministre* modele,
                                                                             IMonsieurFiche* fiches)
    : TObjetInterfacable(true), FProtocole(protocole), FModele(modele), FMonsieurFiche(fiches) {}

// Defined here because the header only forward-declares IMonsieurFiche, and releasing the held
// reference needs the complete type.
TFournisseurFrameParametresDelegation::~TFournisseurFrameParametresDelegation() = default;

IMonsieurFiche* TFournisseurFrameParametresDelegation::MonsieurFiche() const { return FMonsieurFiche.get(); }

bool TFournisseurFrameParametresDelegation::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurFrameConfigurationDelegation>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// The first installation for a protocol creates its entry and returns an empty function. A caller
// can pass the returned maker back later to restore the earlier state.
TCreationFournisseurFrameParametres InstallerCreationFournisseurFrameParametres(
    TypeDelegationAuthentification protocole, TCreationFournisseurFrameParametres creation) {
  return std::exchange(CreationsFournisseursFrames()[protocole], std::move(creation));
}

// ---- The manager

TGestionASDelegationsAuthentification::TGestionASDelegationsAuthentification(
    TGestionServeurAdministre* serveur, IInstanciateurFournisseurInformationDelegation* instanciateurCas,
    IInstanciateurFournisseurInformationDelegation* instanciateurWsFed,
    IInstanciateurFournisseurInformationDelegation* instanciateurEduConnect,
    IInstanciateurFournisseurInformationDelegation* instanciateurSaml)
    : TObjetInterfacable(false), FServeur(serveur) {
  // Storing through Rang puts each factory at the index that Instanciateur reads. EduConnect's may
  // be nil, which makes Actualiser ignore that protocol.
  FInstanciateurs[Rang(TypeDelegationAuthentification::daCAS)] = instanciateurCas;
  FInstanciateurs[Rang(TypeDelegationAuthentification::daWsFed)] = instanciateurWsFed;
  FInstanciateurs[Rang(TypeDelegationAuthentification::daEduConnect)] = instanciateurEduConnect;
  FInstanciateurs[Rang(TypeDelegationAuthentification::daSAML)] = instanciateurSaml;
  // Registration comes last because it makes the object reachable from the model, and the
  // factories must be in place by then.
  serveur->EnregistrerObjet(this, true, false, true);
}

// Destroying FVivant, the sole owner of its integer, expires the weak pointer that a running
// AttendreVerification holds.
TGestionASDelegationsAuthentification::~TGestionASDelegationsAuthentification() = default;

bool TGestionASDelegationsAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Gives the value of the last successful refresh, or an empty one before the first.
TypeModesDeLogin TGestionASDelegationsAuthentification::ModesDeLoginPossibles(
    TypeDelegationAuthentification protocole) const {
  return FModesDeLoginPossibles[Rang(protocole)];
}

TypeOrdinauxEspaces TGestionASDelegationsAuthentification::EspacesPossibles(
    TypeDelegationAuthentification protocole) const {
  return FEspacesPossibles[Rang(protocole)];
}

// The pointer is borrowed: the next Actualiser drops the manager's reference, so a caller that
// needs the object longer must take its own.
IDelegationAuthentificationAS* TGestionASDelegationsAuthentification::Delegation(
    TypeDelegationAuthentification protocole) const {
  return FDelegations[Rang(protocole)].get();
}

IInstanciateurFournisseurInformationDelegation* TGestionASDelegationsAuthentification::Instanciateur(
    TypeDelegationAuthentification protocole) const {
  return FInstanciateurs[Rang(protocole)].get();
}

TypeModesDeLogin TGestionASDelegationsAuthentification::ModesDeLoginProtocole(
    TypeDelegationAuthentification protocole) const {
  // The first row decides even when it is inactive. With an inactive CAS row followed by an active
  // one, the result is the modes of the inactive row.
  for (const TypeGestionParametreDelegationAuth& p : FParametres)
    if (p.Protocole == protocole)
      return p.FournisseurInformation ? p.FournisseurInformation->GetModesDeLogin() : TypeModesDeLogin();
  return TypeModesDeLogin();
}

TypeOrdinauxEspaces TGestionASDelegationsAuthentification::EspacesProtocole(
    TypeDelegationAuthentification protocole) const {
  // Uses the same first-row rule as ModesDeLoginProtocole, so both answers describe the same
  // parameter set.
  for (const TypeGestionParametreDelegationAuth& p : FParametres)
    if (p.Protocole == protocole)
      return p.FournisseurInformation ? p.FournisseurInformation->GetEspaces() : TypeOrdinauxEspaces();
  return TypeOrdinauxEspaces();
}

bool TGestionASDelegationsAuthentification::ProtocoleActif(TypeDelegationAuthentification protocole) const {
  for (const TypeGestionParametreDelegationAuth& p : FParametres)
    if (p.Protocole == protocole && p.Actif) return true;
  return false;
}

IPtr<IFournisseurInformationDelegation> TGestionASDelegationsAuthentification::FournisseurActif(
    TypeDelegationAuthentification protocole) const {
  // The search ends at the first active row even if its provider is nil, so a nil result does not
  // prove that the protocol is inactive; ProtocoleActif answers that.
  for (const TypeGestionParametreDelegationAuth& p : FParametres)
    if (p.Protocole == protocole && p.Actif) return p.FournisseurInformation;
  return nullptr;
}

IPtr<IFournisseurInformationDelegation> TGestionASDelegationsAuthentification::NouveauFournisseur(
    TypeDelegationAuthentification protocole) const {
  IInstanciateurFournisseurInformationDelegation* instanciateur = Instanciateur(protocole);
  // Only a missing factory is handled here; a nil delegation object is passed on to the factory.
  if (!instanciateur) return nullptr;
  return instanciateur->CreerNouveauFournisseur(Delegation(protocole));
}

bool TGestionASDelegationsAuthentification::PlusieursParametresPossibles(
    TypeDelegationAuthentification protocole) const {
  IDelegationAuthentificationAS* delegation = Delegation(protocole);
  return delegation && delegation->PlusieursParametresPossibles();
}

// This is the raising way to the service, used by the commands. Actualiser uses TryGetService
// instead, since a refresh must pass quietly over a server without the service.
IPtr<IServiceASGestionDelegationsAuthentifications> TGestionASDelegationsAuthentification::Service() const {
  return FServeur->GetService<IServiceASGestionDelegationsAuthentifications>();
}

IPtr<IAttente> TGestionASDelegationsAuthentification::Attente() const {
  // The server may be another kind of model, for which the cast gives nil. The model's own page
  // waiter is preferred, and the extension dictionary is the fallback.
  if (auto* modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(FServeur);
      modele && modele->AttentePages())
    return IPtr<IAttente>(modele->AttentePages());
  IPtr<IAttente> attente;
  // The result can be ignored because the pointer stays nil when nothing is registered, and the
  // caller tests it.
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  return attente;
}

void TGestionASDelegationsAuthentification::Actualiser() {
  IPtr<IServiceASGestionDelegationsAuthentifications> service;
  if (!FServeur->TryGetService(service)) return;
  FEmpreinteCertificat.clear();
  // The call fills locals, so if it raises, the rows, delegation objects and certificate of the
  // previous answer stay and only the stored thumbprint has been emptied.
  QString empreinte;
  TDelegationAuthentificationASDynArray delegations;
  service->GetInfos(empreinte, delegations);
  FEmpreinteCertificat = empreinte;
  // The lookup is on this machine, so a thumbprint can be present while the certificate is nil.
  FCertificat = CertificatDeEmpreinte(FEmpreinteCertificat);
  // Nothing of an earlier answer outlives this one: a protocol that the
  // server no longer sends has no delegation object, modes nor spaces.
  FParametres.clear();
  FDelegations = {};
  FModesDeLoginPossibles = {};
  FEspacesPossibles = {};
  for (const IPtr<IDelegationAuthentificationAS>& d : delegations) {
    if (!d) continue;
    const TypeDelegationAuthentification protocole = d->GetProtocole();
    IInstanciateurFournisseurInformationDelegation* instanciateur = Instanciateur(protocole);
    // Without a factory the whole delegation is passed over. EduConnect, installed with none,
    // therefore has no delegation object, modes or rows here even when the server sends it.
    if (!instanciateur) continue;
    const size_t rang = Rang(protocole);
    // If two delegations share a protocol, the later one takes the slot, while the rows of both
    // are kept.
    FDelegations[rang] = d;
    FEspacesPossibles[rang] = d->GetEspaces();
    FModesDeLoginPossibles[rang] = d->GetModesDeLogin();
    // Rows keep the server's order, on which the first-row lookups depend.
    for (const IPtr<IParametresASDelegation>& q : d->GetParametres()) {
      if (!q) continue;
      FParametres.append(
          {protocole, q->GetIdParametres(), q->GetNom(), q->GetActif(), instanciateur->CreerFournisseur(q.get())});
    }
  }
}

bool TGestionASDelegationsAuthentification::AttendreVerification(
    const std::function<TypeStatutContactServeur()>& statut) {
  // These three locals are taken from the manager beforehand because the manager may be destroyed
  // during the delay, after which no member can be read.
  const std::weak_ptr<int> vivant = FVivant;
  const IPtr<IAttente> attente = Attente();
  const TSourceCompteur source = FSource;
  for (int32_t passe = 0; passe < kPassesAttenteCreation; ++passe) {
    // The status is read before the refresh, so the pass that finds the check ended still reads
    // the server again and waits once. A status already settled costs one pass of 1000 ms; one
    // that stays scs_EnCours costs 16, about 16 seconds.
    const bool fini = statut() != TypeStatutContactServeur::scs_EnCours;
    Actualiser();
    // Without a waiter the passes follow one another with no delay.
    if (attente) AttendreDelai(attente.get(), kDelaiPasseAttenteCreation, source);
    // This test must directly follow the delay, before the next pass calls Actualiser on an object
    // that may be gone.
    if (vivant.expired()) return false;
    if (fini) break;
  }
  // True means that the manager still exists, not that the check has ended: running out of passes
  // gives true as well.
  return true;
}

bool TGestionASDelegationsAuthentification::CreerProtocole(IServiceASGestionDelegationsAuthentifications* service,
                                                           IFournisseurInformationDelegation* fournisseur) {
  // Stays true when a failure is shown below, so that the caller still reads the server again.
  bool present = true;
  switch (fournisseur->GetProtocole()) {
    case TypeDelegationAuthentification::daCAS:
      // CAS has no contact status to watch, so a single refresh ends its creation.
      MontrerErreur([&] {
        const IPtr<IFournisseurInformationCas> cas = As<IFournisseurInformationCas>(fournisseur);
        service->CreerParametresCas(cas->GetNom(), cas->GetUrlDeService(), cas->GetParamAuthCas());
        Actualiser();
      });
      break;
    case TypeDelegationAuthentification::daWsFed:
      MontrerErreur([&] {
        const IPtr<IFournisseurInformationWsFed> wsFed = As<IFournisseurInformationWsFed>(fournisseur);
        service->CreerParametresWsFed(wsFed->GetNom(), wsFed->GetUrlDeService(), wsFed->GetParamAuthWsFed());
        Actualiser();
        // The assignment reaches a local of this function, which stays valid even if the manager
        // has gone.
        present = AttendreVerification([&] { return wsFed->GetStatutContactServeur(); });
      });
      break;
    case TypeDelegationAuthentification::daSAML:
      MontrerErreur([&] {
        const IPtr<IFournisseurInformationSaml> saml = As<IFournisseurInformationSaml>(fournisseur);
        service->CreerParametresSaml(saml->GetNom(), saml->GetUrlDeService(), saml->GetUrlMetadataServeur(),
                                     saml->GetIdentifiantUnique(), saml->GetLoginDirect(), saml->GetDirectToutLeTemps(),
                                     saml->GetDirectPasDeReponse());
        Actualiser();
        present = AttendreVerification([&] { return saml->GetStatutContactServeur(); });
      });
      break;
    // Other protocols, EduConnect included, send nothing, yet the caller still refreshes.
    default: break;
  }
  return present;
}

void TGestionASDelegationsAuthentification::CreerParametres(IFournisseurInformationDelegation* fournisseurParam) {
  // Obtained outside MontrerErreur, so a missing service raises to the caller before anything is
  // sent.
  const IPtr<IServiceASGestionDelegationsAuthentifications> service = Service();
  // Holds the provider for the whole creation, whose wait may last many seconds.
  const IPtr<IFournisseurInformationDelegation> fournisseur(fournisseurParam);
  bool present = true;
  // The outer guard shows what is raised outside the inner ones, such as a failure to read the
  // protocol.
  MontrerErreur([&] { present = CreerProtocole(service.get(), fournisseur.get()); });
  // Skipped when the manager has gone, because the call would use a destroyed object. It also runs
  // after a failed creation, and an error of its own reaches the caller.
  if (present) Actualiser();
}

void TGestionASDelegationsAuthentification::ModifierParametres(IFournisseurInformationDelegation* fournisseurParam) {
  // The provider may belong to a row, and Actualiser clears the rows; this reference keeps it
  // alive until the end.
  const IPtr<IFournisseurInformationDelegation> fournisseur(fournisseurParam);
  if (!fournisseur->ValeursModifiees()) return;
  switch (fournisseur->GetProtocole()) {
    case TypeDelegationAuthentification::daCAS:
      MontrerErreur([&] {
        const IPtr<IFournisseurInformationCas> cas = As<IFournisseurInformationCas>(fournisseur);
        // Service is called inside the action, so its absence is shown here, whereas
        // CreerParametres lets it raise. The identifier tells the server which parameter set to
        // change.
        Service()->ModifierParametresCas(cas->GetIdParametres(), cas->GetNom(), cas->GetUrlDeService(),
                                         cas->GetParamAuthCas());
        Actualiser();
      });
      break;
    case TypeDelegationAuthentification::daWsFed:
      MontrerErreur([&] {
        const IPtr<IFournisseurInformationWsFed> wsFed = As<IFournisseurInformationWsFed>(fournisseur);
        Service()->ModifierParametresWsFed(wsFed->GetIdParametres(), wsFed->GetNom(), wsFed->GetUrlDeService(),
                                           wsFed->GetParamAuthWsFed());
        Actualiser();
      });
      break;
    case TypeDelegationAuthentification::daSAML:
      MontrerErreur([&] {
        const IPtr<IFournisseurInformationSaml> saml = As<IFournisseurInformationSaml>(fournisseur);
        // A change is followed by one refresh and no wait, even if the server starts checking the
        // metadata again.
        Service()->ModifierParametresSaml(saml->GetIdParametres(), saml->GetNom(), saml->GetUrlDeService(),
                                          saml->GetUrlMetadataServeur(), saml->GetIdentifiantUnique(),
                                          saml->GetLoginDirect(), saml->GetDirectToutLeTemps(),
                                          saml->GetDirectPasDeReponse());
        Actualiser();
      });
      break;
    default: break;
  }
}

void TGestionASDelegationsAuthentification::AffecterCertificat(ICertificat* certificatParam) {
  // The argument may be the pointer that Certificat returned, whose reference the refresh
  // replaces, so it is held here.
  const IPtr<ICertificat> certificat(certificatParam);
  Service()->AffecterEmpreinteCertificat(THlpCertificat::EmpreinteSha1DeCertificat(certificat.get()));
  // This value is provisional: a refresh that succeeds replaces it with the certificate found from
  // the server's thumbprint. If the service call above raises, it is not reached.
  FCertificat = certificat;
  Actualiser();
}

void TGestionASDelegationsAuthentification::AffecterModesDeLoginOuEspaces(
    const TypeParProtocole<TypeModesDeLogin>& modes, const TypeParProtocole<TypeOrdinauxEspaces>& espaces) {
  const IPtr<IServiceASGestionDelegationsAuthentifications> service = Service();
  std::vector<TypeAffectationsProtocole> affectations;
  // The four protocols go out in one call, EduConnect too, although it has no factory. The caller
  // must fill all their slots, since one left at its default is sent as an empty set.
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation)
    affectations.push_back({protocole, modes[Rang(protocole)], espaces[Rang(protocole)]});
  service->AffecterModesDeLoginOuEspaces(affectations);
  Actualiser();
}

void TGestionASDelegationsAuthentification::AffecterActif(TypeDelegationAuthentification protocole,
                                                          const TGUID& idParametres, bool actif) {
  Service()->AffecterActif(protocole, idParametres, actif);
  // No row is altered locally; the refresh shows what the server made of the request, including
  // for other rows.
  Actualiser();
}

void TGestionASDelegationsAuthentification::SupprimerConfiguration(TypeDelegationAuthentification protocole,
                                                                   const TGUID& idParametres) {
  Service()->SupprimerConfiguration(protocole, idParametres);
  // The row disappears through the refresh, so if the call raises, the list stays as it was.
  Actualiser();
}

void InstallerDelegationAuthentification() {
  using enum TypeDelegationAuthentification;
  // Two enumerations meet here and must be paired correctly: the gd value is the model's key for
  // the factory, and the da value selects the form maker.
  InstallerCreationFournisseurDelegation(
      gdCas, CreationInstanciateur<TInstanciateurFournisseurInformationsCasKelSimple>(daCAS));
  InstallerCreationFournisseurDelegation(gdWsFederation,
                                         CreationInstanciateur<TInstanciateurFournisseurInformationsWsFed>(daWsFed));
  InstallerCreationFournisseurDelegation(gdSaml2,
                                         CreationInstanciateur<TInstanciateurFournisseurInformationsSaml>(daSAML));
  InstallerCreationGestionnaire(gstDelegationsAuthentification, [](TGestionServeurAdministreServeurTremline* modele) {
    // The created object is not kept here because its constructor registers it with the model,
    // which owns it. The temporary factory references live until the end of this statement, by
    // which time the constructor has taken its own.
    Creer<TGestionASDelegationsAuthentification>(modele, InstanciateurDe(modele, gdCas).get(),
                                                 InstanciateurDe(modele, gdWsFederation).get(), nullptr,
                                                 InstanciateurDe(modele, gdSaml2).get());
  });
}

}  // namespace orvane
