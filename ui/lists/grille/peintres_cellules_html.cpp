// The grid's HTML cells: a text laid out in the grid's own measuring
// document, or a document the display table prepared and keeps; both go
// through one painter that also hands their texts to a capture.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "ui/html/document_html.h"

#include <algorithm>

namespace orvane {

namespace {
// The largest rectangle a document is captured in.
constexpr int32_t kCoteCapture = 65535;
}  // namespace

// DrawStdHTML, PeindreCelluleHTML and HauteurHTMLCellule all lay out through these settings, so a
// measured height suits the painted cell. The font comes from the drawing canvas, so any style
// must be set there first.
void TPeintresCellules::PreparerDocumentCellule(THtmlDocument& document) {
  document.SetDocMargin(0);
  document.SetDefaultFont(FGrille.CanvasDessin().Font());
  document.SetLineSpacing(lsTiny);
}

QRect TPeintresCellules::DrawStdHTML(const QRect& rectangle, const QString& html, TListVelmoDrawState etat,
                                     TBrushStyle brosse) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawStdHTML"_qs);
  if (html.isEmpty()) {
    FillStdCell(rectangle, etat);
    return rectangle;
  }
  if (!FHtmlDocMesure) FHtmlDocMesure = std::make_unique<THtmlDocument>();
  // One document serves each text in turn, replaced at every call, so no selection or layout may
  // be expected to last from one cell to the next.
  FHtmlDocMesure->SetHTMLString(html);
  PreparerDocumentCellule(*FHtmlDocMesure);
  return PeindreCelluleHTML(rectangle, *FHtmlDocMesure, etat, nullptr, TModeCelluleHtml::Normal, brosse);
}

QRect TPeintresCellules::DrawStdHTMLCache(const QRect& rectangle, THtmlDocument* document, TListVelmoDrawState etat,
                                          const THtmlContent* contenu, TBrushStyle brosse) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawStdHTMLCache"_qs);
  if (!document || document->HTMLString().isEmpty()) {
    FillStdCell(rectangle, etat);
    return rectangle;
  }
  const QRect resultat = PeindreCelluleHTML(rectangle, *document, etat, contenu, TModeCelluleHtml::Cache, brosse);
  // Listed after painting, only when its first box has a height, and once however often it is
  // painted.
  if (document->PremiereBoite().height() > 0 &&
      std::find(FHtmlDocs.begin(), FHtmlDocs.end(), document) == FHtmlDocs.end()) {
    FHtmlDocs.push_back(document);
    // The list holds plain pointers to documents it does not own; this handler drops one as it is
    // destroyed. It captures this part, so it must not outlive it.
    document->OnDestroy = [this](THtmlDocument* detruit) {
      FHtmlDocs.erase(std::remove(FHtmlDocs.begin(), FHtmlDocs.end(), detruit), FHtmlDocs.end());
    };
  }
  return resultat;
}

void TPeintresCellules::OublierDocumentsHtml() {
  // The handlers are detached before the list is emptied, since the list is the only way back to
  // the documents.
  for (THtmlDocument* document : FHtmlDocs) document->OnDestroy = nullptr;
  FHtmlDocs.clear();
}

// Works in a fixed order: undo the last paint's colour, mark the selection or searched words,
// choose colours, place the text, then capture or draw.
QRect TPeintresCellules::PeindreCelluleHTML(const QRect& rectangle, THtmlDocument& document, TListVelmoDrawState etat,
                                            const THtmlContent* contenu, TModeCelluleHtml mode, TBrushStyle brosse) {
  const bool embarque = mode == TModeCelluleHtml::Embarque;
  if (&document != FHtmlDocMesure.get()) PreparerDocumentCellule(document);
  // The last selected paint recoloured the reserved node. Its own colour comes back before another
  // node can be reserved, or it would be lost.
  if (document.NoeudReserve() && document.CouleurReserveSauvee) {
    document.SetCouleurNoeud(document.NoeudReserve(), *document.CouleurReserveSauvee);
    document.CouleurReserveSauvee.reset();
  }
  const auto sansSelection = static_cast<TListVelmoDrawState>(etat & ~gdSelected);
  document.ColorFont = CouleurTexteCellule(sansSelection, clBlack);
  bool selectionne = (etat & gdSelected) != 0;
  if (FMotsRecherches.isEmpty()) {
    if (document.WordsSelected()) document.SearchWords({});
    // A kept document already marked as wanted is left alone; the measuring document has new text,
    // so it is always marked again.
    const bool dejaMarque =
        mode == TModeCelluleHtml::Cache && document.Selectionne() == selectionne && document.NoeudReserve() == contenu;
    if (!dejaMarque) {
      if (!selectionne || !contenu) {
        document.SelectionnerTout(selectionne);
        document.SetNoeudReserve(nullptr);
      } else if (contenu != document.NoeudReserve()) {
        document.SelectionnerNoeud(contenu);
        document.SetNoeudReserve(contenu);
      }
    }
  } else {
    // The found words are marked on a cell painted as not selected.
    document.SearchWords(FMotsRecherches);
    document.SelectionnerTout(false);
    document.SetNoeudReserve(nullptr);
    selectionne = false;
    etat = sansSelection;
  }
  if (embarque) {
    const TCanvas canvas = FGrille.CanvasDessin();
    document.SetDefaultFont(canvas.Font());
    // The mask drops the alpha byte of the Qt colour, leaving red, green and blue.
    document.ColorFont = CouleurRGB(canvas.FontColor().rgb() & 0xFFFFFF);
    document.ColorBack = brosse == bsClear ? clNone : CouleurRGB(canvas.BrushColor().rgb() & 0xFFFFFF);
  } else if (selectionne && document.NoeudReserve()) {
    // Only the reserved node shows as selected: the rest keeps the unselected background, and the
    // node's colour is saved for the next paint.
    document.ColorBack = CouleurFondCellule(sansSelection);
    document.CouleurReserveSauvee = document.CouleurNoeud(document.NoeudReserve());
    document.SetCouleurNoeud(document.NoeudReserve(), CouleurFondCellule(etat));
  } else {
    document.ColorBack = brosse == bsClear ? clNone : CouleurFondCellule(etat);
  }
  const int32_t p = FGrille.MargeCellule();
  const int32_t h = FGrille.HauteurTexte();
  QRect r = rectangle;
  if (!embarque) {
    // With a text height of 16 and padding 2, a cell 20 high is padded left and top, while one 18
    // high only moves its text down by 1.
    if (rectangle.height() >= h + 2 * p) {
      r.setLeft(r.left() + p);
      r.setTop(r.top() + p);
    } else {
      r.setTop(r.top() + (rectangle.height() - h) / 2);
    }
  }
  if (FGrille.CanvasExportCSV()) {
    switch (FGrille.CanvasExportCSV()->ModeExport()) {
      // Sizing registers the measured rectangle, a hint takes the HTML source, and other modes
      // draw into an oversized rectangle so the cell does not limit the text. All answer an empty
      // rectangle.
      case meCalcSize: {
        const QRect mesure = document.Mesurer(r, doCalcSize);
        FGrille.AjouterRectExport(QRect(r.topLeft(), mesure.size()));
        break;
      }
      case meHint: FGrille.CanvasExportCSV()->AjouterHTML(document.HTMLString()); break;
      default: document.Draw(FGrille.CanvasDessin(), QRect(0, 0, kCoteCapture, kCoteCapture), {}); break;
    }
    return {};
  }
  const TypeDrawOptions options = document.ColorBack == clNone ? doDoNotEraseBkg : TypeDrawOptions();
  const QRect dessine = document.Draw(FGrille.CanvasDessin(), r, options);
  return {r.topLeft(), dessine.size()};
}

bool TPeintresCellules::HauteurHTMLCellule(int32_t largeur, const QString& html, int32_t& hauteur) {
  if (!FHtmlDocMesure) FHtmlDocMesure = std::make_unique<THtmlDocument>();
  FHtmlDocMesure->SetHTMLString(html);
  PreparerDocumentCellule(*FHtmlDocMesure);
  const int32_t p = FGrille.MargeCellule();
  const QRect mesure = FHtmlDocMesure->Mesurer(QRect(0, 0, std::max(largeur - 2 * p, 1), kCoteCapture), doCalcSize);
  int32_t h = mesure.height();
  // With a text height of 16 and padding 2, a measured 20 gives 22 and 40 gives 44; the default
  // row height is the floor.
  h += h < 2 * FGrille.HauteurTexte() ? p : 2 * p;
  hauteur = std::max(h, FGrille.Geometrie().DefaultRowHeight);
  return true;
}

}  // namespace orvane
