#include "printing/mise_en_page/documents.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "foundation/text/normalisation.h"
#include "ui/drawing/dessin_imp.h"

#include <algorithm>

namespace orvane::impression {

bool TypeEnsemblePages::Add(const TPage& APage) {
  int32_t position = FCount;
  if (FCount > 0 && !((*FItems)[FCount - 1] < APage)) {
    if (Dichotomy(APage, position)) return false;
  }
  if (!FItems) FItems = std::make_shared<TypeArrayOfPages>();
  // A storage shared with another value is copied before the change.
  if (FItems.use_count() > 1) FItems = std::make_shared<TypeArrayOfPages>(*FItems);
  if (FCount == static_cast<int32_t>(FItems->size()))
    FItems->resize(static_cast<size_t>(FCount > 7 ? FCount + FCount / 2 : 8));
  TypeArrayOfPages& pages = *FItems;
  std::move_backward(pages.begin() + position, pages.begin() + FCount, pages.begin() + FCount + 1);
  pages[position] = APage;
  ++FCount;
  return true;
}

bool TypeEnsemblePages::Contains(const TPage& APage) const {
  int32_t position = 0;
  return Dichotomy(APage, position);
}

bool TypeEnsemblePages::Dichotomy(const TPage& APage, int32_t& APosition, int32_t ABorneInf) const {
  int32_t bas = std::max(0, ABorneInf);
  int32_t haut = FCount - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const TPage& page = (*FItems)[milieu];
    if (page == APage) {
      APosition = milieu;
      return true;
    }
    if (page < APage)
      bas = milieu + 1;
    else
      haut = milieu - 1;
  }
  APosition = bas;
  return false;
}

TypeArrayOfPages TypeEnsemblePages::Items() const {
  if (!FItems || FCount == 0) return {};
  return TypeArrayOfPages(FItems->begin(), FItems->begin() + FCount);
}

const TPage& TypeEnsemblePages::Page(int32_t APosition) const {
  const int32_t position = APosition < 0 ? FCount + APosition : APosition;
  if (position < 0 || position >= FCount) throw ERangeError(SErreurVerificationEtendue);
  return (*FItems)[position];
}

bool TDocument::AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation) {
  return FPages.Add(TPage::Create(ANumeroPage, AOrientation));
}

QString TDocument::NomEnAscii() const { return NomFichierAscii(FNom); }

TListeDocuments::TListeDocuments() : FDocumentUnique(std::make_unique<TDocument>()) {}

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  FDocumentUnique->Pages().Clear();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

bool TListeDocuments::AjouterPage(const QString& ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation,
                                  bool AAvecCadreAdresse, const TypeListeDestinataires& ADestinataire) {
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  QString nom = RognerBlancs(ANom);
  if (nom.isEmpty()) nom = SDocumentSansNom.Charger();
  const TPage page = TPage::Create(ANumeroPage, AOrientation);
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
  const bool ajoutee = document->AjouterPage(ANumeroPage, AOrientation);
  document->SetDestinataires(ADestinataire);
  document->SetAvecCadreAdresse(AAvecCadreAdresse);
  FDocumentUnique->AjouterPage(ANumeroPage, AOrientation);
  FNumeroDernierePage = std::max(FNumeroDernierePage, ANumeroPage);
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

int32_t TListeDocuments::Borner(int32_t AValue) const {
  const int32_t total = NombrePagesTotal();
  if (AValue <= 0) AValue = 1;
  if (AValue > total) AValue = total;
  return AValue;
}

void TListeDocuments::SetPremierePage(int32_t AValue) {
  AValue = Borner(AValue);
  FNumeroPremierePage = AValue;
  if (FNumeroDernierePage < AValue) FNumeroDernierePage = AValue;
}

void TListeDocuments::SetDernierePage(int32_t AValue) {
  AValue = Borner(AValue);
  FNumeroDernierePage = AValue;
  if (FNumeroPremierePage > AValue) FNumeroPremierePage = AValue;
}

TDocument* TListeDocuments::GetValeur(int32_t APosition) const {
  if (APosition < 0 || APosition >= Count()) return nullptr;
  return FListeDocuments[static_cast<size_t>(APosition)].get();
}

}  // namespace orvane::impression
