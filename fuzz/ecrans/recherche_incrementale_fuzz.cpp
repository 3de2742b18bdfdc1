// The incremental search's candidate choice (InfosCellRecherche, then
// ChercherCandidat) over any typed text in a small fixed set of sorted
// columns: numbers, texts, dates and values with units. The first byte
// chooses the column, the second the direction and the searched range;
// the rest is the typed text in UTF-16 (partial dates, signs, units,
// separators). No crash, no hang; a row found lies in the range.
#include "foundation/values/date_time.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/grille/recherche_liste.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using orvane::TypeInfosCell;

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<TypeInfosCell> Colonne(uint8_t genre) {
  std::vector<TypeInfosCell> c;
  switch (genre % 4) {
    case 0:
      for (const double v : {-12.5, -1.0, 0.0, 0.25, 3.0, 3.0, 12.0, 1e6})
        c.push_back(TypeInfosCell::CreateNombre(v, v == static_cast<int64_t>(v) ? 0 : 2));
      break;
    case 1:
      for (const char16_t* t : {u"", u"10", u"a", u"ab", u"abc", u"b", u"ecole", u"zz\u00e9"})
        c.push_back(TypeInfosCell::CreateStd(QString::fromUtf16(t), orvane::kAlignementGauche, {}));
      break;
    case 2:
      for (const auto& [j, m, a] : std::array<std::array<int, 3>, 6>{
               {{1, 1, 1999}, {29, 2, 2000}, {31, 12, 2023}, {1, 3, 2024}, {15, 3, 2024}, {2, 4, 2024}}})
        c.push_back(TypeInfosCell::CreateDate(orvane::EncodeDate(a, m, j), orvane::dfAnnee4Digits));
      c.push_back(TypeInfosCell::CreateStd(u"?"_qs, orvane::kAlignementGauche, {}));
      break;
    default:
      c.push_back(TypeInfosCell::CreateValTexte(-2, u"h"_qs, u"-2h"_qs, 0));
      c.push_back(TypeInfosCell::CreateValTexte(3, u"%"_qs, u"3%"_qs, 0));
      c.push_back(TypeInfosCell::CreateValTexte(3, u"h"_qs, u"3h"_qs, 0));
      c.push_back(TypeInfosCell::CreateNombre(4, 0));
      c.push_back(TypeInfosCell::CreateValTexte(5.5, u"mn"_qs, u"5,5 mn"_qs, 1));
      break;
  }
  return c;
}

constexpr std::array<TypeInfosCell::TypeDrawCell, 4> kDominants = {TypeInfosCell::dwNombre, TypeInfosCell::dwTexte,
                                                                   TypeInfosCell::dwDate, TypeInfosCell::dwValTexte};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::vector<TypeInfosCell> cellules = Colonne(data[0]);
  const TypeInfosCell::TypeDrawCell dominant = kDominants[data[0] % 4];
  const bool inverse = data[1] & 1;
  const auto n = static_cast<int32_t>(cellules.size());
  const int32_t premiere = ((data[1] >> 1) & 7) - 1;
  const int32_t derniere = n - 1 - ((data[1] >> 4) & 7) + 1;
  const size_t unites = std::min<size_t>((size - 2) / 2, 64);
  QString texte(static_cast<qsizetype>(unites), Qt::Uninitialized);
  std::memcpy(texte.data(), data + 2, unites * 2);

  const orvane::TDateTime reference = data[0] & 4 ? 0 : orvane::EncodeDate(2024, 3, 1);
  TypeInfosCell saisie = orvane::InfosCellRecherche(texte, dominant, reference);
  const orvane::TMatchParse m =
      orvane::ChercherCandidat(cellules, inverse, premiere, derniere, dominant, saisie, n + 1);
  if (m.Index >= 0) {
    Verifier(m.Index >= std::max(premiere, 0) && m.Index <= std::min(derniere, n - 1));
    Verifier(m.Distance >= 0);
  }
  return 0;
}
