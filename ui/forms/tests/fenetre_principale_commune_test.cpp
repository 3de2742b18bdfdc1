#include "ui/forms/fenetre_principale_commune.h"

#include "platform/lancement_processus.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Counts its endings and its periodic runs.
class TFenetreEssai : public TOvFenetrePrincipaleCommune {
 public:
  TFenetreEssai() : TOvFenetrePrincipaleCommune(nullptr, 0) {}
  int32_t Terminaisons = 0;
  int32_t Traitements = 0;

 protected:
  void TerminerApplication() override { ++Terminaisons; }
  bool TraitementPeriodique() override {
    ++Traitements;
    return true;
  }
  QSize TailleMinimale() const override { return {300, 200}; }
};

// Broadcasts the message of that name from another process, and waits for it to end.
void Diffuser(const QString& nom) {
  plateforme::TypeLancement l;
  l.programme = test::ProgrammeAuxiliaire().toStdString();
  l.arguments = {l.programme, "-diffuser", nom.toStdString()};
  int h = -1;
  ASSERT_TRUE(plateforme::LancerProgramme(l, &h));
  ASSERT_EQ(plateforme::AttendreProcessus(h, 10'000), 1);
}

TEST(FenetrePrincipaleCommune, SeTermineSurLArretDeSonCheminPasDUnAutre) {
  test::TRacinesTemporaires racines;
  TFenetreEssai fenetre;
  ASSERT_NE(fenetre.MessageArretDemande(), 0u);
  // Another program's stop request is not let through.
  Diffuser(u"/usr/bin/autre_programme#OIP_ArretDemande"_qs);
  fenetre.RecevoirMessages();
  EXPECT_EQ(fenetre.Terminaisons, 0);
  Diffuser(QCoreApplication::applicationFilePath().toLower() + u"#OIP_ArretDemande"_qs);
  EXPECT_TRUE(test::AttendreQue([&] { return fenetre.Terminaisons == 1; }));
}

TEST(FenetrePrincipaleCommune, ServicePeriodiqueEtTailleMinimale) {
  test::TRacinesTemporaires racines;
  TFenetreEssai fenetre;
  IServiceOrvane* service = fenetre.Service();
  ASSERT_TRUE(service->Entrer());
  EXPECT_FALSE(service->Entrer());
  service->Sortir();
  EXPECT_TRUE(service->Traiter());
  EXPECT_TRUE(service->Traiter());
  // The second run within 500 ms does not run the work again.
  EXPECT_EQ(fenetre.Traitements, 1);
  fenetre.show();
  EXPECT_EQ(fenetre.minimumSize(), QSize(300, 200));
}

}  // namespace
}  // namespace orvane
