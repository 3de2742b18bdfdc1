/*
 * Keeps page numbers in sorted sets without duplicates and files them under named documents.
 * TListeDocuments::AjouterPage refuses a number already filed, finds or creates the document, then
 * gives the page to it and to the whole report's document. Insertion and lookup both rest on
 * Dichotomy, which needs the order that Add maintains. The print range is bounded by the pages
 * recorded so far, so pages must be added before the range is set.
 */
#include "printing/mise_en_page/documents.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "foundation/text/normalisation.h"
#include "ui/drawing/dessin_imp.h"

#include <algorithm>

namespace orvane::impression {

bool TypeEnsemblePages::Add(const TPage& page) {
  int32_t position = FCount;
  // A page after the last one goes straight to the end; the search runs only for a page out of
  // order or a repeated number.
  if (FCount > 0 && !((*FItems)[FCount - 1] < page)) {
    if (Dichotomy(page, position)) return false;
  }
  if (!FItems) FItems = std::make_shared<TypeArrayOfPages>();
  // A storage shared with another value is copied before the change.
  if (FItems.use_count() > 1) FItems = std::make_shared<TypeArrayOfPages>(*FItems);
  // The vector's size is the capacity and FCount the part in use; a full storage goes from 8 to
  // 12, then 18.
  if (FCount == static_cast<int32_t>(FItems->size()))
    FItems->resize(static_cast<size_t>(FCount > 7 ? FCount + FCount / 2 : 8));
  TypeArrayOfPages& pages = *FItems;
  // Shifts from the end, since the ranges overlap; the growth above guarantees the extra slot.
  std::move_backward(pages.begin() + position, pages.begin() + FCount, pages.begin() + FCount + 1);
  pages[position] = page;
  ++FCount;
  return true;
}

bool TypeEnsemblePages::Contains(const TPage& page) const {
  int32_t position = 0;
  return Dichotomy(page, position);
}

// With pages 1, 3, 5 and 4 sought, the middle 3 moves the lower bound to 2, then 5 moves the upper
// one to 1: the position is 2, where 4 belongs.
bool TypeEnsemblePages::Dichotomy(const TPage& pageParam, int32_t& position, int32_t borneInf) const {
  int32_t bas = std::max(0, borneInf);
  int32_t haut = FCount - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const TPage& page = (*FItems)[milieu];
    if (page == pageParam) {
      position = milieu;
      return true;
    }
    if (page < pageParam)
      bas = milieu + 1;
    else
      haut = milieu - 1;
  }
  position = bas;
  return false;
}

TypeArrayOfPages TypeEnsemblePages::Items() const {
  if (!FItems || FCount == 0) return {};
  // Slots past FCount are spare or left over from before a Clear, so they are not copied.
  return TypeArrayOfPages(FItems->begin(), FItems->begin() + FCount);
}

const TPage& TypeEnsemblePages::Page(int32_t positionParam) const {
  // With 5 pages, -1 gives position 4, while -6 gives -1 and raises the error.
  const int32_t position = positionParam < 0 ? FCount + positionParam : positionParam;
  if (position < 0 || position >= FCount) throw ERangeError(SErreurVerificationEtendue);
  return (*FItems)[position];
}

bool TDocument::AjouterPage(int32_t numeroPage, TPrinterOrientation orientation) {
  return FPages.Add(TPage::Create(numeroPage, orientation));
}

QString TDocument::NomEnAscii() const { return NomFichierAscii(FNom); }

TListeDocuments::TListeDocuments() : FDocumentUnique(std::make_unique<TDocument>()) {}

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  // The whole report's document is emptied in place, so references from DocumentUnique() stay
  // valid.
  FDocumentUnique->Pages().Clear();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

bool TListeDocuments::AjouterPage(const QString& nomParam, int32_t numeroPage, TPrinterOrientation orientation,
                                  bool avecCadreAdresse, const TypeListeDestinataires& destinataire) {
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  QString nom = RognerBlancs(nomParam);
  if (nom.isEmpty()) nom = SDocumentSansNom.Charger();
  const TPage page = TPage::Create(numeroPage, orientation);
  // A number belongs to one named document at most, whatever its orientation; NombrePagesTotal
  // therefore counts no page twice.
  for (const auto& document : FListeDocuments)
    if (document->Pages().Contains(page)) return false;
  TDocument* document = nullptr;
  for (const auto& d : FListeDocuments)
    if (d->Nom() == nom) {
      document = d.get();
      break;
    }
  if (!document) {
    FListeDocuments.push_back(std::make_unique<TDocument>());
    document = FListeDocuments.back().get();
    document->SetNom(nom);
  }
  const bool ajoutee = document->AjouterPage(numeroPage, orientation);
  // The latest page's recipients and frame flag replace those given with the document's earlier
  // pages.
  document->SetDestinataires(destinataire);
  document->SetAvecCadreAdresse(avecCadreAdresse);
  FDocumentUnique->AjouterPage(numeroPage, orientation);
  FNumeroDernierePage = std::max(FNumeroDernierePage, numeroPage);
  return ajoutee;
}

int32_t TListeDocuments::NombrePagesTotal() const {
  int32_t total = 0;
  for (const auto& document : FListeDocuments) total += document->Pages().Count();
  return total;
}

int32_t TListeDocuments::NombrePagesDocumentCourant() const {
  return FListeDocuments.empty() ? 0 : FListeDocuments.back()->Pages().Count();
}

int32_t TListeDocuments::Borner(int32_t value) const {
  const int32_t total = NombrePagesTotal();
  if (value <= 0) value = 1;
  // Tested last so that an empty list gives 0 and not 1; with 12 pages, -3 gives 1 and 40 gives
  // 12.
  if (value > total) value = total;
  return value;
}

void TListeDocuments::SetPremierePage(int32_t value) {
  value = Borner(value);
  FNumeroPremierePage = value;
  // With 10 pages and a range of 1 to 3, a first page of 5 gives 5 to 5.
  if (FNumeroDernierePage < value) FNumeroDernierePage = value;
}

void TListeDocuments::SetDernierePage(int32_t value) {
  value = Borner(value);
  FNumeroDernierePage = value;
  if (FNumeroPremierePage > value) FNumeroPremierePage = value;
}

TDocument* TListeDocuments::GetValeur(int32_t position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return FListeDocuments[static_cast<size_t>(position)].get();
}

}  // namespace orvane::impression
