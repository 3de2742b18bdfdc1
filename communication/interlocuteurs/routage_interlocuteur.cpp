// The routing of an interlocutor: its route table, the declarations and
// withdrawals that spread routes hop by hop within isolation groups, probes,
// and the images made for the interlocutors that peers declare.
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/format.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace orvane {

namespace {

bool Contient(const TypeInterlocuteurs& liste, IInterlocuteur* interlocuteur) {
  return std::any_of(liste.begin(), liste.end(),
                     [interlocuteur](const IPtr<IInterlocuteur>& i) { return i.get() == interlocuteur; });
}

bool Contient(const TypeIdInterlocuteurs& liste, const TGUID& identifiant) {
  return std::find(liste.begin(), liste.end(), identifiant) != liste.end();
}

TypeInfoEtapeItineraire EtapeIntermediaire(IIntermediaire* intermediaire) {
  TypeInfoEtapeItineraire etape;
  etape.Nom = intermediaire->GetDescription();
  return etape;
}

// Itineraries grow at the end: an entry that leaves in a declaration gets the sender's own step
// first and the channel's step after it, so the order of the calls is the order of the path.
void AjouterEtape(TypeInfoInterlocuteursConnectes& entrees, const TypeInfoEtapeItineraire& etape) {
  for (TypeInfoInterlocuteurConnecte& e : entrees) e.InfoItineraire.push_back(etape);
}

QByteArray CorpsInfoRoutage(const TypeInfoInterlocuteursConnectes& entrees, const TGUID& declarant) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
  info.IdInterlocuteurDeclarant = declarant;
  info.Interlocuteurs.reserve(entrees.size());
  for (const TypeInfoInterlocuteurConnecte& e : entrees) info.Interlocuteurs.push_back(RendrePortable(e));
  return EcrireInfoRoutage(info);
}

// An entry that names an interlocutor only by its identifier.
TypeInfoInterlocuteurConnectePortable EntreeNue(const TGUID& identifiant) {
  TypeInfoInterlocuteurConnectePortable e;
  e.Identifiant = identifiant;
  e.IdCible = identifiant;
  return e;
}

void EnvoyerPortables(IIntermediaire* intermediaire, IIntermediaire* emetteur, const TGUID& declarant,
                      TypeInfoInterlocuteursConnectesPortable entrees, int32_t autorisations) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
  info.IdInterlocuteurDeclarant = declarant;
  info.Interlocuteurs = std::move(entrees);
  intermediaire->TransmettreMessage(emetteur, declarant, GuidAdresseRoutage, 0, autorisations, EcrireInfoRoutage(info));
}

}  // namespace

TypeInfoInterlocuteurConnectePortable RendrePortable(const TypeInfoInterlocuteurConnecte& entree) {
  TypeInfoInterlocuteurConnectePortable p;
  p.Identifiant = entree.Identifiant;
  p.IdIsolation = entree.IdIsolation;
  if (IInterlocuteur* cible = entree.Cible.get()) {
    p.IdCible = cible->GetIdentifiant();
    p.IdInterlocuteurOrig = cible->GetIdInterlocuteurOrig();
    p.IdInterlocuteurDeclarant = cible->GetIdInterlocuteurDeclarant();
    p.Fonctions = cible->GetFonctions();
    p.InfoAttachee = cible->GetInfoAttachee();
  }
  // A provisional itinerary travels as an empty one, and TraiterDeclaration takes an empty
  // itinerary as provisional, so the mark needs no field of its own.
  if (!entree.InfoItineraireProvisoire) p.InfoItineraire = entree.InfoItineraire;
  return p;
}

const TypeInfoRoutageInterlocuteur* TInterlocuteur::Route(const TGUID& identifiant) const {
  const auto it = FRoutes.find(identifiant);
  return it == FRoutes.end() ? nullptr : &it->second;
}

TypeInfoRoutageInterlocuteur* TInterlocuteur::RouteModifiable(const TGUID& identifiant) {
  const auto it = FRoutes.find(identifiant);
  return it == FRoutes.end() ? nullptr : &it->second;
}

// Replacing a known route keeps its place in FOrdreRoutes; only a new key is appended. The list
// thus holds each key of FRoutes once, which the loops that call FRoutes.at(cle) rely on.
void TInterlocuteur::AjouterRoute(const TGUID& identifiant, TypeInfoRoutageInterlocuteur route) {
  if (FRoutes.insert_or_assign(identifiant, std::move(route)).second) FOrdreRoutes.push_back(identifiant);
}

void TInterlocuteur::SupprimerRoute(const TGUID& identifiant) {
  if (FRoutes.erase(identifiant) == 0) return;
  FOrdreRoutes.erase(std::find(FOrdreRoutes.begin(), FOrdreRoutes.end(), identifiant));
}

// Lists each neighbour once, with the isolation groups reached through it; an absent filter means
// that everything passes. Routes of groups G1 and G2 through one channel give the filter {G1, G2};
// a third route without a group removes the filter, and later routes of that channel no longer
// change it. Routes without an intermediary lead to no neighbour, so a null exclu leaves nobody
// out.
TInterlocuteur::TypeVoisins TInterlocuteur::Voisins(IIntermediaire* exclu) const {
  TypeVoisins voisins;
  for (const TGUID& cle : FOrdreRoutes) {
    const TypeInfoRoutageInterlocuteur& route = FRoutes.at(cle);
    IIntermediaire* intermediaire = route.Intermediaire.get();
    if (!intermediaire || intermediaire == exclu) continue;
    auto it = std::find_if(voisins.begin(), voisins.end(),
                           [intermediaire](const auto& v) { return v.first.get() == intermediaire; });
    if (it == voisins.end()) {
      voisins.emplace_back(intermediaire, std::vector<TGUID>{});
      it = std::prev(voisins.end());
    } else if (!it->second) {
      continue;  // already without a filter
    }
    if (!FIsolationActive || route.IdIsolation.IsNull()) {
      it->second.reset();
    } else if (!Contient(*it->second, route.IdIsolation)) {
      it->second->push_back(route.IdIsolation);
    }
  }
  return voisins;
}

bool TInterlocuteur::RouteVia(IIntermediaire* intermediaire) const {
  return std::any_of(FRoutes.begin(), FRoutes.end(),
                     [intermediaire](const auto& r) { return r.second.Intermediaire.get() == intermediaire; });
}

std::optional<TInterlocuteur::TypeCanalEnAttente> TInterlocuteur::SortirCanalEnAttente(IIntermediaire* intermediaire) {
  const auto it = std::find_if(FCanauxEnAttente.begin(), FCanauxEnAttente.end(),
                               [intermediaire](const auto& c) { return c.Intermediaire.get() == intermediaire; });
  if (it == FCanauxEnAttente.end()) return std::nullopt;
  TypeCanalEnAttente canal = std::move(*it);
  FCanauxEnAttente.erase(it);
  return canal;
}

// Sends the routes missing from what the channel was told, such as those added before it became a
// neighbour, when Voisins did not list it yet. With A and B in canal.Declarees, C added since and
// D reached through the channel itself, C alone is sent.
void TInterlocuteur::RattraperCanal(const TypeCanalEnAttente& canal) {
  IIntermediaire* intermediaire = canal.Intermediaire.get();
  TypeInfoInterlocuteursConnectes manquantes;
  for (TypeInfoInterlocuteurConnecte& e : ListerInterlocuteursConnectes(intermediaire, true)) {
    if (Route(e.Identifiant)->Intermediaire.get() == intermediaire || Contient(canal.Declarees, e.Identifiant))
      continue;
    manquantes.push_back(std::move(e));
  }
  if (manquantes.empty()) return;
  AjouterEtape(manquantes, EtapeIntermediaire(intermediaire));
  try {
    EnvoyerInfoRoutage(intermediaire, manquantes, AutorisationsDeclaration);
  } catch (...) {
    // A channel that cannot be told any more is closing: its routes go with it.
  }
}

// With a filter, an entry passes when it has no group, or belongs to this interlocutor's own group
// or to a listed one. Under the filter {G1}, an entry of G2 is held back unless G2 is
// FIdIsolation.
TypeInfoInterlocuteursConnectes TInterlocuteur::FiltrerIsolation(const TypeInfoInterlocuteursConnectes& entrees,
                                                                 const TypeFiltreIsolation& groupes) const {
  if (!groupes) return entrees;
  TypeInfoInterlocuteursConnectes passees;
  for (const TypeInfoInterlocuteurConnecte& e : entrees) {
    if (e.IdIsolation.IsNull() || e.IdIsolation == FIdIsolation || Contient(*groupes, e.IdIsolation))
      passees.push_back(e);
  }
  return passees;
}

TypeInfoEtapeItineraire TInterlocuteur::EtapePropre() {
  TypeInfoEtapeItineraire etape;
  etape.Nom = FDescription;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = FIdentifiant;
  etape.Interlocuteur = this;
  return etape;
}

void TInterlocuteur::EnvoyerInfoRoutage(IIntermediaire* intermediaire, const TypeInfoInterlocuteursConnectes& entrees,
                                        int32_t autorisations) {
  intermediaire->TransmettreMessage(this, FIdentifiant, GuidAdresseRoutage, 0, autorisations,
                                    CorpsInfoRoutage(entrees, FIdentifiant));
}

// Lists the routes in table order, limited to what intermediaire may see when isolation is active.
// The filter comes from the routes that already go through it. A channel with no route yet gets a
// filter that is present but empty, so it sees the entries without a group and those of this
// interlocutor's own group; an absent filter would let all through.
TypeInfoInterlocuteursConnectes TInterlocuteur::ListerInterlocuteursConnectes(IIntermediaire* intermediaire,
                                                                              bool avecEtapePropre) {
  TypeInfoInterlocuteursConnectes entrees;
  entrees.reserve(FOrdreRoutes.size());
  for (const TGUID& cle : FOrdreRoutes) {
    const TypeInfoRoutageInterlocuteur& route = FRoutes.at(cle);
    entrees.push_back({cle, route.Cible, route.IdIsolation, route.InfoItineraire, false});
  }
  if (FIsolationActive && intermediaire) {
    TypeFiltreIsolation groupes = std::vector<TGUID>{};
    for (const TGUID& cle : FOrdreRoutes) {
      const TypeInfoRoutageInterlocuteur& route = FRoutes.at(cle);
      if (route.Intermediaire.get() != intermediaire) continue;
      if (route.IdIsolation.IsNull()) {
        groupes.reset();
        break;
      }
      if (!Contient(*groupes, route.IdIsolation)) groupes->push_back(route.IdIsolation);
    }
    entrees = FiltrerIsolation(entrees, groupes);
  }
  if (avecEtapePropre) AjouterEtape(entrees, EtapePropre());
  return entrees;
}

// Records new routes through source and passes them to the other neighbours. A known identifier
// keeps its channel and is not passed on again, so entries that come back around a loop leave
// ajoutees empty and the recursion ends.
void TInterlocuteur::AjouterInterlocuteursConnectes(const TypeInfoInterlocuteursConnectes& entrees,
                                                    IIntermediaire* source, bool refuserDoublons) {
  if (!GetConnecte()) return;
  const IPtr<IInterlocuteur> garde(this);
  const TypeVoisins voisins = Voisins(source);
  TypeInfoInterlocuteursConnectes ajoutees;
  for (const TypeInfoInterlocuteurConnecte& e : entrees) {
    TypeInfoRoutageInterlocuteur* route = RouteModifiable(e.Identifiant);
    if (!route) {
      ajoutees.push_back(e);
      AjouterRoute(e.Identifiant, {e.Cible, e.IdIsolation, source, e.InfoItineraire, e.InfoItineraireProvisoire});
    } else if (route->InfoItineraireProvisoire) {
      // Fills in the itinerary of a route first learned without one. Target, group and channel
      // stay as they were, and the neighbours are not told, as the entry does not join ajoutees.
      route->InfoItineraire = e.InfoItineraire;
      route->InfoItineraireProvisoire = e.InfoItineraireProvisoire;
    } else if (refuserDoublons && route->Intermediaire && route->Intermediaire.get() != source) {
      // The identifier is still reached through another channel. A probe goes down that route, so
      // that a hop that no longer knows the identifier answers with a withdrawal (see
      // TraiterSonde). The throw comes before the try block: routes already added in this loop are
      // left to the caller, and TraiterDeclaration withdraws them.
      route->Intermediaire->TransmettreMessage(this, FIdentifiant, e.Identifiant, 0, AutorisationsSonde, {});
      throw ERoutageImpossibleSilencieux(SCanalPrecedentNonFerme);
    }
  }
  if (ajoutees.empty()) return;
  try {
    RecalculerConnectes();
    for (const auto& [voisin, groupes] : voisins) {
      TypeInfoInterlocuteursConnectes passees = FiltrerIsolation(ajoutees, groupes);
      if (passees.empty()) continue;
      AjouterEtape(passees, EtapePropre());
      // A neighbour that is itself an interlocutor takes the entries directly, with this one as
      // their source, and so does not send them back here.
      if (const IPtr<IInterlocuteur> interlocuteur = Interroger<IInterlocuteur>(voisin.get())) {
        interlocuteur->AjouterInterlocuteursConnectes(passees, this, false);
      } else {
        AjouterEtape(passees, EtapeIntermediaire(voisin.get()));
        EnvoyerInfoRoutage(voisin.get(), passees, AutorisationsDeclaration);
      }
    }
    NotifierChangementsConnexion();
    NotifierChangementsIdentifiantsImages();
  } catch (...) {
    // Withdraws the entries added here, also from neighbours that were already told, before the
    // error goes on to the caller.
    RetirerInterlocuteursConnectes(ajoutees, source);
    throw;
  }
}

void TInterlocuteur::RetirerInterlocuteursConnectes(const TypeInfoInterlocuteursConnectes& entrees,
                                                    IIntermediaire* source) {
  const IPtr<IInterlocuteur> garde(this);
  // The routes through a channel are withdrawn when it closes: one still
  // waiting for its peer's declaration is let go with them.
  if (source) SortirCanalEnAttente(source);
  // Taken before any removal: a neighbour whose last route goes would be absent from a later list,
  // yet it still has to be told.
  const TypeVoisins voisins = Voisins(source);
  TypeInfoInterlocuteursConnectes retirees;
  const auto retirer = [&](const TGUID& cle) {
    const TypeInfoRoutageInterlocuteur& route = FRoutes.at(cle);
    retirees.push_back({cle, route.Cible, route.IdIsolation, route.InfoItineraire, route.InfoItineraireProvisoire});
    SupprimerRoute(cle);
  };
  // Routes toward disconnected targets are swept out whatever entries and source say;
  // TraiterDeclaration relies on this when it passes empty entries. The loop runs over a copy of
  // the keys because retirer erases from FOrdreRoutes.
  for (const TGUID& cle : std::vector<TGUID>(FOrdreRoutes)) {
    const IPtr<IInterlocuteur>& cible = FRoutes.at(cle).Cible;
    if (cible && !cible->GetConnecte()) retirer(cle);
  }
  for (const TypeInfoInterlocuteurConnecte& e : entrees) {
    const TypeInfoRoutageInterlocuteur* route = Route(e.Identifiant);
    // With a source, a listed route that goes through another channel stays, so a withdrawal does
    // not cut a path learned elsewhere. A null source removes it whatever its channel.
    if (route && (!source || route->Intermediaire.get() == source)) retirer(e.Identifiant);
  }
  if (retirees.empty()) return;
  RecalculerConnectes();
  for (const auto& [voisin, groupes] : voisins) {
    const TypeInfoInterlocuteursConnectes passees = FiltrerIsolation(retirees, groupes);
    if (passees.empty()) continue;
    if (const IPtr<IInterlocuteur> interlocuteur = Interroger<IInterlocuteur>(voisin.get())) {
      // This interlocutor is the source there, so the neighbour drops the listed routes that lead
      // through here and keeps the others. Neighbours reached by message are told only when the
      // withdrawal has a source.
      interlocuteur->RetirerInterlocuteursConnectes(passees, this);
    } else if (source) {
      try {
        EnvoyerInfoRoutage(voisin.get(), passees, AutorisationsRetrait);
      } catch (...) {
        // A neighbour that cannot be told learns it when its channel closes.
      }
    }
  }
  // The route of FIdInterlocuteurOrig stands for this interlocutor itself: once it is gone the
  // interlocutor is disconnected, and this is settled before the subscribers hear of the changes.
  if (!FRoutes.contains(FIdInterlocuteurOrig)) SetConnecte(false);
  PurgerBlocages();
  NotifierChangementsConnexion();
  NotifierChangementsIdentifiantsImages();
}

// An unknown identifier gives an empty itinerary. Steps that carry an interlocutor's identifier
// but no pointer are resolved against the table and kept in the route; one that finds no route
// stays null and is tried again at the next call.
TypeInfoItineraire TInterlocuteur::GetItineraire(const TGUID& identifiant) {
  TypeInfoRoutageInterlocuteur* route = RouteModifiable(identifiant);
  if (!route) return {};
  for (TypeInfoEtapeItineraire& etape : route->InfoItineraire) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    if (const TypeInfoRoutageInterlocuteur* autre = Route(etape.IDInterlocuteur)) etape.Interlocuteur = autre->Cible;
  }
  return route->InfoItineraire;
}

// Rebuilds both lists from the table instead of adjusting them. Routes to this object yield image
// identifiers, apart from FIdentifiant; another target is listed once even when two identifiers
// lead to it.
void TInterlocuteur::RecalculerConnectes() {
  FInterlocuteursConnectes.clear();
  FIdentifiantsImages.clear();
  IInterlocuteur* soi = this;
  for (const TGUID& cle : FOrdreRoutes) {
    IInterlocuteur* cible = FRoutes.at(cle).Cible.get();
    if (cible == soi) {
      if (cle != FIdentifiant) FIdentifiantsImages.push_back(cle);
    } else if (cible && !Contient(FInterlocuteursConnectes, cible)) {
      FInterlocuteursConnectes.emplace_back(cible);
    }
  }
}

// Notifies the subscribers of the interlocutors concerned, not this one's own. From {A, B} to {B,
// C}, A's subscribers get SurDeconnexion, C's get SurConnexion and B's nothing. The previous list
// is updated first and the loops run over copies, so a subscriber that changes the routes again is
// compared with the new state and does not disturb the loops.
void TInterlocuteur::NotifierChangementsConnexion() {
  const TypeInterlocuteurs precedents = std::exchange(FInterlocuteursConnectesPrecedents, FInterlocuteursConnectes);
  const TypeInterlocuteurs nouveaux = FInterlocuteursConnectes;
  IInterlocuteur* soi = this;
  for (const IPtr<IInterlocuteur>& i : precedents) {
    if (!Contient(nouveaux, i.get())) InvocateurDe<IAbonneInterlocuteur>(i->GetAbonnes())->SurDeconnexion(soi);
  }
  for (const IPtr<IInterlocuteur>& i : nouveaux) {
    if (!Contient(precedents, i.get())) InvocateurDe<IAbonneInterlocuteur>(i->GetAbonnes())->SurConnexion(soi);
  }
}

// Follows the same scheme as NotifierChangementsConnexion, but tells this interlocutor's own
// subscribers, removals before additions.
void TInterlocuteur::NotifierChangementsIdentifiantsImages() {
  const TypeIdInterlocuteurs precedents = std::exchange(FIdentifiantsImagesPrecedents, FIdentifiantsImages);
  const TypeIdInterlocuteurs nouveaux = FIdentifiantsImages;
  const IPtr<IAbonneInterlocuteur> abonnes = InvocateurDe<IAbonneInterlocuteur>(FAbonnes);
  for (const TGUID& id : precedents) {
    if (!Contient(nouveaux, id)) abonnes->SurSuppressionIdentifiantImage(id);
  }
  for (const TGUID& id : nouveaux) {
    if (!Contient(precedents, id)) abonnes->SurAjoutIdentifiantImage(id);
  }
}

// Counts objects, not routes: an image can have two routes, one per identifier, and must weigh
// once against ImagesParConnexion.
int32_t TInterlocuteur::NombreImagesPar(IIntermediaire* intermediaire) const {
  TypeInterlocuteurs images;
  for (const auto& [cle, route] : FRoutes) {
    if (route.Intermediaire.get() == intermediaire && route.Cible && route.Cible->GetEstImage() &&
        !Contient(images, route.Cible.get()))
      images.push_back(route.Cible);
  }
  return static_cast<int32_t>(images.size());
}

// Works in two stages. The first turns the portable entries into targets and planned routes
// without changing the route table; an error there disconnects the new images and goes on to the
// caller. The second applies the result; an error there is undone as far as possible and not
// passed on.
void TInterlocuteur::TraiterDeclaration(IIntermediaire* emetteur, const TGUID&, const TGUID& idDeclarant,
                                        const TypeInfoInterlocuteursConnectesPortable& portables) {
  const IPtr<IInterlocuteur> garde(this);
  // The channel waits no more, whether this declaration is taken or refused.
  std::optional<TypeCanalEnAttente> enAttente = SortirCanalEnAttente(emetteur);
  TypeInfoInterlocuteursConnectes entrees;
  TypeInfoInterlocuteursConnectesPortable echos;
  TypeInterlocuteurs images;
  const auto deconnecterImages = [&images] {
    for (const IPtr<IInterlocuteur>& image : images) image->SetConnecte(false);
  };
  try {
    int32_t imagesDuCanal = -1;
    for (const TypeInfoInterlocuteurConnectePortable& p : portables) {
      // Every attached document is read before anything of the declaration
      // is kept or passed on: one that this side cannot read refuses it all.
      TDocumentDom document;
      if (!p.InfoAttachee.isEmpty() && !TDocumentDom::ChargerOctets(p.InfoAttachee, document))
        throw EExceptionMauvaisFormatInfoRoutage(SInfoRoutageFormatIncorrect);
      // Under isolation, a peer that gives no group is put in one named after its declarer, so
      // entries of two such declarers fall in different groups.
      const TGUID groupe = FIsolationActive && p.IdIsolation.IsNull() ? idDeclarant : p.IdIsolation;
      IPtr<IInterlocuteur> objet;
      // The order decides what is reused: this interlocutor, then a known route, then an image
      // made earlier in the same message. A new image is made when none of these yields a target.
      if (p.IdInterlocuteurOrig == FIdInterlocuteurOrig) {
        objet = this;
      } else if (const TypeInfoRoutageInterlocuteur* route = Route(p.IdCible)) {
        objet = route->Cible;
      } else if (const TypeInfoRoutageInterlocuteur* route = Route(p.IdInterlocuteurOrig)) {
        objet = route->Cible;
      } else {
        for (const IPtr<IInterlocuteur>& image : images) {
          if (image->GetIdInterlocuteurOrig() == p.IdInterlocuteurOrig) objet = image;
        }
      }
      if (!objet && p.IdInterlocuteurDeclarant == FIdentifiant) {
        // The entry names this interlocutor as its declarer, yet no target is known here any more.
        // The peer is answered with a withdrawal under the original identifier, and no image is
        // made.
        TypeInfoInterlocuteurConnectePortable echo = p;
        echo.Identifiant = p.IdInterlocuteurOrig;
        echo.IdCible = p.IdInterlocuteurOrig;
        echos.push_back(std::move(echo));
        continue;
      }
      if (!objet) {
        // Counted once, when the first image is needed. Were the limit 10, with 7 images through
        // the channel and 3 made here, 7 + 3 >= 10 would refuse the whole declaration at the next
        // one.
        if (imagesDuCanal < 0) imagesDuCanal = NombreImagesPar(emetteur);
        if (imagesDuCanal + static_cast<int32_t>(images.size()) >=
            TLimitesMessagesInterlocuteur::Courantes().ImagesParConnexion)
          throw EExceptionMauvaisFormatInfoRoutage(SInfoRoutageFormatIncorrect);
        TInterlocuteur* image = Creer<TInterlocuteur>(p.Fonctions, FConnecteur.get(), document, false, groupe,
                                                      FFormatSerialisation, true, p.IdInterlocuteurOrig, idDeclarant);
        objet = image;
        // Passed on as received and read here, not as written again.
        image->FInfoAttachee = p.InfoAttachee;
        images.push_back(objet);
      }
      // Two routes are planned per entry, under its present and its original identifier. The
      // second is provisional, so a later full itinerary can replace its own. When both
      // identifiers are equal, the second finds the route of the first and adds none.
      entrees.push_back({p.Identifiant, objet, groupe, p.InfoItineraire, p.InfoItineraire.empty()});
      entrees.push_back({p.IdInterlocuteurOrig, objet, groupe, {}, true});
    }
  } catch (...) {
    deconnecterImages();
    throw;
  }

  try {
    if (!echos.empty()) EnvoyerPortables(emetteur, this, FIdentifiant, echos, AutorisationsRetrait);
    if (!entrees.empty()) {
      AjouterEtape(entrees, EtapeIntermediaire(emetteur));
      // RouteVia is evaluated before the routes are added: on a channel that carries none yet, an
      // identifier held by another channel is refused, while later declarations let the existing
      // route stand.
      AjouterInterlocuteursConnectes(entrees, emetteur, !RouteVia(emetteur));
      // Now a neighbour: told what it missed before anything else reaches it.
      if (enAttente && RouteVia(emetteur)) RattraperCanal(*enAttente);
    }
    bool imageDeconnectee = false;
    for (const IPtr<IInterlocuteur>& image : images) {
      if (!image->GetConnecte()) continue;
      const TypeInfoRoutageInterlocuteur* route = Route(image->GetIdInterlocuteurOrig());
      // An image stays if the route of its original identifier leads to it, and the two then
      // exchange their tables. Otherwise another object holds that route, or none does, and the
      // image is disconnected.
      if (route && route->Cible == image) {
        ConnecterInterlocuteurs(this, image.get());
      } else {
        image->SetConnecte(false);
        imageDeconnectee = true;
      }
    }
    // Routes just made toward an image let go would lead nowhere: they are
    // withdrawn here and from the neighbours that learned them.
    if (imageDeconnectee) RetirerInterlocuteursConnectes({}, emetteur);
  } catch (...) {
    try {
      // Disconnecting comes first, so that the sweep in RetirerInterlocuteursConnectes also
      // removes the routes that lead to these images.
      deconnecterImages();
      RetirerInterlocuteursConnectes(entrees, emetteur);
    } catch (...) {
      // The undo goes as far as it can; the declaration is refused either way.
    }
  }
}

// Identifiers unknown here are skipped, and nothing more happens when none is left. Group and
// target come from this side's table, not from the message. Passing emetteur on keeps the listed
// routes that go through other channels.
void TInterlocuteur::TraiterRetrait(IIntermediaire* emetteur, const TGUID&, const TGUID& idDeclarant,
                                    const TypeInfoInterlocuteursConnectesPortable& portables) {
  TypeInfoInterlocuteursConnectes retirees;
  for (const TypeInfoInterlocuteurConnectePortable& p : portables) {
    if (const TypeInfoRoutageInterlocuteur* route = Route(p.Identifiant))
      retirees.push_back({p.Identifiant, route->Cible, route->IdIsolation, {}, false});
  }
  if (retirees.empty()) return;
  const TypeInfoRoutageInterlocuteur* declarant = Route(idDeclarant);
  if (!declarant) {
    Tracer(Format(SRetraitDeclarantInconnu, {idDeclarant.ToString(), static_cast<int>(retirees.size())}));
    return;
  }
  // A peer withdraws only what it declared itself, through its own channel.
  if (!AdmettreSource(emetteur, idDeclarant, 0, false)) return;
  RetirerInterlocuteursConnectes(retirees, emetteur);
}

// Passes a probe along the known route with source and target unchanged; where the target has no
// intermediary it ends without an answer. An interlocutor that does not know the target sends a
// withdrawal back to emetteur, naming it by identifier alone.
void TInterlocuteur::TraiterSonde(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible,
                                  int32_t autorisations) {
  if (const TypeInfoRoutageInterlocuteur* route = Route(cible)) {
    if (const IPtr<IIntermediaire> suivant = route->Intermediaire)
      suivant->TransmettreMessage(this, source, cible, 0, autorisations, {});
    return;
  }
  EnvoyerPortables(emetteur, this, FIdentifiant, {EntreeNue(cible)}, AutorisationsRetrait);
}

// Tells a channel all it may see. While no route goes through it, the identifiers told are
// remembered, so that RattraperCanal can send the rest once the peer has declared itself. A second
// call before that merges its identifiers into the channel's record without duplicates.
void TInterlocuteur::DeclarerInterlocuteurs(IIntermediaire* nouvelIntermediaire) {
  TypeInfoInterlocuteursConnectes entrees = ListerInterlocuteursConnectes(nouvelIntermediaire, true);
  AjouterEtape(entrees, EtapeIntermediaire(nouvelIntermediaire));
  EnvoyerInfoRoutage(nouvelIntermediaire, entrees, AutorisationsDeclaration);
  if (!GetConnecte() || RouteVia(nouvelIntermediaire)) return;
  std::optional<TypeCanalEnAttente> canal = SortirCanalEnAttente(nouvelIntermediaire);
  if (!canal) canal = TypeCanalEnAttente{nouvelIntermediaire, {}};
  for (const TypeInfoInterlocuteurConnecte& e : entrees) {
    if (!Contient(canal->Declarees, e.Identifiant)) canal->Declarees.push_back(e.Identifiant);
  }
  FCanauxEnAttente.push_back(std::move(*canal));
}

// Exchanges the tables both ways. The order counts under isolation: a first learns routes through
// b, and these supply the groups of the filter when a lists its entries for b. What b gave comes
// back in the second list, but b already has those routes and adds none.
void ConnecterInterlocuteurs(IInterlocuteur* a, IInterlocuteur* b) {
  if (!a->GetConnecte() || !b->GetConnecte()) return;
  a->AjouterInterlocuteursConnectes(b->ListerInterlocuteursConnectes(a, true), b, false);
  b->AjouterInterlocuteursConnectes(a->ListerInterlocuteursConnectes(b, true), a, false);
}

}  // namespace orvane
