/*
 * Paints the top band of a main screen in colours handed in by the owner. The strip is one flat
 * rectangle that passes mouse presses to its window, which does the dragging. The button takes its
 * font, caption and height when it receives a parent, then draws itself from its face colour, two
 * text colours and the base class's state.
 */
#include "ui/forms/fiches/look_ecrans_principaux.h"

#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/fiches/fenetre_principale_commune.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace orvane {

TBorderPanel::TBorderPanel(TOvFenetrePrincipaleCommune* fenetre)
    : TOvSkinPanel(fenetre), FFenetre(fenetre), FCouleur(CouleurRGB(0x4B4B4B)) {
  setObjectName(u"BorderPanel"_qs);
  setFixedHeight(MettreAEchelle(kHauteurBorderPanel));
}

void TBorderPanel::SetCouleur(TColor couleur) {
  if (couleur == FCouleur) return;
  FCouleur = couleur;
  update();
}

void TBorderPanel::mousePressEvent(QMouseEvent* evenement) {
  if (FFenetre) FFenetre->DeplacerFenetreAvecSouris(evenement->button(), evenement->globalPosition());
  TOvSkinPanel::mousePressEvent(evenement);
}

void TBorderPanel::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(QRect(0, 0, width(), height()), CouleurQt(FCouleur));
}

TBoutonSansImageEcranPrincipaux::TBoutonSansImageEcranPrincipaux(QWidget* proprietaire, const QString& libelle,
                                                                 TColor couleur, TColor couleurTexteActive,
                                                                 TColor couleurTexte)
    : TOvFlatBoutonImage(nullptr),
      FCouleurTexteActive(couleurTexteActive),
      FCouleurTexte(couleurTexte),
      FLibelle(libelle) {
  SetFaceColor(couleur);
  setFocusPolicy(Qt::NoFocus);
  SetDrawButtonFace(true);
  SetFaceStyle(fsRounded);
  SetCaptionLayout(ftlRight);
  SetCaptionLineCount(1);
  setText(libelle);
  // Set last, so that the ParentChange event reaches this class's event() once FLibelle is filled
  // and SurNouveauParent can use it. Given to the base constructor, the parent would arrive before
  // this class's part exists and the setup would be missed.
  if (proprietaire) setParent(proprietaire);
}

void TBoutonSansImageEcranPrincipaux::SetCouleurs(TColor couleur, TColor couleurTexteActive, TColor couleurTexte) {
  SetFaceColor(couleur);
  FCouleurTexteActive = couleurTexteActive;
  FCouleurTexte = couleurTexte;
  update();
}

TColor TBoutonSansImageEcranPrincipaux::CouleurTexteEtat() const {
  return (EtatBouton() & kEtatsEnSurbrillance) ? FCouleurTexteActive : FCouleurTexte;
}

void TBoutonSansImageEcranPrincipaux::SurNouveauParent() {
  setFont(PoliceTahoma(kTaillePoliceBoutonsBande, true));
  SetCaption(FLibelle);
  SetAutoSize(false);
  if (QWidget* parent = parentWidget()) {
    // A parent 24 pixels high gives 20; one of 4 pixels or less leaves the height alone. A later
    // resize of the parent does not come through here.
    const int32_t hauteur = parent->height() - 4;
    if (hauteur > 0) setFixedHeight(hauteur);
  }
  updateGeometry();
}

QSize TBoutonSansImageEcranPrincipaux::sizeHint() const {
  const int32_t marges = 2 * MettreAEchelle(12);
  return {QFontMetrics(font()).horizontalAdvance(FLibelle) + marges, height()};
}

bool TBoutonSansImageEcranPrincipaux::event(QEvent* evenement) {
  const bool resultat = TOvFlatBoutonImage::event(evenement);
  if (evenement->type() == QEvent::ParentChange && parentWidget()) SurNouveauParent();
  return resultat;
}

void TBoutonSansImageEcranPrincipaux::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  const QRect client = rect();
  canvas.SetBrushColor(CouleurQt(FaceColor()));
  canvas.SetPenColor(CouleurQt(FaceColor()));
  // The face colour must go first: it stays visible in the corners that the rounded white shape
  // leaves uncovered.
  canvas.FillRect(client);
  canvas.SetBrushColor(Qt::white);
  canvas.SetPenColor(Qt::white);
  DessinerRectArrondi(canvas, client, 0, 14);
  canvas.SetBrushStyle(bsClear);
  canvas.SetFont(font());
  canvas.SetFontColor(CouleurQt(CouleurTexteEtat()));
  DessinerTexteCentreVerticalement(canvas, client, Caption(), kAlignementCentre);
}

}  // namespace orvane
