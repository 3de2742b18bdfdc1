// What the tests of services share: the end of every service of the
// temporary service table, so that no supervised server outlives its test.
#pragma once

#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/superviseur_services.h"
#include "platform/dossiers/table_services.h"
#include "testing/processus_essai.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace orvane::test {

// Deletes every service first, so that no failure action restarts it, then
// ends its process, and waits until the supervisor watches none.
inline void TerminerServicesEssai() {
  plateforme::TypeTableServices* table = nullptr;
  if (!plateforme::OuvrirTableServices(true, table)) return;
  std::vector<plateforme::TypeEntreeService> services;
  plateforme::ListerServices(table, services);
  for (const plateforme::TypeEntreeService& s : services) {
    plateforme::SupprimerService(table, s.nom);
    int32_t pid = 0;
    uint64_t debut = 0;
    int h = -1;
    if (plateforme::LireProcessusService(table, s.nom, pid, debut) && plateforme::OuvrirProcessus(pid, debut, h)) {
      plateforme::TerminerProcessus(h);
      close(h);
    }
  }
  plateforme::FermerTableServices(table);
  EXPECT_TRUE(AttendreQue([] { return plateforme::ServicesSurveilles() == 0; }));
}

}  // namespace orvane::test
