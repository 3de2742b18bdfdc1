/*
 * Carries a report's page and content settings to and from a property tree, and turns font sizes
 * and margins into pixels or millimetres. In each class LireProps and EcrireProps work on the same
 * keys, so a key has to change in both; a font whose sub-tree is missing stays as it was. Pixel
 * results come from the converter current at the moment of the call, so the same setting can give
 * different pixels from one device to another. Values read from a tree are bounded or checked
 * where they become a zoom or an enumeration.
 */
#include "printing/mise_en_page/options_rapport.h"

#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvane::impression {

namespace {

// The current converter; without one, a manual one (600 pixels per inch).
const TConvertisseurUnitesImp& Convertisseur() {
  if (const TConvertisseurUnitesImp* courant = ConvertisseurCourant()) return *courant;
  static const TConvertisseurUnitesImp manuel(ghcManuel);
  return manuel;
}

constexpr double kPoucesParCentimetre = 0.3937007874015748;

// The lines of a text, split at CR LF, LF or CR; a final line break ends the last line.
QStringList Lignes(const QString& texte) {
  // CR LF comes first among the alternatives so that it counts as one break; with CR alone tried
  // first, it would leave an empty line between the two characters.
  static const QRegularExpression fins(u"\r\n|\n|\r"_qs);
  QStringList lignes = texte.split(fins);
  // Only one empty last entry is removed: a text of "a", LF, LF keeps "a" and one empty line, and
  // an empty text gives an empty list.
  if (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
  return lignes;
}

void LireBooleen(TProprietes& props, const QString& cle, bool& valeur) { props.Lier(cle, valeur, TProprietes::sLire); }

void EcrireBooleen(TProprietes& props, const QString& cle, bool valeur) {
  props.Ajouter(cle, TProprietes::TypeValeurProp(valeur));
}

}  // namespace

TProprietes& CreerSousArbre(TProprietes& props, const QString& cle) {
  props.Ajouter(cle, TProprietes::TypeValeurProp(new TProprietes));
  return *props.GetAvecException(cle).AsProprietes();
}

TProprietes* SousArbre(TProprietes& props, const QString& cle) {
  TProprietes::TypeValeurProp valeur;
  if (!props.Chercher(cle, valeur)) return nullptr;
  return valeur.AsProprietes();
}

int32_t TPoliceImpression::TailleSouhaiteeEnPixels(int32_t delta) const {
  // The delta is added before the conversion, in double so that the sum cannot overflow an
  // int32_t: a size of 10 with a delta of -2 converts 8.
  return Convertisseur().PicasEnPixelsY(static_cast<double>(FTailleSouhaitee) + delta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const { return Convertisseur().PicasEnPixelsY(FTailleMin); }

void TPoliceImpression::LireProps(TProprietes& props) {
  props.Lier(u"TailleSouhaitee"_qs, FTailleSouhaitee, TProprietes::sLire);
  props.Lier(u"TailleMin"_qs, FTailleMin, TProprietes::sLire);
  props.Lier(u"Nom"_qs, FNom, TProprietes::sLire);
}

void TPoliceImpression::EcrireProps(TProprietes& props) const {
  props.Ajouter(u"TailleSouhaitee"_qs, FTailleSouhaitee);
  props.Ajouter(u"TailleMin"_qs, FTailleMin);
  props.Ajouter(u"Nom"_qs, FNom);
}

int32_t TMargesBase::ValeurEnPixels(int32_t n) const {
  const double valeur = Valeur(n);
  // Even numbers are the left (0) and right (2) margins, odd ones the top (1) and bottom (3); the
  // two directions convert separately because their resolutions may differ.
  const bool horizontale = n % 2 == 0;
  switch (FUnite) {
    case impCentimetre:
      return horizontale ? Convertisseur().CentimetresEnPixelsX(valeur) : Convertisseur().CentimetresEnPixelsY(valeur);
    case impPixel: {
      // Half up; a value out of range (read from a tree) gives its bound.
      const double arrondi = std::floor(valeur + 0.5);
      // Tested before the clamp, which would let NaN through to a cast that is undefined for it.
      if (std::isnan(arrondi)) return 0;
      return static_cast<int32_t>(std::clamp(arrondi, -2147483648.0, 2147483647.0));
    }
    case impInch:
      return horizontale ? Convertisseur().InchesEnPixelsX(valeur) : Convertisseur().InchesEnPixelsY(valeur);
  }
  return 0;
}

TypeMillimetres TMarges::EnMillimetres(double dim, bool estHorizontale) const {
  switch (FUnite) {
    case impCentimetre: return dim * 10;
    // Dividing by inches per centimetre gives centimetres: 1 inch is 2.54 cm, then 25.4 mm.
    case impInch: return dim / kPoucesParCentimetre * 10;
    case impPixel: {
      const TConvertisseurUnitesImp& c = Convertisseur();
      // Ties go to even here in the default rounding mode, so 2.5 pixels count as 2 where
      // ValeurEnPixels gives 3. The pixels then pass through screen pixels to reach millimetres.
      const double arrondi = std::nearbyint(dim);
      const auto pixels = std::isnan(arrondi) ? 0 : static_cast<int32_t>(std::clamp(arrondi, -1e9, 1e9));
      return estHorizontale ? c.PixelsEcranXEnMillimetres(c.PixelsEnPixelsEcranX(pixels))
                            : c.PixelsEcranYEnMillimetres(c.PixelsEnPixelsEcranY(pixels));
    }
  }
  return 0;
}

void TMarges::SetValeurPixels(int32_t n, int32_t pixels) {
  SetValeur(n, pixels);
  // The unit covers all the margins at once, and the others are not converted: a caller sets all
  // four in pixels, or a side left at 2 cm reads as 2 pixels.
  FUnite = impPixel;
}

TOptionsRapport::TOptionsRapport() = default;

void TOptionsRapport::SetZoomApercu(TPrinterOrientation orientation, int32_t zoom) {
  // The mask keeps the index at 0 or 1. The zoom is bounded while still an int32_t, before the
  // conversion to TypeZoom.
  FZoomApercu[orientation & 1] = static_cast<TypeZoom>(std::clamp<int32_t>(zoom, kZoomMin, kZoomMax));
}

void TOptionsRapport::LireProps(TProprietes& props) {
  int32_t orientation = FOrientation;
  props.Lier(u"Orientation"_qs, orientation, TProprietes::sLire);
  // 0 is portrait and any other number landscape, so no stored value is rejected.
  FOrientation = orientation == 0 ? poPortrait : poLandscape;
  LireBooleen(props, u"Page.AvecPied"_qs, FAvecPied);
  // A missing key keeps the current footer, while a present but empty text clears it.
  if (TProprietes::TypeValeurProp pied; props.Chercher(u"Page.Pied"_qs, pied)) FPied = Lignes(pied.AsString());
  LireBooleen(props, u"Page.Entete.NomBase"_qs, FAvecBase);
  LireBooleen(props, u"Page.Entete.Photo"_qs, FAvecPhoto);
  LireBooleen(props, u"Page.Entete.NomEtablissement"_qs, FAvecNomEtablissement);
  LireBooleen(props, u"Page.Entete.NumPage"_qs, FAvecPage);
  LireBooleen(props, u"Page.Entete.Date"_qs, FAvecDate);
  // Only the numbers are stored, not their unit: they are read in whatever unit FMargesPage has,
  // which must match the one in force when they were written.
  const std::array<std::pair<QString, int32_t>, 4> marges = {{{u"Page.Marges.Haut"_qs, 1},
                                                              {u"Page.Marges.Bas"_qs, 3},
                                                              {u"Page.Marges.Gauche"_qs, 0},
                                                              {u"Page.Marges.Droite"_qs, 2}}};
  for (const auto& [cle, n] : marges) {
    double valeur = FMargesPage.Valeur(n);
    props.Lier(cle, valeur, TProprietes::sLire);
    FMargesPage.SetValeur(n, valeur);
  }
  if (TProprietes* police = SousArbre(props, u"PolicePied"_qs)) FPolicePied.LireProps(*police);
  const std::array<std::pair<QString, TPrinterOrientation>, 2> zooms = {
      {{u"ZoomApercu.Portrait"_qs, poPortrait}, {u"ZoomApercu.Paysage"_qs, poLandscape}}};
  for (const auto& [cle, orientationZoom] : zooms) {
    int32_t zoom = FZoomApercu[orientationZoom];
    props.Lier(cle, zoom, TProprietes::sLire);
    SetZoomApercu(orientationZoom, zoom);
  }
}

bool TOptionsRapport::EnTetePagePresente() const {
  if (FAvecDate || FAvecPage) return true;
  if (FAvecBase && !FNomBase.trimmed().isEmpty()) return true;
  // Asking for the establishment's name is not enough: a blank FEnteteGauche gives no header
  // unless FVersionTemporaireOrigineClientServeur is set, which counts in both remaining cases.
  if (FAvecNomEtablissement) return !FEnteteGauche.trimmed().isEmpty() || FVersionTemporaireOrigineClientServeur;
  return FVersionTemporaireOrigineClientServeur;
}

void TOptionsRapport::EcrireProps(TProprietes& props) const {
  props.Ajouter(u"Orientation"_qs, static_cast<int32_t>(FOrientation == poPortrait ? 0 : 1));
  CreerSousArbre(props, u"Page"_qs);
  EcrireBooleen(props, u"Page.AvecPied"_qs, FAvecPied);
  props.Ajouter(u"Page.Pied"_qs, FPied.join(u"\r\n"_qs));
  CreerSousArbre(props, u"Page.Entete"_qs);
  EcrireBooleen(props, u"Page.Entete.NomBase"_qs, FAvecBase);
  EcrireBooleen(props, u"Page.Entete.Photo"_qs, FAvecPhoto);
  EcrireBooleen(props, u"Page.Entete.NomEtablissement"_qs, FAvecNomEtablissement);
  EcrireBooleen(props, u"Page.Entete.NumPage"_qs, FAvecPage);
  EcrireBooleen(props, u"Page.Entete.Date"_qs, FAvecDate);
  CreerSousArbre(props, u"Page.Marges"_qs);
  props.Ajouter(u"Page.Marges.Haut"_qs, FMargesPage.Valeur(1));
  props.Ajouter(u"Page.Marges.Bas"_qs, FMargesPage.Valeur(3));
  props.Ajouter(u"Page.Marges.Gauche"_qs, FMargesPage.Valeur(0));
  props.Ajouter(u"Page.Marges.Droite"_qs, FMargesPage.Valeur(2));
  FPolicePied.EcrireProps(CreerSousArbre(props, u"PolicePied"_qs));
  CreerSousArbre(props, u"ZoomApercu"_qs);
  props.Ajouter(u"ZoomApercu.Portrait"_qs, static_cast<int32_t>(FZoomApercu[poPortrait]));
  props.Ajouter(u"ZoomApercu.Paysage"_qs, static_cast<int32_t>(FZoomApercu[poLandscape]));
}

void TOptionsImprimable::LireProps(TProprietes& props) {
  int32_t gestion = FGestionRenvois;
  props.Lier(u"GestionRenvois"_qs, gestion, TProprietes::sLire);
  // A number outside the enumeration's range is dropped and the current choice kept.
  if (gestion >= impRenvoisAucun && gestion <= impRenvoisCumulesALaFin)
    FGestionRenvois = static_cast<TypeGestionRenvoisImp>(gestion);
  if (TProprietes* police = SousArbre(props, u"Police"_qs)) FPolice.LireProps(*police);
  LireBooleen(props, u"EstRenvoisParBloc"_qs, FEstRenvoisParBloc);
  if (TProprietes* police = SousArbre(props, u"RenduTitre.Police"_qs)) FRenduTitre.Police().LireProps(*police);
  if (TProprietes* police = SousArbre(props, u"PoliceCommentaire"_qs)) FPoliceCommentaire.LireProps(*police);
  props.Lier(u"Entete.IdentModeleEnteteEtablissement"_qs, FIdentModeleEnteteEtablissement, TProprietes::sLire);
  // The footer model is taken only as a cardinal.
  if (TProprietes::TypeValeurProp pied;
      props.Chercher(u"Pied.IdentModelePied"_qs, pied) && pied.TypeProp == TProprietes::tvCardinal)
    FIdentModelePied = pied.AsCardinal();
}

void TOptionsImprimable::EcrireProps(TProprietes& props) const {
  props.Ajouter(u"GestionRenvois"_qs, static_cast<int32_t>(FGestionRenvois));
  FPolice.EcrireProps(CreerSousArbre(props, u"Police"_qs));
  EcrireBooleen(props, u"EstRenvoisParBloc"_qs, FEstRenvoisParBloc);
  CreerSousArbre(props, u"RenduTitre"_qs);
  FRenduTitre.Police().EcrireProps(CreerSousArbre(props, u"RenduTitre.Police"_qs));
  FPoliceCommentaire.EcrireProps(CreerSousArbre(props, u"PoliceCommentaire"_qs));
  props.Ajouter(u"Entete.IdentModeleEnteteEtablissement"_qs, FIdentModeleEnteteEtablissement);
  // LireProps accepts this key only as tvCardinal, so FIdentModelePied has to keep a type that the
  // tree stores as such.
  props.Ajouter(u"Pied.IdentModelePied"_qs, FIdentModelePied);
}

}  // namespace orvane::impression
