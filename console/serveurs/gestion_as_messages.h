// The short messages that a data server pushes to the console: each server
// model keeps them in a queue (TGestionASMessagesServeur, subscribed to the
// server's INotificationMessagesServeur) and shows them one at a time, the
// oldest first, as self-closing message boxes while that server is
// displayed (TAfficheurMessagesServeurAS, refreshed with the server).
//
//   auto* file = new TGestionASMessagesServeur(modele);      // owned by the model
//   new TAfficheurMessagesServeurAS(modele);                // likewise
//   file->SurAjoutMessage(u"Sauvegarde faite"_qs, u"Serveur"_qs, false);
//
// A message waits at most kAgeMaxMessageServeur whole seconds: older ones
// are dropped before every addition and extraction. The queue holds at most
// NombreMaxMessages messages (kNombreMaxMessagesServeur unless set; the
// oldest go first). Ages are counted on the entity's tick source. Main
// thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "console/serveurs/entite_administrable.h"
#include "contrats/messages_serveur_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/source_compteur.h"

#include <QString>

#include <cstdint>
#include <deque>

namespace orvane {

class IInvocateurMultiple;

// A message is dropped once its age in whole seconds reaches this.
inline constexpr int64_t kAgeMaxMessageServeur = 21;
// How long a pushed message stays on screen (ms).
inline constexpr int32_t kDelaiMessageServeur = 10000;
// The messages a queue holds at most unless set otherwise.
inline constexpr int32_t kNombreMaxMessagesServeur = 100;

struct TypeMessagesServeur {
  QString Message;
  QString Titre;
  // The tick of its reception.
  TypeInstantCompteur Date = 0;
  // The text is in the HTML subset (shown loading nothing, links inert).
  bool FormatHTML = false;
};

// The queue of one server's messages; registered under its class (the
// priority list of the entity's refresh), owned by the entity.
class TGestionASMessages : public TObjetInterfacable, public INotificationMessagesServeur {
 public:
  explicit TGestionASMessages(TEntiteAdministrable* entite);

  // Purges, appends the message (dropping the oldest beyond the cap) and
  // asks the entity for an immediate refresh.
  void SurAjoutMessage(const QString& message, const QString& titre, bool formatHTML) override;
  // Purges, then takes out the oldest message; false when none is left.
  bool ExtraireMessage(TypeMessagesServeur& message);

  int32_t NombreMessages() const { return static_cast<int32_t>(FMessages.size()); }
  int32_t NombreMaxMessages() const { return FNombreMaxMessages; }
  // At least 1.
  void SetNombreMaxMessages(int32_t nombre) { FNombreMaxMessages = nombre < 1 ? 1 : nombre; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  TEntiteAdministrable* FEntite;

 private:
  void PurgerVieuxMessages();

  std::deque<TypeMessagesServeur> FMessages;
  int32_t FNombreMaxMessages = kNombreMaxMessagesServeur;
};

// The queue subscribed to the server's multicast of
// INotificationMessagesServeur from its creation to its destruction.
class TGestionASMessagesServeur : public TGestionASMessages {
 public:
  // entite: a TGestionServeurAdministre; without its multicast (no
  // interlocutor) nothing is subscribed.
  explicit TGestionASMessagesServeur(TEntiteAdministrable* entite);

 protected:
  // Leaves the multicast, which holds a reference, before the queue goes.
  void BeforeDestruction() override;

 private:
  IPtr<IInvocateurMultiple> FAbonnes;
};

// Shows the entity's queued messages at each refresh of the entity while
// it is displayed and no wait runs; registered under its class (the normal
// list), owned by the entity.
class TAfficheurMessagesServeurAS : public TObjetInterfacable, public IActualisable {
 public:
  explicit TAfficheurMessagesServeurAS(TEntiteAdministrable* entite);

  // Takes every message out, each shown with AfficherMessageAvecDelai or,
  // while the application is minimised, dropped; a refresh during a
  // display does nothing.
  void Actualiser() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TEntiteAdministrable* FEntite;
  bool FEnCours = false;
};

}  // namespace orvane
