/*
 * Checks the waiting box shown during long work: its layout, its progress value and caption, how
 * it handles events, interruption and closing, and how it blocks other windows. A helper builds
 * each box with chosen options; the tests then go through Afficher, some updates and usually
 * Masquer, and read the state of the box and its widgets. Several cases depend on when the event
 * loop runs, so they queue zero-delay timers or drain pending events at precise points. One case
 * drives the box through IProgressable alone, as calling code would.
 */
#include "ui/forms/attentes/mere_patience.h"

#include "testing/ecrans/evenements_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/gauge_infinie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// Shared by the boxes built here; the last test expects the factory to be handed this same
// identifier back.
const TGUID kIdentifiant = TGUID::Parse("{6C1C7F7A-61D9-4E0B-9E55-0B8F5A1D2C01}");

// Builds a box without showing it. The factory is optional and matters to the last test, which
// watches what the box reports to it on destruction.
std::unique_ptr<TOvMerePatience> Fiche(TOvPatienceOptions options, const QString& caption = u"Import"_qs,
                                       IFabriqueMerePatience* fabrique = nullptr) {
  return std::make_unique<TOvMerePatience>(nullptr, nullptr, fabrique, kIdentifiant, caption, options);
}

// The box is 456 x 104 as drawn (12 of padding around the 80-pixel
// picture), shown or not, with the bar or the gauge, the Interrupt button
// and one-line texts, also once its texts change while it shows.
TEST(MerePatience, LaBoiteFaitSaTailleDessinee) {
  for (const TOvPatienceOptions options :
       {TOvPatienceOptions(), TOvPatienceOptions(OvPOInfinie), TOvPatienceOptions(OvPOAvecInterruption)}) {
    SCOPED_TRACE(static_cast<int>(options.toInt()));
    auto fiche = Fiche(options, QString());
    // Measured before and after Afficher: the size must already be right on a hidden box, not
    // settled by the first display.
    EXPECT_EQ(fiche->size(), QSize(456, 104));
    fiche->Afficher();
    EXPECT_EQ(fiche->size(), QSize(456, 104));
    EXPECT_EQ(fiche->geometry().size(), QSize(456, 104));
    fiche->SetChangeTitre(u"Connexion au serveur"_qs);
    fiche->SetTexteInfo(u"Lecture"_qs);
    EXPECT_EQ(fiche->size(), QSize(456, 104));
    fiche->Masquer();
  }
}

TEST(MerePatience, OptionsPartiesVisibles) {
  struct Cas {
    const char* nom;
    TOvPatienceOptions options;
    bool jauge, barre, secondaire, bouton;
  };
  const Cas cas[] = {
      {"aucune", {}, false, true, false, false},
      {"infinie", OvPOInfinie, true, false, false, false},
      {"seconde ligne", OvPOInfoSecondaire, false, true, true, false},
      {"interruption", OvPOAvecInterruption, false, true, false, true},
      {"tout", OvPOInfinie | OvPOInfoSecondaire | OvPOAvecInterruption, true, false, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto fiche = Fiche(c.options);
    fiche->Afficher();
    // isHidden reads the widget's own flag, so the check tells which parts the options removed.
    // The bar and the gauge exclude each other: OvPOInfinie swaps one for the other.
    EXPECT_EQ(!fiche->JaugeInfinie()->isHidden(), c.jauge);
    EXPECT_EQ(fiche->JaugeInfinie()->EnCours(), c.jauge) << "la jauge anime seulement en mode infini";
    EXPECT_EQ(!fiche->ProgressBar()->isHidden(), c.barre);
    EXPECT_EQ(!fiche->LabelTexteSecondaire()->isHidden(), c.secondaire);
    EXPECT_EQ(!fiche->BoutonInterrompre()->isHidden(), c.bouton);
    // "Veuillez patienter." below whichever of bar or gauge shows, the
    // second line (when shown) between the title and them.
    QWidget* indicateur = c.jauge ? static_cast<QWidget*>(fiche->JaugeInfinie()) : fiche->ProgressBar();
    EXPECT_EQ(fiche->LabelPatientez()->text(), u"Veuillez patienter."_qs);
    // bottom() is the last row inside the widget: with y at 50 and a height of 20 it is 69, so a
    // label placed directly underneath, at 70, passes.
    EXPECT_GE(fiche->LabelPatientez()->y(), indicateur->geometry().bottom());
    const QWidget* auDessus = c.secondaire ? static_cast<QWidget*>(fiche->LabelTexteSecondaire()) : fiche->LabelTitre();
    EXPECT_GE(indicateur->y(), auDessus->geometry().bottom());
    EXPECT_GE(fiche->LabelTexteSecondaire()->y(), fiche->LabelTitre()->geometry().bottom());
    if (c.bouton) {
      EXPECT_GE(fiche->BoutonInterrompre()->y(), fiche->LabelPatientez()->geometry().bottom())
          << "la boîte grandit plutôt que de recouvrir";
    }
    fiche->Masquer();
  }
}

TEST(MerePatience, CreationTitreParDefautEtMiseEnPlace) {
  auto fiche = Fiche({}, QString());
  // An empty caption is replaced by the default title, both in the label and in the window title.
  EXPECT_EQ(fiche->LabelTitre()->text(), u"Traitement en cours..."_qs);
  EXPECT_EQ(fiche->windowTitle(), u"Traitement en cours..."_qs);
  EXPECT_EQ(fiche->BoutonInterrompre()->text(), u"&Interrompre"_qs);
  EXPECT_EQ(fiche->LabelTitre()->font().pointSize(), 9);
  EXPECT_FALSE(fiche->isVisible());
  EXPECT_FALSE(fiche->EstModale());
  EXPECT_TRUE(fiche->ExclureDeLaDesactivation());
  EXPECT_TRUE(fiche->SansBordure());
  EXPECT_EQ(fiche->width(), 456);
  EXPECT_TRUE(fiche->DesactiverALAffichage()) << "sans désactivateur donné, elle fait le sien";
  EXPECT_EQ(fiche->JaugeInfinie()->NbImage(), 3);
  EXPECT_EQ(fiche->JaugeInfinie()->CouleurFond(), clWhite);
  EXPECT_EQ(fiche->JaugeInfinie()->Couleur(), clRed);
  EXPECT_FALSE(fiche->JaugeInfinie()->StartAuto());
  IProgressable* progressable = nullptr;
  EXPECT_EQ(fiche->QueryInterface(IProgressable::IID, reinterpret_cast<void**>(&progressable)), S_OK);
  // The query must give the IProgressable part of this very box, not a helper object, so progress
  // reported through the interface lands in the same state.
  EXPECT_EQ(progressable, static_cast<IProgressable*>(fiche.get()));
}

// Options, bounds and value: the value kept, the bar's position and the
// text the bar writes over itself.
TEST(MerePatience, PositionEtLegendeDeLaBarre) {
  using Operations = std::function<void(TOvMerePatience&)>;
  struct Cas {
    const char* nom;
    TOvPatienceOptions options;
    Operations operations;
    // valeur is what the box keeps, position is what the bar draws. They differ when the remainder
    // is displayed: at 30 out of 100 the bar stands at 70. Combined with the decreasing option,
    // the bar is back at 30.
    int32_t valeur, position;
    QString texte;
  };
  const std::vector<Cas> cas = {
      {"valeur simple", {}, [](TOvMerePatience& f) { f.SetValeur(30); }, 30, 30, QString()},
      {"restant", OvPOAfficherRestant, [](TOvMerePatience& f) { f.SetValeur(30); }, 30, 70, QString()},
      {"restant décroissant", OvPOAfficherRestant | OvPODecroissant, [](TOvMerePatience& f) { f.SetValeur(30); }, 30,
       30, QString()},
      {"décroissant : nouveau maximum puis pas trop grand", OvPODecroissant,
       [](TOvMerePatience& f) {
         // In decreasing mode a new maximum also restarts the value there, at 50. Avancer then
         // subtracts: 50 less 70 would be -20, so the value is held at the minimum, 0.
         f.SetValeurMax(50);
         EXPECT_EQ(f.GetValeur(), 50);
         f.Avancer(70);
       },
       0, 0, QString()},
      {"avance tenue au maximum",
       {},
       [](TOvMerePatience& f) {
         // Two steps of 60 would make 120; the value stops at the maximum, 100.
         f.Avancer(60);
         f.Avancer(60);
       },
       100,
       100,
       QString()},
      {"nouveau minimum : la valeur le suit", {}, [](TOvMerePatience& f) { f.SetValeurMin(10); }, 10, 10, QString()},
      {"minimum en décroissant : la valeur reste", OvPODecroissant,
       [](TOvMerePatience& f) {
         // 40 already lies above the new minimum and must stay. In the previous case the value was
         // still 0, so it had to move up to 10.
         f.SetValeur(40);
         f.SetValeurMin(10);
       },
       40, 40, QString()},
      {"chiffre", OvPOChiffreProgression, [](TOvMerePatience& f) { f.SetValeur(42); }, 42, 42, u"42"_qs},
      {"pourcentage", OvPOPourcentageProgression,
       [](TOvMerePatience& f) {
         // The percentage is taken from the bounds: 50 out of 200 gives 25%, while the bar keeps
         // the raw 50.
         f.SetValeurMax(200);
         f.SetValeur(50);
       },
       50, 50, u"25%"_qs},
      {"chiffre retiré : légende vidée", OvPOChiffreProgression,
       [](TOvMerePatience& f) {
         f.SetValeur(42);
         // Removing the option must clear the caption at once, without waiting for another value;
         // the 42 itself is kept.
         f.SetOptions({});
       },
       42, 42, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto fiche = Fiche(c.options);
    fiche->Afficher();
    c.operations(*fiche);
    EXPECT_EQ(fiche->GetValeur(), c.valeur);
    EXPECT_EQ(fiche->ProgressBar()->value(), c.position);
    EXPECT_EQ(fiche->ProgressBar()->TexteAffiche(), c.texte);
    fiche->Masquer();
  }
}

// An update away from the bounds handles the pending events only with
// OvPOAvecInterruption or OvPOForcerProcessMessage.
TEST(MerePatience, LesMisesAJourTraitentLesEvenementsSelonLesOptions) {
  struct Cas {
    const char* nom;
    TOvPatienceOptions options;
    int32_t valeur;
    bool traite;
  };
  const Cas cas[] = {
      {"aucune option", {}, 50, false},
      {"interruption", OvPOAvecInterruption, 50, true},
      {"forcer", OvPOForcerProcessMessage, 50, true},
      {"à la borne", OvPOForcerProcessMessage, 100, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto fiche = Fiche(c.options);
    fiche->Afficher();
    // Empties the queue left by the display, so that the timer queued next measures SetValeur
    // alone. A zero-delay timer fires when events are next handled, which makes the flag a witness
    // of that.
    test::TraiterEvenements();
    bool traite = false;
    QTimer::singleShot(0, [&] { traite = true; });
    fiche->SetValeur(c.valeur);
    EXPECT_EQ(traite, c.traite);
    fiche->Masquer();
    // In the cases where SetValeur handles no events, the timer is still pending and refers to the
    // local flag; it has to fire before the flag goes out of scope.
    test::TraiterEvenements();
  }
}

TEST(MerePatience, UnTitrePlusLongAgranditLaBoiteDeSaHauteur) {
  auto fiche = Fiche({}, u"Court"_qs);
  fiche->Afficher();
  const int32_t hauteur = fiche->height();
  const int32_t hauteurTitre = fiche->LabelTitre()->height();
  fiche->SetChangeTitre(
      u"Un titre bien plus long, qui ne tient pas sur une seule ligne de la boîte d'attente "
      u"et en prend donc plusieurs, une troisième même sans doute"_qs);
  // The box must grow by exactly what the title gains: if the label went from 15 to 45 pixels, a
  // box of 104 would become 134. Going back to the short title must undo it.
  const int32_t ecart = fiche->LabelTitre()->height() - hauteurTitre;
  EXPECT_GT(ecart, 0);
  EXPECT_EQ(fiche->height(), hauteur + ecart);
  EXPECT_GE(fiche->ProgressBar()->y(), fiche->LabelTitre()->geometry().bottom());
  fiche->SetChangeTitre(u"Court"_qs);
  EXPECT_EQ(fiche->height(), hauteur) << "et la réduit d'autant";
  fiche->Masquer();
}

TEST(MerePatience, FermetureRefuseeTantQuAffichee) {
  auto fiche = Fiche(OvPOAvecInterruption);
  fiche->Afficher();
  QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fiche.get(), &echap);
  QKeyEvent echapRelache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fiche.get(), &echapRelache);
  // Neither Escape nor close may take the box away while work is under way. The pending events are
  // handled before visibility is checked, so a delayed closing would be caught too.
  EXPECT_FALSE(fiche->close());
  test::TraiterEvenements();
  EXPECT_TRUE(fiche->isVisible());
  fiche->Masquer();
  EXPECT_TRUE(fiche->close()) << "cachée, elle se ferme";
}

// Escape interrupts as the button does, only where the box offers it.
TEST(MerePatience, EchapInterromptSiOffert) {
  for (const bool offert : {true, false}) {
    SCOPED_TRACE(offert);
    auto fiche = Fiche(offert ? TOvPatienceOptions(OvPOAvecInterruption) : TOvPatienceOptions());
    fiche->Afficher();
    // Forms act on Escape's release, as a control may keep the press.
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fiche.get(), &echap);
    QKeyEvent echapRelache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fiche.get(), &echapRelache);
    // Without the option, the same two key events must leave no request behind; in both cases the
    // box stays up, as ending the work is left to the caller.
    EXPECT_EQ(fiche->Interruption(), offert);
    EXPECT_TRUE(fiche->isVisible());
    fiche->Masquer();
  }
}

TEST(MerePatience, InterruptionVueParLaSuivanteEtEffaceeParAfficher) {
  auto fiche = Fiche(OvPOAvecInterruption);
  fiche->Afficher();
  EXPECT_FALSE(fiche->Interruption());
  // A press queued as the user's would be: Interruption handles it first.
  QTimer::singleShot(0, fiche->BoutonInterrompre(), [&] { fiche->BoutonInterrompre()->click(); });
  // The click is still queued at this point, so a true result shows that Interruption handles
  // pending events before it answers. A loop that polls it therefore notices the button.
  EXPECT_TRUE(fiche->Interruption());
  EXPECT_TRUE(fiche->Interruption()) << "gardée jusqu'à ce qu'on l'efface";
  fiche->NettoyerInterruption();
  EXPECT_FALSE(fiche->Interruption());
  // Leaves a request standing when the box is hidden, so that a box reused for other work can be
  // checked not to start out interrupted.
  fiche->BoutonInterrompre()->click();
  fiche->Masquer();
  fiche->Afficher();
  EXPECT_FALSE(fiche->Interrompu()) << "Afficher efface la demande";
  fiche->Masquer();
}

TEST(MerePatience, ProgressableOccupeIgnoreLesPas) {
  auto fiche = Fiche(OvPOInfinie);
  IProgressable* p = fiche.get();
  // Initialiser shows the box, clears the options given at construction, so the endless gauge is
  // dropped, and sets the maximum to 10.
  p->Initialiser(10);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(fiche->Options(), TOvPatienceOptions());
  EXPECT_EQ(fiche->ValeurMax(), 10);
  p->Avancer(3, 0);
  EXPECT_EQ(p->GetValeur(), 3);
  p->SetOccupe(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_FALSE(fiche->ProgressBar()->isEnabled());
  // The first argument moves the value, the second raises the maximum. While busy, both are
  // ignored: the value stays at 3 and the maximum at 10. The same call after SetOccupe(false)
  // gives 6 and 15.
  p->Avancer(3, 5);
  EXPECT_EQ(p->GetValeur(), 3);
  EXPECT_EQ(fiche->ValeurMax(), 10);
  p->SetOccupe(false);
  // The override cursor belongs to the whole application, so leaving the busy state must restore
  // it or the other windows would keep the wait cursor.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  p->Avancer(3, 5);
  EXPECT_EQ(fiche->ValeurMax(), 15);
  EXPECT_EQ(p->GetValeur(), 6);
  p->SetTitre(u"Titre"_qs);
  EXPECT_EQ(fiche->LabelTitre()->text(), u"Titre"_qs);
  fiche->Masquer();
}

// The form blocks the other windows while shown and gives them back when
// hidden; freed, it has its factory forget its identifier.
class TFabriqueTemoin : public TObjetInterfacable, public IFabriqueMerePatience {
 public:
  TFabriqueTemoin() : TObjetInterfacable(true) {}
  // Keeps each identifier received, so a test can check both the value and the number of calls.
  void OublierIdentifiant(const TGUID& identifiant) override { oublies.push_back(identifiant); }
  std::vector<TGUID> oublies;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueMerePatience>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(MerePatience, BloqueALAffichageRendAuMasquageEtSeFaitOublier) {
  QWidget autre;
  autre.show();
  const IPtr<TFabriqueTemoin> fabrique(Creer<TFabriqueTemoin>());
  auto fiche = Fiche(OvPOInfinie, u"Import"_qs, fabrique.get());
  // Building the box must block nothing; the blocking is tied to Afficher. The box itself has to
  // stay out of it, or its own Interrupt button could not be used.
  EXPECT_FALSE(FenetreBloquee(&autre));
  fiche->Afficher();
  EXPECT_TRUE(FenetreBloquee(&autre));
  EXPECT_FALSE(FenetreBloquee(fiche.get()));
  fiche->Masquer();
  EXPECT_FALSE(FenetreBloquee(&autre));
  fiche->Afficher();
  EXPECT_TRUE(FenetreBloquee(&autre)) << "à chaque affichage";
  // Destroyed while still shown, the box has to release the windows itself, since Masquer was not
  // called this time.
  fiche.reset();
  EXPECT_FALSE(FenetreBloquee(&autre)) << "détruite, elle rend les fenêtres";
  // A single report, although the box was hidden once and shown twice: the identifier is given up
  // on destruction, not on Masquer.
  ASSERT_EQ(fabrique->oublies.size(), 1u);
  EXPECT_EQ(fabrique->oublies[0], kIdentifiant);
}

}  // namespace
}  // namespace orvane
