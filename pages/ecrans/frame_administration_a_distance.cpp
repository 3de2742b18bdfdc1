/*
 * Shows and edits a server's remote administration settings: an on/off box, a TCP port and a list
 * of allowed IP address blocks. The widgets hold no settings of their own: handlers write to
 * FModele, then AfficherParametres or AjusterNombreLignes reads the model back into the page. The
 * model also calls AfficherParametres through SurActualisation when the server entity refreshes
 * it. The list counts its lines from 1 and the model its blocks from 0, so the code converts at
 * each crossing, with -1 standing for a new block. The constructor builds the widgets, and
 * Initialiser must follow to give them captions, the column and handlers.
 */
#include "pages/ecrans/frame_administration_a_distance.h"

#include "application/skin/couleur.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/ecrans/fiche_ajoute_plage_ip.h"
#include "pages/publication/gestion_administration_a_distance.h"
#include "pages/publication/modele_parametre_securite_client_serveur.h"
#include "pages/publication/parametres_publication_serveur.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/saisie_port_tcp.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/grille/peintres_cellules.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Indexed by CreateCol's indexNom, for which 0 is the one valid value.
constexpr const char16_t* kNomsColonnes[] = {u"MasqueIp"};
// The port field's width at 96 DPI: room for any port and the in-place input.
constexpr int32_t kLargeurEditPort = 80;

TOvLabel* Libelle(QWidget* parent, const QString& texte) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  // Wraps by default, for the long explanations; the port label turns this off again.
  label->SetWordWrap(true);
  return label;
}

}  // namespace

// ---- TInfoColonneOvSkinListe1 ----

TInfoColonneOvSkinListe1* TInfoColonneOvSkinListe1::CreateCol(TFrameAdministrationADistance* page, TOvSkinListe* liste,
                                                              int32_t indexNom, int32_t largeur, const QString& hint) {
  // The same text serves as both titles passed below. The page is handed to the column, which uses
  // it to reach the model and open the editor.
  const QString titre = SBlocAdressesIP.Charger();
  return TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneOvSkinListe1>(
      liste, nullptr, QString::fromUtf16(kNomsColonnes[indexNom]), titre, titre, largeur, hint, false, nullptr, page);
}

void TInfoColonneOvSkinListe1::DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) {
  TypeInfosCell infos =
      TypeInfosCell::CreateStd(FPage->Modele()->TexteLigne(Vue().LigneDeRow(row) - 1), kAlignementGauche, {});
  infos.FFontStyle = fsBold;
  Peintres().DessinerContenuCellule(rectangle, infos, etat, false);
}

// Draws nothing in the creation row; its text comes from the label set in Initialiser.
void TInfoColonneOvSkinListe1::DessinerCelluleCreation(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}

void TInfoColonneOvSkinListe1::AppliquerProcedureEdition(int32_t, int32_t row, TypeToucheDeValidation&,
                                                         bool& continuerEdition) {
  continuerEdition = false;
  FPage->EditerLigne(row == Vue().RowCreation() ? -1 : Vue().LigneDeRow(row) - 1);
}

// ---- TFrameAdministrationADistance ----

TFrameAdministrationADistance::TFrameAdministrationADistance(QWidget* proprietaire, TGestionServeurAdministre* entite)
    : TOvSkinFrame(proprietaire), FEntite(entite), FModele(Creer<TModeleAdministrationADistance>(entite)) {
  // EditerLigne runs its dialog through this member and compares the returned value with
  // kResultatOk.
  ExecuterDialogue = [](TFicheAjoutePlageIP& fiche) { return fiche.ExecuterModal(); };
  auto* disposition = new QVBoxLayout(this);

  FPanelTitre = new TOvPanelTitre(this);
  FChkAutoriser = new TOvCheckBox(FPanelTitre);
  FPanelTitre->AjouterControleGauche(FChkAutoriser);
  disposition->addWidget(FPanelTitre);

  auto* port = new QHBoxLayout;
  // The label on one line, and the field, which has no width of its own, a fixed one.
  FLblPort = Libelle(this, QString());
  FLblPort->SetWordWrap(false);
  FEditPort = new TOvPanelEdit(this);
  FEditPort->setFixedWidth(MettreAEchelle(kLargeurEditPort));
  FBtnDefaut = new TOvButton(this);
  FBtnDefaut->SetGroupeAlignementIndex(-1);
  port->addWidget(FLblPort);
  port->addWidget(FEditPort);
  port->addStretch(1);
  port->addWidget(FBtnDefaut);
  disposition->addLayout(port);

  FLabelErreurActivation = Libelle(this, QString());
  FLabelErreurActivation->SetCouleurPolice(clRed);
  disposition->addWidget(FLabelErreurActivation);
  FLblPolitique = Libelle(this, QString());
  // Changes a copy of the label's own font, so its family and size are kept.
  QFont gras = FLblPolitique->font();
  gras.setBold(true);
  FLblPolitique->setFont(gras);
  disposition->addWidget(FLblPolitique);
  FLblInfoSecurite = Libelle(this, QString());
  disposition->addWidget(FLblInfoSecurite);
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"OvSkinListe1"_qs);
  disposition->addWidget(FListe, 1);
  FLabelAucuneAdresse = Libelle(this, QString());
  FLabelAucuneAdresse->SetCouleurPolice(clRed);
  disposition->addWidget(FLabelAucuneAdresse);
  FLabelExplication = Libelle(this, QString());
  disposition->addWidget(FLabelExplication);

  // Set before subscribing, so that a refresh finds the callback in place.
  FModele->SurActualisation = [this] { AfficherParametres(); };
  FEntite->AbonnerActualisation(FModele.get(), false);
}

TFrameAdministrationADistance::~TFrameAdministrationADistance() {
  // Must mirror the constructor's subscription, with the same model and flag. The callback
  // captures this page, so it is cleared in case the model outlives it.
  FEntite->DesabonnerActualisation(FModele.get(), false);
  FModele->SurActualisation = nullptr;
}

void TFrameAdministrationADistance::Initialiser() {
  // The title panel has no caption of its own, because the check box placed in it serves as the
  // title.
  FPanelTitre->SetCaption(QString());
  FChkAutoriser->SetCaption(SAutoriserAdministrationDistance.Charger());
  QFont titre = FChkAutoriser->font();
  titre.setBold(true);
  FChkAutoriser->setFont(titre);
  FLblPort->SetCaption(SPortAdministrationTCP.Charger());
  FBtnDefaut->SetCaption(SValeursParDefaut.Charger());
  FLblPolitique->SetCaption(STitreParametresSecurite.Charger());
  FLblInfoSecurite->SetCaption(SInfoSecuriteDistance.Charger());
  FLabelAucuneAdresse->SetCaption(SAucuneAdresseDefinie.Charger());

  FListe->SetVelmoOptions(AvecCreation | AvecSuppression | AvecModification);
  // The title row and the creation row.
  FListe->SetFixedRows(2);
  FListe->SetLibelleCreationLong(SAjouterBlocAdressesIP.Charger());
  FListe->SetShowHintTitre(true);
  TInfoColonneOvSkinListe1::CreateCol(this, FListe, 0, FListe->width(), SBlocAdressesIP.Charger());
  // Its only column is not fixed: a click on a block selects its row.
  FListe->SetFixedCols(0);
  FListe->SurSuppression = [this](QObject*) { ListesSurSuppression(); };
  // Every row shows its block's bounds.
  FListe->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString&, int32_t&) {
    return ligne > 0 && ligne <= FModele->NombreBlocs() ? FModele->HintLigne(ligne - 1) : QString();
  };
  FListe->SurForcerHint = [](QObject*, int32_t, const QString&) { return true; };
  FListe->OnDragTitle = [this](QObject*, int32_t, int32_t row) {
    // This callback gets a grid row, unlike the hint one, so it is converted before the same range
    // check.
    const int32_t ligne = FListe->Vue().LigneDeRow(row);
    return ligne > 0 && ligne <= FModele->NombreBlocs() ? FModele->TexteLigne(ligne - 1) : QString();
  };

  FChkAutoriser->SurClic = [this] { ChkActiverClick(); };
  FEditPort->SurClic = [this] { SaisirPort(); };
  connect(FBtnDefaut, &QPushButton::clicked, this, [this] { BtnDefautClick(); });
  // Comes last because it sets the number of lines, which needs the list's column and fixed rows
  // in place.
  AfficherParametres();
}

void TFrameAdministrationADistance::AfficherParametres() {
  const TypeAffichageAdministrationDistance a = FModele->Afficher();
  FLabelErreurActivation->SetCaption(a.Message);
  FEditPort->SetText(a.Port);
  // Avoids a plain change of the box, whose SurClic leads to ChkActiverClick; that would write to
  // the model and come back here.
  ChangerCocheSansClic(FChkAutoriser, a.Coche);
  FEditPort->setEnabled(a.ChampsActifs);
  FListe->setEnabled(a.ChampsActifs);
  FBtnDefaut->setEnabled(a.ChampsActifs);
  FEditPort->SetHint(a.HintPort);
  FListe->setToolTip(a.HintPort);
  // Has to follow the change of the box, since the "no address" warning depends on whether it is
  // checked.
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::AjusterNombreLignes() {
  FListe->SetNombreLignes(FModele->NombreBlocs());
  // The line count may be unchanged after an edit, while the texts drawn from the model are not,
  // hence the repaint.
  FListe->Invalidate();
  FLabelAucuneAdresse->setVisible(FModele->AucunBlocVisible(FChkAutoriser->Checked()));
}

void TFrameAdministrationADistance::ChkActiverClick() {
  FModele->Activer(FChkAutoriser->Checked());
  // Reads the state back from the model, so the box, the message and the enabled fields show what
  // the model holds after the change, not merely what was clicked.
  AfficherParametres();
}

void TFrameAdministrationADistance::SaisirPort() {
  // Any input already in progress is left before the port's own begins.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  // Starts from the model's port and is changed by the input. The model is written only if the
  // input returns true; the field is redrawn either way.
  uint16_t port = FModele->Port();
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortTCP(port, FEditPort, FEditPort->RectangleTexte(0), touche, true, false, true))
    FModele->ChangerPort(port);
  AfficherParametres();
}

void TFrameAdministrationADistance::BtnDefautClick() {
  FModele->ValeursParDefaut();
  AfficherParametres();
}

void TFrameAdministrationADistance::EditerLigne(int32_t ligne) {
  TFicheAjoutePlageIP fiche(FicheParentePourDialogue(this));
  // For a new block the -1 goes to the model as it is, both here and in AppliquerBlocs, so both
  // calls must accept it.
  fiche.Initialiser(FModele->BlocALaLigne(ligne));
  // Any other result leaves the blocks untouched.
  if (ExecuterDialogue(fiche) != kResultatOk) return;
  FModele->AppliquerBlocs(ligne, fiche.Resultat());
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::ListesSurSuppression() {
  const int32_t ligne = FListe->GetLigneSelectionnee(1);
  if (ligne <= 0 || ligne > FModele->NombreBlocs()) return;
  FModele->Supprimer(ligne - 1);
  AjusterNombreLignes();
}

// ---- TInstanciateurFrameAdministrationADistance ----

QWidget* TInstanciateurFrameAdministrationADistance::CreerFrame(QWidget* proprietaire) {
  // The page is built on the instantiator's entity, viewed as the administered server type that
  // the frame's constructor expects.
  return TOvSkinFrame::Construire<TFrameAdministrationADistance>(proprietaire, EntiteEn<TGestionServeurAdministre>());
}

void InstallerEcransAdministrationADistance() {
  InstallerGestionAdministrationADistance();
  // Registers a factory for this page type. It creates an instantiator for the server it is given;
  // the frame itself is built later, when CreerFrame is called.
  InstallerCreationInstanciateurPage(pstAdministrationDistance, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameAdministrationADistance>(modele));
  });
}

}  // namespace orvane
