/*
 * Drives the preview window and its page-range dialog without a user, and checks the zoom and page
 * geometry functions they draw with. TRapportApercu supplies a report with a chosen number of
 * pages; a test starts its preview, hands it to the form, shows a page, then acts through clicks,
 * wheel events or handler calls. Modal runs block the test, so a pilot object is set up first and
 * does the clicking from inside the dialog. The range dialog reads and writes a document record,
 * whose page count and current page are filled in before the dialog is shown.
 */
#include "printing/ecrans/fiche_apercu_imp.h"

#include "printing/ecrans/fiche_apercu_imp_configuration.h"
#include "testing/ecrans/cible_maileva_essai.h"
#include "testing/ecrans/rapport_essai.h"
#include "testing/application_essai.h"
#include "testing/ecrans/image_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_numerique.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/controls/boite_defilement.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QApplication>
#include <QWheelEvent>

#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::TCibleMailevaEssai;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;
using test::TSourceEssai;

// A report whose sources have that many pages each, one block a page.
class TRapportApercu : public TRapportEssai {
 public:
  // Sources are numbered from 1, hence the minus one when the lambda looks up its page count. The
  // lambda copies the vector, since the caller's may be a temporary, but reaches Bloc through
  // this, so a size changed after construction still counts when the parts are asked for.
  explicit TRapportApercu(const std::vector<int>& pages) {
    for (size_t n = 0; n < pages.size(); ++n) AjouterSourceImprimable(Creer<TSourceEssai>(static_cast<int>(n + 1)));
    auto* imprimable = Creer<TImprimableEssai>(this, std::vector<TPartieEssai>{});
    imprimable->PartiesParSource = [this, pages](int source) {
      return std::vector<TPartieEssai>(static_cast<size_t>(pages[static_cast<size_t>(source - 1)]), {Bloc});
    };
  }
  // Outputs through that target, whose page is smaller than the block.
  void UtiliserCible(TCibleRapport* cible, TypeCibleRapport type) {
    // The target is registered before it becomes the current one. The test that uses this method
    // calls it before LancerApercu, so that the preview is built with this target and the smaller
    // block.
    ListeCibles().AjouterCible(cible, type);
    SetCibleRapport(cible, type);
    Bloc = QSize(4000, 5000);
  }

  // Size of the one block each page carries, read every time the parts of a source are requested.
  QSize Bloc = test::kFeuilleEssai;
};

// One step is 20 and the result stays within 20 to 240. From 39, a step down would give 19 and is
// held at 20, while a step up gives 59; from 221, up is held at 240 and down gives 201, so steps
// are not rounded to multiples of 20.
TEST(ApercuImpression, PasEtAjustementsDuZoom) {
  struct Pas {
    int32_t zoom;
    TypeZoom moins, plus;
  };
  for (const Pas& p : std::vector<Pas>{{21, 20, 41},
                                       {39, 20, 59},
                                       {40, 20, 60},
                                       {60, 40, 80},
                                       {200, 180, 220},
                                       {220, 200, 240},
                                       {221, 201, 240},
                                       {240, 220, 240}}) {
    EXPECT_EQ(ZoomMoins(p.zoom), p.moins) << p.zoom;
    EXPECT_EQ(ZoomPlus(p.zoom), p.plus) << p.zoom;
  }
  // A box that holds the A4 page (with margins of 7 and 5 pixels) at that rate of its size.
  TConvertisseurUnitesImp conv(ghcEcran);
  // Paper sizes are in hundredths of a millimetre: 21000 by 29700 is the same sheet as the 210 by
  // 297 millimetres converted below.
  const QSize a4(21000, 29700);
  const QSize marges(7, 5);
  struct Ajustement {
    double hauteur, largeur;  // the rates of the page's height and width the box holds
    TypeZoom ajuste, largeurSeule;
  };
  // The full fit follows the tighter of the two directions, the width fit ignores the height. With
  // 0.876 of the height and twice the width, the first gives 87 and the second 199. The result
  // comes out just under the exact rate, 199 for 200 and 49 for 50, and both functions hold it
  // between 20 and 240.
  for (const Ajustement& a :
       std::vector<Ajustement>{{3.0, 3.0, 240, 240}, {0.15, 0.15, 20, 20}, {0.876, 2.0, 87, 199}, {2.0, 0.5, 49, 49}}) {
    // The margins are counted on both sides and do not scale with the rate; one more pixel is
    // added to each direction.
    const QSize boite(conv.MillimetresEnPixelsEcranX(210 * a.largeur) + 2 * marges.width() + 1,
                      conv.MillimetresEnPixelsEcranY(297 * a.hauteur) + 2 * marges.height() + 1);
    EXPECT_EQ(CalculerZoomAjuste(boite, marges, a4, conv), a.ajuste) << a.hauteur << ' ' << a.largeur;
    EXPECT_EQ(CalculerZoomLargeur(boite, marges, a4, conv), a.largeurSeule) << a.hauteur << ' ' << a.largeur;
  }
}

// With a border of 10 and margins of 7 and 5, the paper starts at 10,10 and the page at 17,15. The
// paper is the page plus twice the margins (14 and 10), and the bitmap adds the border again on
// every side. At a zoom of 100 the page keeps exactly its converted size.
TEST(ApercuImpression, LaPageGardeSaTailleEntreSesMarges) {
  TConvertisseurUnitesImp conv(ghcEcran);
  const int32_t w = conv.MillimetresEnPixelsEcranX(210);
  const int32_t h = conv.MillimetresEnPixelsEcranY(297);
  const TGeometrieApercu g = CalculerGeometrieApercu(QSize(21000, 29700), 100, QSize(7, 5), 10, conv);
  EXPECT_EQ(g.Page, QRect(17, 15, w, h));
  EXPECT_EQ(g.Papier, QRect(10, 10, w + 14, h + 10));
  EXPECT_EQ(g.Bitmap, QSize(10 + w + 14 + 10, 10 + h + 10 + 10));
}

// Page numbers run across the sources: sources of 1 and 2 pages make a report of 3, so page 2 is
// the first page of the second source. The label, the page box and the selected thumbnail row must
// all agree on that number.
TEST(FicheApercuImp, BoutonsEtLibellesSelonLaPage) {
  struct Cas {
    std::vector<int> pages;
    int32_t page;
    bool precedentes, suivantes;
    QString libelle;
  };
  const std::vector<Cas> cas = {
      {{1}, 1, false, false, u"Page 1 sur 1"_qs},
      {{1, 2}, 1, false, true, u"Page 1 sur 3"_qs},
      {{1, 2}, 2, true, true, u"Page 2 sur 3"_qs},
      {{1, 2}, 3, true, false, u"Page 3 sur 3"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.libelle.toStdString());
    TRapportApercu rapport(c.pages);
    rapport.LancerApercu();
    // Declared after the report, so the form is destroyed first and the report outlives the form
    // that was given its address.
    TFicheApercuImp fiche;
    fiche.SetRapport(&rapport);
    fiche.AfficherPage(c.page, true);
    EXPECT_EQ(fiche.PageAffichee(), c.page);
    EXPECT_EQ(fiche.BoutonPremierePage()->isEnabled(), c.precedentes);
    EXPECT_EQ(fiche.BoutonPagePrec()->isEnabled(), c.precedentes);
    EXPECT_EQ(fiche.BoutonPageSuiv()->isEnabled(), c.suivantes);
    EXPECT_EQ(fiche.BoutonDernierePage()->isEnabled(), c.suivantes);
    EXPECT_EQ(fiche.ListeMiniatures()->LibelleSelection().Caption(), c.libelle);
    EXPECT_EQ(fiche.ListeMiniatures()->LibelleExtraction().Caption(), u"100%"_qs);
    EXPECT_EQ(fiche.EditPage()->GetValue(), c.page);
    EXPECT_EQ(fiche.ListeMiniatures()->GetLigneSelectionnee(1), c.page);
    // Past the ends nothing moves.
    (c.page == 1 ? fiche.BoutonPagePrec() : fiche.BoutonPageSuiv())->click();
    // Page 2 of 3 is left out of this check because its click on the next button has somewhere to
    // go. On the first page the previous button is clicked, on the last page of several the next
    // one, and neither may move the preview.
    if (!c.precedentes || !c.suivantes) {
      EXPECT_EQ(fiche.PageAffichee(), c.page);
    }
  }
}

// Each row sets a zoom, clicks one button and checks the zoom reached, with the states of the plus
// and minus buttons. Reaching a limit turns off the button that leads past it: 220 goes to 240 and
// disables plus, 40 goes to 20 and disables minus.
TEST(FicheApercuImp, BoutonsDeZoom) {
  TRapportApercu rapport({1});
  rapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&rapport);
  fiche.AfficherPage(1, true);
  struct Cas {
    TypeZoom avant;
    // A pointer to the accessor, not to a button, so that the table can be built without reference
    // to a particular form.
    TOvFlatBoutonImage* (TFicheApercuImp::*bouton)() const;
    TypeZoom apres;
    bool plus, moins;
  };
  for (const Cas& c : std::vector<Cas>{{220, &TFicheApercuImp::BoutonZoomPlus, 240, false, true},
                                       {200, &TFicheApercuImp::BoutonZoomPlus, 220, true, true},
                                       {60, &TFicheApercuImp::BoutonZoomMoins, 40, true, true},
                                       {40, &TFicheApercuImp::BoutonZoomMoins, 20, true, false},
                                       {150, &TFicheApercuImp::BoutonZoom100, 100, true, true}}) {
    SCOPED_TRACE(c.avant);
    fiche.SetZoom(c.avant);
    // One form serves the whole table. The first row ends at 240 with plus disabled, and click()
    // does nothing on a disabled button, so setting 200 and showing the page must have enabled
    // plus again before the second row clicks it.
    fiche.AfficherPage(1, false);
    (fiche.*c.bouton)()->click();
    EXPECT_EQ(fiche.Zoom(), c.apres);
    EXPECT_EQ(fiche.BoutonZoomPlus()->isEnabled(), c.plus);
    EXPECT_EQ(fiche.BoutonZoomMoins()->isEnabled(), c.moins);
    EXPECT_EQ(fiche.ListeMiniatures()->LibelleExtraction().Caption(), QString::number(c.apres) + u'%');
    // The bitmap has to be rebuilt at the new zoom, not only the label changed, so its size is
    // compared with the current geometry.
    EXPECT_EQ(fiche.Bitmap().size(), fiche.Geometrie().Bitmap);
  }
  fiche.BoutonZoomAjuste()->click();
  // The fitted value depends on the size of the window, so it is compared with the form's own
  // calculation instead of a fixed number. The two zoom buttons must also show which mode is
  // active: fitting is down, 100% is up.
  EXPECT_EQ(fiche.Zoom(), fiche.CalculerZoomAjuste());
  EXPECT_TRUE(fiche.BoutonZoomAjuste()->GetDown());
  EXPECT_FALSE(fiche.BoutonZoom100()->GetDown());
}

// The wheel has two roles. Over the thumbnails it changes the page, down for the next one, and
// stops at the last of the 3 pages. Over the page it changes the zoom by one step of 20, but only
// with Ctrl held; without it, neither page nor zoom may change.
TEST(FicheApercuImp, MoletteSurLesMiniaturesEtSurLaPage) {
  struct Cas {
    const char* nom;
    bool surMiniatures;
    int32_t page, delta;
    Qt::KeyboardModifiers touches;
    int32_t pageApres;
    TypeZoom zoomApres;
  };
  const std::vector<Cas> cas = {
      {"miniatures vers le bas", true, 1, -120, Qt::NoModifier, 2, 100},
      {"miniatures vers le haut", true, 2, 120, Qt::NoModifier, 1, 100},
      {"miniatures après la dernière", true, 3, -120, Qt::NoModifier, 3, 100},
      {"Ctrl sur la page", false, 1, 120, Qt::ControlModifier, 1, 120},
      {"Ctrl sur la page vers le bas", false, 1, -120, Qt::ControlModifier, 1, 80},
      {"page sans Ctrl", false, 2, -120, Qt::NoModifier, 2, 100},
  };
  TRapportApercu rapport({3});
  rapport.LancerApercu();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new form for each row, so that a zoom of 120 or 80 left by the Ctrl rows cannot reach the
    // next one, which expects to start from 100.
    TFicheApercuImp fiche;
    fiche.SetRapport(&rapport);
    fiche.AfficherPage(c.page, true);
    // In a Qt scroll area the wheel event is delivered to the viewport, so the event is sent there
    // and not to the box itself.
    QWidget* cible = c.surMiniatures ? fiche.ListeMiniatures()->Vue().Widget() : fiche.SBApercu()->viewport();
    // Only the angle delta is filled, 120 being one notch of an ordinary wheel; the pixel delta
    // stays null, as for a mouse without fine scrolling.
    QWheelEvent molette(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, c.delta), Qt::NoButton, c.touches,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(cible, &molette);
    EXPECT_EQ(fiche.PageAffichee(), c.pageApres);
    EXPECT_EQ(fiche.Zoom(), c.zoomApres);
  }
}

// Runs the form modally and leaves it by either button. Executer returns true and the target is
// launched once only when the output button was used, but the zoom is stored both ways: it opens
// at the stored 60, one click on plus makes 80, and 80 is what the options hold afterwards.
TEST(FicheApercuImp, ExecuterSortOuFerme) {
  for (const bool sortir : {true, false}) {
    SCOPED_TRACE(sortir);
    TRapportApercu rapport({2});
    rapport.LancerApercu();
    TFicheApercuImp fiche;
    fiche.SetRapport(&rapport);
    fiche.SetTypeCible(impCiblePDF);
    // The zoom kept for the orientation is shown, and the one left is kept.
    rapport.Options().SetZoomApercu(poPortrait, 60);
    // Both start at 0, which neither expectation accepts, so the test fails if the pilot's
    // callback never ran.
    int32_t pageMontree = 0;
    TypeZoom zoomMontre = 0;
    // Must exist before Executer, which does not return until the dialog closes. The page and zoom
    // are copied before the clicks, because the click on plus already changes the zoom.
    test::TPiloteDialogue pilote([&](QDialog*) {
      pageMontree = fiche.PageAffichee();
      zoomMontre = fiche.Zoom();
      fiche.BoutonZoomPlus()->click();
      (sortir ? fiche.BoutonImprimer() : fiche.BoutonFermer())->click();
    });
    EXPECT_EQ(fiche.Executer(), sortir);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(pageMontree, 1);
    EXPECT_EQ(zoomMontre, 60);
    EXPECT_EQ(rapport.Options().GetZoomApercu(poPortrait), 80);
    EXPECT_EQ(rapport.Cible->Lancements, sortir ? 1 : 0);
  }
}

TEST(FicheApercuImp, LeZoomBaisseJusquAUneImagePossible) {
  // A bitmap refused above that width.
  class TFicheLimitee : public TFicheApercuImp {
   public:
    // Stays 0 until the test sets it, which refuses every bitmap that has a width.
    int32_t LargeurMax = 0;

   protected:
    // A null image is what QImage gives when it cannot allocate its pixels, so this override
    // imitates a lack of memory at a width the test chooses.
    QImage CreerBitmap(const QSize& taille) override {
      return taille.width() > LargeurMax ? QImage() : TFicheApercuImp::CreerBitmap(taille);
    }
  };
  TRapportApercu rapport({1});
  rapport.LancerApercu();
  TConvertisseurUnitesImp conv(ghcEcran);
  // Each row gives the widest bitmap allowed, the zoom expected and the number of messages. The
  // first width is 60% of an A4 page plus 40 pixels for what surrounds it, so a start at 200 must
  // come down to 60 without a message. A width of 0 refuses every zoom: the form stops at 20 and
  // reports it once.
  for (const auto& [largeur, zoom, messages] : std::vector<std::tuple<int32_t, TypeZoom, int>>{
           {conv.MillimetresEnPixelsEcranX(210 * 0.6) + 40, 60, 0}, {0, 20, 1}}) {
    SCOPED_TRACE(zoom);
    // Created anew for each row, so the count of messages covers this row alone.
    test::TMessagesProgramme enregistres;
    TFicheLimitee fiche;
    fiche.LargeurMax = largeur;
    fiche.SetRapport(&rapport);
    fiche.SetZoom(200);
    fiche.AfficherPage(1, true);
    EXPECT_EQ(fiche.Zoom(), zoom);
    // An assertion and not an expectation, because the next check reads the first message and must
    // not run on an empty list.
    ASSERT_EQ(enregistres->Messages.size(), messages);
    if (messages) {
      EXPECT_EQ(enregistres->Messages[0],
                u"0|Aperçu impossible|La page ne peut pas être affichée, même au plus petit "
                u"zoom : la mémoire manque."_qs);
    }
  }
}

// The title depends on the kind of output: PDF, publication and Maileva speak of generating, the
// others of printing. The button is finer, since mail and Maileva have their own wording, while
// the calendar output shares both texts with the printer.
TEST(FicheApercuImp, LegendesSelonLaSortie) {
  struct Cas {
    TypeCibleRapport type;
    QString titre, bouton;
  };
  for (const Cas& c : std::vector<Cas>{{impCibleImprimante, u"Aperçu avant impression"_qs, u"Imprimer"_qs},
                                       {impCibleMail, u"Aperçu avant impression"_qs, u"Imprimer/Mailer"_qs},
                                       {impCiblePDF, u"Aperçu avant génération"_qs, u"Générer"_qs},
                                       {impCiblePublication, u"Aperçu avant génération"_qs, u"Générer"_qs},
                                       {impCibleMaileva, u"Aperçu avant génération"_qs, u"Envoyer"_qs},
                                       {impCibleICAL, u"Aperçu avant impression"_qs, u"Imprimer"_qs}}) {
    TFicheApercuImp fiche;
    fiche.SetTypeCible(c.type);
    EXPECT_EQ(fiche.windowTitle(), c.titre) << c.type;
    EXPECT_EQ(fiche.BoutonImprimer()->Caption(), c.bouton) << c.type;
  }
}

// With a null report Executer must return false before any window opens. No pilot is installed
// here, so a dialog that did open would leave the test waiting for a click.
TEST(FicheApercuImp, SansRapportPasDAffichage) {
  test::TMessagesProgramme messages;
  TFicheApercuImp fiche;
  fiche.SetRapport(nullptr);
  EXPECT_FALSE(fiche.Executer());
  EXPECT_EQ(messages->Messages,
            QStringList{u"0|Aperçu impossible|Impossible d'afficher l'aperçu, une erreur s'est produite."_qs});
}

// The frame marks the first page of a letter, but not every first page: page 3 opens the six-page
// letter and has none, as that letter is over the sheet limit. In landscape even page 1 has none.
TEST(FicheApercuImp, CadreEnveloppeSurLaPremierePageDesLettres) {
  // Letters of 2, 6 (over five sheets) and 1 pages: pages 1-2, 3-8 and 9.
  struct Cas {
    TPrinterOrientation orientation;
    int32_t page;
    bool cadre;
  };
  const std::vector<Cas> cas = {{poPortrait, 1, true},
                                {poPortrait, 2, false},
                                {poPortrait, 3, false},
                                {poPortrait, 9, true},
                                {poLandscape, 1, false}};
  TConvertisseurUnitesImp conv(ghcEcran);
  // The zone is converted from millimetres with no zoom factor, so it suits a form that shows the
  // page at 100%.
  const QRect zone(QPoint(conv.MillimetresEnPixelsEcranX(105), conv.MillimetresEnPixelsEcranY(39)),
                   QPoint(conv.MillimetresEnPixelsEcranX(209), conv.MillimetresEnPixelsEcranY(82)));
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.orientation) + " " + std::to_string(c.page));
    TRapportApercu rapport({2, 6, 1});
    auto* cible = Creer<TCibleMailevaEssai>(&rapport);
    // Target, margins and orientation are all set before LancerApercu, so the preview starts with
    // them in place.
    rapport.UtiliserCible(cible, impCibleMaileva);
    cible->SetAvecMargesMaileva(true);
    rapport.Options().SetOrientation(c.orientation);
    rapport.LancerApercu();
    TFicheApercuImp fiche;
    fiche.SetRapport(&rapport);
    fiche.SetTypeCible(impCibleMaileva);
    fiche.AfficherPage(c.page, false);
    EXPECT_EQ(test::ContientCouleur(fiche.Bitmap(), zone, QColor(0xC0, 0xC0, 0xC0), 12), c.cadre);
    // The same page is shown a second time because the bitmap already drawn still holds the frame;
    // only a new drawing can take the changed setting into account.
    cible->SansCadreMaileva = true;
    fiche.AfficherPage(c.page, false);
    EXPECT_FALSE(test::ContientCouleur(fiche.Bitmap(), zone, QColor(0xC0, 0xC0, 0xC0), 12));
  }
}

// Choosing pages 2 to 3 of 4 in the range dialog must reach both the form and the printed
// documents. For mail, the SMTP check decides: the range is kept either way, but nothing is
// launched when the check answers false.
TEST(FicheApercuImp, SortieSurLaPlageChoisie) {
  struct Cas {
    TypeCibleRapport type;
    bool smtpUtilisable;
    int lancements;
    bool apercuGarde;
  };
  for (const Cas& c : std::vector<Cas>{
           {impCibleImprimante, true, 1, true}, {impCibleMail, false, 0, true}, {impCibleMail, true, 1, false}}) {
    SCOPED_TRACE(c.type);
    // The check is static, so it is shared by all forms and survives this one. The lambda refers
    // to the current row and is valid only during this turn of the loop.
    TFicheApercuImp::SetVerificationParamSMTP([&c] { return c.smtpUtilisable; });
    TRapportApercu rapport({1, 2, 1});
    rapport.LancerApercu();
    TFicheApercuImp fiche;
    fiche.SetRapport(&rapport);
    fiche.SetTypeCible(c.type);
    fiche.AfficherPage(1, true);
    test::TPiloteDialogue pilote([](QDialog* d) {
      auto* dialogue = dynamic_cast<TFicheApercuImpConfiguration*>(d);
      ASSERT_NE(dialogue, nullptr);
      // The first page is entered before the last. Each value is then acceptable when its handler
      // runs: 2 is not above the initial last page 4, and 3 is not below 2.
      dialogue->EditPremierePageImp()->SetText(u"2"_qs);
      dialogue->EditPremierePageImpChange();
      dialogue->EditDernierePageImp()->SetText(u"3"_qs);
      dialogue->EditDernierePageImpChange();
      dialogue->BoutonImprimer()->click();
    });
    fiche.BoutonOutilImpressionClick();
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(fiche.PremierePageAImprimer(), 2);
    EXPECT_EQ(fiche.DernierePageAImprimer(), 3);
    EXPECT_EQ(rapport.Cible->Lancements, c.lancements);
    if (c.type == impCibleImprimante) {
      EXPECT_EQ(rapport.Cible->Documents().NumeroPremierePage(), 2);
      EXPECT_EQ(rapport.Cible->Documents().NumeroDernierePage(), 3);
    }
    EXPECT_EQ(fiche.ModalResult(), kResultatAnnuler);
  }
  // Removes the last lambda, whose row no longer exists; a later test that triggered the check
  // would otherwise call it through a dangling reference.
  TFicheApercuImp::SetVerificationParamSMTP(nullptr);
}

// The range dialog: what each typed value does to the range and the copies.
enum class Champ { Premiere, Derniere, Copies, Toutes, Courante, Choisies };
// One action on the dialog. The text is ignored for Toutes and Courante, and holds both bounds as
// "3-7" for Choisies.
struct Saisie {
  Champ champ;
  QString texte;
};

// Typed bounds are limited by the document's 12 pages, not by the range reached so far: 8 then 10
// gives 10. A first page above the last is refused, so 9 after 8 leaves 1 to 8. Unreadable text
// keeps the number of copies, whereas an empty, zero or negative entry makes it 1.
TEST(FicheApercuImpConfiguration, ValeursSaisies) {
  struct Cas {
    const char* nom;
    int32_t pages;
    std::vector<Saisie> saisies;
    int32_t premiere, derniere, copies;
  };
  const std::vector<Cas> cas = {
      {"toutes", 12, {}, 1, 12, 2},
      {"dernière au-delà", 12, {{Champ::Derniere, u"15"_qs}}, 1, 12, 2},
      {"dernière baissée puis remontée", 12, {{Champ::Derniere, u"8"_qs}, {Champ::Derniere, u"10"_qs}}, 1, 10, 2},
      {"première 0", 12, {{Champ::Premiere, u"0"_qs}}, 1, 12, 2},
      {"première après la dernière", 12, {{Champ::Derniere, u"8"_qs}, {Champ::Premiere, u"9"_qs}}, 1, 8, 2},
      {"première lisible", 12, {{Champ::Premiere, u"4"_qs}}, 4, 12, 2},
      {"dernière avant la première", 12, {{Champ::Premiere, u"4"_qs}, {Champ::Derniere, u"3"_qs}}, 4, 12, 2},
      {"texte non numérique", 12, {{Champ::Premiere, u"abc"_qs}, {Champ::Copies, u"x"_qs}}, 1, 12, 2},
      {"copies vides", 12, {{Champ::Copies, QString()}}, 1, 12, 1},
      {"copies 0", 12, {{Champ::Copies, u"0"_qs}}, 1, 12, 1},
      {"copies négatives", 12, {{Champ::Copies, u"-3"_qs}}, 1, 12, 1},
      {"copies", 12, {{Champ::Copies, u"5"_qs}}, 1, 12, 5},
      {"page courante", 12, {{Champ::Courante, QString()}}, 5, 5, 2},
      {"plage bornée", 12, {{Champ::Choisies, u"0-20"_qs}}, 1, 12, 2},
      {"plage", 12, {{Champ::Choisies, u"3-7"_qs}}, 3, 7, 2},
      {"plage illisible", 12, {{Champ::Choisies, u"a-7"_qs}}, 1, 7, 2},
      {"toutes après la page courante", 12, {{Champ::Courante, QString()}, {Champ::Toutes, QString()}}, 1, 12, 2},
      {"une page", 1, {}, 1, 1, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TFicheApercuImpConfiguration dialogue;
    TDocumentImprime& doc = dialogue.DocumentImprime();
    doc.FNombrePage = c.pages;
    // The document record must be complete before FormShow, which starts from it. The current page
    // is capped for the one-page row, and 2 copies are used so that a kept value can be told from
    // the fallback of 1.
    doc.FPageCourante = std::min(5, c.pages);
    doc.FNombreCopie = 2;
    dialogue.FormShow();
    for (const Saisie& s : c.saisies) {
      switch (s.champ) {
        case Champ::Premiere:
          // The handler is called directly after the text is set, so the row does not depend on
          // how the edit box signals a change made by code.
          dialogue.EditPremierePageImp()->SetText(s.texte);
          dialogue.EditPremierePageImpChange();
          break;
        case Champ::Derniere:
          dialogue.EditDernierePageImp()->SetText(s.texte);
          dialogue.EditDernierePageImpChange();
          break;
        case Champ::Copies:
          dialogue.EditNombreCopies()->SetText(s.texte);
          dialogue.EditNombreCopiesChange();
          break;
        case Champ::Toutes:
          dialogue.RadioBoutonToutesLesPages()->SetChecked(true);
          dialogue.RadioBoutonToutesLesPagesClick();
          break;
        case Champ::Courante:
          dialogue.RadioBoutonPageEnCours()->SetChecked(true);
          dialogue.RadioBoutonPageEnCoursClick();
          break;
        case Champ::Choisies:
          // Both texts are in place before the radio button's handler runs, which has to take the
          // two bounds together: "0-20" becomes 1 to 12, and "a-7" becomes 1 to 7.
          dialogue.EditPremierePageImp()->SetText(s.texte.section(u'-', 0, 0));
          dialogue.EditDernierePageImp()->SetText(s.texte.section(u'-', 1, 1));
          dialogue.RadioBoutonPagesChoisies()->SetChecked(true);
          dialogue.RadioBoutonPagesChoisiesClick();
          break;
      }
    }
    EXPECT_EQ(doc.FPremierePage, c.premiere);
    EXPECT_EQ(doc.FDernierePage, c.derniere);
    EXPECT_EQ(doc.FNombreCopie, c.copies);
    // The box must show the number really kept, not what was typed: 2 after "x", 1 after "-3".
    EXPECT_EQ(dialogue.EditNombreCopies()->Text(), QString::number(doc.FNombreCopie));
  }
}

// With a single page, printing everything is the only choice left open, so the other two radio
// buttons and both bounds are disabled. With 12 pages all of them are available, and the label
// carries the number of the current page.
TEST(FicheApercuImpConfiguration, LegendesEtChoixPermis) {
  for (const int32_t pages : {1, 12}) {
    SCOPED_TRACE(pages);
    TFicheApercuImpConfiguration dialogue;
    dialogue.DocumentImprime().FNombrePage = pages;
    dialogue.DocumentImprime().FPageCourante = pages == 1 ? 1 : 5;
    dialogue.FormShow();
    EXPECT_EQ(dialogue.windowTitle(), u"Pages à imprimer"_qs);
    EXPECT_EQ(dialogue.RadioBoutonPageEnCours()->Caption(),
              pages == 1 ? u"Page courante (n°1)"_qs : u"Page courante (n°5)"_qs);
    EXPECT_EQ(dialogue.RadioBoutonPagesChoisies()->Caption(), u"Pages de"_qs);
    EXPECT_TRUE(dialogue.RadioBoutonToutesLesPages()->Checked());
    EXPECT_TRUE(dialogue.RadioBoutonToutesLesPages()->isEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{dialogue.RadioBoutonPageEnCours(), dialogue.RadioBoutonPagesChoisies(),
                                         dialogue.EditPremierePageImp(), dialogue.EditDernierePageImp()})
      EXPECT_EQ(w->isEnabled(), pages > 1) << w->objectName().toStdString();
  }
}

// Closing does not undo what was typed: 3 copies stay in the document either way. What separates
// the two exits is the modal result and FImprimerDepuisConfig, which is true only after the print
// button. The last page becomes 4 although the test never calls FormShow itself.
TEST(FicheApercuImpConfiguration, FermerGardeLeChoixSansImprimer) {
  for (const bool imprimer : {false, true}) {
    SCOPED_TRACE(imprimer);
    TFicheApercuImpConfiguration dialogue;
    dialogue.DocumentImprime().FNombrePage = 4;
    dialogue.DocumentImprime().FNombreCopie = 1;
    test::TPiloteDialogue pilote([imprimer](QDialog* d) {
      auto* fiche = static_cast<TFicheApercuImpConfiguration*>(d);
      fiche->EditNombreCopies()->SetText(u"3"_qs);
      fiche->EditNombreCopiesChange();
      (imprimer ? fiche->BoutonImprimer() : fiche->BoutonFermer())->click();
    });
    const int32_t resultat = dialogue.ExecuterModal();
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(resultat, imprimer ? kResultatOk : kResultatAnnuler);
    EXPECT_EQ(dialogue.DocumentImprime().FImprimerDepuisConfig, imprimer);
    EXPECT_EQ(dialogue.DocumentImprime().FNombreCopie, 3);
    EXPECT_EQ(dialogue.DocumentImprime().FDernierePage, 4);
  }
}

}  // namespace
}  // namespace orvane::impression
