// The indeterminate gauge of the wait screens: a picture that slides over
// the gauge's background, step after step, on a timer of the GUI thread.
// The picture's transparent colour (magenta by default) lets the
// background through; with ChangeCouleurPicture its other pixels take
// Couleur. Freeing the gauge stops its animation.
//
//   auto* gauge = new TOvGaugeInfinie(fiche);
//   gauge->SetCouleur(CouleurLien());
//   gauge->SetStartAuto(true);   // runs while shown
//
// Main thread only.
#pragma once

#include "application/couleur.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace orvane {

class TOvGaugeInfinie : public QWidget {
 public:
  explicit TOvGaugeInfinie(QWidget* parent = nullptr);
  ~TOvGaugeInfinie() override;

  // Runs while shown.
  void SetStartAuto(bool startAuto);
  bool StartAuto() const { return FStartAuto; }
  void SetCouleurFond(TColor couleur);
  TColor CouleurFond() const { return FCouleurFond; }
  // The number of steps of a crossing.
  void SetNbImage(int32_t nombre);
  int32_t NbImage() const { return FNbImage; }
  void SetChangeCouleurPicture(bool changer);
  bool ChangeCouleurPicture() const { return FChangeCouleur; }
  void SetCouleur(TColor couleur);
  TColor Couleur() const { return FCouleur; }
  void SetCouleurTransparente(TColor couleur);
  TColor CouleurTransparente() const { return FCouleurTransparente; }

  void Demarrer();
  void Arreter();
  bool EnCours() const { return FMinuterie.isActive(); }
  // The next step (as the timer does).
  void Avancer();
  int32_t Etape() const { return FEtape; }
  // The picture as painted: transparent colour removed, recoloured.
  const QImage& Picture() const { return FPicture; }
  // Where the picture is at that step in a gauge of that width.
  static int32_t PositionImage(int32_t etape, int32_t nbImage, int32_t largeurGauge, int32_t largeurImage);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  void PreparerPicture();
  QTimer FMinuterie;
  QImage FPicture;
  bool FStartAuto = false;
  bool FChangeCouleur = false;
  int32_t FNbImage = 40;
  int32_t FEtape = 0;
  TColor FCouleurFond = clBtnFace;
  TColor FCouleur = clHighlight;
  TColor FCouleurTransparente = clFuchsia;
};

}  // namespace orvane
