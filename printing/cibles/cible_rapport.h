// The output of a report: each kind of output (printer, PDF file, page
// images, postal mail) is a target that derives from TCibleRapport. The
// report asks its current target for the page pictures and the converter of
// its device, tells it the orientation of each page and each finished page
// (recorded in the target's documents), then has it output the pages
// (Lancer). A report owns one target per kind in its TListeCibleRapport.
//
//   rapport.ListeCibles().AjouterCible(Creer<TCibleRapportPDF>(&rapport), impCiblePDF);
//   rapport.SetCibleRapport(rapport.ListeCibles().GetCibleRapport(impCiblePDF), impCiblePDF);
//   rapport.Lancer();
//
// Targets are owned objects made with Creer (their options are created once
// construction is over); they read the report only through the report's
// context (IContexteRapport). Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "printing/imprimables/contexte_rapport.h"
#include "printing/mise_en_page/documents.h"
#include "printing/mise_en_page/objet_possede.h"
#include "printing/mise_en_page/options_cible.h"
#include "printing/mise_en_page/page_rapport.h"
#include "serialisation/xml/proprietes.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QSize>

#include <array>
#include <cstdint>
#include <memory>

namespace orvane::impression {

enum TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication,
  impCibleMaileva,
  impCibleSignatureElectronique
};
inline constexpr int32_t kNombreTypesCibleRapport = 8;

class TCibleRapport : public TObjetInterfacable {
 public:
  // The report's context, not owned.
  explicit TCibleRapport(IContexteRapport* rapport);
  // Creates the options (CreerOptions).
  void AfterConstruction() override;

  // The options of this kind of output; called once.
  virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
  // The physical sheet in device pixels (a target may also set the
  // report's free size). Base: the size untouched.
  virtual void CalculerTaillesPage(QSize& taille);
  // Puts back the device settings changed for the output. Base: nothing.
  virtual void RestaurerParametres() {}
  // The drawable page in device pixels. Base: 0 x 0.
  virtual QSize GetTaillePage() { return {}; }
  // Records the finished page under the current printable's document name,
  // with the recipients of its source.
  virtual void AjouterPage(int32_t numeroPage);
  // The page is final: the report draws on it no more, but for a reserved
  // page number written once every page is made. Base: nothing.
  virtual void PageFinie(int32_t /*numeroPage*/) {}
  virtual bool GetAvecMargesMaileva() { return FAvecMargesMaileva; }
  virtual void LireProps(TProprietes& props) { FOptions->LireProps(props); }
  virtual void EcrireProps(TProprietes& props) { FOptions->EcrireProps(props); }
  // The converter of the output's device, owned by the caller. Base: the screen's.
  virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseurUnites();
  // A new page picture with its open canvas. Base: none.
  virtual std::unique_ptr<TPageRapport> CreerPage() { return nullptr; }
  // Reads the device settings into the options. Base: nothing.
  virtual void LireParametres(bool& formatPapierModifie) { formatPapierModifie = false; }
  // Writes the options into the device settings. Base: nothing.
  virtual void AppliquerParametres() {}
  virtual void SetOrientation(TPrinterOrientation) {}
  // Base: the report's.
  virtual void GenererPages();
  virtual void LibererPages();
  // Outputs the pages; true when done.
  virtual bool Lancer() = 0;
  // Whether Lancer generates the pages itself when the report has none:
  // TRapport::Lancer then leaves the generation to it. Base: false.
  virtual bool GenerePagesAuLancement() { return false; }
  virtual bool GetNoirEtBlanc() { return false; }
  virtual bool GetLisibiliteNoirEtBlanc() { return false; }

  // Stores the flag; with postal-mail margins, applies them.
  void SetAvecMargesMaileva(bool valeur);
  // The non-printable margins become the report's postal-mail margin, in
  // centimetres, on all four sides.
  void AppliquerMargesMaileva();

  // The report, through its context.
  IContexteRapport* Rapport() const { return FRapport; }
  TOptionsCible& Options() const { return *FOptions; }
  TListeDocuments& Documents() { return FDocuments; }

 protected:
  IContexteRapport* FRapport;
  std::unique_ptr<TOptionsCible> FOptions;
  TListeDocuments FDocuments;
  bool FAvecMargesMaileva = false;
};

// One target per kind of output, owned.
class TListeCibleRapport {
 public:
  // Frees the target already held for that kind, then keeps this one.
  void AjouterCible(TCibleRapport* cible, TypeCibleRapport type);
  // Null for impCibleAucune or an empty slot.
  TCibleRapport* GetCibleRapport(TypeCibleRapport type) const;
  // Frees every target.
  void Vider();

 private:
  std::array<TObjetPossede<TCibleRapport>, kNombreTypesCibleRapport> FListe;
};

}  // namespace orvane::impression
