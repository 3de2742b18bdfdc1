/*
 * Maps the command line to a program mode and a mode back to its selecting text. Both directions
 * read the same constants, so the two stay in step when a text changes.
 */
#include "programme/choix_mode.h"

#include "foundation/values/ligne_de_commande.h"

namespace orvane {

namespace {

constexpr char16_t kConfigAdminWindows[] = u"CONFIG_ADMIN_WINDOWS";
constexpr char16_t kImportCertificat[] = u"IMPORT_CERTIFICAT";
constexpr char16_t kCommutateurMiseAJour[] = u"maj";
constexpr char16_t kInstallationAdminADistance[] = u"INSTALLATION_ADMINADISTANCE";
constexpr char16_t kFermetureApplicationsSoeurs[] = u"FERMETUREAPPSOEURS";

}  // namespace

TModeProgramme ChoisirModeProgramme(const QString& premierArgument) {
  if (premierArgument == kConfigAdminWindows) return TModeProgramme::ConfigAdminWindows;
  if (premierArgument == kImportCertificat) return TModeProgramme::ImportCertificat;
  // Asks the command line itself, not premierArgument, so its place in the order matters:
  // "INSTALLATION_ADMINADISTANCE" with the switch gives MiseAJour, while "CONFIG_ADMIN_WINDOWS"
  // with it has already returned ConfigAdminWindows.
  if (TLigneDeCommande::ParametrePresent(kCommutateurMiseAJour)) return TModeProgramme::MiseAJour;
  if (premierArgument == kInstallationAdminADistance) return TModeProgramme::InstallationAdminADistance;
  if (premierArgument == kFermetureApplicationsSoeurs) return TModeProgramme::FermetureApplicationsSoeurs;
  // An empty or unknown first argument ends here too, provided the switch is absent.
  return TModeProgramme::Console;
}

QString NomModeProgramme(TModeProgramme mode) {
  switch (mode) {
    case TModeProgramme::Console: return QString();
    case TModeProgramme::ConfigAdminWindows: return QString::fromUtf16(kConfigAdminWindows);
    case TModeProgramme::ImportCertificat: return QString::fromUtf16(kImportCertificat);
    case TModeProgramme::MiseAJour: return QString::fromUtf16(kCommutateurMiseAJour);
    case TModeProgramme::InstallationAdminADistance: return QString::fromUtf16(kInstallationAdminADistance);
    case TModeProgramme::FermetureApplicationsSoeurs: return QString::fromUtf16(kFermetureApplicationsSoeurs);
  }
  // Reached only by a value outside the enumerators, such as a cast integer; it then reads like
  // Console.
  return QString();
}

}  // namespace orvane
