// The support form offscreen: the checks of "Envoyer" (message and focus
// by problem), the attachments' check boxes, the base panel by option, the
// values typed before a cancel remembered; the support address's dialog.
#include "assistance/ecrans/fiche_envoi_courrier_assistance.h"

#include "application/messages/message_simple.h"
#include "assistance/ecrans/fiche_changement_adresse_contact.h"
#include "assistance/ecrans/fiche_courrier_param_avances.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/messages_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/sessions_clients_http_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/choix/telephones_edition.h"
#include "ui/forms/orthographe/memo_orthographe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane {
namespace {

// Sets the number and leaves the other fields at their defaults. The "complet" case shows that
// this is enough for the mandatory telephone check.
TypeTelephone Numero(const QString& numero) {
  TypeTelephone t;
  t.SetNumero(numero);
  return t;
}

// Surrounds the real form with replaceable services. SetUp swaps two pieces of program-wide state,
// the message extension and the screens' hooks, and TearDown puts them back. The counter and the
// recorded messages live here so that a test can read them after its dialog has closed.
class FicheEnvoiCourrierAssistance : public testing::Test {
 protected:
  void SetUp() override {
    // Messages go through messages_, which records their text and answers kResultatOk, so a
    // refused "Envoyer" does not block on a real message window.
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IPileGestionMessageSimple::IID},
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    // The Internet is reached: the form's own checks follow.
    TypeEcransCourrierAssistance ecrans = EcransCourrierAssistance();
    // The other hooks keep the values just copied; this one alone is replaced. It captures the
    // fixture, so it must not stay installed once the fixture is destroyed.
    ecrans.VerifierAccesInternet = [this](ISessionsClientsHttp*, IAttente*) {
      ++verificationsInternet_;
      return true;
    };
    // The result is kept because TearDown needs it to reinstall the previous hooks.
    avant_ = InstallerEcransCourrierAssistance(ecrans);
  }
  void TearDown() override {
    InstallerEcransCourrierAssistance(avant_);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // Builds a request not yet filled by Remplir. It may already carry values remembered from an
  // earlier form, which AnnulerRetientLaSaisie relies on. It is given raw pointers to members of
  // the fixture, so it should be destroyed before them, as the tests' local variables are.
  std::unique_ptr<TCourrierAssistanceUtile> Courrier(const TypePiecesJointesCourrierAssistance& pieces = {}) {
    auto courrier =
        std::make_unique<TCourrierAssistanceUtile>(identite_.get(), &sessions_, attente_.get(), nullptr, pieces);
    courrier->Init();
    return courrier;
  }
  // Everything a request needs.
  static void Remplir(TCourrierAssistanceUtile& c) {
    c.SetNomExpediteur(u"Jeanne"_qs);
    c.SetAdresseExpediteur(u"jeanne@lycee.fr"_qs);
    c.SetEmailContact(u"sav@orvane.fr"_qs);
    c.SetTelephone(Numero(u"0102030405"_qs));
    // Description() gives access to the request's own list, so assigning to it or clearing it
    // changes the request directly.
    c.Description() = QStringList{u"La sauvegarde échoue."_qs};
  }

  // Declared first, so it is built before the members below and destroyed after them; whatever it
  // sets up covers their whole life.
  test::TRacinesTemporaires racines_;
  IPtr<IInformationApplication> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{2025, 1}, FRANCE);
  test::TSessionsClientsHttpEssai sessions_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  IPtr<test::TMessagesEssai> messages_ = Creer<test::TMessagesEssai>(kResultatOk);
  TypeEcransCourrierAssistance avant_;
  // Raised by the hook set in SetUp. A test that loops over several cases has to reset it itself.
  int verificationsInternet_ = 0;
};

// "Envoyer" with one field wrong: the message under "Envoi impossible !",
// the focus on that field, the form still open, the Internet not tried;
// complete, the Internet is tried once and the form closes.
TEST_F(FicheEnvoiCourrierAssistance, VerificationsDeLEnvoi) {
  // A recorded message is its title and its text joined by a bar, hence the single string to
  // compare.
  const QString obligatoire = u"Envoi impossible !|Un des champs obligatoires n'est pas rempli."_qs;
  // Each row starts from a complete request and lets gater spoil one field, so the message and the
  // focus can be traced to that field. The expected control is given as a function because the
  // form does not exist until the loop builds it.
  const struct {
    const char* nom;
    std::function<void(TCourrierAssistanceUtile&)> gater;
    QString message;  // empty: the form closes
    std::function<QWidget*(TFicheEnvoiCourrierAssistance*)> focus;
  } cas[] = {
      {"complet", [](TCourrierAssistanceUtile&) {}, {}, {}},
      {"sans description", [](TCourrierAssistanceUtile& c) { c.Description().clear(); }, obligatoire,
       [](TFicheEnvoiCourrierAssistance* f) -> QWidget* { return f->MemoDescription; }},
      {"sans nom", [](TCourrierAssistanceUtile& c) { c.SetNomExpediteur(QString()); }, obligatoire,
       [](TFicheEnvoiCourrierAssistance* f) -> QWidget* { return f->EditNom; }},
      {"sans téléphone", [](TCourrierAssistanceUtile& c) { c.SetTelephone(TypeTelephone()); }, obligatoire,
       [](TFicheEnvoiCourrierAssistance* f) -> QWidget* { return f->PanelTelephone; }},
      {"sans adresse du support", [](TCourrierAssistanceUtile& c) { c.SetEmailContact(QString()); }, obligatoire,
       [](TFicheEnvoiCourrierAssistance* f) -> QWidget* { return f->EditEmail; }},
      {"adresse mal formée", [](TCourrierAssistanceUtile& c) { c.SetAdresseExpediteur(u"jeanne@@lycee"_qs); },
       u"Envoi impossible !|Le format de votre adresse e-mail est incorrect."_qs,
       [](TFicheEnvoiCourrierAssistance* f) -> QWidget* { return f->EditEmail; }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The recorder and the counter belong to the fixture and outlast one pass of the loop; without
    // these resets a refusal would still be counted in the next case.
    messages_->questions.clear();
    verificationsInternet_ = 0;
    auto courrier = Courrier();
    Remplir(*courrier);
    // Spoiled before InitialiserFiche, so the form opens on the bad value as if it had been
    // entered.
    c.gater(*courrier);
    // Declared after the request it points to, and so destroyed before it.
    TFicheEnvoiCourrierAssistance fiche(nullptr);
    fiche.InitialiserFiche(courrier.get(), objSansBaseJointe, nullptr);
    bool ouverte = false;
    QWidget* focus = nullptr;
    // Must exist before ExecuterModal, which blocks until the dialog closes; the callback runs
    // meanwhile. Visibility and focus are read inside it because they no longer tell anything once
    // the dialog is gone.
    test::TPiloteDialogue pilote([&](QDialog* d) {
      fiche.BtnValider->click();
      ouverte = d->isVisible();
      focus = d->focusWidget();
      // A refused "Envoyer" leaves the form open, and ExecuterModal would not return without this
      // click. After an accepted one the form is already closed and its result must stay
      // kResultatOk.
      if (ouverte) fiche.BtnAnnuler->click();
    });
    const int32_t resultat = fiche.ExecuterModal();
    // Shows that the callback did run, without which the values read below would still be the
    // initial ones.
    ASSERT_TRUE(pilote.Execute());
    // For "sans nom", the message is not empty: "Envoyer" is refused, "Annuler" closes, the result
    // is kResultatAnnuler, one message is recorded and the Internet counter stays at 0.
    EXPECT_EQ(resultat, c.message.isEmpty() ? kResultatOk : kResultatAnnuler);
    EXPECT_EQ(ouverte, !c.message.isEmpty());
    EXPECT_EQ(messages_->questions, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(verificationsInternet_, c.message.isEmpty() ? 1 : 0);
    if (c.focus) {
      QWidget* attendu = c.focus(&fiche);
      // A composite control such as PanelTelephone may hold the focus through one of its children,
      // so a descendant of the expected control is accepted too.
      EXPECT_TRUE(focus == attendu || attendu->isAncestorOf(focus))
          << (focus ? focus->objectName().toStdString() : std::string("aucun"));
    }
  }
}

// "Annuler" checks nothing and sends nothing; what was typed is remembered.
TEST_F(FicheEnvoiCourrierAssistance, AnnulerRetientLaSaisie) {
  // Lancer creates the form itself, so the callback receives a plain QDialog and has to find the
  // form's type before it can reach the fields.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheEnvoiCourrierAssistance*>(d);
    ASSERT_NE(fiche, nullptr);
    fiche->EditNom->setText(u"Jeanne Martin"_qs);
    fiche->EditEtablissement->setText(u"Lycée Jean Moulin"_qs);
    fiche->BtnAnnuler->click();
  });
  // Returns false on a cancel. The request is internal to this call, so the test has no object
  // from which to read the typed values back.
  EXPECT_FALSE(TCourrierAssistanceUtile::Lancer(identite_.get(), &sessions_, attente_.get(), nullptr, nullptr, {},
                                                objSansBaseJointe));
  ASSERT_TRUE(pilote.Execute());
  EXPECT_TRUE(messages_->questions.isEmpty());
  // A new request, unrelated to the cancelled one: the two names can reach it only through what
  // the cancel stored.
  auto relu = Courrier();
  EXPECT_EQ(relu->NomExpediteur(), u"Jeanne Martin"_qs);
  EXPECT_EQ(relu->NomEtablissement(), u"Lycée Jean Moulin"_qs);
}

// The first two ordinary attachments get a check box (tag, caption,
// selection); a third keeps its own selection and is sent when selected.
// Without a base copy offered the base panel is hidden and the form shorter.
TEST_F(FicheEnvoiCourrierAssistance, PiecesJointesEtPanneauBase) {
  TypePiecesJointesCourrierAssistance pieces;
  for (int i = 0; i < 3; ++i)
    pieces.append(IPtr<IPieceJointeCourrierAssistance>(Creer<TPieceJointeJournalEvenement>(nullptr)));
  // One piece is deselected beforehand, so that the boxes are seen to follow the pieces and not
  // merely to start checked.
  pieces[1]->SetSelectionnee(false);
  auto courrier = Courrier(pieces);
  Remplir(*courrier);

  // Two forms on the same request, differing in the base option alone, so a difference in height
  // comes from that option. The first is the one run later.
  TFicheEnvoiCourrierAssistance sansBase(nullptr);
  sansBase.InitialiserFiche(courrier.get(), objSansBaseJointe, nullptr);
  TFicheEnvoiCourrierAssistance avecBase(nullptr);
  avecBase.InitialiserFiche(courrier.get(), objBaseJointeAChoisir, nullptr);
  // Neither form has been shown yet. isHidden() reports a control hidden explicitly, whereas
  // isVisible() would be false for every control of an unshown window.
  EXPECT_TRUE(sansBase.PanelEnvoiBase->isHidden());
  EXPECT_TRUE(sansBase.PanelAccesSAV->isHidden());
  EXPECT_FALSE(avecBase.PanelEnvoiBase->isHidden());
  EXPECT_LT(sansBase.height(), avecBase.height());
  EXPECT_FALSE(sansBase.BtnParcourir->isEnabled());

  EXPECT_FALSE(sansBase.PanelPiecesJointes->isHidden());
  const struct {
    TOvCheckBox* boite;
    qlonglong tag;
    // The boxes' expected states are those of pieces[0] and pieces[1]; the tag is the position in
    // that list.
    bool cochee;
  } boites[] = {{sansBase.CBPieceJointe0, 0, true}, {sansBase.CBPieceJointe1, 1, false}};
  for (const auto& b : boites) {
    EXPECT_FALSE(b.boite->isHidden());
    EXPECT_EQ(b.boite->property("tag").toLongLong(), b.tag);
    EXPECT_EQ(b.boite->Caption(), u"le journal d'évènements"_qs);
    EXPECT_EQ(b.boite->Checked(), b.cochee);
  }

  // Unchecking the first: the selections after "Envoyer" follow the boxes,
  // the third keeps its own.
  test::TPiloteDialogue pilote([&](QDialog*) {
    // The selections start as true, false, true. Unchecking box 0 and sending gives false, false,
    // true: the third piece has no box and is left alone.
    sansBase.CBPieceJointe0->SetChecked(false);
    sansBase.BtnValider->click();
  });
  EXPECT_EQ(sansBase.ExecuterModal(), kResultatOk);
  ASSERT_TRUE(pilote.Execute());
  EXPECT_FALSE(pieces[0]->EstSelectionnee());
  EXPECT_FALSE(pieces[1]->EstSelectionnee());
  EXPECT_TRUE(pieces[2]->EstSelectionnee());
  EXPECT_FALSE(courrier->AvecBase());

  auto seul = Courrier();
  TFicheEnvoiCourrierAssistance sansPieces(nullptr);
  sansPieces.InitialiserFiche(seul.get(), objSansBaseJointe, nullptr);
  EXPECT_TRUE(sansPieces.PanelPiecesJointes->isHidden());
}

// The support address changes only with Shift and Ctrl held; its dialog
// leaves on "Valider" only with a well-formed address, and "Annuler"
// always leaves, keeping the address it was given.
TEST_F(FicheEnvoiCourrierAssistance, AdresseDuSupport) {
  const struct {
    const char* nom;
    QString saisie;
    bool valider;
    bool resteOuverte;  // after "Valider"
    int32_t resultat;
    QString adresse;
  } cas[] = {
      {"valide", u"aide@orvane.fr"_qs, true, false, kResultatOk, u"aide@orvane.fr"_qs},
      {"mal formée validée puis annulée", u"aide@@orvane"_qs, true, true, kResultatAnnuler, u"sav@orvane.fr"_qs},
      {"annulée", u"aide@orvane.fr"_qs, false, false, kResultatAnnuler, u"sav@orvane.fr"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TFicheChangementAdresseContact fiche(nullptr);
    // The address to fall back on, given before the dialog runs.
    fiche.SetAdresse(u"sav@orvane.fr"_qs);
    bool resteOuverte = false;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      fiche.EditAdresse->setText(c.saisie);
      if (c.valider) {
        fiche.btnOk->click();
        resteOuverte = d->isVisible();
      }
      // Closes the dialog after a refusal, or when "Valider" was not clicked. After an accepted
      // address it is no longer visible, and clicking here would disturb the result under test.
      if (d->isVisible()) fiche.btnCancel->click();
    });
    EXPECT_EQ(fiche.ExecuterModal(), c.resultat);
    ASSERT_TRUE(pilote.Execute());
    EXPECT_EQ(resteOuverte, c.resteOuverte);
    EXPECT_EQ(fiche.Adresse(), c.adresse);
  }

  auto courrier = Courrier();
  Remplir(*courrier);
  TFicheEnvoiCourrierAssistance fiche(nullptr);
  fiche.InitialiserFiche(courrier.get(), objSansBaseJointe, nullptr);
  // The modifiers are passed as an argument, so no real key has to be held. Neither key, Shift
  // alone and Ctrl alone must all leave the address as it is.
  for (const Qt::KeyboardModifiers m :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
    fiche.LabelAdresseDestinataireDblClick(m);  // no dialog: nothing would close it
  EXPECT_EQ(courrier->EmailContact(), u"sav@orvane.fr"_qs);
  // Created after the loop above, so it serves the dialog opened by the call with both keys.
  test::TPiloteDialogue pilote([](QDialog* d) {
    auto* f = dynamic_cast<TFicheChangementAdresseContact*>(d);
    ASSERT_NE(f, nullptr);
    f->EditAdresse->setText(u"aide@orvane.fr"_qs);
    f->btnOk->click();
  });
  fiche.LabelAdresseDestinataireDblClick(Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_TRUE(pilote.Execute());
  // Accepting the dialog updates two places, the request and the label of the form already open.
  EXPECT_EQ(courrier->EmailContact(), u"aide@orvane.fr"_qs);
  EXPECT_EQ(fiche.LabelAdresseDestinataire->text(), u"À aide@orvane.fr"_qs);
}

// The advanced parameters: the method in use checked, the one chosen kept.
TEST_F(FicheEnvoiCourrierAssistance, ParametresAvances) {
  TFicheCourrierParamAvances fiche(nullptr);
  // With no call to InitialiserMethode yet, the form answers me_Http; starting next from me_Smtp
  // therefore shows that the call has an effect.
  EXPECT_EQ(fiche.Methode(), TCourrierAssistance::me_Http);
  fiche.InitialiserMethode(TCourrierAssistance::me_Smtp);
  EXPECT_TRUE(fiche.rbMethodeSmtp->Checked());
  EXPECT_FALSE(fiche.rbMethodeHttp->Checked());
  // The choice is read from the buttons at once, without the dialog being run or validated.
  fiche.rbMethodeHttp->click();
  EXPECT_EQ(fiche.Methode(), TCourrierAssistance::me_Http);
  EXPECT_EQ(fiche.windowTitle(), u"Paramètres avancés"_qs);
}

}  // namespace
}  // namespace orvane
