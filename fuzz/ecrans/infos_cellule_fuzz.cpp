// The reading of a typed or received cell text (InfosCellDepuisTexte), then
// its text again (ToString, ToHint), over any text and any separators:
// four bytes choose the decimal, date and time separators and the order of
// the short date pattern, the rest is the text in UTF-16. No crash, no hang;
// a cell read as a number keeps a finite value and a text cell its text.
#include "ui/lists/elements/types_liste.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

QChar Separateur(uint8_t octet) {
  static constexpr char16_t kSeparateurs[] = {u',', u'.', u'/', u':', u'-', u' ', u'h', u'\u00A0', u'\u2009', u'0'};
  if (octet < 200) return QChar(kSeparateurs[octet % std::size(kSeparateurs)]);
  return QChar(static_cast<char16_t>(octet * 131));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  orvane::TFormatSettings reglages;
  reglages.DecimalSeparator = Separateur(data[0]);
  reglages.DateSeparator = Separateur(data[1]);
  reglages.TimeSeparator = Separateur(data[2]);
  static const char16_t* const kMotifs[] = {u"dd/mm/yyyy", u"mm/dd/yyyy", u"yyyy/mm/dd", u"d/m/yy", u""};
  reglages.ShortDateFormat = QString::fromUtf16(kMotifs[data[3] % std::size(kMotifs)]);
  const size_t unites = (size - 4) / 2;
  QString texte(static_cast<qsizetype>(unites), Qt::Uninitialized);
  std::memcpy(texte.data(), data + 4, unites * 2);

  orvane::TypeInfosCell cellule = orvane::InfosCellDepuisTexte(texte, reglages);
  if (texte.isEmpty()) Verifier(cellule.FDrawCell == orvane::TypeInfosCell::dwDefault);
  if (cellule.FDrawCell == orvane::TypeInfosCell::dwTexte) Verifier(cellule.FTexte == texte);
  if (cellule.FDrawCell == orvane::TypeInfosCell::dwNombre || cellule.FDrawCell == orvane::TypeInfosCell::dwValTexte)
    Verifier(std::isfinite(cellule.FValue) && cellule.FPrecision >= 0);
  const QString affiche = cellule.ToString(reglages);
  Verifier(cellule.ToString(reglages) == affiche);
  cellule.ToHint();
  return 0;
}
