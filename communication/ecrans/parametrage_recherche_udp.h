// The search's settings dialog ("Paramétrage avancé recherche UDP"): the UDP
// port and the multicast group, with a reset to the defaults. The checks are
// plain functions that the form calls and tests drive without a window.
//
//   if (ParametrerRechercheUDP(parametres, defauts)) ...   // parametres updated
//
// Main thread only.
#pragma once

#include "communication/ecrans/recherche_serveur_udp.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SParametrageRechercheUDP, "Paramétrage avancé recherche UDP");
OV_TEXTE_RESSOURCE(SLibellePortRecherche, "Port :");
OV_TEXTE_RESSOURCE(SLibelleGroupeMulticast, "Adresse groupe multicast :");
OV_TEXTE_RESSOURCE(SBoutonReInitialiser, "Réinitialiser");
OV_TEXTE_RESSOURCE(SAdresseIPV4Invalide, "Adresse de type IPV4 invalide : %s");

// The check of a port field of the search: an empty text passes silently;
// otherwise the TCP port check without the reserved-port warning and without
// forbidden ports. False when invalid; message: what to show (may be empty).
bool VerifierPortRechercheUDP(const QString& texte, QString& message);
// The group's text: true and the address when it is an IPv4 address;
// otherwise false and the message "Adresse de type IPV4 invalide : %s".
bool VerifierAdresseMulticast(const QString& texte, plateforme::AdresseSocket& adresse, QString& message);
// The text of the group (no port).
QString TexteAdresseMulticast(const plateforme::AdresseSocket& adresse);

class TFicheParametrageRechercheUDP : public TOvSkinForm {
 public:
  TFicheParametrageRechercheUDP(QWidget* proprietaire, const TypeParametresRechercheUDP& parametres,
                                const TypeParametresRechercheUDP& defauts);

  // The fields read as parameters; raises for an invalid port text (never
  // after the dialog closed with OK: "&Valider" checks both fields first).
  TypeParametresRechercheUDP Parametres() const;
  // Both fields checked as "&Valider" does: false, the message and the field at fault.
  bool VerifierChamps(QString& message, QLineEdit*& champ) const;

  QLineEdit* EditPort() const { return FEditPort; }
  QLineEdit* EditAdresseMulticastIPV4() const { return FEditAdresse; }
  QPushButton* BoutonReInitialiser() const { return FBoutonReInitialiser; }
  QPushButton* BoutonValider() const { return FBoutonValider; }
  QPushButton* BoutonAnnuler() const { return FBoutonAnnuler; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  void Afficher(const TypeParametresRechercheUDP& parametres);
  void SortiePort();
  void SortieAdresse();
  void Valider();

  TypeParametresRechercheUDP FDefauts;
  QLineEdit* FEditPort;
  QLineEdit* FEditAdresse;
  QPushButton* FBoutonReInitialiser;
  QPushButton* FBoutonValider;
  QPushButton* FBoutonAnnuler;
};

// Shows the dialog; true and the new parameters when validated.
bool ParametrerRechercheUDP(TypeParametresRechercheUDP& parametres, const TypeParametresRechercheUDP& defauts);

}  // namespace orvane
