/*
 * Models one administered server for the console: its state, its connection, its compatibility and
 * the progress windows it opens. TGestionServeurAdministre keeps the sessions, the subscribers and
 * the windows; TGestionServeurAdministreSignale adds the interlocutor, whose connection events set
 * or clear FInterlocuteurConnecte, the pointer on which the state and the service lookups rest.
 * Small subscriber objects forward notifications to the model through a raw pointer, which
 * BeforeDestruction clears before the model goes. An idle service calls Connecter at intervals.
 */
#include "console/gestion_serveur_administre.h"

#include "application/information_application.h"
#include "application/invocateur_multiple.h"
#include "application/options_orvane.h"
#include "console/abonnes_entite_administrable_contrat.h"
#include "console/crochets_fenetre_principale.h"
#include "console/verrouillage_administration_authentification.h"
#include "contrats/abonne_client_svc_maj_contrat.h"
#include "contrats/fabrique_progression_contrat.h"
#include "foundation/base/format.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/informations_systeme.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "sessions/donnees_annexes_session.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/notifieurs_session.h"
#include "sessions/session_courante.h"

#include <QLoggingCategory>
#include <QStringList>

#include <array>
#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcServeurAdministre, "orvane.console.serveur")

// Escapes a text for an element's content: &, < and >.
QString EchapperContenu(const QString& texte) {
  QString resultat = texte;
  // The ampersand must go first: "<" becomes "&lt;", and a later pass over "&" would turn that
  // into "&amp;lt;".
  resultat.replace(u'&', u"&amp;"_qs).replace(u'<', u"&lt;"_qs).replace(u'>', u"&gt;"_qs);
  return resultat;
}

// Escapes a text for a quoted attribute: the content's escapes and the quotes.
QString EchapperAttribut(const QString& texte) {
  // The quotes are replaced after the content's escapes, so the ampersands of their own entities
  // are not escaped again. Both kinds are covered, so the result fits either style of attribute.
  return EchapperContenu(texte).replace(u'"', u"&quot;"_qs).replace(u'\'', u"&#39;"_qs);
}

// Shows, hides and updates the progress windows that the server opens.
class TAbonneNotificationsProgression : public TObjetInterfacable, public IFabriqueProgressionAsync {
 public:
  explicit TAbonneNotificationsProgression(TGestionServeurAdministre* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}

  // The model holds this subscriber by a counted pointer and is held back by a raw one, which
  // avoids a cycle. Once detached, a notification that still arrives does nothing.
  void Detacher() { FGestion = nullptr; }

  void Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) override {
    if (FGestion) FGestion->InstancierProgression(identifiant, options, caption);
  }
  void Liberer(const TGUID& identifiant) override {
    if (FGestion) FGestion->LibererProgression(identifiant);
  }
  void Afficher(const TGUID& identifiant) override {
    if (FGestion) FGestion->AfficherProgression(identifiant);
  }
  void Masquer(const TGUID& identifiant) override {
    if (FGestion) FGestion->MasquerProgression(identifiant);
  }
  void SetChangeTitre(const TGUID& identifiant, const QString& texte) override {
    if (auto p = Progression(identifiant)) p->SetChangeTitre(texte);
  }
  void SetTexteInfo(const TGUID& identifiant, const QString& texte) override {
    if (auto p = Progression(identifiant)) p->SetTexteInfo(texte);
  }
  void SetValeur(const TGUID& identifiant, int32_t valeur) override {
    if (auto p = Progression(identifiant)) p->SetValeur(valeur);
  }
  void SetValeurMin(const TGUID& identifiant, int32_t valeurMin) override {
    if (auto p = Progression(identifiant)) p->SetValeurMin(valeurMin);
  }
  void SetValeurMax(const TGUID& identifiant, int32_t valeurMax) override {
    if (auto p = Progression(identifiant)) p->SetValeurMax(valeurMax);
  }
  void SetOptions(const TGUID& identifiant, TOvPatienceOptions options) override {
    if (auto p = Progression(identifiant)) p->SetOptions(options);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueProgressionAsync>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Null stands both for a detached subscriber and for an unknown identifier, such as a window
  // refused by the limit or already released. The setters above therefore need a single test and
  // drop the update. The counted copy keeps the window alive during the call.
  IPtr<IProgression> Progression(const TGUID& identifiant) const {
    return FGestion ? FGestion->Progression(identifiant) : IPtr<IProgression>();
  }

  TGestionServeurAdministre* FGestion;
};

// The server's update-service notices: a stop for an update ends the
// console; the others change nothing.
class TAbonneClientSvcMajServeurAdministre : public TObjetInterfacable, public IAbonneClientSvcMaj {
 public:
  TAbonneClientSvcMajServeurAdministre() : TObjetInterfacable(true) {}

  void SurArretPourMaj() override { TerminerApplication(); }
  void SurMajProgrammee(TypeProduitOrvane, TypeGenreApplicationOrvane, const TypeVersion&, int32_t,
                        TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneClientSvcMaj>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The model's events of its interlocutor; the others change nothing.
class TAbonneInterlocuteurClient : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  explicit TAbonneInterlocuteurClient(TGestionServeurAdministreSignale* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}
  // Called when the model is being destroyed: an event delivered afterwards to a subscriber that
  // is still held finds null and is ignored.
  void Oublier() { FGestion = nullptr; }

  void SurConnexion(IInterlocuteur* AInterlocuteur) override {
    if (FGestion) FGestion->SurConnexionInterlocuteur(AInterlocuteur);
  }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (FGestion) FGestion->SurDeconnexionInterlocuteur(AInterlocuteur);
  }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  void SurErreur(IInterlocuteur*, const QString& AMessage) override {
    if (FGestion) FGestion->SurErreurInterlocuteur(AMessage);
  }
  // The bool reference is left as the caller set it.
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TGestionServeurAdministreSignale* FGestion;
};

}  // namespace

TGestionServeurAdministre::TGestionServeurAdministre(const TypeParametres& parametres)
    : TEntiteAdministrable(parametres.Verrouillage.get(), parametres.Traitements.get(), parametres.NomIcone,
                           parametres.NomIcone64, parametres.Source),
      FAttente(parametres.Attente),
      FCreationSuperAdministrateur(parametres.CreationSuperAdministrateur),
      FInformationApplicationConsole(parametres.InformationApplicationConsole) {
  // 1.
  FLocal = false;
  // A model starts locked and not local; the derived constructor settles FLocal afterwards.
  FVerrouille = true;
  FEstMembreAdministrateurs = EstMembreAdministrateurs();
  // 2.
  FMemorisationJetonLogin = Creer<TMemorisationJetonLogin>();
  FSessionCourante = Creer<TGestionSessionCourante>();
  FNotifieurChangementSession = Creer<TNotifieurChangementSession>();
  FNotifieurEventImpactantSession = Creer<TNotifieurEventImpactantSession>();
  // Made after the current session and the two notifiers, because it receives their pointers.
  FGestionSessions = Creer<TGestionSessionsUtilisateurs>(
      FInformationApplicationConsole.get(), FSessionCourante.get(), FNotifieurChangementSession.get(),
      FNotifieurEventImpactantSession.get(), std::vector<IPtr<IAbonneGestionCachesSessions>>{}, nullptr, nullptr);
  // 3.
  FAbonnes = TInvocateurMultiple::Creer<IAbonneGestionServeurAdministre>(geiPoursuivre);
  FAbonnesLogin = TInvocateurMultiple::Creer<IAbonneEvenementLoginServeurAdministre>(geiPoursuivre);
  // 4.
  if (IInformationApplication* console = FInformationApplicationConsole.get()) {
    // The expected identity is the console's own with the server's genre in place of its own.
    // Without a console identity it stays null, and then SetInformationsAnnoncees does nothing.
    FInformationApplicationAttendue =
        Creer<TInformationApplication>(console->Nom(), console->Produit(), parametres.GenreAttendu, console->Version(),
                                       console->Plateforme(), console->Pays(), SEN_Aucune);
  }
  // Until the server announces itself, the expected identity stands in for its real one, so
  // Libelle has something to show.
  FInformationApplication = FInformationApplicationAttendue;
  FAbonneProgression = Creer<TAbonneNotificationsProgression>(this);
  SetNombreMaxProgressions(OptionsAdminServeur().NombreMaxProgressionsServeur);
}

TGestionServeurAdministre::~TGestionServeurAdministre() = default;

void TGestionServeurAdministre::AfterConstruction() {
  TEntiteAdministrable::AfterConstruction();
  EnregistrerInstanciateursSession();
  EnregistrerObjet(Creer<TGestionActualisationMoteurAffichage>(this), true, false, true);
  FActionServeur = std::make_unique<TAction>(kGroupeActionServeur);
  // Both lambdas hold the model by a raw this; BeforeDestruction destroys the action so that they
  // cannot run after the model.
  FActionServeur->SurMiseAJour = [this](TAction* a) { MettreAJourActionServeur(a); };
  FActionServeur->SurExecution = [this](TAction* a) { ExecuterActionServeur(a); };
}

void TGestionServeurAdministre::BeforeDestruction() {
  // The flag makes this cleanup run once. It is set before the windows are hidden because
  // InstancierProgression tests it, so a notification that arrives meanwhile cannot add a window.
  if (!FProgressionsLiberees) {
    FProgressionsLiberees = true;
    MasquerProgressions();
    FProgressions.clear();
    // The subscriber may outlive the model if something else still holds it, so its pointer back
    // is cleared.
    if (auto* abonne = dynamic_cast<TAbonneNotificationsProgression*>(FAbonneProgression.get())) abonne->Detacher();
    FActionServeur.reset();
    if (FGestionSessions) FGestionSessions->Vider();
  }
  TEntiteAdministrable::BeforeDestruction();
}

bool TGestionServeurAdministre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionServeurAdministre>(this, iid, objet) ||
         TEntiteAdministrable::GetInterface(iid, objet);
}

// GetEtat returns this for a connected server, so unless a subclass answers otherwise such a
// server is shown as stopped.
uint8_t TGestionServeurAdministre::EtatServeurConnecte() { return esaArrete; }

// Changes are found by reading: GetEtat passes its result through here, and subscribers hear of it
// only when it differs from the last one seen. Two readings of esaEnService in a row after
// esaArrete give one notice.
uint8_t TGestionServeurAdministre::ObserverEtat(uint8_t etat) {
  if (etat != FDernierEtat) {
    // Stored before the notice, so a subscriber that reads the state again inside
    // SurChangementEtat finds it unchanged and starts no endless loop.
    FDernierEtat = etat;
    if (FAbonnes) InvocateurDe<IAbonneGestionServeurAdministre>(FAbonnes)->SurChangementEtat(this);
  }
  return etat;
}

void TGestionServeurAdministre::GetIconeEtTexteEtat(QString& icone, QString& texte) {
  // This reading can itself notify the subscribers, through ObserverEtat. The default case takes
  // esaEteint and esaServiceInstalle alike: no glyph, and a text that depends on whether the
  // server is local.
  switch (GetEtat()) {
    case esaArrete:
      icone = QString::fromUtf16(kIconeDiodeRouge);
      texte = SEtatServeurArrete.Charger();
      break;
    case esaEnService:
      icone = QString::fromUtf16(kIconeDiodeVerte);
      texte = SEtatServeurEnService.Charger();
      break;
    default:
      icone.clear();
      texte = FLocal ? SEtatServeurEteint.Charger() : SEtatServeurInaccessible.Charger();
      break;
  }
}

void TGestionServeurAdministre::GetServiceDeGuid(const TGUID& guidService, void** service) {
  // The strict form of the lookup: the caller gets the service or an exception that names the
  // identifier, never a silent failure.
  if (!TryGetServiceDeGuid(guidService, service)) {
    throw EProxyNonRecense_GraveNePasIgnorer(SProxyNonRecense, {guidService.ToString()});
  }
}

bool TGestionServeurAdministre::TryGetDroits(IPtr<IDroitAdministrationServeur>& droits) {
  // Cleared first, so a false answer leaves no earlier rights in the caller's pointer. False
  // covers a missing session as well as a session without that extension.
  droits = nullptr;
  if (!FSessionCourante) return false;
  IPtr<ISessionUtilisateur> session = FSessionCourante->GetSessionCourante();
  return session && session->TryGetExtension(droits);
}

QString TGestionServeurAdministre::ProduitConsole() {
  return FInformationApplicationConsole ? FInformationApplicationConsole->TexteProduit() : QString();
}

void TGestionServeurAdministre::SetLibelles(const QString& nom, const QString& descriptif) {
  // Unchanged labels return early, so subscribers are told only of a real change.
  if (nom == FNom && descriptif == FDescriptif) return;
  FNom = nom;
  FDescriptif = descriptif;
  InvocateurDe<IAbonneGestionServeurAdministre>(FAbonnes)->SurModificationLibelles(this);
}

void TGestionServeurAdministre::SetInformationsAnnoncees(const TypeVersion& version, uint8_t plateforme,
                                                         uint8_t paysDistribution) {
  IInformationApplication* attendue = FInformationApplicationAttendue.get();
  if (!attendue) return;
  // Only the version, the platform and the country come from the server; the name, the product and
  // the genre are copied from the expected identity.
  IPtr<IInformationApplication> annoncee(Creer<TInformationApplication>(
      attendue->Nom(), attendue->Produit(), attendue->Genre(), version, static_cast<TypePlateforme>(plateforme),
      static_cast<TypePaysDistribution>(paysDistribution), SEN_Aucune));
  SetInformationApplication(annoncee.get());
}

QString NomPaysDistribution(TypePaysDistribution pays) {
  static constexpr std::array<const char16_t*, 10> kNoms = {u"France",    u"Italie",     u"Belgique", u"Suisse",
                                                            u"Pays-Bas",  u"Allemagne",  u"Angleterre", u"Maroc",
                                                            u"Canada",    u"Usa"};
  // The table is indexed by the enum's value, so its order must follow the enum: 0 gives France, 9
  // gives Usa, and 10 or more gives an empty text. A negative value becomes a huge size_t and is
  // caught by the same test.
  const auto i = static_cast<size_t>(pays);
  return i < kNoms.size() ? QString::fromUtf16(kNoms[i]) : QString();
}

TypeVerdictCompatibilite EvaluerCompatibiliteServeur(IInformationApplication* attendue,
                                                     IInformationApplication* console,
                                                     IInformationApplication* serveur,
                                                     const TypeVersion& versionCibleMaj) {
  TypeVerdictCompatibilite verdict;
  if (!attendue || !console || !serveur) return verdict;
  // A lambda, so the text is composed only for a refusal. The line on countries is added only when
  // the two differ.
  auto texte = [&] {
    QString t = Format(SApplicationsIncompatibles,
                       {console->TexteVersion(4, OTV_Titre), serveur->TexteVersion(4, OTV_Titre)});
    if (console->Pays() != serveur->Pays()) {
      t += u"\r\n"_qs + Format(SPaysDistributionDifferents,
                                {NomPaysDistribution(console->Pays()), NomPaysDistribution(serveur->Pays())});
    }
    return t;
  };
  const TypeVersion versionServeur = serveur->Version();
  const TypeVersion serveur3(versionServeur, 3);
  const TypeVersion attendue3(attendue->Version(), 3);
  // This first refusal covers another application, a difference at level 2 and a server older than
  // expected. It returns before MiseAJour is worked out.
  if (!MemeApplicationEtVersion(serveur, attendue, 2) || attendue3 > serveur3) {
    verdict.Erreur = texte();
    return verdict;
  }
  verdict.MemesVersions = attendue3 == serveur3;
  verdict.Compatible = verdict.MemesVersions;
  if (!verdict.MemesVersions) {
    verdict.ServeurPlusRecent = true;
    verdict.Erreur = texte();
  }
  // Tested against the server's full version, not the shortened one, and for a newer server that
  // has just been refused as well as for a compatible one.
  verdict.MiseAJour = versionCibleMaj < versionServeur;
  return verdict;
}

void TGestionServeurAdministre::SetInformationApplication(IInformationApplication* information) {
  FInformationApplication = information;
}

void TGestionServeurAdministre::MasquerProgressions() {
  for (const auto& [identifiant, progression] : FProgressions) progression->Masquer();
}

bool TGestionServeurAdministre::ProgressionAffichee() {
  for (const auto& [identifiant, progression] : FProgressions)
    if (progression->EstAffichee()) return true;
  return false;
}

IPtr<IProgression> TGestionServeurAdministre::Progression(const TGUID& identifiant) const {
  const auto trouve = FProgressions.find(identifiant);
  return trouve == FProgressions.end() ? IPtr<IProgression>() : trouve->second;
}

void TGestionServeurAdministre::InstancierProgression(const TGUID& identifiant, TOvPatienceOptions options,
                                                      const QString& caption) {
  if (FProgressionsLiberees) return;
  // Reusing an identifier does not raise the count, so it is exempt from the limit. With a limit
  // of 5 and 5 windows open, a known identifier gets a new window while a sixth one is logged and
  // refused.
  const bool remplace = FProgressions.count(identifiant) != 0;
  if (!remplace && NombreProgressions() >= FNombreMaxProgressions) {
    qCWarning(lcServeurAdministre).noquote()
        << Format(SProgressionsServeurTropNombreuses, {FNom, NombreProgressions()});
    return;
  }
  IPtr<IFabriqueProgression> fabrique;
  // Tested before the erase below, so without a factory the previous window of that identifier
  // stays in place.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique)) return;
  // The previous window of that identifier goes before the new one is made.
  if (remplace) FProgressions.erase(identifiant);
  FProgressions[identifiant] = fabrique->CreerProgression(options, caption);
}

void TGestionServeurAdministre::LibererProgression(const TGUID& identifiant) { FProgressions.erase(identifiant); }

void TGestionServeurAdministre::AfficherProgression(const TGUID& identifiant) {
  TServiceOrvaneActualisation* service = ServiceActualisation();
  // The window is shown only while the refresh service is active and the application is not
  // minimised. Otherwise the request is dropped here; nothing records it for later.
  if (!service || !service->GetActif() || ApplicationMinimisee()) return;
  if (IPtr<IProgression> p = Progression(identifiant)) p->Afficher();
}

void TGestionServeurAdministre::MasquerProgression(const TGUID& identifiant) {
  IPtr<IProgression> p = Progression(identifiant);
  // An unknown identifier leaves before the refresh, so only a window that exists can cause one.
  if (!p) return;
  p->Masquer();
  // The qualified name runs the base class's version, whatever a subclass may define.
  TEntiteAdministrable::ForcerActualisation(true, 0, 0);
}

TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(const TypeParametresSignale& parametres)
    : TGestionServeurAdministre(parametres),
      FGUID(parametres.GUID),
      FIdentifiantServiceWindows(parametres.IdentifiantServiceWindows),
      FInterlocuteur(parametres.Interlocuteur),
      FAdresse(parametres.Adresse),
      FFabriquePointDAttache(parametres.FabriquePointDAttache) {
  // When there is a factory, its answer overrides parametres.Local.
  FLocal = FFabriquePointDAttache ? FFabriquePointDAttache->EstLocal() : parametres.Local;
  FIdentifiantUnique = parametres.IdentifiantServiceWindows;
  FActionArreterApplication = std::make_unique<TAction>(kGroupeActionArreterApplication);
  FActionServiceWindows = std::make_unique<TAction>(kGroupeActionServiceWindows);
  // Must exist before AbonnerNotifications(true), which passes its pointer to the invoker; the
  // progress subscriber was already made by the base constructor.
  FAbonneClientSvcMaj = static_cast<IAbonneClientSvcMaj*>(Creer<TAbonneClientSvcMajServeurAdministre>());
  AbonnerNotifications(true);
  if (FInterlocuteur) {
    FAbonneInterlocuteur = static_cast<IAbonneInterlocuteur*>(Creer<TAbonneInterlocuteurClient>(this));
    FInterlocuteur->GetAbonnes()->Abonner(FAbonneInterlocuteur.get(), false);
  }
  // Joined to the idle services last, once the rest of the model is ready for a call to Connecter.
  FServiceReconnexion = Creer<TServiceReconnexionServeurAdministre>(this, parametres.Source);
  TServicesApplication::Ajouter(FServiceReconnexion.get(), dsiIdle, psiIndifferent, true);
}

bool TGestionServeurAdministreSignale::VerifierCompatibilite(IInformationApplication* serveur) {
  const TypeVerdictCompatibilite verdict = EvaluerCompatibiliteServeur(
      FInformationApplicationAttendue.get(), FInformationApplicationConsole.get(), serveur, TypeVersion());
  // A check without an error text leaves the previous FDerniereErreur in place.
  if (!verdict.Erreur.isEmpty()) FDerniereErreur = verdict.Erreur;
  // Only a server newer than expected switches the reconnection off; after a refusal for an older
  // one the attempts go on.
  if (verdict.ServeurPlusRecent && FServiceReconnexion) FServiceReconnexion->SetActif(false);
  return verdict.Compatible;
}

// The first attempt falls due one full delay after creation, not at the first idle pass. The time
// source is a parameter, so another clock can drive the service.
TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* gestion,
                                                                           TSourceCompteur source)
    : FGestion(gestion), FSource(std::move(source)), FProchaineTentative(FSource() + kDelaiReconnexion) {}

bool TServiceReconnexionServeurAdministre::Traiter() {
  const TypeInstantCompteur maintenant = FSource();
  if (FGestion && maintenant >= FProchaineTentative) {
    // Set before Connecter, so an attempt that throws or comes back here still waits for the
    // delay. It counts from this pass, so late passes do not pile up: with a delay of 10, an
    // attempt due at 100 but made at 130 puts the next one at 140.
    FProchaineTentative = maintenant + kDelaiReconnexion;
    FGestion->Connecter();
  }
  return true;
}

TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() = default;

void TGestionServeurAdministreSignale::BeforeDestruction() {
  // The reconnection goes first, so that no idle pass calls Connecter on a model being taken down.
  // Oublier covers a service object that something else still holds.
  if (FServiceReconnexion) {
    TServicesApplication::Enlever(FServiceReconnexion.get());
    FServiceReconnexion->Oublier();
  }
  // Done before the base class's cleanup, which detaches the progress subscriber that is removed
  // from its invoker here.
  AbonnerNotifications(false);
  if (FAbonneInterlocuteur) {
    // FInterlocuteur needs no test: the constructor makes this subscriber only when there is an
    // interlocutor, and it is also what makes the static_cast below valid.
    FInterlocuteur->GetAbonnes()->Desabonner(FAbonneInterlocuteur.get());
    static_cast<TAbonneInterlocuteurClient*>(FAbonneInterlocuteur.get())->Oublier();
  }
  FActionArreterApplication.reset();
  FActionServiceWindows.reset();
  TGestionServeurAdministre::BeforeDestruction();
}

void TGestionServeurAdministreSignale::AbonnerNotifications(bool abonner) {
  // FAbonne makes a repeated call harmless, so no subscriber is added or removed twice.
  if (!FInterlocuteur || FAbonne == abonner) return;
  TGestionnaireInvocateursMultiplesCS* multiples = FInterlocuteur->GetGestionnaireInvocateursMultiplesCS();
  if (!multiples) return;
  // Recorded only once the manager is known to exist; a call that finds none leaves the flag alone
  // and can be repeated later.
  FAbonne = abonner;
  // One table serves both directions, so whatever is subscribed is also unsubscribed. A new
  // notification needs one more row here, and its subscriber must be made before the constructor's
  // call.
  const std::pair<IPtr<IInvocateurMultiple>, IInterface*> abonnements[] = {
      {multiples->GetInvocateur<IAbonneClientSvcMaj>(), FAbonneClientSvcMaj.get()},
      {multiples->GetInvocateur<IFabriqueProgressionAsync>(), FAbonneProgression.get()},
  };
  for (const auto& [invocateur, abonne] : abonnements) {
    if (abonner) {
      invocateur->Abonner(abonne, false);
    } else {
      invocateur->Desabonner(abonne);
    }
  }
}

void TGestionServeurAdministreSignale::SetTextesAnnonces(const QString& nom, const QString& descriptif,
                                                         const QString& cheminCompletExe) {
  // Unlike SetLibelles, this stores the texts without telling the subscribers.
  FNom = nom;
  FDescriptif = descriptif;
  FCheminCompletExe = cheminCompletExe;
}

bool TGestionServeurAdministreSignale::EstConnecte() {
  // Stricter than GetEtat, which looks only at the pointer: the two can differ when the
  // interlocutor is no longer connected but its disconnection event has not been handled.
  return FInterlocuteurConnecte && FInterlocuteurConnecte->GetConnecte();
}

QString TGestionServeurAdministreSignale::TexteInfoBulle() {
  QString texte = TGestionServeurAdministre::TexteInfoBulle();
  if (!FIdentifiantServiceWindows.isEmpty())
    texte += u"\r\n\r\n"_qs + Format(SServiceSystemeAssocie, {FIdentifiantServiceWindows});
  return texte;
}

QString TGestionServeurAdministreSignale::Libelle() {
  IInformationApplication* console = FInformationApplicationConsole.get();
  IInformationApplication* serveur = FInformationApplication.get();
  // Without both identities the base class's label is used. A local server's label leaves out the
  // address, which a remote one shows between the two versions.
  if (!console || !serveur) return TGestionServeurAdministre::Libelle();
  if (FLocal) return console->TexteVersion(0, OTV_Titre) + serveur->TexteVersion(4, 29);
  return console->TexteVersion(4, 18) + u" / "_qs + FAdresse + u" - "_qs + serveur->TexteVersion(4, 22);
}

QString TGestionServeurAdministreSignale::TexteInaccessible() {
  if (FLocal) return SServiceSystemeArrete.Charger();
  // The resource must keep its seven lines in order: 0 is the introduction, 1 to 4 the list items,
  // 5 the link's text and 6 the red message. A missing line gives an empty text, since value()
  // tolerates an index out of range.
  QStringList lignes = SVerificationsServeurInaccessible.Charger().split(u"\r\n"_qs);
  // Each line is escaped after the split and before it enters the markup, so a "<" in a
  // translation is shown as text.
  for (QString& ligne : lignes) ligne = EchapperContenu(ligne);
  // Goes into href and title, so it needs the quotes escaped as well.
  const QString identifiant = EchapperAttribut(FIdentifiantUnique);
  return Format(
      u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div><ul><li>%s</li><li>%s</li>"
      "<li>%s</li><li>%s</li><li><a href=\"%s\">%s</a></li></ul><div style=\"color: red;\" id=\"%s\" "
      "title=\"%s\">%s</div></div>"_qs,
      {EchapperContenu(SServeurInaccessible.Charger()), lignes.value(0), lignes.value(1), lignes.value(2), lignes.value(3),
       lignes.value(4), identifiant, lignes.value(5), QString::fromUtf16(kIdErreurConnexion), identifiant,
       lignes.value(6)});
}

uint8_t TGestionServeurAdministreSignale::GetEtat() {
  uint8_t etat = esaEteint;
  // A connection outranks an installed service. The service manager is asked only when there is no
  // connection and a service name is set.
  if (FInterlocuteurConnecte) {
    etat = EtatServeurConnecte();
  } else if (!FIdentifiantServiceWindows.isEmpty() &&
             TServiceControlManager::ServiceNTEstInstalle(FIdentifiantServiceWindows)) {
    etat = esaServiceInstalle;
  }
  // Each reading of the state goes through ObserverEtat, which is what lets subscribers learn of a
  // change.
  return ObserverEtat(etat);
}

bool TGestionServeurAdministreSignale::ProxyRecense(const TGUID& guidService) {
  return FInterlocuteurConnecte && FInterlocuteurConnecte->GetListeProxies() &&
         FInterlocuteurConnecte->GetListeProxies()->ProxyRecense(guidService);
}

bool TGestionServeurAdministreSignale::TryGetServiceDeGuid(const TGUID& guidService, void** service) {
  *service = nullptr;
  // The output was cleared just above, so a false answer for want of a connection leaves null
  // there.
  if (!FInterlocuteurConnecte) return false;
  TListeProxiesServicesInvocables* proxies = FInterlocuteurConnecte->GetListeProxies();
  return proxies && proxies->TryGetServiceDeGuid(guidService, service);
}

IPtr<IInterlocuteur> TGestionServeurAdministreSignale::GetInterlocuteur(int32_t genres) {
  if (!FInterlocuteurConnecte) return nullptr;
  // genres is a bit mask and one shared bit is enough: 0x108 accepts an interlocutor that has
  // 0x100 or 8. The main one is preferred; after it, the first match among its connected
  // interlocutors wins, and null means that none fits.
  if ((FInterlocuteurConnecte->GetFonctions() & genres) != 0) return FInterlocuteurConnecte;
  for (const IPtr<IInterlocuteur>& interlocuteur : FInterlocuteurConnecte->GetInterlocuteursConnectes())
    if (interlocuteur && (interlocuteur->GetFonctions() & genres) != 0) return interlocuteur;
  return nullptr;
}

void TGestionServeurAdministreSignale::SetInterlocuteurConnecte(IInterlocuteur* interlocuteur) {
  const IPtr<IVerrouillageAdminAS> verrou = Interroger<IVerrouillageAdminAS>(VerrouillageAdmin());
  if (interlocuteur) {
    // The lock is told before the pointer is set, so no caller finds the server connected while
    // the lock does not yet know of it.
    if (verrou) verrou->VerrouillerServeur(this, true);
    FInterlocuteurConnecte = interlocuteur;
    ActiverActualisation(true);
    TEntiteAdministrable::ForcerActualisation(true, 0, 0);
  } else {
    FModeDeverrouillageSpecialHebergement = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
    // The windows are hidden and the refresh stopped while the interlocutor is still set; only
    // then is the pointer dropped and the lock told.
    MasquerProgressions();
    ActiverActualisation(false);
    FInterlocuteurConnecte = nullptr;
    if (verrou) verrou->VerrouillerServeur(this, false);
    // The login token does not outlive the connection, so the next one cannot reuse it.
    if (FMemorisationJetonLogin) FMemorisationJetonLogin->OublierJeton();
  }
  // Sent directly and not through ObserverEtat, so FDernierEtat is not updated here: the next
  // GetEtat that finds a new value notifies again. Subscribers must accept repeated notices.
  InvocateurDe<IAbonneGestionServeurAdministre>(FAbonnes)->SurChangementEtat(this);
}

void TGestionServeurAdministreSignale::DonnerContexteJeton(IInterlocuteur* interlocuteur) {
  // The context is built on the model's single token store, so the interlocutors of the three
  // kinds handled below share one token.
  const IPtr<IContexteSerialisation> contexte(
      Creer<TContexteSerialisationMemorisationJeton>(FMemorisationJetonLogin.get()));
  interlocuteur->SetSourceContexteSerialisation(contexte.get());
}

void TGestionServeurAdministreSignale::SurConnexionInterlocuteur(IInterlocuteur* interlocuteur) {
  if (!interlocuteur) return;
  const int32_t fonctions = interlocuteur->GetFonctions();
  // The bits are tested in order and the first match decides: 0x108 is treated as 0x100. Only that
  // kind becomes FInterlocuteurConnecte.
  if ((fonctions & 0x100) != 0) {
    DonnerContexteJeton(interlocuteur);
    // The services are initialised before SetInterlocuteurConnecte publishes the interlocutor and
    // notifies, so subscribers that react at once find them ready.
    interlocuteur->InitialiserServices(FInterlocuteur ? FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()
                                                      : nullptr);
    SetInterlocuteurConnecte(interlocuteur);
  } else if ((fonctions & 8) != 0) {
    // A failure here, including one raised by a login subscriber, is only logged. The other two
    // branches let their exceptions reach the caller.
    try {
      DonnerContexteJeton(interlocuteur);
      interlocuteur->InitialiserServices(nullptr);
      InvocateurDe<IAbonneEvenementLoginServeurAdministre>(FAbonnesLogin)->SurServeurBaseUtilisateursPret();
    } catch (const std::exception& e) {
      qCWarning(lcServeurAdministre) << "base des utilisateurs :" << e.what();
    }
  } else if ((fonctions & 2) != 0) {
    DonnerContexteJeton(interlocuteur);
    interlocuteur->InitialiserServices(nullptr);
  }
}

void TGestionServeurAdministreSignale::SurDeconnexionInterlocuteur(IInterlocuteur* interlocuteur) {
  if (!interlocuteur) return;
  // Mirrors the connection with the same order of bits; an interlocutor with only bit 2 needs
  // nothing undone.
  const int32_t fonctions = interlocuteur->GetFonctions();
  if ((fonctions & 0x100) != 0) {
    TGestionnaireInvocateursMultiplesCS* multiples =
        FInterlocuteur ? FInterlocuteur->GetGestionnaireInvocateursMultiplesCS() : nullptr;
    TGestionnaireInvocateursMultiplesCS* siens = interlocuteur->GetGestionnaireInvocateursMultiplesCS();
    // The leaving interlocutor's proxies are taken out of the shared invokers while both managers
    // are at hand, before the pointer is cleared.
    if (multiples && siens) multiples->DesabonnerProxies(*siens);
    SetInterlocuteurConnecte(nullptr);
  } else if ((fonctions & 8) != 0) {
    // Losing this interlocutor sets the console's lock, but leaves FInterlocuteurConnecte as it
    // is.
    if (IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin()) verrou->SetVerrouille(true);
  }
}

}  // namespace orvane
