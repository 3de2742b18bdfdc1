/*
 * Checks the facts reported about the system and the user: the API restrictions kept in one shared
 * record, the system description and the user's names. Expected values come from the running
 * kernel and process where possible, so the tests hold on different machines.
 */
#include "foundation/systeme/informations_systeme.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

namespace orvane {
namespace {

TEST(InformationsSysteme, RestrictionsFixeesUneFois) {
  DeterminerRestrictionsApiWindows();
  // A reference to the shared record, so the flag written below is seen by later callers.
  TypeRestrictionsApiWindows& r = RestrictionsApiWindows();
  EXPECT_TRUE(r.Definies);
  EXPECT_TRUE(r.SansSupportITaskBarList234);
  EXPECT_FALSE(r.WinhttpSansSupportTls1_3);
  EXPECT_FALSE(r.SansSupportHttpApi);
  EXPECT_EQ(r.InformationsComplementairesUserAgent, u"Linux"_qs);
  // A flag set later (the spell checker's failure) survives a second call.
  r.SpellCheckerFactoryErreurCOM = true;
  DeterminerRestrictionsApiWindows();
  EXPECT_TRUE(RestrictionsApiWindows().SpellCheckerFactoryErreurCOM);
  // Put back because the record outlives this test.
  r.SpellCheckerFactoryErreurCOM = false;
}

TEST(InformationsSysteme, DescriptionDuSysteme) {
  const TypeInfoOS infos = InfosOS();
  EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_qs).match(infos.Version).hasMatch())
      << infos.Version.toStdString();
  EXPECT_EQ(infos.ProductType, u"VER_NT_WORKSTATION"_qs);
  EXPECT_FALSE(infos.ProcesseurArchitecture.isEmpty());
  // Read from the running kernel, not written in.
  utsname systeme{};
  ASSERT_EQ(uname(&systeme), 0);
  // The kernel release may carry a suffix after its three numbers, so it is compared by its
  // beginning.
  EXPECT_TRUE(QString::fromLatin1(systeme.release).startsWith(infos.Version)) << systeme.release;
  if (std::strcmp(systeme.machine, "x86_64") == 0) {
    EXPECT_EQ(infos.ProcesseurArchitecture, u"PROCESSOR_ARCHITECTURE_AMD64"_qs);
  }
  if (std::strcmp(systeme.machine, "aarch64") == 0) {
    // This architecture is expected as eight hexadecimal digits, not as a name.
    EXPECT_EQ(infos.ProcesseurArchitecture, u"0000000c"_qs);
  }
  EXPECT_EQ(infos.InformationsComplementaires, u"Linux"_qs);
}

TEST(InformationsSysteme, Utilisateur) {
  const QString nom = NomUtilisateur(NameUnknown);
  EXPECT_FALSE(nom.isEmpty());
  // This format puts a domain or machine name and a backslash before the user name.
  EXPECT_TRUE(NomUtilisateur(NameSamCompatible).endsWith(u'\\' + nom));
  EXPECT_FALSE(NomUtilisateur(NameDisplay).isEmpty());
  EXPECT_EQ(NomUtilisateur(NameUserPrincipal), nom);
  // Being an administrator here means running with effective user id 0.
  EXPECT_EQ(EstMembreAdministrateurs(), geteuid() == 0);
  EXPECT_NO_THROW(SessionDuProcessus());
}

}  // namespace
}  // namespace orvane
