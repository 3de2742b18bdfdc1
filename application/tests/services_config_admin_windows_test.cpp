/*
 * Checks the administration of the maker's system services: the state of its buttons and panel,
 * the questions and errors it shows, and the actions asked for by parameters. Services are
 * installed in a temporary table and really started, with an auxiliary program whose arguments
 * decide how the start goes. Message boxes go to a recorder that also supplies the answers, so
 * each test compares the texts shown with the state the service ends in. The object under test
 * works on a loaded list of services, which must be refreshed after a change made directly through
 * the service manager.
 */
#include "application/config_systeme/services_config_admin_windows.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/attente_bloquante.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/superviseur_services.h"
#include "platform/dossiers/table_services.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/services_systeme_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include <vector>

namespace orvane {
namespace {

using TSCM = TServiceControlManager;
using test::TMessagesEnregistres;

// The maker's services over a temporary service table, running the tests'
// auxiliary program under the supervisor.
class ServicesConfigAdminWindows : public testing::Test {
 protected:
  // The dictionary is filled after services_ has received its address; the message stack put there
  // sends questions and errors to messages_.
  ServicesConfigAdminWindows() {
    dictionnaire_.AjouterExtension(IPileGestionMessageSimple::IID,
                                   IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    services_.DefinirAttente(attente_.get());
  }

  // Every server started here ends before the roots go.
  void TearDown() override { test::TerminerServicesEssai(); }

  // The arguments choose the behaviour: "-service 0" starts normally, "-echec-demarrage N" fails
  // to start with code N, and "-bloque 0" stays pending. The title given here comes back in
  // messages with a prefix, "S" as "Orvane - S".
  static bool Installer(const QString& nom, const QString& titre, const QString& arguments) {
    return TSCM::InstallerServiceNT(nom, titre, u"Description de "_qs + titre, test::ProgrammeAuxiliaire(), arguments,
                                    QString(), {}, true, false);
  }

  // In these tests 0 means not installed, 1 stopped and 4 running.
  uint32_t Etat(const QString& nom) { return TSCM::EtatDuServiceNT(nom); }

  // The rows of the services, by name.
  std::vector<size_t> Lignes(const QStringList& noms) {
    // The rows come in the order of the loaded list, not in that of the names, and a name not
    // found is left out. They hold until the list is loaded again.
    std::vector<size_t> lignes;
    for (size_t i = 0; i < services_.Services().size(); ++i)
      if (noms.contains(services_.Services()[i].Ident)) lignes.push_back(i);
    return lignes;
  }

  test::TRacinesTemporaires racines_;
  TDictionnaireExtensions dictionnaire_;
  IPtr<TMessagesEnregistres> messages_ = Creer<TMessagesEnregistres>();
  IPtr<IAttente> attente_{new TAttenteBloquante(false)};
  // Declared last, so it is destroyed before the dictionary it points to.
  TServicesConfigAdminWindows services_{true, &dictionnaire_};
};

TEST_F(ServicesConfigAdminWindows, CouleursDesEtats) {
  const int32_t police = 0x123456;
  // States 1 and 7 share a colour, 2 and 4 another, 3, 5 and 6 a third. The values just outside
  // that range, 0 and 8, fall back on the font colour passed in, which differs from the three
  // others.
  const std::vector<std::pair<uint32_t, int32_t>> cas = {{1, 255},   {7, 255},   {2, 0x8000}, {4, 0x8000}, {3, 33023},
                                                         {5, 33023}, {6, 33023}, {0, police}, {8, police}};
  for (const auto& [etat, couleur] : cas)
    EXPECT_EQ(TServicesConfigAdminWindows::CouleurEtat(etat, police), couleur) << etat;
}

TEST_F(ServicesConfigAdminWindows, SelectionLibellesEtArretDesSeulsServicesDemarres) {
  ASSERT_TRUE(Installer(u"OvA"_qs, u"A"_qs, u"-service 0"_qs));
  ASSERT_TRUE(Installer(u"OvB"_qs, u"B"_qs, u"-service 0"_qs));
  ASSERT_TRUE(Installer(u"OvC"_qs, u"C"_qs, u"-service 0"_qs));
  uint32_t obtenu = 0;
  uint32_t code = 0;
  // Started through the manager, behind the back of services_; the refresh below is what makes it
  // see two services running and one stopped.
  ASSERT_TRUE(TSCM::ChangerEtatServiceNT(u"OvA"_qs, 4, attente_.get(), obtenu, code));
  ASSERT_TRUE(TSCM::ChangerEtatServiceNT(u"OvB"_qs, 4, attente_.get(), obtenu, code));
  services_.ActualiserServices();
  ASSERT_EQ(services_.Services().size(), 3u);

  using TEtat = TServicesConfigAdminWindows::TypeEtatAction;
  using TPanneau = TServicesConfigAdminWindows::TypePanneauSelection;
  // With nothing selected the panel is empty, and the button is disabled but keeps its singular
  // label.
  EXPECT_EQ(services_.PanneauSelection(), TPanneau{});
  EXPECT_EQ(services_.EtatLancer(), (TEtat{false, u"Lancer le service"_qs}));

  services_.DefinirSelection(Lignes({u"OvC"_qs}));
  // A copy, since the list it comes from is replaced by later refreshes.
  const TypeInfosServiceNT c = services_.Services()[services_.Selection()[0]];
  EXPECT_EQ(services_.PanneauSelection(), (TPanneau{c.Executable, true, u"Description de C"_qs}));

  services_.DefinirSelection(Lignes({u"OvA"_qs, u"OvB"_qs, u"OvC"_qs}));
  // Several services have no common program or description, so the panel shows their number
  // instead.
  EXPECT_EQ(services_.PanneauSelection(), (TPanneau{u"3 services sélectionnés"_qs, false, QString()}));
  // A label counts the services its action applies to, not those selected. With A and B running
  // and C stopped, stopping is plural while starting and deleting are singular.
  EXPECT_EQ(services_.EtatArreter(), (TEtat{true, u"Arrêter les services"_qs}));
  EXPECT_EQ(services_.EtatLancer(), (TEtat{true, u"Lancer le service"_qs}));
  EXPECT_EQ(services_.EtatSupprimer(), (TEtat{true, u"Supprimer le service"_qs}));

  // Refused, then confirmed: only the two running ones stop.
  messages_->Reponses = {kResultatNon};
  services_.ArreterServices();
  EXPECT_EQ(Etat(u"OvA"_qs), 4u);
  services_.ArreterServices();
  EXPECT_EQ(messages_->Messages, (QStringList{u"1||Voulez-vous vraiment arrêter les services ?"_qs,
                                              u"1||Voulez-vous vraiment arrêter les services ?"_qs}));
  EXPECT_EQ(Etat(u"OvA"_qs), 1u);
  EXPECT_EQ(Etat(u"OvB"_qs), 1u);
  EXPECT_EQ(Etat(u"OvC"_qs), 1u);
  // The reload kept the selection.
  EXPECT_EQ(services_.Selection().size(), 3u);
  // All three are stopped now, so the labels swap: starting becomes plural, and stopping has
  // nothing left to act on.
  EXPECT_EQ(services_.EtatLancer(), (TEtat{true, u"Lancer les services"_qs}));
  EXPECT_EQ(services_.EtatArreter(), (TEtat{false, u"Arrêter le service"_qs}));

  // A refresh keeps the selection of the services still there.
  TSCM::DesinstallerServiceNT(u"OvB"_qs);
  services_.ActualiserServices();
  ASSERT_EQ(services_.Services().size(), 2u);
  // The selection is made of rows, so it has to be worked out again: the former three rows would
  // run past a list of two.
  EXPECT_EQ(services_.Selection(), (std::vector<size_t>{0, 1}));

  // One service: its title in the question.
  messages_->Messages.clear();
  services_.DefinirSelection(Lignes({u"OvC"_qs}));
  services_.SupprimerServices();
  EXPECT_EQ(messages_->Messages, QStringList{u"1||Voulez-vous vraiment supprimer le service Orvane - C ?"_qs});
  EXPECT_EQ(Etat(u"OvC"_qs), 0u);
  // The deleted service takes its row with it, so nothing stays selected.
  EXPECT_TRUE(services_.Selection().empty());
}

TEST_F(ServicesConfigAdminWindows, EchecsDeDemarrageEtArretALaPremiere) {
  struct Cas {
    const char* nom;
    QString arguments;
    QString message;
  };
  // Codes 1000, 1001 and 1002 have a text of their own and any other, such as 7, gets the general
  // one. The blocked program gives no code at all: its start does not finish in the time allowed,
  // which has its own text too.
  const std::vector<Cas> cas = {
      {"mise a jour", u"-echec-demarrage 1000"_qs,
       u"3||L'application associée au service Orvane - S est en cours de mise à jour.\r\n\r\nVeuillez patienter"_qs},
      {"instances", u"-echec-demarrage 1001"_qs,
       u"3||Le nombre maximum d'instances de cette application est atteint sur ce poste"_qs},
      {"meme ligne", u"-echec-demarrage 1002"_qs,
       u"3||Impossible de lancer 2 serveurs avec la même ligne de commande."_qs},
      {"autre code", u"-echec-demarrage 7"_qs,
       u"3||L'opération sur le service Orvane - S n'a pas pu être effectuée !"_qs},
      {"en attente", u"-bloque 0"_qs,
       u"3||L'opération sur le service Orvane - S tarde à être effectuée.\r\nPeut-être s'agit-il d'un message "
       "bloquant sur le service dans l'attente d'une réponse ?"_qs},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    messages_->Messages.clear();
    // A new name for each case, as the services stay installed: OvS1 to OvS5. The last one, still
    // blocked, is used again after the loop.
    const QString nom = u"OvS"_qs + QString::number(++numero);
    ASSERT_TRUE(Installer(nom, u"S"_qs, c.arguments)) << c.nom;
    EXPECT_FALSE(services_.ChangerEtatServiceParIdentifiant(nom, 4)) << c.nom;
    EXPECT_EQ(messages_->Messages, QStringList{c.message}) << c.nom;
  }
  // A stop that the manager refuses (the last one is still start pending): its text follows.
  messages_->Messages.clear();
  EXPECT_FALSE(services_.ChangerEtatServiceParIdentifiant(u"OvS5"_qs, 1));
  ASSERT_EQ(messages_->Messages.size(), 1);
  // Only the beginning is compared, because the rest is the manager's own account of the error.
  EXPECT_TRUE(messages_->Messages[0].startsWith(
      u"3||L'opération sur le service Orvane - S n'a pas pu être effectuée !\r\nErreur interne (ControlService, "_qs))
      << messages_->Messages[0].toStdString();

  // Several to start: the first failure stops the rest.
  ASSERT_TRUE(Installer(u"Ov1"_qs, u"1"_qs, u"-echec-demarrage 7"_qs));
  // This one would start if asked, so finding it stopped at the end shows that the failure of Ov1
  // came first and ended the series.
  ASSERT_TRUE(Installer(u"Ov2"_qs, u"2"_qs, u"-service 0"_qs));
  services_.ActualiserServices();
  services_.DefinirSelection(Lignes({u"Ov1"_qs, u"Ov2"_qs}));
  messages_->Messages.clear();
  services_.LancerServices();
  // One question covers the whole selection, and one error follows for the service that failed.
  EXPECT_EQ(messages_->Messages,
            (QStringList{u"1||Voulez-vous vraiment démarrer les services ?"_qs,
                         u"3||L'opération sur le service Orvane - 1 n'a pas pu être effectuée !"_qs}));
  EXPECT_EQ(Etat(u"Ov2"_qs), 1u);
  EXPECT_FALSE(services_.ChangerEtatServiceParIdentifiant(u"OvAbsent"_qs, 4));
}

TEST_F(ServicesConfigAdminWindows, ActionsDesParametres) {
  // A copy of the server that its group may change.
  const QString modifiable = racines_.SousDossier(u"modifiable"_qs) + u"/serveur"_qs;
  ASSERT_TRUE(QFile::copy(test::ProgrammeAuxiliaire(), modifiable));
  ASSERT_TRUE(QFile::setPermissions(modifiable, QFile::permissions(modifiable) | QFileDevice::WriteGroup));
  // Each action aims at the same service, OvP, so the cases below can follow one another on it.
  const auto action = [&](TypeGenreActionServiceWindows genre, const QString& arguments = QString(),
                          const QString& executable = test::ProgrammeAuxiliaire()) {
    TypeParamGestionServiceWindows a;
    a.Action = genre;
    a.NomApplication = u"Serveur d'essai"_qs;
    a.Identifiant = u"OvP"_qs;
    a.Titre = u"P"_qs;
    a.Executable = executable;
    a.LigneDeCommande = arguments;
    return a;
  };
  struct Cas {
    const char* nom;
    TypeParamGestionServiceWindows action;
    bool silencieux;
    bool sansMessageReussite;
    bool reussi;
    QStringList messages;
    // State of OvP after the action, whether it succeeded or not.
    uint32_t etat;
  };
  const QString installe = u"3||Le service Windows Serveur d'essai a bien été installé. Vous pouvez le démarrer."_qs;
  const QString renouveler = u"3||Veuillez renouveler l'opération plus tard."_qs;
  // The order matters, as each case starts from the state the one before left: 1, 1, 4, 1, 0, 0,
  // 1, 0, 0, 1. Stopping a stopped service succeeds quietly, whereas deleting an absent one fails.
  // The flag against success messages does not hide that failure; the silent mode does hide
  // failures. A creation whose start fails returns false but leaves the service installed and
  // stopped.
  const std::vector<Cas> cas = {
      {"creation", action(GASW_Creation, u"-service 0"_qs), false, false, true, {installe}, 1},
      {"arret d'un arrete", action(GASW_Arret), false, false, true, {}, 1},
      {"demarrage", action(GASW_Demarrage), false, false, true, {}, 4},
      {"arret", action(GASW_Arret), false, false, true, {}, 1},
      {"suppression sans message de reussite", action(GASW_Suppression), false, true, true, {}, 0},
      {"suppression echouee", action(GASW_Suppression), false, true, false, {renouveler}, 0},
      {"creation et demarrage silencieux",
       action(GASW_CreationDemarrage, u"-echec-demarrage 7"_qs),
       true,
       false,
       false,
       {},
       1},
      {"suppression",
       action(GASW_Suppression),
       false,
       false,
       true,
       {u"3||Le service Windows Serveur d'essai a bien été désinstallé."_qs},
       0},
      // Root would run it: a program that others may change is not registered.
      {"creation d'un programme modifiable par d'autres",
       action(GASW_Creation, u"-service 0"_qs, modifiable),
       false,
       false,
       false,
       {renouveler},
       0},
      {"creation et demarrage",
       action(GASW_CreationDemarrage, u"-echec-demarrage 7"_qs),
       false,
       false,
       false,
       {u"3||L'opération sur le service Orvane - P n'a pas pu être effectuée !"_qs, renouveler},
       1},
  };
  for (const Cas& c : cas) {
    messages_->Messages.clear();
    // No confirmation is asked on this path: the messages expected are reports, not questions.
    EXPECT_EQ(services_.ExecuterActionService(c.action, c.silencieux, c.sansMessageReussite), c.reussi) << c.nom;
    EXPECT_EQ(messages_->Messages, c.messages) << c.nom;
    EXPECT_EQ(Etat(u"OvP"_qs), c.etat) << c.nom;
  }

  // Every service of the maker matching the criterion goes, with the report as the success text.
  TSCM::DesinstallerServiceNT(u"OvP"_qs);
  ASSERT_TRUE(Installer(u"OvX"_qs, u"X"_qs, QString()));
  // No identifier is given: the services are picked by their title, and X is the one left to
  // match.
  TypeParamGestionServiceWindows tous;
  tous.Action = GASW_SuppressionServicesWindowsOrvane;
  tous.CritereTitre = u"X"_qs;
  messages_->Messages.clear();
  EXPECT_TRUE(services_.ExecuterActionService(tous, false, false));
  EXPECT_EQ(
      messages_->Messages,
      QStringList{u"3||Le service Orvane - X a été supprimé, il n'est plus enregistré comme service Windows."_qs});
}

}  // namespace
}  // namespace orvane
