// The direct-connection dialog ("Modifier le serveur"): the host, the TCP
// port and a designation of a server, with, when the caller enables it, the
// search of the local network that fills the fields. TSaisieConnexionClient
// holds its rules without a window (when OK is enabled, what leaving a field
// shows, when a chosen server is forgotten, what the dialog hands back);
// the form calls it.
//
//   QString hote, designation;
//   uint16_t port = 0;
//   TypeProduitOrvane produit = POV_NONASSIGNE;
//   if (SaisirConnexionClient(identite, defauts, parametres, false, 0, 0, 0, portsInterdits,
//                             hote, port, designation, produit)) ...
//
// Main thread only.
#pragma once

#include "communication/ecrans/fiche_recherche_serveur_udp.h"
#include "foundation/network/ports_tcp.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SModifierLeServeur, "Modifier le serveur");
OV_TEXTE_RESSOURCE(SExplicationsConnexion, "Saisissez les paramètres de connexion directe au serveur :");
OV_TEXTE_RESSOURCE(SLibelleNomDomaine, "Adresse de la machine (Nom ou IP) :");
OV_TEXTE_RESSOURCE(SLibellePortTCP, "Port TCP :");
OV_TEXTE_RESSOURCE(SLibelleDesignation, "Désignation du serveur :");
OV_TEXTE_RESSOURCE(SRechercherServeurUDP, "Recherchez un serveur si vous êtes sur le réseau d'un établissement");
OV_TEXTE_RESSOURCE(SBoutonSelectionner, "Sélectionner");

class TSaisieConnexionClient {
 public:
  TSaisieConnexionClient(TypePortsTCP portsInterdits, const QString& hote, uint16_t port, const QString& designation);

  // OK is enabled: trimmed host and port not empty, a designation, and a
  // port that passes the check with the forbidden ports.
  bool ValidationPossible(const QString& hote, const QString& port, const QString& designation) const;
  // Leaving the port field: the check's message to show (empty for none);
  // a valid port other than the chosen server's forgets it. False when the
  // port is invalid (the focus goes back).
  bool SortiePort(const QString& port, QString& message);
  // Leaving the host field: a host other than the chosen server's forgets it.
  void SortieHote(const QString& hote);
  // The server chosen by the search.
  void ServeurChoisi(const TypeAffichageServeurUDP& serveur);
  bool AServeurChoisi() const { return FServeurChoisi; }
  bool ChoisiParRecherche() const { return FChoisiParRecherche; }

  // What OK hands back: the host trimmed, the port read (raises for an
  // invalid text), the designation (the entry's when the server was chosen
  // by the search), and the product when the host or the port changed
  // (POV_NONASSIGNE without a chosen server; otherwise left as it was).
  void Valider(const QString& texteHote, const QString& textePort, const QString& texteDesignation, QString& hote,
               uint16_t& port, QString& designation, TypeProduitOrvane& produit) const;

 private:
  TypePortsTCP FPortsInterdits;
  QString FHoteEntree;
  QString FPortEntree;
  QString FDesignationEntree;
  TypeAffichageServeurUDP FServeur;
  bool FServeurChoisi = false;
  bool FChoisiParRecherche = false;
};

class TFicheSaisieConnexionClient : public TOvSkinForm {
 public:
  TFicheSaisieConnexionClient(QWidget* proprietaire, IInformationApplication* identite,
                              const TypeParametresRechercheUDP& defauts, const TypeParametresRechercheUDP& parametres,
                              bool avecRecherche, int32_t nombreNumeros, uint32_t produits, uint32_t genres,
                              const TypePortsTCP& portsInterdits, const QString& hote, uint16_t port,
                              const QString& designation, TFabriqueSocketRechercheUDP fabrique = {});

  void MettreAJourBoutonValider();
  void SortiePort();
  void SortieHote();
  void Rechercher();

  TSaisieConnexionClient& Saisie() { return FSaisie; }
  const TypeParametresRechercheUDP& Parametres() const { return FParametres; }

  QWidget* PanelRechercheUDP() const { return FPanelRecherche; }
  QLineEdit* EditNomDHote() const { return FEditNomDHote; }
  QLineEdit* EditPort() const { return FEditPort; }
  QLineEdit* EditDescription() const { return FEditDescription; }
  QPushButton* BtnValider() const { return FBtnValider; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }
  QAbstractButton* BtnRechercherServeurUDP() const;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  TSaisieConnexionClient FSaisie;
  IInformationApplication* FIdentite;
  TypeParametresRechercheUDP FDefauts;
  TypeParametresRechercheUDP FParametres;
  int32_t FNombreNumeros;
  uint32_t FProduits;
  uint32_t FGenres;
  TFabriqueSocketRechercheUDP FFabrique;
  QWidget* FPanelRecherche;
  TOvFlatBoutonImage* FBtnRechercher;
  QLineEdit* FEditNomDHote;
  QLineEdit* FEditPort;
  QLineEdit* FEditDescription;
  QPushButton* FBtnValider;
  QPushButton* FBtnAnnuler;
};

// Shows the dialog; true and the new host, port, designation and product
// when validated. The current search parameters are handed back in every case.
bool SaisirConnexionClient(IInformationApplication* identite, const TypeParametresRechercheUDP& defauts,
                           TypeParametresRechercheUDP& parametres, bool avecRecherche, int32_t nombreNumeros,
                           uint32_t produits, uint32_t genres, const TypePortsTCP& portsInterdits, QString& hote,
                           uint16_t& port, QString& designation, TypeProduitOrvane& produit,
                           const TFabriqueSocketRechercheUDP& fabrique = {});

}  // namespace orvane
