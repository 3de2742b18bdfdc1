// The numeric edit: the skinned edit for integers, decimal numbers,
// durations in hours and minutes and times of day. Every keystroke is
// filtered, the text is rewritten as the user types so that it always reads
// as a number of its kind, a refusal is explained in the edit's tip, and
// the arrows, Page Up/Down and the wheel step the value. A unit may be
// painted right of the number.
//
//   auto* edit = new TOvNumericEdit(page);
//   edit->SetValueType(vtFloat);
//   edit->SetMaxValue(100);
//   edit->SetUnitText(u"%"_qs);
//   edit->SetValueSansEvenement(12.5);   // "12,5" with the French settings
//
// Durations and times hold hours + minutes / 100 (8 h 30 is 8.30); the
// minutes are read back rounded to the nearest, never truncated. The
// undefined value is the NaN of bits FFF8000000000000, kept bit for bit.
//
// TReglesNumeriques holds the settings, the value and the rules without a
// widget (the normalisation of a typed text, the formatting, the
// validation, the steps), for tests and for checks of outside text. The
// locale's separators are those of the regional settings in force. Main
// thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/controls/edit.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

OV_TEXTE_RESSOURCE(SChiffresEtSigne, "Seuls les chiffres et le signe - sont autorisés");
OV_TEXTE_RESSOURCE(SChiffresSeulement, "Seuls les chiffres sont autorisés");
OV_TEXTE_RESSOURCE(SChiffresEtCaracteres, "Seuls les chiffres et les caractères \"%s\" sont autorisés");
OV_TEXTE_RESSOURCE(SHeureMaximale, "Les valeurs saisies ne doivent pas dépasser %d%s%d");
OV_TEXTE_RESSOURCE(SValeursEntre, "Les valeurs saisies doivent être comprises entre %s et %s");
OV_TEXTE_RESSOURCE(SMinutesLimitees, "Le nombre de minutes est limité à 59");
OV_TEXTE_RESSOURCE(SValeurNumeriqueIncorrecte, "'%s' n'est pas une valeur numérique correcte");
OV_TEXTE_RESSOURCE(SDecimalesLimitees, "La partie fractionnaire est limitée à %d chiffres");

enum TypeValueType : uint8_t { vtInteger, vtFloat, vtHours, vtTime };
// Number of decimals, 0 to 15.
using TypePrecision = int32_t;

// The undefined value of a numeric edit.
inline constexpr uint64_t kBitsValeurIndefinie = 0xFFF8000000000000ull;
inline constexpr double kValeurIndefinie = std::bit_cast<double>(kBitsValeurIndefinie);
// Any NaN counts as undefined; kValeurIndefinie is the one written.
bool EstValeurIndefinie(double valeur);

class TReglesNumeriques {
 public:
  using TMinute = int32_t;
  enum TInputError : uint8_t { ieBadChar, ieBadRange, ieDoublePrecision };
  // A set of TInputError, one bit each.
  using TInputErrors = uint8_t;
  static constexpr TInputErrors Erreur(TInputError erreur) { return static_cast<TInputErrors>(1u << erreur); }

  static constexpr double kLimite = 999999999;

  // The text a typed change leads to: the caret, the selection (length
  // after the caret) and the errors found. An empty text leaves the value
  // undefined.
  struct TNormalisation {
    QString Texte;
    int32_t Curseur = 0;
    int32_t Selection = 0;
    TInputErrors Erreurs = 0;
  };

  // What a validation gives: the value, its text (with text only) and
  // whether the range message is due.
  struct TValidation {
    double Valeur = 0;
    QString Texte;
    bool MessagePlage = false;
  };

  TypeValueType ValueType() const { return FValueType; }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  TypePrecision Decimal() const { return FDecimal; }
  bool ShowDigits() const { return FShowDigits; }
  QChar CustomSeparator() const { return FCustomSeparator; }
  // The stored value (kValeurIndefinie when undefined).
  double ValeurStockee() const { return FValeur; }

  // The settings alone; the edit adds the validation and the text.
  void ReglerType(TypeValueType type);
  void ReglerMin(double valeur);
  void ReglerMax(double valeur);
  void ReglerDecimal(TypePrecision decimal);
  void ReglerShowDigits(bool valeur) { FShowDigits = valeur; }
  // False (refused) for a digit, ",", ".", ";" and the locale's decimal
  // separator; #0 restores the default of the type.
  bool ReglerSeparateur(QChar separateur);
  void StockerValeur(double valeur) { FValeur = valeur; }

  // Undefined: 0 for durations and times, else MinValue; otherwise the
  // stored value within the bounds.
  double GetValue() const;
  // Durations and times: the hours and the minutes (the fraction x 100,
  // rounded to nearest, ties to even); 0 for the other types.
  int32_t Hours() const;
  TMinute Minutes() const;

  // CustomSeparator, else the locale's decimal separator (vtFloat) or time
  // separator (durations, times); #0 for integers.
  QChar SeparateurUtilise() const;
  // ",", ".", ";", the separator in use, the locale's decimal separator
  // and, for durations and times, its time separator.
  bool EstToucheSeparateur(QChar caractere) const;
  // Both bounds 0, or a negative minimum.
  bool NegatifAutorise() const;
  // The bounds a value is held within: a bound at 0 is none, except the
  // minimum 0 under a maximum, which keeps values positive.
  double BorneBasse() const;
  double BorneHaute() const;
  bool AvecBornes() const { return FMinValue != 0 || FMaxValue != 0; }
  // The most integer digits typed: 9 without bounds, 2 for times, else the
  // digits of the larger bound.
  int32_t LimiteChiffres() const;

  QString FormaterValeur(double valeur) const;
  // The text read once the separator in use is the locale's decimal one.
  bool EssayerLireValeur(const QString& texte, double& valeur) const;
  // EssayerLireValeur; kValeurIndefinie when the text does not read.
  double LireValeur(const QString& texte) const;

  // The validation of a value by every setter (the stored value is not
  // written here).
  TValidation Valider(double valeur, bool avecTexte) const;
  // The text of an undefined value: the zero pattern of times, else empty.
  QString TexteIndefini() const;

  // The text of the errors of a set, each followed by a line break, in the
  // order bad character, range, precision.
  QString TexteErreurs(TInputErrors erreurs) const;

  // The typed text rewritten as a number of the kind (caret: after the
  // change).
  TNormalisation Normaliser(const QString& texte, int32_t curseur) const;

  // The step: Increment, or its share of the last decimal with the caret
  // after the separator.
  double TaillePas(double increment, bool apresSeparateur) const;
  // The value a step leads to, before it is held within the bounds.
  double Pas(double valeur, double pas) const;
  // A stepped value held within the bounds.
  double BornerPas(double valeur) const;

 private:
  TypeValueType FValueType = vtInteger;
  double FMinValue = 0;
  double FMaxValue = 0;
  TypePrecision FDecimal = 2;
  bool FShowDigits = false;
  QChar FCustomSeparator;
  double FValeur = 0;
};

// The numeric edit.
class TOvNumericEdit : public TOvCustomEdit {
 public:
  using TMinute = TReglesNumeriques::TMinute;
  using TInputError = TReglesNumeriques::TInputError;
  using TInputErrors = TReglesNumeriques::TInputErrors;
  using TInputErrorsProc = std::function<void(TOvNumericEdit* sender, TInputErrors errors, QString& errorsText)>;

  explicit TOvNumericEdit(QWidget* parent = nullptr, std::unique_ptr<IMinuterie> minuterie = nullptr,
                          TSourceCompteur horloge = SourceCompteurSysteme());

  const TReglesNumeriques& Regles() const { return FRegles; }

  double GetValue() const { return FRegles.GetValue(); }
  void SetValue(double valeur);
  // SetValue without OnChange.
  TOvNumericEdit* SetValueSansEvenement(double valeur);
  // The stored value, undefined included.
  double ValeurStockee() const { return FRegles.ValeurStockee(); }
  bool EstIndefinie() const { return EstValeurIndefinie(FRegles.ValeurStockee()); }

  TypeValueType ValueType() const { return FRegles.ValueType(); }
  void SetValueType(TypeValueType type);
  double MinValue() const { return FRegles.MinValue(); }
  void SetMinValue(double valeur);
  double MaxValue() const { return FRegles.MaxValue(); }
  void SetMaxValue(double valeur);
  TypePrecision Decimal() const { return FRegles.Decimal(); }
  void SetDecimal(TypePrecision decimal);
  bool ShowDigits() const { return FRegles.ShowDigits(); }
  void SetShowDigits(bool valeur);
  QChar CustomSeparator() const { return FRegles.CustomSeparator(); }
  void SetCustomSeparator(QChar separateur);
  int32_t Hours() const { return FRegles.Hours(); }
  void SetHours(int32_t heures);
  TMinute Minutes() const { return FRegles.Minutes(); }
  void SetMinutes(int32_t minutes);
  QString UnitText() const { return FUnitText; }
  void SetUnitText(const QString& texte);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool valeur);

  bool SupportUpDownKeys = true;
  bool SupportUpDownWheel = true;
  double Increment = 1.0;
  double LargeIncrement = 10.0;

  QString FormaterValeur(double valeur) const { return FRegles.FormaterValeur(valeur); }
  // The number of the text; raises EConvertError when it does not read.
  double LireValeur(const QString& texte) const;
  bool EssayerLireValeur(const QString& texte, double& valeur) const {
    return FRegles.EssayerLireValeur(texte, valeur);
  }

  // The text of the errors (OnInputErrors may rewrite it) in the tip; an
  // empty set hides it.
  void SignalerErreurs(TInputErrors erreurs);
  // The step with the value and a signed step, then AppliquerPas.
  void Pas(double pas);
  // Holds the value within the bounds, fires OnValueUp or OnValueDown and
  // writes it keeping the caret.
  void AppliquerPas(double valeur);
  // The width of the sample text of the type (AutoSize only).
  void AjusterLargeur();
  // The sample text AjusterLargeur measures.
  QString TexteEchantillon() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnValueUp;
  TNotifyEvent OnValueDown;
  TInputErrorsProc OnInputErrors;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  bool event(QEvent* evenement) override;
  // Escape, Enter and Tab after their handling: the spin edit's inner edit
  // hands them to its spin edit.
  virtual void ToucheValidationRecue(int touche);

 private:
  void Valider(double valeur, bool avecTexte, bool garderCurseur = false);
  void Changement();
  void EcrireTexte(const QString& texte);
  bool ToucheCaractere(QKeyEvent* evenement);
  bool CurseurApresSeparateur() const;
  void Recalculer();
  void DessinerUnite();

  TReglesNumeriques FRegles;
  bool FEcriture = false;
  // While a key goes to the skinned edit: the tip the change asked for,
  // shown again once the edit's own key handling is done.
  bool FEnFrappe = false;
  std::optional<QString> FBulleFrappe;
  bool FAutoSize = false;
  QString FUnitText;
};

}  // namespace orvane
