/*
 * Checks the named locks: one holder at a time for a name, the file that each name maps to, and a
 * lock that does not stay held through a launched program. A successful take gives a descriptor,
 * which the tests hand back through LibererVerrouNomme before taking the name again.
 */
#include "platform/dossiers/verrous_instances.h"

#include "platform/systeme/lancement_processus.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {
namespace {

class VerrousInstances : public testing::Test {
 protected:
  test::TRacinesTemporaires racines_;
};

TEST_F(VerrousInstances, UnSeulDetenteur) {
  const int premier = PrendreVerrouNomme(u"Local\\Console1.2FRLOCAL"_qs);
  ASSERT_GE(premier, 0) << errno;
  // Another handle of the same process is another holder.
  errno = 0;
  // Only the case of the prefix differs, so both spellings must reach the same lock; the take
  // fails at once instead of waiting.
  EXPECT_EQ(PrendreVerrouNomme(u"local\\Console1.2FRLOCAL"_qs), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  const int autre = PrendreVerrouNomme(u"Local\\Console1.2FRLOCAL2"_qs);
  EXPECT_GE(autre, 0);
  ASSERT_TRUE(LibererVerrouNomme(premier));
  const int repris = PrendreVerrouNomme(u"Local\\Console1.2FRLOCAL"_qs);
  EXPECT_GE(repris, 0);
  LibererVerrouNomme(repris);
  LibererVerrouNomme(autre);
}

TEST_F(VerrousInstances, FichiersDesNoms) {
  struct Cas {
    QString nom;
    QString fichier;
  };
  // A name without a prefix shares the folder of Local names. In "../../x" just the leading dot is
  // escaped, to %2E, and each slash becomes %2F; é becomes its two UTF-8 bytes.
  const std::vector<Cas> cas = {
      {u"Local\\Console1.2FR"_qs, DossierVerrous(false) + u"/Console1.2FR.lock"_qs},
      {u"Console"_qs, DossierVerrous(false) + u"/Console.lock"_qs},
      {u"Global\\Serveur"_qs, DossierVerrous(true) + u"/Serveur.lock"_qs},
      // Nothing reaches outside the folder.
      {u"Local\\../../x"_qs, DossierVerrous(false) + u"/%2E.%2F..%2Fx.lock"_qs},
      {u"Local\\é"_qs, DossierVerrous(false) + u"/%C3%A9.lock"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(FichierVerrouNomme(c.nom), c.fichier) << c.nom.toStdString();
  const int global = PrendreVerrouNomme(u"Global\\Serveur"_qs);
  ASSERT_GE(global, 0) << errno;
  EXPECT_TRUE(QFileInfo::exists(DossierVerrous(true) + u"/Serveur.lock"_qs));
  LibererVerrouNomme(global);
}

TEST_F(VerrousInstances, PasHeriteParLesProgrammesLances) {
  const int place = PrendreVerrouNomme(u"Local\\Essai"_qs);
  ASSERT_GE(place, 0);
  // A started program never inherits a place.
  TypeLancement l;
  l.programme = "sleep";
  l.arguments = {"sleep", "30"};
  int enfant = -1;
  ASSERT_TRUE(LancerProgramme(l, &enfant));
  // The child is still asleep here: a descriptor inherited by it could keep the lock held, and the
  // next take would fail.
  ASSERT_TRUE(LibererVerrouNomme(place));
  const int repris = PrendreVerrouNomme(u"Local\\Essai"_qs);
  EXPECT_GE(repris, 0);
  LibererVerrouNomme(repris);
  // The child is held by a descriptor, closed only after the two calls that need it.
  TerminerProcessus(enfant);
  RecolterProcessus(enfant);
  close(enfant);
}

}  // namespace
}  // namespace orvane::plateforme
