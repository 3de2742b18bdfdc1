// The integer edit: a right-aligned one-line edit in which only a whole
// number can be typed, optionally negative, optionally bounded by a length
// that fits the bounds, or an "undefined" text shown instead of a number.
// A refused character is dropped with a beep; a text that cannot be read as
// a number (a paste of letters, a number past the 32-bit range) is replaced
// by the current value, so the text shown is always the value returned.
// The range itself is not enforced here: the in-place integer field built
// on it checks ValeurValide and explains a refusal.
//
//   auto* edit = new TOvEditEntier(page);
//   edit->SetBornes(false, 1, 65535);
//   edit->SetValeur(8080);
//   ... edit->Valeur() follows every readable change of the text.
//
// TReglesEditEntier holds the values and the rules without a widget, for
// tests and for checks of outside text. Main thread only.
#pragma once

#include <QLineEdit>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

// The values of an integer edit and its acceptance rules.
class TReglesEditEntier {
 public:
  static constexpr char16_t kTexteIndefiniParDefaut[] = u"XXX";

  // Stores the three values; a minimum of 0 or more that differs from the
  // maximum turns the negative flag off.
  void SetBornes(bool negatifAutorise, int32_t minimum, int32_t maximum);
  // Equal bounds mean no bounds.
  bool BornesDefinies() const { return FMin != FMax; }
  // No bounds, or the value within them.
  bool ValeurValide() const;

  int32_t Valeur() const { return FValeur; }
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  bool NegatifAutorise() const { return FNegatifAutorise; }
  const QString& TexteIndefini() const { return FTexteIndefini; }
  // An empty text is allowed and means 0.
  bool VideAutorise() const { return FVideAutorise; }
  void SetVideAutorise(bool valeur) { FVideAutorise = valeur; }

  // The text is the undefined text, whatever the case (the same in every
  // locale).
  bool TexteEstIndefini(const QString& texte) const;

  // A digit, or "-" when negatives are allowed and the text left once the
  // selection is taken out holds none.
  bool CaractereAutorise(QChar caractere, const QString& texteSansSelection) const;
  // The text a keystroke would give: SigneValide and LongueurCompatible.
  bool TexteResultantValide(const QString& texte) const { return SigneValide(texte) && LongueurCompatible(texte); }
  // Whether typing saisie over the text, whose selection starts at debut
  // and is longueur long (the caret at debut when 0), is let through.
  // Control characters (Backspace, the clipboard keys) always are.
  bool ToucheAcceptee(const QString& saisie, const QString& texte, int debut, int longueur) const;
  // With defined bounds and a text that reads as a number: not longer than
  // the bound that limits it (the minimum when negative, unless the maximum
  // is positive and the number is not negative; the maximum otherwise).
  // True in every other case.
  bool LongueurCompatible(const QString& texte) const;

  // A "-" only as the first character.
  static bool SigneValide(const QString& texte);
  // Not empty, digits and "-" only, the sign valid.
  static bool TexteNumerique(const QString& texte);
  // The number a numeric text reads as; none past the 32-bit range.
  static std::optional<int32_t> LireEntier(const QString& texte);

  // What a change of the text leads to: a numeric text of compatible
  // length that reads as a number becomes the value; an empty one means 0
  // when allowed (else the value stays), as does a lone "-" being typed;
  // any other text gives back the one to show instead, the value's.
  std::optional<QString> Changement(const QString& texte);

 protected:
  int32_t FValeur = 0;
  int32_t FMin = 0;
  int32_t FMax = 0;
  bool FNegatifAutorise = false;
  QString FTexteIndefini = QString::fromUtf16(kTexteIndefiniParDefaut);
  bool FVideAutorise = false;
};

class TOvEditEntier : public QLineEdit, public TReglesEditEntier {
 public:
  explicit TOvEditEntier(QWidget* parent = nullptr);

  // The value and its decimal text.
  void SetValeur(int32_t valeur);
  // A non-empty texte replaces the undefined text; the value becomes 0 and
  // the undefined text is shown.
  void SetIndefini(const QString& texte = {});
  // The text is the undefined text, whatever the case.
  bool EstIndefini() const;
  bool EstVide() const { return text().isEmpty(); }

  // Told after each change of the text, once the value follows it.
  std::function<void(QObject* sender)> OnChange;

 protected:
  // Tab, Return, Escape and the arrows stay with the edit (and its
  // keyPressEvent) instead of moving the focus or reaching the form.
  bool event(QEvent* evenement) override;
  // The character check of typed text.
  void keyPressEvent(QKeyEvent* evenement) override;
  // The text becomes the value's again, unless undefined.
  void focusOutEvent(QFocusEvent* evenement) override;
  // The change handling, then OnChange.
  virtual void Change();
  // The sound of a refused character.
  virtual void Bip();

 private:
  static bool ToucheVoulue(int touche);
  // Sets the text without the change handling.
  void EcrireTexte(const QString& texte);

  bool FEnMiseAJour = false;
};

}  // namespace orvane
