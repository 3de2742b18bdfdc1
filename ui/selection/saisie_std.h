// The standard selections of the pop-up selection form: a content whose
// lines are the values of an enumeration, given as parallel arrays of
// captions, hints, pictures and icon-font glyphs (a shorter array leaves
// the last lines without), and the input that asks for one of them in one
// call, beside a protected rectangle.
//
//   QRect position = bouton->geometry();        // on the screen
//   const int32_t jour = TSaisieStd::SaisirEnumerationAvecRetourPosition(
//       u"Jour"_qs, {u"Lundi"_qs, u"Mardi"_qs}, {}, {}, {}, 0, -1, cSelecModale, 0, position, nullptr);
//   // position: where the next input opens to show at the same place.
//
// Main thread only.
#pragma once

#include "ui/drawing/info_char.h"
#include "ui/selection/selection.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane {

class TGraphic;

class TContenuSelecEnum : public TContenuSelecSimple {
 public:
  // The arrays are copied; the pictures are not owned.
  TContenuSelecEnum(const QStringList& labels, const QStringList& hints, const std::vector<TGraphic*>& graphics,
                    const std::vector<TypeInfoChar>& orvaFonts, const QString& titre);
  ~TContenuSelecEnum() override;

  // The label; a label may hold several text lines separated by CR LF.
  QString GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) override;
  // The line's picture or glyph, right-justified when some line has
  // neither (so that the captions line up), left-justified otherwise.
  TGraphic* GetImage(TListeSelec* liste, int32_t colonne, int32_t ligne,
                     TypeOptionsAffichageImageCellule& options) override;
  TypeInfoChar GetOrvaFont(TListeSelec* liste, int32_t colonne, int32_t ligne,
                           TypeOptionsAffichageImageCellule& options) override;
  // The line's hint, always shown; empty past the hints.
  QString GetHint(TListeSelec* liste, int32_t colonne, int32_t ligne, bool& forcer) override;
  QString GetTitre(TListeSelec* liste, int32_t colonne, TypeLigneTitre ligne) override;
  // State 1: none; states 0 and 2: every label; others: unchanged.
  bool GetLignesACocher(TListeSelec* liste, uint8_t etatGeneral, std::vector<int32_t>& lignes) override;
  // 0 when no line is checked, 1 when every line is checked or fixed, 2 otherwise.
  uint8_t GetEtatCocheGenerale(TListeSelec* liste) override;

  // The width the lines need in the list: the widest text line (with its
  // picture and a gap), a margin and what the list takes besides its columns.
  int32_t LargeurNecessaire(const TListeSelec* liste) const;
  bool ImagesADroite() const { return FImagesADroite; }

 private:
  QStringList FLabels;
  QStringList FHints;
  std::vector<TGraphic*> FGraphics;
  std::vector<TypeInfoChar> FOrvaFonts;
  QString FTitre;
  // At least one line has neither a picture nor a glyph.
  bool FImagesADroite = false;
};

class TSaisieStd {
 public:
  // SaisirEnumerationAvecRetourPosition on a copy of the rectangle.
  static int32_t SaisirEnumeration(const QString& titre, const QStringList& labels, const QStringList& hints,
                                   const std::vector<TGraphic*>& graphics, const std::vector<TypeInfoChar>& orvaFonts,
                                   int32_t defaut, int32_t annulation, TypeOptionsSelec optionsFiche,
                                   TypeOptionsListeSelec optionsListe, const QRect& rectProtege,
                                   QWidget* controleParallele);
  // One value among the labels (defaut chosen at first) in a pop-up form
  // opened beside rectProtege, with the side control above the list: the
  // value's position, or annulation when cancelled or nothing was chosen.
  // rectProtege becomes, even on cancel, the rectangle beside which the
  // next form opens where this one was. The form never frees the content.
  static int32_t SaisirEnumerationAvecRetourPosition(const QString& titre, const QStringList& labels,
                                                     const QStringList& hints, const std::vector<TGraphic*>& graphics,
                                                     const std::vector<TypeInfoChar>& orvaFonts, int32_t defaut,
                                                     int32_t annulation, TypeOptionsSelec optionsFiche,
                                                     TypeOptionsListeSelec optionsListe, QRect& rectProtege,
                                                     QWidget* controleParallele);
};

}  // namespace orvane
