// A printable: one printed part of a report (a list, a card, a letter
// body). The report engine asks it, block after block, for the size of its
// next block, has it draw there and advance, until it has nothing left to
// print; a concrete printable derives from TImprimable and overrides the
// hooks below, each of which says what the base does.
//
//   class TListeEleves : public TImprimable {
//     bool DessinerBloc(TBlocImpression& bloc, bool nouvellePage) override;
//     void Avancer() override;
//     bool EstTermine() override;
//   };
//   auto* liste = Creer<TListeEleves>(&rapport);   // the report frees it
//
// A printable registers itself with its report at creation and leaves it
// when destroyed; it reads the report only through the report's context
// (IContexteRapport). Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "printing/imprimables/contexte_rapport.h"
#include "printing/mise_en_page/documents.h"
#include "printing/mise_en_page/options_rapport.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/rectangle.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvane::impression {

class TBlocImpression;
class TSourceImprimable;

// The options GetTailleBloc gives with a block size (flags of
// TypeOptionsBlocImp).
enum TypeOptionBlocImp : uint8_t {
  // A new page first, unless nothing was placed on the current one.
  impBlocNouvellePage = 1,
  // At the left of a new row.
  impBlocForcerAGauche = 2,
  // The next row starts below the whole block, not below its last line used.
  impBlocTailleFixe = 4,
  // Alone: a new page when HauteurMinimale exceeds the block's height.
  impBlocHauteurMinimale = 8,
  // The current part is skipped (Avancer without drawing).
  impBlocSauter = 64
};
using TypeOptionsBlocImp = uint8_t;

// A header or footer model drawn on the pages of a printable.
class IModeleEntetePied : public virtual IInterface {
 public:
  OV_INTERFACE(IModeleEntetePied, IInterface, "{3F51CA1D-5EF3-4831-8451-65A998F9EBB4}")
  // The height the model needs at that width.
  virtual int32_t HauteurPourLargeur(TCanvas& canvas, int32_t largeur) = 0;
  // Draws the model into the rectangle and gives the part used; the engine
  // passes true, false and 0 for the last three.
  virtual void Dessiner(TRect& rectUtilise, TCanvas& canvas, const TRect& rect, bool option1, bool option2,
                        int32_t option3) = 0;
  // The context object (not owned) the model reads its data from.
  virtual void AffecterContexte(TObject* contexte) = 0;
  virtual uint32_t Identifiant() = 0;
};

// A printable that gives its models a context.
class IContexteModelesImprimable : public virtual IInterface {
 public:
  OV_INTERFACE(IContexteModelesImprimable, IInterface, "{EA42BE3B-B077-43CC-B5C6-5800E58856BE}")
  virtual TObject* GetContexteModeles() = 0;
};

class TImprimable : public TObjetInterfacable {
 public:
  // Registers the printable with the report's context (not owned by the
  // printable; the report frees its printables).
  explicit TImprimable(IContexteRapport* rapport);
  ~TImprimable() override;

  // Draws the next part into the block; true when something was drawn. An
  // EExceptionImpressionErreur counts as nothing drawn.
  virtual bool DessinerBloc(TBlocImpression& bloc, bool nouvellePage) = 0;
  // Loads the header and footer models of the options' identifiers. Base: nothing.
  virtual void ChargerModeles() {}
  // A model missing for a non-zero identifier, or one whose identifier
  // differs from the options'.
  virtual bool ModelesModifies();
  // Below this height the next part does not start on the page. Base: 0.
  virtual int32_t HauteurMinimale(TBlocImpression& bloc);
  // Draws the pending footnotes. Base: nothing.
  virtual void DessinerRenvois(TBlocImpression& bloc, bool renvoisCumules);
  // The next block's size and options. Base: the whole free area, fixed size.
  virtual QSize GetTailleBloc(bool nouvellePage, bool modeRenvois, TypeOptionsBlocImp& options);
  // Base: 0 and 1.
  virtual void GetIntervalle(int32_t& debut, int32_t& fin);
  virtual void Actualiser() {}
  // The printable's start: the progress reset, Reinitialiser, the models
  // reloaded when they changed.
  virtual void Commencer();
  virtual void Reinitialiser() {}
  // The printable's end, also after a failure. Base: nothing.
  virtual void Terminer() {}
  // Moves to the next part after a block attempt or a skipped part.
  virtual void Avancer() = 0;
  // The main content is done. Base: true.
  virtual bool EstTermine() { return true; }
  // Footnotes wait. Base: false.
  virtual bool ResteRenvois() { return false; }
  // Whether the pending footnotes are to be drawn now, by the options'
  // management.
  virtual bool RenvoisAImprimer();
  // Whether the report's footer lines are drawn on its pages. Base: true.
  virtual bool AvecPied() { return true; }
  // At the start of each content page: may draw a band and move the origin
  // and shrink the free size. Base: nothing.
  virtual void DebuterPage(TBlocImpression& bloc, QPoint& origine, QSize& taille);
  // Base: an empty rectangle.
  virtual TRect GetRectContenu() { return {}; }
  virtual void Rafraichir() {}
  // Whether the printable is laid out for that source (null: none). Base: true.
  virtual bool AccepteSource(TSourceImprimable* source);
  // FOptions from the sub-tree "OptionsImprimable"; a missing one raises
  // "Propriété non trouvée : %s".
  virtual void LireOptions(TProprietes& props);
  // FOptions into a new sub-tree "OptionsImprimable".
  virtual void EcrireOptions(TProprietes& props);
  // The context of IContexteModelesImprimable to each model present.
  virtual void TransmettreContexteModeles();
  // Just before DebuterPage. Base: nothing.
  virtual void PageCommencee() {}
  // The document the page belongs to. Base: an empty name.
  virtual void GetNomDocument(int32_t numeroPage, QString& nom);
  virtual QString GetLibelle() { return {}; }
  // Base: the report's orientation when generation began.
  virtual TPrinterOrientation GetOrientation();
  // The page carries an address frame. Base: false.
  virtual bool AvecCadreAdresse() { return false; }
  virtual bool AvecCadreAdresseSurPage() { return AvecCadreAdresse(); }

  void SetSource(TSourceImprimable* source) { FSource = source; }
  TSourceImprimable* Source() const { return FSource; }
  // The context of IContexteModelesImprimable; false without one.
  bool GetContexteModeles(TObject*& contexte);
  // Content left, or footnotes left that the printable draws itself.
  bool EncoreAImprimer();
  // The footer model's height at that width; 0 without one.
  int32_t HauteurPiedPersonnalise(TCanvas& canvas, int32_t largeur);
  void DessinerPiedPersonnalise(TCanvas& canvas, const TRect& rect);
  // The rectangle less the text margins on the axes asked; a side never
  // passes the opposite one.
  TRect ReduireParMargesTexte(const TRect& rect, bool horizontal, bool vertical) const;
  TRect RectTexte(const TRect& rect) const { return ReduireParMargesTexte(rect, true, true); }
  // The text on one line in RectTexte of the rectangle; nothing when that is empty.
  void EcrireTexte(TCanvas& canvas, const TRect& rectParam, const QString& texte, int32_t horizontal, int32_t vertical,
                   bool couper, const QString& marque);

  // The report, through its context.
  IContexteRapport* Rapport() const { return FRapport; }
  // Null until the concrete printable creates them.
  TOptionsImprimable* Options() const { return FOptions.get(); }
  bool DebutImprimable() const { return FDebutImprimable; }
  void SetDebutImprimable(bool v) { FDebutImprimable = v; }
  const IPtr<IModeleEntetePied>& ModeleEntete() const { return FModeleEntete; }
  const IPtr<IModeleEntetePied>& ModelePied() const { return FModelePied; }

 protected:
  IContexteRapport* FRapport;
  std::unique_ptr<TOptionsImprimable> FOptions;
  TSourceImprimable* FSource = nullptr;
  bool FDebutImprimable = false;
  IPtr<IModeleEntetePied> FModeleEntete;
  IPtr<IModeleEntetePied> FModelePied;
};

}  // namespace orvane::impression
