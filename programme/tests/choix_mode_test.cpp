/*
 * Checks which mode the command line selects and which text names a mode. The test replaces the
 * parameters held by TLigneDeCommande, then passes ParamStr(1) to ChoisirModeProgramme just as
 * main() does.
 */
#include "programme/choix_mode.h"

#include "foundation/values/ligne_de_commande.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

TEST(ChoixMode, LePremierTestQuiConvientLEmporte) {
  struct Cas {
    QStringList arguments;
    TModeProgramme mode;
  };
  // The rows fix the precedence: CONFIG_ADMIN_WINDOWS and IMPORT_CERTIFICAT win over the update
  // switch, which wins over the installation and sibling-closing modes. Case counts, so "-MAJ"
  // gives Console.
  const std::vector<Cas> cas = {
      {{}, TModeProgramme::Console},
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"CAW3..."_qs}, TModeProgramme::ConfigAdminWindows},
      {{u"config_admin_windows"_qs}, TModeProgramme::Console},
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"-maj"_qs}, TModeProgramme::ConfigAdminWindows},
      {{u"IMPORT_CERTIFICAT"_qs}, TModeProgramme::ImportCertificat},
      {{u"IMPORT_CERTIFICAT"_qs, u"/maj"_qs}, TModeProgramme::ImportCertificat},
      {{u"-maj"_qs}, TModeProgramme::MiseAJour},
      {{u"AdminDistance"_qs, u"/maj"_qs}, TModeProgramme::MiseAJour},
      {{u"INSTALLATION_ADMINADISTANCE"_qs, u"-maj"_qs}, TModeProgramme::MiseAJour},
      {{u"FERMETUREAPPSOEURS"_qs, u"-maj"_qs}, TModeProgramme::MiseAJour},
      {{u"-MAJ"_qs}, TModeProgramme::Console},
      {{u"INSTALLATION_ADMINADISTANCE"_qs}, TModeProgramme::InstallationAdminADistance},
      {{u"FERMETUREAPPSOEURS"_qs}, TModeProgramme::FermetureApplicationsSoeurs},
      {{u"FermetureAppSoeurs"_qs}, TModeProgramme::Console},
      // After "--" the parameters are not the program's own.
      {{u"--"_qs, u"-maj"_qs}, TModeProgramme::Console},
  };
  for (const Cas& c : cas) {
    // Index 0 is the program's path, so a row's first argument lands at index 1; the empty row has
    // nothing there.
    QStringList parametres = {u"/opt/AdminServeur"_qs};
    parametres += c.arguments;
    TLigneDeCommande::RemplacerParametres(parametres);
    EXPECT_EQ(ChoisirModeProgramme(TLigneDeCommande::ParamStr(1)), c.mode) << qPrintable(c.arguments.join(u' '));
  }
  // The replacement is static state that outlives the loop, and a later test would otherwise still
  // read the last row.
  TLigneDeCommande::RemplacerParametres(std::nullopt);
}

TEST(ChoixMode, NomDuMode) {
  // Console is reached without an argument, hence its empty name.
  EXPECT_EQ(NomModeProgramme(TModeProgramme::Console), QString());
  EXPECT_EQ(NomModeProgramme(TModeProgramme::MiseAJour), u"maj"_qs);
  EXPECT_EQ(NomModeProgramme(TModeProgramme::FermetureApplicationsSoeurs), u"FERMETUREAPPSOEURS"_qs);
}

}  // namespace
}  // namespace orvane
