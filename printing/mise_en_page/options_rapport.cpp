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
  static const QRegularExpression fins(u"\r\n|\n|\r"_qs);
  QStringList lignes = texte.split(fins);
  if (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
  return lignes;
}

void LireBooleen(TProprietes& AProps, const QString& ACle, bool& AValeur) {
  AProps.Lier(ACle, AValeur, TProprietes::sLire);
}

void EcrireBooleen(TProprietes& AProps, const QString& ACle, bool AValeur) {
  AProps.Ajouter(ACle, TProprietes::TypeValeurProp(AValeur));
}

}  // namespace

TProprietes& CreerSousArbre(TProprietes& AProps, const QString& ACle) {
  AProps.Ajouter(ACle, TProprietes::TypeValeurProp(new TProprietes));
  return *AProps.GetAvecException(ACle).AsProprietes();
}

TProprietes* SousArbre(TProprietes& AProps, const QString& ACle) {
  TProprietes::TypeValeurProp valeur;
  if (!AProps.Chercher(ACle, valeur)) return nullptr;
  return valeur.AsProprietes();
}

int32_t TPoliceImpression::TailleSouhaiteeEnPixels(int32_t ADelta) const {
  return Convertisseur().PicasEnPixelsY(static_cast<double>(FTailleSouhaitee) + ADelta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const { return Convertisseur().PicasEnPixelsY(FTailleMin); }

void TPoliceImpression::LireProps(TProprietes& AProps) {
  AProps.Lier(u"TailleSouhaitee"_qs, FTailleSouhaitee, TProprietes::sLire);
  AProps.Lier(u"TailleMin"_qs, FTailleMin, TProprietes::sLire);
  AProps.Lier(u"Nom"_qs, FNom, TProprietes::sLire);
}

void TPoliceImpression::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"TailleSouhaitee"_qs, FTailleSouhaitee);
  AProps.Ajouter(u"TailleMin"_qs, FTailleMin);
  AProps.Ajouter(u"Nom"_qs, FNom);
}

int32_t TMargesBase::ValeurEnPixels(int32_t N) const {
  const double valeur = Valeur(N);
  const bool horizontale = N % 2 == 0;
  switch (FUnite) {
    case impCentimetre:
      return horizontale ? Convertisseur().CentimetresEnPixelsX(valeur) : Convertisseur().CentimetresEnPixelsY(valeur);
    case impPixel: {
      // Half up; a value out of range (read from a tree) gives its bound.
      const double arrondi = std::floor(valeur + 0.5);
      if (std::isnan(arrondi)) return 0;
      return static_cast<int32_t>(std::clamp(arrondi, -2147483648.0, 2147483647.0));
    }
    case impInch:
      return horizontale ? Convertisseur().InchesEnPixelsX(valeur) : Convertisseur().InchesEnPixelsY(valeur);
  }
  return 0;
}

TypeMillimetres TMarges::EnMillimetres(double ADim, bool AEstHorizontale) const {
  switch (FUnite) {
    case impCentimetre: return ADim * 10;
    case impInch: return ADim / kPoucesParCentimetre * 10;
    case impPixel: {
      const TConvertisseurUnitesImp& c = Convertisseur();
      const double arrondi = std::nearbyint(ADim);
      const auto pixels = std::isnan(arrondi) ? 0 : static_cast<int32_t>(std::clamp(arrondi, -1e9, 1e9));
      return AEstHorizontale ? c.PixelsEcranXEnMillimetres(c.PixelsEnPixelsEcranX(pixels))
                             : c.PixelsEcranYEnMillimetres(c.PixelsEnPixelsEcranY(pixels));
    }
  }
  return 0;
}

void TMarges::SetValeurPixels(int32_t N, int32_t APixels) {
  SetValeur(N, APixels);
  FUnite = impPixel;
}

TOptionsRapport::TOptionsRapport() = default;

void TOptionsRapport::SetZoomApercu(TPrinterOrientation AOrientation, int32_t AZoom) {
  FZoomApercu[AOrientation & 1] = static_cast<TypeZoom>(std::clamp<int32_t>(AZoom, kZoomMin, kZoomMax));
}

void TOptionsRapport::LireProps(TProprietes& AProps) {
  int32_t orientation = FOrientation;
  AProps.Lier(u"Orientation"_qs, orientation, TProprietes::sLire);
  FOrientation = orientation == 0 ? poPortrait : poLandscape;
  LireBooleen(AProps, u"Page.AvecPied"_qs, FAvecPied);
  if (TProprietes::TypeValeurProp pied; AProps.Chercher(u"Page.Pied"_qs, pied)) FPied = Lignes(pied.AsString());
  LireBooleen(AProps, u"Page.Entete.NomBase"_qs, FAvecBase);
  LireBooleen(AProps, u"Page.Entete.Photo"_qs, FAvecPhoto);
  LireBooleen(AProps, u"Page.Entete.NomEtablissement"_qs, FAvecNomEtablissement);
  LireBooleen(AProps, u"Page.Entete.NumPage"_qs, FAvecPage);
  LireBooleen(AProps, u"Page.Entete.Date"_qs, FAvecDate);
  const std::array<std::pair<QString, int32_t>, 4> marges = {{{u"Page.Marges.Haut"_qs, 1},
                                                              {u"Page.Marges.Bas"_qs, 3},
                                                              {u"Page.Marges.Gauche"_qs, 0},
                                                              {u"Page.Marges.Droite"_qs, 2}}};
  for (const auto& [cle, n] : marges) {
    double valeur = FMargesPage.Valeur(n);
    AProps.Lier(cle, valeur, TProprietes::sLire);
    FMargesPage.SetValeur(n, valeur);
  }
  if (TProprietes* police = SousArbre(AProps, u"PolicePied"_qs)) FPolicePied.LireProps(*police);
  const std::array<std::pair<QString, TPrinterOrientation>, 2> zooms = {
      {{u"ZoomApercu.Portrait"_qs, poPortrait}, {u"ZoomApercu.Paysage"_qs, poLandscape}}};
  for (const auto& [cle, orientationZoom] : zooms) {
    int32_t zoom = FZoomApercu[orientationZoom];
    AProps.Lier(cle, zoom, TProprietes::sLire);
    SetZoomApercu(orientationZoom, zoom);
  }
}

bool TOptionsRapport::EnTetePagePresente() const {
  if (FAvecDate || FAvecPage) return true;
  if (FAvecBase && !FNomBase.trimmed().isEmpty()) return true;
  if (FAvecNomEtablissement) return !FEnteteGauche.trimmed().isEmpty() || FVersionTemporaireOrigineClientServeur;
  return FVersionTemporaireOrigineClientServeur;
}

void TOptionsRapport::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"Orientation"_qs, static_cast<int32_t>(FOrientation == poPortrait ? 0 : 1));
  CreerSousArbre(AProps, u"Page"_qs);
  EcrireBooleen(AProps, u"Page.AvecPied"_qs, FAvecPied);
  AProps.Ajouter(u"Page.Pied"_qs, FPied.join(u"\r\n"_qs));
  CreerSousArbre(AProps, u"Page.Entete"_qs);
  EcrireBooleen(AProps, u"Page.Entete.NomBase"_qs, FAvecBase);
  EcrireBooleen(AProps, u"Page.Entete.Photo"_qs, FAvecPhoto);
  EcrireBooleen(AProps, u"Page.Entete.NomEtablissement"_qs, FAvecNomEtablissement);
  EcrireBooleen(AProps, u"Page.Entete.NumPage"_qs, FAvecPage);
  EcrireBooleen(AProps, u"Page.Entete.Date"_qs, FAvecDate);
  CreerSousArbre(AProps, u"Page.Marges"_qs);
  AProps.Ajouter(u"Page.Marges.Haut"_qs, FMargesPage.Valeur(1));
  AProps.Ajouter(u"Page.Marges.Bas"_qs, FMargesPage.Valeur(3));
  AProps.Ajouter(u"Page.Marges.Gauche"_qs, FMargesPage.Valeur(0));
  AProps.Ajouter(u"Page.Marges.Droite"_qs, FMargesPage.Valeur(2));
  FPolicePied.EcrireProps(CreerSousArbre(AProps, u"PolicePied"_qs));
  CreerSousArbre(AProps, u"ZoomApercu"_qs);
  AProps.Ajouter(u"ZoomApercu.Portrait"_qs, static_cast<int32_t>(FZoomApercu[poPortrait]));
  AProps.Ajouter(u"ZoomApercu.Paysage"_qs, static_cast<int32_t>(FZoomApercu[poLandscape]));
}

void TOptionsImprimable::LireProps(TProprietes& AProps) {
  int32_t gestion = FGestionRenvois;
  AProps.Lier(u"GestionRenvois"_qs, gestion, TProprietes::sLire);
  if (gestion >= impRenvoisAucun && gestion <= impRenvoisCumulesALaFin)
    FGestionRenvois = static_cast<TypeGestionRenvoisImp>(gestion);
  if (TProprietes* police = SousArbre(AProps, u"Police"_qs)) FPolice.LireProps(*police);
  LireBooleen(AProps, u"EstRenvoisParBloc"_qs, FEstRenvoisParBloc);
  if (TProprietes* police = SousArbre(AProps, u"RenduTitre.Police"_qs)) FRenduTitre.Police().LireProps(*police);
  if (TProprietes* police = SousArbre(AProps, u"PoliceCommentaire"_qs)) FPoliceCommentaire.LireProps(*police);
  AProps.Lier(u"Entete.IdentModeleEnteteEtablissement"_qs, FIdentModeleEnteteEtablissement, TProprietes::sLire);
  // The footer model is taken only as a cardinal.
  if (TProprietes::TypeValeurProp pied;
      AProps.Chercher(u"Pied.IdentModelePied"_qs, pied) && pied.TypeProp == TProprietes::tvCardinal)
    FIdentModelePied = pied.AsCardinal();
}

void TOptionsImprimable::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"GestionRenvois"_qs, static_cast<int32_t>(FGestionRenvois));
  FPolice.EcrireProps(CreerSousArbre(AProps, u"Police"_qs));
  EcrireBooleen(AProps, u"EstRenvoisParBloc"_qs, FEstRenvoisParBloc);
  CreerSousArbre(AProps, u"RenduTitre"_qs);
  FRenduTitre.Police().EcrireProps(CreerSousArbre(AProps, u"RenduTitre.Police"_qs));
  FPoliceCommentaire.EcrireProps(CreerSousArbre(AProps, u"PoliceCommentaire"_qs));
  AProps.Ajouter(u"Entete.IdentModeleEnteteEtablissement"_qs, FIdentModeleEnteteEtablissement);
  AProps.Ajouter(u"Pied.IdentModelePied"_qs, FIdentModelePied);
}

}  // namespace orvane::impression
