/*
 * Draws a tool bar and its text buttons in the colours of a colour set instead of the platform
 * style. The bar installs itself as event filter on its child widgets, takes over the paint events
 * of its buttons, and picks their colours from their state at that moment. The colour setters
 * store the values and then ask for a repaint, so painting reads only the bar's current fields.
 */
#include "ui/controls/barre_outils.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QApplication>
#include <QChildEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace orvane {

TCouleursBoutonBarre CouleursBoutonBarre(const TEtatBoutonBarre& etat, const TJeuxCouleurs& jeu, TColor fondBarre,
                                         TColor texteBarre) {
  // The order of the tests decides: a button that is both pressed and under the mouse gets the
  // pressed colours, and Enabled counts only when neither applies.
  if (etat.Selected) return {static_cast<TColor>(jeu.CouleurClaire), static_cast<TColor>(jeu.CouleurFoncee)};
  if (etat.Hot) return {texteBarre, static_cast<TColor>(jeu.CouleurFoncee)};
  return {etat.Enabled ? texteBarre : static_cast<TColor>(jeu.CouleurMoyen), fondBarre};
}

TCouleursBarreTitre CouleursBarreTitre(bool active) {
  return {static_cast<TColor>(JeuCouleursPredefini(u"NEUTRE"_qs).CouleurSombre),
          active ? CouleurRGB(0xFFFFFF) : CouleurRGB(0xC5C5C5)};
}

TOvToolBar::TOvToolBar(QWidget* proprietaire)
    : QToolBar(proprietaire),
      JeuCouleursBarre(JeuCouleursPredefini(u"NEUTRE"_qs)),
      CouleurFondBarre(CouleurFondPanneau()) {
  AppliquerStyleStandard(this, kStyleElementsAucun);
  setFont(QApplication::font("QMenu"));
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The field already has this colour; the call is needed to apply it to the widget through
  // Rafraichir.
  SetColor(CouleurFondPanneau());
}

void TOvToolBar::SetColor(TColor couleur) {
  CouleurFondBarre = couleur;
  Rafraichir();
}

void TOvToolBar::AppliquerCouleursBarreTitre(bool active) {
  const TCouleursBarreTitre couleurs = CouleursBarreTitre(active);
  // Stored before SetColor, whose refresh then covers both colours. Assigning CouleurTexteBarre
  // directly repaints nothing until Rafraichir is called.
  CouleurTexteBarre = couleurs.Texte;
  SetColor(couleurs.Fond);
}

void TOvToolBar::Rafraichir() {
  AppliquerCouleurFond(this, CouleurFondBarre);
  update();
  for (QToolButton* bouton : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) bouton->update();
}

TEtatBoutonBarre TOvToolBar::EtatBouton(const QToolButton* bouton) {
  // The values fill Hot, Selected and Enabled by position. A checked button counts as selected, so
  // it keeps the pressed look after the mouse is released.
  return {bouton->underMouse() || bouton->testAttribute(Qt::WA_UnderMouse), bouton->isDown() || bouton->isChecked(),
          bouton->isEnabled()};
}

bool TOvToolBar::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ChildAdded) {
    // Each button of the bar is painted by the bar.
    QObject* enfant = static_cast<QChildEvent*>(evenement)->child();
    // The child may still be under construction when this event arrives, so only its being a
    // widget is tested here; eventFilter finds out later whether it is a QToolButton.
    if (enfant->isWidgetType()) enfant->installEventFilter(this);
  }
  return QToolBar::event(evenement);
}

bool TOvToolBar::eventFilter(QObject* objet, QEvent* evenement) {
  auto* bouton = qobject_cast<QToolButton*>(objet);
  // Buttons whose name starts with "qt_", the prefix Qt gives its internal widgets, keep their
  // normal painting, as does a button since moved to another parent.
  if (bouton && bouton->parentWidget() == this && !bouton->objectName().startsWith(u"qt_"_qs)) {
    switch (evenement->type()) {
      // Returning true stops the event, so the button's own painting does not draw over this one.
      // Enter and Leave only request a repaint and are passed on.
      case QEvent::Paint: PeindreBouton(bouton); return true;
      case QEvent::Enter:
      case QEvent::Leave: bouton->update(); break;
      default: break;
    }
  }
  return QToolBar::eventFilter(objet, evenement);
}

void TOvToolBar::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(CouleurFondBarre));
}

void TOvToolBar::PeindreBouton(QToolButton* bouton) {
  const TCouleursBoutonBarre couleurs =
      CouleursBoutonBarre(EtatBouton(bouton), JeuCouleursBarre, CouleurFondBarre, CouleurTexteBarre);
  // The button's column: from the bar's top to its bottom.
  const QRect colonne(0, -bouton->y(), bouton->width(), height());
  QPainter peintre(bouton);
  peintre.fillRect(colonne, CouleurQt(couleurs.Fond));
  // The bar's font is used, so a font set on a single button has no effect on its caption.
  peintre.setFont(font());
  peintre.setPen(CouleurQt(couleurs.Texte));
  peintre.drawText(colonne, Qt::AlignCenter | Qt::TextSingleLine, bouton->text());
}

}  // namespace orvane
