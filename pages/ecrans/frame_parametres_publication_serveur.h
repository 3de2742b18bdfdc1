// The publication page of a product-family server: the frame
// (TFrameParametresPublicationServeurAvecUDP) shows what its widget-free
// model (pages/publication/parametres_publication_serveur.h) computes from the
// publication manager, redraws at each refresh of the model's normal list,
// and sends each change from its in-place inputs; its factory
// (TInstanciateurFrameParametresPublicationServeurTremline) is the one of
// the tab "PARAMETRESCONNEXION".
//
//   IPtr<IInstanciateurFrameAS> f(Creer<TInstanciateurFrameParametresPublicationServeurTremline>(modele));
//   QWidget* page = f->CreerFrame(parent);
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "pages/publication/parametres_publication_serveur.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

class QListWidget;

namespace orvane {

class TGestionServeurAdministre;
class TOvButton;
class TOvCheckBoxGroupBox;
class TOvGroupBox;
class TOvLabel;
class TOvListBox;
class TOvPanelEdit;
class TOvPanelTitre;

class TFrameParametresPublicationServeurAvecUDP : public TOvSkinFrame {
 public:
  // Over the page's model (kept), subscribed to the model's refresh in the
  // normal list; the captions set and the settings shown.
  TFrameParametresPublicationServeurAvecUDP(QWidget* proprietaire, TGestionServeurAdministre* entite,
                                            TModeleParametresPublicationServeur* modele);
  // Unsubscribes the page from the refresh.
  ~TFrameParametresPublicationServeurAvecUDP() override;

  // Shows the manager's values (AfficherParametres).
  void AfficherParametres();
  // The inputs, as their clicks run them: a port of the field of that tag
  // through the TCP-port input, the multicast group through a text input.
  void SaisirPort(int32_t tag);
  void SaisirGroupeMulticast();
  // The UDP box's click and "Valeurs par défaut".
  void BasculerUDP();
  void ValeursParDefaut();

  TModeleParametresPublicationServeur* Modele() const { return FModele.get(); }
  TOvPanelTitre* PanelTitreConnexions() const { return FPanelTitre; }
  TOvLabel* LabelMessage() const { return FLabelMessage; }
  TOvButton* BtnDefaut() const { return FBtnDefaut; }
  TOvGroupBox* GBConfigurationTCP() const { return FGBTCP; }
  TOvLabel* LabelPourInformations() const { return FLabelPourInformations; }
  TOvListBox* ListAdressesIp() const { return FListAdressesIp; }
  TOvLabel* LabelPortDEcouteTCP() const { return FLabelPortTCP; }
  TOvPanelEdit* PanelSaisiePortDEcouteTCP() const { return FPortTCP; }
  TOvLabel* LabelCommentaireTCP() const { return FCommentaireTCP; }
  TOvCheckBoxGroupBox* GBConfigurationUDP() const { return FGBUDP; }
  TOvLabel* LabelPortDEcouteUDP() const { return FLabelPortUDP; }
  TOvPanelEdit* PanelSaisiePortDEcouteUDP() const { return FPortUDP; }
  TOvLabel* LabelGroupeMulticastIPV4() const { return FLabelMulticast; }
  TOvPanelEdit* EditAdresseMulticastIPV4() const { return FMulticast; }
  TOvLabel* LabelCommentaireUDP() const { return FCommentaireUDP; }

 protected:
  // The groups' comments follow their width.
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The label column, the list's height and the groups' heights.
  void Disposer();

  TGestionServeurAdministre* FEntite;
  IPtr<TModeleParametresPublicationServeur> FModele;
  TOvPanelTitre* FPanelTitre;
  TOvLabel* FLabelMessage;
  TOvButton* FBtnDefaut;
  TOvGroupBox* FGBTCP;
  TOvLabel* FLabelPourInformations;
  TOvListBox* FListAdressesIp;
  TOvLabel* FLabelPortTCP;
  TOvPanelEdit* FPortTCP;
  TOvLabel* FCommentaireTCP;
  TOvCheckBoxGroupBox* FGBUDP;
  TOvLabel* FLabelPortUDP;
  TOvPanelEdit* FPortUDP;
  TOvLabel* FLabelMulticast;
  TOvPanelEdit* FMulticast;
  TOvLabel* FCommentaireUDP;
};

// The product family's page: the frame over the family's page model.
class TFrameParametresPublicationServeurTremline : public TFrameParametresPublicationServeurAvecUDP {
 public:
  TFrameParametresPublicationServeurTremline(QWidget* proprietaire, TGestionServeurAdministre* entite);
};

class TInstanciateurFrameParametresPublicationServeurTremline : public TInstanciateurFrameAS {
 public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  // A new page over the entity as a server model; another entity raises EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;
};

}  // namespace orvane
