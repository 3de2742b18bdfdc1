/*
 * Drives the trigger settings of an automatic export: a check box, a time field and a list of
 * periods. The host calls Initialiser first, which fills the list, then loads values through
 * SetActif, SetHeure and SetIntervalle, none of which calls it back. User actions go the other
 * way: a handler updates the stored state, then notifies the host, which reads it through the
 * getters. FMiseAJour keeps the two paths apart for the period list.
 */
#include "timetable/ecrans/frame_parametres_auto.h"

#include "foundation/base/format.h"
#include "foundation/values/custom_time.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/saisie_duree.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

namespace orvane {

// An index outside the list, such as the -1 of a combo box without a selection, falls back to one
// day; entry 4 gives 120.
int32_t MinutesDeFrequence(int32_t entree) {
  if (entree < 0 || entree >= static_cast<int32_t>(kMinutesFrequences.size())) return 1440;
  return kMinutesFrequences[static_cast<size_t>(entree)];
}

// A period that is not offered maps to the last entry, so 45 selects entry 15 and reads back as
// 1440. The fallback relies on 1440 staying last in the table.
int32_t FrequenceDeMinutes(int32_t minutes) {
  for (size_t i = 0; i < kMinutesFrequences.size(); ++i)
    if (kMinutesFrequences[i] == minutes) return static_cast<int32_t>(i);
  return static_cast<int32_t>(kMinutesFrequences.size()) - 1;
}

namespace {

QString LibelleFrequence(int32_t minutes) {
  switch (minutes) {
    case 5: return SFrequence5Minutes.Charger();
    case 15: return SFrequenceQuartDHeure.Charger();
    case 30: return SFrequenceDemiHeure.Charger();
    case 60: return SFrequence1Heure.Charger();
    // Integer division: 120 gives 2 and 1440 gives 24, so any further period above an hour must be
    // a whole number of hours.
    default: return Format(SFrequenceNHeures, {minutes / 60});
  }
}

}  // namespace

TFrameNewParametresAuto::TFrameNewParametresAuto(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire),
      FCheckBoxActiver(new TOvCheckBox(this)),
      FLblDeclencherA(new TOvLabel(this)),
      FPanelHeureExport(new TOvPanelEdit(this)),
      FLblRepetitionToutesLes(new TOvLabel(this)),
      FCBFrequence(new TOvComboBox(this)) {
  setObjectName(u"FrameNewParametresAuto"_qs);
  FCheckBoxActiver->setObjectName(u"CheckBoxActiver"_qs);
  FPanelHeureExport->setObjectName(u"PanelHeureExport"_qs);
  FCBFrequence->setObjectName(u"CBFrequence"_qs);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FCheckBoxActiver);
  auto* grille = new QGridLayout;
  grille->addWidget(FLblDeclencherA, 0, 0);
  grille->addWidget(FPanelHeureExport, 0, 1);
  grille->addWidget(FLblRepetitionToutesLes, 1, 0);
  grille->addWidget(FCBFrequence, 1, 1);
  grille->setColumnStretch(2, 1);
  disposition->addLayout(grille);
  SaisirHeure = [](TOvPanelEdit* champ, TypeDuree& heure, QString& texte) {
    TypeToucheDeValidation touche{};
    return SaisirDureeSurControle(champ, false, nullptr, touche, heure, texte);
  };
  FCheckBoxActiver->SurClic = [this] { CheckBoxActiverClick(); };
  // Qt emits this signal for changes made by code too; the flag keeps loading from counting as a
  // user's change.
  connect(FCBFrequence, &QComboBox::currentIndexChanged, this, [this] {
    if (!FMiseAJour) CBFrequenceChange();
  });
  FPanelHeureExport->SurClic = [this] { PanelHeureExportClick(); };
}

void TFrameNewParametresAuto::Initialiser(TSurModification surModification,
                                          TAutorisationActivation autorisationActivation) {
  FSurModification = std::move(surModification);
  FAutorisationActivation = std::move(autorisationActivation);
  FLblDeclencherA->SetCaption(SPremierDeclenchementA.Charger());
  FLblRepetitionToutesLes->SetCaption(SRepetitionToutesLes.Charger());
  FCheckBoxActiver->SetCaption(SActiverExportAutomatique.Charger());
  FMiseAJour = true;
  FCBFrequence->clear();
  for (const int32_t minutes : kMinutesFrequences) FCBFrequence->addItem(LibelleFrequence(minutes));
  FCBFrequence->setCurrentIndex(FrequenceDeMinutes(1440));
  FMiseAJour = false;
  FPeriode = 1.0;
  ActualiserActivation();
}

void TFrameNewParametresAuto::SetLibelleActivation(const QString& libelle) { FCheckBoxActiver->SetCaption(libelle); }

void TFrameNewParametresAuto::Activer(bool active) {
  FCheckBoxActiver->setEnabled(active);
  ActualiserActivation();
}

void TFrameNewParametresAuto::SetActif(bool actif) {
  FCheckBoxActiver->CocherSansOnClick(actif);
  ActualiserActivation();
  FActif = actif;
}

// A date part in the value is kept until the user validates a new time.
void TFrameNewParametresAuto::SetHeure(TDateTime heure) {
  FPanelHeureExport->SetText(TCustomTime::FormatHeure(heure));
  FHeure = heure;
}

void TFrameNewParametresAuto::SetIntervalle(int32_t minutes) {
  const int32_t entree = FrequenceDeMinutes(minutes);
  FMiseAJour = true;
  FCBFrequence->setCurrentIndex(entree);
  FMiseAJour = false;
  FPeriode = MinutesDeFrequence(entree) / 1440.0;
}

// Rounded because the product may land just under a whole minute, which the cast alone would cut
// down by one.
int32_t TFrameNewParametresAuto::GetIntervalle() const { return static_cast<int32_t>(std::lround(FPeriode * 1440.0)); }

void TFrameNewParametresAuto::ActualiserActivation() {
  const bool actif = FCheckBoxActiver->Checked() && FCheckBoxActiver->isEnabled();
  for (QWidget* w :
       std::initializer_list<QWidget*>{FLblDeclencherA, FPanelHeureExport, FLblRepetitionToutesLes, FCBFrequence})
    w->setEnabled(actif);
}

void TFrameNewParametresAuto::CheckBoxActiverClick() {
  if (FAutorisationActivation && !FAutorisationActivation(FCheckBoxActiver->Checked())) {
    // The box has already switched when the click arrives, so a refusal switches it back, without
    // a click that would ask again.
    FCheckBoxActiver->CocherSansOnClick(!FCheckBoxActiver->Checked());
    return;
  }
  Modification();
}

void TFrameNewParametresAuto::CBFrequenceChange() { Modification(); }

// The stored state is refreshed before the callback, so a host that calls Actif or GetIntervalle
// from inside it gets the new values.
void TFrameNewParametresAuto::Modification() {
  ActualiserActivation();
  FActif = FCheckBoxActiver->Checked();
  FPeriode = MinutesDeFrequence(FCBFrequence->currentIndex()) / 1440.0;
  if (FSurModification) FSurModification();
}

void TFrameNewParametresAuto::PanelHeureExportClick() {
  // Only the time of day is edited: 45000.25 opens as 0.25, which is 06:00. The result is reduced
  // the same way, so a validated time carries no date.
  TypeDuree heure = FHeure - std::floor(FHeure);
  QString texte;
  if (!SaisirHeure || !SaisirHeure(FPanelHeureExport, heure, texte)) return;
  FHeure = heure - std::floor(heure);
  FPanelHeureExport->SetText(texte);
  if (FSurModification) FSurModification();
}

}  // namespace orvane
