/*
 * Lays a report out into pages, then has its target output them and, when asked, archives them as
 * PDF. Generation runs the printables over each source: a printable proposes a block size, the
 * allocator reserves the place, the printable draws, and a new page opens when room runs out. The
 * free positions, the page list, the current printable and the single block are shared by these
 * steps, so a block must be released before the next is reserved. The unit converter is
 * process-wide, so one report at a time holds it, from generation until its pages are freed. Page
 * canvases are closed once numbering is done.
 */
#include "printing/rapport/rapport.h"

#include "foundation/base/assertion.h"
#include "printing/cibles/cible_rapport_generation_pdf.h"
#include "printing/cibles/cible_rapport_maileva.h"
#include "printing/mise_en_page/exceptions_impression.h"
#include "ui/drawing/dessin_imp.h"
#include "ui/drawing/trace_debug.h"
#include "ui/forms/dialogues/a_propos.h"

#include <QDateTime>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace orvane::impression {

namespace {

const QString kCleOptionsRapport = u"OptionsRapport"_qs;
const QString kPrefixeImprimable = u"Imprimable"_qs;

// The report whose generation holds the process's current converter.
TRapport* gRapportEnGeneration = nullptr;

// Calls the printable's end however its layout ends; while an exception
// propagates, a failure of the end itself is dropped.
class TGardeTerminer {
 public:
  // Counts the exceptions already in flight, so that the destructor can tell a new one from one
  // that was under way when the guard was built.
  explicit TGardeTerminer(TImprimable& imprimable) : FImprimable(imprimable), FExceptions(std::uncaught_exceptions()) {}
  // Destructors are noexcept by default; without this, a failure in Terminer would end the process
  // instead of reaching the caller.
  ~TGardeTerminer() noexcept(false) {
    if (std::uncaught_exceptions() == FExceptions) {
      FImprimable.Terminer();
      return;
    }
    try {
      FImprimable.Terminer();
    } catch (...) {
    }
  }
  TGardeTerminer(const TGardeTerminer&) = delete;
  TGardeTerminer& operator=(const TGardeTerminer&) = delete;

 private:
  TImprimable& FImprimable;
  int FExceptions;
};

// A printable without options has no gutters, which counts as a gutter of zero.
int32_t GouttierePixels(const TGouttieres* gouttieres, int32_t n) {
  return gouttieres ? gouttieres->ValeurEnPixels(n) : 0;
}

}  // namespace

TRapport::TRapport()
    : FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()),
      FListeCibles(std::make_unique<TListeCibleRapport>()),
      FOptions(std::make_unique<TOptionsRapport>()) {
  FSauvegardeOrientation = FOptions->Orientation();
}

TRapport::~TRapport() {
  // Each printable leaves the list as it goes.
  const std::vector<TImprimable*> imprimables = FImprimables;
  // Walks the copy, because a printable leaving FImprimables would invalidate iterators over the
  // list itself.
  for (TImprimable* imprimable : imprimables) imprimable->Free();
  FImprimables.clear();
  FSourcesImprimable.clear();
  FTampon.reset();
  FListePages.clear();
  LibererConvertisseur();
  FCibleCourante = nullptr;
  FListeCibles->Vider();
}

// Generation

void TRapport::GenererPages() {
  // The current converter is shared by the whole process: a second report would change the units
  // under the first. The test is repeated below so that this one leaves without a page if the
  // assertion lets it go on.
  OV_ASSERTION(gRapportEnGeneration == nullptr || gRapportEnGeneration == this,
               u"Une autre génération d'impression est en cours"_qs);
  if (gRapportEnGeneration != nullptr && gRapportEnGeneration != this) return;
  FCibleCourante->AppliquerParametres();
  // Drops what an earlier generation left. It also clears gRapportEnGeneration, so this report can
  // claim that slot only afterwards.
  LibererConvertisseur();
  FConvertisseur = FCibleCourante->CreerConvertisseurUnites();
  SetConvertisseurCourant(FConvertisseur.get());
  gRapportEnGeneration = this;
  // Refreshes the cached handle while the generation flag is still down; once it is up,
  // PrinterHandle returns the cached value.
  PrinterHandle();
  FGenerationEnCours = true;
  try {
    GenererContenu(false);
  } catch (...) {
    FGenerationEnCours = false;
    LibererPages();
    LibererConvertisseur();
    throw;
  }
  // On success the converter stays current and the report keeps its slot, so another report's
  // GenererPages is refused until LibererPages or the destructor gives it up.
  FGenerationEnCours = false;
}

void TRapport::LibererConvertisseur() {
  // The current converter is cleared only if it is this report's, and before the object goes, so
  // that the process is not left with a dangling pointer.
  if (FConvertisseur && ConvertisseurCourant() == FConvertisseur.get()) SetConvertisseurCourant(nullptr);
  FConvertisseur.reset();
  if (gRapportEnGeneration == this) gRapportEnGeneration = nullptr;
}

// Preparation alone opens and measures one page with the first printable as the current one, and
// draws no content. The full run goes through the sources, finishes the last page, then numbers
// them. It changes the orientation and the paper size on the way, so both are restored on success
// and on failure.
void TRapport::GenererContenu(bool preparationSeule) {
  if (preparationSeule) {
    if (!FImprimables.empty()) {
      FImprimableCourant = FImprimables.front();
      if (FImprimableCourant->ModelesModifies()) FImprimableCourant->ChargerModeles();
    }
    CalculerGeometriePage();
    NouvellePage(true);
    FImprimableCourant = nullptr;
    return;
  }
  FReservationRectsNumeroPage.Vider();
  FSauvegardeOrientation = FOptions->Orientation();
  const QSize taillePapier = FTaillePapier;
  try {
    TEtatGeneration etat;
    bool contenu = false;
    // Without sources, the printables still run once, with a null source.
    if (FSourcesImprimable.empty()) {
      contenu = GenererSource(nullptr, etat);
    } else {
      // A source may be replaced while the report runs; its pointer stays valid for the pass.
      for (size_t i = 0; i < FSourcesImprimable.size(); ++i) {
        try {
          // The call stands on the left of the or, so a source is still laid out when an earlier
          // one has already given content.
          contenu = GenererSource(FSourcesImprimable[i].get(), etat) || contenu;
        } catch (const EAbortImpressionSource&) {
          // Only this source is abandoned. Its block must be released, or the next GetBloc would
          // throw.
          ReleaseBloc(etat.Bloc, false);
        }
      }
    }
    ReleaseBloc(etat.Bloc, false);
    if (!contenu) throw EExceptionImpressionAucuneDonnee();
    // A page is normally finished when the next one opens, so the last one is finished here,
    // unless it was removed or stayed blank.
    if (!FListePages.empty() && !etat.DernierePageSupprimee && (!etat.PageVierge || etat.Dessine)) TerminerPage();
    // Numbering waits for the last page because each number is written with its document's total.
    NumeroterPages();
    FReservationRectsNumeroPage.Vider();
  } catch (...) {
    FOptions->SetOrientation(FSauvegardeOrientation);
    FTaillePapier = taillePapier;
    throw;
  }
  FOptions->SetOrientation(FSauvegardeOrientation);
  FTaillePapier = taillePapier;
}

// Runs the printables in turn over one source and tells whether a block was drawn. The state
// passed by reference holds the block, whether the page is blank and whether footnotes are being
// drawn; it outlives the call, so the next printable or source can go on down the same page.
bool TRapport::GenererSource(TSourceImprimable* source, TEtatGeneration& etat) {
  bool resultat = false;
  for (size_t numero = 0; numero < FImprimables.size(); ++numero) {
    TImprimable& imprimable = *FImprimables[numero];
    // Finishes the page while the previous printable is still the current one, because the footer
    // asks FImprimableCourant for its lines and its custom part.
    if (!FListePages.empty() && !etat.DernierePageSupprimee) TerminerPage();
    FImprimableCourant = &imprimable;
    imprimable.SetSource(source);
    if (!imprimable.AccepteSource(source)) continue;
    imprimable.Commencer();
    imprimable.SetDebutImprimable(true);
    // Built once Commencer has returned, so Terminer answers only a printable that has begun. It
    // runs at the end of this turn of the loop, after the check for a blank last page.
    TGardeTerminer terminer(imprimable);

    const bool premier = numero == 0;
    if (FListePages.empty()) {
      // NouvellePage calls CommencerPage from the second page on, so the first page is measured
      // and begun here.
      NouvellePage(true);
      CalculerGeometriePage();
      CommencerPage();
    } else if (!source || (source->NouvellePageParSource() && premier) ||
               (!etat.PageVierge && imprimable.GetOrientation() != FOptions->Orientation())) {
      // Reached without a source, when the source wants its own page at the first printable, or
      // when the orientation changes on a page already drawn on. Otherwise the printable goes on
      // below the previous one.
      ReleaseBloc(etat.Bloc, false);
      etat.Dessine = false;
      etat.PageVierge = true;
      etat.ModeRenvois = false;
      NouvellePage(true);
    }
    if (premier && source) source->SetPremierePagePaysage(imprimable.GetOrientation() == poLandscape);

    TGouttieres* gouttieres = imprimable.Options() ? &imprimable.Options()->GouttieresBlocs() : nullptr;
    bool bloque = false;
    // Each turn handles one block: its size is asked, its place reserved, its content drawn, and
    // the place is then kept or given back.
    while (imprimable.EncoreAImprimer()) {
      TypeOptionsBlocImp options = 0;
      QSize taille = imprimable.GetTailleBloc(etat.PageVierge, etat.ModeRenvois, options);
      // A skipped block takes no room: the printable just moves on. Footnotes and a finished
      // printable are left out, since the main content does not advance there.
      if ((options & impBlocSauter) && !etat.ModeRenvois && !imprimable.EstTermine()) {
        etat.Dessine = false;
        imprimable.Avancer();
        continue;
      }
      ReserverBlocSuivant(imprimable, etat, taille, options);
      if (!etat.Bloc) {
        // No room even though the page is blank or has just been turned, so the proposed size does
        // not fit. The block falls back to the size of a one by one division of the page.
        taille = DecoupageRegulierDeLaPage(1, 1, gouttieres);
        etat.Bloc = GetBloc(gouttieres, taille, (options & impBlocForcerAGauche) != 0);
      }
      if (etat.Bloc && imprimable.Options()) {
        TCanvas& canvas = etat.Bloc->Canvas();
        QFont police = canvas.Font();
        // The canvas belongs to the page and may still carry the font of an earlier printable or
        // of the header, so the family is set again for each block.
        police.setFamily(imprimable.Options()->Police().Nom());
        canvas.SetFont(police);
      }
      // An equality and not a flag test: the rule applies when minimum height is the sole option.
      // HauteurMinimale needs a reserved block to measure in, so the page is turned after the
      // reservation, and the size is asked again for the new page.
      if (options == impBlocHauteurMinimale && !etat.PageVierge && etat.Bloc &&
          imprimable.HauteurMinimale(*etat.Bloc) > taille.height()) {
        PasserPageSuivante(imprimable, etat);
        taille = imprimable.GetTailleBloc(etat.PageVierge, etat.ModeRenvois, options);
        etat.Bloc = GetBloc(gouttieres, taille, (options & impBlocForcerAGauche) != 0);
      }
      if (!etat.Bloc) continue;

      if (etat.ModeRenvois) {
        imprimable.DessinerRenvois(*etat.Bloc, !(imprimable.Options() && imprimable.Options()->EstRenvoisParBloc()));
        etat.Dessine = true;
        // Footnotes drawn, the main content goes on.
        if (!imprimable.ResteRenvois()) etat.ModeRenvois = false;
      } else if (imprimable.EstTermine()) {
        etat.Dessine = true;
        // Only footnotes wait: they follow in the next block, or the
        // printable can go no further.
        etat.ModeRenvois = imprimable.RenvoisAImprimer();
        bloque = !etat.ModeRenvois;
      } else {
        // A printing error costs this one block: it counts as not drawn, its place is given back
        // below, and Avancer still moves to the next.
        try {
          etat.Dessine = imprimable.DessinerBloc(*etat.Bloc, etat.PageVierge);
        } catch (const EExceptionImpressionErreur&) {
          etat.Dessine = false;
        }
        imprimable.Avancer();
      }
      // From here on, NouvellePage finishes the page itself when this printable overflows it.
      imprimable.SetDebutImprimable(false);
      if (etat.Dessine) {
        resultat = true;
        etat.PageVierge = false;
        // Pulls the free line to the first free pixel the block reports, so that unused height
        // goes to the next line. It has to precede ReleaseBloc, which sets the pointer to null.
        if (!(options & impBlocTailleFixe)) AppliquerBlocAdaptatif(*etat.Bloc);
        ReleaseBloc(etat.Bloc, false);
      } else {
        // Nothing was drawn, so the positions go back to where they were before the reservation.
        ReleaseBloc(etat.Bloc, true);
      }
      if (bloque) break;
    }

    // A page opened for a block that drew nothing is taken back. The flag then keeps TerminerPage
    // off the page before it, which was finished when the removed one opened.
    etat.DernierePageSupprimee = !etat.Dessine && etat.PageVierge;
    if (etat.DernierePageSupprimee) {
      SupprimerDernierePage();
      ReleaseBloc(etat.Bloc, false);
      // The state now describes the page before, which has content; if no page is left, it stays
      // blank.
      etat.Dessine = true;
      if (!FListePages.empty()) etat.PageVierge = false;
    }
  }
  // Two-sided printing of several sources in one document: an odd page count gets a blank page, so
  // 3 pages become 4 and what opens next falls on a front side.
  if (!FCibleCourante->Options().UnDocumentParRessource() && FOptions->GestionRectoVerso() &&
      FSourcesImprimable.size() > 1 && FListePages.size() % 2 == 1)
    NouvellePageBlanche();
  return resultat;
}

// Reserves a place for the proposed size and asks again when the page state changes. On a blank
// page with only footnotes left, it switches to footnotes; on a started page without room, or when
// a new page is demanded, it turns the page. Size and options are updated for the caller because
// the printable's answer depends on that state. The block may still be null, which GenererSource
// handles.
void TRapport::ReserverBlocSuivant(TImprimable& imprimable, TEtatGeneration& etat, QSize& taille,
                                   TypeOptionsBlocImp& options) {
  TGouttieres* gouttieres = imprimable.Options() ? &imprimable.Options()->GouttieresBlocs() : nullptr;
  etat.Bloc = GetBloc(gouttieres, taille, (options & impBlocForcerAGauche) != 0);
  if (imprimable.EstTermine() && etat.PageVierge && imprimable.RenvoisAImprimer()) {
    ReleaseBloc(etat.Bloc, true);
    etat.ModeRenvois = true;
  } else if (!etat.PageVierge && (!etat.Bloc || (options & impBlocNouvellePage))) {
    PasserPageSuivante(imprimable, etat);
  } else {
    return;
  }
  taille = imprimable.GetTailleBloc(etat.PageVierge, etat.ModeRenvois, options);
  etat.Bloc = GetBloc(gouttieres, taille, (options & impBlocForcerAGauche) != 0);
}

void TRapport::PasserPageSuivante(TImprimable& imprimable, TEtatGeneration& etat) {
  // Released before the new page, because CommencerPage reserves the whole page through GetBloc,
  // which throws while a block is held. Pending footnotes then open the new page.
  ReleaseBloc(etat.Bloc, false);
  NouvellePage(false);
  etat.PageVierge = true;
  etat.ModeRenvois = imprimable.RenvoisAImprimer();
}

// Pages

void TRapport::NouvellePage(bool premierePage) {
  FPremierePage = premierePage;
  bool orientationChangee = false;
  if (FImprimableCourant) {
    // For a printable that is just beginning, GenererSource has already finished the page; doing
    // it here too would draw the header and footer twice.
    if (!FListePages.empty() && !FImprimableCourant->DebutImprimable()) TerminerPage();
    const TPrinterOrientation orientation = FImprimableCourant->GetOrientation();
    orientationChangee = orientation != FOptions->Orientation();
    // Set on the options and on the target before CreerPage, so that the page is created in the
    // right orientation.
    FOptions->SetOrientation(orientation);
    FCibleCourante->SetOrientation(orientation);
  }
  std::unique_ptr<TPageRapport> page = FCibleCourante->CreerPage();
  OV_ASSERTION(page != nullptr, u"La cible d'impression ne crée pas de page"_qs);
  if (!page) return;
  EmpilerPage(std::move(page));
  // Remembers where drawing stopped on the page before, as CommencerPage resets the positions;
  // SupprimerDernierePage needs them to resume there.
  FDernierePagePosBlocLibre = FPosBlocLibre;
  FDernierePagePosLigneLibreY = FPosLigneLibreY;
  // Measured again only for a new orientation or a beginning printable; other pages reuse the
  // saved origin and size.
  if (orientationChangee || (FImprimableCourant && FImprimableCourant->DebutImprimable())) CalculerGeometriePage();
  if (FListePages.size() > 1) CommencerPage();
}

// Adds a page without starting it: no printable is told of it and the positions do not move.
void TRapport::NouvellePageBlanche() {
  if (!FListePages.empty()) TerminerPage();
  if (std::unique_ptr<TPageRapport> page = FCibleCourante->CreerPage()) EmpilerPage(std::move(page));
}

// Takes ownership of the page. Pages are numbered from 1, so adding page 5 declares page 3
// finished.
void TRapport::EmpilerPage(std::unique_ptr<TPageRapport> page) {
  FListePages.push_back(std::move(page));
  // Only the last page is taken back (SupprimerDernierePage), the drawing
  // then going on on the one before it: the page before those two is final.
  if (FListePages.size() > 2) FCibleCourante->PageFinie(NumeroDernierePage() - 2);
}

void TRapport::SupprimerDernierePage() {
  if (FListePages.empty()) return;
  FListePages.pop_back();
  // A saved line of -1 means there is no position to go back to.
  if (FDernierePagePosLigneLibreY != -1) {
    FPosBlocLibre = FDernierePagePosBlocLibre;
    FPosLigneLibreY = FDernierePagePosLigneLibreY;
  }
}

void TRapport::CommencerPage() {
  // With several copies on a sheet, the page is drawn once into this buffer, which CanevasCourant
  // then prefers to the real page; ReporterRepetitions copies it at the end.
  if (FOptions->NbRepetitionsPourMassicotage() > 1) FTampon = FCibleCourante->CreerPage();
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositions();
  if (!FImprimableCourant) return;
  // The whole page is lent to the printable as one block for what it draws at the start of each
  // page.
  TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
  try {
    FImprimableCourant->TransmettreContexteModeles();
    FImprimableCourant->PageCommencee();
    if (bloc) FImprimableCourant->DebuterPage(*bloc, FOriginePage, FTaillePage);
    // Releasing the block with false keeps its room taken, so the positions are reset to give the
    // whole page back to the content.
    ReinitialiserPositions();
  } catch (...) {
    // Without this release the allocator would stay locked after the failure.
    ReleaseBloc(bloc, false);
    throw;
  }
  ReleaseBloc(bloc, false);
}

void TRapport::TerminerPage() {
  // The target gets the page first, because the header takes its page number from the count in the
  // target's documents.
  FCibleCourante->AjouterPage(NumeroDernierePage());
  // The header and footer are placed around the body's origin and size, so both are restored from
  // the values measured for the page.
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  if (TCanvas* canvas = CanevasCourant()) {
    TGardePoliceCanvas garde(*canvas);
    if (FOptions->EnTetePagePresente()) DessinerEntete(*canvas);
    DessinerPied(*canvas);
  }
  // Comes after the header and footer so that every copy carries them.
  ReporterRepetitions();
  if (FOptions->DebugRectCanvas()) {
    // The buffer is gone by now, so this is the real page's canvas and the outline surrounds the
    // whole sheet.
    if (TCanvas* canvas = CanevasCourant()) {
      QPainter& peintre = canvas->Peintre();
      const QRect zone = peintre.hasClipping() ? peintre.clipBoundingRect().toRect()
                                               : QRect(QPoint(0, 0), FListePages.back()->TaillePixels());
      TGardeEtatCanvas garde(*canvas);
      canvas->SetPenColor(Qt::red);
      canvas->SetPenStyle(psSolid);
      canvas->SetPenWidth(5);
      canvas->SetBrushStyle(bsClear);
      canvas->Rectangle(zone);
    }
  }
}

// Joins the parts that are not empty: "A", "" and "B" give "A - B", with no stray dash.
QString TRapport::TexteDroitEntete(const QString& date, const QString& page, const QString& base) {
  const auto joindre = [](const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    return b.isEmpty() ? a : a + u" - "_qs + b;
  };
  return joindre(joindre(date, page), base);
}

void TRapport::DessinerEntete(TCanvas& canvas) {
  const TPoliceImpression& policeEntete = FOptions->PoliceEntete();
  QFont police = canvas.Font();
  if (!policeEntete.Nom().isEmpty()) police.setFamily(policeEntete.Nom());
  // QFont refuses a pixel size of zero, hence the floor of 1.
  if (policeEntete.TailleSouhaitee() > 0) police.setPixelSize(std::max(policeEntete.TailleSouhaiteeEnPixels(0), 1));
  canvas.SetFont(police);

  QString textePage;
  if (FOptions->AvecPage()) {
    const TListeDocuments& documents = FCibleCourante->Documents();
    // The page has just been added, so the count so far is its number: within the current document
    // when there is one document per resource, otherwise within the single document.
    const int32_t numero = FCibleCourante->Options().UnDocumentParRessource()
                               ? documents.NombrePagesDocumentCourant()
                               : documents.DocumentUnique().Pages().Count();
    textePage = TReservationRectsNumeroPage::StrPage() + u' ' + QString::number(numero);
  }
  const QString texteDate =
      FOptions->AvecDate() ? QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm"_qs) : QString();
  const QString texteBase = FOptions->AvecBase() ? FOptions->NomBase() : QString();
  const QString droite = TexteDroitEntete(texteDate, textePage, texteBase);
  const QString gauche = FOptions->AvecNomEtab() ? FOptions->EnteteGauche() : QString();

  const int32_t hauteur = FOptions->TaillesEnteteEtPied().ValeurEnPixels(1);
  // CalculerGeometriePage moved the origin down by the header's height, so the band lies just
  // above it: an origin at 150 and a height of 40 give 110 to 150.
  const QRect rect(FOriginePage.x(), FOriginePage.y() - hauteur, FTaillePage.width(), hauteur);
  if (FOptions->DebugTrace()) TTraceDebug::TraceZone(canvas, rect, 0xFF0000, u"debug entete"_qs);
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(canvas, rect, droite, gauche, policeEntete.TailleMinEnPixels(),
                                                kAlignementHaut);
}

void TRapport::DessinerPied(TCanvas& canvas) {
  const TPoliceImpression& policePied = FOptions->PolicePied();
  const int32_t x = FOriginePage.x();
  const int32_t largeur = FTaillePage.width();
  int32_t y = FOriginePage.y() + FTaillePage.height() + FHauteurReelPiedPage;
  if (FOptions->DebugTrace())
    TTraceDebug::TraceZone(canvas, QRect(x, y - FHauteurReelPiedPage, largeur, FHauteurReelPiedPage), 0x00FF00,
                           u"debug pied"_qs);

  QFont police = canvas.Font();
  TDessinImp::FixerPolice(police, policePied.Nom(), std::max(policePied.TailleMin(), 1));
  police.setBold(false);
  police.setItalic(false);
  police.setUnderline(false);
  police.setStrikeOut(false);
  canvas.SetFont(police);
  canvas.SetFontColor(Qt::black);

  if (FOptions->AvecCopyright()) {
    const int32_t hauteurMarque = std::max(policePied.TailleMinEnPixels(), 1);
    TDessinImp::EcrireTexte(canvas, QRect(x, y - hauteurMarque, largeur, hauteurMarque),
                            u"\u00A9 "_qs + SCopyrightOrvane.Charger(), kAlignementGauche, kAlignementBas, true,
                            u"."_qs);
    y -= hauteurMarque;
  }

  const bool lignesDues = LignesPiedDues();
  const int32_t nombre = static_cast<int32_t>(FOptions->Pied().size());
  const int32_t hauteurLigne = policePied.TailleSouhaiteeEnPixels(0);
  if (lignesDues && nombre > 0) {
    police.setPixelSize(std::max(hauteurLigne, 1));
    canvas.SetFont(police);
    for (int32_t i = 0; i < nombre; ++i)
      TDessinImp::EcrireTexte(canvas, QRect(x, y - (nombre - i) * hauteurLigne, largeur, hauteurLigne),
                              FOptions->Pied()[i], kAlignementGauche, kAlignementCentre, true, u"."_qs);
  }
  if (FHauteurPiedDePagePersonnalise > 0 && FImprimableCourant) {
    // The loop above drew its lines without moving y, so their height is taken off here.
    if (lignesDues) y -= nombre * hauteurLigne;
    FImprimableCourant->DessinerPiedPersonnalise(canvas, TRect{x, y - FHauteurPiedDePagePersonnalise, x + largeur, y});
  }
}

// Writes each page's rank in its document and that document's total into the rectangle reserved
// during layout. The rectangle is found by the page's number in the report: with documents of
// pages 1 to 2 and 3 to 5, page 4 gets 2 of 3.
void TRapport::NumeroterPages() {
  if (FReservationRectsNumeroPage.Count() == 0) return;
  const TReservationRectsNumeroPage& reservations = FReservationRectsNumeroPage;
  for (const auto& document : FCibleCourante->Documents().Items()) {
    const TypeArrayOfPages pages = document->Pages().Items();
    const int32_t total = static_cast<int32_t>(pages.size());
    if (total < 2 && !reservations.AvecPageDeDocumentUnique()) continue;
    for (int32_t i = 0; i < total; ++i) {
      const int32_t numeroPage = pages[static_cast<size_t>(i)].FNumeroPage;
      const TRect rect = reservations.GetRectPageNumero(numeroPage);
      TCanvas* canvas = GetCanvasApercu(numeroPage);
      // A page that reserved no place, or has no canvas, stays without a number.
      if (!canvas || rect.IsEmpty()) continue;
      TGardePoliceCanvas garde(*canvas);
      QFont police = canvas->Font();
      police.setFamily(reservations.Police().Nom());
      police.setPixelSize(std::max(reservations.Police().TailleSouhaiteeEnPixels(0), 1));
      police.setBold((reservations.Style() & fsBold) != 0);
      police.setItalic((reservations.Style() & fsItalic) != 0);
      police.setUnderline((reservations.Style() & fsUnderline) != 0);
      canvas->SetFont(police);
      if (FOptions->DebugTrace()) TTraceDebug::TraceZone(*canvas, rect.VersQRect(), 0x8000, u"debug no page"_qs);
      TDessinImp::EcrireTexteAjuste(*canvas, rect.VersQRect(), reservations.TexteNumero(i + 1, total), 1,
                                    reservations.Alignment(), kAlignementCentre, false, QString());
    }
  }
}

void TRapport::ReporterRepetitions() {
  if (!FTampon) return;
  // Moving the buffer out makes CanevasCourant return the real page, so the blocks below are
  // reserved on it.
  std::unique_ptr<TPageRapport> tampon = std::move(FTampon);
  // The buffer's canvas is closed before its image is replayed.
  tampon->FermerCanvas();
  FTaillePage = FCibleCourante->GetTaillePage();
  const QSize grille =
      FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage(), FOptions->Orientation());
  // A grid of 2 by 2 on a page of 2000 by 3000 gives cells of 1000 by 1500. The cells start at the
  // page's corner, as the margins are already inside the drawing.
  const QSize cellule(FTaillePage.width() / grille.width(), FTaillePage.height() / grille.height());
  FOriginePage = QPoint(0, 0);
  ReinitialiserPositions();
  if (cellule.isEmpty()) return;
  for (int32_t copie = 0; copie < grille.width() * grille.height(); ++copie) {
    TBlocImpression* bloc = GetBloc(nullptr, cellule, false);
    if (!bloc) break;
    RejouerPage(bloc->Canvas().Peintre(), tampon->Image(), QPoint(bloc->Rect().Left, bloc->Rect().Top));
    ReleaseBloc(bloc, false);
  }
}

// Closes the canvases, so it must follow the whole generation: numbering still draws on earlier
// pages.
void TRapport::ValiderGenerationPage() {
  for (const auto& page : FListePages) page->FermerCanvas();
}

void TRapport::LibererPages() {
  if (FBlocEstReserve) {
    // ReleaseBloc sets its argument to null, so it needs a pointer variable and not the address of
    // the member.
    TBlocImpression* bloc = &FBloc;
    ReleaseBloc(bloc, false);
  }
  FTampon.reset();
  FListePages.clear();
  LibererConvertisseur();
  if (FCibleCourante) {
    FCibleCourante->RestaurerParametres();
    // The documents refer to pages by number, and those pages have just been freed.
    FCibleCourante->Documents().Clear();
  }
  FImprimableCourant = nullptr;
}

void TRapport::LancerApercu() {
  FEstApercu = true;
  FCibleCourante->GenererPages();
  ValiderGenerationPage();
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  FCibleCourante->LibererPages();
}

void TRapport::SetRangePage(int32_t premierePage, int32_t dernierePage) {
  FCibleCourante->Documents().SetPremierePage(premierePage);
  FCibleCourante->Documents().SetDernierePage(dernierePage);
}

bool TRapport::Lancer() {
  // Replacements are collected before anything runs. A source that offers none is simply dropped
  // when RemplacerSources empties the list.
  std::vector<TObject*> remplacantes;
  for (const auto& source : FSourcesImprimable) {
    if (IPtr<ISourceDestinataire> destinataire = Interroger<ISourceDestinataire>(source.get()))
      remplacantes.push_back(destinataire->GetSourceRemplacante());
  }
  bool resultat = false;
  // The inner block swaps the sources whether the launch succeeds or throws; the outer one also
  // covers the archives and frees the pages when an Exception passes.
  try {
    try {
      // Pages made earlier, for a preview for instance, are reused; some targets work without
      // pages or make them themselves.
      if (FListePages.empty() && FTypeCibleCourante != impCibleICAL && FTypeCibleCourante != impCiblePublication &&
          !FCibleCourante->GenerePagesAuLancement()) {
        GenererPages();
        ValiderGenerationPage();
      }
      resultat = FCibleCourante->Lancer();
    } catch (...) {
      RemplacerSources(remplacantes);
      throw;
    }
    RemplacerSources(remplacantes);
    if (EstImpressionArchivee() && resultat) {
      if (FProgression) FProgression->SetOptions(FProgression->GetOptions() | OvPOChiffreProgression);
      TitreInfoProgression(SCreationDesArchives.Charger());
      GenererArchives();
    }
  } catch (const Exception&) {
    LibererPages();
    throw;
  }
  return resultat;
}

void TRapport::ArchiverDocuments(const TypeLotArchives&) {}

TypeDestinataireMaileva TRapport::GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier&, int32_t, bool) {
  return {};
}

void TRapport::GenererArchives() {
  TypeLotArchives lot;
  if (FProgression) FProgression->SetValeurMax(FCibleCourante->Documents().Count());
  if (FCibleCourante->Documents().Count() == 0 && FTypeCibleCourante != impCibleICAL &&
      FTypeCibleCourante != impCiblePublication) {
    GenererPages();
    ValiderGenerationPage();
  }
  const auto& documents = FCibleCourante->Documents().Items();
  int64_t total = 0;
  for (size_t n = 0; n < documents.size(); ++n) {
    QByteArray pdf = GenererStreamPDFDocument(documents[n].get(), true);
    // The size is read before the bytes are moved into the lot.
    total += pdf.size();
    lot.emplace_back(std::move(pdf), documents[n]->Destinataires());
    Progresser(1);
    // A lot goes out once it exceeds the limit or the documents end, so the document that crosses
    // the limit is still part of it. With a limit of 100, PDFs of 60, 50 and 30 make a lot of 110
    // and one of 30.
    if (total > TailleMaxLotArchives() || n + 1 == documents.size()) {
      ArchiverDocuments(lot);
      lot.clear();
      total = 0;
    }
  }
  if (FCibleCourante->GetAvecMargesMaileva()) {
    if (IPtr<ICibleMaileva> maileva = Interroger<ICibleMaileva>(FCibleCourante))
      maileva->OperationCibleMaileva(FProgression.get());
  }
}

QByteArray TRapport::GenererStreamPDFDocument(const TDocument* document, bool pourArchivage) {
  QByteArray flux;
  // A temporary PDF target renders the one document into memory, leaving the current target in
  // place. It takes over the settings that affect the layout.
  TObjetPossede<TCibleRapportGenerationPDF> cible(Creer<TCibleRapportGenerationPDF>(this));
  cible->SetAvecMargesMaileva(FCibleCourante->GetAvecMargesMaileva());
  cible->Options().SetUnDocumentParRessource(FCibleCourante->Options().UnDocumentParRessource());
  TOptionsCiblePDF& options = cible->GetOptionsPDF();
  // An archive ignores the user's protection choices. A direct PDF export copies them from its own
  // target, and other targets keep the defaults of the temporary one.
  if (pourArchivage) {
    options.SetPDFImprimable(true);
    options.SetPDFModifiable(false);
    options.SetPDFProtegeParMdp(false);
    options.SetInclurePolices(false);
  } else if (FTypeCibleCourante == impCiblePDF) {
    if (const auto* source = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&FCibleCourante->Options())) {
      options.SetPDFImprimable(source->PDFImprimable());
      options.SetPDFModifiable(source->PDFModifiable());
      options.SetPDFProtegeParMdp(source->PDFProtegeParMdp());
      options.SetInclurePolices(source->InclurePolices());
      options.SetPDFMotDePasse(source->PDFMotDePasse());
      options.RenduImage().Assign(source->RenduImage());
    }
  }
  cible->SetPourMail(FTypeCibleCourante == impCibleMail);
  cible->InitialiserExport(false);
  cible->GenererDocument(document, &flux, false);
  cible->LibererExport();
  return flux;
}

void TRapport::RemplacerSources(std::vector<TObject*>& sources) {
  ViderSourcesImprimable();
  // The exchange empties the caller's list first, so the same objects cannot be added twice. A
  // replacement that is no printable source has no owner here and is freed.
  for (TObject* objet : std::exchange(sources, {})) {
    if (!objet) continue;
    if (auto* source = dynamic_cast<TSourceImprimable*>(objet))
      AjouterSourceImprimable(source);
    else
      objet->Free();
  }
}

// Progress

void TRapport::InitProgression(uint32_t max) {
  if (!FProgression) return;
  FProgression->SetValeur(0);
  FProgression->SetValeurMax(static_cast<int32_t>(max));
}

void TRapport::Progresser(uint32_t variation) {
  if (!FProgression) return;
  // Cancelling takes effect here: the exception unwinds the work from whichever step reports its
  // progress.
  if (FProgression->Interruption()) throw EExceptionImpressionInterruption(SInterruptionImpressionUtilisateur);
  FProgression->Avancer(static_cast<int32_t>(variation));
}

void TRapport::TitreInfoProgression(const QString& texte) {
  if (FProgression) FProgression->SetChangeTitre(texte);
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Masquer();
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Afficher();
}

// Sources and printables

void TRapport::ViderSourcesImprimable() { FSourcesImprimable.clear(); }

int32_t TRapport::AjouterSourceImprimable(TSourceImprimable* source) {
  FSourcesImprimable.emplace_back(source);
  return static_cast<int32_t>(FSourcesImprimable.size()) - 1;
}

TPageRapport* TRapport::GetPageApercu(int32_t num) const {
  // Pages are numbered from 1. A number past the end gives null, while one below 1 makes at()
  // throw.
  if (num > NumeroDernierePage()) return nullptr;
  return FListePages.at(static_cast<size_t>(num - 1)).get();
}

TCanvas* TRapport::GetCanvasApercu(int32_t num) const {
  TPageRapport* page = GetPageApercu(num);
  return page ? page->Canvas() : nullptr;
}

TCanvas* TRapport::CanevasCourant() const {
  // While a buffer exists, drawing goes to it and not to the last page.
  if (FTampon) return FTampon->Canvas();
  return FListePages.empty() ? nullptr : FListePages.back()->Canvas();
}

TImprimable* TRapport::GetImprimable(int32_t num) const {
  if (num < 0 || num >= NombreImprimables()) return nullptr;
  return FImprimables[static_cast<size_t>(num)];
}

// A second entry would lay the printable out twice and have the destructor free it twice.
void TRapport::InscrireImprimable(TImprimable* imprimable) {
  if (std::find(FImprimables.begin(), FImprimables.end(), imprimable) == FImprimables.end())
    FImprimables.push_back(imprimable);
}

void TRapport::DesinscrireImprimable(TImprimable* imprimable) {
  std::erase(FImprimables, imprimable);
  // Otherwise the footer code could still call a printable that has left.
  if (FImprimableCourant == imprimable) FImprimableCourant = nullptr;
}

QPaintDevice* TRapport::PrinterHandle() {
  if (!FGenerationEnCours) FPrinterHandle = TConvertisseurUnitesImp::GetPrinterHandle();
  return FPrinterHandle;
}

void TRapport::SetCibleRapport(TCibleRapport* cible, TypeCibleRapport type) {
  FCibleCourante = cible;
  FTypeCibleCourante = type;
}

// Options

bool TRapport::EcrireOptions(TProprietes& props) {
  try {
    // Printables are stored under their rank in the list, from 1, so reading back relies on the
    // same order of registration.
    FOptions->EcrireProps(CreerSousArbre(props, kCleOptionsRapport));
    for (size_t n = 0; n < FImprimables.size(); ++n)
      FImprimables[n]->EcrireOptions(CreerSousArbre(props, kPrefixeImprimable + QString::number(n + 1)));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TRapport::LireOptions(TProprietes& props) {
  if (TProprietes* options = props.GetAvecException(kCleOptionsRapport).AsProprietes()) FOptions->LireProps(*options);
  for (size_t n = 0; n < FImprimables.size(); ++n) {
    TProprietes* sousArbre = props.GetAvecException(kPrefixeImprimable + QString::number(n + 1)).AsProprietes();
    // A missing subtree leaves the printable's options as they are. Unlike the writing side,
    // exceptions go to the caller.
    if (sousArbre) FImprimables[n]->LireOptions(*sousArbre);
  }
  return true;
}

// Blocks and page geometry

TBlocImpression* TRapport::GetBloc(TGouttieres* gouttieres, const QSize& tailleBloc, bool forceAGauche) {
  // There is a single block object, so a second request before ReleaseBloc is an error. The
  // positions saved next let an unused block be undone.
  if (FBlocEstReserve) throw EExceptionImpression(SBlocVerrouilleDemande);
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int32_t gouttiereX = GouttierePixels(gouttieres, 0);
  const int32_t gouttiereY = GouttierePixels(gouttieres, 1);
  const int32_t droitePage = FOriginePage.x() + FTaillePage.width();
  const int32_t basPage = FOriginePage.y() + FTaillePage.height();

  TRect r;
  // A gutter separates blocks, so none is added at the page's left or top edge.
  r.Left = FPosBlocLibre.x() + (FPosBlocLibre.x() > FOriginePage.x() ? gouttiereX : 0);
  r.Top = FPosBlocLibre.y() + (FPosBlocLibre.y() > FOriginePage.y() ? gouttiereY : 0);
  r.Right = r.Left + tailleBloc.width();
  r.Bottom = r.Top + tailleBloc.height();
  // A block goes to the right of the last one, or else starts a new line. On a page 1000 wide from
  // 0, with gutters of 10 and blocks of 480 by 100, the first two span 0 to 480 and 490 to 970;
  // the third would end at 1460, so it goes to the left edge at 110.
  if (forceAGauche || r.Right > droitePage || r.Bottom > basPage) {
    r.Left = FOriginePage.x();
    r.Top = FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.y() ? gouttiereY : 0);
    r.Right = r.Left + tailleBloc.width();
    r.Bottom = r.Top + tailleBloc.height();
    if (r.Right > droitePage || r.Bottom > basPage) {
      // No room: the free positions are untouched, and the saved line is marked as void.
      FAnciennePosLigneLibreY = -1;
      return nullptr;
    }
    // Takes the line's top before it moves, and without the gutter, because the next block on this
    // line adds the same gutter itself and so lines up.
    FPosBlocLibre = QPoint(r.Right, FPosLigneLibreY);
    FPosLigneLibreY = r.Bottom;
  } else {
    FPosBlocLibre.setX(r.Right);
    // The next line starts below the tallest block of this one.
    FPosLigneLibreY = std::max(FPosLigneLibreY, r.Bottom);
  }
  TCanvas* canvas = CanevasCourant();
  // Lifts any clip left on the painter, which would cut the new block.
  if (canvas) canvas->Peintre().setClipping(false);
  FBloc.Reset(canvas, r);
  FBlocEstReserve = true;
  return &FBloc;
}

void TRapport::ReleaseBloc(TBlocImpression*& bloc, bool estResteVierge) {
  if (!bloc) return;
  FBlocEstReserve = false;
  // An unused block gives its place back; a used one keeps it and voids the saved line. Either way
  // the caller's pointer becomes null, so releasing twice does nothing.
  if (estResteVierge) {
    FPosBlocLibre = FAnciennePosBlocLibre;
    FPosLigneLibreY = FAnciennePosLigneLibreY;
  } else {
    FAnciennePosLigneLibreY = -1;
  }
  bloc = nullptr;
}

void TRapport::AppliquerBlocAdaptatif(const TBlocImpression& bloc) { FPosLigneLibreY = bloc.PremierPixelYLibre(); }

bool TRapport::LignesPiedDues() const {
  // This option forces the lines whatever the printable says; otherwise the printable, if there is
  // one, and the options must both want them.
  if (FOptions->VersionTemporaireOrigineClientServeur()) return true;
  return (!FImprimableCourant || FImprimableCourant->AvecPied()) && FOptions->AvecPied();
}

// Adds up the parts that DessinerPied stacks, plus the margin. A part added to one must be added
// to the other, or the footer would run into the body.
int32_t TRapport::HauteurPiedPage() const {
  const TPoliceImpression& police = FOptions->PolicePied();
  int32_t hauteur = FOptions->MargePiedPage().ValeurEnPixels(1) + FHauteurPiedDePagePersonnalise;
  if (FOptions->AvecCopyright()) hauteur += std::max(police.TailleMinEnPixels(), 1);
  if (LignesPiedDues()) hauteur += static_cast<int32_t>(FOptions->Pied().size()) * police.TailleSouhaiteeEnPixels(0);
  return hauteur;
}

void TRapport::ReinitialiserPositions() {
  FPosBlocLibre = FOriginePage;
  FPosLigneLibreY = FOriginePage.y();
  FAnciennePosLigneLibreY = -1;
}

// Works out the body's origin and size for the current printable: the sheet is divided into cells
// for the copies, margins are taken off, then the header and footer. The target must already have
// its orientation, and a page must exist for the custom footer to be measured.
void TRapport::CalculerGeometriePage() {
  TMargesHautEtBas& tailles = FOptions->TaillesEnteteEtPied();
  tailles.SetValeur(1, FOptions->EnTetePagePresente() ? FOptions->PoliceEntete().TailleSouhaiteeEnPixels(0) : 0);
  tailles.SetValeur(3, FOptions->PolicePied().TailleSouhaiteeEnPixels(0));
  tailles.SetUnite(impPixel);

  // A target that sets no free size leaves the computed one.
  FTaillePage = QSize(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
  QSize feuille;
  FCibleCourante->CalculerTaillesPage(feuille);
  const TConvertisseurUnitesImp* convertisseur = ConvertisseurCourant();
  if (convertisseur)
    FTaillePapier = QSize(static_cast<int32_t>(std::floor(convertisseur->PixelsEnMillimetresX(feuille.width()))),
                          static_cast<int32_t>(std::floor(convertisseur->PixelsEnMillimetresY(feuille.height()))));

  const QSize grille =
      FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage(), FOptions->Orientation());
  // Margins are divided like the sheet, so each copy keeps the proportions of a full page.
  const QSize cellule(feuille.width() / grille.width(), feuille.height() / grille.height());
  const TMarges& marges = FOptions->MargesPage();
  const int32_t gauche = marges.GaucheEnPixels() / grille.width();
  const int32_t droite = marges.DroiteEnPixels() / grille.width();
  const int32_t haut = marges.HautEnPixels() / grille.height();
  const int32_t bas = marges.BasEnPixels() / grille.height();
  const TMarges& nonImprimables = FCibleCourante->Options().MargesNonImprimable();
  const int32_t np[4] = {nonImprimables.ValeurEnPixels(0), nonImprimables.ValeurEnPixels(1),
                         nonImprimables.ValeurEnPixels(2), nonImprimables.ValeurEnPixels(3)};

  // The wider of the wanted margin and the unprintable one applies.
  int32_t largeur = cellule.width() - std::max(droite, np[2]);
  int32_t hauteur = cellule.height() - std::max(bas, np[3]);
  if (FCibleCourante->GetAvecMargesMaileva()) {
    // Here positions count from the sheet's corner, so the unprintable margin is part of the
    // origin.
    FOriginePage = QPoint(std::max({gauche, np[0], 0}), std::max({haut, np[1], 0}));
    FTaillePage = QSize(largeur - FOriginePage.x(), hauteur - FOriginePage.y());
  } else {
    // The device's origin is the corner of its printable area.
    FOriginePage = QPoint(std::max(gauche - np[0], 0), std::max(haut - np[1], 0));
    // A cell of 2000 with margins of 100 and an unprintable edge of 40 puts the origin at 60 and
    // leaves 1900 less 100, so 1800.
    largeur -= FOriginePage.x() + np[0];
    hauteur -= FOriginePage.y() + np[1];
    FTaillePage = QSize(std::min(FTaillePage.width(), largeur), std::min(FTaillePage.height(), hauteur));
  }
  // Without the buffer, the measures below are made on the page's own canvas.
  FTampon.reset();

  if (TCanvas* canvas = CanevasCourant()) {
    const int32_t minimum = FOptions->PolicePied().TailleMin() > 0
                                ? FOptions->PolicePied().TailleMinEnPixels()
                                : (convertisseur ? convertisseur->PicasEnPixelsY(1) : 1);
    QFont police = canvas->Font();
    // The custom footer is measured on this canvas, so the footer's smallest size is set first, or
    // one pica when none is given.
    police.setPixelSize(std::max(minimum, 1));
    canvas->SetFont(police);
  }
  FHauteurPiedDePagePersonnalise = 0;
  if (FImprimableCourant) {
    if (TCanvas* canvas = CanevasCourant())
      FHauteurPiedDePagePersonnalise =
          FImprimableCourant->HauteurPiedPersonnalise(*canvas, FOriginePage.x() + FTaillePage.width());
  }
  FHauteurReelPiedPage = HauteurPiedPage();

  const int32_t entete = tailles.ValeurEnPixels(1);
  // The header and footer come out of the body: an origin at 60 and a height of 2800, with 40 and
  // 100 taken, give 100 and 2660.
  FOriginePage.ry() += entete;
  FTaillePage.rheight() -= entete + FHauteurReelPiedPage;
  // Kept for the pages that follow, since ReporterRepetitions overwrites the current values.
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  ReinitialiserPositions();
}

}  // namespace orvane::impression
