/*
 * Checks that InstallerPages puts a maker in each place listed here. Installing a maker returns
 * the one it replaces, and the test rests on that exchange: it empties the places while keeping
 * their makers, runs the installation, then puts the old makers back and checks that what comes
 * out is not empty. The places are shared by the whole process, so the restoration matters to
 * whatever runs afterwards.
 */
#include "pages/ecrans/installation_pages.h"

#include "console/ecrans/application_admin_serveur_velmo.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Every place that the pages fill, and what each held before.
TEST(InstallationPages, FillsThePlacesOfItsManagersAndPages) {
  // An empty maker goes in and the previous one comes out, possibly empty too if nothing had been
  // installed.
  const TCreationGestionnaire publicationAvant = InstallerCreationGestionnaire(gstPublicationServeurTremline, {});
  const TCreationInstanciateurPage utilisateursAvant = InstallerCreationInstanciateurPage(pstUtilisateursConnectes, {});
  const TCreationInstanciateurPage publicationPageAvant =
      InstallerCreationInstanciateurPage(pstParametresConnexion, {});
  const TCreationGestionnaire distanceAvant = InstallerCreationGestionnaire(gstAdministrationADistance, {});
  const TCreationInstanciateurPage distancePageAvant =
      InstallerCreationInstanciateurPage(pstAdministrationDistance, {});
  const TCreationInstanciateurPage journalAvant = InstallerCreationInstanciateurPage(pstJournalAdmin, {});
  const TCreationGestionnaire archivageAvant = InstallerCreationGestionnaire(gstArchivageEtSauvegarde, {});
  const TCreationGestionnaire exploitationAvant = InstallerCreationGestionnaire(gstExploitationArchive, {});
  const TCreationInstanciateurPage sauvegardePageAvant =
      InstallerCreationInstanciateurPage(pstSauvegardeEtArchivage, {});
  const TCreationInstanciateurFrameBandeau bandeauAvant =
      TApplicationAdminServeurVelmo::InstallerCreationInstanciateurFrameBandeau({});
  // The places above are empty at this point, so a maker found in one of them afterwards comes
  // from this call.
  InstallerPages();
  // Each line from here restores a place and tests what it held in a single call. EXPECT rather
  // than ASSERT keeps a failure from skipping the remaining restorations. A place added above
  // needs its line here too.
  EXPECT_TRUE(TApplicationAdminServeurVelmo::InstallerCreationInstanciateurFrameBandeau(bandeauAvant));
  const TCreationGestionnaire publication =
      InstallerCreationGestionnaire(gstPublicationServeurTremline, publicationAvant);
  EXPECT_TRUE(publication);
  EXPECT_TRUE(InstallerCreationInstanciateurPage(pstUtilisateursConnectes, utilisateursAvant));
  EXPECT_TRUE(InstallerCreationInstanciateurPage(pstParametresConnexion, publicationPageAvant));
  EXPECT_TRUE(InstallerCreationGestionnaire(gstAdministrationADistance, distanceAvant));
  EXPECT_TRUE(InstallerCreationInstanciateurPage(pstAdministrationDistance, distancePageAvant));
  EXPECT_TRUE(InstallerCreationInstanciateurPage(pstJournalAdmin, journalAvant));
  EXPECT_TRUE(InstallerCreationGestionnaire(gstArchivageEtSauvegarde, archivageAvant));
  EXPECT_TRUE(InstallerCreationGestionnaire(gstExploitationArchive, exploitationAvant));
  EXPECT_TRUE(InstallerCreationInstanciateurPage(pstSauvegardeEtArchivage, sauvegardePageAvant));
}

}  // namespace
}  // namespace orvane
