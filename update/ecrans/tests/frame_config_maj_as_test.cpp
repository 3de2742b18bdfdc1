/*
 * Runs the server's update page end to end, from the installed factory to the calls that reach a
 * test server. The factory is taken from the global registration, creates the frame for the
 * server's model, and the frame's display and clicks are then compared with the calls the test
 * server recorded. The last part counts state readings around the frame's release, which shows
 * that its subscription ends with it.
 */
#include "update/ecrans/frame_config_maj_as.h"

#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace orvane {
namespace {

// Keeps the recorded order but filters on four calls, so other traffic with the server does not
// disturb the comparison.
QStringList Methodes(const test::TModelePublicationEssai& essai) {
  QStringList methodes;
  for (const QJsonObject& a : essai.Appels({u"GetInformations"_qs, u"SetParam"_qs,
                                            u"ServiceTelechargementAccessible"_qs, u"AttendreConnexionServiceMaj"_qs}))
    methodes << a.value(u"methode"_qs).toString();
  return methodes;
}

// The update page of a server, made by the factory that the program
// installs, against the test server's update configuration: it shows the
// server's parameters and link, sends each change to the server, reads the
// server again at each refresh while it lives, and no longer afterwards.
TEST(FrameConfigMajAS, PageDuServeur) {
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus, QString());
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec(
      {u"maj"_qs},
      {{u"maj"_qs, QJsonObject{{u"options"_qs, QJsonArray{u"osmMajAutomatique"_qs, u"osmMajHeureFixe"_qs}},
                               {u"heure"_qs, 90},
                               {u"demarrage"_qs, false},
                               {u"meilleure_version"_qs, QJsonArray()},
                               {u"internet"_qs, false}}}},
      erreur))
      << erreur.toStdString();
  // Installing a factory returns the previous one. The slots are emptied first, so what comes back
  // when the old factories are restored below can have been put there by InstallerEcransConfigMaj
  // alone.
  const TCreationInstanciateurPage ancienne = InstallerCreationInstanciateurPage(pstMiseAJour, {});
  const TCreationActionMiseAJour ancienneAction = InstallerCreationActionMiseAJour({});
  InstallerEcransConfigMaj();
  const TCreationInstanciateurPage creation = InstallerCreationInstanciateurPage(pstMiseAJour, ancienne);
  const TCreationActionMiseAJour creationAction = InstallerCreationActionMiseAJour(ancienneAction);
  ASSERT_TRUE(creation);
  ASSERT_TRUE(creationAction);
  QObject proprietaire;
  EXPECT_NE(dynamic_cast<TAction_MiseAJour*>(creationAction(&proprietaire)), nullptr);

  auto* modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(essai.Modele());
  ASSERT_NE(modele, nullptr);
  const IPtr<IInstanciateurFrameAS> instanciateur = creation(modele);
  auto* frame = dynamic_cast<TFrameConfigMajAS*>(instanciateur->CreerFrame(nullptr));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->LabelConnecte()->Caption(),
            modele->InformationApplication()->Nom() +
                u" est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet."_qs);
  EXPECT_TRUE(frame->cbMajHeureFixe()->Checked());
  // The 90 minutes configured above, shown as a time of day: one hour and thirty minutes.
  EXPECT_EQ(frame->edHeureMaj()->Text(), u"01h30"_qs);
  // With no best version known and osmDerniereVersion absent from the options, there is nothing to
  // offer a search for.
  EXPECT_FALSE(frame->btnRechercherMaj()->isVisibleTo(frame));
  EXPECT_EQ(Methodes(essai), (QStringList{u"GetInformations"_qs, u"AttendreConnexionServiceMaj"_qs,
                                          u"ServiceTelechargementAccessible"_qs}));

  frame->cbMajHeureFixe()->click();
  const std::vector<QJsonObject> envois = essai.Appels({u"SetParam"_qs});
  ASSERT_EQ(envois.size(), 1u);
  // Unchecking drops osmMajAutomatique but keeps osmMajHeureFixe and the hour, so the user's
  // choice survives being switched off.
  EXPECT_EQ(envois[0].value(u"options"_qs).toArray(), QJsonArray{u"osmMajHeureFixe"_qs});
  EXPECT_EQ(envois[0].value(u"heure"_qs).toInt(), 90);
  EXPECT_EQ(frame->ClientBasNiveau()->GetParam().OptionsMaj, TypeOptionsSvcMaj{TypeOptionSvcMaj::osmMajHeureFixe});

  modele->ServiceActualisation()->Actualiser(false);
  // One reading when the page was built and one for this refresh.
  EXPECT_EQ(essai.Appels({u"GetInformations"_qs}).size(), 2u);
  frame->Liberer();
  modele->ServiceActualisation()->Actualiser(false);
  // Still two: releasing the frame unsubscribed its client, so this second refresh causes no
  // further reading.
  EXPECT_EQ(essai.Appels({u"GetInformations"_qs}).size(), 2u);
}

}  // namespace
}  // namespace orvane
