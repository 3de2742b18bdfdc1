// The date field: a masked field whose mask follows the short date format,
// with a calendar button. A typed date is checked while typing against the
// same rules as the month calendar (lowest and highest dates, forbidden
// weekdays and dates) and a refusal is explained in the field's tip; the
// button opens the pop-up month calendar, driven by the keyboard (Tab
// between month and year, Enter takes the shown date, Escape does not).
// Every accepted change goes through OnDateChanging, which may replace the
// new date, then OnDateChange.
//
//   auto* date = new TOvEditDateCalendar(page);
//   date->AjouterJourInterdit(0);                                     // Sundays
//   date->OnDateChange = [&](QObject*) { debut = date->Date(); };
//
// A text that is no calendar date never raises and never changes the date;
// leaving the field with a refused text gives back the last date (or
// empties it). Main thread only.
#pragma once

#include "ui/controls/edit_masque.h"
#include "ui/forms/choix/calendrier_mois.h"

#include <QPointer>

#include <functional>

namespace orvane {

// Replaces nouvelle to change the date taken.
using TOnDateChanging = std::function<void(QObject* sender, TDateTime ancienne, TDateTime& nouvelle)>;

class TOvEditDateCalendar : public TOvCustomMaskEdit, public IGestionCalendrier {
 public:
  explicit TOvEditDateCalendar(QWidget* parent = nullptr);
  ~TOvEditDateCalendar() override;

  // 0: no date.
  TDateTime Date() const { return FDate; }
  // 0 empties the field; a date the rules refuse is corrected.
  void SetDate(TDateTime date);
  // SetDate without OnDateChange.
  TOvEditDateCalendar* SetDateSansEvenement(TDateTime date);
  void ViderDate();
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool valeur);
  TbsDaysOfWeeks JoursInterdits() const { return FRegles.JoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks jours) { FRegles.JoursInterdits = jours; }
  TypeModeAffichageMois ModeAffichageMois() const { return FModeMois; }
  TbsDaysOfWeek FirstDayOfWeek() const { return FPremierJourSemaine; }
  void SetFirstDayOfWeek(TbsDaysOfWeek jour) { FPremierJourSemaine = jour; }
  TDateTime DateMin() const { return FRegles.DateMin; }
  TDateTime DateMax() const { return FRegles.DateMax; }
  const TReglesDates& Regles() const { return FRegles; }
  const QString& FormatAffichage() const { return FFormatAffichage; }
  const QString& MotifVide() const { return FMotifVide; }
  void SetPersonnalisation(IPersonnalisationCalendrier* personnalisation);

  QString FormaterDate(TDateTime date) const;
  // The date itself (code 0), or the bound passed (1), or the current date
  // for a forbidden weekday (2) or date (3).
  TDateCorrigee CorrigerDate(TDateTime date) const;
  static bool DateValide(TDateTime date);
  bool DateAcceptee(TDateTime date) const;
  bool TexteAccepte(const QString& texte) const;
  virtual bool EstVide();

  // The pop-up calendar.
  void OuvrirCalendrier();
  virtual void FermerCalendrier(bool accepter);
  void AnnulerCalendrier();
  bool Deroule() const { return FDeroule; }
  TOvPopupMonthCalendar* Calendrier() const { return FCalendrier; }

  void BoutonEnfonce() override;
  void BoutonRelache() override {}

  TNotifyEvent OnCloseUp;
  TNotifyEvent OnCancel;
  TNotifyEvent OnDateChange;
  TOnDateChanging OnDateChanging;

  // IGestionCalendrier: the bounds pull each other along.
  bool AjouterDateInterdite(TDateTime date) override;
  void AjouterDatesInterdites(TDateTime premiere, TDateTime derniere) override;
  void AjouterTableauDatesInterdites(std::span<const TDateTime> dates) override;
  void SetDateMin(TDateTime date) override;
  void SetDateMax(TDateTime date) override;
  void SetModeAffichageMois(TypeModeAffichageMois mode) override { FModeMois = mode; }
  IGestionCalendrier* AjouterJourInterdit(int jour) override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 protected:
  bool event(QEvent* evenement) override;
  // The field's own text change.
  void TexteChange();
  // Set while the field writes its own text.
  bool FChangement = false;

 private:
  void ValiderSortie(bool& valide);

  bool FTodayDefault = false;
  QString FMotifVide;
  QString FFormatAffichage;
  QPointer<TOvPopupMonthCalendar> FCalendrier;
  TDateTime FDate = 0;
  TbsDaysOfWeek FPremierJourSemaine = TbsDaysOfWeek::Mon;
  TDateTime FDateConservee = 0;
  TypeModeAffichageMois FModeMois = MAM_AnneeCivile;
  TReglesDates FRegles;
  IPtr<IPersonnalisationCalendrier> FPersonnalisation;
  bool FDeroule = false;
};

}  // namespace orvane
