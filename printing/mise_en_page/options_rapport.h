// The page options of a report (TOptionsRapport: orientation, header
// content, margins, footer lines, fonts, repetitions, preview zoom) and the
// options of each printable (TOptionsImprimable: fonts, title rendering,
// gutters, text margins, footnotes, header and footer models), built from a
// print font (TPoliceImpression), margin sets (TMargesBase and its kinds)
// and a title rendering (TRenduTitre). Sizes in units become device pixels
// through the current unit converter, so that they follow the device.
//
//   TOptionsRapport options;
//   options.LireProps(props);                              // a missing key keeps the default
//   const int32_t haut = options.MargesPage().HautEnPixels();
//
// Reading takes a key only when it exists; a key of another kind raises the
// tree's type mismatch. Writing adds keys to a tree that must not hold them
// yet. Printing's classes live in orvane::impression: their margin sets
// (TMarges) are not the alignment model's. Main thread only.
#pragma once

#include "printing/mise_en_page/documents.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/xml/proprietes.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(STitreNonPrecise, "Titre non précisé");

enum TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };
enum TypeGestionRenvoisImp : uint8_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin
};
// A font size in points.
using TypePica = int32_t;
// A preview zoom in percent, 20 to 240.
using TypeZoom = uint8_t;
inline constexpr TypeZoom kZoomMin = 20;
inline constexpr TypeZoom kZoomMax = 240;
using TypeMillimetres = double;

// A font of printed pages: the wished size, the smallest it may shrink to,
// and its name.
class TPoliceImpression {
 public:
  TPoliceImpression() = default;
  TPoliceImpression(TypePica tailleSouhaitee, TypePica tailleMin, const QString& nom = u"Arial"_qs)
      : FTailleSouhaitee(tailleSouhaitee), FTailleMin(tailleMin), FNom(nom) {}

  void Assign(const TPoliceImpression& source) { *this = source; }
  // The wished size plus the delta, and the smallest size, in device pixels.
  int32_t TailleSouhaiteeEnPixels(int32_t delta = 0) const;
  int32_t TailleMinEnPixels() const;
  // "TailleSouhaitee", "TailleMin", "Nom" at the tree's first level.
  void LireProps(TProprietes& props);
  void EcrireProps(TProprietes& props) const;

  TypePica TailleSouhaitee() const { return FTailleSouhaitee; }
  void SetTailleSouhaitee(TypePica valeur) { FTailleSouhaitee = valeur; }
  TypePica TailleMin() const { return FTailleMin; }
  void SetTailleMin(TypePica valeur) { FTailleMin = valeur; }
  const QString& Nom() const { return FNom; }
  void SetNom(const QString& nom) { FNom = nom; }
  bool operator==(const TPoliceImpression&) const = default;

 private:
  TypePica FTailleSouhaitee = 8;
  TypePica FTailleMin = 5;
  QString FNom = u"Arial"_qs;
};

// Four values in one unit; even numbers are horizontal, odd ones vertical.
class TMargesBase {
 public:
  TMargesBase() = default;
  TMargesBase(double a0, double a1, double a2, double a3) : FVals{a0, a1, a2, a3} {}
  virtual ~TMargesBase() = default;
  TMargesBase(const TMargesBase&) = default;
  TMargesBase& operator=(const TMargesBase&) = default;

  // The unit and the four values.
  void Assign(const TMargesBase& source) { *this = source; }
  // Value n in device pixels: centimetres and inches through the current
  // converter (X for even n, Y for odd), pixels rounded half up.
  int32_t ValeurEnPixels(int32_t n) const;

  double Valeur(int32_t n) const { return FVals[Indice(n)]; }
  void SetValeur(int32_t n, double valeur) { FVals[Indice(n)] = valeur; }
  TypeUniteImp Unite() const { return FUnite; }
  void SetUnite(TypeUniteImp unite) { FUnite = unite; }
  bool operator==(const TMargesBase&) const = default;

 protected:
  static size_t Indice(int32_t n) { return static_cast<size_t>(n & 3); }

  std::array<double, 4> FVals{};
  TypeUniteImp FUnite = impCentimetre;
};

// Left, top, right, bottom (values 0 to 3).
class TMarges : public TMargesBase {
 public:
  using TMargesBase::TMargesBase;

  // A dimension in millimetres: centimetres x 10, inches / 0.3937 x 10,
  // pixels (rounded) from device pixels to screen pixels to millimetres.
  TypeMillimetres EnMillimetres(double dim, bool estHorizontale) const;
  TypeMillimetres ValeurEnMillimetres(int32_t n) const { return EnMillimetres(Valeur(n), n % 2 == 0); }
  // Stores the value and switches the whole set to pixels.
  void SetValeurPixels(int32_t n, int32_t pixels);

  double Gauche() const { return FVals[0]; }
  double Haut() const { return FVals[1]; }
  double Droite() const { return FVals[2]; }
  double Bas() const { return FVals[3]; }
  void SetGauche(double v) { FVals[0] = v; }
  void SetHaut(double v) { FVals[1] = v; }
  void SetDroite(double v) { FVals[2] = v; }
  void SetBas(double v) { FVals[3] = v; }
  int32_t GaucheEnPixels() const { return ValeurEnPixels(0); }
  int32_t HautEnPixels() const { return ValeurEnPixels(1); }
  int32_t DroiteEnPixels() const { return ValeurEnPixels(2); }
  int32_t BasEnPixels() const { return ValeurEnPixels(3); }
  void SetGaucheEnPixels(int32_t p) { SetValeurPixels(0, p); }
  void SetHautEnPixels(int32_t p) { SetValeurPixels(1, p); }
  void SetDroiteEnPixels(int32_t p) { SetValeurPixels(2, p); }
  void SetBasEnPixels(int32_t p) { SetValeurPixels(3, p); }
  TypeMillimetres GaucheEnMillimetres() const { return ValeurEnMillimetres(0); }
  TypeMillimetres HautEnMillimetres() const { return ValeurEnMillimetres(1); }
  TypeMillimetres DroiteEnMillimetres() const { return ValeurEnMillimetres(2); }
  TypeMillimetres BasEnMillimetres() const { return ValeurEnMillimetres(3); }
};

// Top (value 1) and bottom (value 3).
class TMargesHautEtBas : public TMargesBase {
 public:
  using TMargesBase::TMargesBase;
};
// One vertical distance (value 1).
class TMargeVerticale : public TMargesBase {
 public:
  TMargeVerticale() = default;
  explicit TMargeVerticale(double valeur) : TMargesBase(0, valeur, 0, 0) {}
};
// The horizontal (value 0) and vertical (value 1) gutters.
class TGouttieres : public TMargesBase {
 public:
  TGouttieres() = default;
  TGouttieres(double horizontale, double verticale) : TMargesBase(horizontale, verticale, 0, 0) {}
};

// How a printable's title is written.
class TRenduTitre {
 public:
  TPoliceImpression& Police() { return FPolice; }
  const TPoliceImpression& Police() const { return FPolice; }
  TFontStyles StylePolice() const { return FStylePolice; }
  void SetStylePolice(TFontStyles style) { FStylePolice = style; }
  // kAlignementGauche, kAlignementDroite or kAlignementCentre.
  int32_t Alignement() const { return FAlignement; }
  void SetAlignement(int32_t alignement) { FAlignement = alignement; }
  TMargeVerticale& MargeTitre() { return FMargeTitre; }
  TMargeVerticale& MargeSousTitre() { return FMargeSousTitre; }

 private:
  TPoliceImpression FPolice{12, 5};
  TFontStyles FStylePolice = fsBold;
  int32_t FAlignement = kAlignementCentre;
  TMargeVerticale FMargeTitre{0.1};
  TMargeVerticale FMargeSousTitre{0.1};
};

class TOptionsRapport {
 public:
  TOptionsRapport();
  virtual ~TOptionsRapport() = default;

  // The keys of the tree: orientation, the page's footer and header flags
  // and margins, the footer font and the preview zooms.
  virtual void LireProps(TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;

  // The preview zoom of that orientation.
  TypeZoom GetZoomApercu(TPrinterOrientation orientation) const { return FZoomApercu[orientation & 1]; }
  // Bounded to 20 .. 240.
  void SetZoomApercu(TPrinterOrientation orientation, int32_t zoom);

  bool DebugTrace() const { return FDebugTrace; }
  void SetDebugTrace(bool v) { FDebugTrace = v; }
  bool DebugRectCanvas() const { return FDebugRectCanvas; }
  void SetDebugRectCanvas(bool v) { FDebugRectCanvas = v; }
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation v) { FOrientation = v; }
  const QString& NomDuJob() const { return FNomDuJob; }
  void SetNomDuJob(const QString& v) { FNomDuJob = v; }
  int32_t _CategorieImpression() const { return FCategorieImpression; }
  void Set_CategorieImpression(int32_t v) { FCategorieImpression = v; }
  bool AvecDate() const { return FAvecDate; }
  void SetAvecDate(bool v) { FAvecDate = v; }
  bool AvecPage() const { return FAvecPage; }
  void SetAvecPage(bool v) { FAvecPage = v; }
  bool AvecBase() const { return FAvecBase; }
  void SetAvecBase(bool v) { FAvecBase = v; }
  bool AvecPhoto() const { return FAvecPhoto; }
  void SetAvecPhoto(bool v) { FAvecPhoto = v; }
  uint32_t NumeroPhoto() const { return FNumeroPhoto; }
  void SetNumeroPhoto(uint32_t v) { FNumeroPhoto = v; }
  bool AvecNomEtab() const { return FAvecNomEtablissement; }
  void SetAvecNomEtab(bool v) { FAvecNomEtablissement = v; }
  const QString& EnteteGauche() const { return FEnteteGauche; }
  void SetEnteteGauche(const QString& v) { FEnteteGauche = v; }
  bool AvecPied() const { return FAvecPied; }
  void SetAvecPied(bool v) { FAvecPied = v; }
  const QStringList& Pied() const { return FPied; }
  QStringList& Pied() { return FPied; }
  TMarges& MargesPage() { return FMargesPage; }
  const TMarges& MargesPage() const { return FMargesPage; }
  TMargesHautEtBas& TaillesEnteteEtPied() { return FTaillesEnteteEtPied; }
  const TMargesHautEtBas& TaillesEnteteEtPied() const { return FTaillesEnteteEtPied; }
  TPoliceImpression& PoliceEntete() { return FPoliceEntete; }
  const TPoliceImpression& PoliceEntete() const { return FPoliceEntete; }
  TPoliceImpression& PolicePied() { return FPolicePied; }
  const TPoliceImpression& PolicePied() const { return FPolicePied; }
  TMargeVerticale& MargePiedPage() { return FMargePiedPage; }
  const QString& NomBase() const { return FNomBase; }
  void SetNomBase(const QString& v) { FNomBase = v; }
  const QString& NomProduit() const { return FNomProduit; }
  void SetNomProduit(const QString& v) { FNomProduit = v; }
  int32_t NbRepetitionsPourMassicotage() const { return FNbRepetitionsPourMassicotage; }
  void SetNbRepetitionsPourMassicotage(int32_t v) { FNbRepetitionsPourMassicotage = v; }
  TGouttieres& GouttieresMassicotage() { return FGouttieresMassicotage; }
  bool InterdireSortie() const { return FInterdireSortie; }
  void SetInterdireSortie(bool v) { FInterdireSortie = v; }
  bool VersionTemporaireOrigineClientServeur() const { return FVersionTemporaireOrigineClientServeur; }
  void SetVersionTemporaireOrigineClientServeur(bool v) { FVersionTemporaireOrigineClientServeur = v; }
  bool AvecCopyright() const { return FAvecCopyright; }
  void SetAvecCopyright(bool v) { FAvecCopyright = v; }
  bool IgnorerOvMessages() const { return FIgnorerOvMessages; }
  void SetIgnorerOvMessages(bool v) { FIgnorerOvMessages = v; }
  bool GraphicModeAdvanced() const { return FGraphicModeAdvanced; }
  void SetGraphicModeAdvanced(bool v) { FGraphicModeAdvanced = v; }
  bool GestionRectoVerso() const { return FAvecGestionRectoVerso; }
  // A header band is drawn: date or page number asked, or a base name or an
  // establishment text that is not blank, or a temporary version.
  bool EnTetePagePresente() const;
  void SetGestionRectoVerso(bool v) { FAvecGestionRectoVerso = v; }

 private:
  bool FDebugTrace = false;
  bool FDebugRectCanvas = false;
  TPrinterOrientation FOrientation = poLandscape;
  std::array<TypeZoom, 2> FZoomApercu{100, 100};
  QString FNomDuJob;
  int32_t FCategorieImpression = 0;
  bool FAvecDate = true;
  bool FAvecPage = true;
  bool FAvecBase = false;
  bool FAvecPhoto = false;
  uint32_t FNumeroPhoto = 0;
  bool FAvecNomEtablissement = true;
  QString FEnteteGauche;
  bool FAvecPied = true;
  QStringList FPied;
  TMarges FMargesPage{1.0, 1.0, 1.0, 1.0};
  TMargesHautEtBas FTaillesEnteteEtPied{0, 0.5, 0, 0.5};
  TPoliceImpression FPoliceEntete;
  TPoliceImpression FPolicePied;
  TMargeVerticale FMargePiedPage{0.3};
  QString FNomBase;
  QString FNomProduit;
  int32_t FNbRepetitionsPourMassicotage = 1;
  TGouttieres FGouttieresMassicotage{1.0, 1.0};
  bool FInterdireSortie = false;
  bool FVersionTemporaireOrigineClientServeur = false;
  bool FAvecCopyright = true;
  bool FIgnorerOvMessages = false;
  bool FGraphicModeAdvanced = false;
  bool FAvecGestionRectoVerso = false;
};

class TOptionsImprimable {
 public:
  TOptionsImprimable() = default;
  virtual ~TOptionsImprimable() = default;

  // The keys of the tree: footnote management, the fonts, and the header
  // and footer model identifiers.
  virtual void LireProps(TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;

  bool RenvoisSontDelegues() const { return FRenvoisSontDelegues; }
  void SetRenvoisSontDelegues(bool v) { FRenvoisSontDelegues = v; }
  TRenduTitre& RenduTitre() { return FRenduTitre; }
  const TRenduTitre& RenduTitre() const { return FRenduTitre; }
  const QString& Titre() const { return FTitre; }
  void SetTitre(const QString& v) { FTitre = v; }
  TGouttieres& GouttieresBlocs() { return FGouttieresBlocs; }
  TMarges& MargesTexte() { return FMargesTexte; }
  const TMarges& MargesTexte() const { return FMargesTexte; }
  TPoliceImpression& Police() { return FPolice; }
  const TPoliceImpression& Police() const { return FPolice; }
  bool EstRenvoisParBloc() const { return FEstRenvoisParBloc; }
  void SetEstRenvoisParBloc(bool v) { FEstRenvoisParBloc = v; }
  TypeGestionRenvoisImp GestionRenvois() const { return FGestionRenvois; }
  void SetGestionRenvois(TypeGestionRenvoisImp v) { FGestionRenvois = v; }
  TPoliceImpression& PoliceCommentaire() { return FPoliceCommentaire; }
  const TPoliceImpression& PoliceCommentaire() const { return FPoliceCommentaire; }
  TMargeVerticale& MargeCommentaire() { return FMargeCommentaire; }
  uint32_t IdentModelePied() const { return FIdentModelePied; }
  void SetIdentModelePied(uint32_t v) { FIdentModelePied = v; }
  uint32_t IdentModeleEnteteEtab() const { return FIdentModeleEnteteEtablissement; }
  void SetIdentModeleEnteteEtab(uint32_t v) { FIdentModeleEnteteEtablissement = v; }

 private:
  bool FRenvoisSontDelegues = false;
  TRenduTitre FRenduTitre;
  QString FTitre = STitreNonPrecise.Charger();
  TGouttieres FGouttieresBlocs{1.0, 1.0};
  TMarges FMargesTexte{0.04, 0.05, 0.04, 0.05};
  TPoliceImpression FPolice{8, 3};
  bool FEstRenvoisParBloc = false;
  TypeGestionRenvoisImp FGestionRenvois = impRenvoisAucun;
  TPoliceImpression FPoliceCommentaire{8, 3};
  TMargeVerticale FMargeCommentaire{0.05};
  uint32_t FIdentModelePied = 0;
  uint32_t FIdentModeleEnteteEtablissement = 0;
};

// The sub-tree at that key of the tree, created when writing (the key must
// not exist) and found when reading (null when absent; another kind of
// value raises the type mismatch).
TProprietes& CreerSousArbre(TProprietes& props, const QString& cle);
TProprietes* SousArbre(TProprietes& props, const QString& cle);

}  // namespace orvane::impression
