/*
 * Drives the real options dialog through its modal loop and checks what the user sees and what
 * reaches the option records. Each test prepares wrappers and a command journal, sets up a pilot
 * whose callback works on the open dialog, and only then calls Editer, which blocks until the
 * callback presses a closing button. Values are checked twice: in the list while the dialog is
 * open, and in the record after Valider has carried the tree over. The first test covers layout,
 * toggling, commands and both outcomes; the second covers typed values, refusals and the delete
 * question.
 */
#include "console/options_dynamiques/ecrans/editeur_options_liste.h"

#include "application/parametres/options_orvane.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/lists/info_colonne_client_graphique.h"
#include "ui/lists/orvane_liste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputDialog>
#include <QKeyEvent>

#include <vector>

namespace orvane {
namespace {

// Stands in for the edit session: it notes the commands in the order they arrive, so a test can
// check both that they ran and that they did not.
struct TCommandesEssai : ICommandesFichiersOptions {
  void SauvegarderFichiers() override { journal << u"sauvegarder"_qs; }
  void SupprimerFichiers() override { journal << u"supprimer"_qs; }
  QStringList journal;
};

// The row of that option of that set; -1 when none.
int32_t LigneOption(const TDialogueOptionsListe& dialogue, const QString& ensemble, const QString& option) {
  // Holds the name of the last set row passed. Since a set's row precedes its options, an option
  // is matched only within its own set, even if another set has one of the same name.
  QString courant;
  for (int32_t l = 0; l < static_cast<int32_t>(dialogue.Lignes().size()); ++l) {
    if (dialogue.Lignes()[static_cast<size_t>(l)].Option < 0)
      courant = dialogue.Cellule(l, 0).Infos.FTexte;
    else if (courant == ensemble && dialogue.Cellule(l, 0).Infos.FTexte == option)
      return l;
  }
  return -1;
}

// The text of a cell (row 0 first) as the list's column describes it.
QString Texte(TOvSkinListe* liste, int32_t ligne, int32_t colonne) {
  // Reads through the column object rather than the dialog, so the link between column number and
  // cell is tested too. A column of another type gives an empty text.
  auto* c = dynamic_cast<TOvInfoColonneLigne*>(liste->Liste()->GetColonneAffichee(colonne));
  return c ? c->CelluleLigne(ligne).Infos.FTexte : QString();
}

// Enter on the row, as the user presses it.
void Entree(TOvSkinListe* liste, int32_t ligne) {
  // Rows are selected by numbers from 1, so row 0 of the table is selected as 1.
  liste->Liste()->SetLignesSelectionnees(std::vector<int32_t>{ligne + 1});
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the edit, including any entry window it
  // opens, is finished when this helper ends.
  QCoreApplication::sendEvent(liste->Liste(), &entree);
}

// The sets and their options are listed; a Boolean toggles (Enter on its
// row); the buttons run the commands; "&Valider" answers true and
// "&Annuler" false.
TEST(EditeurOptionsListe, ListeCommandesEtIssue) {
  // The same steps run once for each closing button, with fresh wrappers and a fresh journal each
  // time.
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider);
    TOptionsWrapperLibrairiesAS librairies;
    TOptionsWrapperTremlineAS tremline;
    // Only this wrapper gets its tree here, because its options are edited below; of the other one
    // the test checks just the set name.
    librairies.Initialiser();
    TCommandesEssai commandes;
    auto* editeur = Creer<TEditeurOptionsListe>();
    // Holds a reference for the whole round, because the editor frees itself at its last release
    // and is used below through the plain pointer.
    IPtr<IEditeurOptionsDynamiques> garde(editeur);
    QStringList ensembles;
    QStringList titresColonnes;
    QString titre;
    // Must exist before Editer is called, since that call does not return while the dialog is
    // open. The texts are collected here and compared after it closes.
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* dialogue = dynamic_cast<TDialogueOptionsListe*>(d);
      ASSERT_TRUE(dialogue);
      TOvSkinListe* liste = dialogue->Liste();
      titre = dialogue->windowTitle();
      for (int c = 0; c < 3; ++c) titresColonnes << liste->Liste()->GetColonneAffichee(c)->TitreCourt;
      ASSERT_EQ(liste->Liste()->NombreLignes(), static_cast<int32_t>(dialogue->Lignes().size()));
      for (int32_t l = 0; l < liste->Liste()->NombreLignes(); ++l)
        if (dialogue->Lignes()[static_cast<size_t>(l)].Option < 0) {
          ensembles << Texte(liste, l, 0);
          EXPECT_TRUE(dialogue->Cellule(l, 0).Etendue) << "a set's row covers the value column";
        }
      const int32_t debug = LigneOption(*dialogue, u"Options Librairies"_qs, u"debug"_qs);
      ASSERT_GE(debug, 0);
      EXPECT_FALSE(Texte(liste, debug, 2).isEmpty());
      const QString avant = Texte(liste, debug, 1);
      // A Boolean toggles directly, so no second pilot is needed for an entry window.
      Entree(liste, debug);
      EXPECT_NE(Texte(liste, debug, 1), avant);
      dialogue->EditerOption(0);     // a set's row: nothing
      dialogue->EditerOption(9999);  // outside the rows: nothing
      dialogue->BtnSauvegarder()->click();
      dialogue->BtnSupprimer()->click();
      (valider ? dialogue->BtnValider() : dialogue->BtnAnnuler())->click();
    });
    EXPECT_EQ(editeur->Editer(u"Options dynamique du serveur"_qs, {&librairies, &tremline}, &commandes), valider);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Options dynamique du serveur"_qs);
    EXPECT_EQ(titresColonnes, (QStringList{u"Option"_qs, u"Valeur"_qs, u"Description"_qs}));
    EXPECT_EQ(ensembles, (QStringList{u"Options Librairies"_qs, u"Options Tremline"_qs}));
    // Both commands are noted in both rounds: they run at the click and do not wait for the
    // closing button.
    EXPECT_EQ(commandes.journal, (QStringList{u"sauvegarder"_qs, u"supprimer"_qs}));
    // The tree changed; the record takes it when the options are sent.
    EXPECT_FALSE(librairies.Options().debug);
    // Editing changed the wrapper's tree alone, so the record still holds false until this call,
    // even in the round that was cancelled.
    librairies.Valider();
    EXPECT_TRUE(librairies.Options().debug);
  }
}

// Each kind of value is typed (an enumeration chosen by its name); a text
// that does not read as the option's kind is refused with its message and
// leaves the value; "Supprimer" names the sets and asks before it runs.
TEST(EditeurOptionsListe, ChaqueGenreDeValeurSeModifie) {
  test::TMessagesProgramme messages;
  TOptionsWrapperLibrairiesAS librairies;
  librairies.Initialiser();
  TCommandesEssai commandes;
  struct Cas {
    const char* option;
    QString saisie;
    QString valeur;  // shown afterwards
    QString message;
  };
  // The order matters: each refused text follows an accepted one for the same option, and the
  // accepted value must still be shown. 4000000000 exceeds a signed 32-bit integer (2147483647)
  // but fits an unsigned one (4294967295), so it shows that the unsigned kind is kept; -1 is then
  // out of its range.
  const std::vector<Cas> cas = {
      {"xi.SeuilSuppressionMultiple", u"-35"_qs, u"-35"_qs, QString()},
      {"xi.SeuilSuppressionMultiple", u"vingt"_qs, u"-35"_qs,
       u"3||« vingt » n'est pas une valeur valide pour cette option."_qs},
      {"trace.tracerblocs", u"4000000000"_qs, u"4000000000"_qs, QString()},
      {"trace.tracerblocs", u"-1"_qs, u"4000000000"_qs, u"3||« -1 » n'est pas une valeur valide pour cette option."_qs},
      {"xi.decalagenumeros", u"cDecalageFixe"_qs, u"cDecalageFixe"_qs, QString()},
      {"GestionThemesVCL.fichier", u"clair.theme"_qs, u"clair.theme"_qs, QString()},
  };
  QStringList descriptions;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* dialogue = dynamic_cast<TDialogueOptionsListe*>(d);
    ASSERT_TRUE(dialogue);
    TOvSkinListe* liste = dialogue->Liste();
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.option);
      const int32_t ligne = LigneOption(*dialogue, u"Options Librairies"_qs, QString::fromUtf8(c.option));
      ASSERT_GE(ligne, 0);
      descriptions << Texte(liste, ligne, 2);
      // Emptied for each case, so that an accepted text is checked to give no message and a
      // refused one exactly one.
      messages->Messages.clear();
      // A second pilot for the entry window that opens on top of the dialog; it too must be in
      // place before Enter is sent.
      test::TPiloteDialogue saisie([&](QDialog* s) {
        auto* entree = qobject_cast<QInputDialog*>(s);
        ASSERT_TRUE(entree);
        // For the enumeration this picks the name in the drop-down; for the other kinds it fills
        // the text field.
        entree->setTextValue(c.saisie);
        entree->accept();
      });
      Entree(liste, ligne);
      EXPECT_TRUE(saisie.Execute());
      EXPECT_EQ(Texte(liste, ligne, 1), c.valeur);
      EXPECT_EQ(messages->Messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // Refused, then confirmed.
    messages->Messages.clear();
    // The answers are used in order: the first click is refused and must leave the journal empty,
    // the second is confirmed and must add one entry.
    messages->Reponses = {kResultatNon, kResultatOui};
    dialogue->BtnSupprimer()->click();
    EXPECT_TRUE(commandes.journal.isEmpty());
    dialogue->BtnSupprimer()->click();
    EXPECT_EQ(commandes.journal, QStringList{u"supprimer"_qs});
    // The question is asked at each click, whatever the answer was before.
    ASSERT_EQ(messages->Messages.size(), 2);
    EXPECT_EQ(messages->Messages[0],
              u"1|Options dynamique du serveur|Le serveur supprimera ses fichiers d'options suivants à la validation "
              ": «\u00A0Options Librairies\u00A0».\r\nContinuer ?"_qs);
    dialogue->BtnValider()->click();
  });
  auto* editeur = Creer<TEditeurOptionsListe>();
  IPtr<IEditeurOptionsDynamiques> garde(editeur);
  EXPECT_TRUE(editeur->Editer(u"Options dynamique du serveur"_qs, {&librairies}, &commandes));
  EXPECT_TRUE(pilote.Execute());
  // An empty text equals QString() in this comparison, so a single option with a blank description
  // fails the check.
  EXPECT_FALSE(descriptions.contains(QString())) << "chaque option a sa description";
  // The records are read only after this call, which moves the edited tree into them.
  librairies.Valider();
  EXPECT_EQ(librairies.Options().xi.SeuilSuppressionMultiple, -35);
  EXPECT_EQ(librairies.Options().trace.tracerblocs, 4000000000u);
  EXPECT_EQ(librairies.Options().xi.decalagenumeros, TypeOptionDecalage::cDecalageFixe);
  EXPECT_EQ(librairies.Options().GestionThemesVCL.fichier, u"clair.theme"_qs);
}

}  // namespace
}  // namespace orvane
