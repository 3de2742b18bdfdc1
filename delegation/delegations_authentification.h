// The manager of one server's delegations of authentication
// (TGestionASDelegationsAuthentification): the last state read from the
// server's delegation management service, one row per parameter set with
// its information provider, and the commands that change the server, each
// followed by a full re-read. Also the base of the settings-form providers
// with the place of each protocol's maker, and the installation of the
// server models' places.
//
//   InstallerDelegationAuthentification();   // before the console runs
//   ...
//   auto* g = modele->GetObjet<TGestionASDelegationsAuthentification>();
//   g->Actualiser();
//   IPtr<IFournisseurInformationDelegation> f = g->NouveauFournisseur(TypeDelegationAuthentification::daSAML);
//   f->SetNom(u"Shibboleth"_qs);
//   g->CreerParametres(f.get());             // then waits for the metadata check
//
// Delegation objects received from a server are never changed: every change
// goes through a provider and is sent by the manager. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "delegation/fournisseur_informations_delegation.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/source_compteur.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

class IAttente;
class ICertificat;
class IMonsieurFiche;
class IServiceASGestionDelegationsAuthentifications;
class TGestionServeurAdministre;

// The base of the product family's providers of a protocol's settings form,
// over the server model (not held: the model owns the manager that holds
// it) and the help service; the screens' subclasses make the form.
class TFournisseurFrameParametresDelegation : public TObjetInterfacable,
                                              public IFournisseurFrameConfigurationDelegation {
 public:
  TFournisseurFrameParametresDelegation(TypeDelegationAuthentification protocole, TGestionServeurAdministre* modele,
                                        IMonsieurFiche* fiches);
  ~TFournisseurFrameParametresDelegation() override;

  TypeDelegationAuthentification Protocole() const { return FProtocole; }
  TGestionServeurAdministre* Modele() const { return FModele; }
  IMonsieurFiche* MonsieurFiche() const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeDelegationAuthentification FProtocole;
  TGestionServeurAdministre* FModele;
  IPtr<IMonsieurFiche> FMonsieurFiche;
};

// Makes a protocol's settings-form provider for a server model and its help service.
using TCreationFournisseurFrameParametres =
    std::function<IPtr<TFournisseurFrameParametresDelegation>(TGestionServeurAdministre* modele, IMonsieurFiche* aide)>;
// Installs the maker of a protocol's provider (an empty one empties the
// place: the protocol's information providers then make no form) and
// returns the previous one.
TCreationFournisseurFrameParametres InstallerCreationFournisseurFrameParametres(
    TypeDelegationAuthentification protocole, TCreationFournisseurFrameParametres creation);

// What a protocol's settings form does for the delegation page: a modal
// form, also a QObject, that the page owns and frees.
class IFrameASParametresDelegation {
 public:
  virtual ~IFrameASParametresDelegation() = default;
  // Whether the validated settings make the server's certificate unusable.
  virtual bool CertificatAReinitialiser() = 0;
  // Read-only while the server is published; the window title; the
  // server's certificate (nil when none).
  virtual void Initialiser(bool lectureSeule, const QString& titre, ICertificat* certificat) = 0;
  // Runs the form; true when the administrator validated.
  virtual bool Executer() = 0;
};

// One parameter set of the server, as the page shows it.
struct TypeGestionParametreDelegationAuth {
  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daAucune;
  TGUID IdParametres;
  QString Nom;
  bool Actif = false;
  IPtr<IFournisseurInformationDelegation> FournisseurInformation;
};

// A value per protocol, indexed by TypeDelegationAuthentification.
template <class T>
using TypeParProtocole = std::array<T, 5>;

// The protocols that the manager handles, in the order of every loop over them.
inline constexpr std::array<TypeDelegationAuthentification, 4> kProtocolesDelegation = {
    TypeDelegationAuthentification::daCAS, TypeDelegationAuthentification::daWsFed,
    TypeDelegationAuthentification::daEduConnect, TypeDelegationAuthentification::daSAML};

// How many passes the wait after a creation makes at most, and how long
// each waits (ms).
inline constexpr int32_t kPassesAttenteCreation = 16;
inline constexpr int64_t kDelaiPasseAttenteCreation = 1000;

class TGestionASDelegationsAuthentification : public TObjetInterfacable, public IActualisable {
 public:
  // Keeps the server and the factories (each may be nil), then registers
  // itself on the server's model under its class, owned by the model, and
  // in its refresh.
  TGestionASDelegationsAuthentification(TGestionServeurAdministre* serveur,
                                        IInstanciateurFournisseurInformationDelegation* instanciateurCas,
                                        IInstanciateurFournisseurInformationDelegation* instanciateurWsFed,
                                        IInstanciateurFournisseurInformationDelegation* instanciateurEduConnect,
                                        IInstanciateurFournisseurInformationDelegation* instanciateurSaml);
  ~TGestionASDelegationsAuthentification() override;

  // ---- The state (no call to the server)

  TGestionServeurAdministre* Serveur() const { return FServeur; }
  const QList<TypeGestionParametreDelegationAuth>& Parametres() const { return FParametres; }
  const QString& EmpreinteCertificat() const { return FEmpreinteCertificat; }
  ICertificat* Certificat() const { return FCertificat.get(); }
  TypeModesDeLogin ModesDeLoginPossibles(TypeDelegationAuthentification protocole) const;
  TypeOrdinauxEspaces EspacesPossibles(TypeDelegationAuthentification protocole) const;
  IDelegationAuthentificationAS* Delegation(TypeDelegationAuthentification protocole) const;
  // The factory of the protocol; nil for one that the console does not edit.
  IInstanciateurFournisseurInformationDelegation* Instanciateur(TypeDelegationAuthentification protocole) const;

  // The login modes (spaces) of the first row of the protocol; empty when
  // there is none or its provider is nil.
  TypeModesDeLogin ModesDeLoginProtocole(TypeDelegationAuthentification protocole) const;
  TypeOrdinauxEspaces EspacesProtocole(TypeDelegationAuthentification protocole) const;
  // Whether a row of the protocol is active.
  bool ProtocoleActif(TypeDelegationAuthentification protocole) const;
  // The provider of the first active row of the protocol; nil when none.
  IPtr<IFournisseurInformationDelegation> FournisseurActif(TypeDelegationAuthentification protocole) const;
  // The provider of a parameter set still to be created, seeded from the
  // server's delegation object; nil without factory or delegation object.
  IPtr<IFournisseurInformationDelegation> NouveauFournisseur(TypeDelegationAuthentification protocole) const;
  // The delegation object's flag; false without one.
  bool PlusieursParametresPossibles(TypeDelegationAuthentification protocole) const;

  // ---- Commands

  // Reads the whole state again; nothing when the server does not offer
  // the service. A failure of the call raises.
  void Actualiser() override;
  // Sends a new parameter set of the provider's protocol (1, 2 or 4;
  // another one sends nothing), then reads again. Without the service it
  // raises; a failure of the call is shown. A SAML or WS-Federation
  // creation then waits, reading again each second, while the provider's
  // status reads scs_EnCours (16 passes at most); the wait stops when the
  // manager goes.
  void CreerParametres(IFournisseurInformationDelegation* fournisseurParam);
  // Sends the provider's values to its parameter set, then reads again; a
  // failure (no service included) is shown, and nothing is read again. A
  // provider whose values are those it was made with sends nothing.
  void ModifierParametres(IFournisseurInformationDelegation* fournisseurParam);
  // Gives the server the certificate's SHA-1 thumbprint (empty for nil),
  // then reads again.
  void AffecterCertificat(ICertificat* certificatParam);
  // Gives the server each handled protocol's login modes and spaces, then
  // reads again.
  void AffecterModesDeLoginOuEspaces(const TypeParProtocole<TypeModesDeLogin>& modes,
                                     const TypeParProtocole<TypeOrdinauxEspaces>& espaces);
  void AffecterActif(TypeDelegationAuthentification protocole, const TGUID& idParametres, bool actif);
  void SupprimerConfiguration(TypeDelegationAuthentification protocole, const TGUID& idParametres);

  // The ticks that the creation's wait reads (tests).
  void SetSourceCompteur(TSourceCompteur source) { FSource = std::move(source); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IServiceASGestionDelegationsAuthentifications> Service() const;
  // The model's waiter; nil when it has none.
  IPtr<IAttente> Attente() const;
  // One protocol's creation; false when the manager went during its wait.
  bool CreerProtocole(IServiceASGestionDelegationsAuthentifications* service,
                      IFournisseurInformationDelegation* fournisseur);
  // Reads again while the status reads scs_EnCours; false when the manager went.
  bool AttendreVerification(const std::function<TypeStatutContactServeur()>& statut);

  TGestionServeurAdministre* FServeur;
  QList<TypeGestionParametreDelegationAuth> FParametres;
  QString FEmpreinteCertificat;
  IPtr<ICertificat> FCertificat;
  TypeParProtocole<TypeModesDeLogin> FModesDeLoginPossibles{};
  TypeParProtocole<TypeOrdinauxEspaces> FEspacesPossibles{};
  TypeParProtocole<IPtr<IDelegationAuthentificationAS>> FDelegations{};
  TypeParProtocole<IPtr<IInstanciateurFournisseurInformationDelegation>> FInstanciateurs{};
  TSourceCompteur FSource = SourceCompteurSysteme();
  // Expires when the manager goes: a wait that outlives it stops.
  std::shared_ptr<int> FVivant = std::make_shared<int>(0);
};

// Fills the server models' places of the delegation: each protocol's
// information-provider factory over its settings-form provider, and the
// manager's construction with the factories of CAS, WS-Federation and
// SAML 2 and none for EduConnect. Run by the program's entry before the console.
void InstallerDelegationAuthentification();

}  // namespace orvane
