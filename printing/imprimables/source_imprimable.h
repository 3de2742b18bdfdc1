// A printable source: the subject (a recipient, a pupil, a class) for which
// every printable of a report is laid out once more. A concrete source
// derives from TSourceImprimable and may offer the recipient interfaces
// below, which the targets read to address each document.
//
//   rapport.AjouterSourceImprimable(Creer<TSourceEleve>(eleve));   // the report owns it
//
// Sources are owned objects (never freed by a release): the report frees
// them. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "printing/mise_en_page/documents.h"

#include <memory>

namespace orvane::impression {

class TSourceImprimable : public TObjetInterfacable {
 public:
  TSourceImprimable() : TObjetInterfacable(false) {}

  // Each printable laid out first for this source starts a new page.
  bool NouvellePageParSource() const { return FNouvellePageParSource; }
  void SetNouvellePageParSource(bool v) { FNouvellePageParSource = v; }
  // Set by the engine: the first printable of this source is in landscape.
  bool PremierePagePaysage() const { return FPremierePagePaysage; }
  void SetPremierePagePaysage(bool v) { FPremierePagePaysage = v; }

 private:
  bool FNouvellePageParSource = true;
  bool FPremierePagePaysage = false;
};

// A source addressed to one recipient.
class ISourceDestinataire : public virtual IInterface {
 public:
  OV_INTERFACE(ISourceDestinataire, IInterface, "{73F08592-4621-4711-9FDF-5F9F83142054}")
  virtual std::shared_ptr<const TypeDestinataireImpressionCourrier> GetDestinataire() = 0;
  // The object that takes this source's place in the report once an output
  // is done: the source does not own it, the report takes it (a
  // TSourceImprimable, else it is freed). May be null.
  virtual TObject* GetSourceRemplacante() = 0;
};

// A source addressed to several recipients.
class ISourceDestinataires : public virtual IInterface {
 public:
  OV_INTERFACE(ISourceDestinataires, IInterface, "{7CF0A12C-7956-4415-A978-D69937529071}")
  virtual void GetDestinataires(TypeListeDestinataires& destinataires) = 0;
};

}  // namespace orvane::impression
