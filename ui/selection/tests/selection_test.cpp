/*
 * Drives the selection form through its whole life: filling, choosing, validating or cancelling,
 * refreshing, placing, resizing and being freed. The execute calls block in most cases, so each
 * test first sets up a driver that acts from the event loop, then starts the form and compares the
 * returned value. Modal forms use the shared dialog driver, the others a timer-based one defined
 * here. A content made of words reports its own destruction, which lets the tests check who frees
 * what. The placement rules are also tested alone, as plain rectangle arithmetic.
 */
#include "ui/selection/selection.h"

#include "foundation/systeme/attente_application.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/drawing/bases/ecrans.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// A content that fills the list itself: the words are its lines. It may
// refuse to fill, and tells when it goes.
class TContenuMots : public TContenuSelec {
 public:
  // The flag is optional and stays the caller's; it must outlive the content, whose destructor
  // writes to it.
  explicit TContenuMots(QStringList mots, bool* detruit = nullptr) : FMots(std::move(mots)), FDetruit(detruit) {}
  ~TContenuMots() override {
    if (FDetruit) *FDetruit = true;
  }
  // Looked at on each fill, so a test can accept the first one and refuse a later refresh.
  bool Refuser = false;
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  // The return value says "refused": true stops with the line count untouched, false means the
  // count has been set.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    if (Refuser) return true;
    nbLignes = static_cast<int32_t>(FMots.size());
    return false;
  }
  // value() gives an empty string for a line out of range, so no bounds check is needed.
  QString GetTexte(TListeSelec*, int32_t, int32_t ligne) override { return FMots.value(ligne); }
  QString GetTitre(TListeSelec*, int32_t, TypeLigneTitre) override { return u"Mots"_qs; }

 private:
  QStringList FMots;
  bool* FDetruit;
};

// Runs the action from the event loop once the form shows: the driver of
// forms that are not modal. A form left open fails the test and is closed.
class TPiloteNonModal {
 public:
  // Must be built before the form is executed, since the call then waits in the event loop that
  // feeds the timer. The timer is a member, so no tick can come after the driver is gone.
  TPiloteNonModal(QWidget* fiche, std::function<void()> action) : FFiche(fiche), FAction(std::move(action)) {
    FMinuterie.setInterval(5);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] { Tic(); });
    FMinuterie.start();
  }
  bool Execute() const { return FExecute; }

 private:
  // Does nothing until the form is visible, runs the action at the first tick that sees it, and
  // afterwards only counts.
  void Tic() {
    if (!FFiche || !FFiche->isVisible()) return;
    if (!FExecute) {
      // Set before the action runs: an action may process events itself, and a tick arriving then
      // must not start it again.
      FExecute = true;
      // May delete the form; FFiche then becomes null and later ticks return at once.
      FAction();
    } else if (++FTics > 1000) {
      // At 5 ms a tick, the limit of 1000 gives the form about five seconds to close after the
      // action.
      ADD_FAILURE() << "fiche restée ouverte";
      FFiche->close();
    }
  }

  // Guarded, because several tests free the form while the driver is still alive.
  QPointer<QWidget> FFiche;
  std::function<void()> FAction;
  QTimer FMinuterie;
  bool FExecute = false;
  int FTics = 0;
};

TEST(Selection, ValiderDonneLaLigneEtAnnulerLaValeurDAnnulation) {
  // The content reads this list in place, so it has to outlive the content.
  const QStringList nombres{u"Un"_qs, u"Deux"_qs, u"Trois"_qs};
  TContenuSelecStrings contenu(&nombres, u"Nombres"_qs);
  struct Cas {
    const char* nom;
    int32_t ligneChoisie;
    bool valider;
    int32_t attendu;
  };
  // The cancelled case selects a line as well, which shows that a selection alone does not decide
  // the result.
  for (const Cas& c : {Cas{"validé", 2, true, 2}, Cas{"annulé", 1, false, -1}}) {
    TOvSelec selec(u"Choix"_qs);
    TPiloteDialogue pilote([&](QDialog*) {
      selec.Liste()->SelectionnerLignes({c.ligneChoisie});
      EXPECT_TRUE(selec.BoutonValider()->isEnabled()) << c.nom;
      (c.valider ? selec.BoutonValider() : selec.BoutonFermer())->click();
    });
    // After the content come the line count, the line selected at the start (-1 for none) and the
    // value returned on cancel.
    EXPECT_EQ(selec.ExecuterSimple(&contenu, 3, -1, -1, cSelecModale | cSelecResizeable, 0, 0), c.attendu) << c.nom;
    EXPECT_TRUE(pilote.Execute()) << c.nom;
    EXPECT_EQ(selec.Liste()->NombreLignes(), 3) << c.nom;
    EXPECT_EQ(selec.ModalResult(), c.valider ? kResultatOk : kResultatAnnuler) << c.nom;
  }
}

TEST(Selection, RienDeChoisiDonneLaValeurDAnnulationEtLaLigneInitialeEstChoisie) {
  const QStringList nombres{u"Un"_qs, u"Deux"_qs};
  TContenuSelecStrings contenu(&nombres, u"Nombres"_qs);
  TOvSelec sansChoix(u"Choix"_qs);
  TPiloteDialogue pilote([&](QDialog*) {
    EXPECT_FALSE(sansChoix.BoutonValider()->isEnabled());
    // Closes with OK without the button, which is disabled, to reach the case of a validation with
    // nothing chosen.
    sansChoix.SetModalResult(kResultatOk);
  });
  // The cancel value is 99 here, so it cannot be mistaken for a line or for a usual -1.
  EXPECT_EQ(sansChoix.ExecuterSimple(&contenu, 2, -1, 99, cSelecModale, 0, 0), 99);
  EXPECT_TRUE(pilote.Execute());

  TOvSelec initiale(u"Choix"_qs);
  // Only clicks: the selected line must come from the initial line passed to the call, 1.
  TPiloteDialogue validation([&](QDialog*) { initiale.BoutonValider()->click(); });
  EXPECT_EQ(initiale.ExecuterSimple(&contenu, 2, 1, 99, cSelecModale, 0, 0), 1);
  EXPECT_TRUE(validation.Execute());
}

TEST(Selection, ExecuterValideParLaListeEtBoutonCustom) {
  TContenuMots contenu({u"Un"_qs, u"Deux"_qs});
  TOvSelec selec(u"Choix"_qs);
  int32_t actions = 0;
  // The callback's return value tells the form what to do next; here it refills the list and keeps
  // the selection.
  selec.DefinirBoutonCustom(u"Tester"_qs, [&actions](const QRect&) {
    ++actions;
    return cActionMajGarderSelection;
  });
  // Asks isHidden rather than isVisible, because a child of a form not yet shown is not visible in
  // any case.
  EXPECT_FALSE(selec.BoutonCustom()->isHidden());
  TPiloteDialogue pilote([&](QDialog*) {
    selec.Liste()->SelectionnerLignes({1});
    // The click runs the callback and the refresh before it returns, so the selection can be
    // checked on the next line.
    selec.BoutonCustom()->click();
    // The refresh kept the line chosen; the list's validation closes the form.
    EXPECT_EQ(selec.Liste()->GetLignesSelectionnees(), std::vector<int32_t>{1});
    selec.Liste()->Valider();
  });
  EXPECT_EQ(selec.Executer(&contenu, cSelecModale, 0), kResultatOk);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(actions, 1);
  // No content: refused at once.
  TOvSelec sansContenu(u"Choix"_qs);
  // 3 is the result for a form that could not run or was abandoned, distinct from OK and cancel.
  // No driver is needed, as nothing opens.
  EXPECT_EQ(sansContenu.Executer(nullptr, cSelecModale, 0), 3);
  // A simple content has no lines of its own to fill: refused too, the list left empty.
  const QStringList nombres{u"Un"_qs, u"Deux"_qs};
  TContenuSelecStrings simple(&nombres, u"Nombres"_qs);
  // Even with a line count set, this content is refused by Executer; it is meant for
  // ExecuterSimple, which receives the count.
  simple.SetNombreLignes(2);
  TOvSelec refus(u"Choix"_qs);
  EXPECT_EQ(refus.Executer(&simple, cSelecModale, 0), 3);
  EXPECT_EQ(refus.Liste()->NombreLignes(), 0);
  // An empty caption hides the custom button.
  selec.DefinirBoutonCustom(QString(), nullptr);
  EXPECT_TRUE(selec.BoutonCustom()->isHidden());
}

TEST(Selection, ChoixSimpleNonModalAttendSansSeLibererNiResterSansLeFocus) {
  // The simple choice waits for the answer and never frees the form, whatever its options; it
  // closes when it loses the focus, even when asked to stay.
  const QStringList nombres{u"Un"_qs, u"Deux"_qs, u"Trois"_qs};
  TContenuSelecStrings contenu(&nombres, u"Nombres"_qs);
  for (const bool perteFocus : {false, true}) {
    // The guarded pointer shows whether the form freed itself in spite of the options it is given.
    QPointer<TOvSelec> selec = TOvSelec::Create(u"Choix"_qs, nullptr);
    QWidget autre;
    TPiloteNonModal pilote(selec, [&] {
      selec->Liste()->SelectionnerLignes({2});
      if (perteFocus) {
        // Showing and activating another window takes the focus away, and no button of the form is
        // pressed.
        autre.show();
        autre.activateWindow();
      } else {
        selec->BoutonValider()->click();
      }
    });
    EXPECT_EQ(selec->ExecuterSimple(&contenu, 3, -1, -1, cSelecAutodetruire | cSelecResterSurPerteFocus, 0, 0),
              perteFocus ? -1 : 2);
    EXPECT_TRUE(pilote.Execute());
    // Both options were passed in and must have been removed from those the form keeps.
    EXPECT_EQ(selec->Options() & (cSelecAutodetruire | cSelecResterSurPerteFocus), 0u);
    // Delivers any pending deleteLater now; without this, a wrongly scheduled deletion would go
    // unnoticed by the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(selec.isNull());
    // The form did not free itself, so the test does.
    delete selec.data();
  }
}

TEST(Selection, BoutonsPendantUneEditionEtListeVide) {
  TContenuMots contenu({u"Un"_qs, u"Deux"_qs});
  TOvSelec selec(u"Choix"_qs);
  selec.DefinirBoutonCustom(u"Tester"_qs, nullptr);
  TPiloteDialogue pilote([&](QDialog*) {
    struct Cas {
      bool choix;
      bool edition;
      bool valider;
      bool autres;
    };
    // Validation needs a choice and no edit in progress; the other two buttons need only the
    // absence of an edit. A selected line during an edit therefore disables all three.
    for (const Cas& c : {Cas{false, false, false, true}, Cas{true, false, true, true}, Cas{true, true, false, false},
                         Cas{false, true, false, false}}) {
      selec.Liste()->SelectionnerLignes(c.choix ? std::vector<int32_t>{0} : std::vector<int32_t>{});
      // Calls the notification directly, as the list would, so no real cell editor is needed.
      selec.SurEditionEnCours(selec.Liste()->Interface(), c.edition);
      EXPECT_EQ(selec.BoutonValider()->isEnabled(), c.valider) << c.choix << c.edition;
      EXPECT_EQ(selec.BoutonFermer()->isEnabled(), c.autres) << c.choix << c.edition;
      EXPECT_EQ(selec.BoutonCustom()->isEnabled(), c.autres) << c.choix << c.edition;
    }
    // The edit must be ended first: a click on a disabled button does nothing and the form would
    // stay open.
    selec.SurEditionEnCours(selec.Liste()->Interface(), false);
    selec.BoutonFermer()->click();
  });
  selec.Executer(&contenu, cSelecModale, 0);
  EXPECT_TRUE(pilote.Execute());

  // An empty list yields to the main panel's caption, when it has one.
  for (const bool avecCaption : {false, true}) {
    TContenuMots vide({});
    TOvSelec fiche(u"Choix"_qs);
    if (avecCaption) fiche.PanelPrincipal()->SetCaption(u"Aucun élément"_qs);
    TPiloteDialogue fermeture([&](QDialog*) {
      // With a caption the list gives way to it; without one the empty list remains in view.
      EXPECT_EQ(fiche.Liste()->isVisible(), !avecCaption);
      fiche.BoutonFermer()->click();
    });
    fiche.Executer(&vide, cSelecModale, 0);
    EXPECT_TRUE(fermeture.Execute());
  }
}

TEST(Selection, ResultatsSelonLesOptionsEtLaFermeture) {
  // The ways a form can end. Each is paired below with options, because the same ending may give
  // different results.
  enum Action { aValider, aAnnuler, aAbandonListe, aFinApplication, aPerteFocus, aDestruction };
  struct Cas {
    const char* nom;
    TypeOptionsSelec options;
    Action action;
    int32_t attendu;
  };
  // Result 3 covers an abandoned validation and the end of the application. Losing the focus
  // cancels, unless the option to stay is set: the form is then still open, gets validated and
  // answers OK.
  const Cas cas[] = {
      {"modale validée", cSelecModale, aValider, kResultatOk},
      {"modale annulée", cSelecModale | cSelecDetruireContenu, aAnnuler, kResultatAnnuler},
      {"modale, validation abandonnée", cSelecModale, aAbandonListe, 3},
      {"non modale validée", cSelecDetruireContenu, aValider, kResultatOk},
      {"non modale annulée", 0, aAnnuler, kResultatAnnuler},
      {"non modale, fin de l'application", cSelecDetruireContenu, aFinApplication, 3},
      {"non modale, perte du focus", 0, aPerteFocus, kResultatAnnuler},
      {"reste ouverte sans le focus", cSelecResterSurPerteFocus, aPerteFocus, kResultatOk},
      {"détruite pendant l'attente", cSelecDetruireContenu, aDestruction, kResultatAnnuler},
  };
  for (const Cas& c : cas) {
    // Declared before the content, which writes to it on destruction, possibly from within the
    // form.
    bool detruit = false;
    auto* contenu = Creer<TContenuMots>(QStringList{u"Un"_qs, u"Deux"_qs}, &detruit);
    QPointer<TOvSelec> selec = TOvSelec::CreateAvecRectangle(u"Choix"_qs, QRect(100, 100, 50, 20));
    QWidget autre;
    // Shared by both drivers, so a modal and a non-modal case with the same action differ only in
    // how the form waits.
    const auto agir = [&] {
      switch (c.action) {
        case aValider:
          selec->Liste()->SelectionnerLignes({1});
          selec->BoutonValider()->click();
          break;
        case aAnnuler: selec->BoutonFermer()->click(); break;
        case aAbandonListe: selec->SurValidation(selec->Liste()->Interface(), cValidationAbort); break;
        // Raises a state that lasts beyond this form, which is why it is rearmed after each case.
        case aFinApplication: SignalerApplicationTerminee(); break;
        case aPerteFocus:
          autre.show();
          autre.activateWindow();
          // Lets the change of active window reach the form before its visibility is looked at.
          QApplication::processEvents();
          // The form may already have closed; it is validated only if it stayed open.
          if (selec && selec->isVisible()) {
            selec->Liste()->SelectionnerLignes({0});
            selec->BoutonValider()->click();
          }
          break;
        // Frees the form while its own Executer is waiting; the call must still return, with the
        // cancel result.
        case aDestruction: delete selec.data(); break;
      }
    };
    int32_t resultat = -1;
    // The non-modal form is watched by name, whereas the dialog driver receives the dialog that
    // opens.
    if (c.options & cSelecModale) {
      TPiloteDialogue pilote([&](QDialog*) { agir(); });
      resultat = selec->Executer(contenu, c.options, 0);
      EXPECT_TRUE(pilote.Execute()) << c.nom;
    } else {
      TPiloteNonModal pilote(selec, agir);
      resultat = selec->Executer(contenu, c.options, 0);
      EXPECT_TRUE(pilote.Execute()) << c.nom;
    }
    // Must come before the next case, whose wait would otherwise find the application already
    // ended.
    RearmerApplicationTerminee();
    EXPECT_EQ(resultat, c.attendu) << c.nom;
    EXPECT_EQ(selec.isNull(), c.action == aDestruction) << c.nom;
    if (selec) {
      EXPECT_FALSE(selec->isVisible()) << c.nom;
    }
    // Harmless when the form is already gone, as deleting a null pointer does nothing.
    delete selec.data();
    // The form frees the content exactly with cSelecDetruireContenu.
    EXPECT_EQ(detruit, (c.options & cSelecDetruireContenu) != 0) << c.nom;
    // Without the option the content is still the test's to release; with it, it is already
    // destroyed and must not be touched.
    if (!detruit) contenu->Liberer();
  }
}

TEST(Selection, FicheQuiSeLibereElleMeme) {
  for (const bool refus : {false, true}) {
    bool detruit = false;
    auto* contenu = Creer<TContenuMots>(QStringList{u"Un"_qs}, &detruit);
    // Set before the call, so the very first fill is the one refused.
    contenu->Refuser = refus;
    QPointer<TOvSelec> selec = TOvSelec::Create(u"Choix"_qs, nullptr);
    // Refused: 3 at once; otherwise 0 at once, the form left open.
    EXPECT_EQ(selec->Executer(contenu, cSelecAutodetruire | cSelecDetruireContenu, 0), refus ? 3 : 0) << refus;
    if (!refus) {
      ASSERT_TRUE(selec);
      EXPECT_TRUE(selec->isVisible());
      // Closing is what schedules the deletion here; in the refused case the form must have
      // scheduled it itself.
      selec->BoutonFermer()->click();
    }
    // A deletion asked for with deleteLater needs an event to take place, and no event loop is
    // running here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(selec.isNull()) << refus;
    // The content goes with the form in both cases, also when it refused to fill.
    EXPECT_TRUE(detruit) << refus;
  }
}

// When a click on a line is already the choice, the validation button is hidden and the cancel
// button reads "Fermer".
TEST(Selection, BoutonFermerQuandUnClicEstLeChoix) {
  struct Cas {
    const char* nom;
    TypeOptionsSelec options;
    TypeOptionsListeSelec optionsListe;
    bool fermer;
  };
  // Not colouring the selection makes one click the choice, but check boxes or editing by double
  // click or pencil bring validation back. Pure editing and the explicit option lead to the close
  // button by themselves.
  const Cas cas[] = {
      {"liste ordinaire", 0, 0, false},
      {"un clic choisit", 0, OptionSelec(cSelecSansColorierSelection), true},
      {"avec des coches", 0, OptionSelec(cSelecSansColorierSelection) | OptionSelec(cSelecAvecCheck), false},
      {"édition au double clic", 0, OptionSelec(cSelecSansColorierSelection) | OptionSelec(cSelecEditableDoubleClic),
       false},
      {"édition au crayon", 0, OptionSelec(cSelecSansColorierSelection) | OptionSelec(cSelecEditableCrayon), false},
      {"édition pure", 0, OptionSelec(cSelecEditionPure), true},
      {"bouton Fermer demandé", cSelecAvecBoutonFermer, 0, true},
  };
  for (const Cas& c : cas) {
    TContenuMots contenu({u"Un"_qs, u"Deux"_qs});
    TOvSelec selec(u"Choix"_qs);
    TPiloteDialogue pilote([&](QDialog*) {
      EXPECT_EQ(selec.BoutonValider()->isHidden(), c.fermer) << c.nom;
      EXPECT_EQ(selec.BoutonFermer()->text(), c.fermer ? u"Fermer"_qs : u"Annuler"_qs) << c.nom;
      selec.BoutonFermer()->click();
    });
    // The button's caption changes, not its result: "Fermer" still returns the cancel value.
    EXPECT_EQ(selec.Executer(&contenu, cSelecModale | c.options, c.optionsListe), kResultatAnnuler) << c.nom;
    EXPECT_TRUE(pilote.Execute()) << c.nom;
  }
}

TEST(Selection, ActionDuBoutonCustom) {
  struct Cas {
    const char* nom;
    TypeResultatActionCustom action;
    bool refus;
    std::vector<int32_t> selection;
    int32_t attendu;
  };
  const Cas cas[] = {
      {"neutre", cActionNeutre, false, {1}, kResultatAnnuler},
      {"mise à jour gardant la sélection", cActionMajGarderSelection, false, {1}, kResultatAnnuler},
      {"mise à jour oubliant la sélection", cActionMajOublierSelection, false, {}, kResultatAnnuler},
      {"mise à jour refusée", cActionMajGarderSelection, true, {}, 3},
  };
  for (const Cas& c : cas) {
    TContenuMots contenu({u"Un"_qs, u"Deux"_qs, u"Trois"_qs});
    TOvSelec selec(u"Choix"_qs);
    QRect rectangle;
    selec.DefinirBoutonCustom(u"Tester"_qs, [&](const QRect& r) {
      rectangle = r;
      // Changed at the click and not earlier, because the form must first fill normally in order
      // to open.
      contenu.Refuser = c.refus;
      return c.action;
    });
    QRect attendu;
    TPiloteDialogue pilote([&](QDialog*) {
      selec.Liste()->SelectionnerLignes({1});
      // Noted inside the driver, once the list has its real size; the callback must receive this
      // same rectangle.
      attendu = selec.Liste()->ListeChoix()->rect();
      selec.BoutonCustom()->click();
      // A refused refresh closes the form with result 3, so there is neither a selection to check
      // nor a button to press.
      if (!selec.isVisible()) return;
      EXPECT_EQ(selec.Liste()->GetLignesSelectionnees(), c.selection) << c.nom;
      selec.BoutonFermer()->click();
    });
    EXPECT_EQ(selec.Executer(&contenu, cSelecModale, 0), c.attendu) << c.nom;
    EXPECT_TRUE(pilote.Execute()) << c.nom;
    EXPECT_EQ(rectangle, attendu) << c.nom;
  }
}

TEST(Selection, PlacementPresDuRectangleProtege) {
  const QRect zone(0, 0, 1000, 800);
  struct Cas {
    const char* nom;
    QRect protege;
    QSize taille;
    QRect attendu;
  };
  // The normal place is 5 pixels past the lower right corner: 100 + 50 + 5 = 155 and 100 + 20 + 5
  // = 125. Too far right, the form slides to 1000 - 200 = 800; too low, to 800 - 300 = 500. In the
  // corner the taller form goes above, to 700 - 5 - 300 = 395, and the wider one to the left, to
  // 900 - 5 - 300 = 595.
  const Cas cas[] = {
      {"de la place", QRect(100, 100, 50, 20), QSize(200, 300), QRect(155, 125, 200, 300)},
      {"trop à droite", QRect(900, 100, 50, 20), QSize(200, 300), QRect(800, 125, 200, 300)},
      {"trop bas", QRect(100, 700, 50, 20), QSize(200, 300), QRect(155, 500, 200, 300)},
      // Neither way: beside it, going up when taller than wide, left when wider.
      {"coin, plus haute", QRect(900, 700, 50, 20), QSize(200, 300), QRect(800, 395, 200, 300)},
      {"coin, plus large", QRect(900, 700, 50, 20), QSize(300, 200), QRect(595, 600, 300, 200)},
      // Never above the top of the area: cut to it.
      {"trop haute", QRect(100, 100, 50, 20), QSize(100, 900), QRect(155, 0, 100, 800)},
  };
  for (const Cas& c : cas) EXPECT_EQ(TOvSelec::PlacerSousRectangle(c.protege, c.taille, zone), c.attendu) << c.nom;
}

TEST(Selection, PlacementDansUneZoneDecaleeEtHauteurPlancher) {
  struct Cas {
    const char* nom;
    QRect zone;
    QRect protege;
    QSize taille;
    QRect attendu;
  };
  // The first area ends at x = 1800 and y = 650. Hence 1800 - 200 = 1600 for the first two cases,
  // and 600 - 5 - 300 = 295 for the one that goes up. The wide form would start at 1100 - 5 - 700
  // = 395, left of the area, and is brought back to 1000. In the tiny area the floor of 20 wins
  // over the 10 pixels available.
  const Cas cas[] = {
      // A second monitor: its right and bottom edges, not its size, bound the form.
      {"écran de droite", QRect(1000, 50, 800, 600), QRect(1700, 100, 50, 20), QSize(200, 300),
       QRect(1600, 125, 200, 300)},
      {"coin de l'écran de droite", QRect(1000, 50, 800, 600), QRect(1700, 600, 50, 20), QSize(200, 300),
       QRect(1600, 295, 200, 300)},
      // Going left stops at the area's left edge.
      {"plus large que la place à gauche", QRect(1000, 50, 800, 600), QRect(1100, 600, 50, 20), QSize(700, 100),
       QRect(1000, 550, 700, 100)},
      // A tiny area: the height never below 20.
      {"zone minuscule", QRect(0, 0, 1000, 10), QRect(100, 0, 50, 5), QSize(200, 100), QRect(155, 0, 200, 20)},
  };
  for (const Cas& c : cas) EXPECT_EQ(TOvSelec::PlacerSousRectangle(c.protege, c.taille, c.zone), c.attendu) << c.nom;
}

TEST(Selection, FicheOuverteACoteDuControleDansLaZoneDeTravail) {
  const QRect zone(0, 0, 1000, 800);
  // Replaces the real screens, so the area the form uses is the one checked below.
  TEcransFixes ecrans({zone});
  struct Cas {
    const char* nom;
    QRect protege;
  };
  for (const Cas& c :
       {Cas{"en haut à gauche", QRect(100, 100, 50, 20)}, Cas{"en bas à droite", QRect(900, 760, 90, 20)}}) {
    TContenuMots contenu({u"Un"_qs, u"Deux"_qs, u"Trois"_qs});
    // Here the rectangle is given to the form, which must apply the placement itself when it
    // opens.
    TOvSelec selec(u"Choix"_qs, c.protege);
    QRect place;
    TPiloteDialogue pilote([&](QDialog*) {
      place = selec.geometry();
      // The rectangle is used for the opening only and is empty by the time the form shows.
      EXPECT_TRUE(selec.RectangleProtege().isEmpty()) << c.nom;
      selec.BoutonFermer()->click();
    });
    selec.Executer(&contenu, cSelecModale, 0);
    EXPECT_TRUE(pilote.Execute()) << c.nom;
    EXPECT_TRUE(zone.contains(place)) << c.nom;
    // In the lower corner the exact place depends on the form's size, so the test asks only that
    // it stays in the area and off the control.
    EXPECT_FALSE(place.intersects(c.protege)) << c.nom;
    // True for the first case alone, where there is room and the place is known: 155, 125.
    if (c.protege.x() < 500) {
      EXPECT_EQ(place.topLeft(), QPoint(155, 125)) << c.nom;
    }
  }
}

TEST(Selection, ColonneUniqueAussiLargeQueLeTitreEnGras) {
  struct Cas {
    const char* nom;
    QString titreFiche;
    QString titreColonne;
    int32_t largeurMin;
  };
  // Each case makes a different one of the three widths the likely largest; the expected value
  // takes the maximum, so it holds whatever the font.
  const Cas cas[] = {
      {"le titre de la fiche", u"Un titre de fiche assez long pour l'emporter"_qs, u"T"_qs, 0},
      {"le titre de la colonne", u"C"_qs, u"Un titre de colonne plus long encore que tout le reste"_qs, 0},
      {"la largeur minimale", u"C"_qs, u"T"_qs, 400},
  };
  for (const Cas& c : cas) {
    const QStringList nombres{u"Un"_qs, u"Deux"_qs};
    TContenuSelecStrings contenu(&nombres, c.titreColonne);
    TOvSelec selec(c.titreFiche);
    // Measured from the form's own font, as text widths vary from one machine to another.
    QFont gras = selec.font();
    gras.setBold(true);
    // The caption in bold, two one-pixel borders and a 32-pixel icon.
    const int32_t caption = QFontMetrics(gras).horizontalAdvance(c.titreFiche) + 2 + 32;
    TPiloteDialogue pilote([&](QDialog*) {
      const int32_t attendu = std::max({c.largeurMin, caption, selec.Liste()->LargeurTitreColonne(0)});
      // Compares the size of the width whatever its sign.
      EXPECT_EQ(std::abs(selec.Liste()->LargeurCourante(0)), attendu) << c.nom;
      // The list is wider than its column by what lies outside the columns, and nothing more.
      EXPECT_EQ(selec.Liste()->width(), attendu + selec.Liste()->LargeurHorsColonnes()) << c.nom;
      EXPECT_EQ(selec.Liste()->size(), selec.PanelPrincipal()->size()) << c.nom;
      selec.BoutonFermer()->click();
    });
    selec.ExecuterSimple(&contenu, 2, 0, -1, cSelecModale, 0, c.largeurMin);
    EXPECT_TRUE(pilote.Execute()) << c.nom;
  }
}

TEST(Selection, ControleAnnexeAuDessusOuACoteDeLaListe) {
  // A form without a side control, measured first, so the expected sizes are differences and not
  // absolute pixels.
  TOvSelec temoin(u"Choix"_qs);
  const QSize sansAnnexe = temoin.TailleHorsListe();
  struct Cas {
    const char* nom;
    TAlign alignement;
    QSize enPlus;
  };
  // The control's size plus a gap of 6: 40 + 6 = 46 in height when above, 120 + 6 = 126 in width
  // when on the left. The other dimension does not grow.
  for (const Cas& c : {Cas{"au-dessus", alTop, QSize(0, 46)}, Cas{"à gauche", alLeft, QSize(126, 0)}}) {
    QLabel annexe(u"Aide"_qs);
    annexe.resize(120, 40);
    {
      TContenuMots contenu({u"Un"_qs, u"Deux"_qs});
      // Kept in an inner block, so the form is destroyed before the label's parent is checked.
      TOvSelec selec(u"Choix"_qs);
      // The form becomes the label's parent for as long as it lives, then has to let go: the label
      // is on the stack and must not be deleted by it.
      selec.DefinirControleAnnexe(&annexe, c.alignement, true);
      EXPECT_EQ(annexe.parentWidget(), &selec) << c.nom;
      EXPECT_EQ(selec.TailleHorsListe(), sansAnnexe + c.enPlus) << c.nom;
      TPiloteDialogue pilote([&](QDialog*) {
        const QRect liste = selec.PanelPrincipal()->geometry();
        EXPECT_TRUE(annexe.isVisible()) << c.nom;
        EXPECT_FALSE(annexe.geometry().intersects(liste)) << c.nom;
        if (c.alignement == alTop) {
          EXPECT_LT(annexe.geometry().bottom(), liste.top()) << c.nom;
        }
        // Beside the list: the list is at least as tall as the side control.
        if (c.alignement == alLeft) {
          EXPECT_GE(selec.Liste()->height(), 40) << c.nom;
        }
        // Ties the form's height to its list, so the space reported around the list is the space
        // really used.
        EXPECT_EQ(selec.height(), selec.Liste()->height() + selec.TailleHorsListe().height()) << c.nom;
        selec.BoutonFermer()->click();
      });
      selec.Executer(&contenu, cSelecModale, 0);
      EXPECT_TRUE(pilote.Execute()) << c.nom;
    }
    // Given back to its owner when the form goes.
    EXPECT_EQ(annexe.parentWidget(), nullptr) << c.nom;
  }
  // A side control that the form owns goes with it.
  QPointer<QLabel> possede;
  {
    TOvSelec selec(u"Choix"_qs);
    // Already a child of the form before being set as side control, which is what makes the form
    // its owner.
    possede = new QLabel(u"Aide"_qs, &selec);
    selec.DefinirControleAnnexe(possede, alBottom, true);
  }
  EXPECT_TRUE(possede.isNull());
}

TEST(Selection, FicheRedimensionnableSuitLaListeEtLaZoneDeTravail) {
  const QRect zone(0, 0, 1000, 400);
  TEcransFixes ecrans({zone});
  TContenuMots contenu({u"Un"_qs, u"Deux"_qs, u"Trois"_qs});
  TOvSelec selec(u"Choix"_qs, QRect(100, 100, 50, 20));
  // Set before the form runs, so that it has a single column to stretch when its width changes.
  selec.Liste()->DefinirColonnes({0}, {1});
  TPiloteDialogue pilote([&](QDialog*) {
    selec.activateWindow();
    // The minimum size is expected once the activation has been handled, so that event is
    // delivered first.
    QApplication::processEvents();
    // Activated, the user may resize it, not below what its list and buttons need.
    EXPECT_EQ(selec.minimumSize(), selec.TailleMinimale());
    EXPECT_GE(selec.TailleMinimale().width(), selec.LargeurBoutons() + selec.TailleHorsListe().width());
    // A wider form spreads the column over the new width.
    selec.resize(selec.width() + 50, selec.height());
    const int32_t avant = selec.Liste()->LargeurCourante(0);
    selec.resize(selec.width() + 100, selec.height());
    // The column takes the whole gain of 100 pixels.
    EXPECT_EQ(selec.Liste()->LargeurCourante(0), avant + 100);
    EXPECT_EQ(selec.Liste()->size(), selec.PanelPrincipal()->size());
    // A list taller than the work area: the form moves up and is cut to it.
    selec.RedimensionnerFiche(selec.Liste()->height(), selec.DerniereLargeur(), 500);
    // The height asked for, 500, exceeds the 400 of the work area, so the form must both be cut
    // and note that its height was adjusted.
    EXPECT_TRUE(selec.HauteurDejaAjustee());
    EXPECT_TRUE(zone.contains(selec.geometry()))
        << selec.geometry().x() << "," << selec.geometry().y() << " " << selec.width() << "x" << selec.height();
    selec.BoutonFermer()->click();
  });
  selec.Executer(&contenu, cSelecModale | cSelecResizeable, 0);
  EXPECT_TRUE(pilote.Execute());
}

}  // namespace
}  // namespace orvane
