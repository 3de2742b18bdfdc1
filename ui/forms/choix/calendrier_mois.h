// The month calendar: one month as a grid of six weeks under a header that
// holds a month combo box and a year spin edit. The grid is an HTML table
// laid out and painted by the HTML document in a drawing zone, and the
// clicked day is found by hit-testing the table's cells, whose identifier is
// the day's serial. The calendar knows which dates may be chosen (lowest and
// highest dates, forbidden weekdays and dates); an optional customisation
// marks dates with colours and borders of their own.
//
//   auto* calendrier = new TOvMonthCalendar(fiche);
//   calendrier->DefinirBornes(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31), EncodeDate(2026, 3, 15));
//   calendrier->AjouterJourInterdit(0);                    // Sundays
//   calendrier->OnNumberClick = [&](QObject*) { choisi = calendrier->Date(); };
//
// TOvPopupMonthCalendar is the pop-up of the date field (edit_date_calendrier.h):
// a frameless tool window on top, closed without taking the date when it is
// deactivated or a key reaches it. Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/spin_edit.h"
#include "ui/forms/choix/calendrier_dates.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/document_html.h"

#include <QRect>

#include <functional>
#include <span>
#include <vector>

namespace orvane {

class TOvCustomMonthCalendar;
class TOvDrawingZone;
class TOvEditDateCalendar;

// The date rules of a calendar or a date field, as its users set them.
class IGestionCalendrier : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionCalendrier, IInterface, "{6F1C2D0A-3B7E-4E59-9A61-2C8D4B0E7F13}")
  // The date's whole day; true when it was not forbidden yet.
  virtual bool AjouterDateInterdite(TDateTime date) = 0;
  // Every day from the first date's day up to the last date.
  virtual void AjouterDatesInterdites(TDateTime premiere, TDateTime derniere) = 0;
  virtual void AjouterTableauDatesInterdites(std::span<const TDateTime> dates) = 0;
  virtual void SetDateMin(TDateTime date) = 0;
  virtual void SetDateMax(TDateTime date) = 0;
  virtual void SetModeAffichageMois(TypeModeAffichageMois mode) = 0;
  // 0 (Sunday) to 6 (Saturday); other values change nothing.
  virtual IGestionCalendrier* AjouterJourInterdit(int jour) = 0;
};

// What a program gives a calendar to mark dates of its own.
class IPersonnalisationCalendrier : public virtual IInterface {
 public:
  OV_INTERFACE(IPersonnalisationCalendrier, IInterface, "{B4A07E52-8C19-4D36-9F2B-71E05A3C9D84}")
  virtual void SetGestionCalendrier(IGestionCalendrier* gestion) = 0;
  // Fills the marked dates of the days from premiere to derniere.
  virtual void RemplirDatesMarquees(TDateTime premiere, TDateTime derniere, TDatesMarquees& dates,
                                    const TypeStyleDateMarquees& styleParDefaut) = 0;
  virtual void GetParametres(double& facteurLargeur, bool& encadrerCellules, bool& griserJoursPasses) = 0;
};

// Now, as a local date-time.
TDateTime MaintenantLocal();

// The month selector of a calendar's header. In the date field's pop-up,
// Tab moves to the year, Enter closes the pop-up taking the shown date and
// Escape without; elsewhere Enter and Escape are only consumed.
class TComboCalendar : public TOvComboBox {
 public:
  using TOvComboBox::TOvComboBox;
  TOvEditDateCalendar* EditDate = nullptr;
  TOvCustomMonthCalendar* Calendrier = nullptr;

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
};

// The year selector of a calendar's header: the same keys as the month
// selector, from its inner edit.
class TSpinEditCalendar : public TOvSpinEdit {
 public:
  explicit TSpinEditCalendar(QWidget* parent = nullptr);
  TOvEditDateCalendar* EditDate = nullptr;
  TOvCustomMonthCalendar* Calendrier = nullptr;
  void ToucheValidation(int touche) override;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
};

// Tab, Enter or Escape in a calendar's header: the focus switched, or the
// date field's pop-up closed with or without the date (nothing without one).
void ToucheEnteteCalendrier(int touche, TOvEditDateCalendar* editDate, TOvCustomMonthCalendar* calendrier);

class TOvCustomMonthCalendar : public TOvSkinPanel, public IGestionCalendrier {
 public:
  explicit TOvCustomMonthCalendar(QWidget* proprietaire = nullptr);
  ~TOvCustomMonthCalendar() override;

  TDateTime Date() const { return FDate; }
  // Clamped into the bounds; the customisation marks the 42 days shown.
  virtual void SetDate(TDateTime date);
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool valeur);
  TbsDaysOfWeek FirstDayOfWeek() const { return FPremierJourSemaine; }
  void SetFirstDayOfWeek(TbsDaysOfWeek jour);
  bool BoldDays() const { return FBoldDays; }
  void SetBoldDays(bool valeur);
  TbsDaysOfWeeks JoursInterdits() const { return FRegles.JoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks jours);
  TDateTime DateMin() const { return FRegles.DateMin; }
  TDateTime DateMax() const { return FRegles.DateMax; }
  TypeModeAffichageMois ModeAffichageMois() const { return FModeMois; }
  const TReglesDates& Regles() const { return FRegles; }
  void SetDatesInterdites(const TypeEnsemble<TDateTime>& dates);
  void SetPersonnalisationCalendrier(IPersonnalisationCalendrier* personnalisation);
  // Both bounds from their whole days (the smaller first) and the date
  // clamped between them.
  void DefinirBornes(TDateTime a, TDateTime b, TDateTime date);
  bool EstDateInterdite(TDateTime date) const { return orvane::EstDateInterdite(FRegles, date); }
  double FacteurLargeur() const { return FFacteurLargeur; }

  // The header's controls and the refresh.
  void Actualiser();
  void Disposer();
  // The grid of the current state.
  QString ConstruireHTML() const;
  // The focus moved between the month and the year.
  void BasculerFocus();
  // The month chosen in the combo, the year typed in the spin.
  void ChoixMois();
  void ChoixAnnee();
  // The resolution went from d to m DPI.
  void ChangeScale(int32_t m, int32_t d);

  TComboCalendar* ComboMois() const { return FCombo; }
  TSpinEditCalendar* SpinAnnee() const { return FSpin; }
  TOvDrawingZone* Zone() const { return FZone; }
  THtmlDocument& Document() { return FDocument; }
  const std::vector<TMoisListe>& Mois() const { return FMois; }
  const TDatesMarquees& DatesMarquees() const { return FDatesMarquees; }
  // The rectangle of the hover frame; empty when none.
  QRect RectangleSurvol() const { return FSurvol; }
  // The cell's day under the point of the zone; 0 when none, or forbidden.
  TDateTime JourSousPoint(const QPoint& point) const;
  // The pointer moved to the point of the zone: the frame goes around an
  // allowed day's cell, over the zone's buffered picture.
  void Survoler(const QPoint& point);

  TNotifyEvent OnNumberClick;

  // IGestionCalendrier
  bool AjouterDateInterdite(TDateTime date) override;
  void AjouterDatesInterdites(TDateTime premiere, TDateTime derniere) override;
  void AjouterTableauDatesInterdites(std::span<const TDateTime> dates) override;
  void SetDateMin(TDateTime date) override;
  void SetDateMax(TDateTime date) override;
  void SetModeAffichageMois(TypeModeAffichageMois mode) override;
  IGestionCalendrier* AjouterJourInterdit(int jour) override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 protected:
  void ApresCreateWnd() override;

 private:
  bool RemplirMois();
  void Peindre(TCanvas canvas);
  void Cliquer(const QPoint& point);
  void AppliquerBornesSpin();
  TEtatGrilleCalendrier EtatGrille() const;

  double FFacteurLargeur = 1.5;
  bool FTodayDefault = true;
  TDateTime FDate = 0;
  TbsDaysOfWeek FPremierJourSemaine = TbsDaysOfWeek::Mon;
  bool FBoldDays = false;
  TComboCalendar* FCombo = nullptr;
  TSpinEditCalendar* FSpin = nullptr;
  THtmlDocument FDocument;
  TOvDrawingZone* FZone = nullptr;
  TReglesDates FRegles;
  TDatesMarquees FDatesMarquees;
  std::vector<TMoisListe> FMois;
  bool FEncadrerCellules = false;
  bool FGriserJoursPasses = false;
  TypeModeAffichageMois FModeMois = MAM_AnneeCivile;
  IPtr<IPersonnalisationCalendrier> FPersonnalisation;
  bool FFenetreCreee = false;
  bool FSpinDetache = false;
  QRect FSurvol;
};

class TOvMonthCalendar : public TOvCustomMonthCalendar {
 public:
  using TOvCustomMonthCalendar::TOvCustomMonthCalendar;
};

// Where the pop-up of a field opens, given the field's global rectangle
// (its frame included): left-aligned with the field and below it; right-
// aligned with it when there is no room on the right of the work area, and
// above it when there is no room below.
QPoint PositionCalendrier(const QRect& champ, const QSize& taille, const QRect& zoneTravail);

class TOvPopupMonthCalendar : public TOvMonthCalendar {
 public:
  explicit TOvPopupMonthCalendar(TOvEditDateCalendar* editDate);
  TOvEditDateCalendar* EditDate() const { return FEditDate; }

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  TOvEditDateCalendar* FEditDate;
};

}  // namespace orvane
