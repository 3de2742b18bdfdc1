// The rectangles printables reserve on their pages for the page number:
// once every page is generated, the report writes in each the page's
// number within its document ("Page 2/5").
//
//   if (rapport.ReservationRectsNumeroPage().AjouterPage(rapport.NumeroDernierePage()))
//     rapport.ReservationRectsNumeroPage().SetDernierRect(cellule);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "printing/mise_en_page/options_rapport.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/bases/rectangle.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SPage, "Page");

class TReservationRectsNumeroPage {
 public:
  // A page and its rectangle, in insertion order.
  struct TypeCouple {
    int32_t NumeroPage = 0;
    TRect Rect;
  };

  void Vider() { FCouples.clear(); }
  // Reserves an empty rectangle for the page (DernierRect sets it); false,
  // nothing added, when the page has one already.
  bool AjouterPage(int32_t numeroPage);
  // The width of the widest number text in the canvas at the number's font
  // ("Page 999/999").
  int32_t LargeurTexteEnPixels(TCanvas& canvas) const;
  // The number's text: "%d/%d" with the total, else "%d", after "Page "
  // with the label.
  QString TexteNumero(int32_t numero, int32_t total) const;

  static QString StrPage() { return SPage.Charger(); }
  static TRect RectParDefaut() { return {}; }
  // The rectangle of the page's first couple; RectParDefaut without one.
  TRect GetRectPageNumero(int32_t numeroPage) const;
  // The last couple's rectangle; RectParDefaut without one (and setting
  // does nothing then).
  TRect DernierRect() const { return FCouples.empty() ? RectParDefaut() : FCouples.back().Rect; }
  void SetDernierRect(const TRect& rect) {
    if (!FCouples.empty()) FCouples.back().Rect = rect;
  }

  int32_t Count() const { return static_cast<int32_t>(FCouples.size()); }
  int32_t Alignment() const { return FAlignement; }
  void SetAlignment(int32_t alignement) { FAlignement = alignement; }
  TPoliceImpression& Police() { return FPolice; }
  const TPoliceImpression& Police() const { return FPolice; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style) { FStyle = style; }
  bool LibellePage() const { return FLibellePage; }
  void SetLibellePage(bool v) { FLibellePage = v; }
  bool AvecPageTotale() const { return FAvecPageTotale; }
  void SetAvecPageTotale(bool v) { FAvecPageTotale = v; }
  // A document of a single page is numbered too.
  bool AvecPageDeDocumentUnique() const { return FAvecPageDeDocumentUnique; }
  void SetAvecPageDeDocumentUnique(bool v) { FAvecPageDeDocumentUnique = v; }

 private:
  TPoliceImpression FPolice{8, 3, u"Arial"_qs};
  int32_t FAlignement = kAlignementDroite;
  TFontStyles FStyle = 0;
  bool FAvecPageTotale = true;
  bool FLibellePage = true;
  bool FAvecPageDeDocumentUnique = false;
  std::vector<TypeCouple> FCouples;
};

}  // namespace orvane::impression
