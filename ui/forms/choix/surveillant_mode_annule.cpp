/*
 * Filters the whole application's events while armed and calls the cancel callback when a pop-up
 * or modal window shows; the event itself always goes on to its target.
 */
#include "ui/forms/choix/surveillant_mode_annule.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace orvane {

TSurveillantModeAnnule::TSurveillantModeAnnule(QWidget* surveille, std::function<void()> annuler)
    : QObject(surveille), FSurveille(surveille), FAnnuler(std::move(annuler)) {}

// Takes the filter off the application if it is still armed.
TSurveillantModeAnnule::~TSurveillantModeAnnule() { Armer(false); }

void TSurveillantModeAnnule::Armer(bool arme) {
  // Asking for the current state changes nothing, so the filter is installed once however often
  // the pop-up arms it.
  if (arme == FArme || !qApp) return;
  FArme = arme;
  if (arme)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool TSurveillantModeAnnule::AnnuleLeMode(const QWidget* fenetre) {
  return fenetre && fenetre->isWindow() && (fenetre->windowType() == Qt::Popup || fenetre->isModal());
}

bool TSurveillantModeAnnule::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() != QEvent::Show || !objet->isWidgetType()) return false;
  const auto* fenetre = static_cast<QWidget*>(objet);
  if (!AnnuleLeMode(fenetre) || !FSurveille) return false;
  if (fenetre == FSurveille || FSurveille->isAncestorOf(fenetre)) return false;
  if (FAnnuler) FAnnuler();
  return false;
}

}  // namespace orvane
