#include "printing/imprimables/reservation_rects_numero_page.h"

#include <algorithm>

namespace orvane::impression {

bool TReservationRectsNumeroPage::AjouterPage(int32_t ANumeroPage) {
  const bool present =
      std::any_of(FCouples.begin(), FCouples.end(), [&](const TypeCouple& c) { return c.NumeroPage == ANumeroPage; });
  if (present) return false;
  FCouples.push_back({ANumeroPage, RectParDefaut()});
  return true;
}

int32_t TReservationRectsNumeroPage::LargeurTexteEnPixels(TCanvas& ACanvas) const {
  TGardePoliceCanvas garde(ACanvas);
  QFont police = ACanvas.Font();
  police.setFamily(FPolice.Nom());
  police.setPixelSize(std::max(FPolice.TailleSouhaiteeEnPixels(0), 1));
  police.setBold((FStyle & fsBold) != 0);
  police.setItalic((FStyle & fsItalic) != 0);
  ACanvas.SetFont(police);
  return ACanvas.TextWidth(TexteNumero(999, 999));
}

QString TReservationRectsNumeroPage::TexteNumero(int32_t ANumero, int32_t ATotal) const {
  QString texte = QString::number(ANumero);
  if (FAvecPageTotale) texte += u'/' + QString::number(ATotal);
  if (FLibellePage) texte = StrPage() + u' ' + texte;
  return texte;
}

TRect TReservationRectsNumeroPage::GetRectPageNumero(int32_t ANumeroPage) const {
  for (const TypeCouple& c : FCouples)
    if (c.NumeroPage == ANumeroPage) return c.Rect;
  return RectParDefaut();
}

}  // namespace orvane::impression
