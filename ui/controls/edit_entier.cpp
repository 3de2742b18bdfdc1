/*
 * Text reaches the value through two filters. A typed key is first tried on a copy of the text by
 * ToucheAcceptee and dropped if the result would break the rules; whatever does change the text,
 * pastes included, then goes through Change, where Changement either updates FValeur or gives back
 * a replacement text. The widget's own writes go through EcrireTexte, whose FEnMiseAJour flag
 * keeps them out of that second filter. Leaving the field rewrites the text from FValeur.
 */
#include "ui/controls/edit_entier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// ASCII digits only, because LireEntier subtracts u'0' from each character; QChar::isDigit would
// let in digits of other scripts.
bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void TReglesEditEntier::SetBornes(bool negatifAutorise, int32_t minimum, int32_t maximum) {
  FNegatifAutorise = negatifAutorise;
  FMin = minimum;
  FMax = maximum;
  // Equal bounds mean no bounds, so SetBornes(true, 0, 0) keeps negatives allowed.
  if (minimum >= 0 && minimum != maximum) FNegatifAutorise = false;
}

bool TReglesEditEntier::ValeurValide() const { return !BornesDefinies() || (FMin <= FValeur && FValeur <= FMax); }

bool TReglesEditEntier::TexteEstIndefini(const QString& texte) const {
  return texte.compare(FTexteIndefini, Qt::CaseInsensitive) == 0;
}

bool TReglesEditEntier::CaractereAutorise(QChar caractere, const QString& texteSansSelection) const {
  if (EstChiffre(caractere)) return true;
  return caractere == u'-' && FNegatifAutorise && !texteSansSelection.contains(u'-');
}

bool TReglesEditEntier::ToucheAcceptee(const QString& saisie, const QString& texte, int debut, int longueur) const {
  if (saisie.isEmpty() || saisie.front().category() == QChar::Other_Control) return true;
  // Clamping both values keeps the selection inside the text, so the insertion position below is
  // valid too.
  debut = std::clamp<int>(debut, 0, static_cast<int>(texte.size()));
  longueur = std::clamp<int>(longueur, 0, static_cast<int>(texte.size()) - debut);
  QString courant = texte.left(debut) + texte.mid(debut + longueur);
  qsizetype position = debut;
  // Each character is checked against the text already holding the previous ones, so the second
  // "-" of "--" is refused.
  for (const QChar c : saisie) {
    if (!CaractereAutorise(c, courant)) return false;
    courant.insert(position++, c);
  }
  return TexteResultantValide(courant);
}

bool TReglesEditEntier::SigneValide(const QString& texte) { return texte.lastIndexOf(u'-') <= 0; }

bool TReglesEditEntier::TexteNumerique(const QString& texte) {
  if (texte.isEmpty()) return false;
  const bool caracteres = std::all_of(texte.begin(), texte.end(), [](QChar c) { return EstChiffre(c) || c == u'-'; });
  return caracteres && SigneValide(texte);
}

std::optional<int32_t> TReglesEditEntier::LireEntier(const QString& texte) {
  if (!TexteNumerique(texte)) return std::nullopt;
  const bool negatif = texte.front() == u'-';
  const qsizetype premier = negatif ? 1 : 0;
  // A lone "-" passes TexteNumerique but has no digits to read.
  if (premier == texte.size()) return std::nullopt;
  // One past the largest magnitude, so that the loop stops early on long texts.
  constexpr int64_t kLimite = int64_t{std::numeric_limits<int32_t>::max()} + 2;
  int64_t valeur = 0;
  for (qsizetype i = premier; i < texte.size(); ++i) {
    valeur = valeur * 10 + (texte[i].unicode() - u'0');
    if (valeur >= kLimite) return std::nullopt;
  }
  if (negatif) valeur = -valeur;
  // The loop lets the magnitude 2147483648 through because it is valid with a minus sign; without
  // one it is refused here.
  if (valeur < std::numeric_limits<int32_t>::min() || valeur > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(valeur);
}

bool TReglesEditEntier::LongueurCompatible(const QString& texte) const {
  if (!BornesDefinies()) return true;
  const std::optional<int32_t> lu = LireEntier(texte);
  if (!lu) return true;
  // With bounds -10 to 500, "-123" is measured against "-10" and refused (4 characters over 3),
  // while "499" is measured against "500". Only length counts: "999" passes as well.
  const int32_t reference = FMin < 0 && !(FMax > 0 && *lu >= 0) ? FMin : FMax;
  return texte.size() <= QString::number(reference).size();
}

std::optional<QString> TReglesEditEntier::Changement(const QString& texte) {
  if (texte.isEmpty()) {
    if (FVideAutorise) FValeur = 0;
    return std::nullopt;
  }
  // The value stays as it was until a digit follows or the field loses the focus.
  if (texte.size() == 1 && texte.front() == u'-' && FNegatifAutorise) return std::nullopt;
  if (TexteNumerique(texte) && LongueurCompatible(texte)) {
    // A text past the 32-bit range is not kept: it would show a number
    // that the value does not hold.
    if (const std::optional<int32_t> lu = LireEntier(texte)) {
      FValeur = *lu;
      return std::nullopt;
    }
  }
  // With bounds 1 to 65535 and the value 8080, a pasted "123456" is too long and gives back
  // "8080"; "70000" has five characters, so it becomes the value and ValeurValide then answers
  // false.
  return QString::number(FValeur);
}

TOvEditEntier::TOvEditEntier(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TOvEditEntier::SetValeur(int32_t valeur) {
  // Set before the text, so that OnChange, called during the write, already sees the new value.
  FValeur = valeur;
  EcrireTexte(QString::number(valeur));
}

void TOvEditEntier::SetIndefini(const QString& texte) {
  if (!texte.isEmpty()) FTexteIndefini = texte;
  FValeur = 0;
  EcrireTexte(FTexteIndefini);
}

bool TOvEditEntier::EstIndefini() const { return TexteEstIndefini(text()); }

bool TOvEditEntier::ToucheVoulue(int touche) {
  switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
  }
}

bool TOvEditEntier::event(QEvent* evenement) {
  const bool appui = evenement->type() == QEvent::KeyPress;
  if (appui || evenement->type() == QEvent::ShortcutOverride) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (ToucheVoulue(touche->key())) {
      // Called directly to bypass the base class's focus change on Tab. Accepting comes afterwards
      // because QLineEdit may ignore keys such as Return, which would then travel to the parent.
      if (appui) keyPressEvent(touche);
      touche->accept();
      return true;
    }
  }
  return QLineEdit::event(evenement);
}

void TOvEditEntier::keyPressEvent(QKeyEvent* evenement) {
  // Shortcuts (the clipboard keys among them) are not typed characters: a
  // paste is judged by the change handling.
  const bool raccourci = evenement->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  if (!raccourci) {
    // selectionStart is -1 without a selection, hence the caret position.
    const int debut = hasSelectedText() ? selectionStart() : cursorPosition();
    const int longueur = static_cast<int>(selectedText().size());
    if (!ToucheAcceptee(evenement->text(), text(), debut, longueur)) {
      Bip();
      evenement->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(evenement);
}

void TOvEditEntier::focusOutEvent(QFocusEvent* evenement) {
  QLineEdit::focusOutEvent(evenement);
  // The edit's own context menu keeps the text as it is.
  if (evenement->reason() == Qt::PopupFocusReason) return;
  // This turns "007" into "7" and replaces an empty text or a lone "-" by the current value. The
  // undefined text is exempt, or it would become "0".
  if (!EstIndefini()) EcrireTexte(QString::number(FValeur));
}

void TOvEditEntier::Change() {
  if (!FEnMiseAJour) {
    // The replacement triggers a nested Change, so OnChange runs once for it and once more below,
    // both times with the replacement shown.
    if (const std::optional<QString> remplacement = Changement(text())) EcrireTexte(*remplacement);
  }
  if (OnChange) OnChange(this);
}

void TOvEditEntier::Bip() { QApplication::beep(); }

void TOvEditEntier::EcrireTexte(const QString& texte) {
  // Restoring the earlier state rather than false keeps the flag set for an outer write when
  // OnChange calls SetValeur in the middle of it. Without the flag, the undefined text would be
  // judged unreadable and replaced at once.
  const bool avant = FEnMiseAJour;
  FEnMiseAJour = true;
  const auto retablir = qScopeGuard([this, avant] { FEnMiseAJour = avant; });
  setText(texte);
}

}  // namespace orvane
