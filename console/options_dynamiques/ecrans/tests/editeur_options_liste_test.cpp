#include "console/options_dynamiques/ecrans/editeur_options_liste.h"

#include "application/options_orvane.h"
#include "testing/ecrans/pilote_dialogue_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct TCommandesEssai : ICommandesFichiersOptions {
  void SauvegarderFichiers() override { journal << u"sauvegarder"_qs; }
  void SupprimerFichiers() override { journal << u"supprimer"_qs; }
  QStringList journal;
};

QTreeWidgetItem* LigneOption(QTreeWidget* liste, const QString& ensemble, const QString& option) {
  for (int e = 0; e < liste->topLevelItemCount(); ++e) {
    QTreeWidgetItem* haut = liste->topLevelItem(e);
    if (haut->text(0) != ensemble) continue;
    for (int o = 0; o < haut->childCount(); ++o)
      if (haut->child(o)->text(0) == option) return haut->child(o);
  }
  return nullptr;
}

// The sets and their options are listed; a Boolean toggles; the buttons run
// the commands; "&Valider" answers true and "&Annuler" false.
TEST(EditeurOptionsListe, ListeCommandesEtIssue) {
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider);
    TOptionsWrapperLibrairiesAS librairies;
    TOptionsWrapperTremlineAS tremline;
    librairies.Initialiser();
    TCommandesEssai commandes;
    auto* editeur = Creer<TEditeurOptionsListe>();
    IPtr<IEditeurOptionsDynamiques> garde(editeur);
    QStringList ensembles;
    QString titre;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* dialogue = dynamic_cast<TDialogueOptionsListe*>(d);
      ASSERT_TRUE(dialogue);
      titre = dialogue->windowTitle();
      for (int e = 0; e < dialogue->Liste()->topLevelItemCount(); ++e) ensembles << dialogue->Liste()->topLevelItem(e)->text(0);
      QTreeWidgetItem* debug = LigneOption(dialogue->Liste(), u"Options Librairies"_qs, u"debug"_qs);
      ASSERT_TRUE(debug);
      EXPECT_FALSE(debug->text(2).isEmpty());
      const QString avant = debug->text(1);
      dialogue->EditerOption(debug);
      EXPECT_NE(debug->text(1), avant);
      dialogue->EditerOption(dialogue->Liste()->topLevelItem(0));  // a set's row: nothing
      dialogue->BtnSauvegarder()->click();
      dialogue->BtnSupprimer()->click();
      (valider ? dialogue->BtnValider() : dialogue->BtnAnnuler())->click();
    });
    EXPECT_EQ(editeur->Editer(u"Options dynamique du serveur"_qs, {&librairies, &tremline}, &commandes), valider);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Options dynamique du serveur"_qs);
    EXPECT_EQ(ensembles, (QStringList{u"Options Librairies"_qs, u"Options Tremline"_qs}));
    EXPECT_EQ(commandes.journal, (QStringList{u"sauvegarder"_qs, u"supprimer"_qs}));
    // The tree changed; the record takes it when the options are sent.
    EXPECT_FALSE(librairies.Options().debug);
    librairies.Valider();
    EXPECT_TRUE(librairies.Options().debug);
  }
}

}  // namespace
}  // namespace orvane
