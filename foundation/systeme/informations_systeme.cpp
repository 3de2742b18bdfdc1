#include "foundation/systeme/informations_systeme.h"

#include "foundation/base/format.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <QStringList>
#include <QSysInfo>

#include <optional>

namespace orvane {

namespace {

// The restriction flags of this system, one decision per feature: set only
// where nothing stands in for the Windows feature.
TypeRestrictionsApiWindows RestrictionsDeCeSysteme() {
  TypeRestrictionsApiWindows r;
  r.Definies = true;
  // Texts are escaped in UTF-8 (Qt).
  r.UrlEscapeAnsi = false;
  // The UI languages come from the regional settings (QLocale).
  r.SansPreferencesLinguistiquesSysteme = false;
  r.SansPreferencesLinguistiquesUtilisateur = false;
  r.SansPreferencesLinguistiquesProcessus = false;
  // libcurl and OpenSSL 3: the TLS versions are chosen by the program, 1.3 included.
  r.UtiliserVersionsTLSDuSysteme = false;
  r.WinhttpSansSupportTls1_3 = false;
  // Proxies are always set explicitly.
  r.ParamProxyWinhttpSelonPlateforme = false;
  // The user agent says which system the console runs on.
  r.InformationsComplementairesUserAgent = u"Linux"_qs;
  // The skinned look is drawn by the program's own style.
  r.SansThemeZoneNCFenetres = false;
  // No taskbar progress or overlay interface.
  r.SansSupportITaskBarList234 = true;
  // The HTTP server configuration has its own store.
  r.SansSupportHttpApi = false;
  r.SansSupportSni = false;
  r.SansSupportDragImageList = false;
  r.ServicesSansConsole = false;
  r.TactilePartiel = false;
  // Images are scaled by QPainter, text checked by Hunspell.
  r.BitmapScalerNonSupporte = false;
  r.SpellCheckerFactoryNonRecense = false;
  r.SpellCheckerFactoryErreurCOM = false;
  // Cryptography, certificates and PFX files through OpenSSL 3.
  r.SansSupportPseudoHandlesBCrypt = false;
  r.SansBCryptHash = false;
  r.SansSupportCngOuverturePfx = false;
  r.SansSupportPropEtenduesOuverturePfx = false;
  r.SansSupportCertificatEcc = false;
  r.SansSupportCertificatClientHttp = false;
  r.PeutCorrigerVersionWindows = false;
  // Drawing through QPainter; files opened by the desktop's own handler.
  r.SansGDIPlus = false;
  r.OuvertureFichierAvecWineBrowser = false;
  return r;
}

TypeRestrictionsApiWindows& Restrictions() {
  static TypeRestrictionsApiWindows restrictions;
  return restrictions;
}

QString Architecture() {
  const QString cpu = QSysInfo::currentCpuArchitecture();
  uint32_t code = 0xFFFF;
  if (cpu == u"x86_64") return u"PROCESSOR_ARCHITECTURE_AMD64"_qs;
  if (cpu == u"i386") return u"PROCESSOR_ARCHITECTURE_INTEL"_qs;
  if (cpu == u"ia64") return u"PROCESSOR_ARCHITECTURE_IA64"_qs;
  if (cpu == u"arm64") code = 12;
  if (cpu == u"arm") code = 5;
  return Format(u"%.8x", {code});
}

TypeInfoOS Remplir() {
  TypeInfoOS infos;
  const QStringList numeros = QSysInfo::kernelVersion().section(u'-', 0, 0).split(u'.');
  if (numeros.isEmpty() || numeros[0].isEmpty()) return infos;
  QStringList version;
  for (int i = 0; i < 3; ++i) version.append(QString::number(i < numeros.size() ? numeros[i].toUInt() : 0));
  infos.Version = version.join(u'.');
  infos.ProductType = u"VER_NT_WORKSTATION"_qs;
  infos.ProcesseurArchitecture = Architecture();
  infos.InformationsComplementaires = RestrictionsApiWindows().InformationsComplementairesUserAgent;
  return infos;
}

}  // namespace

void DeterminerRestrictionsApiWindows() {
  if (Restrictions().Definies) return;
  Restrictions() = RestrictionsDeCeSysteme();
}

TypeRestrictionsApiWindows& RestrictionsApiWindows() {
  DeterminerRestrictionsApiWindows();
  return Restrictions();
}

TypeInfoOS InfosOS() {
  static std::optional<TypeInfoOS> infos;
  if (!infos) infos = Remplir();
  return *infos;
}

QString NomUtilisateur(TypeFormatNomUtilisateur format) {
  QString nom;
  if (format == NameSamCompatible) {
    QString machine;
    if (plateforme::NomMachine(machine) && plateforme::NomConnexion(nom)) return machine + u'\\' + nom;
  } else if (format == NameDisplay) {
    if (plateforme::NomCompletUtilisateur(nom)) return nom;
  }
  return plateforme::NomConnexion(nom) ? nom : QString();
}

uint32_t SessionDuProcessus() {
  uint32_t session = 0;
  if (!plateforme::SessionConnexion(session)) throw ExceptionDerniereErreurSysteme(u"ProcessIdToSessionId");
  return session;
}

bool EstMembreAdministrateurs() { return plateforme::EstSuperUtilisateur(); }

}  // namespace orvane
