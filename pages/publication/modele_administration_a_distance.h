// What the remote administration page of a server shows and does, without
// widgets (TModeleAdministrationADistance): the switch, the port and the
// activation message from the manager (pages/publication/gestion_administration_a_distance.h),
// the allowed blocks in a table ordered by address, and the changes, each
// sent to the server's IServiceASAdministrationDistance at once. The frame
// (pages/ecrans/frame_administration_a_distance.h) applies Afficher to its
// widgets, draws the list's rows from TexteLigne and HintLigne, and hands
// the IP range dialog's result to AppliquerBlocs:
//
//   IPtr<TModeleAdministrationADistance> m(Creer<TModeleAdministrationADistance>(serveur));
//   const TypeAffichageAdministrationDistance a = m->Afficher();
//   m->AppliquerBlocs(0, resultatDuDialogue);   // row 0 replaced, the list sent
//
// Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/administration_distance_contrat.h"
#include "contrats/descriptions_adresse_ip.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "tables/xi.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class IServiceASAdministrationDistance;
class TGestionASAdministrationADistance;
class TGestionServeurAdministre;

OV_TEXTE_RESSOURCE(SAutoriserAdministrationDistance, "Autoriser l'administration à distance");
OV_TEXTE_RESSOURCE(SPortAdministrationTCP, "Port d'administration TCP");
OV_TEXTE_RESSOURCE(SInfoSecuriteDistance,
                   "Définissez les blocs d'adresses IP autorisées à se connecter au serveur à distance :");
OV_TEXTE_RESSOURCE(SAjouterBlocAdressesIP, "Ajouter un bloc d'adresses IP");
OV_TEXTE_RESSOURCE(SBlocAdressesIP, "Bloc d'adresses IP");
OV_TEXTE_RESSOURCE(SAucuneAdresseDefinie,
                   "Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à "
                   "se connecter au serveur à distance");
OV_TEXTE_RESSOURCE(SCocherConfigurerAdministration,
                   "Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\"");
OV_TEXTE_RESSOURCE(SHintBlocDeA, "De %s à %s");
OV_TEXTE_RESSOURCE(SImpossibleActiverDistance, "Impossible d'activer l'administration à distance");
OV_TEXTE_RESSOURCE(SImpossibleDesactiverDistance, "Impossible de désactiver l'administration à distance");

// The allowed blocks under one unique index by ComparaisonAdresseIP
// (family, words, host-bit count).
class TXiAffichageAdministrationDistance : public TXi<TypeAdresseIP> {
 public:
  TXiAffichageAdministrationDistance();

  TIndexComparaison<TypeAdresseIP>* Index() const { return FIndex; }
  // The number of the block at that index position (from 0); 0 outside.
  Cardinal NumeroALaLigne(int32_t ligne) const;
  // Every block, in the index's order.
  TypeListeIPAutorisees Blocs() const;

 private:
  TIndexComparaison<TypeAdresseIP>* FIndex;
};

// What the page shows (AfficherParametres).
struct TypeAffichageAdministrationDistance {
  QString Message;
  QString Port;
  bool Coche = false;
  // The port field, the list and "Valeurs par défaut".
  bool ChampsActifs = false;
  // The port field's hint (only while off).
  QString HintPort;
  bool AucunBlocVisible = false;
};

// Counted. The page subscribes it to the model's refresh (normal list):
// its Actualiser runs SurActualisation, the page's redisplay.
class TModeleAdministrationADistance : public TObjetInterfacable, public IActualisable {
 public:
  // Over the model's manager registered under TGestionASAdministrationADistance.
  explicit TModeleAdministrationADistance(TGestionServeurAdministre* entite);
  ~TModeleAdministrationADistance() override;

  void Actualiser() override {
    if (SurActualisation) SurActualisation();
  }
  std::function<void()> SurActualisation;

  // Refills the table from the manager's blocks (in the order received; a
  // block equal to one already there is dropped) and answers what to show.
  TypeAffichageAdministrationDistance Afficher();
  // Whether the red "no block" warning shows for that switch state.
  bool AucunBlocVisible(bool coche) const;

  // The switch clicked: the settings sent with the manager's address and
  // port; a refusal shown titled by the asked state; in both cases the
  // manager is read again.
  void Activer(bool activer);
  // The manager's port, and a new one sent as Activer does.
  uint16_t Port() const;
  void ChangerPort(uint16_t port);
  // "Valeurs par défaut": the server's defaults, then the manager read
  // again; an error shown without title.
  void ValeursParDefaut();

  // ---- The list ----
  int32_t NombreBlocs() const;
  // The block of a data row (from 0); empty outside.
  TypeAdresseIP BlocALaLigne(int32_t ligne) const;
  // The block's full text, and its hint: its first address alone when it
  // is one address, else "De first à last".
  QString TexteLigne(int32_t ligne) const;
  QString HintLigne(int32_t ligne) const;
  // The dialog's result for a data row (-1: the creation row): each block
  // removes an equal one of another row; the first replaces the row, the
  // others are added; then the list is sent.
  void AppliquerBlocs(int32_t ligne, const TypeTableauAdressesIP& blocs);
  // Deletes the row's block and sends the list.
  void Supprimer(int32_t ligne);
  // Sends every block in the index's order. A refusal is shown without
  // title and the table taken again from the manager read again: false.
  bool EnvoyerListe();

  TGestionServeurAdministre* Entite() const { return FEntite; }
  TGestionASAdministrationADistance* Gestion() const { return FGestion; }
  TXiAffichageAdministrationDistance* Table() const { return FTable; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void EnvoyerParametres(bool activer, const QString& adresse, uint16_t port);
  // The manager read again; an error shown without title.
  void ActualiserGestion();
  void Remplir();

  TGestionServeurAdministre* FEntite;
  TGestionASAdministrationADistance* FGestion;
  // Owned.
  TXiAffichageAdministrationDistance* FTable;
};

}  // namespace orvane
