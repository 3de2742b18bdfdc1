/*
 * Translates an edit mask into Qt's input mask syntax and runs the field that is typed against it.
 * The translation also notes, for each shown character, whether it is a typed position or a
 * literal, and the field's value is later picked out of the displayed text by that list. On entry
 * the field remembers its text so that Escape can bring it back; on exit a modified text is
 * checked, and a refusal sends the focus back.
 */
#include "ui/controls/edit_masque.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QKeyEvent>

#include <utility>

namespace orvane {

namespace {

// The characters that Qt's input masks read as mask characters.
bool EstCaractereQt(QChar c) { return QStringView(u"AaNnXx90DdHhBb#><!\\[]{}").contains(c); }

// The escape goes into Masque only, while Positions gets one entry, so an escaped literal still
// counts as one shown character: "A" gives "\A" and a single false.
void AjouterLitteral(TMasqueQt& resultat, QChar c) {
  if (EstCaractereQt(c)) resultat.Masque.append(u'\\');
  resultat.Masque.append(c);
  resultat.Positions.append(false);
}

void AjouterLitteraux(TMasqueQt& resultat, const QString& texte) {
  for (QChar c : texte) AjouterLitteral(resultat, c);
}

QChar PositionQt(QChar c) {
  switch (c.unicode()) {
    case u'L': return u'A';
    case u'l': return u'a';
    case u'A': return u'N';
    case u'a': return u'n';
    case u'C': return u'X';
    case u'c': return u'x';
    case u'0': return u'9';
    case u'9': return u'0';
    case u'#': return u'#';
    default: return {};
  }
}

}  // namespace

// With "/" as the date separator, "00/00;1;0" gives the mask "99/99;0", the blank "0" and the
// positions true, true, false, true, true.
TMasqueQt TraduireMasque(QStringView masque, const TFormatSettings& reglages) {
  TMasqueQt resultat;
  const QList<QStringView> champs = masque.split(u';');
  const QStringView positions = champs.value(0);
  if (champs.size() > 1 && !champs[1].isEmpty()) resultat.ConserveLitteraux = champs[1] != u"0";
  if (champs.size() > 2 && !champs[2].isEmpty()) resultat.Blanc = champs[2][0];
  for (qsizetype i = 0; i < positions.size(); ++i) {
    const QChar c = positions[i];
    if (c == u'!') {
      resultat.AligneADroite = true;
    } else if (c == u'<' && i + 1 < positions.size() && positions[i + 1] == u'>') {
      // The pair has to be recognised before a lone "<", and its second character is skipped so
      // that it does not start an uppercase run.
      resultat.Masque.append(u'!');
      ++i;
    } else if (c == u'<' || c == u'>') {
      resultat.Masque.append(c);
    } else if (c == u'\\') {
      if (i + 1 < positions.size()) AjouterLitteral(resultat, positions[++i]);
    } else if (const QChar position = PositionQt(c); !position.isNull()) {
      resultat.Masque.append(position);
      resultat.Positions.append(true);
    } else if (c == u':') {
      AjouterLitteraux(resultat, reglages.TimeSeparator);
    } else if (c == u'/') {
      AjouterLitteraux(resultat, reglages.DateSeparator);
    } else if (c == u'_') {
      AjouterLitteral(resultat, u' ');
    } else {
      AjouterLitteral(resultat, c);
    }
  }
  // An empty mask stays empty, without a blank, since that is how Text and focusOutEvent know that
  // no mask applies.
  if (!resultat.Masque.isEmpty()) resultat.Masque += u';' + QString(resultat.Blanc);
  return resultat;
}

// With the literals left out and "_" as the blank, "12/3_" under the mask "00/00" gives "123".
QString TexteSelonMasque(const TMasqueQt& masque, const QString& texteAffiche) {
  if (masque.ConserveLitteraux) return texteAffiche;
  QString resultat;
  resultat.reserve(texteAffiche.size());
  for (qsizetype i = 0; i < texteAffiche.size(); ++i) {
    if (i < masque.Positions.size() && masque.Positions[i] && texteAffiche[i] != masque.Blanc)
      resultat.append(texteAffiche[i]);
  }
  return resultat;
}

TOvCustomMaskEdit::TOvCustomMaskEdit(QWidget* parent, std::unique_ptr<IMinuterie> minuterie, TSourceCompteur horloge)
    : TOvCustomEdit(parent, std::move(minuterie), std::move(horloge),
                    TVariante{.CouleurSaisie = false,
                              .EpaisseurFocus = 2,
                              .FocusAuRelachement = false,
                              .Indicatif = false,
                              .MessagesTouches = false}) {
  SetCouleurCadre(CouleurSelection());
}

void TOvCustomMaskEdit::SetEditMask(const QString& masque) {
  FEditMask = masque;
  FMasque = TraduireMasque(masque);
  setInputMask(FMasque.Masque);
}

QString TOvCustomMaskEdit::Text() const {
  return FMasque.Masque.isEmpty() ? text() : TexteSelonMasque(FMasque, displayText());
}

QPoint TOvCustomMaskEdit::AncreInfoBulle(const QPoint& origine) const {
  const int32_t x =
      hasFrame() ? origine.x() + width() + 20 : origine.x() + TailleTexte(font(), text(), CurrentPPI(this)).width() + 2;
  return {x, origine.y() - LargeurCadre()};
}

void TOvCustomMaskEdit::ErreurSaisieInvalide() {
  // The refusal is queued so that the focus change under way finishes first; with the field as
  // context, Qt drops the call if the field is destroyed meanwhile.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!DonnerFocus(this)) return;
        AfficherInfoBulle(SSaisieMasqueInvalide.Charger());
      },
      Qt::QueuedConnection);
}

void TOvCustomMaskEdit::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Escape && isModified()) {
    // Abandons the changes.
    setText(FTexteEntree);
    setModified(false);
    evenement->accept();
    return;
  }
  TOvCustomEdit::keyPressEvent(evenement);
}

void TOvCustomMaskEdit::focusInEvent(QFocusEvent* evenement) {
  if (!AFocus()) FTexteEntree = text();
  TOvCustomEdit::focusInEvent(evenement);
}

void TOvCustomMaskEdit::focusOutEvent(QFocusEvent* evenement) {
  // Switching windows or opening a popup does not count as leaving, so neither triggers the check.
  const bool sortie = evenement->reason() != Qt::ActiveWindowFocusReason && evenement->reason() != Qt::PopupFocusReason;
  TOvCustomEdit::focusOutEvent(evenement);
  if (!sortie || !isModified() || FMasque.Masque.isEmpty()) return;
  // Starts as refused: a handler that gives no answer sends the focus back.
  bool valide = false;
  if (OnValidation)
    OnValidation(this, valide);
  else
    valide = hasAcceptableInput();
  if (!valide) ErreurSaisieInvalide();
}

}  // namespace orvane
