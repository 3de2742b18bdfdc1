// Which mode the program runs, chosen from its command line; the first test
// that matches wins, arguments compared exactly (case matters):
//   1. first argument "CONFIG_ADMIN_WINDOWS": the configuration mode;
//   2. first argument "IMPORT_CERTIFICAT": the certificate import;
//   3. the switch "maj" anywhere: the update mode;
//   4. first argument "INSTALLATION_ADMINADISTANCE": the installation of
//      remote administration;
//   5. first argument "FERMETUREAPPSOEURS": the closing of sibling instances;
//   6. otherwise the console.
//
//   switch (ChoisirModeProgramme(TLigneDeCommande::ParamStr(1))) { ... }
#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

enum class TModeProgramme : uint8_t {
  Console,
  ConfigAdminWindows,
  ImportCertificat,
  MiseAJour,
  InstallationAdminADistance,
  FermetureApplicationsSoeurs,
};

// The mode for the first argument; the switch "maj" is looked for among the
// program's parameters (TLigneDeCommande).
TModeProgramme ChoisirModeProgramme(const QString& premierArgument);
// The first argument or the switch that selects the mode ("maj" for the
// update mode); empty for the console.
QString NomModeProgramme(TModeProgramme mode);

}  // namespace orvane
