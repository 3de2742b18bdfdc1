/*
 * Computes what a server's publication page displays and sends its edits to the server. Displayed
 * values come from the publication manager's current parameters, while a change goes to the
 * publication service and then has the manager refresh, so the page's next read reflects the
 * server. Envoyer is the common path of the changes and turns an exception into a message and a
 * false result. A derived class decides, from the in-service state, whether editing is allowed.
 */
#include "pages/publication/parametres_publication_serveur.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/ports_tcp.h"
#include "pages/publication/gestion_publication_serveur.h"

#include <utility>

namespace orvane {

TModeleParametresPublicationServeur::TModeleParametresPublicationServeur(TGestionServeurAdministre* entite,
                                                                         TypeTextesPagePublication textes)
    : TObjetInterfacable(true),
      FEntite(entite),
      FGestion(entite->GetObjet<TGestionASPublicationServeur>()),
      FTextes(std::move(textes)) {}

TModeleParametresPublicationServeur::~TModeleParametresPublicationServeur() = default;

bool TModeleParametresPublicationServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Without a manager, the page is built from default-constructed parameters and counts as out of
// service.
TypeAffichageParametresPublication TModeleParametresPublicationServeur::Affichage() {
  TypeAffichageParametresPublication a;
  const bool actif = FGestion && FGestion->Actif();
  const TypeParametresPublication parametres = FGestion ? FGestion->Parametres() : TypeParametresPublication{};
  bool modifiable = false;
  GetEtatModification(actif, a.Message, a.MessageVisible, modifiable);
  a.GroupeMulticast = parametres.AdresseGroupeMulticastIPV4;
  a.PortUDP = PortTCPEnChaine(parametres.PortUDP);
  a.PortTCP = PortTCPEnChaine(parametres.PortTCP);
  a.UDPCoche = parametres.ActiverUDP;
  a.GroupeUDPActif = modifiable;
  a.ChampsUDPActifs = parametres.ActiverUDP && modifiable;
  // The hint is filled only when the unticked box is the sole obstacle: with editing allowed and
  // UDP off, the fields are disabled and the hint names the UDP title. When editing is barred, it
  // stays empty and Message carries the reason.
  if (modifiable && !a.ChampsUDPActifs) a.ConseilChampsUDP = Format(SCocherPourModifier, {FTextes.TitreUDP});
  a.GroupeTCPActif = modifiable;
  a.BoutonDefautActif = modifiable;
  // Zero or one address takes the singular caption, two or more the plural.
  a.LibelleAdresses =
      parametres.ListeAdressesEcoutes.size() < 2 ? SLibelleAdresseIP.Charger() : SLibelleAdressesIP.Charger();
  for (const QString& adresse : parametres.ListeAdressesEcoutes) a.Adresses << adresse;
  return a;
}

// Any tag other than kTagPortUDP reads the TCP port; 0 means there is no manager.
uint16_t TModeleParametresPublicationServeur::PortDuChamp(int32_t tag) const {
  if (!FGestion) return 0;
  return tag == kTagPortUDP ? FGestion->Parametres().PortUDP : FGestion->Parametres().PortTCP;
}

// False doesn't prove that the server kept its old value: the refresh runs in the same try, so it
// can raise after the call has already succeeded.
bool TModeleParametresPublicationServeur::Envoyer(const std::function<void(IServiceASPublicationServeur*)>& appel) {
  try {
    const IPtr<IServiceASPublicationServeur> service = FEntite->ServiceASPublicationServeur();
    appel(service.get());
    if (FGestion) FGestion->Actualiser();
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
    return false;
  }
  return true;
}

void TModeleParametresPublicationServeur::ChangerPort(int32_t tag, uint16_t port) {
  Envoyer([tag, port](IServiceASPublicationServeur* service) {
    if (tag == kTagPortUDP) {
      service->SetPortUDP(port);
    } else {
      service->SetPortTCP(port);
    }
  });
}

bool TModeleParametresPublicationServeur::ChangerGroupeMulticast(const QString& texte) {
  TypeAdresseWinsock adresse;
  if (texte.size() > kLongueurMaxGroupeMulticast || !EssayerChaineEnAdresseWinsock(adresse, kFamilleIPv4, texte)) {
    AfficherInformation(Format(SAdresseIPv4Invalide, {texte}), QString());
    return false;
  }
  // The result reports the text's format, not the server's answer: a failed send is shown by
  // Envoyer, yet true is still returned. Capturing by reference works because Envoyer runs the
  // call before it returns.
  Envoyer([&texte](IServiceASPublicationServeur* service) { service->SetAdresseGroupeMulticastIPV4(texte); });
  return true;
}

bool TModeleParametresPublicationServeur::ActiverUDP(bool activer) {
  return Envoyer([activer](IServiceASPublicationServeur* service) { service->SetActiverUDP(activer); });
}

void TModeleParametresPublicationServeur::ValeursParDefaut() {
  Envoyer([](IServiceASPublicationServeur* service) { service->InitialiserParametres(); });
}

TModeleParametresPublicationServeurTremline::TModeleParametresPublicationServeurTremline(
    TGestionServeurAdministre* entite)
    : TModeleParametresPublicationServeur(
          entite, {STitreConnexionRechercheAutomatique.Charger(), SCommentaireConnexionRechercheAutomatique.Charger(),
                   STitreConnexionDirecte.Charger(), SCommentaireConnexionDirecte.Charger()}) {}

void TModeleParametresPublicationServeurTremline::GetEtatModification(bool actif, QString& message,
                                                                      bool& afficherMessage, bool& modifiable) {
  // The message is loaded in both states; afficherMessage alone tells the page whether to show it.
  message = SArreterPourModifierPublication.Charger();
  afficherMessage = actif;
  modifiable = !actif;
}

}  // namespace orvane
