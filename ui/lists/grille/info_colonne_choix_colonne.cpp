/*
 * Draws one line of the column chooser's lists and works out its colours, cumul level and layout.
 * DessinerCellule turns the grid row into a line, asks the chooser for the column name there, then
 * looks its descriptor up by that name. It paints the background and the picture or glyph, then
 * the short caption itself or hands the remaining rectangle to DessinerLibelle. The free functions
 * decide colour, level and layout from their arguments alone, without grid or chooser. Nothing
 * about a line is kept between draws; only the level pictures are, once loaded.
 */
#include "ui/lists/grille/info_colonne_choix_colonne.h"

#include "application/skin/gestion_cache_images.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/lists/grille/orvane_liste.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr TColor kGris = CouleurRGB(0x808080);
constexpr TColor kRouge = CouleurRGB(0xFF0000);
constexpr TColor kNoir = CouleurRGB(0x000000);

}  // namespace

// The test order matters only when both flags are set: a column both Cachee and ToujoursVisible
// has a grey short caption and a red long one.
TColor CouleurLibelleCourtChoix(const TypeDescriptifColonne& descriptif) {
  if (descriptif.Cachee) return kGris;
  return descriptif.ToujoursVisible ? kRouge : kNoir;
}

TColor CouleurLibelleLongChoix(const TypeDescriptifColonne& descriptif) {
  if (descriptif.ToujoursVisible) return kRouge;
  return descriptif.Cachee ? kGris : kNoir;
}

int32_t NiveauCumulChoix(const QString& nom, int32_t ligne, const QStringList& cumulees, bool modeCumulee,
                         int32_t nombreCumuls) {
  const qsizetype position = cumulees.indexOf(nom);
  if (position < 0) return 0;
  if (modeCumulee) return static_cast<int32_t>(position) + 1;
  if (nombreCumuls >= ligne && ligne <= cumulees.size()) return ligne;
  return 0;
}

QString NomImageNiveauCumul(int32_t niveau) {
  if (niveau < 1 || niveau > kNiveauImageMax) return {};
  if (niveau == kNiveauImageMax) return u"CumulSans"_qs;
  return u"DeployerPourListe"_qs + QString::number(niveau);
}

TDispositionLibelleChoix DispositionLibelleChoix(const TypeDescriptifColonne& descriptif, int32_t niveau,
                                                 bool avecCumuls) {
  TDispositionLibelleChoix disposition;
  // Set before the early return, so a level from 1 to 10 keeps its picture name even when no
  // symbol or indent applies.
  disposition.ImageNiveau = NomImageNiveauCumul(niveau);
  if (!avecCumuls || descriptif.FixedRight) return disposition;
  if (descriptif.Cumulable)
    disposition.Symbole = niveau > 0 ? TSymboleCumul::Sigma : TSymboleCumul::SigmaInactif;
  else
    disposition.Indente = true;
  return disposition;
}

TInfoColonneChoixColonne::TInfoColonneChoixColonne(IFicheCPChoixColonne* fiche, TypeListeSelection zone,
                                                   const QString& nom, const QString& titre, int32_t largeur)
    : FZone(zone), FFicheCPChoixColonne(fiche) {
  FImgCouleur = ImageDuCache(u"PaletteDesCouleurs"_qs);
  FImageSigma = ImageDuCache(u"Sigma"_qs);
  FImageSigmaInactif = ImageDuCache(u"SigmaInactif"_qs);
  CreateTitre(nom, titre, titre, largeur, QString(), false, nullptr);
}

// Defined here because destroying the unique_ptr array needs the complete TOvPngImage, which the
// header only forward-declares.
TInfoColonneChoixColonne::~TInfoColonneChoixColonne() = default;

const TOvPngImage* TInfoColonneChoixColonne::ImageNiveau(int32_t niveau) const {
  if (niveau < 1 || niveau > kNiveauImageMax) return nullptr;
  return FImageDeployer[static_cast<size_t>(niveau - 1)].get();
}

// The level indexes the array unchecked, so it must be 1 to 10. DessinerLibelle ensures this by
// calling only when the picture name is not empty.
const TGraphic* TInfoColonneChoixColonne::ImageNiveauChargee(int32_t niveau) {
  std::unique_ptr<TOvPngImage>& image = FImageDeployer[static_cast<size_t>(niveau - 1)];
  if (!image) {
    image = std::make_unique<TOvPngImage>(ChargerPNGRessource(NomImageNiveauCumul(niveau)));
    // A strip of the six states: the first one; a single picture stays whole.
    const QImage& entiere = image->Image();
    // A 96 x 16 picture passes (96 >= 6 * 16) and is cut to its left 16 x 16; a 32 x 32 one stays
    // whole. The height test keeps out an empty image, for which 0 >= 0 would hold.
    if (entiere.height() > 0 && entiere.width() >= 6 * entiere.height())
      image->SetImage(entiere.copy(0, 0, entiere.width() / 6, entiere.height()));
  }
  return image.get();
}

void TInfoColonneChoixColonne::DessinerCellule(int32_t /*col*/, int32_t row, const QRect& rectangle,
                                               TListVelmoDrawState etat) {
  TOrvaneListe* grille = Liste();
  if (!grille || !FFicheCPChoixColonne) return;
  const int32_t ligne = grille->LigneDeRow(row);
  const QString nom = FFicheCPChoixColonne->GetNomColonne(FZone, ligne);
  const auto& descriptifs = FFicheCPChoixColonne->GetDescriptifsParNom();
  const auto trouve = descriptifs.constFind(nom);
  if (trouve == descriptifs.cend()) return;
  const TypeDescriptifColonne& d = *trouve;
  etat |= gdNotEditable;
  // Fills the whole cell first, because the captions below draw only in what the picture leaves of
  // it.
  grille->FillStdCell(rectangle, etat);
  QRect r = rectangle;
  if (d.Image) {
    const TGraphic image(*d.Image);
    const TRectsImageCellule rects = grille->DrawPicCell(r, &image, etat, kAlignementGauche, kAlignementCentre,
                                                         QString(), kAlignementGauche, 0, clNone, bsSolid);
    // QRect::right() is the last pixel inside, so the caption starts one further: a picture ending
    // at 15 puts it at 16. The right edge stays put and the width shrinks.
    r.setLeft(rects.Image.right() + 1);
  } else if (d.InfoOrvaFont.Initialized()) {
    const TRectsImageCellule rects =
        grille->DrawOrvaFontCell(r, d.InfoOrvaFont, etat, kAlignementGauche, kAlignementCentre, QString(),
                                 kAlignementGauche, 0, clNone, bsSolid);
    r.setLeft(rects.Image.right() + 1);
  }
  // The column's own name chooses the caption; under another name only the background and the
  // picture or glyph appear.
  if (Nom == u"1"_qs) {
    if (d.FixedRight) {
      grille->DrawTotalCell(r, d.LibelleCourt, etat, kAlignementDroite, tsDarkTotal, fsBold);
    } else if (!d.AvecImgPaletteCouleur) {
      // Bold follows membership of the cumulated list alone, whereas the long caption needs a
      // level above 0. A cumulated column beyond the chosen count can thus be bold here and plain
      // there.
      const bool cumulee = FFicheCPChoixColonne->GetColonnesCumulees().contains(d.Nom);
      grille->DrawStdCell(r, d.LibelleCourt, etat, kAlignementGauche, cumulee ? fsBold : 0, CouleurLibelleCourtChoix(d),
                          bsSolid, kAlignementHaut);
    }
  } else if (Nom == u"2"_qs) {
    DessinerLibelle(etat, ligne, r, nom);
  }
}

void TInfoColonneChoixColonne::DessinerLibelle(TListVelmoDrawState etat, int32_t ligne, QRect rectangle,
                                               const QString& nom) {
  TOrvaneListe* grille = Liste();
  if (!grille || !FFicheCPChoixColonne) return;
  const auto& descriptifs = FFicheCPChoixColonne->GetDescriptifsParNom();
  const auto trouve = descriptifs.constFind(nom);
  if (trouve == descriptifs.cend()) return;
  const TypeDescriptifColonne& d = *trouve;
  const int32_t niveau =
      NiveauCumulChoix(nom, ligne, FFicheCPChoixColonne->GetColonnesCumulees(), FFicheCPChoixColonne->GetModeCumulee(),
                       FFicheCPChoixColonne->GetNombreCumuls());
  const bool avecCumuls = FFicheCPChoixColonne->GetNombreCumulsMax() > 0;
  const TDispositionLibelleChoix disposition = DispositionLibelleChoix(d, niveau, avecCumuls);
  // The symbol's room, the same for every line.
  const TGraphic* symbole = niveau > 0 ? FImageSigma : FImageSigmaInactif;
  const TColor couleur = CouleurLibelleLongChoix(d);

  // DessinerCellule has already drawn the picture or glyph and moved the left edge past it, so
  // palette and swatch serve only columns with neither.
  if (!d.Image && !d.InfoOrvaFont.Initialized()) {
    if (d.AvecImgPaletteCouleur) {
      const TRectsImageCellule rects =
          grille->DrawPicCell(rectangle, FImgCouleur, etat, kAlignementGauche, kAlignementCentre, QString(),
                              kAlignementGauche, 0, clNone, bsSolid);
      rectangle.setLeft(rects.Image.right() + 1);
    } else if (d.Couleur != clNone) {
      const int32_t cote = grille->DefaultRowHeight();
      // A square as high as a default row, centred vertically: with a default of 20 in a cell 30
      // high it starts 5 below the top. The inset of 2 then leaves 16 x 16 for the swatch.
      const QRect carre(rectangle.left(), rectangle.top() + (rectangle.height() - cote) / 2, cote, cote);
      TCanvas canvas = grille->CanvasDessin();
      if (canvas.HandleAllocated()) {
        canvas.SetBrushStyle(bsSolid);
        canvas.SetBrushColor(CouleurQt(d.Couleur));
        canvas.SetPenStyle(psSolid);
        canvas.SetPenColor(Qt::black);
        canvas.Rectangle(carre.adjusted(2, 2, -2, -2));
      }
      // Moved even when the canvas has no handle, so the caption's place doesn't depend on the
      // swatch being painted.
      rectangle.setLeft(carre.right() + 1 + grille->MargeCellule());
    }
  }

  if (d.FixedRight) {
    grille->DrawTotalCell(rectangle, d.LibelleLong, etat, kAlignementDroite, tsDarkTotal, fsBold);
  } else if (d.Cumulable) {
    // The symbol is Aucun here only when the chooser offers no cumul levels, since fixed right
    // columns took the branch above; the caption then gets no picture.
    grille->DrawPicCell(rectangle, disposition.Symbole == TSymboleCumul::Aucun ? nullptr : symbole, etat,
                        kAlignementGauche, kAlignementCentre, d.LibelleLong, kAlignementGauche, niveau > 0 ? fsBold : 0,
                        couleur, bsSolid);
  } else {
    if (disposition.Indente && symbole) rectangle.setLeft(rectangle.left() + symbole->Largeur());
    grille->DrawStdCell(rectangle, d.LibelleLong, etat, kAlignementGauche, 0, couleur, bsSolid, kAlignementHaut);
  }

  // Drawn last, so it lies over a long caption reaching the right end. The earlier steps moved
  // only the left edge: with right() at 179 and a height of 20, the square covers 160 to 179.
  if (!disposition.ImageNiveau.isEmpty()) {
    const int32_t cote = rectangle.height();
    const QRect carre(rectangle.right() + 1 - cote, rectangle.top(), cote, cote);
    grille->DrawPicCell(carre, ImageNiveauChargee(niveau), etat, kAlignementDroite, kAlignementCentre, QString(),
                        kAlignementGauche, 0, clNone, bsClear);
  }
}

}  // namespace orvane
