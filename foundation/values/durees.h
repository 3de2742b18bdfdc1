// Durations (TypeDuree): a floating-point number of days, the unit of
// date-times (1 hour = 1/24, 1 minute = 1/1440). NaN stands for no duration;
// a failed reading gives it. The timetable tools show and read durations in
// several forms, each a formatter: hours and minutes (1h35), hours minutes
// and seconds (1h 02mn 05s), decimal hours (1,58), hours and hundredths,
// teaching sequences, timetable places, and a debug text.
//
//   TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), u" "_qs);
//   f.DureeEnChaine(95.0 / 1440);            // "1h35"
//   TypeDuree d;
//   if (auto echec = f.TryChaineEnDuree(u"1h75"_qs, d)) echec->Message();
//   // Impossible de convertir en durée la chaîne "1h75". Nombre de minutes incorrect "75".
//
// Formatters are plain objects owned by their creator; they keep no state
// between calls and may be used from one thread at a time. A failed reading
// is described by TEchecChaineEnDuree; serialisation/typeinfo/durees_resultats.h
// turns it into the error result (TErreurChaineEnDuree) that callers show.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

using TypeDuree = double;
using TypeTableauDurees = std::vector<TypeDuree>;

// --- Duration values. Units per day: 24 for hours, 1440 for minutes, 2400
// for hundredths of an hour, 86400 for seconds, 86400000 for milliseconds.

// The duration in units, rounded to the nearest whole number, halves upward,
// with the tolerance of TMethodesMathematique. Beyond ±(2^63 - 1) the result
// is clamped to it; NaN gives 0.
int64_t DureeEnNombreDUnites(TypeDuree duree, double unitesParJour);
// The duration in units, not rounded.
double DureeEnNombreDUnitesDecimal(TypeDuree duree, double unitesParJour);
// The duration of a count of units.
void NombreDUnitesEnDuree(TypeDuree& duree, double unitesParJour, int64_t nombre);
void NombreDUnitesEnDureeDecimal(TypeDuree& duree, double unitesParJour, double nombre);
// How many whole diviseur fit in duree: the quotient rounded down with the
// tolerance (so 60 minutes hold 3 times 20 minutes); 2147483647 when
// diviseur is 0.
int32_t NombreDeDureesDansDuree(TypeDuree duree, TypeDuree diviseur);
// Below -1.1574074074074076e-12 days (a tenth of a microsecond).
bool EstDureeNegative(TypeDuree duree);
bool EstNaN(TypeDuree duree);
bool EstInfinie(TypeDuree duree);
bool EstPlusInfini(TypeDuree duree);
bool EstMoinsInfini(TypeDuree duree);

// A duration counted in minutes as the duration of its hundredths of an
// hour: three minutes are five hundredths, and within each block of three
// minutes whole minutes land on the rounded hundredths (1, 2 and 3 minutes
// give 0.02, 0.03 and 0.05 hour). NaN and magnitudes above 372827.02204861114
// days come back unchanged.
TypeDuree DureeMinutesEnDureeCentiemes(TypeDuree duree);
// The exact inverse (0.02 hour reads back as 1 minute); NaN and magnitudes
// above 223696.21322916666 days come back unchanged.
TypeDuree DureeCentiemesEnDureeMinutes(TypeDuree duree);
// The whole hundredths of an hour that stand for a duration counted in
// minutes (80 minutes give 133), by the mapping above.
int64_t DureeEnCentiemesDHeure(TypeDuree duree);

// The program-wide units of the hours texts, from which the hours-and-minutes
// formatters of the timetable are built (with the locale's thousands
// separator): "h", "mn" and "s".
struct TypeParametresDurees {
  QString UniteHeures;
  QString UniteMinutes;
  QString UniteSecondes;
};
const TypeParametresDurees& ParametresDurees();

// --- Reading failures

OV_TEXTE_RESSOURCE(SChaineEnDureeImpossible, "Impossible de convertir en durée la chaîne \"%s\".");
OV_TEXTE_RESSOURCE(SCaractereInattendu, "Caractère inattendu \"%0:s\" après \"%1:s\".");
OV_TEXTE_RESSOURCE(SNombreMinutesIncorrect, "Nombre de minutes incorrect \"%d\".");
OV_TEXTE_RESSOURCE(SNombreSecondesIncorrect, "Nombre de secondes incorrect \"%d\".");
OV_TEXTE_RESSOURCE(SUniteInconnueDeux, "Unité inconnue \"%0:s\", les unités connues sont \"%1:s\" et \"%2:s\".");
OV_TEXTE_RESSOURCE(SUniteInconnueTrois,
                   "Unité inconnue \"%0:s\", les unités connues sont \"%1:s\", \"%2:s\" et \"%3:s\".");
OV_TEXTE_RESSOURCE(SSeparateurHoraireInconnu, "Séparateur horaire inconnu \"%0:s\" au lieu de \"%1:s\".");

// Why a text is not a duration: the text read, and the formatted detail
// (empty when the reading gives none).
struct TEchecChaineEnDuree {
  QString Chaine;
  QString Detail;

  // "Impossible de convertir en durée la chaîne "%s"." with the text, then a
  // blank and the detail when there is one.
  QString Message() const;
};

// --- Formatters

// The result of a reading: nothing on success, else its failure (the
// duration being then NaN).
using TResultatLectureDuree = std::optional<TEchecChaineEnDuree>;

class TCustomFormateurDuree : public TObject {
 public:
  // The text of the duration; NaN and the infinities give the empty string
  // (the debug formatter names them). Never fails.
  virtual QString DureeEnChaine(TypeDuree duree) const = 0;
  // Reads a duration: nothing and the duration on success; on failure its
  // description and duree = NaN. Never raises.
  virtual TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const = 0;
};

// Hours and minutes: "1h35", "- 1h35" for a negative duration.
class TFormateurDureeEnHeuresEtMinutes : public TCustomFormateurDuree {
 public:
  TFormateurDureeEnHeuresEtMinutes(const QString& uniteHeures, const QString& uniteMinutes,
                                   const QString& separateurMilliers);

  // The rounded minutes' hours, grouped by the thousands separator, the hour
  // unit, two digits of minutes and the minute unit.
  QString DureeEnChaine(TypeDuree duree) const override;
  // Groups of a number and a unit: "1h30", "(1h30)", "-1h30", "h30", "30"
  // (minutes), "2h" read; "90", "30h2h", "1h75", "1h30) 5" refused.
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;

 private:
  QString FUniteHeures;
  QString FUniteMinutes;
  QString FSeparateurMilliers;
  // The upper- then lower-cased units, and separator: the characters they may be typed with.
  QString FMasqueUnites;
  QString FMasqueSeparateurMilliers;
};

// Hours, minutes and seconds: "1h 02mn 05s". A number without unit is seconds.
class TFormateurDureeEnHeuresEtMinutesEtSecondes : public TCustomFormateurDuree {
 public:
  TFormateurDureeEnHeuresEtMinutesEtSecondes(const QString& uniteHeures, const QString& uniteMinutes,
                                             const QString& uniteSecondes, const QString& separateurMilliers);

  QString DureeEnChaine(TypeDuree duree) const override;
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;

 private:
  QString FUniteHeures;
  QString FUniteMinutes;
  QString FUniteSecondes;
  QString FSeparateurMilliers;
  QString FMasqueUnites;
  QString FMasqueSeparateurMilliers;
};

// Hours as a decimal number with two decimals: "1,58" in a French locale.
class TFormateurDureeEnNombreDecimalDHeures : public TCustomFormateurDuree {
 public:
  explicit TFormateurDureeEnNombreDecimalDHeures(const QString& separateurMilliers);

  QString DureeEnChaine(TypeDuree duree) const override;
  // The text without its thousands separators, read as a number with the
  // user's decimal separator.
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;

 private:
  QString FSeparateurMilliers;
  QString FMasqueSeparateurMilliers;
};

// A duration counted in minutes shown as hours and hundredths: 80 minutes
// give "1,33", and "1,33" reads back as 80 minutes.
class TFormateurDureeEnHeuresEtCentiemes : public TFormateurDureeEnNombreDecimalDHeures {
 public:
  using TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures;

  QString DureeEnChaine(TypeDuree duree) const override;
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;
};

// The hours and hundredths with no trailing zeros: 90 minutes give "1,5",
// 2 hours "2", 20 minutes "0,33" (15 significant digits at most, the
// user's decimal separator, no thousands separator). NaN and the infinities
// give the empty string. Reads as its base.
class TFormateurDureeEnHeuresEtCentiemesMinimise : public TFormateurDureeEnHeuresEtCentiemes {
 public:
  using TFormateurDureeEnHeuresEtCentiemes::TFormateurDureeEnHeuresEtCentiemes;

  QString DureeEnChaine(TypeDuree duree) const override;
};

// A number of teaching sequences of DureeSequence minutes, two decimals.
// With DureeSequence 0 (its value at creation) there is nothing to show: the
// text is empty and every reading fails.
class TFormateurDureeEnSequences : public TCustomFormateurDuree {
 public:
  uint32_t DureeSequence() const { return FDureeSequence; }
  void SetDureeSequence(uint32_t minutes) { FDureeSequence = minutes; }

  QString DureeEnChaine(TypeDuree duree) const override;
  // A number of sequences, with or without thousands separators; the
  // minutes rounded half to even.
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;

 private:
  uint32_t FDureeSequence = 0;
};

// A number of timetable places of DureePlace × NombrePlace minutes, two
// decimals, read as the sequences are. While either setting is 0 the text is
// empty and every reading fails.
class TFormateurDureeEnPlaces : public TCustomFormateurDuree {
 public:
  int32_t DureePlace() const { return FDureePlace; }
  void SetDureePlace(int32_t minutes) { FDureePlace = minutes; }
  int32_t NombrePlace() const { return FNombrePlace; }
  void SetNombrePlace(int32_t nombre) { FNombrePlace = nombre; }

  QString DureeEnChaine(TypeDuree duree) const override;
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;

 private:
  int32_t FDureePlace = 0;
  int32_t FNombrePlace = 0;
};

// The debug text: the days with "." as decimal separator, then their
// decomposition: "1.5 soit 1 jour 12 heures", "-0.5 soit- 12 heures", "NAN".
class TFormateurDureePourDebogage : public TCustomFormateurDuree {
 public:
  QString DureeEnChaine(TypeDuree duree) const override;
  // "NAN", "+ infini" and "- infini", or the number before the first blank.
  TResultatLectureDuree TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;
};

}  // namespace orvane
