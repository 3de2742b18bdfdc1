/*
 * Exercises the editor of custom word lists on real files: each language has a folder under the
 * system dictionary root, with a default.dic that may be absent. Tests build the editor through
 * the fixture's Creer, which swaps the input box for a script: every question is logged in
 * Demandes and answered from Reponses, an empty queue meaning a cancelled box. Mots and Choisir
 * read and select the words shown, and the files are compared byte by byte once OK is clicked.
 */
#include "ui/forms/orthographe/fiche_dictionnaires_personnalises.h"

#include "application/langues/langues_preferees.h"
#include "testing/application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/list_box.h"
#include "ui/forms/tests/fichiers_essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace orvane {
namespace {

// A root with a French dictionary (header and four words) and a German
// folder without file; French preferred; the input boxes answered from a
// script.
class EditeurDictionnaires : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirLanguesPrefereesThread({0x040C});
    // The header's 1036 is 0x040C in decimal, the language preferred above. The lines end in CR
    // LF, as the saved file is expected to.
    EcrireFichierEssai(Francais(), "#LID 1036\r\nbonjour\r\nchat\r\nOrvane\r\nzèbre\r\n");
    // The folder alone is enough for German to be listed; its missing file is what several tests
    // rely on.
    ASSERT_TRUE(QDir().mkpath(RepertoireDictionnairesSysteme() + u"de-DE"_qs));
  }
  void TearDown() override { DefinirLanguesPrefereesThread({}); }
  // No separator is added, so the root returned must end with one.
  static QString Francais() { return RepertoireDictionnairesSysteme() + u"fr-FR/default.dic"_qs; }
  static QString Allemand() { return RepertoireDictionnairesSysteme() + u"de-DE/default.dic"_qs; }
  std::unique_ptr<TFormEditCustomDicts> Creer() {
    auto editeur = std::make_unique<TFormEditCustomDicts>(nullptr);
    // The lambda holds the fixture, so the editor must not outlive the test; the tests keep it in
    // a local variable.
    editeur->SaisirValeur = [this](const QString& titre, const QString& invite, QString& valeur) {
      // Logged before the answer is looked up, so a cancelled box still counts as one question
      // asked.
      Demandes.append(titre + u'|' + invite + u'|' + valeur);
      if (Reponses.empty()) return false;
      valeur = Reponses.front();
      Reponses.pop_front();
      return true;
    };
    return editeur;
  }
  static QStringList Mots(const TFormEditCustomDicts& e) {
    QStringList r;
    for (int i = 0; i < e.LBWords()->count(); ++i) r.append(e.LBWords()->item(i)->text());
    return r;
  }
  // Clears first, so that the selection is exactly the rows given. The rows must exist, since
  // item() is used without a check.
  static void Choisir(const TFormEditCustomDicts& e, std::initializer_list<int> lignes) {
    e.LBWords()->clearSelection();
    for (const int l : lignes) e.LBWords()->item(l)->setSelected(true);
  }

  test::TRacinesTemporaires racines_;
  QStringList Demandes;
  std::deque<QString> Reponses;
};

TEST_F(EditeurDictionnaires, LegendesListeEtBoutons) {
  auto e = Creer();
  EXPECT_EQ(e->windowTitle(), u"Edition des dictionnaires personnalisés du système"_qs);
  EXPECT_EQ(e->LblDictNames()->text(), u"Liste des dictionnaires installés"_qs);
  EXPECT_EQ(e->BtnOK()->text(), u"&Valider"_qs);
  EXPECT_EQ(e->BtnCancel()->text(), u"&Annuler"_qs);
  EXPECT_EQ(e->BtnAdd()->text(), u"Ajouter..."_qs);
  EXPECT_EQ(e->BtnMod()->text(), u"Modifier"_qs);
  EXPECT_EQ(e->BtnDel()->text(), u"Supprimer"_qs);
  ASSERT_EQ(e->CBDictNames()->count(), 2);
  EXPECT_EQ(e->CBDictNames()->itemText(0), u"français (par défaut)"_qs);
  EXPECT_EQ(e->CBDictNames()->itemText(1), u"Deutsch"_qs);
  EXPECT_EQ(Mots(*e), (QStringList{u"bonjour"_qs, u"chat"_qs, u"Orvane"_qs, u"zèbre"_qs})) << "header kept apart";
  EXPECT_TRUE(e->BtnAdd()->isEnabled());
  EXPECT_FALSE(e->BtnMod()->isEnabled());
  EXPECT_FALSE(e->BtnDel()->isEnabled());
  // Deleting takes any number of words but modifying takes one, so a second selected row disables
  // only BtnMod.
  Choisir(*e, {1});
  EXPECT_TRUE(e->BtnMod()->isEnabled());
  EXPECT_TRUE(e->BtnDel()->isEnabled());
  Choisir(*e, {1, 2});
  EXPECT_FALSE(e->BtnMod()->isEnabled());
  EXPECT_TRUE(e->BtnDel()->isEnabled());
  // A folder without file: no words, the list disabled.
  e->CBDictNames()->setCurrentIndex(1);
  EXPECT_TRUE(Mots(*e).isEmpty());
  EXPECT_FALSE(e->LBWords()->isEnabled());
  EXPECT_TRUE(e->BtnAdd()->isEnabled());
}

TEST_F(EditeurDictionnaires, AjoutsModificationsEtRefus) {
  auto e = Creer();
  struct Cas {
    QString reponse;
    bool ajoute;
  };
  // Empty, blank, present without regard to case: refused.
  for (const Cas& c : {Cas{QString(), false}, Cas{u"  "_qs, false}, Cas{u"CHAT"_qs, false}, Cas{u" loup "_qs, true}}) {
    Reponses = {c.reponse};
    e->Ajouter();
    // The accepted word comes last in the list of cases: once loup is in, looking for it would
    // succeed for the refused answers too.
    EXPECT_EQ(Mots(*e).contains(u"loup"_qs), c.ajoute) << c.reponse.toStdString();
  }
  // Nothing follows the last bar because an added word starts from an empty box; the question for
  // a change, further down, carries the current word.
  EXPECT_EQ(Demandes.front(), u"Ajouter un mot dans le dictionnaire personnalisé|Mot|"_qs);
  EXPECT_EQ(Mots(*e).last(), u"loup"_qs) << "trimmed, appended";
  // The four words loaded take rows 0 to 3, so the new one is row 4, and it alone is selected.
  EXPECT_TRUE(e->LBWords()->item(4)->isSelected());
  EXPECT_EQ(e->LBWords()->selectedItems().size(), 1);
  EXPECT_TRUE(e->DictionnaireCourant()->Modified);
  // Modify: empty, unchanged, a case change or a word present refused.
  Demandes.clear();
  for (const QString& r : {QString(), u"chat"_qs, u"Chat"_qs, u"orvane"_qs}) {
    // Selected again for each answer, so every case starts from the same single word whatever the
    // one before did to the selection.
    Choisir(*e, {1});
    Reponses = {r};
    e->Modifier();
    EXPECT_EQ(Mots(*e)[1], u"chat"_qs) << r.toStdString();
  }
  EXPECT_EQ(Demandes.front(), u"Modifier le mot du dictionnaire personnalisé|Mot|chat"_qs);
  Choisir(*e, {1});
  Reponses = {u"chien"_qs};
  e->Modifier();
  EXPECT_EQ(Mots(*e)[1], u"chien"_qs);
  EXPECT_TRUE(e->LBWords()->item(1)->isSelected());
  // The dictionary's own lines follow the list shown, without the header, which would otherwise
  // appear as a word.
  EXPECT_EQ(e->DictionnaireCourant()->FileLines, Mots(*e));
}

TEST_F(EditeurDictionnaires, TroisMotsSupprimesPuisValider) {
  const QByteArray avant = LireFichierEssai(Francais());
  {
    // The block ends this editor before the next one loads the files.
    auto e = Creer();
    e->BtnOK()->click();
    EXPECT_EQ(e->ModalResult(), kResultatOk);
  }
  EXPECT_EQ(LireFichierEssai(Francais()), avant) << "OK without change writes nothing";
  // Confirming without a change does not create the missing German file either.
  EXPECT_FALSE(QFileInfo::exists(Allemand()));
  auto e = Creer();
  // The rows are not adjacent on purpose. Deleting from the top by these fixed numbers would shift
  // the rest: with row 0 gone, row 2 is zèbre and row 3 no longer exists, which would leave Orvane
  // behind.
  Choisir(*e, {0, 2, 3});
  e->Supprimer();
  EXPECT_EQ(Mots(*e), QStringList{u"chat"_qs});
  // A word for the German folder too, whose file is then made.
  e->CBDictNames()->setCurrentIndex(1);
  // Leaving the French dictionary must not lose its pending deletions: one OK has to write both
  // files.
  Reponses = {u"Hund"_qs};
  e->Ajouter();
  e->BtnOK()->click();
  EXPECT_EQ(e->ModalResult(), kResultatOk);
  EXPECT_EQ(LireFichierEssai(Francais()), QByteArray("#LID 1036\r\nchat\r\n")) << "header first, no blank line";
  EXPECT_EQ(LireFichierEssai(Allemand()), QByteArray("Hund\r\n")) << "no header, no blank line";
}

TEST_F(EditeurDictionnaires, Touches) {
  auto e = Creer();
  e->show();
  // Ctrl+A selects every word; Delete deletes them; F2 needs one word.
  QTest::keyRelease(e.get(), Qt::Key_A, Qt::ControlModifier);
  // The keys are sent to the form, not to the list, and only as releases, so it is the form that
  // handles them and on the release.
  EXPECT_EQ(e->LBWords()->selectedItems().size(), 4);
  QTest::keyRelease(e.get(), Qt::Key_F2);
  EXPECT_TRUE(Demandes.isEmpty());
  Choisir(*e, {3});
  QTest::keyRelease(e.get(), Qt::Key_F2);
  // No answer is scripted, so the box counts as cancelled; the question alone shows that F2 went
  // through.
  EXPECT_EQ(Demandes.size(), 1);
  Reponses = {u"loup"_qs};
  QTest::keyRelease(e.get(), Qt::Key_Insert);
  EXPECT_TRUE(Mots(*e).contains(u"loup"_qs));
  e->LBWords()->selectAll();
  QTest::keyRelease(e.get(), Qt::Key_Delete);
  EXPECT_TRUE(Mots(*e).isEmpty());
}

TEST_F(EditeurDictionnaires, RacineAbsente) {
  // The root has to go after SetUp, which creates it, and before the editor looks for it.
  ASSERT_TRUE(QDir(RepertoireDictionnairesSysteme()).removeRecursively());
  // Set up before the editor, whose construction is what raises the message.
  test::TMessagesProgramme messages;
  auto e = Creer();
  EXPECT_EQ(messages->Messages,
            QStringList{u"3||Le répertoire contenant les dictionnaires du système n'a pas été trouvé"_qs});
  EXPECT_EQ(e->CBDictNames()->count(), 0);
  EXPECT_FALSE(e->BtnAdd()->isEnabled());
  // Insert without a dictionary does nothing.
  e->show();
  QTest::keyRelease(e.get(), Qt::Key_Insert);
  // Called directly as well, because the disabled button does not protect the method from other
  // callers such as the Insert key.
  e->Ajouter();
  EXPECT_TRUE(Demandes.isEmpty());
}

}  // namespace
}  // namespace orvane
