#include "timetable/ecrans/confirmation_envoi_donnees_exterieur.h"

#include "testing/ecrans/evenements_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// A base that is not a customer's asks nothing; otherwise "Oui" follows the
// check box, and only "Oui" with the box ticked lets the data go.
TEST(ConfirmationEnvoiDonneesExterieur, OuiSeulementCoche) {
  struct Cas {
    const char* nom;
    bool baseClient;
    int clicsCoche;
    TOvBDBouton bouton;
    bool ouiActif;
    bool attendu;
  };
  const Cas cas[] = {
      {"base d'un autre", false, 0, OvBAucun, false, true}, {"coché puis Oui", true, 1, OvBYes, true, true},
      {"coché puis Non", true, 1, OvBNo, true, false},      {"coché puis décoché", true, 2, OvBYes, false, false},
      {"sans coche", true, 0, OvBYes, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    bool ouiAuDebut = true;
    bool ouiActif = false;
    QString texte;
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* boite = dynamic_cast<TOvConfirmationNCheckBox*>(d);
      if (!boite) return d->reject();
      texte = boite->GetTexteMessage();
      ouiAuDebut = boite->Bouton(OvBYes)->isEnabled();
      auto* coche = dynamic_cast<TOvCheckBox*>(boite->FrameNCheck()->Controle(0));
      if (!coche) return d->reject();
      for (int i = 0; i < c.clicsCoche; ++i) coche->click();
      ouiActif = boite->Bouton(OvBYes)->isEnabled();
      boite->Bouton(c.bouton)->click();
      // A disabled "Oui" leaves the box open: "Non" closes it.
      test::TraiterEvenements();
      if (boite->isVisible()) boite->Bouton(OvBNo)->click();
    });
    EXPECT_EQ(ConfirmerEnvoiDonneesExterieur(c.baseClient), c.attendu);
    EXPECT_EQ(pilote.Execute(), c.baseClient);
    if (!c.baseClient) continue;
    EXPECT_FALSE(ouiAuDebut);
    EXPECT_EQ(ouiActif, c.ouiActif);
    EXPECT_TRUE(texte.contains(u"Vous vous appr&ecirc;tez &agrave; envoyer des donn&eacute;es client"_qs));
  }
}

}  // namespace
}  // namespace orvane
