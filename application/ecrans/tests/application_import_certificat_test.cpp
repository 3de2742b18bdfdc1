#include "application/ecrans/application_import_certificat.h"

#include "application/identite/affichage.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

namespace orvane {
namespace {

// The import mode with the rights of the test's choosing and a dialog that
// records the store it is given.
class TImportEssai : public TApplicationImportCertificat {
 public:
  TImportEssai(IInformationApplication* identite, TDictionnaireExtensions* d, bool administrateur,
               bool dialogue = false)
      : TApplicationImportCertificat(identite, d), administrateur_(administrateur), dialogue_(dialogue) {}

  int Assistants = 0;
  bool MagasinRecu = false;

 protected:
  bool EstAdministrateur() override { return administrateur_; }
  void LancerAssistant(IMagasinCertificats* magasin) override {
    ++Assistants;
    MagasinRecu = magasin != nullptr;
    // A modal dialog, as the real import runs, with its own loop.
    if (dialogue_) QDialog().exec();
  }

 private:
  bool administrateur_;
  bool dialogue_;
};

TEST(ApplicationImportCertificat, LeDialogueSeulementPourLAdministrateurPuisFin) {
  for (const bool administrateur : {false, true}) {
    test::TRacinesTemporaires racines;
    test::TDictionnaireEnregistreur dictionnaire;
    const IPtr<IInformationApplication> identite =
        Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
    TImportEssai mode(identite.get(), &dictionnaire, administrateur);
    mode.Execute();  // returns: the loop ended by itself
    EXPECT_FALSE(mode.EchecSignale()) << administrateur;
    EXPECT_EQ(mode.Assistants, administrateur ? 1 : 0);
    EXPECT_EQ(mode.MagasinRecu, administrateur);
  }
}

// The quit asked before the dialog's loop must still end the main loop once
// the dialog is closed; a watchdog ends a loop that would not stop.
TEST(ApplicationImportCertificat, LeModeSeTermineQuandSonDialogueEstFerme) {
  test::TRacinesTemporaires racines;
  test::TDictionnaireEnregistreur dictionnaire;
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  TImportEssai mode(identite.get(), &dictionnaire, true, true);
  test::TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
  bool bloque = false;
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, [&] {
    bloque = true;
    QCoreApplication::exit(0);
  });
  garde.start(20'000);
  mode.Execute();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_FALSE(bloque) << "la boucle a continué après la fermeture du dialogue";
  EXPECT_FALSE(mode.EchecSignale());
}

// Without a display the dialog is never opened: its message, and a failure.
TEST(ApplicationImportCertificat, SansAffichageLeDialogueNEstPasOuvert) {
  test::TRacinesTemporaires racines;
  test::TDictionnaireEnregistreur dictionnaire;
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  TImportEssai mode(identite.get(), &dictionnaire, true);
  DefinirAffichageAbsent(true);
  mode.Execute();
  DefinirAffichageAbsent(false);
  EXPECT_TRUE(mode.EchecSignale());
  EXPECT_EQ(mode.Assistants, 0);
}

}  // namespace
}  // namespace orvane
