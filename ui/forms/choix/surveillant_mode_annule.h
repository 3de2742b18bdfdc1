// What cancels the mode of a pop-up that never takes the focus: a menu or
// another pop-up window, or a modal window, shown anywhere in the
// application while the watch is armed. The pop-up arms it when it shows
// and disarms it when it hides.
//
//   auto* surveillant = new TSurveillantModeAnnule(liste, [liste] { liste->hide(); });
//   surveillant->Armer(true);
//
// Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace orvane {

class TSurveillantModeAnnule : public QObject {
 public:
  // Owned by the watched pop-up; windows of its own never cancel it.
  TSurveillantModeAnnule(QWidget* surveille, std::function<void()> annuler);
  ~TSurveillantModeAnnule() override;
  void Armer(bool arme);
  bool Arme() const { return FArme; }
  // Whether showing that window cancels the mode of a pop-up.
  static bool AnnuleLeMode(const QWidget* fenetre);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  QPointer<QWidget> FSurveille;
  std::function<void()> FAnnuler;
  bool FArme = false;
};

}  // namespace orvane
