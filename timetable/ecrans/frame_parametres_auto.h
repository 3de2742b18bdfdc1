// The frame of an automatic export's trigger (TFrameNewParametresAuto),
// embedded in the export dialogs: the switch, the time of the first run of
// the day and the repeat period. The host loads it from a trigger, reads it
// back when saving and hears every change; the frame asks the host before
// the switch changes.
//
//   frame->Initialiser([&] { modifie = true; }, [&](bool actif) { return licence || !actif; });
//   frame->SetActif(d.Actif); frame->SetHeure(d.DateOuHeure); frame->SetIntervalle(d.Intervalle);
//   d.Intervalle = frame->GetIntervalle();
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "foundation/values/durees.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

class TOvCheckBox;
class TOvComboBox;
class TOvLabel;
class TOvPanelEdit;

OV_TEXTE_RESSOURCE(SPremierDeclenchementA, "Premier déclenchement à :");
OV_TEXTE_RESSOURCE(SRepetitionToutesLes, "répétition toutes les :");
OV_TEXTE_RESSOURCE(SActiverExportAutomatique, "Activer l'export automatique");
OV_TEXTE_RESSOURCE(SFrequence5Minutes, "5 minutes");
OV_TEXTE_RESSOURCE(SFrequenceQuartDHeure, "1/4 d'heure");
OV_TEXTE_RESSOURCE(SFrequenceDemiHeure, "1/2 heure");
OV_TEXTE_RESSOURCE(SFrequence1Heure, "1 heure");
OV_TEXTE_RESSOURCE(SFrequenceNHeures, "%d heures");

// The periods offered, in minutes, in the list's order.
inline constexpr std::array<int32_t, 16> kMinutesFrequences = {5,   15,  30,  60,  120, 180, 240, 300,
                                                               360, 420, 480, 540, 600, 660, 720, 1440};
// The minutes of an entry (1440 outside the list) and the entry of a period
// (that of 1440 when none has it).
int32_t MinutesDeFrequence(int32_t entree);
int32_t FrequenceDeMinutes(int32_t minutes);

class TFrameNewParametresAuto : public TOvSkinFrame {
 public:
  using TSurModification = std::function<void()>;
  // Asked with the switch's new state; false keeps the old one.
  using TAutorisationActivation = std::function<bool(bool actif)>;

  explicit TFrameNewParametresAuto(QWidget* proprietaire = nullptr);

  using TOvSkinFrame::Initialiser;

  void Initialiser(TSurModification surModification, TAutorisationActivation autorisationActivation);
  void SetLibelleActivation(const QString& libelle);
  void Activer(bool active);
  // Without the switch's click.
  void SetActif(bool actif);
  void SetHeure(TDateTime heure);
  void SetIntervalle(int32_t minutes);

  bool Actif() const { return FActif; }
  TDateTime Heure() const { return FHeure; }
  // The period in whole minutes.
  int32_t GetIntervalle() const;

  // The handlers, as the controls run them.
  void CheckBoxActiverClick();
  void CBFrequenceChange();
  void PanelHeureExportClick();

  // The in-place time input over the field (replaceable in tests): true
  // when validated, with the time and its text.
  std::function<bool(TOvPanelEdit* champ, TypeDuree& heure, QString& texte)> SaisirHeure;

  TOvCheckBox* CheckBoxActiver() const { return FCheckBoxActiver; }
  TOvPanelEdit* PanelHeureExport() const { return FPanelHeureExport; }
  TOvComboBox* CBFrequence() const { return FCBFrequence; }
  TOvLabel* LblDeclencherA() const { return FLblDeclencherA; }
  TOvLabel* LblRepetitionToutesLes() const { return FLblRepetitionToutesLes; }

 private:
  void ActualiserActivation();
  void Modification();

  TOvCheckBox* FCheckBoxActiver;
  TOvLabel* FLblDeclencherA;
  TOvPanelEdit* FPanelHeureExport;
  TOvLabel* FLblRepetitionToutesLes;
  TOvComboBox* FCBFrequence;
  TSurModification FSurModification;
  TAutorisationActivation FAutorisationActivation;
  bool FActif = false;
  TDateTime FHeure = 0;
  // A fraction of a day.
  double FPeriode = 1.0;
  bool FMiseAJour = false;
};

}  // namespace orvane
