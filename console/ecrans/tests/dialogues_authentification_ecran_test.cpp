/*
 * Drives the login dialog and the user creation dialog through the interface that opens them. Each
 * call blocks while its dialog is open, so a TPiloteDialogue is set up beforehand with a function
 * that receives the dialog, checks it, types into it and closes it with one of its buttons.
 * Control then returns to the test, which checks the result, the output parameters and the pilot
 * itself. What can only be seen while the dialog is open is copied into variables captured by
 * reference. An ASSERT inside such a function leaves only that function, not the test.
 */
#include "console/ecrans/dialogues_authentification_ecran.h"

#include "application/identite/information_application_programme.h"
#include "console/ecrans/dlg_verification_mdp.h"
#include "console/ecrans/fiche_creation_nouvel_utilisateur.h"
#include "console/ecrans/viewer_contraintes_mdp.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/mise_en_page_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "ui/controls/edit.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace orvane {
namespace {

using test::TPiloteDialogue;
using O = TypeOptionGenerationMotDePasse;

// The interface the console registers, as the server model reaches it.
IPtr<IDialoguesAuthentification> Dialogues() {
  // Each call makes a new object, so nothing carries over from one dialog to the next through it.
  return IPtr<IDialoguesAuthentification>(Creer<TDialoguesAuthentification>());
}

// sendEvent delivers the key at once, so the focus can be checked as soon as this returns; the
// event stays owned by this function.
void Entree(QWidget* champ) {
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(champ, &appui);
}

TEST(DialoguesAuthentification, Identification) {
  // Collects the messages the program shows, so that the refusal can be compared below.
  test::TMessagesProgramme messages;
  bool resteOuvert = false;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TDlgVerificationMDP*>(d);
    ASSERT_NE(fiche, nullptr);
    // The caller passes an empty title and gets this one by default; an empty explanation hides
    // its label.
    EXPECT_EQ(fiche->windowTitle(), u"Identification"_qs);
    EXPECT_TRUE(fiche->LabelExplication()->isHidden());
    EXPECT_EQ(fiche->LUserName()->Caption(), u"Identifiant de connexion :"_qs);
    EXPECT_EQ(fiche->Label1()->Caption(), u"Mot de passe :"_qs);
    EXPECT_EQ(fiche->BtnOK()->Caption(), u"Valider"_qs);
    EXPECT_EQ(fiche->BtnCancel()->Caption(), u"Annuler"_qs);
    EXPECT_EQ(fiche->PUserName()->maxLength(), 128);
    EXPECT_EQ(fiche->PUserName()->Text(), u"dupont"_qs);
    // A login is already supplied, so typing starts in the password. IdentificationAbandonnee
    // supplies none and finds the focus in the login.
    EXPECT_EQ(fiche->focusWidget(), fiche->EditMotDePasse());
    // Pressing a button first validates the input in progress.
    {
      // The input state and its test function are shared by the whole program, so the state is
      // saved here, and both are reset before the dialog is used further.
      const TEtatSaisie avant = TSingletonGestionSaisies::EtatSaisie();
      TSingletonGestionSaisies::AffecterFonctionTestEnSaisie([] { return true; });
      QMouseEvent appui(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      // Only the press is sent. A Qt button is clicked on release, so Annuler does not close the
      // dialog here.
      QCoreApplication::sendEvent(fiche->BtnCancel(), &appui);
      EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
      TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(nullptr);
      TSingletonGestionSaisies::SetEtatSaisie(avant);
    }
    // A blank login is refused, the focus goes back to it.
    fiche->PUserName()->SetText(u"  "_qs);
    // The blanks around the password must come back unchanged, which shows that it is not trimmed.
    fiche->EditMotDePasse()->SetText(u" secret "_qs);
    fiche->BtnOK()->click();
    resteOuvert = fiche->isVisible();
    EXPECT_EQ(fiche->focusWidget(), fiche->PUserName());
    // Enter in the login moves to the password; OK returns both as typed.
    fiche->PUserName()->SetText(u" jdupont"_qs);
    Entree(fiche->PUserName());
    EXPECT_EQ(fiche->focusWidget(), fiche->EditMotDePasse());
    fiche->BtnOK()->click();
  });
  // Both start with a value that is never typed, so an output left unwritten would show.
  QString login = u"avant"_qs, motDePasse = u"avant"_qs;
  EXPECT_TRUE(Dialogues()->SaisirLoginEtMotDePasse(QString(), QString(), u"dupont"_qs, login, motDePasse));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_TRUE(resteOuvert);
  // The whole list is compared: the blank login gave exactly one message, and the accepted one
  // gave none.
  EXPECT_EQ(messages->Messages, QStringList{u"3||La saisie de votre idenfiant est obligatoire"_qs});
  EXPECT_EQ(login, u" jdupont"_qs);
  EXPECT_EQ(motDePasse, u" secret "_qs);
}

TEST(DialoguesAuthentification, IdentificationAbandonnee) {
  TPiloteDialogue pilote([](QDialog* d) {
    auto* fiche = dynamic_cast<TDlgVerificationMDP*>(d);
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->windowTitle(), u"Serveur"_qs);
    EXPECT_FALSE(fiche->LabelExplication()->isHidden());
    EXPECT_EQ(fiche->LabelExplication()->Caption(), u"Explication donnée"_qs);
    EXPECT_EQ(fiche->focusWidget(), fiche->PUserName());
    fiche->PUserName()->SetText(u"dupont"_qs);
    fiche->EditMotDePasse()->SetText(u"secret"_qs);
    fiche->BtnCancel()->click();
  });
  QString login = u"avant"_qs, motDePasse = u"avant"_qs;
  EXPECT_FALSE(
      Dialogues()->SaisirLoginEtMotDePasse(u"Serveur"_qs, u"Explication donnée"_qs, QString(), login, motDePasse));
  EXPECT_TRUE(pilote.Execute());
  // Abandoning empties both outputs: neither the initial "avant" nor what was typed comes back.
  // SaisirNouvelUtilisateur differs, as it leaves the caller's name as it was.
  EXPECT_TRUE(login.isEmpty());
  EXPECT_TRUE(motDePasse.isEmpty());
}

// The dialog opens at the size its contents ask for: each label right above
// its input, the buttons right below the password, with or without the
// explanation.
TEST(DialoguesAuthentification, IdentificationALaTailleDeSonContenu) {
  for (const QString& explication : {QString(), u"Explication donnée"_qs}) {
    SCOPED_TRACE(explication.toStdString());
    TPiloteDialogue pilote([](QDialog* d) {
      auto* fiche = dynamic_cast<TDlgVerificationMDP*>(d);
      ASSERT_NE(fiche, nullptr);
      // Lets the pending layout events run before anything is measured.
      QCoreApplication::processEvents();
      const QSize souhait = fiche->layout()->totalSizeHint();
      EXPECT_LE(std::abs(fiche->height() - souhait.height()), 4) << fiche->height() << " / " << souhait.height();
      EXPECT_LE(std::abs(fiche->width() - souhait.width()), 4) << fiche->width() << " / " << souhait.width();
      EXPECT_GE(fiche->width(), MettreAEchelle(216));
      // Measures the gap from the bottom of one widget to the top of the next, both mapped to the
      // dialog because their parents may differ. A label at y = 10 that is 16 high, above an input
      // at y = 28, gives 28 - 26 = 2, within the accepted 0 to 8.
      const auto sous = [fiche](QWidget* haut, QWidget* bas) {
        const int ecart = bas->mapTo(fiche, QPoint()).y() - haut->mapTo(fiche, QPoint(0, haut->height())).y();
        EXPECT_GE(ecart, 0);
        EXPECT_LE(ecart, 8) << haut->metaObject()->className() << " -> " << bas->metaObject()->className();
        // Neither stretched: a label's text sits right above its input.
        for (QWidget* w : {haut, bas})
          EXPECT_LE(w->height(), std::max(w->sizeHint().height(), w->minimumHeight()) + 2) << w->height();
      };
      // The four pairs form a chain from the login's label down to the buttons, so a gap anywhere
      // in the column is found. The last pair uses the panel that holds the buttons.
      sous(fiche->LUserName(), fiche->PUserName());
      sous(fiche->Label1(), fiche->EditMotDePasse());
      sous(fiche->PUserName(), fiche->Label1());
      sous(fiche->EditMotDePasse(), fiche->BtnOK()->parentWidget());
      // The label must be at least as wide as its caption in its own font, or the text would be
      // cut.
      EXPECT_GE(fiche->LUserName()->width(),
                fiche->LUserName()->fontMetrics().horizontalAdvance(fiche->LUserName()->Caption()));
      fiche->BtnCancel()->click();
    });
    QString login, motDePasse;
    EXPECT_FALSE(Dialogues()->SaisirLoginEtMotDePasse(QString(), explication, u"dupont"_qs, login, motDePasse));
    EXPECT_TRUE(pilote.Execute());
  }
}

TEST(DialoguesAuthentification, PremierSuperAdministrateur) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2026});
  // Filled while the dialog is open, since the dialog and its list are out of reach once the call
  // has returned.
  bool refuseOuvert = false;
  QString listeRefus;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheCreationNouvelUtilisateur*>(d);
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->windowTitle(), u"Création du premier superadministrateur"_qs);
    EXPECT_EQ(fiche->LabelNom()->Caption(), u"Nom :"_qs);
    EXPECT_EQ(fiche->LabelPrenom()->Caption(), u"Prénom :"_qs);
    EXPECT_EQ(fiche->LabelLogin()->Caption(), u"Identifiant de connexion"_qs);
    EXPECT_EQ(fiche->LblMotDePasse()->Caption(), u"Saisie du mot de passe (au moins 6 caractères ) :"_qs);
    EXPECT_EQ(fiche->LblConfirmationMDP()->Caption(), u"Confirmation du mot de passe :"_qs);
    EXPECT_EQ(fiche->BtnOK()->Caption(), u"Valider"_qs);
    EXPECT_EQ(fiche->focusWidget(), fiche->EditNom());
    // Shown again after a refusal: everything typed is back.
    EXPECT_EQ(fiche->EditNom()->Text(), u"Dupont"_qs);
    EXPECT_EQ(fiche->EditLogin()->Text(), u"jdupont"_qs);
    EXPECT_EQ(fiche->EditMotDePasse()->Text(), u"abcdef"_qs);
    EXPECT_EQ(fiche->EditMotDePasseConf()->Text(), u"abcdef"_qs);
    EXPECT_TRUE(fiche->BtnOK()->isEnabled());
    // One letter between blanks is not enough for a login and disables OK; the longer login,
    // blanks included, enables it again.
    fiche->EditLogin()->SetText(u" j "_qs);
    EXPECT_FALSE(fiche->BtnOK()->isEnabled());
    fiche->EditLogin()->SetText(u" jdupont "_qs);
    // The policy refuses: the dialog stays open with the marked list.
    fiche->BtnOK()->click();
    refuseOuvert = fiche->isVisible();
    listeRefus = fiche->Contraintes()->Texte();
    // Changing the password alone makes it differ from its confirmation, so OK is disabled until
    // both match. "abcde1" has the 6 characters required and a digit.
    fiche->EditMotDePasse()->SetText(u"abcde1"_qs);
    EXPECT_FALSE(fiche->BtnOK()->isEnabled());
    fiche->EditMotDePasseConf()->SetText(u"abcde1"_qs);
    // The tab and the blank must be trimmed: the first name comes back as "Jean".
    fiche->EditPrenom()->SetText(u"\tJean "_qs);
    fiche->BtnOK()->click();
  });
  // These values serve as both input and output: they fill the dialog when it opens and receive
  // the result when it is accepted.
  QString nom = u"Dupont"_qs, prenom = u"Jean"_qs;
  TypeLoginChiffre login = TypeLoginChiffre::Create(u"jdupont"_qs);
  TypeMotDePasseChiffre motDePasse = TypeMotDePasseChiffre::Create(u"abcdef"_qs);
  EXPECT_TRUE(Dialogues()->SaisirNouvelUtilisateur(QString(), QString(), {O::OGMDP_AvecAuMoinsUnChiffre}, 6,
                                                   identite.get(), nom, prenom, login, motDePasse));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_TRUE(refuseOuvert);
  EXPECT_TRUE(listeRefus.contains(u"contenir au moins un caractère numérique"_qs));
  EXPECT_TRUE(listeRefus.contains(u"être différent du mot de passe actuel"_qs));
  EXPECT_EQ(nom, u"Dupont"_qs);
  EXPECT_EQ(prenom, u"Jean"_qs);
  // The login was typed with blanks around it and comes back without them, whereas the login
  // dialog returns it as typed.
  EXPECT_EQ(login.EnClair(), u"jdupont"_qs);
  EXPECT_EQ(motDePasse.EnClair(), u"abcde1"_qs);
}

// The first super-administrator's dialog as the login flow opens it, at
// the scale of the run (the program also runs at 150 %): the explanation,
// the inputs, the policy's link and the buttons whole inside the client
// area, with a short policy and with every rule.
TEST(DialoguesAuthentification, PremierSuperAdministrateurEntier) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2026});
  const TypeOptionsGenerationMotDePasse toutes{O::OGMDP_AvecAuMoinsUnChiffre, O::OGMDP_AvecAuMoinsUneLettre,
                                               O::OGMDP_AvecAuMoinsUnCaractereSpecial,
                                               O::OGMDP_AvecMelangeMinusculeMajuscule};
  // The least and the most that the policy can ask here: no option, then all four, both with a
  // minimum of 8 characters.
  for (const TypeOptionsGenerationMotDePasse& options : {TypeOptionsGenerationMotDePasse{}, toutes}) {
    TPiloteDialogue pilote([](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheCreationNouvelUtilisateur*>(d);
      ASSERT_NE(fiche, nullptr);
      // Called twice on the same dialog, at opening and after a refusal, because the marked list
      // changes the contents. Events are processed first so that the new layout is in place.
      const auto entiere = [fiche] {
        QCoreApplication::processEvents();
        for (const std::string& defaut : test::DefautsMiseEnPage(fiche)) ADD_FAILURE() << defaut;
        // The search goes through all levels, so each position is mapped to the dialog. Hidden
        // widgets and separate windows are left out, as they take no room in its client area.
        for (QWidget* w : fiche->findChildren<QWidget*>())
          if (w->isVisible() && !w->isWindow())
            EXPECT_TRUE(fiche->rect().contains(QRect(w->mapTo(fiche, QPoint()), w->size())))
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        // The explanation wraps: the height its text needs at its present width is compared with
        // the height it was given.
        const QLabel* explication = fiche->LabelExplication();
        EXPECT_GE(explication->height(), explication->heightForWidth(explication->width()));
      };
      entiere();
      // A password that the policy refuses: the marked list, whole too.
      for (TOvEdit* e : {fiche->EditNom(), fiche->EditPrenom(), fiche->EditLogin()}) e->SetText(u"admin"_qs);
      // One character is below the minimum of 8. The confirmation is the same, so that OK can be
      // pressed and the policy does the refusing.
      fiche->EditMotDePasse()->SetText(u"a"_qs);
      fiche->EditMotDePasseConf()->SetText(u"a"_qs);
      fiche->BtnOK()->click();
      // The dialog must still be open, as the second measurement would mean nothing on a closed
      // one.
      ASSERT_TRUE(fiche->isVisible());
      entiere();
      fiche->BtnCancel()->click();
    });
    QString nom, prenom;
    TypeLoginChiffre login;
    TypeMotDePasseChiffre motDePasse;
    EXPECT_FALSE(Dialogues()->SaisirNouvelUtilisateur(STitreCreationSuperAdministrateur.Charger(),
                                                      SExplicationCreationSuperAdministrateur.Charger(), options, 8,
                                                      identite.get(), nom, prenom, login, motDePasse));
    EXPECT_TRUE(pilote.Execute());
  }
}

TEST(DialoguesAuthentification, AbandonNeChangeRienEtLienOuvert) {
  test::TRacinesTemporaires racines;
  const QString sortie = racines.Racine() + u"/ouvert.txt"_qs;
  // A helper program stands in for the one that opens links, and the environment variable tells it
  // where to write the address it receives. Both must be in place before the link is clicked, and
  // last until the file has been read.
  test::TOuvreurRemplace ouvreur(test::ProgrammeAuxiliaire());
  test::TVariableEnvironnement variable("OV_TEST_SORTIE", sortie.toUtf8());
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2026});
  QString adresse;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheCreationNouvelUtilisateur*>(d);
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->windowTitle(), u"Création d'un superadministrateur"_qs);
    EXPECT_EQ(fiche->LabelExplication()->Caption(), u"Explication"_qs);
    // A name alone, passed in by the caller, is not enough to accept the dialog.
    EXPECT_FALSE(fiche->BtnOK()->isEnabled());
    ASSERT_NE(fiche->Lien(), nullptr);
    EXPECT_EQ(fiche->Lien()->Caption(), u"Renforcer la sécurité et éviter le piratage des comptes"_qs);
    // Read here because the link goes away with the dialog.
    adresse = fiche->Lien()->Adresse();
    fiche->Lien()->SurClic();
    // Typed and then abandoned: the caller must still find "Dupont".
    fiche->EditNom()->SetText(u"Autre"_qs);
    fiche->BtnCancel()->click();
  });
  QString nom = u"Dupont"_qs, prenom;
  TypeLoginChiffre login;
  TypeMotDePasseChiffre motDePasse;
  EXPECT_FALSE(Dialogues()->SaisirNouvelUtilisateur(u"Création d'un superadministrateur"_qs, u"Explication"_qs, {}, 0,
                                                    identite.get(), nom, prenom, login, motDePasse));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(nom, u"Dupont"_qs);
  // The encrypted value itself is examined: the login passed in empty was not filled.
  EXPECT_TRUE(login.FValeurChiffree.isEmpty());
  // The expected address is built from the same identity as the dialog's, with the suffix that the
  // link adds.
  EXPECT_EQ(adresse, UrlRedirectionPage(identite.get(), u"comment-renforcer-securite"_qs, u"fr"_qs, u"clientlourd"_qs) +
                         u"&type=LienDocProduit"_qs);
  // The helper runs in its own process, so the file appears later, and may exist before anything
  // is written to it; hence the wait for a size above 0.
  ASSERT_TRUE(test::AttendreQue([&] { return QFile::exists(sortie) && QFile(sortie).size() > 0; }));
  QFile f(sortie);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The whole content is compared: one address and its line end, so the link was opened once and
  // its address passed on unchanged.
  EXPECT_EQ(f.readAll(), adresse.toUtf8() + '\n');
}

}  // namespace
}  // namespace orvane
