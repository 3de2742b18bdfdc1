// The local announcement of servers (TGestionSignalementServeursAdministrables):
// a data server that starts on the machine calls SignalerDemarrageServeur
// on the announcement pipe ("…\Declaration"), and the consoles of the
// machine then read the stored list of local servers again. One console
// owns the announcement pipe and the broadcast pipe ("…\Diffusion"), on
// which it relays every announcement; the others listen on the broadcast
// pipe as clients. The owner is the holder of an exclusive lock beside the
// pipes ("…\Proprietaire"), which the system frees when its holder ends:
// when the owner goes, exactly one client takes its place and the others
// connect to it, trying again a moment later while it is not yet
// listening. Every attempt at a role is a method on the idle list of the
// deferred jobs, so that attempts never nest.
//
//   auto* signalement = Creer<TGestionSignalementServeursAdministrables>(
//       [gestion] { gestion->SynchroniserAvecListe(true); }, traitements, NomBaseTubesSignalement(identite),
//       attente, document);
//
// The announcement pipe serves root, the data servers' account and the
// same user; the broadcast pipe besides the members of the console's group
// (the administrators of this machine), read from the peer's credentials.
// Main thread only.
#pragma once

#include "contrats/signalement_serveur_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "platform/systeme/dom_xml.h"
#include "platform/dossiers/verrous_instances.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

class IAttente;
class IGestionTraitementDiffere;
class IInformationApplication;
class IInterlocuteur;

// The announcement pipes' base name: "\\.\pipe\Orvane\<name>\<kind>\<country>\a.b.c.d".
QString NomBaseTubesSignalement(IInformationApplication* identite);
inline QString NomTubeDeclaration(const QString& base) { return base + QStringLiteral("\\Declaration"); }
inline QString NomTubeDiffusion(const QString& base) { return base + QStringLiteral("\\Diffusion"); }
// The owner's lock, named as a pipe beside the two.
inline QString NomVerrouProprietaireSignalement(const QString& base) { return base + QStringLiteral("\\Proprietaire"); }

// The owner role's pipes: duplex, first instance, overlapped; unlimited
// instances, 64 KiB buffers, 50 ms; everybody local allowed by the
// descriptor (the accounts and groups served are checked besides).
inline constexpr uint32_t kModeOuvertureTubesSignalement = 0x40080003;
inline constexpr char16_t kSddlTubesSignalement[] = u"D:(D;;GA;;;NU)(A;;GA;;;WD)";

class TGestionSignalementServeursAdministrables : public TObjetInterfacable,
                                                  public INotifieurSignalementServeurAdministrable {
 public:
  using TSynchronisation = std::function<void()>;

  // Queues the owner-role attempt on the idle list.
  TGestionSignalementServeursAdministrables(TSynchronisation synchroniser, IGestionTraitementDiffere* traitements,
                                            const QString& nomBase, IAttente* attente, TDocumentDom document);
  // Closes whichever role is active.
  ~TGestionSignalementServeursAdministrables() override;

  // A notification received as client: the stored list is read at once.
  void SignalerDemarrageServeur() override;

  // One attempt at a role (from the idle list); nothing once the
  // application terminates. The owner attempt takes the lock, then listens
  // on both pipes before it counts as owner; without the lock, or when a
  // pipe cannot be served, it queues the client role.
  void EssayerRoleProprietaire();
  void EssayerRoleClient();
  // An announcement (from the main-loop list): the stored list is read,
  // then the announcement is relayed on the broadcast pipe.
  void TraiterSignalement();
  // Queues TraiterSignalement on the main-loop list.
  void RecevoirSignalement();
  // The client link went: the client role is closed and the owner role
  // queued.
  void QuitterRoleClient();
  // The client link could not connect (the owner elected may not listen
  // yet): kDelaiNouvelleTentative later, the role is left as above, unless
  // another attempt came meanwhile.
  void ReprendreApresEchecClient();
  // The client's link connected: its notification proxies are subscribed.
  void SurConnexionClient(IInterlocuteur* image);

  bool EstProprietaire() const { return FDeclaration != nullptr; }
  bool EstClient() const { return FClient != nullptr; }
  // True while the owner (and the other clients) are reached through the client link.
  bool EstClientConnecte() const;
  // The pause before a new attempt after a client link that could not connect.
  static constexpr int64_t kDelaiNouvelleTentative = 100;
  const QString& NomDeclaration() const { return FNomDeclaration; }
  const QString& NomDiffusion() const { return FNomDiffusion; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  class TAbonneInterlocuteurRoleClient;
  void FermerRoleProprietaire();
  void FermerRoleClient();
  // Queues the method or the action; with a delay it waits that many milliseconds.
  void Programmer(void (TGestionSignalementServeursAdministrables::*methode)(), bool bouclePrincipale);
  void Programmer(std::function<void()> action, bool bouclePrincipale, int64_t delai);

  TSynchronisation FSynchroniser;
  IPtr<IGestionTraitementDiffere> FTraitements;
  QString FNomDeclaration;
  QString FNomDiffusion;
  QString FNomVerrou;
  IPtr<IAttente> FAttente;
  TDocumentDom FDocument;
  plateforme::TypeVerrouNomme FVerrou;
  IPtr<IInterlocuteur> FDeclaration;
  IPtr<IInterlocuteur> FDiffusion;
  IPtr<INotifieurSignalementServeurAdministrable> FRelais;
  IPtr<IInterlocuteur> FClient;
  IPtr<TAbonneInterlocuteurRoleClient> FAbonneClient;
  // Counts the client attempts, so that a late retry leaves only its own.
  uint64_t FTentativeClient = 0;
  // Cleared when the object goes: queued methods then do nothing.
  std::shared_ptr<bool> FVivant = std::make_shared<bool>(true);
};

}  // namespace orvane
