// The indeterminate gauge: a progress bar without progress. A row of
// NbImage pictures (or, without picture, squares in Couleur) slides from
// left to right through a framed box, one pixel per frame at 96 DPI, and
// enters again from the left once it has left on the right. A frame comes
// every 10 ms from a timer of the main loop; the console keeps long work off
// that loop, and the row pauses whenever the main thread is blocked.
//
//   auto* gauge = new TOvGaugeInfinie(fiche);
//   gauge->SetChangeCouleurPicture(true);
//   gauge->SetCouleur(CouleurLien());   // the picture recoloured
//   gauge->SetStartAuto(true);          // runs while shown
//
// Started (Demarrer) and stopped (Arreter) are two states, so a second start
// or stop does nothing. A started gauge only ticks while shown; with
// StartAuto, showing starts it and hiding stops it. Stopped, it shows a
// still empty box. Main thread only.
#pragma once

#include "application/skin/couleur.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace orvane {

// Where the row is: the pure geometry of the animation.
struct TGeometrieGaugeInfinie {
  int32_t Marge = 0;   // margin around the row and gap between pictures
  int32_t Cote = 0;    // side of a picture or square (height - 2 margins)
  int32_t Pas = 1;     // pixels per frame (half the margin, at least 1)
  int32_t Depart = 0;  // the row's left before it enters: just out of the box on the left
  int32_t Fin = 0;     // the left at which the row enters again
  int32_t NbImage = 1;

  // NbImage below 1 counts as 1.
  static TGeometrieGaugeInfinie Calculer(int32_t largeur, int32_t hauteur, int32_t nbImage, int32_t marge);
  // The frames of one crossing (at least 1).
  int32_t ImagesParTraversee() const;
  // The row's left, relative to the box's inner area, as frame n (counted
  // from 1 since the start) draws it; Depart before the first frame.
  int32_t PositionImage(int64_t numero) const;
  // Whether a row is drawn at all (a side below 1 leaves the box empty).
  bool AvecRangee() const { return Cote >= 1; }
};

class TOvGaugeInfinie : public QWidget {
 public:
  static constexpr int32_t kIntervalleImage = 10;  // ms

  explicit TOvGaugeInfinie(QWidget* parent = nullptr);
  ~TOvGaugeInfinie() override;

  // Starts while shown, stops when hidden; storing it changes nothing else.
  void SetStartAuto(bool startAuto) { FStartAuto = startAuto; }
  bool StartAuto() const { return FStartAuto; }
  void SetCouleurFond(TColor couleur);
  TColor CouleurFond() const { return FCouleurFond; }
  // How many pictures or squares move together, 1 or more.
  void SetNbImage(int32_t nombre);
  int32_t NbImage() const { return FNbImage; }
  // Changed, it recolours the picture to Couleur, whichever the new value.
  void SetChangeCouleurPicture(bool changer);
  bool ChangeCouleurPicture() const { return FChangeCouleurPicture; }
  // The squares' colour, and the picture's with ChangeCouleurPicture.
  void SetCouleur(TColor couleur);
  TColor Couleur() const { return FCouleur; }
  // The picture's colour that lets the box show through (magenta).
  void SetCouleurTransparente(TColor couleur);
  TColor CouleurTransparente() const { return FCouleurTransparente; }

  // The picture, its transparent areas in the transparent colour; an empty
  // picture gives squares instead.
  const QImage& Picture() const { return FPicture; }
  void SetPicture(const QImage& picture);
  // The picture repeated NbImage times, Cote high, gaps white, transparent
  // areas with alpha 0; null while the picture is empty.
  const QImage& Bande() const { return FBande; }

  void Demarrer();
  void Arreter();
  bool EnCours() const { return FDemarre; }
  // Whether the frame timer runs now (started and shown).
  bool MinuterieActive() const { return FMinuterie.isActive(); }
  // One frame, as the timer runs it: the row moves on and the box's inner
  // area repaints.
  void Avancer();
  // Frames since the start (0 while stopped).
  int64_t NumeroImage() const { return FNumeroImage; }
  TGeometrieGaugeInfinie Geometrie() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void Recolorer();
  void ConstruireBande();
  void SuivreVisibilite();

  QTimer FMinuterie;
  QImage FPicture;
  QImage FBande;
  bool FStartAuto = false;
  bool FChangeCouleurPicture = false;
  bool FDemarre = false;
  int32_t FNbImage = 3;
  int64_t FNumeroImage = 0;
  TColor FCouleurFond = clWhite;
  TColor FCouleur = clRed;
  TColor FCouleurTransparente = clFuchsia;
};

}  // namespace orvane
