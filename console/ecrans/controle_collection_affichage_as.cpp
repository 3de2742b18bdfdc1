/*
 * Draws and lays out a vertical bar of page tabs and reports which page to show when a tab is
 * activated. The bar's constructor installs a factory, so the tabs it builds are TGraphicOngletAS.
 * A tab gets its pictures by name through a cache shared by the whole process, picks one by its
 * state, and derives both its caption rectangle and its extent from a single geometry function.
 * Activation runs the inherited work first, then the handler, then a new layout.
 */
#include "console/ecrans/controle_collection_affichage_as.h"

#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace orvane {

namespace {

// The corner diameter of the current and hot backgrounds, at 96 DPI.
constexpr int32_t kDiametreCoinsOnglet = 8;

// Adds a tenth and drops the fraction: 16 gives 17.6, so 17. Used on the width, the extra tenth is
// the gap between picture and caption.
int32_t Tronquer11(int32_t taille) { return static_cast<int32_t>(std::trunc(1.1 * taille)); }

}  // namespace

// For a 32 x 32 picture, a "0" 13 high and a tab 200 wide, the caption starts at 35, is 165 wide
// and 39 high, and the extent is max(35, 39) = 39. With a 48 x 48 picture the picture decides the
// extent: 52.
TGeometrieOngletAS GeometrieOngletAS(const QSize& image, int32_t hauteurZero, int32_t largeurOnglet) {
  // A default QSize is -1 x -1 and not valid; it counts as no picture, which puts the caption at x
  // = 0.
  const int32_t largeurImage = image.isValid() ? image.width() : 0;
  const int32_t hauteurImage = image.isValid() ? image.height() : 0;
  const int32_t gauche = Tronquer11(largeurImage);
  const int32_t hauteur = 3 * hauteurZero;
  TGeometrieOngletAS g;
  // A tab narrower than its picture gets a caption of width 0, not a negative one.
  g.RectangleTexte = QRect(gauche, 0, std::max(largeurOnglet - gauche, 0), hauteur);
  g.Etendue = std::max(Tronquer11(hauteurImage), hauteur);
  return g;
}

const std::array<TOvPngImage, kNombreEtatsImagesOnglet>& ImagesOngletAS(const QString& nomRessource) {
  // Entries are not removed, and a std::map does not move its elements on insertion, so the
  // references handed out stay valid as other names are added.
  static std::map<QString, std::array<TOvPngImage, kNombreEtatsImagesOnglet>> cache;
  auto it = cache.find(nomRessource);
  if (it != cache.end()) return it->second;
  std::array<TOvPngImage, kNombreEtatsImagesOnglet> images;
  TOvPngImage complet;
  // A name that fails to load is cached like the others, with three empty pictures, so it is not
  // tried again.
  if (!nomRessource.isEmpty() && complet.LoadFromResourceNameNoDPI(nomRessource)) {
    for (int32_t etat = 0; etat < kNombreEtatsImagesOnglet; ++etat) {
      TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(images[static_cast<size_t>(etat)], complet, etat,
                                                              kNombreEtatsImagesOnglet);
    }
  }
  return cache.emplace(nomRessource, std::move(images)).first->second;
}

TGraphicOngletAS::TGraphicOngletAS(TOvControleCollectionAffichage* controle, TObjetAffichage* objet)
    : TGraphicTab(controle, objet) {}

const std::array<TOvPngImage, kNombreEtatsImagesOnglet>& TGraphicOngletAS::Images() const {
  // An object that is not a TOngletAS takes the empty name and so gets the empty pictures, which
  // DessinerImage skips.
  const auto* onglet = dynamic_cast<const TOngletAS*>(ObjetAffichage());
  return ImagesOngletAS(onglet ? onglet->NomImages() : QString());
}

const TOvPngImage& TGraphicOngletAS::ImageEtat() const {
  const auto& images = Images();
  // Tested first, so a disabled tab or bar shows picture 1 even when the tab is current or under
  // the mouse.
  if (!Active() || !Controle()->Active()) return images[1];
  return EstCourant() || Survol() ? images[2] : images[0];
}

// Measures picture 0 whatever the state, so the caption does not shift when the tab becomes
// current, hot or disabled.
TGeometrieOngletAS TGraphicOngletAS::Geometrie() const {
  const TOvPngImage& normale = Images()[0];
  const QSize image = normale.Vide() ? QSize(0, 0) : QSize(normale.Largeur(), normale.Hauteur());
  // The height of "0" as a canvas gives it: the font's line height, so that
  // the caption rectangle holds three lines of the caption.
  return GeometrieOngletAS(image, MesuresPolice(Police()).Hauteur, Largeur());
}

void TGraphicOngletAS::DessinerTexte(QPainter& peintre) {
  peintre.setBrush(Qt::NoBrush);
  DessinerTexteCentreVerticalement(peintre, RectangleTexte(), Texte(), kAlignementGauche);
}

bool TGraphicOngletAS::Reselectionnable() { return true; }

void TGraphicOngletAS::DessinerSeparateur(QPainter&) {}

void TGraphicOngletAS::DessinerFondArrondi(QPainter& peintre, TColor couleur) {
  // The rounded shape leaves its corners uncovered; this fill gives them the panel colour in place
  // of what was painted there before.
  peintre.fillRect(Zone(), CouleurQt(CouleurFondPanneau()));
  peintre.setBrush(CouleurQt(couleur));
  // The pen takes the brush's colour so that no outline of another colour surrounds the shape.
  peintre.setPen(CouleurQt(couleur));
  RemplirRectDemiArrondi(peintre, Zone(), kCoteGauche, kDiametreCoinsOnglet, 0);
  DessinerImage(peintre);
}

void TGraphicOngletAS::DessinerFondCourant(QPainter& peintre) {
  DessinerFondArrondi(peintre, Controle()->JeuCouleurs().CouleurFoncee);
}

void TGraphicOngletAS::DessinerFondSurvol(QPainter& peintre) {
  DessinerFondArrondi(peintre, Controle()->JeuCouleurs().CouleurClaire);
}

void TGraphicOngletAS::DessinerFond(QPainter& peintre) {
  peintre.fillRect(Zone(), CouleurQt(CouleurFondPanneau()));
  DessinerImage(peintre);
}

void TGraphicOngletAS::DessinerImage(QPainter& peintre) {
  const TOvPngImage& image = ImageEtat();
  if (image.Vide()) return;
  DessinerImageDansRectangle(peintre, image, Zone(), kAlignementGauche, kAlignementCentre);
}

// Starts from the family name alone, so bold, italic or a size set on the widget's font do not
// carry over. The pen set here is the caption's colour, as DessinerTexte sets only the brush.
void TGraphicOngletAS::AppliquerPolice(QPainter& peintre) {
  QFont police(font().family());
  police.setPointSize(kTaillePoliceOnglet);
  peintre.setFont(PoliceADPI(police, CurrentPPI(Controle())));
  peintre.setPen(EstCourant() ? QColor(255, 255, 255) : CouleurTexteOnglet());
}

QRect TGraphicOngletAS::RectangleTexte() { return Geometrie().RectangleTexte; }

// The extent comes from heights alone, and the label mode is ignored.
int32_t TGraphicOngletAS::LargeurNecessaire(uint8_t) { return Geometrie().Etendue; }

TOvControleCollectionAffichageAS::TOvControleCollectionAffichageAS(QWidget* parent)
    : TOvControleCollectionAffichage(parent) {
  SetFabriqueOnglet([](TOvControleCollectionAffichage* controle, TObjetAffichage* objet) -> TGraphicTab* {
    return new TGraphicOngletAS(controle, objet);
  });
  SetOrientation(OGT_Vertical);
}

// The tab must not be null. The handler is called whether or not the activation is the initial
// one, as that flag only goes to the inherited method.
void TOvControleCollectionAffichageAS::ApresActivation(TGraphicTab* onglet, bool initiale) {
  TOvControleCollectionAffichage::ApresActivation(onglet, initiale);
  update();
  TObjetAffichage* objet = onglet->ObjetAffichage();
  TObjetAffichage* aAfficher = objet;
  // A page with visible sub-pages gives way to its current sub-page; with none visible, the page
  // itself is shown.
  if (TCollectionAffichage* sous = objet->SousCollection(); sous && sous->NombreVisibles() > 0) {
    aAfficher = sous->ObjetAffichageCourant();
  }
  // The cast gives null when the object is not a TAffichageAS, so a handler must accept a null
  // page.
  if (OnChangementAffichageAS) OnChangementAffichageAS(this, dynamic_cast<TAffichageAS*>(aAfficher));
  Arranger();
}

}  // namespace orvane
