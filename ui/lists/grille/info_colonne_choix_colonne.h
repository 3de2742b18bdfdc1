// The column of the column chooser's two lists: each line stands for one
// column of the list being personalised, read through the chooser. The
// narrow column "1" shows the column's picture or glyph and its short
// caption; the caption column "2" its long caption with the cumul symbol
// and, for a cumulated column, the picture of its level. Colours tell the
// constraints: red for a column that may not be hidden, grey for one kept
// out of the choice.
//
//   auto* c = new TInfoColonneChoixColonne(fiche, TypeListeSelection::Destination, u"2"_qs, titre, 180);
//   transfert->AjouterColonne(TypeListeSelection::Destination, c);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "ui/lists/elements/choix_colonne.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/elements/types_transfert.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace orvane {

class TGraphic;
class TOvPngImage;

// The highest level that has a picture.
inline constexpr int32_t kNiveauImageMax = 10;

// The short caption's colour: grey for a column kept out of the choice,
// else red for one that may not be hidden, else black.
TColor CouleurLibelleCourtChoix(const TypeDescriptifColonne& descriptif);
// The long caption's colour: the same colours tested in the other order.
TColor CouleurLibelleLongChoix(const TypeDescriptifColonne& descriptif);
// The cumul level of a column shown at a 1-based line: its position among
// the cumulated columns + 1 in the flagged mode, else the line while it
// is within the chosen count and the cumulated columns; 0 when the column
// is not cumulated.
int32_t NiveauCumulChoix(const QString& nom, int32_t ligne, const QStringList& cumulees, bool modeCumulee,
                         int32_t nombreCumuls);
// The picture of a level: "DeployerPourListe1" to "DeployerPourListe9",
// "CumulSans" for 10; empty outside 1 to 10.
QString NomImageNiveauCumul(int32_t niveau);

enum class TSymboleCumul : uint8_t { Aucun, Sigma, SigmaInactif };
// How the caption column lays a line out: the symbol beside a cumulable
// caption, the symbol's room left before another caption so that captions
// stay aligned, and the level picture at the right end.
struct TDispositionLibelleChoix {
  TSymboleCumul Symbole = TSymboleCumul::Aucun;
  bool Indente = false;
  QString ImageNiveau;
  bool operator==(const TDispositionLibelleChoix&) const = default;
};
// avecCumuls: the chooser offers cumul levels (a maximum above 0).
TDispositionLibelleChoix DispositionLibelleChoix(const TypeDescriptifColonne& descriptif, int32_t niveau,
                                                 bool avecCumuls);

class TInfoColonneChoixColonne : public TInfoColonne, public TObject {
 public:
  TInfoColonneChoixColonne(IFicheCPChoixColonne* fiche, TypeListeSelection zone, const QString& nom,
                           const QString& titre, int32_t largeur);
  ~TInfoColonneChoixColonne() override;

  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  // The caption column of a line: palette or swatch, symbol, long caption
  // and level picture.
  void DessinerLibelle(TListVelmoDrawState etat, int32_t ligne, QRect rectangle, const QString& nom);

  TypeListeSelection Zone() const { return FZone; }
  // The level picture loaded for that level (1-based); null until drawn once.
  const TOvPngImage* ImageNiveau(int32_t niveau) const;

 private:
  const TGraphic* ImageNiveauChargee(int32_t niveau);

  TypeListeSelection FZone;
  const TGraphic* FImgCouleur = nullptr;
  const TGraphic* FImageSigma = nullptr;
  const TGraphic* FImageSigmaInactif = nullptr;
  std::array<std::unique_ptr<TOvPngImage>, kNiveauImageMax> FImageDeployer;
  IPtr<IFicheCPChoixColonne> FFicheCPChoixColonne;
};

}  // namespace orvane
