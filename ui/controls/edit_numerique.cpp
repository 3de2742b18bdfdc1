/*
 * Keeps a number, a duration or a time of day in step with the text of an edit field. The rules
 * object knows the type, bounds, decimals and separator, and turns text into values and back; the
 * widget feeds it from two sides. Typed text goes through Changement, which normalises it and
 * stores what it reads without forcing it into the bounds. Assigned values, steps and the text
 * found on leaving go through Valider, which corrects the value and rewrites the text. Hours are
 * held as hours plus minutes / 100, so 7.45 is 7 h 45, and NaN stands for no value.
 */
#include "ui/controls/edit_numerique.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/values/reglages_regionaux.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {

namespace {

QChar SeparateurDecimalLocal() {
  const QString s = QLocale().decimalPoint();
  return s.isEmpty() ? QChar(u'.') : s.at(0);
}

QChar SeparateurHeureLocal() {
  const QString s = ReglagesRegionauxCourants().TimeSeparator;
  return s.isEmpty() ? QChar(u':') : s.at(0);
}

bool EstTypeHeure(TypeValueType type) { return type == vtHours || type == vtTime; }

bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// The fraction in hundredths, rounded to the nearest (ties to even): the
// minutes of hours + minutes / 100.
int32_t Centiemes(double valeur) {
  // Rounding matters because the fraction is rarely exact: 8.29 - 8 gives slightly less than 0.29,
  // and truncating would lose a minute.
  return static_cast<int32_t>(std::nearbyint(std::fabs(valeur - std::trunc(valeur)) * 100));
}

// The sign and the fraction do not count: 1250.75 gives 4, and -0.5 gives 1 for its "0".
int32_t ChiffresEntiers(double borne) {
  return static_cast<int32_t>(QString::number(static_cast<int64_t>(std::trunc(std::fabs(borne)))).size());
}

}  // namespace

// NaN differs from itself, so comparing with == would never find the undefined value.
bool EstValeurIndefinie(double valeur) { return std::isnan(valeur); }

// The type overwrites other settings, so a separator, decimals or maximum of one's own must be set
// after it. For vtTime the maximum 23.59 means 23 h 59; for vtHours the 0 means no maximum. The
// minimum is left as it was.
void TReglesNumeriques::ReglerType(TypeValueType type) {
  FValueType = type;
  if (type == vtFloat) FCustomSeparator = QChar();
  if (EstTypeHeure(type)) {
    FCustomSeparator = SeparateurHeureLocal();
    FShowDigits = true;
    FDecimal = 2;
    FMaxValue = type == vtTime ? 23.59 : 0;
  }
}

void TReglesNumeriques::ReglerMin(double valeur) { FMinValue = std::max(valeur, -kLimite); }

void TReglesNumeriques::ReglerMax(double valeur) { FMaxValue = std::min(valeur, kLimite); }

void TReglesNumeriques::ReglerDecimal(TypePrecision decimal) { FDecimal = std::clamp(decimal, 0, 15); }

// Refuses what typing already gives a meaning to: digits, signs and the usual separator keys. A
// null character is accepted and brings back the separator of the type.
bool TReglesNumeriques::ReglerSeparateur(QChar separateur) {
  if (EstChiffre(separateur) || separateur == u'-' || separateur == u'+' || separateur == u',' || separateur == u'.' ||
      separateur == u';' || separateur == SeparateurDecimalLocal())
    return false;
  FCustomSeparator = separateur;
  return true;
}

// A bound of 0 counts as not set. With only a maximum of 100 the range is 0 to 100; with only a
// minimum of -5 it runs from -5 to kLimite.
double TReglesNumeriques::BorneBasse() const {
  if (FMinValue != 0) return FMinValue;
  return FMaxValue != 0 ? 0 : -kLimite;
}

double TReglesNumeriques::BorneHaute() const { return FMaxValue != 0 ? FMaxValue : kLimite; }

// The stored value may lie outside the bounds while the user types, so it is bounded on reading
// and FValeur itself stays unchanged.
double TReglesNumeriques::GetValue() const {
  if (EstValeurIndefinie(FValeur)) return EstTypeHeure(FValueType) ? 0 : FMinValue;
  if (!AvecBornes()) return FValeur;
  if (FValeur < BorneBasse()) return BorneBasse();
  if (FValeur > BorneHaute()) return BorneHaute();
  return FValeur;
}

int32_t TReglesNumeriques::Hours() const {
  if (!EstTypeHeure(FValueType)) return 0;
  return static_cast<int32_t>(std::trunc(GetValue()));
}

TReglesNumeriques::TMinute TReglesNumeriques::Minutes() const {
  if (!EstTypeHeure(FValueType)) return 0;
  // A fraction still being typed can exceed the hour: 7.75 reads as 59 minutes.
  return std::min(Centiemes(GetValue()), 59);
}

// A custom separator wins over the type's own. An integer without one gets a null character, which
// callers have to test for.
QChar TReglesNumeriques::SeparateurUtilise() const {
  if (!FCustomSeparator.isNull()) return FCustomSeparator;
  if (FValueType == vtFloat) return SeparateurDecimalLocal();
  if (EstTypeHeure(FValueType)) return SeparateurHeureLocal();
  return {};
}

// Comma, point and semicolon count whatever the separator in use, and case is ignored, so "H"
// works for a separator "h". Normaliser then writes the one in use.
bool TReglesNumeriques::EstToucheSeparateur(QChar caractere) const {
  if (caractere == u',' || caractere == u'.' || caractere == u';' || caractere == SeparateurDecimalLocal()) return true;
  const QChar utilise = SeparateurUtilise();
  if (!utilise.isNull() && caractere.toLower() == utilise.toLower()) return true;
  return EstTypeHeure(FValueType) && caractere.toLower() == SeparateurHeureLocal().toLower();
}

bool TReglesNumeriques::NegatifAutorise() const { return !AvecBornes() || FMinValue < 0; }

// Counts digits before the separator, without the sign: bounds of -5 and 1250 allow 4, the longer
// of the two.
int32_t TReglesNumeriques::LimiteChiffres() const {
  if (!AvecBornes()) return 9;
  if (FValueType == vtTime) return 2;
  int32_t n = 0;
  if (FMinValue != 0) n = ChiffresEntiers(FMinValue);
  if (FMaxValue != 0) n = std::max(n, ChiffresEntiers(FMaxValue));
  return n;
}

QString TReglesNumeriques::FormaterValeur(double valeur) const {
  if (EstValeurIndefinie(valeur)) return TexteIndefini();
  if (FValueType == vtInteger) return QString::number(static_cast<int64_t>(std::trunc(valeur)));
  const QChar separateur = SeparateurUtilise();
  if (FValueType == vtTime) {
    const int32_t heures = static_cast<int32_t>(std::trunc(valeur));
    // The minutes are capped here as well: 7.05 gives 07 and 05, but 7.75 gives 07 and 59.
    const int32_t minutes = std::min(Centiemes(valeur), 59);
    return QStringLiteral("%1%2%3").arg(heures, 2, 10, QChar(u'0')).arg(separateur).arg(minutes, 2, 10, QChar(u'0'));
  }
  if (!FShowDigits && valeur == std::trunc(valeur)) return QString::number(static_cast<int64_t>(valeur));
  // The fixed-point form, its point then replaced by the separator in use.
  QString texte = QString::number(valeur, 'f', FDecimal);
  // QString::number writes a point whatever the locale, so that is what is searched for. With
  // three decimals and a comma in use, 12.5 goes from "12.500" to "12.5" to "12,5" when trailing
  // digits are not shown.
  const qsizetype point = texte.indexOf(u'.');
  if (point >= 0) {
    if (!FShowDigits) {
      while (texte.endsWith(u'0')) texte.chop(1);
      // A fraction below the last decimal leaves no digit after the point.
      if (texte.endsWith(u'.')) texte.chop(1);
    }
    // The point may be gone by now: 0.001 with two decimals goes from "0.00" to "0", whose length
    // equals the old position of the point.
    if (texte.size() > point) texte[point] = separateur;
  }
  // A small negative value such as -0.001 with two decimals would otherwise show a signed zero.
  if (texte == QStringLiteral("-0")) texte = QStringLiteral("0");
  return texte;
}

// Hours take the same path as decimals: "7:45" is read as 7.45. Empty or unreadable text returns
// false and leaves valeur untouched.
bool TReglesNumeriques::EssayerLireValeur(const QString& texte, double& valeur) const {
  QString ecrit = texte;
  const QChar separateur = SeparateurUtilise();
  if (!separateur.isNull()) ecrit.replace(separateur, SeparateurDecimalLocal());
  QLocale locale;
  // Without this, a thousands separator would be skipped and the text read as a much larger
  // number.
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double lu = locale.toDouble(ecrit, &ok);
  if (!ok || !std::isfinite(lu)) return false;
  valeur = lu;
  return true;
}

double TReglesNumeriques::LireValeur(const QString& texte) const {
  double valeur = 0;
  return EssayerLireValeur(texte, valeur) ? valeur : kValeurIndefinie;
}

// The text for no value: zeros for hours and times, an empty field for the other types.
QString TReglesNumeriques::TexteIndefini() const {
  const QString separateur(SeparateurUtilise());
  if (FValueType == vtTime) return QStringLiteral("00") + separateur + QStringLiteral("00");
  if (FValueType == vtHours)
    return QStringLiteral("0") + separateur + (FShowDigits ? QStringLiteral("00") : QStringLiteral("0"));
  return {};
}

// Returns the corrected value without storing it; the text is filled only on request.
TReglesNumeriques::TValidation TReglesNumeriques::Valider(double valeur, bool avecTexte) const {
  TValidation resultat;
  if (EstValeurIndefinie(valeur)) {
    resultat.Valeur = kValeurIndefinie;
    if (avecTexte) resultat.Texte = TexteIndefini();
    return resultat;
  }
  double x = valeur;
  if (EstTypeHeure(FValueType)) {
    const double entier = std::trunc(x);
    const int32_t decimales = std::min(FDecimal, 2);
    const double fraction = std::fabs(x - entier) * std::pow(10.0, decimales);
    // Minutes above 59 are cut, not carried into the next hour: 7.75 becomes 7.59. The sign comes
    // from x because the whole part may be 0, so -0.80 becomes -0.59.
    if (std::nearbyint(fraction) > 59) {
      x = entier + std::copysign(0.59, x);
      resultat.MessagePlage = true;
    }
    // Only the hours come down and the minutes stay: under a maximum of 23.59, 25.15 becomes
    // 23.15.
    if (FMaxValue != 0 && std::trunc(x) >= FMaxValue) x = std::trunc(FMaxValue) + (x - std::trunc(x));
    // Past the limits of the other types: never more digits than typed.
    x = std::clamp(x, -kLimite, kLimite);
  } else if (!AvecBornes()) {
    x = std::clamp(x, -kLimite, kLimite);
  } else {
    if (FMinValue != 0 && x < FMinValue) x = FMinValue;
    if (FMaxValue != 0) {
      // With only a maximum set, the range starts at 0, as in BorneBasse.
      if (FMinValue == 0 && x < 0) x = 0;
      if (x > FMaxValue) x = FMaxValue;
    }
  }
  resultat.Valeur = x;
  if (avecTexte) {
    // When the text is rewritten the user sees the bounded value, so bounding alone raises no
    // message. Otherwise any correction is reported, except for a time of 24 or less.
    resultat.Texte = FormaterValeur(x);
  } else if (x != valeur && (FValueType != vtTime || valeur > 24)) {
    resultat.MessagePlage = true;
  }
  return resultat;
}

// Each error adds its own line ending in a line feed, which SignalerErreurs trims. A range error
// without bounds adds nothing, except for a time.
QString TReglesNumeriques::TexteErreurs(TInputErrors erreurs) const {
  QString texte;
  if (erreurs & Erreur(ieBadChar)) {
    if (FValueType == vtInteger) {
      texte += NegatifAutorise() ? SChiffresEtSigne.Charger() : SChiffresSeulement.Charger();
    } else {
      QString liste = NegatifAutorise() ? QStringLiteral(", ; . -") : QStringLiteral(", ; . ");
      if (EstTypeHeure(FValueType)) {
        // Separators already listed are skipped. With "h" in use, ":" as the local one and
        // negatives allowed, the list reads ", ; . - h :".
        for (const QChar c : {SeparateurUtilise(), SeparateurHeureLocal(), QChar(u':')}) {
          if (c.isNull() || liste.contains(c)) continue;
          liste += QChar(u' ');
          liste += c;
        }
      }
      texte += Format(SChiffresEtCaracteres, {liste});
    }
    texte += u'\n';
  }
  if (erreurs & Erreur(ieBadRange)) {
    if (FValueType == vtTime) {
      texte += Format(SHeureMaximale, {23, QString(SeparateurUtilise()), 59}) + u'\n';
    } else if (AvecBornes()) {
      texte += Format(SValeursEntre, {FormaterValeur(FMinValue), FormaterValeur(FMaxValue)}) + u'\n';
    }
  }
  if (erreurs & Erreur(ieDoublePrecision)) {
    texte += EstTypeHeure(FValueType) ? SMinutesLimitees.Charger() : Format(SDecimalesLimitees, {FDecimal});
    texte += u'\n';
  }
  return texte;
}

// Cleans the text in a fixed order: leading zeros, signs, foreign characters, separator, decimals,
// digit count. Each step relies on the ones before it. Caret and selection follow the changes, and
// errors are gathered as flags. The final bounds check only reports.
TReglesNumeriques::TNormalisation TReglesNumeriques::Normaliser(const QString& texte, int32_t curseur) const {
  TNormalisation r;
  QString t = texte;
  int32_t c = std::clamp(curseur, 0, static_cast<int32_t>(t.size()));
  int32_t selection = 0;
  TInputErrors erreurs = 0;
  // Keeps the caret on the same character: one behind the cut moves back by its length, but not
  // past its start. Cutting 2 characters at 3 with the caret at 4 leaves it at 3.
  const auto retirer = [&](qsizetype i, qsizetype n) {
    t.remove(i, n);
    if (c > i) c = static_cast<int32_t>(std::max(i, c - n));
  };
  // Later steps set the caret directly, so it and the selection are fitted to the final text here.
  const auto fin = [&] {
    r.Texte = t;
    r.Curseur = std::clamp(c, 0, static_cast<int32_t>(t.size()));
    r.Selection = std::min(selection, static_cast<int32_t>(t.size()) - r.Curseur);
    r.Erreurs = erreurs;
    return r;
  };
  if (t.isEmpty()) return fin();

  // Leading zeros.
  if (FValueType != vtTime) {
    qsizetype n = 0;
    while (n < t.size() && t.at(n) == u'0') ++n;
    // "007" with the caret at 3 becomes "7" with the caret at 1, and a text of zeros keeps one.
    // Times are exempt because "07" is their normal form.
    if (n > 0) {
      t.remove(0, n);
      if (t.isEmpty()) {
        t = QStringLiteral("0");
        c = 1;
      } else {
        c = std::max(0, c - static_cast<int32_t>(n));
      }
    }
  }
  // Minus signs.
  for (qsizetype i = t.size() - 1; i >= 0; --i) {
    if (t.at(i) != u'-') continue;
    // A sign stays only in front, where negatives are allowed, and with something after it. Going
    // from the end keeps the indexes still to visit valid.
    if (i != 0 || !NegatifAutorise() || t.size() == 1) {
      retirer(i, 1);
      erreurs |= Erreur(ieBadRange);
    }
  }
  const int32_t n = LimiteChiffres();
  if (FValueType == vtInteger) {
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
      if (!EstChiffre(t.at(i)) && t.at(i) != u'-') {
        retirer(i, 1);
        erreurs |= Erreur(ieBadChar);
      }
    }
    // The sign comes on top of the digit limit: with a limit of 4, "-12345" is cut to "-1234".
    const qsizetype longueur = t.startsWith(u'-') ? n + 1 : n;
    if (t.size() > longueur) {
      retirer(longueur, t.size() - longueur);
      erreurs |= Erreur(ieBadRange);
    }
  } else {
    const QChar separateur = SeparateurUtilise();
    // Scanning from the right keeps the last separator typed and drops earlier ones without an
    // error: "1.2,3" becomes "12,3" when the comma is in use.
    bool dernier = true;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
      const QChar ch = t.at(i);
      if (EstChiffre(ch) || ch == u'-') continue;
      if (!EstToucheSeparateur(ch)) {
        retirer(i, 1);
        erreurs |= Erreur(ieBadChar);
      } else if (dernier) {
        t[i] = separateur;
        dernier = false;
      } else {
        retirer(i, 1);
      }
    }
    qsizetype s = dernier ? -1 : t.indexOf(separateur);
    const bool negatif = t.startsWith(u'-');
    if (s >= 0 && FDecimal == 0 && !EstTypeHeure(FValueType)) {
      // No decimals: the separator and what follows go.
      retirer(s, t.size() - s);
      erreurs |= Erreur(ieDoublePrecision);
      s = -1;
    }
    if (s >= 0) {
      // No digit before the separator: a 0 goes there.
      if (s == (negatif ? 1 : 0)) {
        // This also gives back the zero removed above: "0,5" turned into ",5" and is "0,5" again.
        // Changement then sees no difference and leaves the caret alone.
        t.insert(s, u'0');
        ++s;
        c = static_cast<int32_t>(s + 1);
      }
      if (s == t.size() - 1) {
        // "12," becomes "12,0" with the added zero selected, so the next digit typed replaces it.
        t.append(u'0');
        c = static_cast<int32_t>(s + 1);
        selection = 1;
      }
      const qsizetype apres = t.size() - s - 1;
      if (EstTypeHeure(FValueType) && apres >= 2) {
        if (apres > 2) retirer(s + 3, apres - 2);
        // Minutes above 59 are reported but stay in the text; leaving the field brings "7:75" to
        // "7:59".
        if (t.mid(s + 1, 2).toInt() > 59) erreurs |= Erreur(ieDoublePrecision);
      } else if (apres > FDecimal) {
        // With two decimals, "1,234" is cut to "1,23" and the caret goes to the end.
        retirer(s + 1 + FDecimal, apres - FDecimal);
        erreurs |= Erreur(ieDoublePrecision);
        c = static_cast<int32_t>(t.size());
        selection = 0;
      }
      const qsizetype debutChiffres = negatif ? 1 : 0;
      const qsizetype chiffres = s - debutChiffres;
      if (chiffres > n) {
        if (negatif) {
          retirer(debutChiffres + n, chiffres - n);
          erreurs |= Erreur(ieBadRange);
          c = std::min(c, static_cast<int32_t>(debutChiffres + n));
        } else if (chiffres == n + 1 && c == n + 1 && apres > 0) {
          // Typing runs on into the decimals.
          const QChar chiffre = t.at(n);
          // The extra digit overwrites the first decimal: with a limit of 2, typing 3 after the 12
          // of "12,45" gives "123,45", then "12,35" with the caret behind the 3.
          t.remove(n, 1);
          t[n + 1] = chiffre;
          c = n + 2;
          selection = 0;
        } else {
          retirer(n, chiffres - n);
          if (!EstTypeHeure(FValueType)) erreurs |= Erreur(ieBadRange);
          c = std::min(c, n);
          selection = 0;
        }
      }
    } else if (negatif && t.size() > n + 1) {
      retirer(n + 1, t.size() - n - 1);
      erreurs |= Erreur(ieBadRange);
    } else if (!negatif && t.size() > n) {
      if (FDecimal == 0 && !EstTypeHeure(FValueType)) {
        retirer(n, t.size() - n);
        erreurs |= Erreur(ieBadRange);
      } else {
        // The first digit over the limit opens the decimals and later ones are dropped. For a
        // time, limited to 2, "074" becomes "07:4", so the separator need not be typed.
        t = t.left(n) + separateur + t.at(n);
        c = static_cast<int32_t>(t.size());
        selection = 0;
      }
    }
  }
  // A sign left alone by the removals.
  if (t == QStringLiteral("-")) {
    t.clear();
    erreurs |= Erreur(ieBadRange);
  }
  // The text is left as it is, since a value may be out of range only halfway through: with a
  // minimum of 10, the "1" of "15" is flagged but kept.
  if (!(erreurs & Erreur(ieBadRange)) && AvecBornes()) {
    double lu = 0;
    if (EssayerLireValeur(t, lu) && (lu < BorneBasse() || lu > BorneHaute())) erreurs |= Erreur(ieBadRange);
  }
  return fin();
}

// With the caret after the separator, the step applies to the last decimal: an increment of 1 with
// two decimals gives 0.01, which for hours is one minute.
double TReglesNumeriques::TaillePas(double increment, bool apresSeparateur) const {
  if (!apresSeparateur) return increment;
  const double dernier = std::pow(10.0, -FDecimal);
  const double arrondi = std::round(dernier * std::pow(10.0, FDecimal)) / std::pow(10.0, FDecimal);
  return arrondi * increment;
}

// Hours cannot be stepped by plain addition, as 7.59 + 0.01 would give 7.60: 59 + 1 exceeds 59, so
// the result is 8. For a float with two decimals, 1.95 + 0.10 stops at 2 instead of 2.05.
double TReglesNumeriques::Pas(double valeur, double pas) const {
  if (pas > 0 && pas < 1) {
    const double entier = std::trunc(valeur);
    if (EstTypeHeure(FValueType)) {
      // Past the last minute: the next hour.
      if (valeur >= 0 && Centiemes(valeur) + std::nearbyint(pas * 100) > 59) return entier + 1;
    } else if (FValueType == vtFloat) {
      // Past the last decimal: the next unit.
      const double echelle = std::pow(10.0, FDecimal);
      if (std::nearbyint((valeur - entier + pas) * echelle) > echelle - 1) return entier + 1;
    }
    return valeur + pas;
  }
  if (pas < 0 && pas > -1 && EstTypeHeure(FValueType)) {
    // Below the hour: its last minute.
    const int32_t reste = Centiemes(valeur) - static_cast<int32_t>(std::nearbyint(-pas * 100));
    // Borrows 60 minutes from the hour: 8.05 - 0.10 leaves -5, hence 7 + 55 / 100 = 7.55.
    if (reste < 0 && valeur >= 1) return std::trunc(valeur) - 1 + (60 + reste) / 100.0;
  }
  return valeur + pas;
}

double TReglesNumeriques::BornerPas(double valeur) const {
  if (!AvecBornes()) return std::clamp(valeur, -kLimite, kLimite);
  // std::clamp needs its low bound not to exceed the high one, which a minimum set above the
  // maximum would break.
  return std::clamp(valeur, BorneBasse(), std::max(BorneBasse(), BorneHaute()));
}

// --- The edit.

TOvNumericEdit::TOvNumericEdit(QWidget* parent, std::unique_ptr<IMinuterie> minuterie, TSourceCompteur horloge)
    : TOvCustomEdit(parent, std::move(minuterie), std::move(horloge)) {
  // Catches every change of text, typed, pasted or set, except those written through EcrireTexte.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FEcriture) Changement();
  });
}

// Text that is already correct must be written through here, or Changement would normalise it
// again and raise OnChange a second time.
void TOvNumericEdit::EcrireTexte(const QString& texte) {
  FEcriture = true;
  setText(texte);
  FEcriture = false;
}

// With the text, the value is stored before OnChange runs, so a handler reads the new one.
// OnChange depends on the text: a change hidden by rounding does not raise it. Without the text
// nothing is stored, which is left to the caller.
void TOvNumericEdit::Valider(double valeur, bool avecTexte, bool garderCurseur) {
  const TReglesNumeriques::TValidation v = FRegles.Valider(valeur, avecTexte);
  if (avecTexte) {
    FRegles.StockerValeur(v.Valeur);
    if (v.Texte != text()) {
      const int curseur = cursorPosition();
      EcrireTexte(v.Texte);
      if (garderCurseur) setCursorPosition(std::min(curseur, static_cast<int>(v.Texte.size())));
      if (OnChange) OnChange(this);
    }
  }
  if (EstValeurIndefinie(v.Valeur))
    AfficherInfoBulle({});
  else if (v.MessagePlage)
    SignalerErreurs(TReglesNumeriques::Erreur(TReglesNumeriques::ieBadRange));
}

void TOvNumericEdit::SetValue(double valeur) { Valider(valeur, true); }

// Only OnChange is silenced; OnInputErrors can still run. The handler is put back even when the
// assignment throws.
TOvNumericEdit* TOvNumericEdit::SetValueSansEvenement(double valeur) {
  TNotifyEvent sauve = std::move(OnChange);
  OnChange = nullptr;
  try {
    SetValue(valeur);
  } catch (...) {
    OnChange = std::move(sauve);
    throw;
  }
  OnChange = std::move(sauve);
  return this;
}

// A value cut by a new rule stays cut: 150 under a new maximum of 100 becomes 100, and raising the
// maximum to 200 does not bring 150 back.
void TOvNumericEdit::Recalculer() {
  Valider(FRegles.ValeurStockee(), true);
  AjusterLargeur();
}

void TOvNumericEdit::SetValueType(TypeValueType type) {
  FRegles.ReglerType(type);
  Recalculer();
}

void TOvNumericEdit::SetMinValue(double valeur) {
  FRegles.ReglerMin(valeur);
  Recalculer();
}

void TOvNumericEdit::SetMaxValue(double valeur) {
  FRegles.ReglerMax(valeur);
  Recalculer();
}

void TOvNumericEdit::SetDecimal(TypePrecision decimal) {
  FRegles.ReglerDecimal(decimal);
  Recalculer();
}

// The width is not adjusted, because the sample text it is measured from does not depend on this
// setting.
void TOvNumericEdit::SetShowDigits(bool valeur) {
  if (valeur == FRegles.ShowDigits()) return;
  FRegles.ReglerShowDigits(valeur);
  Valider(FRegles.ValeurStockee(), true);
}

void TOvNumericEdit::SetCustomSeparator(QChar separateur) {
  if (!FRegles.ReglerSeparateur(separateur)) return;
  Valider(FRegles.ValeurStockee(), true);
}

void TOvNumericEdit::SetHours(int32_t heures) {
  if (ValueType() != vtHours && ValueType() != vtTime) return;
  const double valeur = GetValue();
  SetValue(heures + (valeur - std::trunc(valeur)));
}

// Forces two decimals, without which the minutes could not be shown in full. Values outside 0 to
// 59 are bounded, not carried into the hours.
void TOvNumericEdit::SetMinutes(int32_t minutes) {
  if (ValueType() != vtHours && ValueType() != vtTime) return;
  FRegles.ReglerDecimal(2);
  SetValue(std::trunc(GetValue()) + std::clamp(minutes, 0, 59) / 100.0);
}

double TOvNumericEdit::LireValeur(const QString& texte) const {
  double valeur = 0;
  if (!FRegles.EssayerLireValeur(texte, valeur)) throw EConvertError(SValeurNumeriqueIncorrecte, {texte});
  return valeur;
}

void TOvNumericEdit::SignalerErreurs(TInputErrors erreurs) {
  QString texte = FRegles.TexteErreurs(erreurs);
  if (erreurs != 0 && OnInputErrors) OnInputErrors(this, erreurs, texte);
  // Remembered while a key is handled, so that keyPressEvent can show the tip again once the base
  // class is done.
  if (FEnFrappe) FBulleFrappe = texte.trimmed();
  AfficherInfoBulle(texte.trimmed());
}

void TOvNumericEdit::Changement() {
  const QString courant = text();
  if (courant.isEmpty()) {
    // An emptied field stays empty while it has the focus, even for hours; focusOutEvent writes
    // their zeros. This call stores nothing, hence the next line.
    Valider(kValeurIndefinie, false);
    FRegles.StockerValeur(kValeurIndefinie);
    if (OnChange) OnChange(this);
    return;
  }
  const TReglesNumeriques::TNormalisation n = FRegles.Normaliser(courant, cursorPosition());
  SignalerErreurs(n.Erreurs);
  // Stored before the text is rewritten and before OnChange, so that handlers find value and text
  // in agreement.
  FRegles.StockerValeur(FRegles.LireValeur(n.Texte));
  if (n.Texte != courant) {
    EcrireTexte(n.Texte);
    if (n.Selection > 0)
      setSelection(n.Curseur, n.Selection);
    else
      setCursorPosition(n.Curseur);
  }
  if (OnChange) OnChange(this);
}

bool TOvNumericEdit::CurseurApresSeparateur() const {
  const QChar separateur = FRegles.SeparateurUtilise();
  if (separateur.isNull()) return false;
  const qsizetype position = text().indexOf(separateur);
  // A selected character leaves the caret behind it, so its start is what counts: with the comma
  // of "12,5" selected, the position is still before the decimals.
  const int curseur = hasSelectedText() ? selectionStart() : cursorPosition();
  return position >= 0 && curseur > position;
}

void TOvNumericEdit::Pas(double pas) { AppliquerPas(FRegles.Pas(GetValue(), pas)); }

// The comparison uses the bounded value, so a step against a bound raises neither event. Both
// handlers run before the change and still read the old value.
void TOvNumericEdit::AppliquerPas(double valeur) {
  const double v = FRegles.BornerPas(valeur);
  if (v > GetValue()) {
    if (OnValueUp) OnValueUp(this);
  } else if (v < GetValue()) {
    if (OnValueDown) OnValueDown(this);
  }
  Valider(v, true, true);
}

// Returns true when the key has been dealt with, refusals included, and false to let the base
// class handle it.
bool TOvNumericEdit::ToucheCaractere(QKeyEvent* evenement) {
  const QString saisi = evenement->text();
  if (saisi.size() != 1) return false;
  const QChar c = saisi.at(0);
  const int touche = evenement->key();
  if (EstChiffre(c) || EstToucheValidation(touche)) return false;
  QString t = text();
  const int curseur = cursorPosition();
  if (touche == Qt::Key_Backspace) {
    // A separator left last by the deletion goes with it.
    const int debut = hasSelectedText() ? selectionStart() : curseur - 1;
    const int fin = hasSelectedText() ? selectionEnd() : curseur;
    // Concerns only deletions reaching the end of the text. From "12,5" the 5 and the comma go
    // together; otherwise Normaliser would turn "12," into "12,0" and deletion could not get past
    // the separator.
    if (debut < 0 || fin != t.size()) return false;
    QString reste = t.left(debut);
    if (reste.isEmpty() || !FRegles.EstToucheSeparateur(reste.back())) return false;
    reste.chop(1);
    setText(reste);
    setCursorPosition(static_cast<int>(reste.size()));
    return true;
  }
  // Must come after Backspace, which is itself a control character.
  if (c.category() == QChar::Other_Control) return false;
  const auto erreur = [this](TReglesNumeriques::TInputError e) { SignalerErreurs(TReglesNumeriques::Erreur(e)); };
  if (c == u'-') {
    if (!FRegles.NegatifAutorise()) {
      erreur(TReglesNumeriques::ieBadRange);
      return true;
    }
    // The minus key toggles the sign wherever the caret is, and the caret moves along with the
    // digits.
    if (t.startsWith(u'-')) {
      t.remove(0, 1);
      setText(t);
      setCursorPosition(std::max(0, curseur - 1));
    } else if (!t.contains(u'-')) {
      t.prepend(u'-');
      setText(t);
      setCursorPosition(curseur + 1);
    }
    return true;
  }
  if (FRegles.EstToucheSeparateur(c)) {
    if (ValueType() == vtInteger) {
      erreur(TReglesNumeriques::ieBadChar);
      return true;
    }
    const qsizetype position = t.indexOf(FRegles.SeparateurUtilise());
    // A second separator is not inserted: the key just moves the caret to the decimals.
    if (position >= 0) {
      setCursorPosition(static_cast<int>(position + 1));
      return true;
    }
    insert(QString(FRegles.SeparateurUtilise()));
    return true;
  }
  erreur(TReglesNumeriques::ieBadChar);
  return true;
}

void TOvNumericEdit::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  const Qt::KeyboardModifiers modificateurs = evenement->modifiers() & ~Qt::KeypadModifier;
  const bool pas =
      touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_PageUp || touche == Qt::Key_PageDown;
  if (pas && SupportUpDownKeys) {
    evenement->accept();
    double lu = 0;
    // The key is already accepted here, so in a read-only field or on unreadable text, an empty
    // one included, it does nothing.
    if (isReadOnly() || !EssayerLireValeur(text(), lu)) return;
    const double taille = FRegles.TaillePas(Increment, CurseurApresSeparateur());
    const double facteur = touche == Qt::Key_Up ? 1 : touche == Qt::Key_Down ? -1 : touche == Qt::Key_PageUp ? 10 : -10;
    Pas(facteur * taille);
    return;
  }
  const bool heure = ValueType() == vtHours || ValueType() == vtTime;
  if (heure && modificateurs == Qt::NoModifier && (touche == Qt::Key_Home || touche == Qt::Key_End)) {
    const int longueur = static_cast<int>(text().size());
    // For hours, Home and End select the first or last character, ready to be typed over, instead
    // of placing a bare caret.
    if (longueur > 0) setSelection(touche == Qt::Key_Home ? 0 : longueur - 1, 1);
    evenement->accept();
    return;
  }
  if ((touche == Qt::Key_Left || touche == Qt::Key_Right) && !(modificateurs & Qt::ShiftModifier)) {
    // Digit by digit: the character after the caret is selected.
    if (selectedText().size() == 1) setCursorPosition(selectionStart());
    TOvCustomEdit::keyPressEvent(evenement);
    const int position = cursorPosition();
    if (position < text().size()) setSelection(position, 1);
    return;
  }
  // Control and Alt shortcuts skip the character filter, so pasting works; what it brings in is
  // cleaned by Changement.
  if (!isReadOnly() && !(modificateurs & (Qt::ControlModifier | Qt::AltModifier)) && ToucheCaractere(evenement)) {
    evenement->accept();
    return;
  }
  // The remembered tip is cleared first, so that only one raised by this key is shown again
  // afterwards.
  FEnFrappe = true;
  FBulleFrappe.reset();
  TOvCustomEdit::keyPressEvent(evenement);
  FEnFrappe = false;
  if (FBulleFrappe) AfficherInfoBulle(*FBulleFrappe);
}

void TOvNumericEdit::wheelEvent(QWheelEvent* evenement) {
  double lu = 0;
  const int delta = evenement->angleDelta().y();
  // Anything that cannot be stepped goes to the base class. Otherwise each event counts as one
  // step, whatever the size of its delta.
  if (!isEnabled() || !SupportUpDownWheel || delta == 0 || !EssayerLireValeur(text(), lu)) {
    TOvCustomEdit::wheelEvent(evenement);
    return;
  }
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  const double taille = FRegles.TaillePas(Increment, CurseurApresSeparateur());
  Pas(delta > 0 ? taille : -taille);
  evenement->accept();
}

void TOvNumericEdit::focusOutEvent(QFocusEvent* evenement) {
  const double stockee = FRegles.ValeurStockee();
  if (!EstValeurIndefinie(stockee)) {
    double lu = 0;
    // Rereading the text applies the corrections held back during typing, and unreadable text
    // falls back to the minimum.
    Valider(EssayerLireValeur(text(), lu) ? lu : MinValue(), true);
  } else if (ValueType() == vtHours || ValueType() == vtTime) {
    // Writes the zeros of an empty hour field, while the stored value stays undefined.
    Valider(kValeurIndefinie, true);
  }
  AfficherInfoBulle({});
  TOvCustomEdit::focusOutEvent(evenement);
}

// Validation keys are announced before the base class dispatches them. The width is remeasured
// only after the base class has handled the font change.
bool TOvNumericEdit::event(QEvent* evenement) {
  if (evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    if (EstToucheValidation(touche)) ToucheValidationRecue(touche);
  }
  const bool traite = TOvCustomEdit::event(evenement);
  if (evenement->type() == QEvent::FontChange) AjusterLargeur();
  return traite;
}

void TOvNumericEdit::ToucheValidationRecue(int /*touche*/) {}

void TOvNumericEdit::SetUnitText(const QString& texte) {
  FUnitText = texte;
  DessinerUnite();
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AjusterLargeur();
}

// The unit is painted into an image and shown as the field's button; an empty unit removes the
// button.
void TOvNumericEdit::DessinerUnite() {
  if (FUnitText.isEmpty()) {
    SupprimerBouton();
    return;
  }
  QFont police(QStringLiteral("Arial"));
  // Qt returns -1 for the point size of a font set in pixels, hence the fallback of 8.
  police.setPointSize(font().pointSize() > 0 ? font().pointSize() : 8);
  police.setBold(true);
  police.setItalic(true);
  const int32_t dpi = CurrentPPI(this);
  // At least one pixel each way, since a painter cannot open on an empty image.
  const QSize taille = TailleTexte(police, FUnitText, dpi).expandedTo(QSize(1, 1));
  QImage image(taille, QImage::Format_ARGB32_Premultiplied);
  // Gives the image the resolution the text was measured at, so that the font fits it: 96 dpi is
  // 3780 dots per metre.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(CouleurQt(CouleurFondSaisie(isReadOnly())));
  QPainter peintre(&image);
  peintre.setFont(police);
  peintre.setPen(CouleurQt(CouleurTexte(false)));
  peintre.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FUnitText);
  // The painter has to let go of the image before it is moved away.
  peintre.end();
  DefinirImageBouton(TGraphic(std::move(image)));
}

// Turning it off keeps the last fixed width; it only stops later adjustments.
void TOvNumericEdit::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  AjusterLargeur();
}

// Builds the widest usual text: a float with 4 digits and 2 decimals is measured as "9999,99"
// between blanks. The unit, when there is one, is added in the field's own font.
QString TOvNumericEdit::TexteEchantillon() const {
  const int32_t n = FRegles.LimiteChiffres();
  const QString separateur(FRegles.SeparateurUtilise());
  QString echantillon;
  switch (ValueType()) {
    case vtInteger: echantillon = QString(n, u'9'); break;
    case vtFloat: echantillon = QString(n, u'9') + separateur + QString(Decimal(), u'9'); break;
    case vtHours: echantillon = QString(n, u'9') + separateur + QStringLiteral("59"); break;
    case vtTime: echantillon = QStringLiteral("23") + separateur + QStringLiteral("59"); break;
  }
  if (echantillon.isEmpty()) echantillon = QStringLiteral("999");
  const QString blanc = QStringLiteral(" ");
  return FUnitText.isEmpty() ? blanc + echantillon + blanc : blanc + echantillon + blanc + blanc + FUnitText + blanc;
}

void TOvNumericEdit::AjusterLargeur() {
  if (!FAutoSize) return;
  const int32_t dpi = CurrentPPI(this);
  setFixedWidth(TailleTexte(font(), TexteEchantillon(), dpi).width() + 2 * LargeurCadre());
}

}  // namespace orvane
