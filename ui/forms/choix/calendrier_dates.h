// The date rules of the calendars and date fields, without widgets: day
// serials, the days of a month grid, forbidden dates and their correction,
// the months listed by the month selector, typed dates and the grid's HTML.
//
//   TReglesDates regles;
//   regles.DateMin = EncodeDate(2026, 1, 1);
//   regles.JoursInterdits = JourDansEnsemble(TbsDaysOfWeek::Sun);
//   const TDateCorrigee c = CorrigerDate(regles, date, dateCourante);   // c.Code 0..3
//
// Every date is compared by its whole day: a date-time carrying a time of
// day (now, say) is the day it falls on.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/ensemble.h"
#include "foundation/values/date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SDateHorsBornes, "La date doit être comprise entre %s et %s");
OV_TEXTE_RESSOURCE(SJourSemaineInterdit, "Ce jour de la semaine (%s) n'est pas autorisé");
OV_TEXTE_RESSOURCE(SDateNonAutorisee, "Cette date ne fait pas partie des dates autorisées");
OV_TEXTE_RESSOURCE(SFormatDateInvalide, "Ce format de date n'est pas valide");

// Days of the week, Sunday first (the calendar's first day of week).
enum class TbsDaysOfWeek : uint8_t { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
// A set of days of the week, one bit per day (bit 0 Sunday).
using TbsDaysOfWeeks = uint8_t;
constexpr TbsDaysOfWeeks JourDansEnsemble(TbsDaysOfWeek jour) {
  return static_cast<TbsDaysOfWeeks>(1u << static_cast<unsigned>(jour));
}

// The months the month selector lists: those of the shown year, or every
// month from the lowest to the highest date (with both bounds set).
enum TypeModeAffichageMois : uint8_t { MAM_AnneeCivile, MAM_TousEntreMinEtMax };

// How a customisation marks a date of the grid.
struct TypeStyleDateMarquees {
  TFontStyles FontStyles = 0;
  TColor FontCouleur = clNone;
  TColor CouleurBordure = clNone;
  uint16_t LargeurBordure = 0;
};
// The default style handed to a customisation with the days to mark.
TypeStyleDateMarquees StyleDateMarqueeParDefaut();

// Marked dates by day serial.
using TDatesMarquees = std::map<int64_t, TypeStyleDateMarquees>;

// The day serial of a date-time: its whole part (days from 30 December 1899).
int64_t NumeroJour(TDateTime date);

// The days that may be chosen. A bound of 0 is no bound; bounds and the
// forbidden dates are whole days.
struct TReglesDates {
  TDateTime DateMin = 0;
  TDateTime DateMax = 0;
  TbsDaysOfWeeks JoursInterdits = 0;
  TypeEnsemble<TDateTime> DatesInterdites;
};

// The forbidden-date operations shared by the calendar and the date field.
// A date's whole day is added; true when it was not yet forbidden.
bool AjouterDateInterdite(TReglesDates& regles, TDateTime date);
// Every day from the first date's day up to the last date.
void AjouterDatesInterdites(TReglesDates& regles, TDateTime premiere, TDateTime derniere);
// A weekday by its number (0 Sunday to 6 Saturday); others change nothing.
void AjouterJourInterdit(TReglesDates& regles, int jour);

// True when the date's day lies before the lowest or after the highest date,
// falls on a forbidden weekday or is a forbidden date.
bool EstDateInterdite(const TReglesDates& regles, TDateTime date);

// CorrigerDate's answer: the date to take instead and why.
// Code 0: accepted (the date itself); 1: outside the bounds (the bound
// passed); 2: forbidden weekday and 3: forbidden date (the current date).
struct TDateCorrigee {
  TDateTime Date = 0;
  int Code = 0;
};
TDateCorrigee CorrigerDate(const TReglesDates& regles, TDateTime date, TDateTime dateCourante);

// The day number (from 1; below 1 a day of the previous month) shown by the
// first cell of the grid of the month that starts on premierDuMois.
int PremierJourGrille(TDateTime premierDuMois, TbsDaysOfWeek premierJourSemaine);
// The date of cell indice (0 to 41, row by row) of that grid.
TDateTime DateCellule(TDateTime premierDuMois, TbsDaysOfWeek premierJourSemaine, int indice);
// The first day of the date's month.
TDateTime PremierDuMois(TDateTime date);

// One month of the month selector: its first day and its label.
struct TMoisListe {
  TDateTime Premier = 0;
  QString Libelle;
  bool operator==(const TMoisListe&) const = default;
};
// The months listed for the date: every month from the lowest to the highest
// date, labelled "mois année", in the mode MAM_TousEntreMinEtMax with both
// bounds set; otherwise the months of the date's year, from the lowest
// date's month and up to the highest date's month when they fall in that
// year, labelled with the month's long name.
std::vector<TMoisListe> ListeMois(TypeModeAffichageMois mode, TDateTime date, TDateTime dateMin, TDateTime dateMax,
                                  const TFormatSettings& reglages);
// The entry of the list showing the date's month; when none does, the last
// entry when the date lies after the listed months, else the first (-1 for
// an empty list).
int IndiceDuMois(const std::vector<TMoisListe>& mois, TDateTime date);

// The date moved to the chosen month (the day shortened to that month's last
// day), the time of day kept.
TDateTime DateDuMoisChoisi(TDateTime date, TDateTime moisChoisi);
// The date moved to the typed year when that year lies between 1761 and
// 9999 and differs from the date's; nothing otherwise.
std::optional<TDateTime> DateDeAnneeChoisie(TDateTime date, double annee);

// Reads a typed or pasted date: the day, month and year numbers in the
// order of the short date format, separated by the date separator; a
// two-digit year is taken in the hundred years around today. False, and
// nothing raised, for a text that is no calendar date.
bool TexteVersDate(QStringView texte, const TFormatSettings& reglages, TDateTime& date);
// Whether the text holds, where the display format's year starts, four
// characters reading a year of 1900 or later.
bool AnneeSaisieComplete(QStringView texte, QStringView formatAffichage);
// 0 when the text is a date the rules accept, else why it is refused: the
// code of CorrigerDate, or 4 when it is no date.
int CodeRefusTexte(const TReglesDates& regles, QStringView texte, const TFormatSettings& reglages,
                   TDateTime dateCourante);
// The user text explaining a refusal code (1 to 4) of the text.
QString MessageRefusDate(int code, const TReglesDates& regles, QStringView texte, QStringView formatAffichage,
                         const TFormatSettings& reglages);

// What the grid of one month shows.
struct TEtatGrilleCalendrier {
  TDateTime Date = 0;  // the selected day
  TbsDaysOfWeek PremierJourSemaine = TbsDaysOfWeek::Mon;
  TReglesDates Regles;
  TDatesMarquees DatesMarquees;
  bool EncadrerCellules = false;
  bool GriserJoursPasses = false;
  TDateTime Maintenant = 0;
  TColor CouleurClaire = clNone;  // the colour set's first colour
  TColor CouleurTexte = clNone;   // the document's text colour
};
// The grid of the selected day's month as an HTML table: a header row of the
// short day names, then six rows of seven cells whose identifier is the
// day's serial.
QString ConstruireHTML(const TEtatGrilleCalendrier& etat, const TFormatSettings& reglages);

}  // namespace orvane
