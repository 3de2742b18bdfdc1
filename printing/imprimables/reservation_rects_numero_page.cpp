/*
 * Keeps one rectangle per page and builds the number text meant for it. A page is added with an
 * empty rectangle, which the caller then sets through the last couple. The width is measured on
 * text from the same builder, so it follows the label and total settings.
 */
#include "printing/imprimables/reservation_rects_numero_page.h"

#include <algorithm>

namespace orvane::impression {

bool TReservationRectsNumeroPage::AjouterPage(int32_t numeroPage) {
  const bool present =
      std::any_of(FCouples.begin(), FCouples.end(), [&](const TypeCouple& c) { return c.NumeroPage == numeroPage; });
  // The last couple may belong to another page here, so a caller must not set the last rectangle
  // after false.
  if (present) return false;
  FCouples.push_back({numeroPage, RectParDefaut()});
  return true;
}

int32_t TReservationRectsNumeroPage::LargeurTexteEnPixels(TCanvas& canvas) const {
  TGardePoliceCanvas garde(canvas);
  QFont police = canvas.Font();
  police.setFamily(FPolice.Nom());
  // QFont accepts only pixel sizes above zero, hence the floor of 1.
  police.setPixelSize(std::max(FPolice.TailleSouhaiteeEnPixels(0), 1));
  police.setBold((FStyle & fsBold) != 0);
  police.setItalic((FStyle & fsItalic) != 0);
  canvas.SetFont(police);
  return canvas.TextWidth(TexteNumero(999, 999));
}

QString TReservationRectsNumeroPage::TexteNumero(int32_t numero, int32_t total) const {
  QString texte = QString::number(numero);
  if (FAvecPageTotale) texte += u'/' + QString::number(total);
  if (FLibellePage) texte = StrPage() + u' ' + texte;
  return texte;
}

TRect TReservationRectsNumeroPage::GetRectPageNumero(int32_t numeroPage) const {
  for (const TypeCouple& c : FCouples)
    if (c.NumeroPage == numeroPage) return c.Rect;
  return RectParDefaut();
}

}  // namespace orvane::impression
