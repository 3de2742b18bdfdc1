// What a tree node holds besides its plain values: its user's object (Data)
// and its caption as an HTML document (HtmlDocument). A node record is
// copied whole each time it is read or written, so both are references:
// the tree table frees a node's Data when it deletes the node or empties
// itself; the document is shared by the copies of the record and freed
// with the last one. The node's contract names both as external records.
//
//   noeud.Data = new TDossier(chemin);              // the table frees it
//   if (auto* d = noeud.Data.Comme<TDossier>()) ...
//   noeud.HtmlDocument = std::make_shared<THtmlDocument>();
#pragma once

#include "foundation/base/objet.h"
#include "serialisation/typeinfo/infos_type.h"

#include <memory>
#include <utility>

namespace orvane {

class THtmlDocument;

// The user's object of a node; reads and compares as a TObject*.
struct TypeDataNoeud {
  TObject* Objet = nullptr;

  TypeDataNoeud() = default;
  TypeDataNoeud(TObject* objet) : Objet(objet) {}  // NOLINT(google-explicit-constructor): assigned as the object
  operator TObject*() const { return Objet; }      // NOLINT(google-explicit-constructor)
  // The object as a T; null when there is none or it is of another class.
  template <class T>
  T* Comme() const {
    return dynamic_cast<T*>(Objet);
  }
};

// The HTML caption of a node; null when the caption is plain text.
struct TypeDocumentNoeud : std::shared_ptr<THtmlDocument> {
  TypeDocumentNoeud() = default;
  // Made where the document's class is complete (std::make_shared).
  TypeDocumentNoeud(std::shared_ptr<THtmlDocument> document)  // NOLINT(google-explicit-constructor)
      : std::shared_ptr<THtmlDocument>(std::move(document)) {}
};

}  // namespace orvane

OV_DECRIRE_CLASSE(orvane::TObject, "TObject")
OV_DECRIRE_ENREGISTREMENT(orvane::TypeDataNoeud, "TypeDataNoeud", OV_CHAMP(orvane::TypeDataNoeud, Objet))
// Nothing of the document is described: it is no value of the record.
template <>
struct orvane::TDescriptionType<orvane::TypeDocumentNoeud> {
  static constexpr ::orvane::TInfosType Infos =
      ::orvane::DecrireEnregistrement<::orvane::TypeDocumentNoeud>("TypeDocumentNoeud", {});
};
