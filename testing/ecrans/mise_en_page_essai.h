// Whether a shown window is laid out so that a person reads it whole: every
// caption (labels, rich texts included, buttons, check boxes and radios,
// group boxes, combo boxes' current item) fits the control that shows it, and the controls a
// layout places neither leave their parent nor cover one another. Each fault
// is one line naming the control, for the test's message.
//
//   fiche.show();
//   EXPECT_THAT(test::DefautsMiseEnPage(&fiche), testing::IsEmpty());
#pragma once

#include "ui/controls/case_a_cocher.h"
#include "ui/controls/group_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QWidget>

#include <string>
#include <vector>

namespace orvane::test {

namespace detail {

inline std::string NomControle(const QWidget* w) {
  QString nom = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) nom += u" "_qs + w->objectName();
  return nom.toStdString();
}

inline std::string Texte(const QString& texte) { return QString(texte).replace(u'&', QString()).toStdString(); }

// Whether the widget is placed by its parent's layout (directly or through a
// nested one).
inline bool PlaceParLayout(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent || !parent->layout()) return false;
  auto* controle = const_cast<QWidget*>(w);
  if (parent->layout()->indexOf(controle) >= 0) return true;
  for (const QLayout* l : parent->layout()->findChildren<QLayout*>())
    if (l->indexOf(controle) >= 0) return true;
  return false;
}

// The caption of a control that does not fit it, or nothing.
inline void LegendeCoupee(const QWidget* w, std::vector<std::string>& defauts) {
  const auto coupe = [&](const QString& texte, const char* quoi) {
    defauts.push_back(NomControle(w) + " " + quoi + " cut: \"" + Texte(texte) + "\"");
  };
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    const QString texte = label->text();
    const bool riche =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(texte));
    if (texte.isEmpty() || !label->pixmap().isNull()) return;
    if (riche) {
      // Laid out by the label's own document at its width.
      if (label->heightForWidth(label->width()) > label->height() + 1) coupe(texte, "rich label");
      return;
    }
    const QRect zone = label->contentsRect();
    const QFontMetrics mesure(label->font());
    if (label->wordWrap()) {
      const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
      const QSize besoin = mesure.boundingRect(QRect(0, 0, zone.width(), 100000), flags, texte).size();
      if (besoin.height() > zone.height() + 1) coupe(texte, "wrapped label");
    } else {
      const QSize besoin = mesure.size(0, texte);
      if (besoin.width() > zone.width() || besoin.height() > zone.height() + 2) coupe(texte, "label");
    }
    return;
  }
  if (const auto* c = dynamic_cast<const TOvCaseLegendeHTML*>(w)) {
    if (c->Caption().isEmpty()) return;
    const QSize voulue = c->sizeHint();
    if (voulue.width() > c->width() || voulue.height() > c->height()) coupe(c->Caption(), "box");
    return;
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return;
    // The text and the icon in the button, not the style's preferred width
    // (a "..." button is narrower than any push button's hint).
    const QFontMetrics mesure(b->font());
    const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const bool coche = qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
    const int voulue =
        coche ? b->sizeHint().width() : mesure.horizontalAdvance(QString(b->text()).remove(u'&')) + icone + 4;
    if (voulue > b->width() || mesure.height() > b->height()) coupe(b->text(), "button");
    return;
  }
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
    const auto* skin = dynamic_cast<const TOvCustomGroupBox*>(w);
    const QString titre = skin ? skin->Caption() : g->title();
    if (titre.isEmpty()) return;
    if (QFontMetrics(g->font()).horizontalAdvance(titre) > g->width()) coupe(titre, "group");
    return;
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    const QString texte = combo->currentText();
    if (texte.isEmpty()) return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect zone =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    if (QFontMetrics(combo->font()).horizontalAdvance(texte) > zone.width()) coupe(texte, "combo box");
  }
}

}  // namespace detail

// The faults of the shown window or frame under racine, each one line.
inline std::vector<std::string> DefautsMiseEnPage(QWidget* racine) {
  QApplication::processEvents();
  std::vector<std::string> defauts;
  std::vector<QWidget*> controles{racine};
  for (QWidget* w : racine->findChildren<QWidget*>())
    if (w->isVisibleTo(racine) && !w->isWindow()) controles.push_back(w);
  for (QWidget* w : controles) {
    if (!w->isVisible()) continue;
    detail::LegendeCoupee(w, defauts);
    if (w == racine || !detail::PlaceParLayout(w)) continue;
    const QWidget* parent = w->parentWidget();
    if (!parent->rect().contains(w->geometry()))
      defauts.push_back(detail::NomControle(w) + " leaves " + detail::NomControle(parent));
    for (QWidget* autre : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (autre <= w || !autre->isVisible() || autre->isWindow() || !detail::PlaceParLayout(autre)) continue;
      if (w->geometry().intersects(autre->geometry()))
        defauts.push_back(detail::NomControle(w) + " covers " + detail::NomControle(autre));
    }
  }
  return defauts;
}

}  // namespace orvane::test
