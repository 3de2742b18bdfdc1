// What the publication page of a server shows and does, without widgets
// (TModeleParametresPublicationServeur): the texts and states of its
// fields computed from the publication manager, and the changes, sent one
// at a time to the server, each followed by the manager's refresh. The
// frame (pages/ecrans/frame_parametres_publication_serveur.h) applies
// Affichage to its widgets and calls the changes from its inputs.
//
//   IPtr<TModeleParametresPublicationServeur> m(Creer<TModeleParametresPublicationServeurTremline>(serveur));
//   const TypeAffichageParametresPublication a = m->Affichage();
//   if (m->ChangerGroupeMulticast(u"239.192.000.048"_qs)) ...   // sent as typed
//
// Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvane {

class IServiceASPublicationServeur;
class TGestionASPublicationServeur;
class TGestionServeurAdministre;

OV_TEXTE_RESSOURCE(STitreParametresPublication, " Paramètres de publication");
OV_TEXTE_RESSOURCE(STitreConnexionRechercheAutomatique, "Connexion par recherche automatique du serveur");
OV_TEXTE_RESSOURCE(SCommentaireConnexionRechercheAutomatique,
                   "A saisir dans les paramètres de connexion du client pour une recherche automatique des "
                   "serveurs accessibles.");
OV_TEXTE_RESSOURCE(STitreConnexionDirecte, "Connexion directe au serveur");
OV_TEXTE_RESSOURCE(SCommentaireConnexionDirecte,
                   "A saisir dans les paramètres de connexion du client pour une connexion directe au serveur.");
OV_TEXTE_RESSOURCE(SLibellePortUDPPublication, "Port UDP :");
OV_TEXTE_RESSOURCE(SLibellePortTCPPublication, "Port TCP :");
OV_TEXTE_RESSOURCE(SLibelleGroupeMulticastPublication, "Adresse groupe multicast :");
OV_TEXTE_RESSOURCE(SValeursParDefaut, "Valeurs par défaut");
OV_TEXTE_RESSOURCE(SArreterPourModifierPublication,
                   "Pour modifier les paramètres de publication, veuillez arrêter la mise en service du serveur.");
OV_TEXTE_RESSOURCE(SCocherPourModifier, "Pour modifier la valeur, veuillez cocher \"%s\"");
OV_TEXTE_RESSOURCE(SLibelleAdresseIP, "Adresse IP :");
OV_TEXTE_RESSOURCE(SLibelleAdressesIP, "Adresses IP :");
OV_TEXTE_RESSOURCE(SAdresseIPv4Invalide, "Adresse de type IPV4 invalide : %s");

// The tags of the two port fields.
inline constexpr int32_t kTagPortUDP = 0;
inline constexpr int32_t kTagPortTCP = 1;
// The longest multicast group that its input takes.
inline constexpr int32_t kLongueurMaxGroupeMulticast = 15;

// The four texts that a publication page is made with.
struct TypeTextesPagePublication {
  QString TitreUDP;
  QString CommentaireUDP;
  QString TitreTCP;
  QString CommentaireTCP;
};

// What the page shows (AfficherParametres), field by field.
struct TypeAffichageParametresPublication {
  QString Message;
  bool MessageVisible = false;
  QString GroupeMulticast;
  QString PortUDP;
  QString PortTCP;
  // The UDP group's check box, and whether the group is enabled.
  bool UDPCoche = false;
  bool GroupeUDPActif = false;
  // The UDP port and multicast fields: enabled, and their hint.
  bool ChampsUDPActifs = false;
  QString ConseilChampsUDP;
  // The TCP group and the defaults button.
  bool GroupeTCPActif = false;
  bool BoutonDefautActif = false;
  // The caption above the listening addresses, and the addresses in order.
  QString LibelleAdresses;
  QStringList Adresses;
};

// Counted. The page subscribes it to the model's refresh (normal list):
// its Actualiser runs SurActualisation, the page's redisplay.
class TModeleParametresPublicationServeur : public TObjetInterfacable, public IActualisable {
 public:
  // Over the model's manager registered under TGestionASPublicationServeur.
  TModeleParametresPublicationServeur(TGestionServeurAdministre* entite, TypeTextesPagePublication textes);
  ~TModeleParametresPublicationServeur() override;

  void Actualiser() override {
    if (SurActualisation) SurActualisation();
  }
  std::function<void()> SurActualisation;

  // From the in-service state: the message to show, whether to show it,
  // and whether the settings may be changed.
  virtual void GetEtatModification(bool actif, QString& message, bool& afficherMessage, bool& modifiable) = 0;

  // What the page shows from the manager's last values.
  TypeAffichageParametresPublication Affichage();
  // The port of the field of that tag (kTagPortUDP, kTagPortTCP).
  uint16_t PortDuChamp(int32_t tag) const;

  // The changes: each sends one call to the server's publication service
  // (which must be offered), then refreshes the manager; an error is shown
  // without title and the manager keeps its values.
  void ChangerPort(int32_t tag, uint16_t port);
  // A text longer than the input's or that is not an IPv4 address is
  // refused (SAdresseIPv4Invalide shown, nothing sent): false. Otherwise
  // sent as typed; true.
  bool ChangerGroupeMulticast(const QString& texte);
  // False when the server refused it.
  bool ActiverUDP(bool activer);
  void ValeursParDefaut();

  TGestionServeurAdministre* Entite() const { return FEntite; }
  TGestionASPublicationServeur* Gestion() const { return FGestion; }
  const TypeTextesPagePublication& Textes() const { return FTextes; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // False when the call or the refresh raised (the error shown).
  bool Envoyer(const std::function<void(IServiceASPublicationServeur*)>& appel);

  TGestionServeurAdministre* FEntite;
  TGestionASPublicationServeur* FGestion;
  TypeTextesPagePublication FTextes;
};

// The product family's page: its four texts, and the settings changed only
// while the base is out of service.
class TModeleParametresPublicationServeurTremline : public TModeleParametresPublicationServeur {
 public:
  explicit TModeleParametresPublicationServeurTremline(TGestionServeurAdministre* entite);
  void GetEtatModification(bool actif, QString& message, bool& afficherMessage, bool& modifiable) override;
};

}  // namespace orvane
