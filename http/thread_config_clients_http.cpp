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

void TracerErreur(const QString& contexte, const QString& message) {
  TTraceSimple::Tracer(u"ClientsHttp"_qs, contexte + u" : "_qs + message, 1);
}

void VerifierNomServeur(const QString& ANom) {
  if (ANom.contains(u'/')) throw Exception(SNomServeurAvecBarreOblique);
}

}  // namespace

// ---- TThreadConfigClientsHttp

TThreadConfigClientsHttp::TThreadConfigClientsHttp(const QString& ANomDossierFichierConfig, const QString& AUserAgent,
                                                   IReveilThread* AReveil, TSourceCompteur ASource)
    : TOvThread(AReveil, true),
      FEvenement(plateforme::CreerEvenement(false)),
      FNomDossierASurveiller(ANomDossierFichierConfig),
      FSource(std::move(ASource)) {
  if (!FEvenement) throw ExceptionDerniereErreurSysteme(u"CreateEvent");
  FConfig.SetUserAgent(AUserAgent);
  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  FConfig.SetUtiliserVersionsTLSDuSysteme(restrictions.UtiliserVersionsTLSDuSysteme);
  FConfig.SetSansSupportTls1_3(restrictions.WinhttpSansSupportTls1_3);
  FConfig.AjouterExceptionProxiesConnue(u"127.0.0.1"_qs);
  FConfig.AjouterExceptionProxiesConnue(u"localhost"_qs);
  FConfig.AjouterExceptionProxiesConnue(u"<local>"_qs);
  FConfig.AjouterUrlTest(QString::fromUtf16(kUrlTestDefaut1));
  FConfig.AjouterUrlTest(QString::fromUtf16(kUrlTestDefaut2));
}

TThreadConfigClientsHttp::~TThreadConfigClientsHttp() { ArreterEtAttendre(); }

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

void TThreadConfigClientsHttp::SignalerEvenement() {
  if (!plateforme::SignalerEvenement(FEvenement.Get())) throw ExceptionDerniereErreurSysteme(u"SetEvent");
}

void TThreadConfigClientsHttp::AjouterTraitement(ITraitementConfigClientsHttp* ATraitement) {
  {
    const std::lock_guard verrou(FSectionCritique);
    FTraitementsEnCours.append(IPtr<ITraitementConfigClientsHttp>(ATraitement));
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

bool TThreadConfigClientsHttp::VerifierChangementConfig(TypeConfigClientsHttp& AConfig, bool AVerifierConfigSysteme) {
  const std::lock_guard verrou(FSectionCritique);
  if (AVerifierConfigSysteme) LireConfigProxySysteme();
  if (AConfig.FRevision == FConfig.FRevision) return false;
  AConfig = FConfig.Dupliquer();
  return true;
}

QStringList TThreadConfigClientsHttp::GetTabProxiesAvecInfoAuth() {
  const std::lock_guard verrou(FSectionCritique);
  QStringList copie = FConfig.GetTabProxiesAvecInfoAuth();
  copie.detach();
  for (QString& p : copie) p.detach();
  return copie;
}

bool TThreadConfigClientsHttp::TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                   uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth) {
  bool resultat = false;
  bool change = false;
  {
    const std::lock_guard verrou(FSectionCritique);
    const int32_t avant = FConfig.FRevision;
    resultat = FConfig.TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, ASchemaRetenu, AInfoAuth);
    change = FConfig.FRevision != avant;
  }
  if (change) SignalerEvenement();
  return resultat;
}

// ---- Edits

bool TThreadConfigClientsHttp::Modifier(TypeConfigClientsHttp& AConfig,
                                        const std::function<void(TypeConfigClientsHttp&)>& AEdition) {
  bool rafraichie = false;
  {
    const std::lock_guard verrou(FSectionCritique);
    if (AConfig.FRevision != FConfig.FRevision) {
      // A stale copy: refreshed, the edit not applied.
      AConfig = FConfig.Dupliquer();
      return true;
    }
    const int32_t avant = FConfig.FRevision;
    AEdition(FConfig);
    if (FConfig.FRevision != avant) {
      AConfig = FConfig.Dupliquer();
      rafraichie = true;
    }
  }
  SignalerEvenement();
  return rafraichie;
}

bool TThreadConfigClientsHttp::SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetAnciennesVersionsTLS(AAnciennesVersionsTLS); });
}

bool TThreadConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre,
                                                   TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetGenreConfigProxy(AGenre); });
}

bool TThreadConfigClientsHttp::SetProxyHttpOrvane(const QString& AProxy, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpOrvane(AProxy); });
}

bool TThreadConfigClientsHttp::SetProxyHttpsOrvane(const QString& AProxy, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpsOrvane(AProxy); });
}

bool TThreadConfigClientsHttp::SetTabExceptionsProxiesOrvane(const QStringList& ATabExceptions,
                                                             TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    QStringList copie = ATabExceptions;
    copie.detach();
    c.SetTabExceptionsProxiesOrvane(copie);
  });
}

bool TThreadConfigClientsHttp::SetUrlConfigProxies(const QString& AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetUrlConfigProxies(AUrl); });
}

bool TThreadConfigClientsHttp::AjouterProxyConnu(const QString& AProxy, TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AProxy);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterProxyConnu(AProxy); });
}

bool TThreadConfigClientsHttp::RenommerProxyConnu(const QString& AAvant, const QString& AApres,
                                                  TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AApres);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerProxyConnu(AAvant);
    c.AjouterProxyConnu(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabProxiesConnus(const QStringList& ATabProxies,
                                                         TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const QString& p : ATabProxies) c.SupprimerProxyConnu(p);
  });
}

bool TThreadConfigClientsHttp::AjouterExceptionProxiesConnue(const QString& AException,
                                                             TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AException);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterExceptionProxiesConnue(AException); });
}

bool TThreadConfigClientsHttp::RenommerExceptionProxiesConnue(const QString& AAvant, const QString& AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AApres);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerExceptionProxiesConnue(AAvant);
    c.AjouterExceptionProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabExceptionsProxiesConnues(const QStringList& ATabExceptions,
                                                                    TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const QString& e : ATabExceptions) c.SupprimerExceptionProxiesConnue(e);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlConfigProxiesConnue(const QString& AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterUrlConfigProxiesConnue(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlConfigProxiesConnue(const QString& AAvant, const QString& AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlConfigProxiesConnue(AAvant);
    c.AjouterUrlConfigProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlConfigProxiesConnues(const QStringList& ATabUrl,
                                                                   TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const QString& u : ATabUrl) c.SupprimerUrlConfigProxiesConnue(u);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlTest(const QString& AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterUrlTest(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlTest(const QString& AAvant, const QString& AApres,
                                               TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlTest(AAvant);
    c.AjouterUrlTest(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlTest(const QStringList& ATabUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const QString& u : ATabUrl) c.SupprimerUrlTest(u);
  });
}

bool TThreadConfigClientsHttp::AppliquerPropositionModifConfig(
    const TypePropositionModifConfigClientsHttp& AProposition, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AppliquerPropositionModif(AProposition.Dupliquer()); });
}

bool TThreadConfigClientsHttp::CopierConfigOrvaneVersConfigSysteme(TypeConfigClientsHttp& AConfig) {
  {
    const std::lock_guard verrou(FSectionCritique);
    if (AConfig.FRevision == FConfig.FRevision) {
      TypeInfoProxyHttp::SetConfigProxyParDefaut(FConfig.ConstruireInfoProxyDeGenre(gcpConfigOrvane));
      LireConfigProxySysteme();
      FConfig.SetGenreConfigProxy(gcpConfigSysteme);
    }
    AConfig = FConfig.Dupliquer();
  }
  SignalerEvenement();
  return true;
}

bool TThreadConfigClientsHttp::NotifierChangementConfigSystemeWin32(TypeConfigClientsHttp& AConfig) {
  {
    const std::lock_guard verrou(FSectionCritique);
    FConfig.IncRevision();
    AConfig = FConfig.Dupliquer();
  }
  SignalerEvenement();
  return true;
}

// ---- Credentials

void TThreadConfigClientsHttp::SetInfoAuthProxy(const QString& AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  {
    const std::lock_guard verrou(FSectionCritique);
    FConfig.SetInfoAuthProxy(AProxy, AInfoAuth.Dupliquer());
  }
  SignalerEvenement();
}

void TThreadConfigClientsHttp::SupprimerInfoAuthDeProxies(const QStringList& ATabProxies) {
  bool change = false;
  {
    const std::lock_guard verrou(FSectionCritique);
    const int32_t avant = FConfig.FRevision;
    for (const QString& p : ATabProxies) FConfig.SupprimerInfoAuthDeProxy(p);
    change = FConfig.FRevision != avant;
  }
  if (change) SignalerEvenement();
}

// ---- Under the lock

void TThreadConfigClientsHttp::LireConfigProxySysteme() {
  const TypeInfoProxyHttp info = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  if (info == FInfoProxyParDefautSysteme) return;
  FInfoProxyParDefautSysteme = info;
  FConfig.AffecterInfoProxySysteme(info);
  SignalerEvenement();
}

void TThreadConfigClientsHttp::PurgerNomsServeursInvalides() {
  const int32_t avant = FConfig.FRevision;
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
    ~NoterRevision() { t.FRevisionDerniereEcriture = t.FConfig.FRevision; }
  };
  {
    const NoterRevision noter{*this};
    if (const TNoeudDom racine = FFichier->Racine()) FConfig.LireXml(racine);
    LireConfigProxySysteme();
  }
  PurgerNomsServeursInvalides();
}

// ---- The file's identity

void TThreadConfigClientsHttp::LireIdentiteFichier(plateforme::TypeAttributsFichier& AIdentite) const {
  AIdentite = plateforme::TypeAttributsFichier();
  if (!plateforme::LireAttributs(FNomDossierASurveiller + QString::fromUtf16(kNomFichierConfigClientsHttp), false,
                                 AIdentite))
    AIdentite.type = plateforme::TypeEntree::Autre;
}

bool TThreadConfigClientsHttp::IdentiteFichierChangee() {
  plateforme::TypeAttributsFichier identite;
  LireIdentiteFichier(identite);
  return identite.type != FIdentiteFichier.type ||
         identite.nanosecondesEcriture != FIdentiteFichier.nanosecondesEcriture ||
         identite.inode != FIdentiteFichier.inode || identite.peripherique != FIdentiteFichier.peripherique ||
         identite.taille != FIdentiteFichier.taille;
}

void TThreadConfigClientsHttp::NoterIdentiteFichier() { LireIdentiteFichier(FIdentiteFichier); }

// ---- The loop

void TThreadConfigClientsHttp::SurModificationExterne(IPersistanceParametresApplicatifPartages* APersistance) {
  APersistance->Charger();
  // Noted after the reading: a damaged file that the reading set aside is
  // no change of another program's.
  NoterIdentiteFichier();
  {
    const std::lock_guard verrou(FSectionCritique);
    ChargerDepuisFichier();
    ++FNombreRelectures;
  }
  ReveillerFinThread();
}

bool TThreadConfigClientsHttp::TraiterEvenement() {
  bool ecrire = false;
  bool arreter = false;
  QList<IPtr<ITraitementConfigClientsHttp>> traites;
  {
    const std::lock_guard verrou(FSectionCritique);
    traites = FTraitementsEnCours;
    for (const IPtr<ITraitementConfigClientsHttp>& t : std::as_const(traites)) {
      bool retirer = false;
      try {
        t->Traiter(FConfig);
        retirer = t->GetAcheve();
      } catch (const Exception& e) {
        // A treatment that fails its step is dropped: the stop never waits for it.
        TracerErreur(u"Traitement de la configuration HTTP abandonné"_qs, e.Message());
        retirer = true;
      }
      if (retirer) FTraitementsEnCours.removeOne(t);
    }
    if (FConfig.FRevision != FRevisionDerniereEcriture) {
      FConfig.EcrireXml(FFichier->Racine());
      FRevisionDerniereEcriture = FConfig.FRevision;
      ecrire = true;
    }
    arreter = FArretDemande && FTraitementsEnCours.isEmpty();
  }
  // The achieved treatments go outside the lock: a last release joins a worker.
  traites.clear();
  if (ecrire) {
    if (IdentiteFichierChangee()) {
      // Rewritten by another program since it was read: its content wins.
      SurModificationExterne(FFichier.get());
    } else if (FFichier->Sauver()) {
      NoterIdentiteFichier();
      {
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
  if (IdentiteFichierChangee()) SurModificationExterne(FFichier.get());
}

void TThreadConfigClientsHttp::Execute() {
  plateforme::TypeHandleSysteme notification;
  // On the way out, whatever the cause: the file and its handler are
  // released on this thread, then the thread's singletons.
  struct Sortie {
    TThreadConfigClientsHttp& t;
    plateforme::TypeHandleSysteme& n;
    ~Sortie() {
      n.Reinitialiser();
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
  SignalerFinInitialisation();

  notification.Reinitialiser(plateforme::OuvrirNotificationsDossier(FNomDossierASurveiller, kFiltreNotifications));
  if (!notification) throw ExceptionDerniereErreurSysteme(u"FindFirstChangeNotification");
  try {
    TraiterNotificationDossier();
  } catch (const Exception& e) {
    TracerErreur(u"Relecture de la configuration HTTP"_qs, e.Message());
  }

  for (;;) {
    const int handles[] = {FEvenement.Get(), notification.Get()};
    const int resultat = plateforme::AttendreUnParmi(handles, notification ? 2 : 1, kPeriodeAttenteMs);
    if (resultat == 0) {
      plateforme::AttendreEvenement(FEvenement.Get(), true, 0);
      bool arreter = false;
      try {
        arreter = TraiterEvenement();
      } catch (const Exception& e) {
        TracerErreur(u"Configuration HTTP"_qs, e.Message());
        const std::lock_guard verrou(FSectionCritique);
        arreter = FArretDemande && FTraitementsEnCours.isEmpty();
      }
      if (arreter) return;
    } else if (resultat == 1) {
      bool dossierDisparu = false;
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
        if (FSource() >= prochaineVerification) {
          prochaineVerification = FSource() + kPeriodeConfigSystemeMs;
          LireConfigProxySysteme();
        }
      } catch (const Exception& e) {
        TracerErreur(u"Configuration du proxy du système"_qs, e.Message());
      }
      if (!notification) {
        notification.Reinitialiser(
            plateforme::OuvrirNotificationsDossier(FNomDossierASurveiller, kFiltreNotifications));
        if (notification) {
          try {
            TraiterNotificationDossier();
          } catch (const Exception& e) {
            TracerErreur(u"Relecture de la configuration HTTP"_qs, e.Message());
          }
        }
      }
    } else {
      throw ExceptionDerniereErreurSysteme(u"WaitForMultipleObjects");
    }
  }
}

// ---- TTraitementModifExterneConfigClientsHttp

TTraitementModifExterneConfigClientsHttp::TTraitementModifExterneConfigClientsHttp(TThreadConfigClientsHttp* AThread)
    : TObjetInterfacable(true), FThread(AThread) {}

void TTraitementModifExterneConfigClientsHttp::ModificationExterne(
    IPersistanceParametresApplicatifPartages* persistance, bool) {
  FThread->SurModificationExterne(persistance);
}

bool TTraitementModifExterneConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementModifExternePersistanceApplicatif>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
