/*
 * Checks how a program recognises that it was launched as a service, what the service singleton
 * does when no supervisor started it, and how a background thread keeps a pending state alive by
 * raising its checkpoint in the service table.
 */
#include "foundation/services_systeme/mode_service.h"

#include "foundation/values/ligne_de_commande.h"
#include "platform/dossiers/superviseur_services.h"
#include "platform/dossiers/table_services.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ModeService, LanceSelonLaLigneDeCommande) {
  struct Cas {
    QStringList parametres;
    bool lance;
  };
  // The switch counts with "-" or "/", in either case and at a later place too. It must be a whole
  // word, and after "--" it no longer counts.
  const std::vector<Cas> cas = {
      {{u"-svc"_qs}, true},
      {{u"-Serveur"_qs, u"A"_qs, u"/SVC"_qs}, true},
      {{u"-Svc"_qs}, true},
      {{u"svc"_qs}, false},
      {{u"-svcx"_qs}, false},
      {{u"--"_qs, u"-svc"_qs}, false},
      {{}, false},
  };
  for (const Cas& c : cas) {
    TLigneDeCommande::RemplacerParametres(QStringList{u"/opt/serveur"_qs} + c.parametres);
    EXPECT_EQ(TSingletonServiceNTOrvane::EstLance(), c.lance) << c.parametres.join(u' ').toStdString();
  }
  // The replacement is static and outlives the test, so it is ended here for the tests that
  // follow.
  TLigneDeCommande::RemplacerParametres(std::nullopt);
}

TEST(ModeService, HorsDUnServiceRienNeDemarre) {
  // This test program was not started by the supervisor.
  EXPECT_FALSE(TSingletonServiceNTOrvane::Demarrer(nullptr));
  // Without a supervisor the report has no effect: the current status stays stopped.
  TSingletonServiceNTOrvane::SignalerEtat(plateforme::kServiceDemarre);
  EXPECT_EQ(TSingletonServiceNTOrvane::StatusCourant().etat, plateforme::kServiceArrete);
}

TEST(ModeService, SignalementDesEtatsEnCours) {
  test::TRacinesTemporaires racines;
  plateforme::TypeTableServices* table = nullptr;
  ASSERT_TRUE(plateforme::OuvrirTableServices(true, table));
  plateforme::TypeConfigurationService c;
  c.nom = u"OvEssai"_qs;
  c.arguments = {u"/opt/serveur"_qs};
  ASSERT_TRUE(plateforme::CreerService(table, c));
  auto pointControle = [&] {
    plateforme::TypeStatusService s;
    plateforme::LireStatusService(table, u"OvEssai"_qs, s);
    return s.pointControle;
  };

  // The threads hold a pointer to this status, so it must outlive both; each is freed before the
  // function ends.
  TypeStatusServicePartage partage;
  partage.Status.etat = plateforme::kServiceArretEnCours;
  partage.Status.attenteIndicative = 1500;
  // Reported every second until its limit passes, then it ends by itself.
  auto* thread = new TThreadSignalementStatusEnCours(u"OvEssai"_qs, &partage, CompteurCourant() + 2500);
  thread->Start();
  EXPECT_TRUE(test::AttendreQue([&] { return thread->Finished(); }));
  // A limit of 2500 leaves room for two one-second steps, hence 2.
  EXPECT_EQ(pointControle(), 2u);
  thread->Free();

  // Stopped at once when asked.
  thread = new TThreadSignalementStatusEnCours(u"OvEssai"_qs, &partage, CompteurCourant() + 60'000);
  thread->Start();
  EXPECT_TRUE(test::AttendreQue([&] { return pointControle() == 3; }));
  const TypeInstantCompteur debut = CompteurCourant();
  thread->Arreter();
  EXPECT_LT(CompteurCourant() - debut, 500);
  thread->Free();
  EXPECT_EQ(pointControle(), 3u);
  plateforme::FermerTableServices(table);
}

}  // namespace
}  // namespace orvane
