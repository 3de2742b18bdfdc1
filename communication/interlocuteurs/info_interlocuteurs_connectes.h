// What interlocutors tell each other about the interlocutors they reach: the
// in-memory entries of a route listing (TypeInfoInterlocuteurConnecte, whose
// Cible is the local object standing for the remote one) and their portable
// form (TypeInfoInterlocuteurConnectePortable), which names every object by
// its GUID and travels in route declarations and withdrawals. An itinerary
// lists the steps a declaration went through, each appended by the
// interlocutor or intermediary that passed it on.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IInterlocuteur;

// One step of an itinerary. IDInterlocuteur is meaningful only when
// EstInterlocuteur; Interlocuteur is a local reference that never travels.
struct TypeInfoEtapeItineraire {
  QString Nom;
  bool EstInterlocuteur = false;
  TGUID IDInterlocuteur{};
  IPtr<IInterlocuteur> Interlocuteur;
};

using TypeInfoItineraire = std::vector<TypeInfoEtapeItineraire>;

// A route as listed: Identifiant is its key; a provisional entry has no
// known itinerary yet.
struct TypeInfoInterlocuteurConnecte {
  TGUID Identifiant{};
  IPtr<IInterlocuteur> Cible;
  TGUID IdIsolation{};
  TypeInfoItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};

using TypeInfoInterlocuteursConnectes = std::vector<TypeInfoInterlocuteurConnecte>;

// The same entry as it travels: the Cible is named by its identifiers.
struct TypeInfoInterlocuteurConnectePortable {
  TGUID Identifiant{};
  // The object that stands for the declared interlocutor on the declaring side.
  TGUID IdCible{};
  // The interlocutor the entry finally stands for.
  TGUID IdInterlocuteurOrig{};
  // From whose declaration the declaring side learned the entry; null for its own.
  TGUID IdInterlocuteurDeclarant{};
  int32_t Fonctions = 0;
  // Opaque bytes (an XML document) attached by the declared interlocutor's creator.
  QByteArray InfoAttachee;
  TGUID IdIsolation{};
  TypeInfoItineraire InfoItineraire;
};

using TypeInfoInterlocuteursConnectesPortable = std::vector<TypeInfoInterlocuteurConnectePortable>;

// The body of a declaration or a withdrawal.
struct TypeInfoInterlocuteursConnectesPortableEtDeclarant {
  static constexpr int32_t VersionCourante = 2;
  int32_t Version = VersionCourante;
  TGUID IdInterlocuteurDeclarant{};
  TypeInfoInterlocuteursConnectesPortable Interlocuteurs;
};

}  // namespace orvane
