#include "pages/ecrans/frame_parametres_publication_serveur.h"

#include "application/couleur.h"
#include "console/gestion_serveur_administre.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/group_box.h"
#include "ui/controls/list_box.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/controls/saisie_port_tcp.h"
#include "ui/forms/panel_titre.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

TOvLabel* Libelle(QWidget* parent, const QString& texte) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  return label;
}

TOvLabel* Commentaire(QWidget* parent, const QString& texte) {
  TOvLabel* label = Libelle(parent, texte);
  label->SetWordWrap(true);
  return label;
}

}  // namespace

TFrameParametresPublicationServeurAvecUDP::TFrameParametresPublicationServeurAvecUDP(
    QWidget* proprietaire, TGestionServeurAdministre* entite, TModeleParametresPublicationServeur* modele)
    : TOvSkinFrame(proprietaire), FEntite(entite), FModele(modele) {
  const TypeTextesPagePublication& textes = FModele->Textes();
  auto* disposition = new QVBoxLayout(this);

  FPanelTitre = new TOvPanelTitre(this);
  FPanelTitre->SetCaption(STitreParametresPublication.Charger());
  disposition->addWidget(FPanelTitre);

  auto* informations = new QWidget(this);
  auto* ligneInformations = new QHBoxLayout(informations);
  ligneInformations->setContentsMargins(0, 0, 0, 0);
  FLabelMessage = Commentaire(informations, QString());
  FLabelMessage->SetCouleurPolice(clRed);
  FBtnDefaut = new TOvButton(informations);
  FBtnDefaut->SetCaption(SValeursParDefaut.Charger());
  FBtnDefaut->SetGroupeAlignementIndex(-1);
  ligneInformations->addWidget(FLabelMessage, 1);
  ligneInformations->addWidget(FBtnDefaut, 0, Qt::AlignRight);
  disposition->addWidget(informations);

  // The direct connection: the listening addresses and the TCP port.
  FGBTCP = new TOvGroupBox(this);
  FGBTCP->SetCaption(textes.TitreTCP);
  auto* grilleTCP = new QGridLayout(FGBTCP);
  FLabelPourInformations = Libelle(FGBTCP, SLibelleAdresseIP.Charger());
  FListAdressesIp = new TOvListBox(FGBTCP);
  QFont gras = FListAdressesIp->font();
  gras.setBold(true);
  FListAdressesIp->setFont(gras);
  FListAdressesIp->setFrameShape(QFrame::NoFrame);
  FListAdressesIp->setFocusPolicy(Qt::NoFocus);
  FLabelPortTCP = Libelle(FGBTCP, SLibellePortTCPPublication.Charger());
  FPortTCP = new TOvPanelEdit(FGBTCP);
  FCommentaireTCP = Commentaire(FGBTCP, textes.CommentaireTCP);
  grilleTCP->addWidget(FLabelPourInformations, 0, 0, Qt::AlignTop);
  grilleTCP->addWidget(FListAdressesIp, 0, 1);
  grilleTCP->addWidget(FLabelPortTCP, 1, 0);
  grilleTCP->addWidget(FPortTCP, 1, 1);
  grilleTCP->addWidget(FCommentaireTCP, 2, 0, 1, 2);
  disposition->addWidget(FGBTCP);

  // The automatic search: the UDP switch, port and multicast group.
  FGBUDP = new TOvCheckBoxGroupBox(this);
  FGBUDP->SetCaption(textes.TitreUDP);
  auto* grilleUDP = new QGridLayout(FGBUDP);
  FLabelPortUDP = Libelle(FGBUDP, SLibellePortUDPPublication.Charger());
  FPortUDP = new TOvPanelEdit(FGBUDP);
  FLabelMulticast = Libelle(FGBUDP, SLibelleGroupeMulticastPublication.Charger());
  FMulticast = new TOvPanelEdit(FGBUDP);
  FCommentaireUDP = Commentaire(FGBUDP, textes.CommentaireUDP);
  grilleUDP->addWidget(FLabelPortUDP, 0, 0);
  grilleUDP->addWidget(FPortUDP, 0, 1);
  grilleUDP->addWidget(FLabelMulticast, 1, 0);
  grilleUDP->addWidget(FMulticast, 1, 1);
  grilleUDP->addWidget(FCommentaireUDP, 2, 0, 1, 2);
  disposition->addWidget(FGBUDP);
  disposition->addStretch(1);

  FPortUDP->setProperty("tag", kTagPortUDP);
  FPortTCP->setProperty("tag", kTagPortTCP);
  FPortUDP->SurClic = [this] { SaisirPort(kTagPortUDP); };
  FPortTCP->SurClic = [this] { SaisirPort(kTagPortTCP); };
  FMulticast->SurClic = [this] { SaisirGroupeMulticast(); };
  FGBUDP->SetOnCBClick([this] { BasculerUDP(); });
  connect(FBtnDefaut, &QPushButton::clicked, this, [this] { ValeursParDefaut(); });

  FModele->SurActualisation = [this] { AfficherParametres(); };
  FEntite->AbonnerActualisation(FModele.get(), false);
  AfficherParametres();
}

TFrameParametresPublicationServeurAvecUDP::~TFrameParametresPublicationServeurAvecUDP() {
  FEntite->DesabonnerActualisation(FModele.get(), false);
  FModele->SurActualisation = nullptr;
}

void TFrameParametresPublicationServeurAvecUDP::AfficherParametres() {
  const TypeAffichageParametresPublication a = FModele->Affichage();
  FLabelMessage->SetCaption(a.Message);
  FLabelMessage->setVisible(a.MessageVisible);
  FMulticast->SetText(a.GroupeMulticast);
  FPortUDP->SetText(a.PortUDP);
  FPortTCP->SetText(a.PortTCP);
  FGBUDP->SetCBCheckedSansClic(a.UDPCoche);
  FGBUDP->SetEnabled(a.GroupeUDPActif);
  FPortUDP->setEnabled(a.ChampsUDPActifs);
  FMulticast->setEnabled(a.ChampsUDPActifs);
  FPortUDP->SetHint(a.ConseilChampsUDP);
  FMulticast->SetHint(a.ConseilChampsUDP);
  FGBTCP->SetEnabled(a.GroupeTCPActif);
  FBtnDefaut->setEnabled(a.BoutonDefautActif);
  FLabelPourInformations->SetCaption(a.LibelleAdresses);
  FListAdressesIp->clear();
  FListAdressesIp->addItems(a.Adresses);
}

void TFrameParametresPublicationServeurAvecUDP::SaisirPort(int32_t tag) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  TOvPanelEdit* champ = tag == kTagPortUDP ? FPortUDP : FPortTCP;
  uint16_t port = FModele->PortDuChamp(tag);
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortTCP(port, champ, champ->RectangleTexte(0), touche, true, false, true)) FModele->ChangerPort(tag, port);
  AfficherParametres();
}

void TFrameParametresPublicationServeurAvecUDP::SaisirGroupeMulticast() {
  QString texte = FMulticast->Text();
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteSurControle(FMulticast, kLongueurMaxGroupeMulticast, true, false, nullptr, touche, texte)) return;
  if (FModele->ChangerGroupeMulticast(texte)) AfficherParametres();
}

void TFrameParametresPublicationServeurAvecUDP::BasculerUDP() {
  // Refused, the box keeps the user's state until the next refresh.
  if (FModele->ActiverUDP(FGBUDP->CBChecked())) AfficherParametres();
}

void TFrameParametresPublicationServeurAvecUDP::ValeursParDefaut() {
  FModele->ValeursParDefaut();
  AfficherParametres();
}

TFrameParametresPublicationServeurTremline::TFrameParametresPublicationServeurTremline(
    QWidget* proprietaire, TGestionServeurAdministre* entite)
    : TFrameParametresPublicationServeurAvecUDP(proprietaire, entite,
                                                Creer<TModeleParametresPublicationServeurTremline>(entite)) {}

QWidget* TInstanciateurFrameParametresPublicationServeurTremline::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameParametresPublicationServeurTremline>(
      proprietaire, EntiteEn<TGestionServeurAdministre>());
}

}  // namespace orvane
