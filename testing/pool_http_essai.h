// The fixture of tests that post through the HTTP session pool to an origin
// of the loopback: the configuration watcher on a temporary common folder
// (no default proxy), the origin, a pool, and a bounded wait that runs the
// idle-time services until the origin has received some requests.
//
//   TEST_F(TPoolHttpEssai, Envoi) { ... Url("/a") ...; AttendreRequetes(1); }
#pragma once

#include "foundation/services_application/services_application.h"
#include "http/sessions_clients_http.h"
#include "http/thread_config_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_http_essai.h"

#include <QThread>
#include <gtest/gtest.h>

namespace orvane::test {

class TPoolHttpEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
    thread_ = new TThreadConfigClientsHttp(racines_.SousDossier(u"commun"_qs) + u'/', u"Essai/1.0"_qs);
    thread_->Start();
    thread_->AttendreFinInitialisation();
    pool_ = Creer<TSessionsClientsHttp>(thread_);
  }
  void TearDown() override {
    pool_ = nullptr;
    thread_->DemanderArret();
    thread_->WaitFor();
    thread_->Free();
  }
  QString Url(const char* chemin) const {
    return u"http://127.0.0.1:%1%2"_qs.arg(origine_.Port()).arg(QString::fromUtf8(chemin));
  }
  // Runs the idle services until the origin holds that many requests (five
  // seconds at most), then a few more passes to collect the ends.
  QList<TypeRequeteHttpEssai> AttendreRequetes(qsizetype nombre) {
    for (int i = 0; i < 500 && origine_.Requetes().size() < nombre; ++i) {
      TServicesApplication::Invoquer(dsiIdle);
      QThread::msleep(10);
    }
    for (int i = 0; i < 20; ++i) {
      TServicesApplication::Invoquer(dsiIdle);
      QThread::msleep(1);
    }
    return origine_.Requetes();
  }

  TRacinesTemporaires racines_;
  TServeurHttpEssai origine_;
  TThreadConfigClientsHttp* thread_ = nullptr;
  IPtr<ISessionsClientsHttp> pool_;
};

}  // namespace orvane::test
