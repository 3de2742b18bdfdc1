/*
 * Keeps one master HTTP client configuration in memory and in step with its settings file, the
 * machine's default proxy settings and the callers' copies. Callers on other threads change
 * FConfig under FSectionCritique and signal FEvenement; the loop in Execute wakes, steps the
 * treatments, and saves when the revision differs from the last one noted. A folder watch leads
 * the same loop to reload the file when its identity has moved, and time-outs drive the periodic
 * proxy check. The mutex is not recursive, so code that runs under it, edits and treatments
 * included, must not call back into methods that lock.
 */
#include "http/thread_config_clients_http.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/trace_simple.h"
#include "http/fichier_config_clients_http.h"
#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/inotify_dossier.h"

#include <cerrno>
#include <utility>

namespace orvane {

namespace {

// What the folder watch reports: files created, removed, renamed into
// place or rewritten, and attribute changes.
constexpr uint32_t kFiltreNotifications = plateforme::kNotificationNomFichier |
                                          plateforme::kNotificationDerniereEcriture |
                                          plateforme::kNotificationAttributs;

// Used for the errors the thread survives: the message goes to the trace and the caller carries
// on.
void TracerErreur(const QString& contexte, const QString& message) {
  TTraceSimple::Tracer(u"ClientsHttp"_qs, contexte + u" : "_qs + message, 1);
}

void VerifierNomServeur(const QString& nom) {
  if (nom.contains(u'/')) throw Exception(SNomServeurAvecBarreOblique);
}

}  // namespace

// ---- TThreadConfigClientsHttp

TThreadConfigClientsHttp::TThreadConfigClientsHttp(const QString& nomDossierFichierConfig, const QString& userAgent,
                                                   IReveilThread* reveil, TSourceCompteur source)
    : TOvThread(reveil, true),
      FEvenement(plateforme::CreerEvenement(false)),
      FNomDossierASurveiller(nomDossierFichierConfig),
      FSource(std::move(source)) {
  // The loop waits on this event and the edits signal it, so the object cannot exist without it.
  if (!FEvenement) throw ExceptionDerniereErreurSysteme(u"CreateEvent");
  // FConfig is changed without the lock because the thread is created suspended and no one else
  // holds the object yet. These defaults do not cause a write by themselves: the first load notes
  // the revision they led to as already written.
  FConfig.SetUserAgent(userAgent);
  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  FConfig.SetUtiliserVersionsTLSDuSysteme(restrictions.UtiliserVersionsTLSDuSysteme);
  FConfig.SetSansSupportTls1_3(restrictions.WinhttpSansSupportTls1_3);
  FConfig.AjouterExceptionProxiesConnue(u"127.0.0.1"_qs);
  FConfig.AjouterExceptionProxiesConnue(u"localhost"_qs);
  FConfig.AjouterExceptionProxiesConnue(u"<local>"_qs);
  FConfig.AjouterUrlTest(QString::fromUtf16(kUrlTestDefaut1));
  FConfig.AjouterUrlTest(QString::fromUtf16(kUrlTestDefaut2));
}

// The thread is joined here, while the members its loop uses still exist and the TerminatedSet
// override can still be reached.
TThreadConfigClientsHttp::~TThreadConfigClientsHttp() { ArreterEtAttendre(); }

// The flag is set before the signal, so the pass that the signal wakes finds it. The loop still
// goes on until the list of treatments is empty.
void TThreadConfigClientsHttp::DemanderArret() {
  {
    const std::lock_guard verrou(FSectionCritique);
    FArretDemande = true;
  }
  SignalerEvenement();
}

void TThreadConfigClientsHttp::TerminatedSet() {
  try {
    DemanderArret();
  } catch (const Exception& e) {
    // Asked from a destruction, which cannot raise: the loop sees the request at its next time-out.
    TracerErreur(u"Arrêt de la surveillance de la configuration HTTP"_qs, e.Message());
  }
}

// Takes no lock, which lets LireConfigProxySysteme and PurgerNomsServeursInvalides call it while
// they hold FSectionCritique.
void TThreadConfigClientsHttp::SignalerEvenement() {
  if (!plateforme::SignalerEvenement(FEvenement.Get())) throw ExceptionDerniereErreurSysteme(u"SetEvent");
}

// The list holds the treatment through an IPtr until TraiterEvenement finds it achieved or it
// raises. If the signal raises here, the treatment is already in the list and a later wake-up
// steps it.
void TThreadConfigClientsHttp::AjouterTraitement(ITraitementConfigClientsHttp* traitement) {
  {
    const std::lock_guard verrou(FSectionCritique);
    FTraitementsEnCours.append(IPtr<ITraitementConfigClientsHttp>(traitement));
  }
  SignalerEvenement();
}

int32_t TThreadConfigClientsHttp::RevisionDerniereEcriture() {
  const std::lock_guard verrou(FSectionCritique);
  return FRevisionDerniereEcriture;
}

int32_t TThreadConfigClientsHttp::NombreEcritures() {
  const std::lock_guard verrou(FSectionCritique);
  return FNombreEcritures;
}

int32_t TThreadConfigClientsHttp::NombreRelectures() {
  const std::lock_guard verrou(FSectionCritique);
  return FNombreRelectures;
}

// ---- Queries

bool TThreadConfigClientsHttp::VerifierChangementConfig(TypeConfigClientsHttp& config, bool verifierConfigSysteme) {
  const std::lock_guard verrou(FSectionCritique);
  // Read under the same lock and before the comparison, so a proxy change found now counts at
  // once. With copy and master both at revision 7, a change that moves the master to 8 makes this
  // call refresh the copy and answer true.
  if (verifierConfigSysteme) LireConfigProxySysteme();
  if (config.FRevision == FConfig.FRevision) return false;
  config = FConfig.Dupliquer();
  return true;
}

QStringList TThreadConfigClientsHttp::GetTabProxiesAvecInfoAuth() {
  const std::lock_guard verrou(FSectionCritique);
  // The list and then each string are detached, so the caller's result shares no buffer with the
  // record once the lock is released.
  QStringList copie = FConfig.GetTabProxiesAvecInfoAuth();
  copie.detach();
  for (QString& p : copie) p.detach();
  return copie;
}

bool TThreadConfigClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                                   uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) {
  // Although a query, the record's operation may move the revision. Comparing it before and after
  // tells whether there is something to save, and a plain lookup does not wake the loop.
  bool resultat = false;
  bool change = false;
  {
    const std::lock_guard verrou(FSectionCritique);
    const int32_t avant = FConfig.FRevision;
    resultat = FConfig.TryGetInfoAuthProxy(proxy, schemas, premierSchema, schemaRetenu, infoAuth);
    change = FConfig.FRevision != avant;
  }
  if (change) SignalerEvenement();
  return resultat;
}

// ---- Edits

bool TThreadConfigClientsHttp::Modifier(TypeConfigClientsHttp& config,
                                        const std::function<void(TypeConfigClientsHttp&)>& edition) {
  // The result tells whether the caller's copy was refreshed, not whether the edit was applied.
  // With the master at 6, a copy at 5 becomes 6 and the edit is dropped; a copy at 6 whose edit
  // moves the master to 7 becomes 7. Both answer true. False means the edit ran and left the
  // revision where it was.
  bool rafraichie = false;
  {
    const std::lock_guard verrou(FSectionCritique);
    // The revision plays the part of a version check: an edit chosen from an outdated view is not
    // laid over someone else's change. The caller looks at the refreshed copy and asks again if it
    // still wants the edit.
    if (config.FRevision != FConfig.FRevision) {
      // A stale copy: refreshed, the edit not applied.
      config = FConfig.Dupliquer();
      return true;
    }
    const int32_t avant = FConfig.FRevision;
    edition(FConfig);
    if (FConfig.FRevision != avant) {
      config = FConfig.Dupliquer();
      rafraichie = true;
    }
  }
  // Signalled outside the lock, so the woken loop does not run straight into it. When the revision
  // did not move, the pass finds nothing to write.
  SignalerEvenement();
  return rafraichie;
}

bool TThreadConfigClientsHttp::SetAnciennesVersionsTLS(bool anciennesVersionsTLS, TypeConfigClientsHttp& config) {
  // Capturing by reference is enough here and in the edits below: Modifier runs the edit before it
  // returns and does not keep it.
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetAnciennesVersionsTLS(anciennesVersionsTLS); });
}

bool TThreadConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre,
                                                   TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetGenreConfigProxy(genre); });
}

bool TThreadConfigClientsHttp::SetProxyHttpOrvane(const QString& proxy, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpOrvane(proxy); });
}

bool TThreadConfigClientsHttp::SetProxyHttpsOrvane(const QString& proxy, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpsOrvane(proxy); });
}

bool TThreadConfigClientsHttp::SetTabExceptionsProxiesOrvane(const QStringList& tabExceptions,
                                                             TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    // Detached so that the record receives a list buffer separate from the caller's.
    QStringList copie = tabExceptions;
    copie.detach();
    c.SetTabExceptionsProxiesOrvane(copie);
  });
}

bool TThreadConfigClientsHttp::SetUrlConfigProxies(const QString& url, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetUrlConfigProxies(url); });
}

bool TThreadConfigClientsHttp::AjouterProxyConnu(const QString& proxy, TypeConfigClientsHttp& config) {
  // Checked ahead of Modifier, so a bad name raises even when the copy is stale, and neither the
  // master nor the copy is touched.
  VerifierNomServeur(proxy);
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterProxyConnu(proxy); });
}

bool TThreadConfigClientsHttp::RenommerProxyConnu(const QString& avant, const QString& apres,
                                                  TypeConfigClientsHttp& config) {
  // Only the new name is checked, which leaves an old name holding "/" open to being renamed into
  // a valid one.
  VerifierNomServeur(apres);
  // Removal and insertion form one edit under one hold of the lock, so no other thread sees the
  // list between the two steps.
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerProxyConnu(avant);
    c.AjouterProxyConnu(apres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabProxiesConnus(const QStringList& tabProxies, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    // One edit for the whole list: a stale copy stops all the removals, not some of them, and the
    // loop is signalled once.
    for (const QString& p : tabProxies) c.SupprimerProxyConnu(p);
  });
}

bool TThreadConfigClientsHttp::AjouterExceptionProxiesConnue(const QString& exception, TypeConfigClientsHttp& config) {
  VerifierNomServeur(exception);
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterExceptionProxiesConnue(exception); });
}

bool TThreadConfigClientsHttp::RenommerExceptionProxiesConnue(const QString& avant, const QString& apres,
                                                              TypeConfigClientsHttp& config) {
  VerifierNomServeur(apres);
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerExceptionProxiesConnue(avant);
    c.AjouterExceptionProxiesConnue(apres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabExceptionsProxiesConnues(const QStringList& tabExceptions,
                                                                    TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    for (const QString& e : tabExceptions) c.SupprimerExceptionProxiesConnue(e);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlConfigProxiesConnue(const QString& url, TypeConfigClientsHttp& config) {
  // No server name check here or for the test addresses: a URL normally contains "/".
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterUrlConfigProxiesConnue(url); });
}

bool TThreadConfigClientsHttp::RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres,
                                                              TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlConfigProxiesConnue(avant);
    c.AjouterUrlConfigProxiesConnue(apres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlConfigProxiesConnues(const QStringList& tabUrl,
                                                                   TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    for (const QString& u : tabUrl) c.SupprimerUrlConfigProxiesConnue(u);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlTest(const QString& url, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterUrlTest(url); });
}

bool TThreadConfigClientsHttp::RenommerUrlTest(const QString& avant, const QString& apres,
                                               TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlTest(avant);
    c.AjouterUrlTest(apres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlTest(const QStringList& tabUrl, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    for (const QString& u : tabUrl) c.SupprimerUrlTest(u);
  });
}

bool TThreadConfigClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition,
                                                               TypeConfigClientsHttp& config) {
  // The proposition is duplicated inside the edit, so the record works on its own instance and a
  // stale copy costs no duplication.
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AppliquerPropositionModif(proposition.Dupliquer()); });
}

bool TThreadConfigClientsHttp::CopierConfigOrvaneVersConfigSysteme(TypeConfigClientsHttp& config) {
  {
    const std::lock_guard verrou(FSectionCritique);
    // With a stale copy the machine's settings are left alone and the copy is only refreshed. True
    // is answered either way, since the copy is replaced in both cases.
    if (config.FRevision == FConfig.FRevision) {
      // The order matters. Writing the machine's settings can raise, and it comes first so that
      // the master is still unchanged then. Reading them back gives the master the new system
      // proxies before the system kind is selected.
      TypeInfoProxyHttp::SetConfigProxyParDefaut(FConfig.ConstruireInfoProxyDeGenre(gcpConfigOrvane));
      LireConfigProxySysteme();
      FConfig.SetGenreConfigProxy(gcpConfigSysteme);
    }
    config = FConfig.Dupliquer();
  }
  SignalerEvenement();
  return true;
}

bool TThreadConfigClientsHttp::NotifierChangementConfigSystemeWin32(TypeConfigClientsHttp& config) {
  {
    const std::lock_guard verrou(FSectionCritique);
    // Moving the revision is the whole effect: the machine's settings are not read here. Each copy
    // taken earlier becomes stale, so its holder gets a refresh at its next check, and the loop
    // sees a revision to write.
    FConfig.IncRevision();
    config = FConfig.Dupliquer();
  }
  SignalerEvenement();
  return true;
}

// ---- Credentials

void TThreadConfigClientsHttp::SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth) {
  {
    const std::lock_guard verrou(FSectionCritique);
    // The record is given a duplicate of the credentials, not the caller's object.
    FConfig.SetInfoAuthProxy(proxy, infoAuth.Dupliquer());
  }
  SignalerEvenement();
}

void TThreadConfigClientsHttp::SupprimerInfoAuthDeProxies(const QStringList& tabProxies) {
  bool change = false;
  {
    const std::lock_guard verrou(FSectionCritique);
    // The revision is compared around the whole loop, so several removals lead to one signal, and
    // names that change nothing lead to none.
    const int32_t avant = FConfig.FRevision;
    for (const QString& p : tabProxies) FConfig.SupprimerInfoAuthDeProxy(p);
    change = FConfig.FRevision != avant;
  }
  if (change) SignalerEvenement();
}

// ---- Under the lock

void TThreadConfigClientsHttp::LireConfigProxySysteme() {
  // The caller must already hold FSectionCritique; locking again here would block the thread on
  // itself. FInfoProxyParDefautSysteme keeps the last value seen, so a periodic read that finds
  // the same settings leaves the revision alone and causes no write.
  const TypeInfoProxyHttp info = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  if (info == FInfoProxyParDefautSysteme) return;
  FInfoProxyParDefautSysteme = info;
  FConfig.AffecterInfoProxySysteme(info);
  SignalerEvenement();
}

void TThreadConfigClientsHttp::PurgerNomsServeursInvalides() {
  // Runs after ChargerDepuisFichier has noted the revision, so the clean-up itself gets saved. If
  // the load ends at 12 and a removal moves the revision to 13, 13 differs from the noted 12 and
  // the next pass writes the file.
  const int32_t avant = FConfig.FRevision;
  // The loops walk copies of the lists because the removals act on the record's own lists.
  const QStringList proxies = FConfig.FTabProxiesConnus;
  for (const QString& p : proxies)
    if (p.contains(u'/')) FConfig.SupprimerProxyConnu(p);
  const QStringList exceptions = FConfig.FTabExceptionsProxiesConnues;
  for (const QString& e : exceptions)
    if (e.contains(u'/')) FConfig.SupprimerExceptionProxiesConnue(e);
  if (FConfig.FRevision != avant) SignalerEvenement();
}

void TThreadConfigClientsHttp::ChargerDepuisFichier() {
  // The revision is noted whatever the reading raises: what was read is not
  // written back by itself.
  struct NoterRevision {
    TThreadConfigClientsHttp& t;
    // Being a destructor, this also runs when LireXml or the proxy read raises. The inner block
    // ends before the purge, which is what keeps the purge's changes out of the noted revision.
    ~NoterRevision() { t.FRevisionDerniereEcriture = t.FConfig.FRevision; }
  };
  {
    const NoterRevision noter{*this};
    // A document without a root leaves the configuration as it stands: at the first load, the
    // constructor's defaults.
    if (const TNoeudDom racine = FFichier->Racine()) FConfig.LireXml(racine);
    LireConfigProxySysteme();
  }
  PurgerNomsServeursInvalides();
}

// ---- The file's identity

void TThreadConfigClientsHttp::LireIdentiteFichier(plateforme::TypeAttributsFichier& identite) const {
  // Starts from blank attributes so that nothing of an earlier identity survives a failed read. A
  // file that cannot be read gets the type Autre, which makes its later appearance show as a
  // change.
  identite = plateforme::TypeAttributsFichier();
  if (!plateforme::LireAttributs(FNomDossierASurveiller + QString::fromUtf16(kNomFichierConfigClientsHttp), false,
                                 identite))
    identite.type = plateforme::TypeEntree::Autre;
}

bool TThreadConfigClientsHttp::IdentiteFichierChangee() {
  plateforme::TypeAttributsFichier identite;
  LireIdentiteFichier(identite);
  // Several attributes are compared because one alone can miss a rewrite: a file of the same size
  // and time, renamed into place, still shows by its inode.
  return identite.type != FIdentiteFichier.type ||
         identite.nanosecondesEcriture != FIdentiteFichier.nanosecondesEcriture ||
         identite.inode != FIdentiteFichier.inode || identite.peripherique != FIdentiteFichier.peripherique ||
         identite.taille != FIdentiteFichier.taille;
}

// Must follow each load and each save made by this thread; otherwise the next comparison would
// take the thread's own write for another program's.
void TThreadConfigClientsHttp::NoterIdentiteFichier() { LireIdentiteFichier(FIdentiteFichier); }

// ---- The loop

void TThreadConfigClientsHttp::SurModificationExterne(IPersistanceParametresApplicatifPartages* persistance) {
  // Read without the lock, so callers are not held up by the disk; the file object belongs to the
  // watcher thread. If this raises, the old identity stays noted and the next comparison finds the
  // change again. The caller must not hold FSectionCritique, which is taken below.
  persistance->Charger();
  // Noted after the reading: a damaged file that the reading set aside is
  // no change of another program's.
  NoterIdentiteFichier();
  {
    const std::lock_guard verrou(FSectionCritique);
    ChargerDepuisFichier();
    ++FNombreRelectures;
  }
  // Called once the lock is free, so whoever is woken can read the counters or take a copy without
  // waiting on this thread.
  ReveillerFinThread();
}

bool TThreadConfigClientsHttp::TraiterEvenement() {
  bool ecrire = false;
  bool arreter = false;
  QList<IPtr<ITraitementConfigClientsHttp>> traites;
  {
    const std::lock_guard verrou(FSectionCritique);
    // The loop walks a copy because achieved treatments are removed from the member list on the
    // way. The copy also keeps them alive until the lock has been released.
    traites = FTraitementsEnCours;
    for (const IPtr<ITraitementConfigClientsHttp>& t : std::as_const(traites)) {
      bool retirer = false;
      try {
        // Runs under the lock on the master itself, so a step holds up all callers while it lasts.
        t->Traiter(FConfig);
        retirer = t->GetAcheve();
      } catch (const Exception& e) {
        // A treatment that fails its step is dropped: the stop never waits for it.
        TracerErreur(u"Traitement de la configuration HTTP abandonné"_qs, e.Message());
        retirer = true;
      }
      if (retirer) FTraitementsEnCours.removeOne(t);
    }
    // Checked once, after all the treatments, so changes are grouped. If edits and treatments took
    // the revision from 20 to 23, the document is filled once and 23 is noted.
    if (FConfig.FRevision != FRevisionDerniereEcriture) {
      // Fills only the document in memory, which needs a steady FConfig and hence the lock. The
      // disk is reached further down, without it.
      FConfig.EcrireXml(FFichier->Racine());
      FRevisionDerniereEcriture = FConfig.FRevision;
      ecrire = true;
    }
    // Decided under the same lock as the write, but returned only at the end: a change present at
    // the last pass is still handled before the thread stops.
    arreter = FArretDemande && FTraitementsEnCours.isEmpty();
  }
  // The achieved treatments go outside the lock: a last release joins a worker.
  traites.clear();
  // The lock must be free here: the file object carries a handler that calls
  // SurModificationExterne, and that method takes the lock.
  if (ecrire) {
    if (IdentiteFichierChangee()) {
      // Rewritten by another program since it was read: its content wins.
      SurModificationExterne(FFichier.get());
    } else if (FFichier->Sauver()) {
      // Noted after the save, so the folder notification that this write sets off finds the same
      // identity and does not reload the file.
      NoterIdentiteFichier();
      {
        // Only the watcher thread changes this counter, but NombreEcritures reads it from other
        // threads.
        const std::lock_guard verrou(FSectionCritique);
        ++FNombreEcritures;
      }
      ReveillerFinThread();
    } else {
      TracerErreur(u"Configuration HTTP"_qs, u"enregistrement impossible"_qs);
    }
  }
  return arreter;
}

void TThreadConfigClientsHttp::TraiterNotificationDossier() {
  // The watch covers the whole folder, so a change to another file also leads here; comparing the
  // identity filters it out.
  if (IdentiteFichierChangee()) SurModificationExterne(FFichier.get());
}

void TThreadConfigClientsHttp::Execute() {
  // Declared before sortie, which holds a reference to it: locals are destroyed in reverse order,
  // so the handle still exists when the exit code closes it.
  plateforme::TypeHandleSysteme notification;
  // On the way out, whatever the cause: the file and its handler are
  // released on this thread, then the thread's singletons.
  struct Sortie {
    TThreadConfigClientsHttp& t;
    plateforme::TypeHandleSysteme& n;
    ~Sortie() {
      n.Reinitialiser();
      // The handler is taken off before the file is released because it holds a plain pointer to
      // this thread object. The test covers an exit before the file was opened.
      if (t.FFichier) t.FFichier->SetTraitementModification(nullptr);
      t.FFichier = nullptr;
      TClasseFinalisable::FinaliserTout(cfFinalisationThread);
    }
  } sortie{*this, notification};

  const QString chemin = FNomDossierASurveiller + QString::fromUtf16(kNomFichierConfigClientsHttp);
  FFichier = As<IPersistanceParametresApplicatifPartages>(OuvrirFichierConfigClientsHttp(chemin));
  const IPtr<ITraitementModifExternePersistanceApplicatif> traitement(
      Creer<TTraitementModifExterneConfigClientsHttp>(this));
  FFichier->SetTraitementModification(traitement.get());
  NoterIdentiteFichier();
  TypeInstantCompteur prochaineVerification = 0;
  {
    const std::lock_guard verrou(FSectionCritique);
    ChargerDepuisFichier();
    prochaineVerification = FSource() + kPeriodeConfigSystemeMs;
  }
  // Comes after the load, so an owner back from AttendreFinInitialisation finds the file's content
  // in the configuration. An exception raised above this point leaves Execute before the signal.
  SignalerFinInitialisation();

  notification.Reinitialiser(plateforme::OuvrirNotificationsDossier(FNomDossierASurveiller, kFiltreNotifications));
  // At the start a watch that cannot be opened ends the thread; inside the loop, a failed
  // reopening is tried again at the next time-out.
  if (!notification) throw ExceptionDerniereErreurSysteme(u"FindFirstChangeNotification");
  try {
    // A rewrite made after the identity was noted but before the watch was opened sends no
    // notification; this comparison finds it.
    TraiterNotificationDossier();
  } catch (const Exception& e) {
    TracerErreur(u"Relecture de la configuration HTTP"_qs, e.Message());
  }

  for (;;) {
    // Rebuilt at each turn because the watch may have been closed or reopened. Without a watch
    // only the first entry is waited on. The results 0 and 1 below are positions in this array, so
    // the order must stay.
    const int handles[] = {FEvenement.Get(), notification.Get()};
    const int resultat = plateforme::AttendreUnParmi(handles, notification ? 2 : 1, kPeriodeAttenteMs);
    if (resultat == 0) {
      // Placed before the pass and not after it, so that a signal raised by an edit while
      // TraiterEvenement runs is left for the next turn.
      plateforme::AttendreEvenement(FEvenement.Get(), true, 0);
      bool arreter = false;
      try {
        arreter = TraiterEvenement();
      } catch (const Exception& e) {
        TracerErreur(u"Configuration HTTP"_qs, e.Message());
        const std::lock_guard verrou(FSectionCritique);
        // The pass raised before it could return its answer, so the stop condition is worked out
        // again; a failing save therefore does not keep the thread from ending.
        arreter = FArretDemande && FTraitementsEnCours.isEmpty();
      }
      if (arreter) return;
    } else if (resultat == 1) {
      bool dossierDisparu = false;
      // The watch is resumed before the file is compared, so a change that arrives during the
      // reading is reported by a new notification.
      if (!plateforme::ReprendreNotificationsDossier(notification.Get(), dossierDisparu))
        throw ExceptionDerniereErreurSysteme(u"FindNextChangeNotification");
      // A folder removed sends nothing any more: the watch is opened again
      // at a later time-out.
      if (dossierDisparu) notification.Reinitialiser();
      try {
        TraiterNotificationDossier();
      } catch (const Exception& e) {
        TracerErreur(u"Relecture de la configuration HTTP"_qs, e.Message());
      }
    } else if (resultat == plateforme::kAttenteExpiree) {
      {
        // A stop whose signal was lost is seen here.
        const std::lock_guard verrou(FSectionCritique);
        if (FArretDemande && FTraitementsEnCours.isEmpty()) return;
      }
      try {
        const std::lock_guard verrou(FSectionCritique);
        // Looked at only on a time-out, so a run of events can push the check back. With a clock
        // at 120000, the next read falls at the first time-out from 170000 on.
        if (FSource() >= prochaineVerification) {
          // Set before the read, so a read that raises is tried again after a full period and not
          // at each time-out. Counting from the present time also keeps late checks from piling
          // up.
          prochaineVerification = FSource() + kPeriodeConfigSystemeMs;
          LireConfigProxySysteme();
        }
      } catch (const Exception& e) {
        TracerErreur(u"Configuration du proxy du système"_qs, e.Message());
      }
      if (!notification) {
        notification.Reinitialiser(
            plateforme::OuvrirNotificationsDossier(FNomDossierASurveiller, kFiltreNotifications));
        // Changes made while no watch was open sent nothing, so the identity is compared as soon
        // as the watch is back.
        if (notification) {
          try {
            TraiterNotificationDossier();
          } catch (const Exception& e) {
            TracerErreur(u"Relecture de la configuration HTTP"_qs, e.Message());
          }
        }
      }
    } else {
      // Leaves the loop for good; the Sortie object still releases the watch and the file on this
      // thread.
      throw ExceptionDerniereErreurSysteme(u"WaitForMultipleObjects");
    }
  }
}

// ---- TTraitementModifExterneConfigClientsHttp

TTraitementModifExterneConfigClientsHttp::TTraitementModifExterneConfigClientsHttp(TThreadConfigClientsHttp* thread)
    : TObjetInterfacable(true), FThread(thread) {}

void TTraitementModifExterneConfigClientsHttp::ModificationExterne(
    IPersistanceParametresApplicatifPartages* persistance, bool) {
  // The flag is ignored: a change noticed during a save is reloaded like one noticed at another
  // time. The call must come on the watcher thread, without its lock held.
  FThread->SurModificationExterne(persistance);
}

bool TTraitementModifExterneConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  // The handler interface is tried first, and the base class answers for the other identifiers.
  return RepondreInterfaces<ITraitementModifExternePersistanceApplicatif>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
