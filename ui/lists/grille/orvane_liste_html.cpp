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

// The document's own margin is zero because PeindreCelluleHTML and HauteurHTMLCellule apply the
// cell margin themselves. The font is the canvas's current one, so this must run again before each
// layout.
void TOrvaneListe::PreparerDocumentCellule(THtmlDocument& document) {
  document.SetDocMargin(0);
  document.SetDefaultFont(CanvasDessin().Font());
  document.SetLineSpacing(lsTiny);
}

QRect TOrvaneListe::DrawStdHTML(const QRect& rectangle, const QString& html, TListVelmoDrawState etat,
                                TBrushStyle brosse) {
  const TBaliseDessin balise(*this, u"DrawStdHTML"_qs);
  if (html.isEmpty()) {
    FillStdCell(rectangle, etat);
    return rectangle;
  }
  // One measuring document, made on first use, serves both this method and HauteurHTMLCellule.
  // Each call replaces its text, so nothing in it lasts beyond the call.
  if (!d->FHtmlDocMesure) d->FHtmlDocMesure = std::make_unique<THtmlDocument>();
  d->FHtmlDocMesure->SetHTMLString(html);
  PreparerDocumentCellule(*d->FHtmlDocMesure);
  return PeindreCelluleHTML(rectangle, *d->FHtmlDocMesure, etat, nullptr, TModeCelluleHtml::Normal, brosse);
}

QRect TOrvaneListe::DrawStdHTMLCache(const QRect& rectangle, THtmlDocument* document, TListVelmoDrawState etat,
                                     const THtmlContent* contenu, TBrushStyle brosse) {
  const TBaliseDessin balise(*this, u"DrawStdHTMLCache"_qs);
  if (!document || document->HTMLString().isEmpty()) {
    FillStdCell(rectangle, etat);
    return rectangle;
  }
  const QRect resultat = PeindreCelluleHTML(rectangle, *document, etat, contenu, TModeCelluleHtml::Cache, brosse);
  // The grid keeps a bare pointer, once per document, and only for documents whose first box has a
  // height.
  if (document->PremiereBoite().height() > 0 &&
      std::find(d->FHtmlDocs.begin(), d->FHtmlDocs.end(), document) == d->FHtmlDocs.end()) {
    d->FHtmlDocs.push_back(document);
    // Takes the pointer out of the list when the document dies first. The hook captures this grid,
    // so it must be removed before the grid stops tracking the document.
    document->OnDestroy = [this](THtmlDocument* detruit) {
      d->FHtmlDocs.erase(std::remove(d->FHtmlDocs.begin(), d->FHtmlDocs.end(), detruit), d->FHtmlDocs.end());
    };
  }
  return resultat;
}

void TOrvaneListe::OublierDocumentsHtml() {
  // Hooks go before the list is cleared; otherwise a document that lives on would still call back
  // into this grid.
  for (THtmlDocument* document : d->FHtmlDocs) document->OnDestroy = nullptr;
  d->FHtmlDocs.clear();
}

QRect TOrvaneListe::PeindreCelluleHTML(const QRect& rectangle, THtmlDocument& document, TListVelmoDrawState etat,
                                       const THtmlContent* contenu, TModeCelluleHtml mode, TBrushStyle brosse) {
  const bool embarque = mode == TModeCelluleHtml::Embarque;
  // The measuring document was already prepared by DrawStdHTML.
  if (&document != d->FHtmlDocMesure.get()) PreparerDocumentCellule(document);
  // Undoes the node colour set by the previous selected painting. This has to come first, because
  // the reserved node may be replaced below and the saved colour belongs to the old one.
  if (document.NoeudReserve() && document.CouleurReserveSauvee) {
    document.SetCouleurNoeud(document.NoeudReserve(), *document.CouleurReserveSauvee);
    document.CouleurReserveSauvee.reset();
  }
  // The text colour is taken as if the cell were not selected; the selection is marked inside the
  // document instead.
  const auto sansSelection = static_cast<TListVelmoDrawState>(etat & ~gdSelected);
  document.ColorFont = CouleurTexteCellule(sansSelection, clBlack);
  bool selectionne = (etat & gdSelected) != 0;
  if (d->FMotsRecherches.isEmpty()) {
    if (document.WordsSelected()) document.SearchWords({});
    // A cached document keeps its marks between paintings, so they are redone only when the
    // selection or the reserved node has changed.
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
    document.SearchWords(d->FMotsRecherches);
    document.SelectionnerTout(false);
    document.SetNoeudReserve(nullptr);
    selectionne = false;
    etat = sansSelection;
  }
  if (embarque) {
    const TCanvas canvas = CanvasDessin();
    document.SetDefaultFont(canvas.Font());
    // The mask drops the alpha byte that rgb() puts on top: 0xFF102030 becomes 0x102030.
    document.ColorFont = CouleurRGB(canvas.FontColor().rgb() & 0xFFFFFF);
    document.ColorBack = brosse == bsClear ? clNone : CouleurRGB(canvas.BrushColor().rgb() & 0xFFFFFF);
  } else if (selectionne && document.NoeudReserve()) {
    // With a reserved node, the cell keeps its unselected background and the node receives the
    // selected background colour. Its former colour is saved for the next painting to restore.
    document.ColorBack = CouleurFondCellule(sansSelection);
    document.CouleurReserveSauvee = document.CouleurNoeud(document.NoeudReserve());
    document.SetCouleurNoeud(document.NoeudReserve(), CouleurFondCellule(etat));
  } else {
    document.ColorBack = brosse == bsClear ? clNone : CouleurFondCellule(etat);
  }
  const int32_t p = MargeCellule();
  const int32_t h = HauteurTexte();
  QRect r = rectangle;
  if (!embarque) {
    // With a text height of 16 and a margin of 2, a cell 20 high is inset by 2 at left and top. At
    // 18 it is not inset but lowered by (18 - 16) / 2 = 1, and below 16 the offset turns negative,
    // so the text stays centred on its first line.
    if (rectangle.height() >= h + 2 * p) {
      r.setLeft(r.left() + p);
      r.setTop(r.top() + p);
    } else {
      r.setTop(r.top() + (rectangle.height() - h) / 2);
    }
  }
  // During a capture the document is measured or its text handed over, and the empty rectangle
  // tells that no cell was painted.
  if (d->FCanvasExportCSV) {
    switch (d->FCanvasExportCSV->ModeExport()) {
      case meCalcSize: {
        const QRect mesure = document.Mesurer(r, doCalcSize);
        AjouterRectExport(QRect(r.topLeft(), mesure.size()));
        break;
      }
      case meHint: d->FCanvasExportCSV->AjouterHTML(document.HTMLString()); break;
      // Drawn in a very large rectangle at the origin, so the cell's size does not limit the text
      // captured.
      default: document.Draw(CanvasDessin(), QRect(0, 0, kCoteCapture, kCoteCapture), {}); break;
    }
    return {};
  }
  // Without a background colour the document must leave what is already painted behind it.
  const TypeDrawOptions options = document.ColorBack == clNone ? doDoNotEraseBkg : TypeDrawOptions();
  const QRect dessine = document.Draw(CanvasDessin(), r, options);
  return {r.topLeft(), dessine.size()};
}

bool TOrvaneListe::HauteurHTMLCellule(int32_t largeur, const QString& html, int32_t& hauteur) {
  if (!d->FHtmlDocMesure) d->FHtmlDocMesure = std::make_unique<THtmlDocument>();
  d->FHtmlDocMesure->SetHTMLString(html);
  PreparerDocumentCellule(*d->FHtmlDocMesure);
  const int32_t p = MargeCellule();
  const QRect mesure = d->FHtmlDocMesure->Mesurer(QRect(0, 0, std::max(largeur - 2 * p, 1), kCoteCapture), doCalcSize);
  int32_t h = mesure.height();
  // A single line gets one margin, taller text two. With a text height of 16 and a margin of 2, 16
  // becomes 18 and 34 becomes 38. The result is then raised to the default row height if smaller.
  h += h < 2 * HauteurTexte() ? p : 2 * p;
  hauteur = std::max(h, d->FGeometrie.DefaultRowHeight);
  return true;
}

}  // namespace orvane
