// The report engine: a report owns printables (TImprimable), optional
// sources (one recipient or subject per pass: every printable is laid out
// again for each), its page options and one target per kind of output.
// Generation lays every printable out block by block on the pages, source
// after source; each page is a picture drawn through a canvas, finished
// and recorded by the current target, which then outputs the pages or
// keeps them for a preview.
//
//   TRapport rapport;
//   Creer<TListeEleves>(&rapport);                                  // registers itself
//   rapport.ListeCibles().AjouterCible(Creer<TCibleRapportPDF>(&rapport), impCiblePDF);
//   rapport.SetCibleRapport(rapport.ListeCibles().GetCibleRapport(impCiblePDF), impCiblePDF);
//   rapport.Lancer();                                                // generates, then outputs
//
// A generation makes the converter of the target's device the process's
// current one: one report generates at a time. Main thread only.
#pragma once

#include "foundation/systeme/progression.h"
#include "printing/cibles/cible_rapport.h"
#include "printing/courrier/destinataire_impression_courrier.h"
#include "printing/imprimables/bloc_impression.h"
#include "printing/imprimables/contexte_rapport.h"
#include "printing/imprimables/imprimable.h"
#include "printing/imprimables/repartiteur_bloc.h"
#include "printing/imprimables/reservation_rects_numero_page.h"
#include "printing/imprimables/source_imprimable.h"
#include "printing/mise_en_page/objet_possede.h"
#include "printing/mise_en_page/options_rapport.h"
#include "printing/mise_en_page/page_rapport.h"
#include "serialisation/xml/proprietes.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QPoint>
#include <QSize>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SCreationDesArchives, "Création des archives...");

// A batch of archived documents: each one's PDF and its recipients.
using TypeLotArchives = std::vector<std::pair<QByteArray, TypeListeDestinataires>>;

// The context of its printables and targets (IContexteRapport).
class TRapport : public TObject, public IContexteRapport {
 public:
  TRapport();
  ~TRapport() override;

  // Generates the content: with preparationSeule, only the geometry and a
  // first page (for a settings preview); otherwise every source and
  // printable, then the page numbers. Raises EExceptionImpressionAucuneDonnee
  // when nothing at all was drawn; the options' orientation and the sheet
  // size are back to their values before, in every case.
  virtual void GenererContenu(bool preparationSeule);
  // Applies the target's settings, installs its converter and generates;
  // on any exception the pages and the converter are freed first.
  void GenererPages() override;
  // Receives one batch of archived documents: each one's PDF with its
  // recipients. Base: nothing.
  virtual void ArchiverDocuments(const TypeLotArchives& lot);
  // The PDF of each document of the current target, by batches that end
  // with the document bringing their size above TailleMaxLotArchives, or
  // with the last one; the pages are generated first when there are none.
  // A target with postal-mail margins then has its ICibleMaileva operation
  // called with the progress.
  virtual void GenererArchives();
  // Whether the documents output are archived. Base: false.
  bool EstImpressionArchivee() override { return false; }
  // Reads the options from "OptionsRapport" and each printable's from
  // "Imprimable1", "Imprimable2"…; a missing sub-tree raises "Propriété non
  // trouvée : %s". True otherwise.
  virtual bool LireOptions(TProprietes& props);
  // Writes them into new sub-trees; false on any failure (a name already in
  // the tree included).
  virtual bool EcrireOptions(TProprietes& props);
  // The postal-mail fields of a recipient for the category (the country
  // with avecPays). Base: every field empty, false or 0.
  TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& destinataire,
                                                   int32_t categorie, bool avecPays) override;
  // The margin in centimetres that the postal-mail service imposes.
  double GetMargeMailevaEnCm() override { return 1.3; }

  // A block of that size at the next free place (gutters between blocks
  // when given), or null when it does not fit even on a new row. Raises
  // "Bloc verrouillé demandé pour impression" while one is reserved.
  TBlocImpression* GetBloc(TGouttieres* gouttieres, const QSize& tailleBloc, bool forceAGauche);
  // Gives the block back (the reference becomes null); a block left blank
  // gives its place back too. Nothing for a null block.
  void ReleaseBloc(TBlocImpression*& bloc, bool estResteVierge);
  // The next row starts just below the block's last line used.
  void AppliquerBlocAdaptatif(const TBlocImpression& bloc);
  // The free area of the page from the sheet, margins, non-printable
  // margins, header and footer; the free place goes to its corner.
  void CalculerGeometriePage();
  // The free place back to the page's origin.
  void ReinitialiserPositions();
  // The footer lines are drawn on the page: a temporary version, or the
  // options' footer when the current printable wants it.
  bool LignesPiedDues() const;
  // The footer band: its margin, the maker's mark line in the footer font's
  // smallest size, the footer lines when due and the printable's footer model.
  int32_t HauteurPiedPage() const;

  // Opens a page (the last one is finished unless the printable starts).
  void NouvellePage(bool premierePage);
  // Appends an empty page after finishing the last one.
  void NouvellePageBlanche();
  // Starts the page: the repetition buffer, the free area, the printable's
  // page start.
  void CommencerPage();
  // Records the page with the target, draws its header and footer, then
  // copies the repetitions.
  void TerminerPage();
  // Writes each reserved page number, counted within its document.
  void NumeroterPages();
  // The header's right text: date, page and base, the present ones joined by " - ".
  static QString TexteDroitEntete(const QString& date, const QString& page, const QString& base);
  // Closes every page's canvas: the pictures are complete.
  void ValiderGenerationPage() override;
  // Frees the pages and the converter, restores the device, empties the
  // target's documents.
  void LibererPages() override;
  // Generates for the preview and keeps the pages.
  void LancerApercu();
  void LibererApercu();
  // The current target's range of pages, each end bounded.
  void SetRangePage(int32_t premierePage, int32_t dernierePage);
  // Generates unless pages exist (a preview's), the kind needs none or the
  // target generates them itself (GenerePagesAuLancement), then has the
  // current target output them; the sources are then replaced by
  // the objects their recipients name. On an exception the pages are freed.
  bool Lancer();
  // The document's PDF: for archiving printable and protected without
  // password; otherwise protected as the PDF target's options say.
  QByteArray GenererStreamPDFDocument(const TDocument* document, bool pourArchivage);

  void InitProgression(uint32_t max) override;
  // Advances the progress; raises EExceptionImpressionInterruption
  // "Interruption impression utilisateur" when the user asked to stop.
  void Progresser(uint32_t variation) override;
  void TitreInfoProgression(const QString& texte) override;
  void MasquerProgression() override;
  void AfficherProgression() override;

  void ViderSourcesImprimable();
  // The report takes the source; its position.
  int32_t AjouterSourceImprimable(TSourceImprimable* source);

  // The page picture (from 1); null past the last page.
  TPageRapport* GetPageApercu(int32_t num) const override;
  // The page's canvas; null past the last page or once validated.
  TCanvas* GetCanvasApercu(int32_t num) const;
  int32_t NumeroDernierePage() const override { return static_cast<int32_t>(FListePages.size()); }
  int32_t NombrePagesApercu() const { return NumeroDernierePage(); }
  // The repetition buffer's canvas when there is one, else the last page's.
  TCanvas* CanevasCourant() const;

  // The printable (from 0); null past the last.
  TImprimable* GetImprimable(int32_t num) const;
  int32_t NombreImprimables() const { return static_cast<int32_t>(FImprimables.size()); }
  // Called by the printable's constructor and destructor.
  void InscrireImprimable(TImprimable* imprimable) override;
  void DesinscrireImprimable(TImprimable* imprimable) override;

  // The device used for resolutions: the current printer's, unless a
  // generation runs.
  void SetPrinterHandle(QPaintDevice* handle) override { FPrinterHandle = handle; }
  QPaintDevice* PrinterHandle() override;

  TCibleRapport* CibleRapport() const { return FCibleCourante; }
  // The current target and its kind (a target of ListeCibles, or null).
  void SetCibleRapport(TCibleRapport* cible, TypeCibleRapport type);
  TypeCibleRapport GetTypeCibleRapport() const { return FTypeCibleCourante; }
  const IPtr<IProgression>& Progression() const { return FProgression; }
  void SetProgression(const IPtr<IProgression>& progression) { FProgression = progression; }
  TListeCibleRapport& ListeCibles() { return *FListeCibles; }
  TOptionsRapport& Options() override { return *FOptions; }
  TImprimable* ImprimableCourant() const override { return FImprimableCourant; }
  const std::vector<TObjetPossede<TSourceImprimable>>& SourcesImprimable() const { return FSourcesImprimable; }
  const TRepartiteurBloc& RepartiteurBloc() const { return *FRepartiteurBloc; }
  TReservationRectsNumeroPage& ReservationRectsNumeroPage() override { return FReservationRectsNumeroPage; }
  QPoint OriginePage() const { return FOriginePage; }
  QSize TaillePage() const override { return FTaillePage; }
  void SetOriginePage(const QPoint& origine) { FOriginePage = origine; }
  void SetTaillePage(const QSize& taille) override { FTaillePage = taille; }
  int32_t PosLigneLibreY() const { return FPosLigneLibreY; }
  QPoint PosBlocLibre() const { return FPosBlocLibre; }
  // The sheet in tenths of a millimetre.
  QSize TaillePapier() const { return FTaillePapier; }
  void SetTaillePapier(const QSize& taille) override { FTaillePapier = taille; }
  int32_t HauteurReelPiedPage() const { return FHauteurReelPiedPage; }
  int32_t HauteurPiedDePagePersonnalise() const { return FHauteurPiedDePagePersonnalise; }
  TPrinterOrientation SauvegardeOrientation() const override { return FSauvegardeOrientation; }
  bool EstApercu() const { return FEstApercu; }
  void SetEstApercu(bool v) { FEstApercu = v; }
  bool EnCreationCourriersEnvoyes() const { return FEnCreationCourrierEnvoyes; }
  bool GenerationEnCours() const { return FGenerationEnCours; }

 protected:
  // The size in bytes above which a batch of archives ends.
  virtual int64_t TailleMaxLotArchives() const { return 100000000; }

  // The flags that travel from source to source during a generation.
  struct TEtatGeneration {
    bool Dessine = true;
    bool PageVierge = true;
    bool ModeRenvois = false;
    bool DernierePageSupprimee = false;
    TBlocImpression* Bloc = nullptr;
  };

  // Lays every printable out for the source (null: none); true when
  // something was drawn.
  bool GenererSource(TSourceImprimable* source, TEtatGeneration& etat);
  // Appends the page; the target is told of the page that becomes final.
  void EmpilerPage(std::unique_ptr<TPageRapport> page);
  // Frees the last page; the next printable goes on where the page before ended.
  void SupprimerDernierePage();
  // The page picture is drawn in each cell of the repetition grid.
  void ReporterRepetitions();

 private:
  // The block of the printable's next part, with a new page first when due.
  void ReserverBlocSuivant(TImprimable& imprimable, TEtatGeneration& etat, QSize& taille, TypeOptionsBlocImp& options);
  // A new page for the printable's part: the block released, the page opened.
  void PasserPageSuivante(TImprimable& imprimable, TEtatGeneration& etat);
  // The header band above the free area: establishment text on the left;
  // date, page and base on the right.
  void DessinerEntete(TCanvas& canvas);
  // From the bottom of the footer band up: the maker's mark, the footer
  // lines, the printable's footer model.
  void DessinerPied(TCanvas& canvas);
  void LibererConvertisseur();
  void RemplacerSources(std::vector<TObject*>& sources);

  TBlocImpression FBloc;
  bool FBlocEstReserve = false;
  std::unique_ptr<TPageRapport> FTampon;
  TReservationRectsNumeroPage FReservationRectsNumeroPage;
  QPaintDevice* FPrinterHandle = nullptr;
  bool FGenerationEnCours = false;
  IPtr<IProgression> FProgression;
  std::vector<TImprimable*> FImprimables;
  std::vector<TObjetPossede<TSourceImprimable>> FSourcesImprimable;
  bool FEnCreationCourrierEnvoyes = false;
  std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
  TCibleRapport* FCibleCourante = nullptr;
  TypeCibleRapport FTypeCibleCourante = impCibleAucune;
  std::unique_ptr<TListeCibleRapport> FListeCibles;
  std::unique_ptr<TOptionsRapport> FOptions;
  TImprimable* FImprimableCourant = nullptr;
  bool FPremierePage = false;
  std::vector<std::unique_ptr<TPageRapport>> FListePages;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;
  QPoint FOriginePage;
  QSize FTaillePage;
  QPoint FOriginePourNouvellePage;
  QSize FTaillePourNouvellePage;
  QSize FTaillePapier;
  int32_t FHauteurReelPiedPage = 0;
  int32_t FHauteurPiedDePagePersonnalise = 0;
  QPoint FPosBlocLibre;
  int32_t FPosLigneLibreY = 0;
  QPoint FAnciennePosBlocLibre;
  int32_t FAnciennePosLigneLibreY = -1;
  QPoint FDernierePagePosBlocLibre;
  int32_t FDernierePagePosLigneLibreY = -1;
  TPrinterOrientation FSauvegardeOrientation = poPortrait;
  bool FEstApercu = false;
};

}  // namespace orvane::impression
