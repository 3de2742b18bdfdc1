/*
 * Tests the dialogue boxes from their pure rules up to real modal runs. The first tests check
 * tables for captions, results, the Escape and Enter buttons, the button row and the box size,
 * without opening a box. The later ones build boxes and drive them with a pilot, which must exist
 * before ShowModal because it acts while that call is blocking. The result and the recorded button
 * are then read once the call has returned. The last tests cover content ownership, button widths
 * and the choice of a dialogue's parent.
 */
#include "ui/forms/dialogues/boites_dialogue.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

TEST(BoiteDeDialogue, CaptionsEtResultatsDesDixSeptBoutons) {
  // Results are not unique: six kinds answer 1, and both OvBYes and OvBSuppression answer 6. A
  // caller that must tell them apart needs BoutonClique as well.
  const struct {
    TOvBDBouton bouton;
    QString caption;
    int32_t resultat;
  } cas[] = {
      {OvBAucun, QString(), 0},
      {OvBYes, u"&Oui"_qs, 6},
      {OvBYesToAll, u"Oui pour tous"_qs, 14},
      {OvBNo, u"&Non"_qs, 7},
      {OvBNoToAll, u"Non pour tous"_qs, 13},
      {OvBCancel, u"&Annuler"_qs, 2},
      {OvBOK, u"&Valider"_qs, 1},
      {OvBRetry, u"&Réessayer"_qs, 4},
      {OvBVoirDonnees, u"Voir les données concernées"_qs, 1},
      {OvBExtraireDonnees, u"Extraire les données concernées"_qs, 1},
      {OvBFermer, u"&Fermer"_qs, 1},
      {OvBCreer, u"&Créer"_qs, 0},
      {OvBInterrompre, u"&Interrompre"_qs, 0},
      {OvBExporter, u"&Exporter"_qs, 1},
      {OvBRappErr, u"&Envoyer le rapport"_qs, 1},
      {OvBSuppression, u"&Confirmer la suppression"_qs, 6},
      {OvBInfo, QString(), 0},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(CaptionBoutonBD(c.bouton), c.caption) << int(c.bouton);
    EXPECT_EQ(TOvCustomBoiteDeDialogue::ResultatModalBouton(c.bouton), c.resultat) << int(c.bouton);
  }
}

TEST(BoiteDeDialogue, EchapChoisitLeBoutonDAnnulation) {
  // Cancel wins over no to all, which wins over no. Without any of the three the answer is
  // OvBFermer, even for a set that does not contain it, such as OvBOK alone or the empty set.
  const struct {
    TOvBDBoutons boutons;
    TOvBDBouton attendu;
  } cas[] = {
      {BD(OvBOK) | BD(OvBCancel), OvBCancel},
      {BD(OvBYes) | BD(OvBNo), OvBNo},
      {BD(OvBYes) | BD(OvBNo) | BD(OvBNoToAll), OvBNoToAll},
      {BD(OvBNo) | BD(OvBNoToAll) | BD(OvBCancel), OvBCancel},
      {BD(OvBFermer), OvBFermer},
      {BD(OvBOK), OvBFermer},
      {0, OvBFermer},
  };
  for (const auto& c : cas) EXPECT_EQ(BoutonAnnulation(c.boutons), c.attendu) << c.boutons;
}

TEST(BoiteDeDialogue, EntreeChoisitLeBoutonParDefaut) {
  // OvBFermer is the default only when it is the sole real button; the OvBAucun bit does not count
  // as a second one. Yes comes before OK, and a deletion box has no default, so Enter cannot
  // confirm the deletion.
  const struct {
    TOvBDBoutons boutons;
    TOvBDBouton attendu;
  } cas[] = {
      {BD(OvBFermer), OvBFermer},
      {BD(OvBFermer) | BD(OvBVoirDonnees), OvBAucun},
      {BD(OvBYes) | BD(OvBNo), OvBYes},
      {BD(OvBYes) | BD(OvBOK), OvBYes},
      {BD(OvBOK) | BD(OvBCancel), OvBOK},
      {BD(OvBSuppression) | BD(OvBCancel), OvBAucun},
      {BD(OvBFermer) | BD(OvBAucun), OvBFermer},
      {0, OvBAucun},
  };
  for (const auto& c : cas) EXPECT_EQ(BoutonParDefaut(c.boutons), c.attendu) << c.boutons;
}

TEST(BoiteDeDialogue, RangeeDeBoutons) {
  // Indexed by button ordinal. One button is wider than the rest so that a position computed from
  // a uniform width would show.
  std::array<QSize, kNombreBoutonsBD> tailles;
  tailles.fill(QSize(75, 25));
  tailles[OvBNoToAll] = QSize(100, 25);
  struct Cas {
    const char* nom;
    TOvBDBoutons boutons;
    bool skin;
    // Each pair gives a button and its expected left edge; its place in the list is also its
    // expected tab order.
    std::vector<std::pair<TOvBDBouton, int32_t>> gauches;  // in tab order
    int32_t largeurMinimale;
  };
  // In a panel 400 wide, the last button starts at 400 - 6 - 75 = 319 and the one before it at 319
  // - 6 - 75 = 238, with or without skin. The minimum width expected for these two is 1 + 150 + 10
  // = 161, and 30 more without skin; an empty row expects 0.
  const Cas cas[] = {
      // From the right, 6 pixels apart, increasing ordinals from left to right.
      {"oui, non",
       BD(OvBYes) | BD(OvBNo),
       true,
       {{OvBYes, 400 - 6 - 75 - 6 - 75}, {OvBNo, 400 - 6 - 75}},
       1 + 150 + 10},
      {"sans skin", BD(OvBYes) | BD(OvBNo), false, {{OvBYes, 238}, {OvBNo, 319}}, 1 + 150 + 30 + 10},
      {"trois",
       BD(OvBNo) | BD(OvBNoToAll) | BD(OvBCancel),
       true,
       {{OvBNo, 400 - 6 - 75 - 6 - 100 - 6 - 75}, {OvBNoToAll, 400 - 6 - 75 - 6 - 100}, {OvBCancel, 400 - 6 - 75}},
       1 + 250 + 10},
      // Bit 0 and the bits above 16 make no button.
      {"bits ignorés", 1u | BD(OvBFermer) | (1u << 17) | (1u << 31), true, {{OvBFermer, 319}}, 1 + 75 + 10},
      {"vide", 1u, true, {}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeRangeeBoutonsBD r = PlacerBoutonsBD(c.boutons, tailles, QSize(400, 32), c.skin, 10);
    int32_t faits = 0;
    // Counts the rectangles actually placed, so that a button the case does not list is noticed
    // too.
    for (size_t n = 0; n < kNombreBoutonsBD; ++n) faits += r.rectangles[n].isEmpty() ? 0 : 1;
    EXPECT_EQ(faits, static_cast<int32_t>(c.gauches.size()));
    for (size_t i = 0; i < c.gauches.size(); ++i) {
      const auto [bouton, gauche] = c.gauches[i];
      EXPECT_EQ(r.rectangles[bouton].left(), gauche) << int(bouton);
      // Centred vertically with integer division: 7 spare pixels put the top at 3.
      EXPECT_EQ(r.rectangles[bouton].top(), (32 - 25) / 2);
      EXPECT_EQ(r.ordresTabulation[bouton], static_cast<int32_t>(i));
    }
    EXPECT_EQ(r.largeurMinimale, c.largeurMinimale);
  }
}

TEST(BoiteDeDialogue, TailleAuContenu) {
  // Left, top, right and bottom. Content 200 by 100 therefore takes 210 by 115, and its top is at
  // 22 + 10 = 32, below the 22 passed to the calculation.
  const TMarges marges{5, 10, 5, 5};
  struct Cas {
    const char* nom;
    TypeContenuBD contenu;
    bool tailleAuto;
    bool minimale;
    int32_t caption;
    QRect rectangle;
    QSize client;
  };
  // A maximum height of 0 means no limit.
  const auto contenu = [&marges](QSize taille, bool parEnfants = false, QSize necessaire = {}, int32_t max = 0) {
    return TypeContenuBD{true, parEnfants, taille, necessaire, max, marges};
  };
  // With automatic sizing, the size needed by the children replaces the content's own, even
  // downwards: 200 by 100 becomes 320 by 60. A caption of 260 then widens 200 to 260. The minimum
  // raises the content to 450 by 80, and a height of 500 is cut to a maximum of 200. Without
  // automatic sizing, neither the children nor the caption count.
  const Cas cas[] = {
      {"sans contenu", TypeContenuBD{}, true, false, 0, QRect(), QSize(300, 100 + 22 + 36)},
      {"à sa taille", contenu(QSize(200, 100)), true, false, 0, QRect(5, 32, 200, 100), QSize(210, 115 + 22 + 36)},
      {"mesuré par ses enfants", contenu(QSize(200, 100), true, QSize(320, 60)), true, false, 0, QRect(5, 32, 320, 60),
       QSize(330, 75 + 22 + 36)},
      {"cadre sans enfant", contenu(QSize(200, 100)), true, false, 0, QRect(5, 32, 200, 100),
       QSize(210, 115 + 22 + 36)},
      {"élargi au titre", contenu(QSize(200, 100)), true, false, 260, QRect(5, 32, 260, 100),
       QSize(270, 115 + 22 + 36)},
      {"taille donnée: ni enfants ni titre", contenu(QSize(200, 100), true, QSize(320, 60)), false, false, 260,
       QRect(5, 32, 200, 100), QSize(210, 115 + 22 + 36)},
      {"minimum", contenu(QSize(200, 50)), true, true, 0, QRect(5, 32, 450, 80), QSize(460, 95 + 22 + 36)},
      {"hauteur maximale", contenu(QSize(200, 500), false, {}, 200), true, true, 0, QRect(5, 32, 450, 200),
       QSize(460, 215 + 22 + 36)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeTailleBD t = CalculerTailleBD(c.contenu, c.tailleAuto, c.minimale, c.caption, 0, 22, 36, 96);
    EXPECT_EQ(t.contenu, c.rectangle);
    EXPECT_EQ(t.client, c.client);
  }
}

// How a box closes, and what it answers.
TEST(BoiteDeDialogue, ChaqueFermetureEtSonResultat) {
  // Three ways out: clicking a button, pressing Escape, or closing the window directly.
  enum Geste { Clic, Echap, Fermeture };
  struct Cas {
    const char* nom;
    TOvBDBoutons boutons;
    Geste geste;
    TOvBDBouton bouton;  // clicked
    // Differs from the clicked button for Escape, which is recorded as the cancel button although
    // nothing was clicked.
    TOvBDBouton clique;  // recorded
    int32_t resultat;
  };
  const Cas cas[] = {
      {"valider", BD(OvBOK) | BD(OvBCancel), Clic, OvBOK, OvBOK, 1},
      {"échap: annuler", BD(OvBOK) | BD(OvBCancel), Echap, OvBAucun, OvBCancel, 2},
      {"échap: non", BD(OvBYes) | BD(OvBNo), Echap, OvBAucun, OvBNo, 7},
      {"échap sans annulation: fermer", BD(OvBFermer), Echap, OvBAucun, OvBFermer, 1},
      {"fermer", BD(OvBFermer), Clic, OvBFermer, OvBFermer, 1},
      {"créer", BD(OvBCreer) | BD(OvBCancel), Clic, OvBCreer, OvBCreer, 0},
      {"interrompre", BD(OvBInterrompre), Clic, OvBInterrompre, OvBInterrompre, 0},
      {"fermée sans bouton", BD(OvBOK), Fermeture, OvBAucun, OvBAucun, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Declared before the box so that it outlives it. The box does not own its content, which may
    // therefore live on the stack.
    QLabel contenu(u"contenu"_qs);
    TOvBoiteDeDialogueGenerale boite(nullptr, c.boutons, u"Titre"_qs, &contenu);
    int32_t actions = 0;
    // Starts at 1 because ordinal 0 makes no button. Every kind gets the action, including those
    // this box does not show.
    for (int32_t n = 1; n < kNombreBoutonsBD; ++n)
      boite.SetActionBouton(static_cast<TOvBDBouton>(n), [&actions](QObject*) { ++actions; });
    TPiloteDialogue pilote([&](QDialog* d) {
      if (c.geste == Clic) {
        boite.Bouton(c.bouton)->click();
      } else if (c.geste == Echap) {
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Delivered synchronously, straight to the dialogue, so the case does not depend on which
        // widget has the focus.
        QApplication::sendEvent(d, &touche);
      } else {
        d->close();
      }
    });
    // Create, interrupt and a plain close all return 0; only the recorded button checked below
    // separates them.
    EXPECT_EQ(boite.ShowModal(), c.resultat);
    // Proves that the pilot ran; otherwise the box could have closed for some other reason.
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(boite.BoutonClique(), c.clique);
    // Only a click runs an action; Escape does not.
    EXPECT_EQ(actions, c.geste == Clic ? 1 : 0);
  }
}

TEST(BoiteDeDialogue, InfoLanceSonActionEtLaisseLaBoiteOuverte) {
  QLabel contenu(u"contenu"_qs);
  TOvBoiteDeDialogueGenerale boite(nullptr, BD(OvBInfo) | BD(OvBFermer), QString(), &contenu);
  int32_t infos = 0;
  boite.SetActionBouton(OvBInfo, [&infos](QObject*) { ++infos; });
  bool ouverteApresInfo = false;
  // Starts with a value other than the expected OvBAucun, so the check below cannot pass unless
  // the pilot has read the button.
  TOvBDBouton apresInfo = OvBFermer;
  TPiloteDialogue pilote([&](QDialog* d) {
    boite.Bouton(OvBInfo)->click();
    ouverteApresInfo = d->isVisible();
    apresInfo = boite.BoutonClique();
    // Info does not end the modal loop, so something else has to, or ShowModal would not return.
    boite.Bouton(OvBFermer)->click();
  });
  EXPECT_EQ(boite.ShowModal(), 1);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(infos, 1);
  EXPECT_TRUE(ouverteApresInfo);
  EXPECT_EQ(apresInfo, OvBAucun);
  EXPECT_EQ(boite.BoutonClique(), OvBFermer);
}

TEST(BoiteDeDialogue, RangeeEtatsEtPanneau) {
  QLabel contenu(u"contenu"_qs);
  TOvBoiteDeDialogueGenerale boite(nullptr, 0, QString(), &contenu);
  // No button: no panel, no room for it.
  EXPECT_TRUE(boite.PanneauBoutons()->isHidden());
  EXPECT_EQ(boite.HauteurPanneauBoutons(), 0);
  // Set while the box has no buttons at all: the state belongs to the kind of button and is
  // applied when the row is built.
  boite.SetBoutonActif(OvBOK, false);
  boite.SetBoutons(BD(OvBYes) | BD(OvBNo) | BD(OvBOK));
  // Stops here if a button is missing, since the checks below dereference all three.
  ASSERT_TRUE(boite.Bouton(OvBYes) && boite.Bouton(OvBNo) && boite.Bouton(OvBOK));
  EXPECT_EQ(boite.HauteurPanneauBoutons(), 32 + 4);
  // States survive a rebuild, kind by kind.
  EXPECT_FALSE(boite.Bouton(OvBOK)->isEnabled());
  EXPECT_TRUE(boite.Bouton(OvBYes)->isEnabled());
  EXPECT_LT(boite.Bouton(OvBYes)->x(), boite.Bouton(OvBNo)->x());
  EXPECT_LT(boite.Bouton(OvBNo)->x(), boite.Bouton(OvBOK)->x());
  // QRect::right() is x + width - 1, hence the extra 1: a button at 10 and 75 wide has its right
  // at 84, and a neighbour at 91 gives 91 - 84 - 1 = 6.
  EXPECT_EQ(boite.Bouton(OvBNo)->x() - boite.Bouton(OvBYes)->geometry().right() - 1, kEcartBoutonsBD);
  EXPECT_EQ(boite.Bouton(OvBYes)->text(), u"&Oui"_qs);
  boite.SetBoutons(BD(OvBOK));
  // A kind that has left the row has no button any more, so Bouton can return null and earlier
  // pointers must not be kept across SetBoutons.
  EXPECT_EQ(boite.Bouton(OvBYes), nullptr);
  EXPECT_FALSE(boite.Bouton(OvBOK)->isEnabled());
  EXPECT_EQ(TOvCustomBoiteDeDialogue::BoiteDeDialogueParente(boite.Bouton(OvBOK)), &boite);
  EXPECT_EQ(TOvCustomBoiteDeDialogue::BoiteDeDialogueParente(&contenu), &boite);
  // The search looks for an enclosing box: a box does not count as its own parent.
  EXPECT_EQ(TOvCustomBoiteDeDialogue::BoiteDeDialogueParente(&boite), nullptr);
  // The border thickness follows the resolution, rounded.
  EXPECT_EQ(boite.EpaisseurBord(), 3);
  // New resolution first, then the old one: 3 * 144 / 96 = 4.5 rounds to 5, and on the way back 5
  // * 96 / 144 = 3.33 rounds to 3.
  boite.ChangeScale(144, 96);
  EXPECT_EQ(boite.EpaisseurBord(), 5);
  boite.ChangeScale(96, 144);
  EXPECT_EQ(boite.EpaisseurBord(), 3);
}

TEST(BoiteDeDialogue, LaBoiteNePossedePasSonContenu) {
  // The guarded pointer turns null when the label is deleted, which is how the checks below tell
  // who destroyed it.
  QPointer<QLabel> contenu = new QLabel(u"contenu"_qs);
  {
    TOvBoiteDeDialogueGenerale boite(nullptr, BD(OvBOK), QString(), contenu);
    EXPECT_EQ(contenu->parentWidget(), &boite);
    // Margins scaled at creation: 5 left, right and bottom, 10 on top.
    EXPECT_EQ(Margins(contenu).Left, MettreAEchelleDPI(5, CurrentPPI(contenu)));
    EXPECT_EQ(Margins(contenu).Top, MettreAEchelleDPI(10, CurrentPPI(contenu)));
  }
  ASSERT_TRUE(contenu);
  // While the box is open the label is its child, and Qt deletes children with their parent. The
  // box must therefore detach it before going away.
  EXPECT_EQ(contenu->parentWidget(), nullptr);
  {
    TOvBoiteDeDialogueGenerale boite(nullptr, BD(OvBOK), QString(), contenu);
    // Hands the label over: from here on it is destroyed with the box.
    boite.PossederContenu();
  }
  EXPECT_FALSE(contenu);
}

TEST(BoitesDialogue, GroupeDeBoutonsALaMemeLargeur) {
  QPushButton court(u"OK"_qs), long_(u"Un bouton bien plus long"_qs);
  AlignerGroupeBoutons({&court, &long_});
  // Both get the same minimum, at least what the longer caption asks for, so neither text is cut.
  EXPECT_EQ(court.minimumWidth(), long_.minimumWidth());
  EXPECT_GE(court.minimumWidth(), long_.sizeHint().width());
}

TEST(FicheParentePourDialogue, ModalePuisActivePuisPrincipale) {
  // The main form is shared by the whole program, so the test clears it before checking the case
  // without one.
  DefinirFichePrincipale(nullptr);
  EXPECT_EQ(FicheParentePourDialogue(), nullptr);
  QWidget principale;
  DefinirFichePrincipale(&principale);
  EXPECT_EQ(FicheParentePourDialogue(), &principale) << "principale cachée: elle reste la propriétaire";
  principale.show();
  EXPECT_EQ(FicheParentePourDialogue(), &principale);
  TOvSkinForm modale(&principale);
  QWidget* vue = nullptr;
  // Runs while the modal form is open, the only time it can be seen as the parent. Setting the
  // modal result is what lets ExecuterModal return.
  TPiloteDialogue pilote([&vue, &modale](QDialog*) {
    vue = FicheParentePourDialogue();
    modale.SetModalResult(kResultatOk);
  });
  EXPECT_EQ(modale.ExecuterModal(), kResultatOk);
  EXPECT_EQ(vue, &modale);
  // Cleared before the local window is destroyed, so that no later caller gets a pointer to it.
  DefinirFichePrincipale(nullptr);
}

}  // namespace
}  // namespace orvane
