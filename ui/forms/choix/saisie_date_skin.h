// The in-place date input: the date field with its pop-up calendar laid
// over a rectangle (a list cell, a panel) for the time of one input. The
// call returns when the input ends: validated by Return, Tab or Shift+Tab,
// a key the validator accepts, a day picked in the calendar or a click
// elsewhere (true, with the whole day; 0 when the date was erased), or
// abandoned by Escape (false, the date unchanged).
//
//   TDateTime date = ligne.Debut;
//   TypeToucheDeValidation touche;
//   if (SaisieDateEnPlace(liste, cellule, nullptr, false, nullptr, touche, date)) ligne.Debut = date;
//
// With AVideAnnule an emptied date abandons the input instead of giving the
// date 0. Main thread only.
#pragma once

#include "ui/controls/saisie_en_place.h"
#include "ui/forms/choix/edit_date_calendrier.h"

namespace orvane {

class TChampsSkinSaisieDate : public TOvEditDateCalendar, public IControleDynamiqueSaisie {
 public:
  explicit TChampsSkinSaisieDate(QWidget* proprietaire);

  bool AVideAnnule = false;
  // Null: ValidationParRetour.
  TypeValidateurTouche Validateur = nullptr;
  TypeToucheDeValidation Touche = tvAucune;
  // The user erased the date: the input gives the date 0.
  bool FDateEffacee = false;

  // Hides the field for an empty rectangle; otherwise the field takes the
  // rectangle (no higher than a one-line field) once the event loop runs,
  // takes the focus and, in the month-range mode, opens its calendar.
  void PlacerChamp(const QRect& rectangle);
  void FermerCalendrier(bool accepter) override;

  bool EstVisible() override { return isVisible(); }
  QWidget* HandleFenetre() override { return this; }
  bool EstVide() override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  void Placer(const QRect& rectangle);
};

// The input of a date over the rectangle of the parent (in its coordinates;
// over a list, snapped to the cell that holds its centre). The
// customisation may be null; a null validator validates by Return. True:
// date holds the whole day chosen, or 0 for an erased date.
bool SaisieDateEnPlace(QWidget* parent, const QRect& rectangle, IPersonnalisationCalendrier* parametres,
                       bool videAnnule, TypeValidateurTouche validateur, TypeToucheDeValidation& touche,
                       TDateTime& date);

}  // namespace orvane
