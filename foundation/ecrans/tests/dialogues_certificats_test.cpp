/*
 * Drives the certificate dialogs the way a user would, against certificates issued for the test.
 * The fixture fills the current user's "MY" store. A test that goes through a modal routine first
 * creates a pilot holding the clicks and checks to make on the dialog, then calls the routine,
 * which returns only when the dialog has closed. The checks after the call therefore see the final
 * state: the certificate returned, the content of the stores, and no dialog left behind.
 */
#include "foundation/ecrans/dialogues_certificats.h"

#include "testing/certificats_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace orvane {
namespace {

using test::Emettre;
using test::Options;
using test::TCertificatEssai;
using test::TPiloteDialogue;

// Qt lists hidden windows among the top-level widgets too, so a dialog that was closed but not
// destroyed still counts as open here.
bool DialogueOuvert() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QDialog*>(w)) return true;
  return false;
}

// Each test gets a fresh fixture. Only a_ and b_ enter the store, a_ with its private key and b_
// without; racine_ serves as the issuer of a_ and is not added.
class DialoguesCertificats : public testing::Test {
 protected:
  void SetUp() override {
    magasin_ = OuvrirMagasinCertificats(u"MY"_qs, false);
    magasin_->Ajouter(a_.AvecCle().get(), QString());
    magasin_->Ajouter(b_.SansCle().get(), QString());
  }

  test::TRacinesTemporaires racines_;
  // Members are initialised in declaration order, and the initialiser of a_ takes the address of
  // racine_, so racine_ must stay declared before it.
  TCertificatEssai racine_ = Emettre(Options().Cn(u"Racine Essai"_qs).Ca(true), nullptr);
  TCertificatEssai a_ = Emettre(Options().Cn(u"a.exemple"_qs).Eku("serverAuth"), &racine_);
  TCertificatEssai b_ = Emettre(Options().Cn(u"b.exemple"_qs).Serie(QByteArray::fromHex("2002")), nullptr);
  IPtr<IMagasinCertificats> magasin_;
};

TEST_F(DialoguesCertificats, ChoixAnnuleSansRienLaisserOuvert) {
  TPiloteDialogue pilote([](QDialog* d) {
    auto* choix = dynamic_cast<TDialogueChoixCertificat*>(d);
    ASSERT_NE(choix, nullptr);
    // One row for each certificate added by SetUp.
    EXPECT_EQ(choix->Liste()->topLevelItemCount(), 2);
    // Nothing chosen yet: nothing to confirm.
    EXPECT_FALSE(choix->Boutons()->button(QDialogButtonBox::Ok)->isEnabled());
    choix->Boutons()->button(QDialogButtonBox::Cancel)->click();
  });
  IPtr<ICertificat> choisi = DialogueChoixCertificat(magasin_.get(), nullptr);
  // A nil certificate alone would not show that the dialog was examined, so the test also asks the
  // pilot whether it ran.
  EXPECT_TRUE(pilote.Execute());
  EXPECT_FALSE(choisi);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(DialogueOuvert());
}

TEST_F(DialoguesCertificats, CertificatChoisi) {
  const TypeEmpreinteSha1 attendue = b_.SansCle()->EmpreinteSha1();
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* choix = dynamic_cast<TDialogueChoixCertificat*>(d);
    ASSERT_NE(choix, nullptr);
    // The row is found by its subject name in column 0, so the test does not depend on the order
    // in which the list shows the store.
    for (int i = 0; i < choix->Liste()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* ligne = choix->Liste()->topLevelItem(i);
      if (ligne->text(0) == u"b.exemple") ligne->setSelected(true);
    }
    EXPECT_TRUE(choix->Boutons()->button(QDialogButtonBox::Ok)->isEnabled());
    choix->Boutons()->button(QDialogButtonBox::Ok)->click();
  });
  IPtr<ICertificat> choisi = DialogueChoixCertificat(magasin_.get(), nullptr);
  ASSERT_TRUE(choisi);
  // The thumbprint identifies the certificate; comparing pointers would demand the very same
  // object.
  EXPECT_EQ(choisi->EmpreinteSha1(), attendue);
  EXPECT_FALSE(DialogueOuvert());
}

TEST_F(DialoguesCertificats, DetailsDUnCertificat) {
  IPtr<ICertificat> a = magasin_->CertificatParEmpreinteSha1(a_.SansCle()->EmpreinteSha1());
  ASSERT_TRUE(a);
  // Built directly and not run, so its fields can be read without a modal loop; the routine that
  // shows it modally is exercised at the end.
  TDialogueDetailsCertificat details(a.get(), nullptr);
  EXPECT_EQ(details.Valeur(SDelivreA), u"a.exemple"_qs);
  // The issuer is racine_, and the role checked below comes from the serverAuth usage given to a_.
  EXPECT_EQ(details.Valeur(SDelivrePar), u"Racine Essai"_qs);
  EXPECT_EQ(details.Valeur(SEmpreinteSha1), EmpreinteSha1EnHexa(a->EmpreinteSha1()));
  EXPECT_EQ(details.Valeur(SRolesCertificat), u"Authentification du serveur"_qs);
  // Shown only: no field can be edited.
  EXPECT_TRUE(details.findChildren<QLineEdit*>().isEmpty());

  TPiloteDialogue pilote([](QDialog* d) {
    EXPECT_NE(dynamic_cast<TDialogueDetailsCertificat*>(d), nullptr);
    d->reject();
  });
  AfficherCertificat(a.get(), nullptr);
  EXPECT_TRUE(pilote.Execute());
}

TEST_F(DialoguesCertificats, ImportDansLeMagasinDeLUtilisateur) {
  const TCertificatEssai c = Emettre(Options().Cn(u"importe.exemple"_qs).Serie(QByteArray::fromHex("5005")), nullptr);
  const QString pfx = racines_.Racine() + u"/importe.pfx"_qs;
  {
    // The inner block destroys the QFile, which flushes and closes it before the dialog reads the
    // path.
    QFile f(pfx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Pfx("secret"));
  }
  IPtr<IMagasinCertificats> utilisateur = OuvrirMagasinCertificats(u"MY"_qs, false);
  // One pilot makes two attempts on the same dialog: a wrong password, which must leave it open,
  // then the right one, which must close it and let the modal call return.
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* import = dynamic_cast<TDialogueImportCertificats*>(d);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->windowTitle(), u"Import de certificats"_qs);
    // The destination is shown, and there is nothing to change it with.
    EXPECT_EQ(import->Destination()->text(), u"MY (utilisateur actuel)"_qs);
    // The two fields are the file and the password; a third would mean that something else, such
    // as the destination, had become editable.
    EXPECT_EQ(import->findChildren<QLineEdit*>().size(), 2);
    import->ChampFichier()->setText(pfx);
    import->ChampMotDePasse()->setText(u"mauvais"_qs);
    import->Boutons()->button(QDialogButtonBox::Ok)->click();
    // Refused: the dialog stays, with the reason.
    EXPECT_TRUE(import->isVisible());
    EXPECT_TRUE(import->Erreur()->text().startsWith(u"Impossible d'ouvrir le magasin de certificats"_qs));
    import->ChampMotDePasse()->setText(u"secret"_qs);
    import->Boutons()->button(QDialogButtonBox::Ok)->click();
  });
  AssistantImportCertificat(nullptr, SImportDeCertificats.Charger(), utilisateur.get(), false);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_FALSE(DialogueOuvert());
  const TypeEmpreinteSha1 empreinte = c.SansCle()->EmpreinteSha1();
  // The store is opened again, so the check does not rely on the object that was handed to the
  // dialog.
  IPtr<ICertificat> importe = OuvrirMagasinCertificats(u"MY"_qs, false)->CertificatParEmpreinteSha1(empreinte);
  ASSERT_TRUE(importe);
  EXPECT_TRUE(importe->AClePrivee());
  // The machine's store of the same name must not have received the certificate.
  EXPECT_FALSE(OuvrirMagasinCertificats(u"MY"_qs, true)->CertificatParEmpreinteSha1(empreinte));
}

TEST_F(DialoguesCertificats, ImportAnnule) {
  IPtr<IMagasinCertificats> machine = OuvrirMagasinCertificats(u"MY"_qs, true);
  TPiloteDialogue pilote([](QDialog* d) {
    auto* import = dynamic_cast<TDialogueImportCertificats*>(d);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->Destination()->text(), u"MY (ordinateur local)"_qs);
    import->Boutons()->button(QDialogButtonBox::Cancel)->click();
  });
  AssistantImportCertificat(nullptr, SImportDeCertificats.Charger(), machine.get(), true);
  EXPECT_TRUE(pilote.Execute());
  // SetUp fills only the user's store, so the machine's store starts empty and must still be empty
  // after the cancel.
  EXPECT_TRUE(machine->Certificats().empty());
  EXPECT_FALSE(DialogueOuvert());
}

}  // namespace
}  // namespace orvane
