// TThreadConfigClientsHttp: the thread that owns the master HTTP client
// configuration of the program. It loads it from "ConfigClientsHttp.xcfg"
// of the common folder, writes it back once per wake-up when it changed,
// reloads it when another program rewrites the file, follows the machine's
// default proxy configuration and steps the configuration treatments under
// its lock.
//
//   auto* t = new TThreadConfigClientsHttp(dossierCommun, userAgent);   // ends with "/"
//   t->Start();
//   t->AttendreFinInitialisation();          // raises what stopped the load
//   TypeConfigClientsHttp copie;
//   t->VerifierChangementConfig(copie, false);
//   if (!t->SetProxyHttpOrvane(u"proxy:3128"_qs, copie)) ...   // applied, copy unchanged
//   t->DemanderArret();
//   t->WaitFor();
//   t->Free();
//
// Every change goes through an edit that takes the caller's copy: a copy
// whose revision is not the master's is refreshed and the edit is not
// applied (true answered); otherwise the edit is applied and the copy
// refreshed when the revision moved. Copies never carry credentials. The
// operations may be called from any thread; Start, AttendreFinInitialisation,
// the wait for its end and destruction belong to the owner's thread.
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"
#include "foundation/systeme/thread_ov.h"
#include "http/config_clients_http.h"
#include "http/traitement_config_clients_http.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>

namespace orvane {

OV_TEXTE_RESSOURCE(SNomServeurAvecBarreOblique, "Un nom de serveur ne doit pas contenir le caractère \"/\"");

// The watcher's default test addresses: two large public sites over HTTPS.
inline constexpr char16_t kUrlTestDefaut1[] = u"https://www.wikipedia.org/";
inline constexpr char16_t kUrlTestDefaut2[] = u"https://www.debian.org/";

class TThreadConfigClientsHttp : public TOvThread {
 public:
  // The wait of the loop between two looks at the system check.
  static constexpr int64_t kPeriodeAttenteMs = 10'000;
  // The delay between two reads of the machine's default proxy configuration.
  static constexpr int64_t kPeriodeConfigSystemeMs = 50'000;

  // nomDossierFichierConfig ends with a path separator. Created suspended,
  // with the end-of-initialisation event; the defaults are set (user agent,
  // TLS flags of the platform, the known exceptions "127.0.0.1",
  // "localhost" and "<local>", two test addresses). Raises the system error
  // naming "CreateEvent" when the event cannot be made. reveil: whom the
  // wake-up hook wakes after a write or a reload (null: the main loop).
  TThreadConfigClientsHttp(const QString& nomDossierFichierConfig, const QString& userAgent,
                           IReveilThread* reveil = nullptr, TSourceCompteur source = SourceCompteurSysteme());
  ~TThreadConfigClientsHttp() override;

  // The thread leaves its loop once no treatment is in progress.
  void DemanderArret();
  // There is something to do; raises the system error naming "SetEvent".
  void SignalerEvenement();
  // Appends the treatment to the ones stepped at each wake-up, then signals.
  void AjouterTraitement(ITraitementConfigClientsHttp* traitement);

  // With verifierConfigSysteme, reads the machine's proxy configuration
  // first; then refreshes config when its revision is not the master's.
  bool VerifierChangementConfig(TypeConfigClientsHttp& config, bool verifierConfigSysteme);
  QStringList GetTabProxiesAvecInfoAuth();
  // The record's operation on the master; signals when the revision moved.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema, uint32_t& schemaRetenu,
                           TypeInfoAuthHttp& infoAuth);

  // Edits (see above). The names of proxies and exceptions added or
  // resulting from a rename must hold no "/": one that does raises
  // SNomServeurAvecBarreOblique before anything changes.
  bool SetAnciennesVersionsTLS(bool anciennesVersionsTLS, TypeConfigClientsHttp& config);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre, TypeConfigClientsHttp& config);
  bool SetProxyHttpOrvane(const QString& proxy, TypeConfigClientsHttp& config);
  bool SetProxyHttpsOrvane(const QString& proxy, TypeConfigClientsHttp& config);
  bool SetTabExceptionsProxiesOrvane(const QStringList& tabExceptions, TypeConfigClientsHttp& config);
  bool SetUrlConfigProxies(const QString& url, TypeConfigClientsHttp& config);
  bool AjouterProxyConnu(const QString& proxy, TypeConfigClientsHttp& config);
  // A removal then an insertion: a system proxy is kept, the new name added.
  bool RenommerProxyConnu(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabProxiesConnus(const QStringList& tabProxies, TypeConfigClientsHttp& config);
  bool AjouterExceptionProxiesConnue(const QString& exception, TypeConfigClientsHttp& config);
  bool RenommerExceptionProxiesConnue(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabExceptionsProxiesConnues(const QStringList& tabExceptions, TypeConfigClientsHttp& config);
  bool AjouterUrlConfigProxiesConnue(const QString& url, TypeConfigClientsHttp& config);
  bool RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabUrlConfigProxiesConnues(const QStringList& tabUrl, TypeConfigClientsHttp& config);
  bool AjouterUrlTest(const QString& url, TypeConfigClientsHttp& config);
  bool RenommerUrlTest(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabUrlTest(const QStringList& tabUrl, TypeConfigClientsHttp& config);
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition,
                                       TypeConfigClientsHttp& config);
  // The own proxies made the machine's default configuration (raises
  // EExceptionWinhttp when refused, nothing changed then), read back, and
  // the system kind chosen.
  bool CopierConfigOrvaneVersConfigSysteme(TypeConfigClientsHttp& config);
  // The machine's configuration changed: one revision, applied whatever
  // config's revision; config refreshed.
  bool NotifierChangementConfigSystemeWin32(TypeConfigClientsHttp& config);

  // Credentials, no copy involved.
  void SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth);
  void SupprimerInfoAuthDeProxies(const QStringList& tabProxies);

  // On the watcher thread: the file was changed by someone else; read again.
  void SurModificationExterne(IPersistanceParametresApplicatifPartages* persistance);

  // The revision last written to (or read from) the file (tests).
  int32_t RevisionDerniereEcriture();
  // The number of writes and of reloads of the file since the start (tests).
  int32_t NombreEcritures();
  int32_t NombreRelectures();

 protected:
  void Execute() override;
  // A stop asked by the owner's destruction stops the loop as DemanderArret does.
  void TerminatedSet() override;

 private:
  // Applies the edit under the lock when the copy is up to date.
  bool Modifier(TypeConfigClientsHttp& config, const std::function<void(TypeConfigClientsHttp&)>& edition);
  // Under the lock: the machine's configuration, applied when it changed.
  void LireConfigProxySysteme();
  // Under the lock: known proxies and exceptions holding "/" removed.
  void PurgerNomsServeursInvalides();
  // Under the lock: the record read from the file's document.
  void ChargerDepuisFichier();
  // One wake-up: every treatment stepped, the file written when the revision moved.
  bool TraiterEvenement();
  // The folder changed: the file reloaded when its identity moved.
  void TraiterNotificationDossier();
  void LireIdentiteFichier(plateforme::TypeAttributsFichier& identite) const;
  bool IdentiteFichierChangee();
  void NoterIdentiteFichier();

  TypeConfigClientsHttp FConfig;
  plateforme::TypeHandleSysteme FEvenement;
  const QString FNomDossierASurveiller;
  int32_t FRevisionDerniereEcriture = 0;
  QList<IPtr<ITraitementConfigClientsHttp>> FTraitementsEnCours;
  TypeInfoProxyHttp FInfoProxyParDefautSysteme;
  std::mutex FSectionCritique;
  bool FArretDemande = false;
  int32_t FNombreEcritures = 0;
  int32_t FNombreRelectures = 0;

  // Touched by the watcher thread only.
  IPtr<IPersistanceParametresApplicatifPartages> FFichier;
  plateforme::TypeAttributsFichier FIdentiteFichier;
  TSourceCompteur FSource;
};

// Forwards the settings file's news of an outside change to the watcher.
class TTraitementModifExterneConfigClientsHttp : public TObjetInterfacable,
                                                 public ITraitementModifExternePersistanceApplicatif {
 public:
  explicit TTraitementModifExterneConfigClientsHttp(TThreadConfigClientsHttp* thread);
  void ModificationExterne(IPersistanceParametresApplicatifPartages* persistance, bool pendantSauvegarde) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadConfigClientsHttp* FThread;
};

}  // namespace orvane
