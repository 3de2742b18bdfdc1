/*
 * Carries requests for the administrator configuration to a replaceable launcher. The service
 * functions build a parameter block and pass it to LancerConfigAdminWindows, which calls whatever
 * launcher is installed. LancerConfigAdminWindowsEleve, which has the launcher's signature, tries
 * a separate elevated process and falls back to opening the configuration in this one. The
 * launcher and the local opening are process-wide values that start empty, so they must be
 * installed before requests can have an effect.
 */
#include "application/config_systeme/lancement_config_admin_windows.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace orvane {

namespace {

// pkexec: the user dismissed or was refused the authentication (126), or
// pkexec itself failed (127).
constexpr uint32_t kCodeElevationRefusee = 126;
constexpr uint32_t kCodeElevationImpossible = 127;

TLanceurConfigAdminWindows& Lanceur() {
  static TLanceurConfigAdminWindows lanceur;
  return lanceur;
}

TOuvertureLocaleConfigAdminWindows& OuvertureLocale() {
  static TOuvertureLocaleConfigAdminWindows ouverture;
  return ouverture;
}

IPtr<IAttente> AttenteEnregistree() {
  IPtr<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  return attente;
}

}  // namespace

// The previous launcher is handed back, so a caller that replaces it for a while can reinstall it
// afterwards.
TLanceurConfigAdminWindows InstallerLanceurConfigAdminWindows(TLanceurConfigAdminWindows lanceur) {
  return std::exchange(Lanceur(), std::move(lanceur));
}

// The answer tells only whether a launcher was called; the launcher returns nothing, so its
// outcome is not reported here.
bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows& parametres) {
  if (!Lanceur()) return false;
  Lanceur()(parametres);
  return true;
}

QStringList ArgumentsElevationConfigAdminWindows(const QString& executable,
                                                 const TypeParamConfigAdminWindows& parametres) {
  // pkexec takes the program to run as its first argument and passes the rest on to it, so this
  // order matters.
  return {executable, QString::fromUtf16(kArgumentConfigAdminWindows), EncoderParamConfigAdminWindows(parametres)};
}

TOuvertureLocaleConfigAdminWindows InstallerOuvertureLocaleConfigAdminWindows(TOuvertureLocaleConfigAdminWindows o) {
  return std::exchange(OuvertureLocale(), std::move(o));
}

QString ProgrammeEleve() {
  const QString autre = qEnvironmentVariable("OV_PROGRAMME_ELEVATION");
  return autre.isEmpty() ? QString::fromUtf16(kProgrammeEleve) : autre;
}

// The checks run in order and the first obstacle gives the message. An administrator gets an empty
// text before pkexec is even looked for, so empty does not by itself mean that pkexec is present.
QString ElevationIndisponible() {
  if (EstMembreAdministrateurs()) return QString();
  if (QStandardPaths::findExecutable(QString::fromUtf16(kProgrammeElevation)).isEmpty())
    return SElevationSansPkexec.Charger();
  const QString programme = ProgrammeEleve();
  if (!QFileInfo(programme).isExecutable()) return Format(SElevationSansProgramme, {programme});
  // A copy named by the tests runs without the rule.
  if (qEnvironmentVariableIsEmpty("OV_PROGRAMME_ELEVATION") && !QFileInfo::exists(QString::fromUtf16(kRegleElevation)))
    return Format(SElevationSansRegle, {QString::fromUtf16(kRegleElevation)});
  return QString();
}

bool LancerProcessusConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                                            uint32_t& codeSortie) {
  // On this return codeSortie keeps the caller's value; it is reset only when a launch is
  // attempted.
  if (!ElevationIndisponible().isEmpty()) return false;
  const QStringList arguments = ArgumentsElevationConfigAdminWindows(ProgrammeEleve(), parametres);
  codeSortie = 0;
  if (!LancerProcessusEtAttendre(QString::fromUtf16(kProgrammeElevation), arguments, QString(), u"open"_qs, true,
                                 kAffichageNormal, false, nullptr, codeSortie, attente, 0))
    return false;
  // Any other code counts as a run, even a failure of the program itself: 1 answers true, 126
  // answers false, and codeSortie holds the code in both cases.
  return codeSortie != kCodeElevationRefusee && codeSortie != kCodeElevationImpossible;
}

void LancerConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& parametres) {
  // Kept in a local for the whole call, since both ways of opening receive only the raw pointer.
  const IPtr<IAttente> attente = AttenteEnregistree();
  uint32_t code = 0;
  // Administrator rights are tested here because ElevationIndisponible also answers empty for an
  // administrator, who would otherwise be sent through pkexec. The exit code is not used further:
  // a completed run ends the call, whatever its code.
  if (!EstMembreAdministrateurs() && LancerProcessusConfigAdminWindowsEleve(parametres, attente.get(), code)) return;
  if (OuvertureLocale()) OuvertureLocale()(parametres, attente.get());
}

namespace {

TypeParamConfigAdminWindows ParamService(TypeGenreActionServiceWindows action, TypeParamGestionServiceWindows service,
                                         bool silencieux, bool sansMessageReussite) {
  // Tested before service is moved from below. Only the two creation actions need a program; the
  // others may leave it empty.
  if (service.Executable.isEmpty() && (action == GASW_Creation || action == GASW_CreationDemarrage))
    throw Exception(SCheminExecutableServiceNonRenseigne);
  TypeParamConfigAdminWindows p;
  p.Titre = SGestionServicesWindows.Charger();
  p.ModeSilencieux = silencieux;
  p.SansMessageReussite = sansMessageReussite;
  p.ServiceWindows = std::move(service);
  // Set after the move, which replaces the whole ServiceWindows block and would overwrite an
  // action set earlier.
  p.ServiceWindows.Action = action;
  p.ServiceWindows.CritereTitre.clear();
  return p;
}

TypeParamConfigAdminWindows ParamServiceNomme(TypeGenreActionServiceWindows action, const QString& identifiant,
                                              bool silencieux, bool sansMessageReussite) {
  // Only the identifier is filled in, which suits deleting, starting and stopping; a creation
  // action would raise in ParamService for want of a program.
  TypeParamGestionServiceWindows service;
  service.Identifiant = identifiant;
  return ParamService(action, std::move(service), silencieux, sansMessageReussite);
}

}  // namespace

TypeParamConfigAdminWindows ParamGestionServiceWindows(TypeGenreActionServiceWindows action,
                                                       IParametresServicesNT* service, const QString& nomApplication,
                                                       bool silencieux, bool sansMessageReussite) {
  TypeParamGestionServiceWindows s;
  s.NomApplication = nomApplication;
  // service must not be null: it is read without a test.
  s.Identifiant = service->GetIdentifiant();
  s.Titre = service->GetTitre();
  s.Description = service->GetDescription();
  s.Executable = service->GetExecutable();
  s.LigneDeCommande = service->GetParametresLigneDeCommande();
  s.Dependances = service->GetDependances();
  return ParamService(action, std::move(s), silencieux, sansMessageReussite);
}

void GererServiceWindows(TypeGenreActionServiceWindows action, IParametresServicesNT* service,
                         const QString& nomApplication, bool silencieux, bool sansMessageReussite) {
  // The parameters are built before the launcher is looked up, so a creation without a program
  // raises even when no launcher is installed.
  LancerConfigAdminWindows(
      ParamGestionServiceWindows(action, service, nomApplication, silencieux, sansMessageReussite));
}

void CreerServiceWindows(IParametresServicesNT* service, const QString& nomApplication, bool silencieux,
                         bool sansMessageReussite, bool demarrer) {
  // Creating and starting travel as one combined action, so the launcher is called once rather
  // than twice.
  GererServiceWindows(demarrer ? GASW_CreationDemarrage : GASW_Creation, service, nomApplication, silencieux,
                      sansMessageReussite);
}

void SupprimerServiceWindows(const QString& identifiant, bool silencieux, bool sansMessageReussite) {
  LancerConfigAdminWindows(ParamServiceNomme(GASW_Suppression, identifiant, silencieux, sansMessageReussite));
}

void DemarrerServiceWindows(const QString& identifiant, bool silencieux, bool sansMessageReussite) {
  LancerConfigAdminWindows(ParamServiceNomme(GASW_Demarrage, identifiant, silencieux, sansMessageReussite));
}

void ArreterServiceWindows(const QString& identifiant, bool silencieux, bool sansMessageReussite) {
  // As with deletion and starting, the launcher's absence is not signalled to the caller.
  LancerConfigAdminWindows(ParamServiceNomme(GASW_Arret, identifiant, silencieux, sansMessageReussite));
}

}  // namespace orvane
