/*
 * Builds the page that edits a server's listening ports and multicast group, and redraws it from a
 * model that holds the values. Each input hands its result to the model, and AfficherParametres
 * then copies one snapshot of the model back into the widgets, so the widgets are not the
 * reference for the settings. The model, not the page, is subscribed to the server's refresh and
 * calls the page back. Group heights depend on wrapped comments and on the number of addresses, so
 * they are computed again after each display and each change of width.
 */
#include "pages/ecrans/frame_parametres_publication_serveur.h"

#include "application/skin/couleur.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "pages/ecrans/lignes_parametres.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/group_box.h"
#include "ui/controls/list_box.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/controls/saisie_port_tcp.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QResizeEvent>

#include <algorithm>

namespace orvane {

namespace {

// These widths are unscaled; each goes through MettreAEchelle where it is used.
constexpr int32_t kLargeurPort = 60;
constexpr int32_t kLargeurMulticast = 120;
constexpr int32_t kLargeurListeAdresses = 250;

TOvLabel* LibelleParametrePublication(QWidget* parent, const QString& texte) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  return label;
}

// The wrapped text takes more or fewer lines as the width changes, which is why the groups'
// resizing is watched in eventFilter.
TOvLabel* Commentaire(QWidget* parent, const QString& texte) {
  TOvLabel* label = LibelleParametrePublication(parent, texte);
  label->SetWordWrap(true);
  return label;
}

}  // namespace

TFrameParametresPublicationServeurAvecUDP::TFrameParametresPublicationServeurAvecUDP(
    QWidget* proprietaire, TGestionServeurAdministre* entite, TModeleParametresPublicationServeur* modele)
    : TOvSkinFrame(proprietaire), FEntite(entite), FModele(modele) {
  const TypeTextesPagePublication& textes = FModele->Textes();
  const int32_t marge = MargePage();

  FPanelTitre = new TOvPanelTitre(this);
  FPanelTitre->SetCaption(STitreParametresPublication.Charger());
  SetAlign(FPanelTitre, alTop);

  // The message and "Valeurs par défaut" at the right edge.
  FLabelMessage = LibelleParametrePublication(this, QString());
  FLabelMessage->SetCouleurPolice(clRed);
  FBtnDefaut = new TOvButton(this);
  FBtnDefaut->SetCaption(SValeursParDefaut.Charger());
  QWidget* informations = AjouterLigne(this, nullptr, {}, FLabelMessage, {FBtnDefaut});
  SetMargins(informations, {marge, marge, marge, 0});

  // The direct connection: the listening addresses and the TCP port.
  FGBTCP = new TOvGroupBox(this);
  FGBTCP->SetCaption(textes.TitreTCP);
  FLabelPourInformations = LibelleParametrePublication(FGBTCP, SLibelleAdresseIP.Charger());
  FListAdressesIp = new TOvListBox(FGBTCP);
  // The bold font is set before the list is sized below, because that height is taken from the
  // font's metrics.
  QFont gras = FListAdressesIp->font();
  gras.setBold(true);
  FListAdressesIp->setFont(gras);
  // Without frame, focus or scroll bars the list reads like plain text. Disposer must therefore
  // give it the height of all its rows, since the user cannot scroll to a hidden one.
  FListAdressesIp->setFrameShape(QFrame::NoFrame);
  FListAdressesIp->setFocusPolicy(Qt::NoFocus);
  FListAdressesIp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FListAdressesIp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FListAdressesIp->resize(MettreAEchelle(kLargeurListeAdresses), FListAdressesIp->fontMetrics().height());
  AjouterLigne(FGBTCP, FLabelPourInformations, {FListAdressesIp});
  FLabelPourInformations->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FLabelPortTCP = LibelleParametrePublication(FGBTCP, SLibellePortTCPPublication.Charger());
  FPortTCP = new TOvPanelEdit(FGBTCP);
  FPortTCP->resize(MettreAEchelle(kLargeurPort), FPortTCP->height());
  AjouterLigne(FGBTCP, FLabelPortTCP, {FPortTCP});
  FCommentaireTCP = Commentaire(FGBTCP, textes.CommentaireTCP);
  AjouterTexteLigne(FGBTCP, FCommentaireTCP);

  // The automatic search: the UDP switch, port and multicast group.
  FGBUDP = new TOvCheckBoxGroupBox(this);
  FGBUDP->SetCaption(textes.TitreUDP);
  FLabelPortUDP = LibelleParametrePublication(FGBUDP, SLibellePortUDPPublication.Charger());
  FPortUDP = new TOvPanelEdit(FGBUDP);
  FPortUDP->resize(MettreAEchelle(kLargeurPort), FPortUDP->height());
  AjouterLigne(FGBUDP, FLabelPortUDP, {FPortUDP});
  FLabelMulticast = LibelleParametrePublication(FGBUDP, SLibelleGroupeMulticastPublication.Charger());
  FMulticast = new TOvPanelEdit(FGBUDP);
  FMulticast->resize(MettreAEchelle(kLargeurMulticast), FMulticast->height());
  AjouterLigne(FGBUDP, FLabelMulticast, {FMulticast});
  FCommentaireUDP = Commentaire(FGBUDP, textes.CommentaireUDP);
  AjouterTexteLigne(FGBUDP, FCommentaireUDP);
  for (QWidget* groupe : {static_cast<QWidget*>(FGBTCP), static_cast<QWidget*>(FGBUDP)}) {
    SetAlign(groupe, alTop);
    SetMargins(groupe, {marge, marge, marge, 0});
    SetAlignWithMargins(groupe, true);
    groupe->installEventFilter(this);
  }

  // The same tags identify the port in SaisirPort and in the model's PortDuChamp and ChangerPort,
  // so field and tag must stay paired.
  FPortUDP->setProperty("tag", kTagPortUDP);
  FPortTCP->setProperty("tag", kTagPortTCP);
  FPortUDP->SurClic = [this] { SaisirPort(kTagPortUDP); };
  FPortTCP->SurClic = [this] { SaisirPort(kTagPortTCP); };
  FMulticast->SurClic = [this] { SaisirGroupeMulticast(); };
  FGBUDP->SetOnCBClick([this] { BasculerUDP(); });
  connect(FBtnDefaut, &QPushButton::clicked, this, [this] { ValeursParDefaut(); });

  // The callback is set before the model joins the refresh, and the first display is made directly
  // instead of waiting for one.
  FModele->SurActualisation = [this] { AfficherParametres(); };
  FEntite->AbonnerActualisation(FModele.get(), false);
  AfficherParametres();
}

TFrameParametresPublicationServeurAvecUDP::~TFrameParametresPublicationServeurAvecUDP() {
  // The entity is a plain pointer used here, so it must outlive the page. The callback captures
  // this page and is cleared so that a model still held elsewhere cannot call it.
  FEntite->DesabonnerActualisation(FModele.get(), false);
  FModele->SurActualisation = nullptr;
}

void TFrameParametresPublicationServeurAvecUDP::AfficherParametres() {
  // A single snapshot feeds all the widgets, so texts, states and hints come from the same
  // computation.
  const TypeAffichageParametresPublication a = FModele->Affichage();
  FLabelMessage->SetCaption(a.Message);
  FLabelMessage->setVisible(a.MessageVisible);
  FMulticast->SetText(a.GroupeMulticast);
  FPortUDP->SetText(a.PortUDP);
  FPortTCP->SetText(a.PortTCP);
  // Set without the click, otherwise showing the model's state would run BasculerUDP and send it
  // back as a change.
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
  // The list may have gained or lost rows, so the layout is done last, once it is filled.
  Disposer();
}

void TFrameParametresPublicationServeurAvecUDP::Disposer() {
  const int32_t lignes = std::max(FListAdressesIp->count(), 1);
  // An empty list still takes one row, and the font's height stands in because there is no row 0
  // to measure. With rows 18 high and no frame, three addresses give 54 and an empty list gives
  // 18.
  const int32_t hauteurLigne = std::max(FListAdressesIp->sizeHintForRow(0), FListAdressesIp->fontMetrics().height());
  FListAdressesIp->resize(FListAdressesIp->width(), lignes * hauteurLigne + 2 * FListAdressesIp->frameWidth());
  // Labels of both groups go through one call, so the fields line up from one group to the other.
  AlignerColonneLibelles({FLabelPourInformations, FLabelPortTCP, FLabelPortUDP, FLabelMulticast});
  for (TOvCustomGroupBox* groupe : {static_cast<TOvCustomGroupBox*>(FGBTCP), static_cast<TOvCustomGroupBox*>(FGBUDP)}) {
    // The lines are fitted to the width first, because the group's height follows from them.
    AjusterLignes(groupe);
    groupe->AjusterHauteur();
  }
}

bool TFrameParametresPublicationServeurAvecUDP::eventFilter(QObject* objet, QEvent* evenement) {
  // Only a change of width matters. Adjusting the height resizes the group again, and that second
  // event, with an equal width, is ignored here: going from 400 by 120 to 400 by 150 does nothing.
  // The event is not consumed and still reaches the base class.
  if ((objet == FGBTCP || objet == FGBUDP) && evenement->type() == QEvent::Resize &&
      static_cast<QResizeEvent*>(evenement)->oldSize().width() != static_cast<QWidget*>(objet)->width()) {
    auto* groupe = static_cast<TOvCustomGroupBox*>(objet);
    AjusterLignes(groupe);
    groupe->AjusterHauteur();
  }
  return TOvSkinFrame::eventFilter(objet, evenement);
}

void TFrameParametresPublicationServeurAvecUDP::SaisirPort(int32_t tag) {
  // An input still open is closed before the port is read from the model below.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  TOvPanelEdit* champ = tag == kTagPortUDP ? FPortUDP : FPortTCP;
  uint16_t port = FModele->PortDuChamp(tag);
  TypeToucheDeValidation touche = tvAucune;
  // The port is passed in and changed by the input, and sent only if the input is accepted. The
  // display is redrawn either way, so the field goes back to the model's value after an abandoned
  // or refused input.
  if (SaisirPortTCP(port, champ, champ->RectangleTexte(0), touche, true, false, true)) FModele->ChangerPort(tag, port);
  AfficherParametres();
}

void TFrameParametresPublicationServeurAvecUDP::SaisirGroupeMulticast() {
  QString texte = FMulticast->Text();
  TypeToucheDeValidation touche = tvAucune;
  // An abandoned input leaves the page as it is. Unlike the ports, the redraw comes only when the
  // model accepts the group.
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
  // The entity is converted before the call, so one of the wrong kind raises before any widget of
  // the page is built.
  return TOvSkinFrame::Construire<TFrameParametresPublicationServeurTremline>(proprietaire,
                                                                              EntiteEn<TGestionServeurAdministre>());
}

}  // namespace orvane
