/*
 * Runs one TClientBasNiveauSvcMajAS against a test server started with a scripted "maj" scenario,
 * and checks both what the client answers and what reached the server. A single test goes through
 * it in order: state loaded from the server, changes written back, questions settled on the
 * client, then operations sent across. At the end the calls recorded by the test server, picked
 * out by kMethodes, must match an exact list. The order of the client calls is therefore part of
 * the test, and inserting or moving one means changing that list too.
 */
#include "update/client_bas_niveau_svc_maj_as.h"

#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace orvane {
namespace {

// Every operation of the server's update-configuration service.
const QStringList kMethodes{u"GetInformations"_qs,
                            u"SetParam"_qs,
                            u"SetMeilleureVersion"_qs,
                            u"ChercherDerniereVersionEx"_qs,
                            u"VersionDisponible"_qs,
                            u"TelechargerVersion"_qs,
                            u"NombreAutresClientsDeMemeExecutable"_qs,
                            u"InstallerVersion"_qs,
                            u"ServiceTelechargementAccessible"_qs,
                            u"DroitDEcrireDans"_qs,
                            u"GetJournal"_qs,
                            u"ArretPossiblePourDemandeMaj"_qs,
                            u"Demarrer"_qs,
                            u"AttendreConnexionServiceMaj"_qs,
                            u"MajProgrammee"_qs};

// Against the test server's service: the cached state comes from the
// refreshes, the changes and update operations go to the server, the
// console's own concerns (its mode, its stop, the major versions, the
// service's start and the subscribers) never do.
TEST(ClientBasNiveauSvcMajAS, AppelsEtReponses) {
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus, QString());
  QString erreur;
  // The assertion ends the test when the server does not start, since the lines below depend on
  // its model. The values given here come back later as answers: "autres_clients" 3 from
  // NombreAutresClientsDeMemeExecutable, "internet" false from ServiceTelechargementAccessible.
  ASSERT_TRUE(essai.DemarrerAvec({u"maj"_qs},
                                 {{u"maj"_qs, QJsonObject{{u"options"_qs, QJsonArray{u"osmMajHeureFixe"_qs}},
                                                          {u"heure"_qs, 90},
                                                          {u"demarrage"_qs, true},
                                                          {u"meilleure_version"_qs, QJsonArray{2024, 1, 0, 5}},
                                                          {u"derniere_version"_qs, QJsonArray{2024, 2, 0, 1}},
                                                          {u"disponible"_qs, true},
                                                          {u"autres_clients"_qs, 3},
                                                          {u"internet"_qs, false},
                                                          {u"journal"_qs, u"<Journal/>"_qs},
                                                          {u"arret_possible"_qs, false},
                                                          {u"raison_refus"_qs, u"Occupé"_qs}}}},
                                 erreur))
      << erreur.toStdString();
  const IPtr<TClientBasNiveauSvcMajAS> client(Creer<TClientBasNiveauSvcMajAS>(essai.Modele()));
  EXPECT_EQ(client->GetInformationApplication().get(), essai.Modele()->InformationApplication());
  // These reads cost no call of their own: the final list holds a single GetInformations before
  // SetParam, and it supplies the options, the hour 90 and the start flag true.
  EXPECT_EQ(client->GetParam(),
            (TypeParamClientSvcMaj{TypeOptionsSvcMaj{TypeOptionSvcMaj::osmMajHeureFixe}, 90, true}));
  EXPECT_TRUE(client->EstPretAServir());
  EXPECT_EQ(client->GetMeilleureVersion(), (TypeVersion{2024, 1, 0, 5}));

  const TypeParamClientSvcMaj nouveaux{TypeOptionsSvcMaj{TypeOptionSvcMaj::osmMajAutomatique}, 1425, false};
  client->SetParam(nouveaux);
  // No GetInformations stands between SetParam and SetMeilleureVersion in the final list, so the
  // new value has to be visible here without a refresh.
  EXPECT_EQ(client->GetParam(), nouveaux);
  client->SetMeilleureVersion(TypeVersion{2024, 3});
  EXPECT_EQ(client->GetMeilleureVersion(), (TypeVersion{2024, 3}));

  EXPECT_FALSE(client->EstModeMaj());
  client->SetNotificationMajProgrammee(true);
  // The setter leaves the flag false. Passing true is what gives the check its meaning, as false
  // would come back either way.
  EXPECT_FALSE(client->GetNotificationMajProgrammee());
  EXPECT_FALSE(client->EstArretePourMaj());
  EXPECT_FALSE(client->InstallerVersionAEchoue(TypeVersion{2024, 2}, 60));
  EXPECT_EQ(client->LaVersionEstInstallee(TypeVersion{2024, 2}), QString());
  EXPECT_EQ(client->InstallerVersionMajeure(TypeVersion{2025, 0}), QString());
  // Demarrer is in kMethodes but absent from the expected list, so a start that reached the server
  // would make the final comparison fail.
  client->Demarrer();
  client->Abonner(nullptr);
  client->Desabonner(nullptr);

  const TypeVersion derniere = client->ChercherDerniereVersionEx(true);
  // The answer is the scenario's "derniere_version", 2024.2.0.1, although the best version was
  // just set to 2024.3: the two values are independent.
  EXPECT_EQ(derniere, (TypeVersion{2024, 2, 0, 1}));
  EXPECT_TRUE(client->VersionDisponible(derniere));
  client->TelechargerVersion(derniere);
  EXPECT_EQ(client->NombreAutresClientsDeMemeExecutable(), 3);
  client->InstallerVersion(derniere);
  EXPECT_FALSE(client->ServiceTelechargementAccessible());
  EXPECT_TRUE(client->DroitDEcrireDans(u"C:\\Orvane"_qs));
  EXPECT_EQ(client->GetJournal(u"HIST"_qs, 2), u"<Journal/>"_qs);
  QString raison;
  // A refusal comes with its reason, which the call writes into its argument.
  EXPECT_FALSE(client->ArretPossiblePourDemandeMaj(raison));
  EXPECT_EQ(raison, u"Occupé"_qs);
  client->AttendreConnexionServiceMaj();
  TypeProduitOrvane produit{};
  TypeGenreApplicationOrvane genre{};
  TypeVersion version;
  int32_t secondes = -1;
  TypeNatureDelaiAvantMaj nature{};
  // The scenario describes no scheduled update, hence false. The output arguments are not examined
  // afterwards.
  EXPECT_FALSE(client->MajProgrammee(produit, genre, version, secondes, nature));
  // This refresh is the second GetInformations of the expected list. The parameters must still be
  // those set above: a refresh bringing back the scenario's 90 and true would fail on the next
  // line.
  client->Actualiser();
  EXPECT_EQ(client->GetParam(), nouveaux);

  QStringList appels;
  // Just the method names are kept, in the order recorded; the arguments sent are not compared.
  for (const QJsonObject& a : essai.Appels(kMethodes)) appels << a.value(u"methode"_qs).toString();
  EXPECT_EQ(appels, (QStringList{u"GetInformations"_qs, u"SetParam"_qs, u"SetMeilleureVersion"_qs,
                                 u"ChercherDerniereVersionEx"_qs, u"VersionDisponible"_qs, u"TelechargerVersion"_qs,
                                 u"NombreAutresClientsDeMemeExecutable"_qs, u"InstallerVersion"_qs,
                                 u"ServiceTelechargementAccessible"_qs, u"DroitDEcrireDans"_qs, u"GetJournal"_qs,
                                 u"ArretPossiblePourDemandeMaj"_qs, u"AttendreConnexionServiceMaj"_qs,
                                 u"MajProgrammee"_qs, u"GetInformations"_qs}));
}

}  // namespace
}  // namespace orvane
