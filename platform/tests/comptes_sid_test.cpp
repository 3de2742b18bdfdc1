/*
 * Checks that a SID in text form resolves to a domain and an account name, and that a SID without
 * an account fails with ENOENT.
 */
#include "platform/systeme/comptes_sid.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace orvane::plateforme {
namespace {

TEST(ComptesSid, NomsDesComptes) {
  struct Cas {
    QString sid;
    QString domaine;
    QString nom;
  };
  const std::vector<Cas> cas = {
      {u"S-1-5-32-545"_qs, u"BUILTIN"_qs, u"Utilisateurs"_qs},
      {u"S-1-1-0"_qs, QString(), u"Tout le monde"_qs},
      {u"S-1-5-18"_qs, u"AUTORITE NT"_qs, u"Système"_qs},
      {u"S-1-22-1-0"_qs, QString(), u"root"_qs},
  };
  for (const Cas& c : cas) {
    QString domaine, nom;
    ASSERT_TRUE(NomCompteSid(c.sid, domaine, nom)) << c.sid.toStdString();
    // A null expected domain means the case leaves it unchecked, as for S-1-1-0 and S-1-22-1-0.
    if (!c.domaine.isNull()) {
      EXPECT_EQ(domaine, c.domaine);
    }
    EXPECT_EQ(nom, c.nom);
  }
  QString domaine, nom;
  errno = 0;
  EXPECT_FALSE(NomCompteSid(u"S-1-5-21-1-2-3-1001"_qs, domaine, nom));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace orvane::plateforme
