// The fixture of the treatments' tests: the watcher on a temporary common
// folder (no default proxy on the machine), an origin of the loopback, and
// a blocking wait for the treatments.
#pragma once

#include "foundation/systeme/attente_bloquante.h"
#include "http/thread_config_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_http_essai.h"

#include <gtest/gtest.h>

namespace orvane::test {

class TThreadConfigClientsHttpEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
    thread_ = new TThreadConfigClientsHttp(racines_.SousDossier(u"commun"_qs) + u'/', u"Essai/1.0"_qs);
    thread_->Start();
    thread_->AttendreFinInitialisation();
  }
  void TearDown() override {
    thread_->DemanderArret();
    thread_->WaitFor();
    thread_->Free();
  }
  // An address of the origin.
  QString Url(const char* chemin) const {
    return u"http://127.0.0.1:%1%2"_qs.arg(origine_.Port()).arg(QString::fromUtf8(chemin));
  }
  // A copy of the master configuration.
  TypeConfigClientsHttp Copie() {
    TypeConfigClientsHttp c;
    thread_->VerifierChangementConfig(c, false);
    return c;
  }
  // Gives the treatment to the watcher and waits until it is achieved.
  void Attendre(ITraitementConfigClientsHttp* t) { AttendreTraitementConfigClientsHttp(attente_.get(), thread_, t); }

  TRacinesTemporaires racines_;
  TServeurHttpEssai origine_;
  const IPtr<IAttente> attente_{new TAttenteBloquante(false)};
  TThreadConfigClientsHttp* thread_ = nullptr;
};

}  // namespace orvane::test
