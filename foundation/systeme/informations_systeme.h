// What the system needs to know about the machine it runs on: which
// Windows features the other subsystems must not rely on
// (TypeRestrictionsApiWindows), a description of the system for the HTTP
// client's user agent (TypeInfoOS), and the current user, session and
// administrator rights.
//
// On this system the restriction flags are fixed values, decided once in
// informations_systeme.cpp: a flag is set only where the platform layer has
// no counterpart at all for the feature.
//
//   DeterminerRestrictionsApiWindows();                // at start-up
//   if (RestrictionsApiWindows().SansSupportITaskBarList234) ...
//
// The two records are filled once, at start-up on the main thread, before
// other threads exist; afterwards they are only read.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

struct TypeRestrictionsApiWindows {
  bool Definies = false;
  bool UrlEscapeAnsi = false;
  bool SansPreferencesLinguistiquesSysteme = false;
  bool SansPreferencesLinguistiquesUtilisateur = false;
  bool SansPreferencesLinguistiquesProcessus = false;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool WinhttpSansSupportTls1_3 = false;
  bool ParamProxyWinhttpSelonPlateforme = false;
  QString InformationsComplementairesUserAgent;
  bool SansThemeZoneNCFenetres = false;
  bool SansSupportITaskBarList234 = false;
  bool SansSupportHttpApi = false;
  bool SansSupportSni = false;
  bool SansSupportDragImageList = false;
  bool ServicesSansConsole = false;
  bool TactilePartiel = false;
  bool BitmapScalerNonSupporte = false;
  bool SpellCheckerFactoryNonRecense = false;
  bool SpellCheckerFactoryErreurCOM = false;
  bool SansSupportPseudoHandlesBCrypt = false;
  bool SansBCryptHash = false;
  bool SansSupportCngOuverturePfx = false;
  bool SansSupportPropEtenduesOuverturePfx = false;
  bool SansSupportCertificatEcc = false;
  bool SansSupportCertificatClientHttp = false;
  bool PeutCorrigerVersionWindows = false;
  bool SansGDIPlus = false;
  bool OuvertureFichierAvecWineBrowser = false;
};

// Fills the process-wide record on the first call; later calls change nothing.
void DeterminerRestrictionsApiWindows();
// The process-wide record (filled first when it is not yet). The
// spell-checking editor may set SpellCheckerFactoryErreurCOM in it.
TypeRestrictionsApiWindows& RestrictionsApiWindows();

struct TypeInfoOS {
  // The kernel's major, minor and patch numbers, separated by full stops.
  QString Version;
  QString ServicePack;
  // "VER_NT_WORKSTATION" here.
  QString ProductType;
  // "PROCESSOR_ARCHITECTURE_AMD64", "PROCESSOR_ARCHITECTURE_INTEL",
  // "PROCESSOR_ARCHITECTURE_IA64", or the code in 8 hexadecimal digits.
  QString ProcesseurArchitecture;
  // The restriction record's InformationsComplementairesUserAgent.
  QString InformationsComplementaires;
};

// A copy of the process-wide record, filled on the first call.
TypeInfoOS InfosOS();

// Name formats of the account (the Windows extended formats).
enum TypeFormatNomUtilisateur : int32_t {
  NameUnknown = 0,
  NameFullyQualifiedDN = 1,
  NameSamCompatible = 2,
  NameDisplay = 3,
  NameUniqueId = 6,
  NameCanonical = 7,
  NameUserPrincipal = 8,
  NameCanonicalEx = 9,
  NameServicePrincipal = 10,
  NameDnsDomain = 12,
  NameGivenName = 13,
  NameSurname = 14,
};

// The current user's name in the format ("MACHINE\nom" for
// NameSamCompatible, the account's full name for NameDisplay); the plain
// login name for a format this system cannot give; empty when neither can
// be read.
QString NomUtilisateur(TypeFormatNomUtilisateur format);
// The login session of the process (0: none); a failure raises the
// system-error exception naming "ProcessIdToSessionId".
uint32_t SessionDuProcessus();
// True when the process runs with the administrator's rights (root).
bool EstMembreAdministrateurs();

}  // namespace orvane
