// The fixture of the server mail sending page and its model: the SMTP
// configuration double holding a server that may send, complete SMTP
// settings and a sender, a wait without window, a tick source the test
// moves and the program's messages recorded.
//
//   class MonTest : public test::EnvoiEmailServeurEssai {};
//   service->config = test::ConfigSmtpCompleteEssai(u"smtp.lycee.fr"_qs);
//   EXPECT_EQ(test::MethodesEssai(*service), (QStringList{u"GetConfiguration"_qs}));
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/values/instants.h"
#include "testing/application_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvane::test {

// SMTP settings complete for the server, without authentication.
inline TypeConfigSmtp ConfigSmtpCompleteEssai(const QString& serveur) {
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  c.NomServeur = serveur;
  c.PortTcpServeur = 587;
  c.AvecAuthentification = false;
  c.Confirmes = true;
  return c;
}

// The console opened on the test server and its secret armed, as after a
// login: enciphered values then travel under the connection's secret.
inline testing::AssertionResult OuvrirConsoleArmee(TConsoleEssai& console, TServeurEssaiPourTest& serveur) {
  if (!console.Ouvrir(serveur.Socket())) return testing::AssertionFailure() << "console non connectée";
  console.client.RecupererProxies();
  if (!serveur.ArmerSecret(console.client)) return testing::AssertionFailure() << "secret non armé";
  return testing::AssertionSuccess();
}

// The methods called on the double, in order.
inline QStringList MethodesEssai(const TServiceConfigurationSmtpEssai& service) {
  QStringList m;
  for (const QJsonObject& appel : service.appels) m << appel.value(u"methode"_qs).toString();
  return m;
}

class EnvoiEmailServeurEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    service->envoiServeurPossible = true;
    service->config = ConfigSmtpCompleteEssai(u"smtp.lycee.fr"_qs);
    service->infos.NomExpediteurServeur = u"Vie scolaire"_qs;
    service->infos.AdresseExpediteurServeurSmtp = u"vs@lycee.fr"_qs;
  }

  IPtr<TServiceConfigurationSmtpEssai> service{Creer<TServiceConfigurationSmtpEssai>()};
  IPtr<TAttenteApplicationSansFenetre> attente{Creer<TAttenteApplicationSansFenetre>()};
  TypeInstantCompteur maintenant = 1000;
  TMessagesProgramme messages;
};

}  // namespace orvane::test
