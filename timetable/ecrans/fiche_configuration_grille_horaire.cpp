/*
 * Builds the grid settings dialog and keeps its controls in step with a
 * TConfigurationGrilleHoraire. User input goes to the model first, then one of the Afficher
 * methods copies the resulting state back, so the rules stay in the model. Charger has to come
 * before the dialog is shown, because ApresAffichage starts the model and fills the controls from
 * it. FMiseAJour silences the combo handlers while the code itself fills the combos. The end of
 * the file wraps the dialog in a service and registers it with the other timetable services.
 */
#include "timetable/ecrans/fiche_configuration_grille_horaire.h"

#include "application/messages/message_simple.h"
#include "application/skin/couleur.h"
#include "console/creations_services_console.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "timetable/ecrans/fiche_restauration_base.h"
#include "timetable/ecrans/frame_export_brelcam.h"
#include "timetable/ecrans/frame_export_velmo_vers_ent.h"
#include "timetable/ecrans/frames_a_propos_base_timetable.h"
#include "timetable/ecrans/outil_duree.h"
#include "timetable/infos_export_velmo_vers_ent.h"
#include "timetable/parametres_grille_nouvelle_base.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_numerique.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panneau_grille.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/peintres_cellules.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int32_t kLargeurClient = 386;
constexpr int32_t kLargeurMax = 404;
constexpr int32_t kHauteurLigneJours = 32;
constexpr int32_t kLargeurColonneJour = 49;
constexpr char16_t kAideParametrerGrille[] = u"MFicheParametrerLaGrille";

// Durations are written by the registered duration tool, looked up at each
// write; a process without one writes through a tool of its own.
QString HeuresEtMinutes(TypeDuree duree) {
  IPtr<IOutilDuree> outil;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetExtension(outil))
    outil = Creer<TOutilDuree>();
  return outil->DureeEnHeuresEtMinutes(duree);
}

// Wrapped, except in a grid panel's cell.
TOvLabel* Libelle(QWidget* parent, const QString& texte, bool gras = false) {
  auto* libelle = new TOvLabel(parent);
  libelle->SetCaption(texte);
  libelle->setWordWrap(dynamic_cast<TOvGridPanel*>(parent) == nullptr);
  if (gras) {
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
  }
  return libelle;
}

// The group number separates sets of buttons that share a form: 1 for the cycle, 2 for the step, 3
// for the hidden start and end of day choices.
TOvRadioButton* Radio(QWidget* parent, const QString& texte, int32_t groupe) {
  auto* bouton = new TOvRadioButton(parent);
  bouton->SetCaption(texte);
  bouton->SetGroupeIndex(groupe);
  return bouton;
}

void Remplir(TOvComboBox* combo, const QStringList& textes, int position) {
  // Clearing, adding and selecting can each emit currentIndexChanged, so callers raise FMiseAJour
  // around this call when the combo has a handler.
  combo->clear();
  combo->addItems(textes);
  // An empty list is handled apart because its clamp would have an upper limit of -1, below the
  // lower one, which std::clamp does not allow. With items present, position -1 selects the first.
  combo->setCurrentIndex(textes.isEmpty() ? -1 : std::clamp(position, 0, static_cast<int>(textes.size()) - 1));
}

}  // namespace

// ---- TInfoColonneListeJoursOuvres ----

void TInfoColonneListeJoursOuvres::DessinerCellule(int32_t, int32_t, const QRect& rectangle, TListVelmoDrawState etat) {
  // The column only knows its day position; the form draws the cell, since the name and the worked
  // state come from the model.
  FFiche->DessinerJour(FNumero, rectangle, etat);
}

// ---- TFicheConfigurationGrilleHoraire ----

TFicheConfigurationGrilleHoraire::TFicheConfigurationGrilleHoraire(QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1),
      FModele(std::make_unique<TConfigurationGrilleHoraire>(TypeParametresGrilleNouvelleBase{})) {
  // The model built from a default record already exists at this point, so the handlers connected
  // in FormCreate find one even before Charger replaces it.
  FormCreate();
}

// Creates the panels from top to bottom and connects the handlers last, so that filling the unit
// combo on the way does not reach the model. Texts that depend on the settings stay empty here and
// are written by the Afficher methods.
void TFicheConfigurationGrilleHoraire::FormCreate() {
  setObjectName(u"FicheConfigurationGrilleHoraire"_qs);
  setWindowTitle(STitreParametrageGrilleHoraire.Charger());
  setMaximumWidth(kLargeurMax);
  auto* disposition = new QVBoxLayout(this);
  // Never narrower nor shorter than its content.
  disposition->setSizeConstraint(QLayout::SetMinimumSize);

  // The first day.
  auto* panelPremierJour = new QWidget(this);
  auto* premierJour = new QVBoxLayout(panelPremierJour);
  premierJour->addWidget(Libelle(panelPremierJour, SChoisissezPremierJour.Charger(), true));
  FCBPremierJour = new TOvComboBox(panelPremierJour);
  FCBPremierJour->setObjectName(u"CBPremierJour"_qs);
  premierJour->addWidget(FCBPremierJour);
  disposition->addWidget(panelPremierJour);

  // The working days: one row of seven day cells.
  auto* panelJours = new QWidget(this);
  auto* jours = new QVBoxLayout(panelJours);
  jours->addWidget(Libelle(panelJours, SChoisissezJoursOuvres.Charger(), true));
  jours->addWidget(Libelle(panelJours, SInfoJoursOuvres.Charger()));
  FListeJoursOuvres = new TOvSkinListe(panelJours);
  FListeJoursOuvres->setObjectName(u"ListeJoursOuvres"_qs);
  FListeJoursOuvres->SetAvecBoutonExportCSV(false);
  FListeJoursOuvres->SetVelmoOptions(SansSelection);
  FListeJoursOuvres->SupprimerColonnes();
  // The columns are named "1" to "7", but each receives its position 0 to 6, which is what the
  // model's day methods expect.
  for (int i = 0; i < 7; ++i) {
    TOvInfoColonneClientGraphique::CreateNom<TInfoColonneListeJoursOuvres>(
        FListeJoursOuvres, nullptr, QString::number(i + 1), kLargeurColonneJour, QString(), this, i);
  }
  FListeJoursOuvres->SetFixedRows(0);
  // Without fixed columns the column under the mouse is directly the day position, on which
  // ListeJoursOuvresMouseDown relies.
  FListeJoursOuvres->SetFixedCols(0);
  FListeJoursOuvres->SetDefaultRowHeight(kHauteurLigneJours);
  FListeJoursOuvres->SetNombreLignes(1);
  FListeJoursOuvres->SetScrollBars(ssNone);
  FListeJoursOuvres->SetAvecBoutonsFleches(false);
  FListeJoursOuvres->LibelleExtraction().SetVisible(false);
  FListeJoursOuvres->LibelleSelection().SetVisible(false);
  // Seven columns of 49 + 1, plus 2, make 352 wide; the single row makes 32 + 2 = 34 high. The
  // list has no scroll bars, so this size has to follow the number and width of the columns.
  FListeJoursOuvres->setFixedSize(7 * (kLargeurColonneJour + 1) + 2, kHauteurLigneJours + 2);
  FListeJoursOuvres->OnMouseDown = [this](QObject*, Qt::MouseButton, uint16_t, int32_t x, int32_t y) {
    ListeJoursOuvresMouseDown(x, y);
  };
  jours->addWidget(FListeJoursOuvres);
  disposition->addWidget(panelJours);

  // The cycle.
  auto* panelCycle = new QWidget(this);
  auto* cycle = new QVBoxLayout(panelCycle);
  FLabelCycle = Libelle(panelCycle, SDefinitionCycle.Charger(), true);
  cycle->addWidget(FLabelCycle);
  auto* grilleCycle = new TOvGridPanel(panelCycle, 3, 3);
  FGridPanelCycle = grilleCycle;
  grilleCycle->setObjectName(u"GridPanelCycle"_qs);
  // No caption yet: it names the first and last worked days, so AfficherJours and each accepted
  // click on a day write it.
  FRBCycleDUneSemaine = Radio(grilleCycle, QString(), 1);
  FRBCyclePersonnalise = Radio(grilleCycle, SCyclePersonnalise.Charger(), 1);
  FComboNBJoursCycles = new TOvComboBox(grilleCycle);
  FComboNBJoursCycles->setObjectName(u"ComboNBJoursCycles"_qs);
  FCBMasquerFeries = new TOvCheckBox(grilleCycle);
  FCBMasquerFeries->SetCaption(SIgnorerVacancesFeries.Charger());
  // The arguments after the control are column, row, columns spanned and rows spanned.
  grilleCycle->AjouterControle(FRBCycleDUneSemaine, 0, 0, 3, 1);
  grilleCycle->AjouterControle(FRBCyclePersonnalise, 0, 1);
  grilleCycle->AjouterControle(FComboNBJoursCycles, 1, 1);
  grilleCycle->AjouterControle(Libelle(grilleCycle, SJoursOuvresCycle.Charger()), 2, 1);
  grilleCycle->AjouterControle(FCBMasquerFeries, 0, 2, 3, 1);
  cycle->addWidget(grilleCycle);
  disposition->addWidget(panelCycle);

  // The cut of a day.
  auto* panelSequences = new QWidget(this);
  auto* sequences = new QVBoxLayout(panelSequences);
  sequences->addWidget(Libelle(panelSequences, SDecoupageJournee.Charger(), true));
  auto* grilleSequences = new TOvGridPanel(panelSequences, 3, 3);
  FGridPanelDecoupageSequence = grilleSequences;
  grilleSequences->setObjectName(u"GridPanelDecoupageSequence"_qs);
  FCBSequences = new TOvComboBox(grilleSequences);
  FCBSequences->setObjectName(u"CBSequences"_qs);
  FEditDureeSequence = new TOvNumericEdit(grilleSequences);
  FEditDureeSequence->setObjectName(u"EditDureeSequence"_qs);
  FEditDureeSequence->SetValueType(vtInteger);
  FEditDureeSequence->SetDecimal(0);
  FEditDureeSequence->setAlignment(Qt::AlignCenter);
  FEditDureeSequence->SupportUpDownKeys = false;
  FComboUniteDuree = new TOvComboBox(grilleSequences);
  FComboUniteDuree->setObjectName(u"ComboUniteDuree"_qs);
  // The order must match TypeUniteDureeSequence, Heures at 0 and Minutes at 1, because the combo
  // index is converted directly to the unit and back.
  FComboUniteDuree->addItems({SUniteHeures.Charger(), SUniteMinutes.Charger()});
  // Adding items to an empty combo selects the first one; this removes the selection until
  // AfficherSequences shows the model's unit.
  FComboUniteDuree->setCurrentIndex(-1);
  FLabelCalculDureeTotale = Libelle(grilleSequences, QString(), true);
  grilleSequences->AjouterControle(Libelle(grilleSequences, SNombreDeSequences.Charger()), 0, 0);
  grilleSequences->AjouterControle(FCBSequences, 1, 0, 2, 1);
  grilleSequences->AjouterControle(Libelle(grilleSequences, SDureeDUneSequence.Charger()), 0, 1);
  grilleSequences->AjouterControle(FEditDureeSequence, 1, 1);
  grilleSequences->AjouterControle(FComboUniteDuree, 2, 1);
  grilleSequences->AjouterControle(Libelle(grilleSequences, SDureeTotaleJournee.Charger()), 0, 2);
  grilleSequences->AjouterControle(FLabelCalculDureeTotale, 1, 2, 2, 1);
  sequences->addWidget(grilleSequences);
  sequences->addWidget(Libelle(panelSequences, SInfoDureeSequence1.Charger()));
  TOvLabel* info2 = Libelle(panelSequences, SInfoDureeSequence2.Charger());
  info2->SetCouleurPolice(clRed);
  sequences->addWidget(info2);
  // Adding or removing sequences at either end of the day: kept hidden.
  auto* debutFin = new TOvGridPanel(panelSequences, 3, 2);
  debutFin->setObjectName(u"GridPanelSequencesDebutFin"_qs);
  debutFin->AjouterControle(Radio(debutFin, SAjouterSequences.Charger(), 3), 0, 0);
  debutFin->AjouterControle(Radio(debutFin, SEnleverSequences.Charger(), 3), 0, 1);
  auto* sequencesDebut = new TOvComboBox(debutFin);
  sequencesDebut->setObjectName(u"CBSequencesDebut"_qs);
  auto* sequencesFin = new TOvComboBox(debutFin);
  sequencesFin->setObjectName(u"CBSequencesFin"_qs);
  debutFin->AjouterControle(sequencesDebut, 1, 0);
  debutFin->AjouterControle(Libelle(debutFin, SEnDebutDeJournee.Charger()), 2, 0);
  debutFin->AjouterControle(sequencesFin, 1, 1);
  debutFin->AjouterControle(Libelle(debutFin, SEnFinDeJournee.Charger()), 2, 1);
  debutFin->hide();
  FGridPanelSequencesDebutFin = debutFin;
  sequences->addWidget(debutFin);
  disposition->addWidget(panelSequences);

  // The cut of a sequence.
  auto* panelPas = new QWidget(this);
  auto* pas = new QVBoxLayout(panelPas);
  pas->addWidget(Libelle(panelPas, SDecoupageSequence.Charger(), true));
  pas->addWidget(Libelle(panelPas, SInfoDecoupageSequence.Charger()));
  FLabelPasHoraireInfo2 = Libelle(panelPas, QString());
  FLabelPasHoraireInfo2->SetCouleurPolice(clRed);
  FLabelPasHoraireInfo2->hide();
  pas->addWidget(FLabelPasHoraireInfo2);
  auto* boutonsPas = new QHBoxLayout;
  // Same order as kPasPossibles: 2, 3, 4, 6, 12, then 1. AfficherPas and RBUnePlaceClick pair a
  // button with its step by index alone, so the two arrays must change together.
  const std::array<QString, 6> textesPas = {SPasEn2.Charger(), SPasEn3.Charger(),  SPasEn4.Charger(),
                                            SPasEn6.Charger(), SPasEn12.Charger(), SPasAucun.Charger()};
  for (size_t i = 0; i < FBoutonsPas.size(); ++i) {
    FBoutonsPas[i] = Radio(panelPas, textesPas[i], 2);
    FBoutonsPas[i]->SurClic = [this] { RBUnePlaceClick(); };
    boutonsPas->addWidget(FBoutonsPas[i]);
  }
  pas->addLayout(boutonsPas);
  auto* dureePas = new QHBoxLayout;
  TOvLabel* libelleDureePas = Libelle(panelPas, SDureePasHoraire.Charger());
  libelleDureePas->setWordWrap(false);
  dureePas->addWidget(libelleDureePas);
  FLabelCalculDureePasHoraire = Libelle(panelPas, QString());
  dureePas->addWidget(FLabelCalculDureePasHoraire, 1);
  pas->addLayout(dureePas);
  disposition->addWidget(panelPas);

  // The buttons.
  auto* boutons = new QHBoxLayout;
  FBtnFicheAide = new TOvFlatBoutonImage(this);
  FBtnFicheAide->setObjectName(u"BtnFicheAide"_qs);
  boutons->addWidget(FBtnFicheAide);
  boutons->addStretch(1);
  FCancelBtn = new TOvButton(this);
  FCancelBtn->setObjectName(u"CancelBtn"_qs);
  FCancelBtn->SetCaption(SAnnulerGrille.Charger());
  FOKBtn = new TOvButton(this);
  FOKBtn->setObjectName(u"OKBtn"_qs);
  FOKBtn->SetCaption(SValiderGrille.Charger());
  FOKBtn->SetDefault(true);
  boutons->addWidget(FCancelBtn);
  boutons->addWidget(FOKBtn);
  disposition->addLayout(boutons);
  SetAide(QString::fromUtf16(kAideParametrerGrille), FBtnFicheAide);

  connect(FCancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FOKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // currentIndexChanged also fires when the code changes the selection. Without the FMiseAJour
  // test, refilling this combo would rotate the days again.
  connect(FCBPremierJour, &QComboBox::currentIndexChanged, this, [this] {
    if (!FMiseAJour) CBPremierJourChange();
  });
  FRBCycleDUneSemaine->SurClic = [this] { RBCycleClcick(); };
  FRBCyclePersonnalise->SurClic = [this] { RBCycleClcick(); };
  FCBMasquerFeries->SurClic = [this] { RBCycleClcick(); };
  connect(FComboNBJoursCycles, &QComboBox::currentIndexChanged, this, [this] {
    if (!FMiseAJour) ComboNBJoursCyclesChange();
  });
  connect(FCBSequences, &QComboBox::currentIndexChanged, this, [this] {
    if (!FMiseAJour) CBSequencesChange();
  });
  connect(FComboUniteDuree, &QComboBox::currentIndexChanged, this, [this] {
    if (!FMiseAJour) ComboUniteDureeChange();
  });
  // textEdited fires for the user's typing but not for text set by the code, so this handler needs
  // no FMiseAJour test.
  connect(FEditDureeSequence, &QLineEdit::textEdited, this, [this] { EditDureeSequenceChange(); });
  // Emitted when the edit loses the focus or Enter is pressed; only then is an out-of-range value
  // corrected.
  connect(FEditDureeSequence, &QLineEdit::editingFinished, this, [this] { EditDureeSequenceExit(); });
  resize(MettreAEchelle(kLargeurClient), height());
}

void TFicheConfigurationGrilleHoraire::Charger(const TypeParametresGrilleNouvelleBase& parametres) {
  // Replaces the model without touching the controls, which take the new state in ApresAffichage.
  FModele = std::make_unique<TConfigurationGrilleHoraire>(parametres);
}

void TFicheConfigurationGrilleHoraire::ApresAffichage() {
  // Has to come first: it computes the unit, range, counts and positions that the calls below copy
  // into the controls.
  FModele->Afficher();
  AfficherSequences();
  AfficherJours();
  // Raised only around the fill, after the two calls above have returned. The flag is a plain bool
  // that those methods set back to false, so raising it before them would leave this fill
  // unprotected.
  FMiseAJour = true;
  Remplir(FComboNBJoursCycles, TConfigurationGrilleHoraire::JoursCycleOfferts(), FModele->PositionJoursCycle());
  FMiseAJour = false;
  AfficherCycle();
  FCBSequences->setEnabled(true);
  FGridPanelSequencesDebutFin->hide();
  AjusterHauteur();
}

// Refreshes the unit and the edit, then the controls that depend on the length. It rewrites the
// edit, so it serves on opening and after a change of unit, not while the user is typing.
void TFicheConfigurationGrilleHoraire::AfficherSequences() {
  FMiseAJour = true;
  FComboUniteDuree->setCurrentIndex(static_cast<int>(FModele->Unite()));
  // The range is set again after the value, which it would otherwise clamp.
  FEditDureeSequence->SetMinValue(0);
  FEditDureeSequence->SetMaxValue(0);
  FEditDureeSequence->SetValueSansEvenement(FModele->Valeur());
  FEditDureeSequence->SetMinValue(FModele->Minimum());
  FEditDureeSequence->SetMaxValue(FModele->Maximum());
  // Lowered before AfficherDecoupage, which raises and lowers the flag for its own fill.
  FMiseAJour = false;
  AfficherDecoupage();
}

// Refreshes what follows from the length and leaves the edit alone, so it can run while a value is
// being typed. It ends with AfficherPas because a new length may have changed the step.
void TFicheConfigurationGrilleHoraire::AfficherDecoupage() {
  FMiseAJour = true;
  Remplir(FCBSequences, FModele->SequencesOffertes(), FModele->PositionSequences());
  FMiseAJour = false;
  FLabelCalculDureeTotale->SetCaption(HeuresEtMinutes(FModele->DureeTotale()));
  AfficherPas();
}

void TFicheConfigurationGrilleHoraire::AfficherPas() {
  for (size_t i = 0; i < FBoutonsPas.size(); ++i) {
    // With 50 minutes only "en 2" and "Aucun" stay enabled.
    FBoutonsPas[i]->setEnabled(FModele->PasAutorise(kPasPossibles[i]));
    // Checks the button without its click handler, which would call this method again through
    // RBUnePlaceClick.
    FBoutonsPas[i]->CocherSansOnClick(kPasPossibles[i] == FModele->Pas());
  }
  FLabelCalculDureePasHoraire->SetCaption(HeuresEtMinutes(FModele->DureePas()));
  const QString avertissement = FModele->AvertissementPas();
  FLabelPasHoraireInfo2->SetCaption(avertissement);
  FLabelPasHoraireInfo2->setVisible(!avertissement.isEmpty());
  // Showing or hiding the warning changes the height the form needs.
  AjusterHauteur();
}

void TFicheConfigurationGrilleHoraire::AfficherJours() {
  FMiseAJour = true;
  // The list is rebuilt from the new first day, so the selected entry is at index 0. Picking the
  // third name moves that day to the top and makes it position 0 of the cells as well.
  Remplir(FCBPremierJour, FModele->JoursDepuisPremier(), 0);
  FMiseAJour = false;
  FRBCycleDUneSemaine->SetCaption(FModele->LegendeCycleSemaine());
  FListeJoursOuvres->Invalidate();
  AjusterHauteur();
}

void TFicheConfigurationGrilleHoraire::AfficherCycle() {
  FRBCycleDUneSemaine->CocherSansOnClick(FModele->CycleHebdomadaire());
  FRBCyclePersonnalise->CocherSansOnClick(!FModele->CycleHebdomadaire());
  FCBMasquerFeries->CocherSansOnClick(FModele->MasquerFeries());
  // The length and the holidays box stay visible but disabled in a weekly cycle, and keep their
  // values for a return to a custom one.
  FComboNBJoursCycles->setEnabled(FModele->CycleModifiable());
  FCBMasquerFeries->setEnabled(FModele->CycleModifiable());
}

// Fits the two grid panels to their content, then the form to its layout. The order matters:
// controls take their own size before the panel is fitted to them, and the panels get their
// minimum size before the form asks for its height.
void TFicheConfigurationGrilleHoraire::AjusterHauteur() {
  for (TOvGridPanel* grille : {FGridPanelCycle, FGridPanelDecoupageSequence}) {
    for (const TControlItem& item : grille->ControlCollection())
      if (item.Control) item.Control->adjustSize();
    AjusterGridPanelAuContenu(grille);
    // A control that spans to the last column does not widen the columns:
    // the panel still gives it its whole caption.
    int32_t largeur = grille->width();
    for (const TControlItem& item : grille->ControlCollection())
      if (item.Control && !item.Control->isHidden())
        largeur = std::max(largeur, item.Control->x() + item.Control->sizeHint().width());
    // The widest right edge wins: a panel 300 wide with a check box at x = 0 that needs 340 gets a
    // minimum width of 340.
    grille->setMinimumSize(largeur, grille->height());
  }
  // Makes the layout recompute now, so that the size hint read next includes the changes just
  // made. The width stays as it is.
  if (QLayout* disposition = layout()) disposition->activate();
  resize(width(), sizeHint().height());
}

void TFicheConfigurationGrilleHoraire::DessinerJour(int position, const QRect& rectangle, TListVelmoDrawState etat) {
  TPeintresCellules& peintres = PeintresDe(*FListeJoursOuvres->Liste());
  const QString nom = FModele->NomJour(position, false);
  // A worked day is an ordinary cell; the steps below are for the others.
  if (FModele->EstOuvre(position)) {
    peintres.DrawStdCell(rectangle, nom, etat, kAlignementCentre, 0, clNone, bsSolid, kAlignementCentre);
    return;
  }
  TCanvas canvas = peintres.CanvasDessin();
  canvas.SetBrushStyle(bsSolid);
  canvas.SetBrushColor(QColor(128, 128, 128));
  // The grey goes down before the name, which is then drawn with a clear brush so that it does not
  // cover the grey. The selected bit is removed from the state so that the cell is not drawn as
  // selected.
  canvas.FillRect(rectangle);
  peintres.DrawStdCell(rectangle, nom, static_cast<TListVelmoDrawState>(etat & ~gdSelected), kAlignementCentre, 0,
                       clBtnFace, bsClear, kAlignementCentre);
}

void TFicheConfigurationGrilleHoraire::CBPremierJourChange() {
  // The index counts from the current first day, not from a fixed weekday, which is how
  // ChangerPremierJour reads k. AfficherJours must follow, since the combo still lists the days in
  // the old order.
  FModele->ChangerPremierJour(FCBPremierJour->currentIndex());
  AfficherJours();
}

void TFicheConfigurationGrilleHoraire::ListeJoursOuvresMouseDown(int32_t x, int32_t y) {
  const TListCoord cellule = FListeJoursOuvres->Vue().MouseCoord(x, y);
  // The model refuses the first day and positions outside the seven cells; nothing has changed
  // then, so nothing is redrawn.
  if (!FModele->BasculerJour(cellule.X)) return;
  FRBCycleDUneSemaine->SetCaption(FModele->LegendeCycleSemaine());
  FListeJoursOuvres->Invalidate();
}

void TFicheConfigurationGrilleHoraire::RBCycleClcick() {
  // Both radio buttons and the check box end here, so the full state is read from the controls
  // rather than from the one clicked.
  FModele->ChoisirCycle(FRBCycleDUneSemaine->Checked(), FCBMasquerFeries->Checked());
  FComboNBJoursCycles->setEnabled(FModele->CycleModifiable());
  FCBMasquerFeries->setEnabled(FModele->CycleModifiable());
}

void TFicheConfigurationGrilleHoraire::ComboNBJoursCyclesChange() {
  FModele->ChoisirJoursCycle(FComboNBJoursCycles->currentIndex());
}

void TFicheConfigurationGrilleHoraire::CBSequencesChange() {
  FModele->ChoisirSequences(FCBSequences->currentIndex());
  // Only the total depends on the count. The combo is not refilled, as its list and selection are
  // already right.
  FLabelCalculDureeTotale->SetCaption(HeuresEtMinutes(FModele->DureeTotale()));
}

void TFicheConfigurationGrilleHoraire::ComboUniteDureeChange() {
  const int position = FComboUniteDuree->currentIndex();
  // An empty selection or the unit already in use changes nothing. Otherwise the edit is rewritten
  // with the converted value: 90 minutes becomes 2 hours, and going back gives 120 minutes, not
  // 90.
  if (position < 0 || position == static_cast<int>(FModele->Unite())) return;
  FModele->ChangerUnite(static_cast<TypeUniteDureeSequence>(position));
  AfficherSequences();
}

void TFicheConfigurationGrilleHoraire::EditDureeSequenceChange() {
  bool ok = false;
  const int valeur = FEditDureeSequence->text().trimmed().toInt(&ok);
  const bool dansLesBornes = ok && valeur >= FModele->Minimum() && valeur <= FModele->Maximum();
  // Text that is not a number counts as 0, which lies below both minimums, so the model stores it
  // without recomputing. Typing 50 in minutes passes through 5, which refreshes nothing, and then
  // 50, which updates the counts and steps.
  FModele->ChangerValeur(ok ? valeur : 0);
  if (dansLesBornes) AfficherDecoupage();
}

void TFicheConfigurationGrilleHoraire::EditDureeSequenceExit() {
  FModele->QuitterValeur();
  // The edit is rewritten only if its text differs from the clamped value: 1000 minutes becomes
  // 720, an empty field becomes 30, and "050" becomes "50".
  if (FEditDureeSequence->text().trimmed() != QString::number(FModele->Valeur()))
    FEditDureeSequence->SetValueSansEvenement(FModele->Valeur());
  AfficherDecoupage();
}

void TFicheConfigurationGrilleHoraire::RBUnePlaceClick() {
  for (size_t i = 0; i < FBoutonsPas.size(); ++i) {
    // One handler serves the six buttons, so the checked one is looked up. AfficherPas then sets
    // the buttons from the model, which also restores the former choice if the step was refused.
    if (FBoutonsPas[i]->Checked()) FModele->ChoisirPas(kPasPossibles[i]);
  }
  AfficherPas();
}

void TFicheConfigurationGrilleHoraire::OKBtnClick() {
  // Clicks cannot switch off position 0 and a change of first day switches it on, so this fails
  // only for a record that arrived without a worked day and was left so. The dialog stays open.
  if (!FModele->Valider()) {
    AfficherInformation(SAuMoinsUnJourOuvre.Charger(), QString());
    return;
  }
  SetModalResult(kResultatOk);
}

bool ParametrerGrilleNouvelleBase(TypeParametresGrilleNouvelleBase& parametres) {
  TFicheConfigurationGrilleHoraire fiche(FichePrincipale());
  // Must precede the modal run, whose display step reads the model.
  fiche.Charger(parametres);
  const bool valide = fiche.ExecuterModal() == kResultatOk;
  parametres = fiche.Parametres();
  return valide;
}

void TParametrageGrilleNouvelleBase::InitSelonPays(TypeParametresGrilleNouvelleBase& parametres,
                                                   TypePaysDistribution pays, TypeProduitOrvane produit) {
  // The qualification is needed: inside this method the plain name finds the method itself, which
  // would call itself without end.
  orvane::InitSelonPays(parametres, pays, produit);
}

bool TParametrageGrilleNouvelleBase::EditerParametresGrille(TypeParametresGrilleNouvelleBase& parametres) {
  return ParametrerGrilleNouvelleBase(parametres);
}

bool TParametrageGrilleNouvelleBase::GetInterface(const TGUID& iid, void** objet) {
  // The service's own interface is tried first; other requests go to the base class.
  return RepondreInterfaces<IParametrageGrilleNouvelleBase>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Adds pairs of interface identifier and creation function. Nothing is created here: an object is
// made when a function is called, a new one per call.
void InstallerCreationsTimetable(TypeCreationsServicesConsole& creations) {
  creations.OutilsProduit.push_back({IOutilDuree::IID, [] { return IPtr<IInterface>(Creer<TOutilDuree>()); }});
  creations.OutilsProduit.push_back(
      {IParametrageGrilleNouvelleBase::IID, [] { return IPtr<IInterface>(Creer<TParametrageGrilleNouvelleBase>()); }});
  creations.OutilsProduit.push_back(
      {IFabriqueFramesAProposBase::IID, [] { return IPtr<IInterface>(Creer<TFabriqueFramesAProposBase>()); }});
  creations.OutilsProduit.push_back(
      {IRestaurationBase::IID, [] { return IPtr<IInterface>(Creer<TRestaurationBase>()); }});
  creations.OutilsProduit.push_back(
      {IExportAutomatiseAS::IID, [] {
         return IPtr<IInterface>(Creer<TExportAutomatiseAS>([](TInfosExportVelmoVersENTAS* infos) {
           // The server is copied into the inner function, so that function does not need infos
           // when it is called later to open the internet access.
           AfficherExportAuto(infos, infos->Genre(),
                              [serveur = infos->Serveur()] { return AccesInternetDuServeur(serveur); });
         }));
       }});
}

}  // namespace orvane
