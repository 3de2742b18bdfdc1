// The documents of a report: every page the engine finishes is recorded by
// the target under the name of its document, with its orientation, its
// recipients and whether it carries an address frame; the targets then
// output page ranges, one job or file per document or one for the whole
// report (DocumentUnique, which receives every page).
//
//   TListeDocuments documents;
//   documents.AjouterPage(u"Bulletin Dupont"_qs, 1, poPortrait, false, {});
//   documents.SetDernierePage(documents.NombrePagesTotal());
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SDocumentSansNom, "DocumentSansNom");

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// A recipient of a postal-mail page (the postal-mail target's record).
struct TypeDestinataireImpressionCourrier;
using TypeListeDestinataires = std::vector<std::shared_ptr<const TypeDestinataireImpressionCourrier>>;

// A report page: compared by its number alone.
struct TPage {
  int32_t FNumeroPage = 0;  // from 1
  TPrinterOrientation FOrientation = poPortrait;

  void Init(int32_t numeroPage, TPrinterOrientation orientation) {
    FNumeroPage = numeroPage;
    FOrientation = orientation;
  }
  static TPage Create(int32_t numeroPage, TPrinterOrientation orientation) { return TPage{numeroPage, orientation}; }
  friend bool operator==(const TPage& a, const TPage& b) { return a.FNumeroPage == b.FNumeroPage; }
  friend bool operator<(const TPage& a, const TPage& b) { return a.FNumeroPage < b.FNumeroPage; }
};

using TypeArrayOfPages = std::vector<TPage>;

// Pages in increasing number order, without duplicates. A copy shares the
// storage until one of them changes (copy on write); the storage grows to 8,
// then by half of the count.
class TypeEnsemblePages {
 public:
  // Inserts the page at its place; false, nothing changed, when its number is present.
  bool Add(const TPage& page);
  bool Contains(const TPage& page) const;
  // Halving from the lower bound to the last page: true with the page's
  // position, else false with the position where it would go.
  bool Dichotomy(const TPage& pageParam, int32_t& position, int32_t borneInf = 0) const;
  // A copy of the pages in use.
  TypeArrayOfPages Items() const;
  // The count goes to 0; the storage stays.
  void Clear() { FCount = 0; }
  bool IsEmpty() const { return FCount == 0; }
  int32_t Count() const { return FCount; }
  // The storage's length.
  int32_t Capacite() const { return FItems ? static_cast<int32_t>(FItems->size()) : 0; }
  // The page at that position; a negative one counts from the end (-1 the
  // last). ERangeError "Erreur de vérification d'étendue" outside.
  const TPage& Page(int32_t positionParam) const;

 private:
  int32_t FCount = 0;
  std::shared_ptr<TypeArrayOfPages> FItems;
};

class TDocument {
 public:
  const QString& Nom() const { return FNom; }
  void SetNom(const QString& nom) { FNom = nom; }
  bool AvecCadreAdresse() const { return FAvecCadreAdresse; }
  void SetAvecCadreAdresse(bool valeur) { FAvecCadreAdresse = valeur; }
  const TypeListeDestinataires& Destinataires() const { return FDestinataires; }
  void SetDestinataires(const TypeListeDestinataires& destinataires) { FDestinataires = destinataires; }
  const TypeEnsemblePages& Pages() const { return FPages; }
  TypeEnsemblePages& Pages() { return FPages; }

  // Adds the page unless its number is present; true when added.
  bool AjouterPage(int32_t numeroPage, TPrinterOrientation orientation);
  // The name as a file name: ligatures expanded, ASCII, without ?*,"~/\<>:|.
  QString NomEnAscii() const;

 private:
  QString FNom;
  bool FAvecCadreAdresse = false;
  TypeEnsemblePages FPages;
  TypeListeDestinataires FDestinataires;
};

class TListeDocuments {
 public:
  TListeDocuments();
  TListeDocuments(const TListeDocuments&) = delete;
  TListeDocuments& operator=(const TListeDocuments&) = delete;

  // Frees the named documents and empties the whole report's pages (its
  // name and recipients stay); the range goes back to 0 and 0.
  void Clear();
  // Records the page under the trimmed name ("DocumentSansNom" when blank),
  // in the first document of exactly that name or a new one; false, nothing
  // changed, when a named document already holds the page number. The
  // document takes the recipients and the address-frame flag; the whole
  // report takes the page; the range's first page becomes 1 when it was 0
  // and its last the page when greater.
  bool AjouterPage(const QString& nomParam, int32_t numeroPage, TPrinterOrientation orientation, bool avecCadreAdresse,
                   const TypeListeDestinataires& destinataire);
  // The sum of the named documents' page counts.
  int32_t NombrePagesTotal() const;
  // The page count of the last named document, 0 without one.
  int32_t NombrePagesDocumentCourant() const;
  // Bounded to 1 .. NombrePagesTotal (at most the total first); the other
  // end follows when the range would be reversed.
  void SetPremierePage(int32_t value);
  void SetDernierePage(int32_t value);
  // The named document at that position, null outside.
  TDocument* GetValeur(int32_t position) const;

  int32_t Count() const { return static_cast<int32_t>(FListeDocuments.size()); }
  const std::vector<std::unique_ptr<TDocument>>& Items() const { return FListeDocuments; }
  TDocument& DocumentUnique() const { return *FDocumentUnique; }
  int32_t NumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t NumeroDernierePage() const { return FNumeroDernierePage; }

 private:
  int32_t Borner(int32_t value) const;

  std::vector<std::unique_ptr<TDocument>> FListeDocuments;
  std::unique_ptr<TDocument> FDocumentUnique;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};

}  // namespace orvane::impression
