/*
 * Checks the window behaviour of the base form on real widgets: flags, resize notices, Escape,
 * close questions, placement, scrolling and the form a dialog takes as its parent. Modal cases
 * create a TPiloteDialogue before the blocking call, because its action is what ends the dialog.
 * Cases that depend on the screen first fix the work area through TEcransFixes. The main form is a
 * global pointer to a local widget, so a test that sets it clears it before ending, and others
 * count on finding none.
 */
#include "ui/forms/fiches/fiche.h"

#include "ui/controls/gestion_saisies.h"
#include "ui/controls/utilitaires_controles.h"

#include "testing/ecrans/evenements_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/processus_essai.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/fiches/fermeture_fiches.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QApplication>
#include <QFileDialog>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

using test::Attendre;
using test::AttendreQue;
using test::TraiterEvenements;

// Sends the press and the release, since the form closes on the release and only if the press
// reached it too. sendEvent delivers at once, so the result can be checked straight after.
void Echap(QWidget* cible) {
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(cible, &appui);
  QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(cible, &relache);
}

TEST(FicheBase, DefautsEtEcrivains) {
  TOvCustomForm fiche;
  EXPECT_EQ(fiche.Position(), poDesigned);
  EXPECT_FALSE(fiche.Resizeable());
  EXPECT_FALSE(fiche.SansBordure());
  EXPECT_EQ(fiche.ShowCaptionFormat(), pcfDefault);
  // Two positions are not kept as given: poDesktopCenter is stored as poScreenCenter and poDefault
  // as poDesigned.
  fiche.SetPosition(poDesktopCenter);
  EXPECT_EQ(fiche.Position(), poScreenCenter);
  fiche.SetPosition(poDefault);
  EXPECT_EQ(fiche.Position(), poDesigned);
  // Follows from the form not being resizeable by default.
  EXPECT_TRUE(fiche.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
  fiche.SetMaximiser(true);
  fiche.SetResizeable(true);
  EXPECT_TRUE(fiche.windowFlags() & Qt::WindowMaximizeButtonHint);
  fiche.SetSansBordure(true);
  EXPECT_TRUE(fiche.windowFlags() & Qt::FramelessWindowHint);
  fiche.SetSansBordure(false);
  EXPECT_FALSE(fiche.windowFlags() & Qt::FramelessWindowHint);
  // The creation end: the minimum size, then the hook.
  bool cree = false;
  fiche.SurCreation = [&] { cree = true; };
  fiche.TerminerCreation();
  EXPECT_TRUE(cree);
  // The minimum is 100 scaled to the form's own DPI, so the expected value is computed and the
  // test holds on any screen.
  EXPECT_EQ(fiche.minimumWidth(), MettreAEchelleDPI(100, CurrentPPI(&fiche)));
  EXPECT_EQ(fiche.minimumHeight(), fiche.minimumWidth());
  // Found by name without regard to case.
  fiche.setObjectName(u"FicheEssai"_qs);
  EXPECT_EQ(TrouverFicheParNom(u"ficheESSAI"_qs), &fiche);
  EXPECT_EQ(TrouverFicheParNom(u"autre"_qs), nullptr);
}

TEST(FicheBase, UneSerieDeRetaillesDonneUneNotice) {
  TOvCustomForm fiche;
  int notices = 0;
  fiche.SurPostResize = [&] { ++notices; };
  fiche.show();
  TraiterEvenements();
  // Showing the form may give a notice of its own; the count restarts so that only the resizes
  // below are measured.
  notices = 0;
  for (int i = 0; i < 10; ++i) fiche.resize(300 + i * 10, 300);
  // Nothing is sent during the resizes. The single notice waits for the event loop, which is what
  // merges the ten changes into one.
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(AttendreQue([&notices] { return notices == 1; }));
  // Leaves time for a second notice, which would show that the resizes had not been merged.
  Attendre(20);
  EXPECT_EQ(notices, 1);
  // Resized while hidden: the pending notice goes as soon as it is shown.
  fiche.hide();
  notices = 0;
  fiche.resize(500, 400);
  fiche.show();
  // No event has been processed since the show, so the notice was sent from within it; the wait
  // below checks that it is not sent again later.
  EXPECT_EQ(notices, 1);
  Attendre(20);
  EXPECT_EQ(notices, 1);
}

TEST(FicheBase, EchapFermeUneFicheMaisPasUneFicheIncorporee) {
  QWidget hote;
  TOvCustomForm incorporee;
  incorporee.Incorporer(&hote);
  EXPECT_TRUE(incorporee.EstIncorporee());
  // Embedding moves the form to its host's corner and drops the minimum size, so the host alone
  // decides its place and extent.
  EXPECT_EQ(incorporee.pos(), QPoint(0, 0));
  EXPECT_EQ(incorporee.minimumSize(), QSize(0, 0));
  hote.show();
  incorporee.show();
  Echap(&incorporee);
  EXPECT_TRUE(incorporee.isVisible());
  // An embedded form is not fitted to the screen and answers 0.
  EXPECT_EQ(incorporee.AjusterAEcran(), 0);

  TOvCustomForm fiche;
  fiche.show();
  Echap(&fiche);
  EXPECT_FALSE(fiche.isVisible());

  // Typed in an input, which keeps the key's release for itself.
  auto* champ = new QLineEdit(&fiche);
  fiche.show();
  Echap(champ);
  EXPECT_FALSE(fiche.isVisible());

  // As the platform delivers it: the window gets the release first, then
  // hands it to the focused input.
  fiche.show();
  // The window hands keys to its focused widget, so the form has to be active and the field
  // focused before the release is sent.
  QApplication::setActiveWindow(&fiche);
  champ->setFocus();
  // The native window exists only once the form has been shown, and it is the target of the
  // release below.
  ASSERT_NE(fiche.windowHandle(), nullptr);
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(champ, &appui);
  QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fiche.windowHandle(), &relache);
  EXPECT_FALSE(fiche.isVisible());
}

TEST(FicheBase, EchapUtiliseParUnControleOuSansKeyPreviewNeFermePas) {
  TOvCustomForm fiche;
  fiche.show();
  EXPECT_TRUE(fiche.KeyPreview());
  // The release of an Escape whose press a control used (an in-place input).
  QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  // No press came before this release, so the form must leave it alone; otherwise cancelling an
  // input in place would close the whole form.
  QApplication::sendEvent(&fiche, &relache);
  EXPECT_TRUE(fiche.isVisible());
  // Key handling suspended by an in-place input.
  fiche.setProperty(kProprieteKeyPreview, false);
  EXPECT_FALSE(fiche.KeyPreview());
  Echap(&fiche);
  EXPECT_TRUE(fiche.isVisible());
  // Setting an invalid QVariant removes the dynamic property, and without it the form handles keys
  // again.
  fiche.setProperty(kProprieteKeyPreview, QVariant());
  Echap(&fiche);
  EXPECT_FALSE(fiche.isVisible());
}

TEST(FicheBase, FermetureSansQuestionEffaceeAChaqueAffichage) {
  TOvCustomForm fiche;
  int questions = 0;
  // The comma counts the question, then returns false to refuse the closing.
  fiche.SurCloseQuery = [&] { return ++questions, false; };
  fiche.show();
  fiche.close();
  EXPECT_TRUE(fiche.isVisible());
  EXPECT_EQ(questions, 1);
  fiche.SetFermetureSansQuestion(true);
  fiche.close();
  EXPECT_FALSE(fiche.isVisible());
  EXPECT_EQ(questions, 1);
  fiche.show();
  // Showing the form clears the flag, so it covers one closing only. Were it kept, a form used
  // again would close without asking.
  EXPECT_FALSE(fiche.GetFermetureSansQuestion());
  fiche.close();
  EXPECT_TRUE(fiche.isVisible());
  EXPECT_EQ(questions, 2);
}

TEST(FicheBase, DialogueSurUneFicheModalePlaceAuPointeur) {
  TEcransFixes ecrans({QRect(0, 0, 1600, 900)});
  ecrans.SetPositionSouris({1500, 300});
  QWidget principale;
  principale.setGeometry(100, 100, 800, 600);
  principale.show();
  DefinirFichePrincipale(&principale);
  TOvCustomForm dessous;
  dessous.resize(400, 300);
  TOvCustomForm dialogue;
  dialogue.resize(300, 200);
  QRect place;
  QWidget* parent = nullptr;
  // Runs while dessous is the active modal form, which is what makes it the parent of the dialog
  // shown here.
  TPiloteDialogue pilote([&](QDialog*) {
    dialogue.show();
    // Read right after the show, before the events that follow could move the dialog.
    place = dialogue.geometry();
    parent = dialogue.ParentPourDialogue();
    // Ends the exec below; the checks wait until it has returned.
    dessous.reject();
  });
  dessous.exec();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(parent, &dessous);
  // Right of the pointer by a cursor's width, kept inside the work area.
  EXPECT_TRUE(dialogue.PositionDemandee() || dialogue.DejaPlace());
  // Starting right of the pointer at 1500, a width of 300 would pass the area's edge at 1600, so x
  // is brought back to 1600 - 300 = 1300; y stays at 300.
  EXPECT_EQ(place, QRect(1300, 300, 300, 200));
  // The requested point keeps the value from before it was fitted to the area: the pointer plus
  // the cursor's width.
  EXPECT_EQ(dialogue.PointDemande(), QPoint(1500 + MetriqueSysteme(SM_CXCURSOR, CurrentPPI(&dialogue)), 300));
  DefinirFichePrincipale(nullptr);
}

TEST(FicheBase, FichePlusGrandeQueLaZoneDefileALaMolette) {
  TEcransFixes ecrans({QRect(0, 0, 800, 600)});
  TOvCustomForm fiche;
  fiche.SetPosition(poScreenCenter);
  SetStyleElements(&fiche, kStyleElementsComplet);
  fiche.resize(500, 1000);
  QWidget contenu(&fiche);
  contenu.setGeometry(0, 0, 500, 1000);
  fiche.show();
  // The form is cut to the 600 of the area while the scroll range keeps the 1000 of its content.
  EXPECT_EQ(fiche.height(), 600);
  EXPECT_EQ(fiche.geometry().top(), 0);
  const TBarreDefilement v = fiche.BarreVerticale();
  EXPECT_TRUE(v.Visible);
  EXPECT_EQ(v.Plage, 1000);
  EXPECT_TRUE(fiche.DefilementStyle());
  // An angle of -120 is one notch of the wheel towards the user. It scrolls by 120, so the content
  // moves up to -120.
  QWheelEvent molette(QPointF(10, 10), fiche.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&fiche, &molette);
  EXPECT_EQ(fiche.ScrollBarVerticale()->value(), 120);
  EXPECT_EQ(contenu.y(), -120);
  // The handler sees the scroll action first and may change the position.
  fiche.OnDefilementVertical = [](QWidget*, int32_t, int32_t& position) { position = 7; };
  fiche.ScrollBarVerticale()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(fiche.ScrollBarVerticale()->value(), 7);
  // A maximised form gets no scroll bar and ignores requested points.
  TOvCustomForm maximisee;
  maximisee.showMaximized();
  const QPoint avant = maximisee.PointDemande();
  // Compared with the point read before the call, since what matters is that it does not change.
  maximisee.PlacerSelonRectangle({5, 5});
  EXPECT_EQ(maximisee.PointDemande(), avant);
}

TEST(FicheBase, UnControleHorsDeVueEstAmeneParLesBarresDeLaFiche) {
  TEcransFixes ecrans({QRect(0, 0, 800, 600)});
  TOvCustomForm fiche;
  fiche.SetPosition(poScreenCenter);
  fiche.resize(500, 1000);
  QWidget contenu(&fiche);
  contenu.setGeometry(0, 0, 400, 1000);
  // The controls lie in a child of the form, so their place has to be worked out through their
  // parents and not read from their own geometry.
  QWidget bas(&contenu);
  bas.setGeometry(10, 900, 100, 50);
  QWidget haut(&contenu);
  haut.setGeometry(10, 20, 100, 30);
  fiche.show();
  ASSERT_TRUE(fiche.BarreVerticale().Visible);
  ASSERT_FALSE(fiche.BarreHorizontale().Visible);
  const int32_t visible = fiche.height();
  // Below the client area: scrolled until its bottom edge shows.
  RendreVisibleParDefilement(&bas);
  EXPECT_EQ(bas.mapTo(&fiche, QPoint(0, 0)).y() + bas.height(), visible);
  // The lower edge of bas is at 900 + 50 = 950 in the content. With 600 visible the bar moves by
  // the least that shows it, 950 - 600 = 350.
  EXPECT_EQ(fiche.ScrollBarVerticale()->value(), 950 - visible);
  // Above it: scrolled back until its top edge shows; one in view moves nothing.
  RendreVisibleParDefilement(&haut);
  EXPECT_EQ(haut.mapTo(&fiche, QPoint(0, 0)).y(), 0);
  // The top of haut is at 20 in the content, so the bar goes back to 20 and no further.
  EXPECT_EQ(fiche.ScrollBarVerticale()->value(), 20);
  RendreVisibleParDefilement(&haut);
  EXPECT_EQ(fiche.ScrollBarVerticale()->value(), 20);
}

TEST(FicheBase, BorneeApresAffichageEtAjustementDemande) {
  TEcransFixes ecrans({QRect(0, 0, 800, 600)});
  TOvCustomForm fiche;
  fiche.SetPosition(poScreenCenter);
  fiche.show();
  // Moved past the area's corner while shown: the next adjustment brings it back.
  fiche.setGeometry(700, 550, 300, 200);
  fiche.DemanderAjustement();
  EXPECT_EQ(fiche.geometry(), QRect(700, 550, 300, 200)) << "later, from the event loop";
  TraiterEvenements();
  // Moved without a change of size: 800 - 300 = 500 and 600 - 200 = 400.
  EXPECT_EQ(fiche.geometry(), QRect(500, 400, 300, 200));
  // Hidden, moved out and shown again: clamped into the area after the show.
  fiche.hide();
  fiche.setGeometry(-100, -50, 300, 200);
  fiche.show();
  TraiterEvenements();
  // Inside the area (the platform may keep the window frame inside it too).
  EXPECT_TRUE(QRect(0, 0, 800, 600).contains(fiche.geometry())) << fiche.geometry().x() << "," << fiche.geometry().y();
  // Up to 4 pixels are allowed for a window frame kept inside the area; more would mean that the
  // form was not brought to the corner.
  EXPECT_LE(fiche.geometry().left(), 4);
  EXPECT_LE(fiche.geometry().top(), 4);
}

TEST(FicheBase, CentrerSur) {
  TEcransFixes ecrans({QRect(0, 0, 1600, 900)});
  TOvCustomForm fiche;
  // Odd sizes on purpose, so that the centring has halves to round.
  fiche.resize(301, 201);
  fiche.show();
  QWidget autre;
  autre.setGeometry(100, 100, 600, 400);
  fiche.CentrerSur(&autre);
  // 100 + (600 - 301) / 2 = 249 and 100 + (400 - 201) / 2 = 199, the halves being dropped.
  EXPECT_EQ(fiche.geometry().topLeft(), QPoint(249, 199));
  fiche.CentrerSur(nullptr);  // no main form: the middle of the work area
  // (1600 - 301) / 2 = 649 and (900 - 201) / 2 = 349.
  EXPECT_EQ(fiche.geometry().topLeft(), QPoint(649, 349));
}

TEST(FicheBase, FicheSkinSansSubstitutionEtBoutonAide) {
  QWidget principale;
  DefinirFichePrincipale(&principale);
  TOvSkinForm ordinaire;
  // The ordinary constructor takes the main form as popup parent and slot 1; the one given a
  // title, below, takes no popup parent.
  EXPECT_EQ(ordinaire.PopupParent(), &principale);
  EXPECT_EQ(ordinaire.SlotSkin(), 1);
  TOvSkinForm nouvelle(nullptr, u"Le titre donné"_qs, 0);
  EXPECT_EQ(nouvelle.PopupParent(), nullptr);
  EXPECT_EQ(nouvelle.windowTitle(), u"Le titre donné"_qs);
  DefinirFichePrincipale(nullptr);
  // Without a sheet service the help button fires the form's event.
  auto* aide = new TOvFlatBoutonImage(&nouvelle);
  QWidget* source = nullptr;
  nouvelle.OnBoutonAideTitreClick = [&](QWidget* bouton) { source = bouton; };
  nouvelle.SetAide(u"AideEssai"_qs, aide);
  EXPECT_EQ(nouvelle.IdentifiantAide(), u"AideEssai"_qs);
  EXPECT_TRUE(aide->AutoSize());
  aide->click();
  EXPECT_EQ(source, aide);
  // The caption painted inside the client area is recorded where it went.
  nouvelle.resize(300, 200);
  nouvelle.SetShowCaption(u"Aucune donnée"_qs);
  // grab() paints the form at once. The rectangle is recorded by the painting, so it must run
  // before the check, and again after the caption is emptied.
  nouvelle.grab();
  EXPECT_FALSE(nouvelle.RectangleCaption().isEmpty());
  nouvelle.SetShowCaption(QString());
  nouvelle.grab();
  EXPECT_TRUE(nouvelle.RectangleCaption().isEmpty());
}

TEST(FicheParente, DeuxDialoguesModauxEmpilesEtFicheAExclure) {
  QWidget principale;
  principale.show();
  DefinirFichePrincipale(&principale);
  EXPECT_EQ(FicheParentePourDialogue(), &principale);
  TOvSkinForm premier(nullptr, 1);
  TOvSkinForm second(nullptr, 1);
  QWidget* vu = nullptr;
  QWidget* sansSecond = nullptr;
  // The inner pilot is created inside the outer one's action, so the second dialog opens while the
  // first is still running and the two are truly stacked.
  TPiloteDialogue pilotePremier([&](QDialog*) {
    TPiloteDialogue piloteSecond([&](QDialog*) {
      vu = FicheParentePourDialogue();
      // Excluding a form gives the next one down in the stack, which a dialog needs when it looks
      // for a parent other than itself.
      sansSecond = FicheParentePourDialogue(&second);
      // The inner dialog has to end first: only then does its exec return and the line that
      // rejects the outer one run.
      second.reject();
    });
    second.exec();
    premier.reject();
  });
  premier.exec();
  EXPECT_TRUE(pilotePremier.Execute());
  EXPECT_EQ(vu, &second);
  EXPECT_EQ(sansSecond, &premier);
  // With both dialogs closed the answer falls back to the main form, and to null once that is
  // cleared.
  EXPECT_EQ(FicheParentePourDialogue(), &principale);
  EXPECT_EQ(ProprietairePourDialogue(), &principale);
  DefinirFichePrincipale(nullptr);
  EXPECT_EQ(FicheParentePourDialogue(), nullptr);
}

TEST(FermerFiches, DialogueDeFichierSurUneFicheDeParametres) {
  QWidget principale;
  principale.show();
  DefinirFichePrincipale(&principale);
  // A main form alone is nothing to close, so the answer is false.
  EXPECT_FALSE(FermerToutesLesFiches(nullptr));
  TOvSkinForm parametres(nullptr, 1);
  int questions = 0;
  // Refuses every closing, so the form can end only if the question is not asked; the count of 0
  // further down confirms it.
  parametres.SurCloseQuery = [&] { return ++questions, false; };
  TOvSkinForm nonModale(nullptr, 1);
  nonModale.show();
  int annulations = 0;
  struct TFiltre : QObject {
    int* compte;
    explicit TFiltre(int* c) : compte(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == kEvenementAnnulationMode) ++*compte;
      // False lets the event go on to the form: the filter counts without holding anything back.
      return false;
    }
  } filtre(&annulations);
  nonModale.installEventFilter(&filtre);
  int resultatFichier = -1;
  bool ferme = false;
  TPiloteDialogue pilote([&](QDialog*) {
    QFileDialog fichier(&parametres);
    // Keeps the file dialog a Qt window, run by Qt's own event loop, which the pilot can reach and
    // the closing can reject.
    fichier.setOption(QFileDialog::DontUseNativeDialog);
    // At this point the file dialog stands on the settings form, with a non-modal form beside
    // them; one call has to end all three and spare the main form.
    TPiloteDialogue piloteFichier([&](QDialog*) { ferme = FermerToutesLesFiches(&principale); });
    resultatFichier = fichier.exec();
  });
  // Returns only after the file dialog's exec has, since that one runs inside this call.
  EXPECT_EQ(parametres.ExecuterModal(), kResultatAnnuler);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_TRUE(ferme);
  EXPECT_EQ(resultatFichier, QDialog::Rejected);
  EXPECT_EQ(questions, 0);
  EXPECT_FALSE(nonModale.isVisible());
  // At least one, not exactly one: the form may be told to leave its mode more than once during
  // the closing.
  EXPECT_GE(annulations, 1);
  EXPECT_TRUE(principale.isVisible());
  DefinirFichePrincipale(nullptr);
}

}  // namespace
}  // namespace orvane
