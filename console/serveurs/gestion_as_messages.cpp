/*
 * Keeps the messages that a server pushes and shows them as timed boxes. SurAjoutMessage purges,
 * trims and appends, then asks the entity for a refresh; Actualiser looks the queue up by its
 * class in the same entity and empties it through ExtraireMessage. The two objects share nothing
 * but that entity, so either may be absent.
 */
#include "console/serveurs/gestion_as_messages.h"

#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"
#include "console/services/crochets_fenetre_principale.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/format.h"
#include "foundation/systeme/attente.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QLoggingCategory>

#include <algorithm>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcMessagesServeur, "orvane.console.messages")

}  // namespace

TGestionASMessages::TGestionASMessages(TEntiteAdministrable* entite) : TObjetInterfacable(false), FEntite(entite) {
  FEntite->EnregistrerObjet<TGestionASMessages>(this, true, true, true);
}

bool TGestionASMessages::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotificationMessagesServeur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionASMessages::PurgerVieuxMessages() {
  const TypeInstantCompteur maintenant = FEntite->Maintenant();
  // Messages are appended with the current tick, so the front is the oldest and the search can
  // stop at the first young one. The division drops the fraction: an age of 20999 gives 20 and
  // stays, 21000 gives 21 and goes.
  const auto jeune = std::find_if(FMessages.begin(), FMessages.end(), [maintenant](const TypeMessagesServeur& m) {
    return (maintenant - m.Date) / 1000 < kAgeMaxMessageServeur;
  });
  const auto supprimes = static_cast<int32_t>(jeune - FMessages.begin());
  if (supprimes == 0) return;
  FMessages.erase(FMessages.begin(), jeune);
  qCDebug(lcMessagesServeur).noquote() << Format(u"suppression de %d vieux messages (reste %d)",
                                                 {supprimes, NombreMessages()});
}

void TGestionASMessages::SurAjoutMessage(const QString& message, const QString& titre, bool formatHTML) {
  PurgerVieuxMessages();
  while (FMessages.size() >= static_cast<size_t>(FNombreMaxMessages)) FMessages.pop_front();
  // The loop above has made room: with a cap of 100 and 100 messages waiting, one leaves and this
  // one brings the count back to 100.
  FMessages.push_back({message, titre, FEntite->Maintenant(), formatHTML});
  FEntite->ForcerActualisation(false, 0, 0);
}

bool TGestionASMessages::ExtraireMessage(TypeMessagesServeur& message) {
  PurgerVieuxMessages();
  if (FMessages.empty()) return false;
  message = std::move(FMessages.front());
  FMessages.pop_front();
  return true;
}

TGestionASMessagesServeur::TGestionASMessagesServeur(TEntiteAdministrable* entite) : TGestionASMessages(entite) {
  // AbonnesMessagesServeur goes through the entity's interlocutor, which must therefore exist
  // before this queue is created.
  if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(entite)) FAbonnes = serveur->AbonnesMessagesServeur();
  if (FAbonnes) FAbonnes->Abonner(static_cast<INotificationMessagesServeur*>(this), false);
}

void TGestionASMessagesServeur::BeforeDestruction() {
  if (FAbonnes) FAbonnes->Desabonner(static_cast<INotificationMessagesServeur*>(this));
  FAbonnes = nullptr;
  TGestionASMessages::BeforeDestruction();
}

TAfficheurMessagesServeurAS::TAfficheurMessagesServeurAS(TEntiteAdministrable* entite)
    : TObjetInterfacable(false), FEntite(entite) {
  FEntite->EnregistrerObjet<TAfficheurMessagesServeurAS>(this, true, false, true);
}

bool TAfficheurMessagesServeurAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TAfficheurMessagesServeurAS::Actualiser() {
  if (!FEntite->EstAffiche()) return;
  IPtr<IAttente> attente;
  // Returning here leaves the messages queued; they go on ageing and may be purged before a later
  // refresh shows them.
  if (TSingletonDictionnaireExtensions::TryGetExtension(attente) && attente->AttenteEnCours()) return;
  if (FEnCours) return;
  FEnCours = true;
  // Lowers the flag on each way out, the early return and an exception included; otherwise no
  // later refresh would show anything.
  struct Fin {
    bool& drapeau;
    ~Fin() { drapeau = false; }
  } fin{FEnCours};
  TGestionASMessages* file = FEntite->GetObjet<TGestionASMessages>();
  if (!file) return;
  TypeMessagesServeur message;
  while (file->ExtraireMessage(message)) {
    if (ApplicationMinimisee()) continue;
    AfficherMessageAvecDelai(message.Message, message.Titre, kDelaiMessageServeur, tmsMessage, kBoutonMessageOk, true,
                             kModaliteParDefaut, message.FormatHTML ? kOptionMessageHTML : 0);
  }
}

}  // namespace orvane
