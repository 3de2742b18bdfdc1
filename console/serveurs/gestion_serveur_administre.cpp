/*
 * Models, on the console's side, a data server that is administered locally or remotely. Connecter
 * starts the connector, and SurConnexionInterlocuteur checks a remote server's identity, opens the
 * channel's services and publishes the main channel through SetInterlocuteurConnecte.
 * Deverrouiller then logs in, silently or by dialogue, and Verrouiller undoes the login.
 * FInterlocuteurConnecte says whether there is a server to call, and FVerrouille whether periodic
 * reading may run. Small subscriber objects hold bare pointers to the model, so destruction must
 * detach them before the model's members go.
 */
#include "console/serveurs/gestion_serveur_administre.h"

#include "application/evenements/admin_journal_evenement.h"
#include "application/identite/contexte_execution.h"
#include "application/demarrage/droit_ecriture_dossier.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/skin/objet_affichage.h"
#include "application/identite/document_information.h"
#include "application/identite/dossiers_donnees.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/services/crochets_fenetre_principale.h"
#include "console/services/dialogues_authentification.h"
#include "console/serveurs/gestion_as_messages.h"
#include "console/services/saisie_libelles_serveur.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "contrats/abonne_client_svc_maj_contrat.h"
#include "contrats/administration_applicatif_serveur_contrat.h"
#include "contrats/exceptions_authentification.h"
#include "contrats/fabrique_progression_contrat.h"
#include "contrats/messages_serveur_contrat.h"
#include "contrats/systeme_fichiers_distance_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/informations_systeme.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "sessions/authentification_client.h"
#include "sessions/donnees_annexes_session.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/notifieurs_session.h"
#include "sessions/session_courante.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcServeurAdministre, "orvane.console.serveur")

// Escapes a text for an element's content: &, < and >.
QString EchapperContenu(const QString& texte) {
  QString resultat = texte;
  // The ampersand is replaced first. In another order the & of a fresh &lt; would be escaped
  // again, and "<" would end as "&amp;lt;".
  resultat.replace(u'&', u"&amp;"_qs).replace(u'<', u"&lt;"_qs).replace(u'>', u"&gt;"_qs);
  return resultat;
}

// Escapes a text for a quoted attribute: the content's escapes and the quotes.
QString EchapperAttribut(const QString& texte) {
  // The quotes come after the content's escapes, so the ampersands that they bring in are not
  // escaped a second time.
  return EchapperContenu(texte).replace(u'"', u"&quot;"_qs).replace(u'\'', u"&#39;"_qs);
}

// Shows, hides and updates the progress windows that the server opens.
class TAbonneNotificationsProgression : public TObjetInterfacable, public IFabriqueProgressionAsync {
 public:
  explicit TAbonneNotificationsProgression(TGestionServeurAdministre* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}

  // Cuts the bare back pointer. Whoever still holds a reference to this subscriber can go on
  // calling it, and each notice then does nothing.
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
    // An identifier without a window is ignored. That is the normal case for a window that
    // InstancierProgression refused because the cap was reached: its later updates simply fall
    // away.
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
  IPtr<IProgression> Progression(const TGUID& identifiant) const {
    // Gives an empty pointer both after Detacher and for an unknown identifier, so the setters
    // above need a single test.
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

// The system service's state while it runs.
constexpr uint32_t kEtatServiceEnCours = 4;

// The server's notice of its new labels, given to the model (not owned).
class TAbonneAdministrationApplicatifServeur : public TObjetInterfacable,
                                               public INotifieurCSAdministrationApplicatifServeur {
 public:
  explicit TAbonneAdministrationApplicatifServeur(TGestionServeurAdministre* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}
  // Called by the model's BeforeDestruction, after which a late notice of labels is ignored
  // instead of reaching a destroyed model.
  void Oublier() { FGestion = nullptr; }
  void SurChangementsLibelles(const QString& nom, const QString& descriptif) override {
    if (FGestion) FGestion->SetLibelles(nom, descriptif);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotifieurCSAdministrationApplicatifServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TGestionServeurAdministre* FGestion;
};

// The model's events of its interlocutor; the others change nothing.
class TAbonneInterlocuteurClient : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  explicit TAbonneInterlocuteurClient(TGestionServeurAdministreSignale* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}
  void Oublier() { FGestion = nullptr; }

  void SurConnexion(IInterlocuteur* interlocuteur) override {
    if (FGestion) FGestion->SurConnexionInterlocuteur(interlocuteur);
  }
  void SurDeconnexion(IInterlocuteur* interlocuteur) override {
    if (FGestion) FGestion->SurDeconnexionInterlocuteur(interlocuteur);
  }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  // Only the text is passed on; the interlocutor that failed is not told to the model.
  void SurErreur(IInterlocuteur*, const QString& message) override {
    if (FGestion) FGestion->SurErreurInterlocuteur(message);
  }
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TGestionServeurAdministreSignale* FGestion;
};

// Reads, once the main interlocutor is connected, how the server lets the
// console unlock; any failure gives none.
class TTraitementDiffereGestionAuthentificationSpecialHebergement : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  explicit TTraitementDiffereGestionAuthentificationSpecialHebergement(TGestionServeurAdministreSignale* gestion)
      : TTraitementDiffereAbonneEntiteAdministrable(gestion) {}

  bool Executer() override {
    if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return false;
    // The cast holds because the constructor accepts nothing but a
    // TGestionServeurAdministreSignale as the entity.
    auto* gestion = static_cast<TGestionServeurAdministreSignale*>(Entite());
    TypeModeDeverrouillageSpecialHebergement mode = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
    try {
      // GetService throws when the service is not listed, for instance if the channel has gone
      // since the job was queued. The mode is then MDSH_Aucun, and Deverrouiller does not ask the
      // special-hosting question.
      mode = gestion->GetService<IServiceASAuthentification>()->GetModeDeverrouillageSpecialHebergement();
    } catch (const std::exception&) {
      mode = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
    }
    gestion->SetModeDeverrouillageSpecialHebergement(mode);
    return true;
  }
};

QByteArray EnOctets(const TypeOctetsAuthentification& octets) {
  // This constructor copies the bytes, so the result outlives the vector. It also means that
  // wiping one leaves the other intact: a secret converted here must be wiped in both places, as
  // VerifierReponseServeur does.
  return QByteArray(reinterpret_cast<const char*>(octets.data()), static_cast<qsizetype>(octets.size()));
}

TypeOctetsAuthentification DepuisOctets(const QByteArray& octets) {
  const auto* p = reinterpret_cast<const uint8_t*>(octets.constData());
  return TypeOctetsAuthentification(p, p + octets.size());
}

void EffacerVecteur(TypeOctetsAuthentification& octets) {
  // The bytes are overwritten before the vector is emptied, because clear() alone changes the size
  // and leaves the old content in the buffer.
  std::fill(octets.begin(), octets.end(), uint8_t{0});
  octets.clear();
}

// Wipes the secret texts of a login exchange however it ends.
class TEffaceurTextes {
 public:
  // Keeps pointers, not copies. Declare the eraser after the texts it covers: locals are destroyed
  // in reverse order, so it then runs while they still exist.
  TEffaceurTextes(std::initializer_list<QString*> textes) : FTextes(textes) {}
  ~TEffaceurTextes() {
    for (QString* t : FTextes) EffacerTexte(*t);
  }
  TEffaceurTextes(const TEffaceurTextes&) = delete;
  TEffaceurTextes& operator=(const TEffaceurTextes&) = delete;

 private:
  std::vector<QString*> FTextes;
};

void EffacerLogin(TypeLoginChiffre& valeur) {
  // The scrambled bytes are wiped before the assignment, which would otherwise let go of the
  // buffer with its content.
  EffacerOctets(valeur.FValeurChiffree);
  valeur = TypeLoginChiffre();
}

void EffacerMotDePasse(TypeMotDePasseChiffre& valeur) {
  EffacerOctets(valeur.FValeurChiffree);
  valeur = TypeMotDePasseChiffre();
}

// The clear text of a kept value; empty when it does not unscramble.
QString EnClairOuVide(const TypeLoginChiffre& valeur) {
  // An empty value is told apart first, so that the unscrambling is tried on kept bytes only.
  // Deverrouiller uses the result to propose the last login in the dialogue, where an empty text
  // merely leaves the field blank.
  if (valeur.FValeurChiffree.isEmpty()) return {};
  try {
    return valeur.EnClair();
  } catch (const std::exception&) {
    return {};
  }
}

IPtr<IDialoguesAuthentification> DialoguesAuthentification() {
  IPtr<IDialoguesAuthentification> dialogues;
  // The lookup's result is not tested: when no dialogue service is registered the pointer stays
  // null, and the callers test that.
  TSingletonDictionnaireExtensions::TryGetExtension(dialogues);
  return dialogues;
}

// The console's own settings file, where the choices per server are kept; none outside the console.
IPtr<IPersistanceParametresApplicatif> ParametresConsole() {
  IPtr<IListePersistanceParametresApplicatif> liste;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(liste)) return nullptr;
  return liste->Get(NDS_Application);
}

// An event of a login over a remote TCP link in the operations journal.
constexpr int32_t kStatutJournalInformation = 0;
constexpr int32_t kStatutJournalAvertissement = 1;
void JournaliserLiaisonTcp(const TexteRessource& texte, int32_t statut, const QString& serveur) {
  IPtr<IAdminJournalEvenement> journal;
  // Without a journal the event is dropped silently, so a login never fails for want of a place to
  // record it.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(journal)) return;
  journal->AjouterEvenement({u"HIST"_qs}, statut, Format(texte, {serveur}));
}

}  // namespace

TGestionServeurAdministre::TGestionServeurAdministre(const TypeParametres& parametres)
    : TEntiteAdministrable(parametres.Verrouillage.get(), parametres.Traitements.get(), parametres.NomIcone,
                           parametres.NomIcone64, parametres.Source),
      FAttente(parametres.Attente),
      FCreationSuperAdministrateur(parametres.CreationSuperAdministrateur),
      FInformationApplicationConsole(parametres.InformationApplicationConsole) {
  // Remote and locked until the connection and the login say otherwise.
  FLocal = false;
  // FVerrouille also gates the periodic refresh through the function set just below; Verrouiller
  // changes it and asks for a refresh once the login has opened the gate.
  FVerrouille = true;
  // The managers of the priority list read from the server, which answers
  // only a logged-in user: they wait for the login (Verrouiller).
  if (TServiceOrvaneActualisation* actualisation = ServiceActualisation())
    actualisation->PeriodiquesPermis = [this] { return !FVerrouille; };
  FEstMembreAdministrateurs = EstMembreAdministrateurs();
  // The login token and the server's sessions.
  FMemorisationJetonLogin = Creer<TMemorisationJetonLogin>();
  FSessionCourante = Creer<TGestionSessionCourante>();
  FNotifieurChangementSession = Creer<TNotifieurChangementSession>();
  FNotifieurEventImpactantSession = Creer<TNotifieurEventImpactantSession>();
  FGestionSessions = Creer<TGestionSessionsUtilisateurs>(
      FInformationApplicationConsole.get(), FSessionCourante.get(), FNotifieurChangementSession.get(),
      FNotifieurEventImpactantSession.get(), std::vector<IPtr<IAbonneGestionCachesSessions>>{}, nullptr, nullptr);
  // The subscribers of the model and of its logins.
  FAbonnes = TInvocateurMultiple::Creer<IAbonneGestionServeurAdministre>(geiPoursuivre);
  // Kept apart from FAbonnes: this multicast carries the login events and the readiness of the
  // user base, the other one the changes of state and labels.
  FAbonnesLogin = TInvocateurMultiple::Creer<IAbonneEvenementLoginServeurAdministre>(geiPoursuivre);
  // The identity that a compatible server has: the console's, of the expected kind.
  if (IInformationApplication* console = FInformationApplicationConsole.get()) {
    // Copies the console's identity and replaces its kind with GenreAttendu.
    // EvaluerCompatibiliteServeur later measures the server against this object, and
    // SetInformationsAnnoncees takes the name, product and kind from it.
    FInformationApplicationAttendue =
        Creer<TInformationApplication>(console->Nom(), console->Produit(), parametres.GenreAttendu, console->Version(),
                                       console->Plateforme(), console->Pays(), SEN_Aucune);
  }
  // Until a server announces or proves its identity, the expected one stands in for it. It stays
  // null when the console gave no identity.
  FInformationApplication = FInformationApplicationAttendue;
  // Created here, but subscribed later by the derived class's AbonnerNotifications, once there is
  // an interlocutor to subscribe to.
  FAbonneProgression = Creer<TAbonneNotificationsProgression>(this);
  SetNombreMaxProgressions(OptionsAdminServeur().NombreMaxProgressionsServeur);
}

TGestionServeurAdministre::~TGestionServeurAdministre() = default;

void TGestionServeurAdministre::AfterConstruction() {
  TEntiteAdministrable::AfterConstruction();
  EnregistrerInstanciateursSession();
  EnregistrerObjet(Creer<TGestionActualisationMoteurAffichage>(this), true, false, true);
  FActionServeur = std::make_unique<TAction>(kGroupeActionServeur);
  // The callbacks capture this, so the action must not outlive the model; BeforeDestruction resets
  // it for that reason.
  FActionServeur->SurMiseAJour = [this](TAction* a) { MettreAJourActionServeur(a); };
  FActionServeur->SurExecution = [this](TAction* a) { ExecuterActionServeur(a); };
}

void TGestionServeurAdministre::BeforeDestruction() {
  // Lets the cleanup run once. The flag is raised before the windows go, and InstancierProgression
  // tests it, so a notice that comes in during the cleanup cannot add a new window to the map.
  if (!FProgressionsLiberees) {
    FProgressionsLiberees = true;
    // The windows are hidden while the map still lists them; after the clear there would be
    // nothing left to go through.
    MasquerProgressions();
    FProgressions.clear();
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

uint8_t TGestionServeurAdministre::EtatServeurConnecte() { return esaArrete; }

uint8_t TGestionServeurAdministre::ObserverEtat(uint8_t etat) {
  if (etat != FDernierEtat) {
    // The new state is stored before the subscribers hear of it. If one of them calls GetEtat from
    // its handler, the state is then equal and no second round of notices starts.
    FDernierEtat = etat;
    if (FAbonnes) InvocateurDe<IAbonneGestionServeurAdministre>(FAbonnes)->SurChangementEtat(this);
  }
  return etat;
}

void TGestionServeurAdministre::GetIconeEtTexteEtat(QString& icone, QString& texte) {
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
      // Both esaEteint and esaServiceInstalle end here: without a connected channel a local server
      // is shown as off and a remote one as inaccessible.
      icone.clear();
      texte = FLocal ? SEtatServeurEteint.Charger() : SEtatServeurInaccessible.Charger();
      break;
  }
}

void TGestionServeurAdministre::GetServiceDeGuid(const TGUID& guidService, void** service) {
  // The throwing form of TryGetServiceDeGuid: use it where the service is required, and the other
  // where its absence is an ordinary case.
  if (!TryGetServiceDeGuid(guidService, service)) {
    throw EProxyNonRecense_GraveNePasIgnorer(SProxyNonRecense, {guidService.ToString()});
  }
}

IPtr<IGUIChoixFichier> TGestionServeurAdministre::GUIChoixFichier(bool forcerLocal, uint32_t options) {
  const IPtr<IFabriqueGUIChoix> fabrique = TSingletonDictionnaireExtensions::GetExtension<IFabriqueGUIChoix>();
  // The local chooser needs no server. The remote one goes through GetService, which throws when
  // the service is not listed, so this path requires a connected server unless forcerLocal is set.
  if (FLocal || forcerLocal) return fabrique->CreerChoixFichierLocal(options);
  const IPtr<IServiceNotifSystemeFichierADistance> service = GetService<IServiceNotifSystemeFichierADistance>();
  return fabrique->CreerChoixFichierADistance(
      service.get(), MulticastNotifications(InfosInterfaceDe<IServiceNotifSystemeFichierADistance>()).get());
}

IPtr<IGUIChoixRepertoire> TGestionServeurAdministre::GUIChoixRepertoire(bool forcerLocal, uint32_t options) {
  const IPtr<IFabriqueGUIChoix> fabrique = TSingletonDictionnaireExtensions::GetExtension<IFabriqueGUIChoix>();
  // Same choice as in GUIChoixFichier: local dialogue first, and a call to the connected server
  // only for a remote one.
  if (FLocal || forcerLocal) return fabrique->CreerChoixRepertoireLocal(options);
  const IPtr<IServiceNotifSystemeFichierADistance> service = GetService<IServiceNotifSystemeFichierADistance>();
  return fabrique->CreerChoixRepertoireADistance(
      service.get(), MulticastNotifications(InfosInterfaceDe<IServiceNotifSystemeFichierADistance>()).get());
}

IPtr<IInvocateurMultiple> TGestionServeurAdministre::AbonnesMessagesServeur() {
  return MulticastNotifications(InfosInterfaceDe<INotificationMessagesServeur>());
}

bool TGestionServeurAdministre::TryGetDroits(IPtr<IDroitAdministrationServeur>& droits) {
  // Cleared first, so that a false result never leaves the caller with rights from an earlier
  // session.
  droits = nullptr;
  if (!FSessionCourante) return false;
  IPtr<ISessionUtilisateur> session = FSessionCourante->GetSessionCourante();
  return session && session->TryGetExtension(droits);
}

QString TGestionServeurAdministre::ProduitConsole() {
  return FInformationApplicationConsole ? FInformationApplicationConsole->TexteProduit() : QString();
}

void TGestionServeurAdministre::SetLibelles(const QString& nom, const QString& descriptif) {
  // Unchanged labels stop here. The server's notice may repeat what the model already has, and the
  // subscribers would otherwise be told of a change that did not happen.
  if (nom == FNom && descriptif == FDescriptif) return;
  FNom = nom;
  FDescriptif = descriptif;
  InvocateurDe<IAbonneGestionServeurAdministre>(FAbonnes)->SurModificationLibelles(this);
}

void TGestionServeurAdministre::SetInformationsAnnoncees(const TypeVersion& version, uint8_t plateforme,
                                                         uint8_t paysDistribution) {
  IInformationApplication* attendue = FInformationApplicationAttendue.get();
  if (!attendue) return;
  // Name, product and kind come from the expected identity, because only the version, platform and
  // country are announced. Nothing is compared here; compatibility is judged in
  // VerifierCompatibilite, on the identity read from the server.
  IPtr<IInformationApplication> annoncee(Creer<TInformationApplication>(
      attendue->Nom(), attendue->Produit(), attendue->Genre(), version, static_cast<TypePlateforme>(plateforme),
      static_cast<TypePaysDistribution>(paysDistribution), SEN_Aucune));
  SetInformationApplication(annoncee.get());
}

QString NomPaysDistribution(TypePaysDistribution pays) {
  static constexpr std::array<const char16_t*, 10> kNoms = {u"France",   u"Italie",    u"Belgique",   u"Suisse",
                                                            u"Pays-Bas", u"Allemagne", u"Angleterre", u"Maroc",
                                                            u"Canada",   u"Usa"};
  // The value serves directly as an index, so the table must keep the order of the enumeration.
  // Value 2 gives "Belgique"; 10 or more, or a negative value made huge by the cast, gives an
  // empty name.
  const auto i = static_cast<size_t>(pays);
  return i < kNoms.size() ? QString::fromUtf16(kNoms[i]) : QString();
}

TypeVerdictCompatibilite EvaluerCompatibiliteServeur(IInformationApplication* attendue,
                                                     IInformationApplication* console, IInformationApplication* serveur,
                                                     const TypeVersion& versionCibleMaj) {
  TypeVerdictCompatibilite verdict;
  // With an identity missing nothing can be judged, and the verdict goes back with its default
  // values.
  if (!attendue || !console || !serveur) return verdict;
  // Built on demand by the two branches that report an error. The line about the countries is
  // added only when they differ, since the versions alone may then look identical to the reader.
  auto texte = [&] {
    QString t =
        Format(SApplicationsIncompatibles, {console->TexteVersion(4, OTV_Titre), serveur->TexteVersion(4, OTV_Titre)});
    if (console->Pays() != serveur->Pays()) {
      t += u"\r\n"_qs + Format(SPaysDistributionDifferents,
                               {NomPaysDistribution(console->Pays()), NomPaysDistribution(serveur->Pays())});
    }
    return t;
  };
  const TypeVersion versionServeur = serveur->Version();
  const TypeVersion serveur3(versionServeur, 3);
  const TypeVersion attendue3(attendue->Version(), 3);
  // Refusal: another application, or a server older than expected. For example, an attendue3 of
  // 8.1.5 against a serveur3 of 8.1.4 stops here, with an error and without reaching the question
  // of an update.
  if (!MemeApplicationEtVersion(serveur, attendue, 2) || attendue3 > serveur3) {
    verdict.Erreur = texte();
    return verdict;
  }
  verdict.MemesVersions = attendue3 == serveur3;
  verdict.Compatible = verdict.MemesVersions;
  // Here the server is equal or newer. With attendue3 at 8.1.4 and serveur3 at 8.1.5 the verdict
  // is not compatible but carries ServeurPlusRecent, which lets VerifierCompatibilite offer the
  // update although the connection is refused.
  if (!verdict.MemesVersions) {
    verdict.ServeurPlusRecent = true;
    verdict.Erreur = texte();
  }
  // Uses the server's full version, not the shortened one, and is strict: a version already
  // recorded as the target is not proposed again.
  verdict.MiseAJour = versionCibleMaj < versionServeur;
  return verdict;
}

void TGestionServeurAdministre::SetInformationApplication(IInformationApplication* information) {
  FInformationApplication = information;
}

void TGestionServeurAdministre::MasquerProgressions() {
  for (const auto& [identifiant, progression] : FProgressions) progression->Masquer();
}

// Asked by TPatienceInterlocuteurAS before it shows its own wait window, so that the two kinds of
// window do not appear together.
bool TGestionServeurAdministre::ProgressionAffichee() {
  for (const auto& [identifiant, progression] : FProgressions)
    if (progression->EstAffichee()) return true;
  return false;
}

IPtr<IProgression> TGestionServeurAdministre::Progression(const TGUID& identifiant) const {
  // Uses find rather than the index operator, which would insert an empty entry for an unknown
  // identifier and count it against the cap.
  const auto trouve = FProgressions.find(identifiant);
  return trouve == FProgressions.end() ? IPtr<IProgression>() : trouve->second;
}

void TGestionServeurAdministre::InstancierProgression(const TGUID& identifiant, TOvPatienceOptions options,
                                                      const QString& caption) {
  if (FProgressionsLiberees) return;
  // A known identifier is a replacement and does not add to the count. With a cap of 5 and 5
  // windows, reopening one of them passes, while a sixth identifier is logged and dropped.
  const bool remplace = FProgressions.count(identifiant) != 0;
  if (!remplace && NombreProgressions() >= FNombreMaxProgressions) {
    qCWarning(lcServeurAdministre).noquote()
        << Format(SProgressionsServeurTropNombreuses, {FNom, NombreProgressions()});
    return;
  }
  IPtr<IFabriqueProgression> fabrique;
  // The factory is looked up before the old window is removed, so its absence leaves the present
  // window as it was.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique)) return;
  // The previous window of that identifier goes before the new one is made.
  if (remplace) FProgressions.erase(identifiant);
  FProgressions[identifiant] = fabrique->CreerProgression(options, caption);
}

void TGestionServeurAdministre::LibererProgression(const TGUID& identifiant) { FProgressions.erase(identifiant); }

void TGestionServeurAdministre::AfficherProgression(const TGUID& identifiant) {
  TServiceOrvaneActualisation* service = ServiceActualisation();
  // Nothing appears while the entity's refresh is inactive or the application is minimised. The
  // window stays in the map, so its values go on being updated.
  if (!service || !service->GetActif() || ApplicationMinimisee()) return;
  if (IPtr<IProgression> p = Progression(identifiant)) p->Afficher();
}

void TGestionServeurAdministre::MasquerProgression(const TGUID& identifiant) {
  IPtr<IProgression> p = Progression(identifiant);
  if (!p) return;
  p->Masquer();
  // The end of a server's operation may have changed what is displayed, so a refresh follows. The
  // qualified name calls that class's version directly, whatever a derived class overrides.
  TEntiteAdministrable::ForcerActualisation(true, 0, 0);
}

TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(const TypeParametresSignale& parametres)
    : TGestionServeurAdministre(parametres),
      FIdentifiantServiceWindows(parametres.IdentifiantServiceWindows),
      FAdresse(parametres.Adresse),
      FFabriquePointDAttache(parametres.FabriquePointDAttache) {
  // The next attempt 4000 ms from now.
  FServiceReconnexion = Creer<TServiceReconnexionServeurAdministre>(this, parametres.Source);
  // From here the service may be called when the application is idle, and it refers back to this
  // model. BeforeDestruction must therefore take it off the list.
  TServicesApplication::Ajouter(FServiceReconnexion.get(), dsiIdle, psiIndifferent, true);
  FGUID = parametres.GUID;
  // The wait of calls and the factory of their invokers.
  if (!FAttente) FAttente = Creer<TAttenteApplicationSansFenetre>();
  // Must exist before the factory below, which receives it as the manager of the longest waits for
  // the calls it will make.
  FPatience = Creer<TPatienceInterlocuteurAS>(this, parametres.Source);
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(Creer<TFabriqueInvocateursInterlocuteurs>(
      kTypeClientServeurAdministre, FAttente.get(), static_cast<IGestionAttenteMaxInterlocuteur*>(FPatience.get())));
  // The end point, local or remote.
  FLocal = FFabriquePointDAttache ? FFabriquePointDAttache->EstLocal() : parametres.Local;
  // May be null when the creation failed. The connector is made all the same, and Connecter asks
  // for the end point again at each attempt.
  const IPtr<IPointDAttacheCanauxCommunication> point = CreerPointDAttache();
  // Only a remote server is followed by the update service's client.
  if (!FLocal) FClientSvcMaj = parametres.ClientSvcMaj;
  // The connector over the end point.
  FConnecteur =
      CreerConnecteurServiceCommunication(point.get(), FAttente.get(), fabrique.get(), kProtocoleServeursDonnees);
  // The console's interlocutor of the server, unless one is given.
  if (parametres.Interlocuteur) {
    // An interlocutor received from outside belongs to its provider: FInterlocuteurPropre stays
    // unset, and BeforeDestruction does not disconnect it.
    FInterlocuteur = parametres.Interlocuteur;
  } else {
    FInterlocuteur = Creer<TInterlocuteurServiceCommunication>(kFonctionsInterlocuteurConsole, FConnecteur.get(),
                                                               parametres.DocumentInformation, false);
    FInterlocuteurPropre = true;
  }
  FAbonneInterlocuteur = static_cast<IAbonneInterlocuteur*>(Creer<TAbonneInterlocuteurClient>(this));
  // Subscribed before any connection is tried, because SurConnexionInterlocuteur is what checks
  // and publishes a new channel.
  FInterlocuteur->GetAbonnes()->Abonner(FAbonneInterlocuteur.get(), false);
  FIdentifiantUnique = parametres.IdentifiantServiceWindows;
  // The server's own context and folders, known by its GUID.
  if (!FGUID.isEmpty()) {
    FContexteExecution = CreerContexteExecution(
        u"Serveur"_qs, static_cast<TypeGenreContexteExecution>(parametres.IndexContexteExecution), FGUID, false, true);
    FDossierSpecial = static_cast<IDossierSpecial*>(
        Creer<TDossierSpecial>(FInformationApplication.get(), FContexteExecution.get(), nullptr));
  }
  // The subscriptions to the update client's and the server's notifications.
  FAbonneClientSvcMaj = static_cast<IAbonneClientSvcMaj*>(Creer<TAbonneClientSvcMajServeurAdministre>());
  FAbonneAdministrationApplicatif =
      static_cast<INotifieurCSAdministrationApplicatifServeur*>(Creer<TAbonneAdministrationApplicatifServeur>(this));
  // Comes after the creation of the subscribers, the progress one included, which the base
  // constructor made: the list in AbonnerNotifications takes their pointers at this moment.
  AbonnerNotifications(true);
  // The server's messages: their queue and their display, owned by the entity.
  Creer<TGestionASMessagesServeur>(this);
  Creer<TAfficheurMessagesServeurAS>(this);
  // The actions that stop the server's application and drive its system service.
  FActionArreterApplication = std::make_unique<TAction>(kGroupeActionArreterApplication);
  // These callbacks capture this, as the base's action does, and are dropped in BeforeDestruction
  // before the base's own cleanup.
  FActionArreterApplication->SurMiseAJour = [this](TAction* a) { MettreAJourArreterApplication(a); };
  FActionArreterApplication->SurExecution = [this](TAction* a) { ExecuterArreterApplication(a); };
  FActionServiceWindows = std::make_unique<TAction>(kGroupeActionServiceWindows);
  FActionServiceWindows->SurMiseAJour = [this](TAction* a) { MettreAJourServiceWindows(a); };
  FActionServiceWindows->SurExecution = [this](TAction* a) { ExecuterServiceWindows(a); };
}

void TGestionServeurAdministreSignale::AfterConstruction() {
  // The base registers the session factories and the display refresh first, so a connection finds
  // them in place. A failed first attempt is not fatal: Connecter keeps its message and the
  // reconnection service tries again.
  TGestionServeurAdministre::AfterConstruction();
  // The first connection attempt.
  Connecter();
}

IPtr<IPointDAttacheCanauxCommunication> TGestionServeurAdministreSignale::CreerPointDAttache() {
  if (!FFabriquePointDAttache) return nullptr;
  try {
    return FFabriquePointDAttache->CreerPointDAttache();
  } catch (const std::exception& e) {
    // The failure becomes a null result plus FDerniereErreur, so the constructor can go on without
    // an end point.
    FDerniereErreur = MessageException(e);
    return nullptr;
  }
}

void TGestionServeurAdministreSignale::Connecter() {
  if (!FConnecteur) return;
  try {
    // True after an earlier creation failed. Once the end point is set, the interlocutor has to
    // subscribe to the connector again, or it would not hear of the channels of the new service.
    if (!FConnecteur->GetPointDAttache()) {
      const IPtr<IPointDAttacheCanauxCommunication> point = CreerPointDAttache();
      if (!point) return;
      FConnecteur->SetPointDAttache(point.get());
      // The interlocutor hears the new service's channels.
      if (auto* interlocuteur = dynamic_cast<TInterlocuteurServiceCommunication*>(FInterlocuteur.get()))
        interlocuteur->AbonnerConnecteur();
    }
    // Makes repeated calls harmless: the reconnection service comes here at each deadline, whether
    // the server is connected or not.
    if (FConnecteur->EstActif()) return;
    // The interlocutor is switched on before the connector starts, so that it is already listening
    // when the first channel opens.
    FInterlocuteur->SetConnecte(true);
    FConnecteur->Demarrer();
  } catch (const std::exception& e) {
    // Kept as text instead of being passed on: this also runs from the idle loop, and the next
    // deadline brings another try.
    FDerniereErreur = MessageException(e);
  }
}

TPatienceInterlocuteurAS::TPatienceInterlocuteurAS(TGestionServeurAdministre* gestion, TSourceCompteur source)
    : TPatienceInterlocuteur(true, nullptr, std::move(source)), FGestion(gestion) {}

// The wait window gives way to a progress window opened by the server. Without a model there is
// nothing to give way to, and it may show.
bool TPatienceInterlocuteurAS::AutoriserAffichage() { return !FGestion || !FGestion->ProgressionAffichee(); }

TTraitementDiffereMiseAJour::TTraitementDiffereMiseAJour(const TypeVersion& version, IClientSvcMajSecondaire* client,
                                                         bool memesVersions)
    : FVersion(version), FClient(client), FMemesVersions(memesVersions) {}

bool TTraitementDiffereMiseAJour::Executer() {
  // The job runs later than the check that queued it, so the client is asked again. A best version
  // equal to FVersion passes, which is the usual case, since VerifierCompatibilite has just
  // recorded it. If 9.1 was queued and 9.2 is known by now, the proposal for 9.1 is dropped.
  if (FClient && !(FClient->GetMeilleureVersion() > FVersion) && !ApplicationTerminee())
    FClient->ProposerVersion(FVersion, FMemesVersions, true);
  return true;
}

bool TGestionServeurAdministreSignale::VerifierCompatibilite(IInformationApplication* serveur) {
  const TypeVersion cible = FClientSvcMaj ? FClientSvcMaj->GetMeilleureVersion() : TypeVersion();
  const TypeVerdictCompatibilite verdict = EvaluerCompatibiliteServeur(
      FInformationApplicationAttendue.get(), FInformationApplicationConsole.get(), serveur, cible);
  // Kept even when an update will be proposed, so that the reason of the refusal can be displayed.
  if (!verdict.Erreur.isEmpty()) FDerniereErreur = verdict.Erreur;
  // The same console would get the same verdict at each new attempt, so the retries are switched
  // off.
  if (verdict.ServeurPlusRecent && FServiceReconnexion) FServiceReconnexion->SetActif(false);
  // A newer server is refused as a connection yet still leads to a proposal. A verdict that is
  // neither compatible nor newer never does.
  if (FClientSvcMaj && verdict.MiseAJour && (verdict.Compatible || verdict.ServeurPlusRecent)) {
    // Recorded before the job is queued. It stops the next connection from proposing the same
    // version again, and the job's own comparison relies on it.
    FClientSvcMaj->SetMeilleureVersion(serveur->Version());
    if (IGestionTraitementDiffere* traitements = GestionTraitementDiffere()) {
      const IPtr<ITraitementDiffere> job(
          Creer<TTraitementDiffereMiseAJour>(serveur->Version(), FClientSvcMaj.get(), verdict.MemesVersions));
      traitements->AjouterTraitement(job.get(), true);
    }
  }
  return verdict.Compatible;
}

TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* gestion,
                                                                           TSourceCompteur source)
    : FGestion(gestion), FSource(std::move(source)), FProchaineTentative(FSource() + kDelaiReconnexion) {}

bool TServiceReconnexionServeurAdministre::Traiter() {
  const TypeInstantCompteur maintenant = FSource();
  if (FGestion && maintenant >= FProchaineTentative) {
    // The next deadline is set before the attempt and counts from now, not from the missed one. A
    // call that comes at 14500 for a deadline of 14000 gives 18500, so delays do not pile up into
    // a burst of attempts.
    FProchaineTentative = maintenant + kDelaiReconnexion;
    FGestion->Connecter();
  }
  return true;
}

TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() = default;

void TGestionServeurAdministreSignale::BeforeDestruction() {
  // The service goes first: an idle call in the middle of the destruction would otherwise start a
  // new connection.
  if (FServiceReconnexion) {
    TServicesApplication::Enlever(FServiceReconnexion.get());
    FServiceReconnexion->Oublier();
  }
  if (FPatience) FPatience->Oublier();
  // Takes the three subscribers off while the interlocutor and its multicasts are still there.
  AbonnerNotifications(false);
  if (auto* abonne = dynamic_cast<TAbonneAdministrationApplicatifServeur*>(FAbonneAdministrationApplicatif.get()))
    abonne->Oublier();
  if (FAbonneInterlocuteur) {
    FInterlocuteur->GetAbonnes()->Desabonner(FAbonneInterlocuteur.get());
    // Unsubscribed and also told to forget the model, so that the disconnection below no longer
    // comes back through SurDeconnexionInterlocuteur.
    static_cast<TAbonneInterlocuteurClient*>(FAbonneInterlocuteur.get())->Oublier();
  }
  FInterlocuteurConnecte = nullptr;
  // A connected interlocutor holds itself until it is disconnected; its
  // disconnection stops the connector's thread.
  if (FInterlocuteurPropre && FInterlocuteur->GetConnecte()) {
    try {
      FInterlocuteur->SetConnecte(false);
    } catch (const std::exception& e) {
      // Logged and not passed on: an error of the link must not cut the rest of the destruction
      // short.
      qCWarning(lcServeurAdministre) << "déconnexion :" << e.what();
    }
  }
  FActionArreterApplication.reset();
  FActionServiceWindows.reset();
  TGestionServeurAdministre::BeforeDestruction();
}

void TGestionServeurAdministreSignale::AbonnerNotifications(bool abonner) {
  // A repeated call with the same value does nothing, so the destruction can unsubscribe without
  // knowing whether the subscription succeeded.
  if (!FInterlocuteur || FAbonne == abonner) return;
  TGestionnaireInvocateursMultiplesCS* multiples = FInterlocuteur->GetGestionnaireInvocateursMultiplesCS();
  if (!multiples) return;
  // Set once the multicasts are known to exist; a call that found none leaves the flag alone and
  // can be repeated.
  FAbonne = abonner;
  // One table serves both directions, so whatever is subscribed is also unsubscribed. A new kind
  // of notification needs a row here and its subscriber created before the first call.
  const std::pair<IPtr<IInvocateurMultiple>, IInterface*> abonnements[] = {
      {multiples->GetInvocateur<IAbonneClientSvcMaj>(), FAbonneClientSvcMaj.get()},
      {multiples->GetInvocateur<IFabriqueProgressionAsync>(), FAbonneProgression.get()},
      {multiples->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>(), FAbonneAdministrationApplicatif.get()},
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
  // Fills the fields without telling the subscribers, unlike SetLibelles.
  FNom = nom;
  FDescriptif = descriptif;
  FCheminCompletExe = cheminCompletExe;
}

bool TGestionServeurAdministreSignale::EstConnecte() {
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
  if (!console || !serveur) return TGestionServeurAdministre::Libelle();
  // A local server needs no address in its label; a remote one shows it between the console's and
  // the server's texts.
  if (FLocal) return console->TexteVersion(0, OTV_Titre) + serveur->TexteVersion(4, 29);
  return console->TexteVersion(4, 18) + u" / "_qs + FAdresse + u" - "_qs + serveur->TexteVersion(4, 22);
}

QString TGestionServeurAdministreSignale::TexteInaccessible() {
  if (FLocal) return SServiceSystemeArrete.Charger();
  // The resource holds seven lines: 0 introduces, 1 to 4 are the checks, 5 is the link's text and
  // 6 the red line. Each is escaped here because it goes into HTML. value() gives an empty text
  // for a missing line, so a shorter translation leaves blanks instead of failing.
  QStringList lignes = SVerificationsServeurInaccessible.Charger().split(u"\r\n"_qs);
  for (QString& ligne : lignes) ligne = EchapperContenu(ligne);
  // Escaped for attributes, because the identifier is placed inside href and title, where a quote
  // would end the value.
  const QString identifiant = EchapperAttribut(FIdentifiantUnique);
  return Format(
      u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div><ul><li>%s</li><li>%s</li>"
      "<li>%s</li><li>%s</li><li><a href=\"%s\">%s</a></li></ul><div style=\"color: red;\" id=\"%s\" "
      "title=\"%s\">%s</div></div>"_qs,
      {EchapperContenu(SServeurInaccessible.Charger()), lignes.value(0), lignes.value(1), lignes.value(2),
       lignes.value(3), lignes.value(4), identifiant, lignes.value(5), QString::fromUtf16(kIdErreurConnexion),
       identifiant, lignes.value(6)});
}

uint8_t TGestionServeurAdministreSignale::GetEtat() {
  uint8_t etat = esaEteint;
  // A connected channel wins over the state of the system service. Without one, any state other
  // than 0 counts as installed, running or not. ObserverEtat then compares the result with the
  // last one, so that reading the state is also what notifies a change.
  if (FInterlocuteurConnecte) {
    etat = EtatServeurConnecte();
  } else if (EtatServiceWindows() != 0) {
    etat = esaServiceInstalle;
  }
  return ObserverEtat(etat);
}

bool TGestionServeurAdministreSignale::ProxyRecense(const TGUID& guidService) {
  return FInterlocuteurConnecte && FInterlocuteurConnecte->GetListeProxies() &&
         FInterlocuteurConnecte->GetListeProxies()->ProxyRecense(guidService);
}

bool TGestionServeurAdministreSignale::TryGetServiceDeGuid(const TGUID& guidService, void** service) {
  *service = nullptr;
  // The caller's pointer is already null at this point, so a false result leaves no stale service
  // behind.
  if (!FInterlocuteurConnecte) return false;
  TListeProxiesServicesInvocables* proxies = FInterlocuteurConnecte->GetListeProxies();
  return proxies && proxies->TryGetServiceDeGuid(guidService, service);
}

IPtr<IInvocateurMultiple> TGestionServeurAdministreSignale::MulticastNotifications(const TInfosInterface* interface) {
  // Taken from FInterlocuteur and not from the connected channel. Subscriptions can thus be made
  // before any connection, and they survive a reconnection, since each new main channel is
  // attached to this same manager.
  TGestionnaireInvocateursMultiplesCS* multiples =
      FInterlocuteur ? FInterlocuteur->GetGestionnaireInvocateursMultiplesCS() : nullptr;
  return multiples ? multiples->GetInvocateurDeTypeInfo(interface) : nullptr;
}

IPtr<IInterlocuteur> TGestionServeurAdministreSignale::GetInterlocuteur(int32_t genres) {
  if (!FInterlocuteurConnecte) return nullptr;
  // One common bit is enough. With functions 5 and a mask of 4 the result is 4, so it matches;
  // with a mask of 2 it does not, and the interlocutors connected to the main one are tried in
  // turn.
  if ((FInterlocuteurConnecte->GetFonctions() & genres) != 0) return FInterlocuteurConnecte;
  for (const IPtr<IInterlocuteur>& interlocuteur : FInterlocuteurConnecte->GetInterlocuteursConnectes())
    if (interlocuteur && (interlocuteur->GetFonctions() & genres) != 0) return interlocuteur;
  return nullptr;
}

void TGestionServeurAdministreSignale::SetInterlocuteurConnecte(IInterlocuteur* interlocuteur) {
  const IPtr<IVerrouillageAdminAS> verrou = Interroger<IVerrouillageAdminAS>(VerrouillageAdmin());
  if (interlocuteur) {
    // The lock manager hears of the server before the channel is published and the refresh starts,
    // and in the other direction only after both have stopped.
    if (verrou) verrou->VerrouillerServeur(this, true);
    FInterlocuteurConnecte = interlocuteur;
    ActiverActualisation(true);
    TEntiteAdministrable::ForcerActualisation(true, 0, 0);
  } else {
    // The mode was read from the server that is leaving; the next connection queues a job that
    // reads it again.
    FModeDeverrouillageSpecialHebergement = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
    MasquerProgressions();
    // Refreshing stops before the channel is set to null, so that no refresh is started towards a
    // server that has gone.
    ActiverActualisation(false);
    FInterlocuteurConnecte = nullptr;
    if (verrou) verrou->VerrouillerServeur(this, false);
    // The token belongs to a session of the lost channel and must not accompany calls on the next
    // one.
    if (FMemorisationJetonLogin) FMemorisationJetonLogin->OublierJeton();
  }
  InvocateurDe<IAbonneGestionServeurAdministre>(FAbonnes)->SurChangementEtat(this);
}

void TGestionServeurAdministreSignale::DonnerContexteJeton(IInterlocuteur* interlocuteur) {
  // Each channel receives its own context over the shared FMemorisationJetonLogin. A token set by
  // the login therefore reaches the main, user and data channels alike, and forgetting it once is
  // enough.
  const IPtr<IContexteSerialisation> contexte(
      Creer<TContexteSerialisationMemorisationJeton>(FMemorisationJetonLogin.get()));
  interlocuteur->SetSourceContexteSerialisation(contexte.get());
}

void TGestionServeurAdministreSignale::SurConnexionInterlocuteur(IInterlocuteur* interlocuteur) {
  if (!interlocuteur) return;
  const int32_t fonctions = interlocuteur->GetFonctions();
  // A remote server proves its identity before anything else.
  if (!FLocal && (fonctions & (kFonctionIdentiteServeur | kFonctionServeurPrincipal)) != 0) {
    const IPtr<IInformationApplication> serveur = LireIdentitePair(interlocuteur->GetDocumentAttache());
    // No readable identity means no connection. The text goes to FDerniereErreur first, because
    // the exception itself carries only the general message.
    if (!serveur) {
      FDerniereErreur = SIdentiteServeurIllisible.Charger();
      throw EAbort(SServeurIncompatible);
    }
    if (!VerifierCompatibilite(serveur.get())) throw EAbort(SServeurIncompatible);
    // The identity that the server gave now replaces the expected one, and the label and the
    // titles of the actions follow it.
    SetInformationApplication(serveur.get());
  }
  if ((fonctions & kFonctionServeurPrincipal) != 0) {
    // The context is given before the services are opened, and the channel is published only after
    // the checks below. Functions are tested in order with else, so a main server that also
    // carries another function is treated as the main one.
    DonnerContexteJeton(interlocuteur);
    interlocuteur->InitialiserServices(FInterlocuteur ? FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()
                                                      : nullptr);
    // Over TCP a server that cannot authenticate the user is not administered.
    TListeProxiesServicesInvocables* proxies = interlocuteur->GetListeProxies();
    // Asked after InitialiserServices, which prepares the list of proxies. A local server passes
    // without this condition.
    if (!FLocal && (!proxies || !proxies->ProxyRecense(IServiceASAuthentification::IID))) {
      FDerniereErreur =
          Format(SServeurSansAuthentification,
                 {FInformationApplication ? FInformationApplication->TexteVersion(4, OTV_Titre) : FAdresse});
      // The services were opened over the model's own multicast manager. That link is undone
      // before the exception, or the refused channel would go on feeding the model's subscribers.
      if (FInterlocuteur)
        if (TGestionnaireInvocateursMultiplesCS* multiples = FInterlocuteur->GetGestionnaireInvocateursMultiplesCS())
          if (TGestionnaireInvocateursMultiplesCS* siens = interlocuteur->GetGestionnaireInvocateursMultiplesCS())
            multiples->DesabonnerProxies(*siens);
      throw EAbort(SServeurIncompatible);
    }
    SetInterlocuteurConnecte(interlocuteur);
    // Queued after the channel is published, because the job calls GetService, which needs it.
    // Deferring it also keeps a call to the server out of the connection notice.
    if (IGestionTraitementDiffere* traitements = GestionTraitementDiffere()) {
      const IPtr<ITraitementDiffere> job(Creer<TTraitementDiffereGestionAuthentificationSpecialHebergement>(this));
      traitements->AjouterTraitement(job.get(), true);
    }
  } else if ((fonctions & kFonctionBaseUtilisateurs) != 0) {
    // The user base is a secondary link: its failure is logged and leaves the main channel
    // connected.
    try {
      DonnerContexteJeton(interlocuteur);
      interlocuteur->InitialiserServices(nullptr);
      InvocateurDe<IAbonneEvenementLoginServeurAdministre>(FAbonnesLogin)->SurServeurBaseUtilisateursPret();
    } catch (const std::exception& e) {
      qCWarning(lcServeurAdministre) << "base des utilisateurs :" << e.what();
    }
  } else if ((fonctions & kFonctionDonneesServeur) != 0) {
    DonnerContexteJeton(interlocuteur);
    interlocuteur->InitialiserServices(nullptr);
  }
}

// ---- Login

bool TGestionServeurAdministreSignale::Deverrouiller() {
  // An unlocked model is already logged in.
  bool connecte = !FVerrouille;
  // These stay at their defaults when the model is already unlocked or when no login succeeds;
  // jeton and identifiant are filled by whichever login succeeds, and loginSaisi by the dialogue
  // alone.
  bool creation = false;
  bool heberge = false;
  TGUID jeton;
  uint32_t identifiant = 0;
  TypeLoginChiffre loginSaisi;
  // A locked one tries the silent login first, after the special-hosting question.
  if (FVerrouille) {
    if (FModeDeverrouillageSpecialHebergement == TypeModeDeverrouillageSpecialHebergement::MDSH_Orvane)
      heberge = DemanderConfirmation(SDeverrouillerInterfaceUtilisateur.Charger(),
                                     STitreSpecialHebergement.Charger()) == kResultatOui;
    connecte = !TenterLoginAutomatique(heberge, jeton, identifiant);
    // The first super-administrator is offered only after a silent login, and not in the
    // special-hosting case; a login by dialogue proves that an account already exists.
    if (connecte) creation = FCreationSuperAdministrateur && !heberge;
  }
  // No password leaves for a remote server before the administrator agreed.
  if (!connecte) {
    const IPtr<IDialoguesAuthentification> dialogues = DialoguesAuthentification();
    // Asked once, before the first dialogue, so that a refusal means the password is not even
    // typed.
    if (dialogues && !AccepterLiaisonLogin()) return false;
    // Only a refused authentication counts. Two refusals and one network error leave one attempt;
    // closing the dialogue ends the loop at once, and without a dialogue service the loop does not
    // run.
    for (int tentatives = 0; dialogues && tentatives < 3 && !connecte;) {
      QString login, motDePasse, dernier = EnClairOuVide(FDernierLogin);
      const TEffaceurTextes effaceur{&login, &motDePasse, &dernier};
      if (!dialogues->SaisirLoginEtMotDePasse(QString(), QString(), dernier, login, motDePasse)) break;
      // Kept before the outcome is known, so that after a refusal the next dialogue proposes the
      // login just typed.
      FDernierLogin = TypeLoginChiffre::Create(login);
      try {
        AuthentifierInteractif(login, motDePasse, jeton, identifiant);
        // Reached only after a successful authentication. ReLoguer needs this pair, and
        // Verrouiller erases it.
        MemoriserIdentifiants(login, motDePasse);
        loginSaisi = FDernierLogin;
        connecte = true;
      } catch (const ESAEchecAuthentification& e) {
        ++tentatives;
        AfficherInformation(e.Message(), QString());
      } catch (const std::exception& e) {
        AfficherInformation(MessageException(e), QString());
      }
    }
  }
  if (!connecte) return false;
  // The subscribers hear of the login; a first super-administrator is created when asked.
  bool abandon = false;
  // Empty after a silent login, since nobody typed a login; replaced below when an account is
  // created.
  TypeLoginChiffre loginPasse = loginSaisi;
  // A model that was already unlocked skips the notice of success, as no new login took place.
  if (FVerrouille) {
    InvocateurDe<IAbonneEvenementLoginServeurAdministre>(FAbonnesLogin)
        ->SurReussiteLogin(loginSaisi, jeton, identifiant);
    if (creation) {
      TypeLoginChiffre cree;
      bool cre = false;
      try {
        cre = CreerPremierSuperAdministrateur(cree);
      } catch (const std::exception& e) {
        // An exception counts as no account created: cre stays false, and the unlocking is
        // abandoned below.
        AfficherMessage(MessageException(e));
      }
      if (cre) {
        // The creation has stored the new account's login and password. ReLoguer takes them to
        // change from the silent session to one of that account.
        ReLoguer(identifiant, true);
        FDernierLogin = cree;
        loginPasse = cree;
      } else {
        abandon = true;
      }
    }
  }
  IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin();
  if (!abandon) {
    // Also reached by a model that was already unlocked, in which case loginPasse is empty.
    InvocateurDe<IAbonneEvenementLoginServeurAdministre>(FAbonnesLogin)->SurMemorisationLogin(loginPasse);
    if (verrou) verrou->SetVerrouille(false);
    return true;
  }
  if (FVerrouille && verrou) verrou->ChangerVerrouillage(true);
  return false;
}

void TGestionServeurAdministreSignale::Verrouiller(bool verrouille) {
  // The old value is needed to tell a real unlocking from a repeated one; only the former asks for
  // a refresh.
  const bool etaitVerrouille = std::exchange(FVerrouille, verrouille);
  if (!verrouille) {
    // What waited for the login is read at once.
    if (etaitVerrouille && FInterlocuteurConnecte) TEntiteAdministrable::ForcerActualisation(true, 0, 0);
    return;
  }
  // The subscribers hear of the logout first, while the token and the sessions are still there.
  // The cleanup below runs even if the model was already locked, and its steps bear being
  // repeated.
  InvocateurDe<IAbonneEvenementLoginServeurAdministre>(FAbonnesLogin)->SurDeLogin(true);
  if (FMemorisationJetonLogin) FMemorisationJetonLogin->OublierJeton();
  if (FGestionSessions) FGestionSessions->Vider();
  EffacerIdentifiants();
  if (!FInterlocuteurConnecte) return;
  try {
    // Needs the channel, hence the test above. A failure here is only logged: the model is locked
    // already.
    AbandonnerSecretCanal();
  } catch (const std::exception& e) {
    qCWarning(lcServeurAdministre) << "secret du canal :" << e.what();
  }
}

// A result of true means that the dialogue is needed, and false that it is not. After true, jeton
// and identifiant must not be used, even though a late failure may have filled one of them.
bool TGestionServeurAdministreSignale::TenterLoginAutomatique(bool casHeberge, TGUID& jeton, uint32_t& identifiant) {
  IPtr<IServiceASAuthentification> service;
  if (!TryGetService(service)) return false;
  try {
    TypeOctetsAuthentification opaques;
    const TypeOctetsAuthentification reponse = service->AuthentificationNecessaire(casHeberge, opaques);
    if (reponse.empty()) return true;
    QString raison;
    // A null key comes with its reason in raison. This is an ordinary situation, so it is logged
    // and the user is asked instead.
    const IPtr<IChiffreur> cle = ChiffreurLoginSilencieux(&raison);
    if (!cle) {
      qCInfo(lcServeurAdministre).noquote() << "login silencieux impossible :" << raison;
      return true;
    }
    // Comes before SeLoguer: the server's answer must decipher and its secret must be installed on
    // the channel before a session is requested.
    VerifierReponseServeur(cle.get(), EnOctets(reponse), identifiant);
    // This login has no password, so a pair kept from an earlier one must not remain for ReLoguer.
    EffacerIdentifiants();
    QString refus;
    if (service->SeLoguer(opaques, jeton, refus)) {
      FMemorisationJetonLogin->SetJeton(jeton);
      if (GenreLiaison() == TypeLiaisonServeur::TcpDistante)
        JournaliserLiaisonTcp(SJournalLoginSilencieuxTcpDistant, kStatutJournalInformation, NomServeurLiaison());
      return false;
    }
    AfficherInformation(refus, QString());
    return true;
  } catch (const std::exception& e) {
    // Whatever fails, the login by dialogue remains, which is why the reason is logged and not
    // shown.
    qCInfo(lcServeurAdministre).noquote() << "login silencieux refusé :" << MessageException(e);
    return true;
  }
}

// Returns normally only when the session is open and the token stored; each refusal or failure
// leaves by an exception. ESAEchecAuthentification marks the refusals, and Deverrouiller counts
// those alone as attempts.
void TGestionServeurAdministreSignale::AuthentifierInteractif(const QString& login, const QString& motDePasse,
                                                              TGUID& jeton, uint32_t& identifiant) {
  const bool distante = GenreLiaison() == TypeLiaisonServeur::TcpDistante;
  try {
    const IPtr<IServiceASAuthentification> service = GetService<IServiceASAuthentification>();
    // The opaque bytes of this login; none means that the server refuses logins for now.
    TypeOctetsAuthentification opaques = service->InitialiserLogin();
    // A plain exception, so that a temporary refusal by the server does not use up one of the
    // user's attempts.
    if (opaques.empty()) throw Exception(SLoginTemporairementRefuse);
    QString texteIdentification, alea, empreinte, texteAuthentification;
    // Declared after the four texts, so that they are wiped on success and on each exception.
    const TEffaceurTextes effaceur{&texteIdentification, &alea, &empreinte, &texteAuthentification};
    // The user's identification, enciphered under a key drawn from the login.
    texteIdentification = TexteCleIdentification(login);
    const TypeReponseIdentificationUtilisateur identification = service->IdentifierUtilisateur(
        opaques, DepuisOctets(ChiffrerAvecTexteCle(texteIdentification, EnOctets(opaques))));
    // The password's digest under the server's random value, then the authentication key.
    alea = AleaClair(identification);
    // The comparison mode comes from the server's answer. The digest must be made under the same
    // rules as the server's, or a correct password would give another key.
    empreinte = EmpreinteMotDePasse(alea, motDePasse, OptionsComparaison(identification.ModeComparaisonMotDePasse));
    texteAuthentification =
        TexteCleAuthentification(login, OptionsComparaison(identification.ModeComparaisonLogin), empreinte);
    // The authentication, enciphered under that key.
    const TypeOctetsAuthentification reponse = service->AuthentifierUtilisateur(
        opaques, DepuisOctets(ChiffrerAvecTexteCle(texteAuthentification, EnOctets(opaques))));
    // An empty answer means that the proof was not accepted; there is no text to show, so the
    // message is empty.
    if (reponse.empty()) throw ESAEchecAuthentification(QString());
    // The server proves that it knows the password too.
    VerifierReponseServeur(CreerChiffreurAESDepuisTexte(texteAuthentification).get(), EnOctets(reponse), identifiant);
    // The session's token.
    QString refus;
    // The server may still refuse a session to a user it has recognised, and refus then carries
    // its explanation.
    if (!service->SeLoguer(opaques, jeton, refus)) throw ESAEchecAuthentification(refus);
    FMemorisationJetonLogin->SetJeton(jeton);
  } catch (...) {
    // Any failure over a remote TCP link is recorded, whatever its type. The bare throw then
    // passes the original exception on, so that the caller can still tell its kind.
    if (distante)
      JournaliserLiaisonTcp(SJournalEchecIdentificationTcpDistante, kStatutJournalAvertissement, NomServeurLiaison());
    throw;
  }
  if (distante)
    JournaliserLiaisonTcp(SJournalIdentificationTcpDistante, kStatutJournalInformation, NomServeurLiaison());
}

TypeLiaisonServeur TGestionServeurAdministreSignale::GenreLiaison() {
  // Worked out anew at each call, from the machine's present IPv4 addresses, because these may
  // change while the console runs.
  return GenreLiaisonServeur(FFabriquePointDAttache.get(), AdressesIPv4DuPoste());
}

QString TGestionServeurAdministreSignale::NomServeurLiaison() {
  TypeAdresseWinsock adresse;
  // Without a factory the address keeps its default, and the name rests on FAdresse.
  if (FFabriquePointDAttache) FFabriquePointDAttache->AdresseTcp(adresse);
  return CleServeurLiaisonTcp(FAdresse, adresse);
}

bool TGestionServeurAdministreSignale::AccepterLiaisonLogin() {
  const TypeLiaisonServeur liaison = GenreLiaison();
  // Only a remote TCP link needs an agreement; for the other kinds the login goes on without a
  // question.
  if (liaison != TypeLiaisonServeur::TcpDistante) return true;
  TAccordsLiaisonTcpDistante accords(ParametresConsole().get());
  return accords.AccepterLogin(liaison, NomServeurLiaison(), [](const QString& texte, const QString& titre) {
    // Without a message service nobody answers: the password stays here.
    return GestionMessageSimpleCourante() && DemanderConfirmation(texte, titre) == kResultatOui;
  });
}

void TGestionServeurAdministreSignale::VerifierReponseServeur(IChiffreur* cle, const QByteArray& reponse,
                                                              uint32_t& identifiant) {
  // The secret exists in two places for a moment, lue and the copy below. The first is wiped at
  // once and the second by the guard, even if the installation throws.
  TypeReponseAuthentificationASUtilisateur lue = LireReponseAuthentification(cle, reponse);
  identifiant = lue.IdentUtilisateur;
  QByteArray secret = EnOctets(lue.SecretChiffrement);
  EffacerVecteur(lue.SecretChiffrement);
  struct Effaceur {
    QByteArray& octets;
    ~Effaceur() { EffacerOctets(octets); }
  } effaceur{secret};
  InstallerSecretCanal(secret);
}

void TGestionServeurAdministreSignale::InstallerSecretCanal(const QByteArray& secret) {
  // Throwing here makes the login fail rather than go on without the secret being set on a
  // channel.
  if (!FInterlocuteurConnecte) throw Exception(SCanalAChiffrerNonIdentifie);
  DefinirSecretCanalObligatoire(FInterlocuteurConnecte.get(), secret);
}

void TGestionServeurAdministreSignale::AbandonnerSecretCanal() {
  if (FInterlocuteurConnecte) EffacerSecretCanalObligatoire(FInterlocuteurConnecte.get());
}

void TGestionServeurAdministreSignale::MemoriserIdentifiants(const QString& login, const QString& motDePasse) {
  // The old values are wiped before new ones take their place, so that no earlier pair is left in
  // memory.
  EffacerIdentifiants();
  FLoginMemorise = TypeLoginChiffre::Create(login);
  FMotDePasseMemorise = TypeMotDePasseChiffre::Create(motDePasse);
}

bool TGestionServeurAdministreSignale::IdentifiantsMemorises() const {
  // True as soon as one of the two is kept, whereas ExtraireIdentifiants requires both.
  return !FLoginMemorise.FValeurChiffree.isEmpty() || !FMotDePasseMemorise.FValeurChiffree.isEmpty();
}

bool TGestionServeurAdministreSignale::ExtraireIdentifiants(QString& login, QString& motDePasse) {
  if (FLoginMemorise.FValeurChiffree.isEmpty() || FMotDePasseMemorise.FValeurChiffree.isEmpty()) return false;
  // Works on local copies: login and motDePasse are not touched unless both texts come out
  // non-empty.
  QString l = FLoginMemorise.EnClair();
  QString m = FMotDePasseMemorise.EnClair();
  if (l.isEmpty() || m.isEmpty()) {
    EffacerTexte(l);
    EffacerTexte(m);
    return false;
  }
  login = std::move(l);
  motDePasse = std::move(m);
  // The pair serves once. A second call returns false until MemoriserIdentifiants has run again.
  EffacerIdentifiants();
  return true;
}

void TGestionServeurAdministreSignale::EffacerIdentifiants() {
  EffacerLogin(FLoginMemorise);
  EffacerMotDePasse(FMotDePasseMemorise);
}

void TGestionServeurAdministreSignale::ReLoguer(uint32_t& identifiant, bool notifier) {
  IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin();
  QString login, motDePasse;
  const TEffaceurTextes effaceur{&login, &motDePasse};
  // Without a kept pair there is no way to log in again without the user, so the model is locked
  // instead.
  if (!ExtraireIdentifiants(login, motDePasse)) {
    if (verrou) verrou->ChangerVerrouillage(true);
    return;
  }
  // Refreshing pauses while the old token is dropped and the new one is not there yet. Both
  // outcomes reach the line at the end that switches it on again, because the exceptions are
  // caught in between.
  ActiverActualisation(false);
  try {
    if (FMemorisationJetonLogin) FMemorisationJetonLogin->OublierJeton();
    if (FGestionSessions) FGestionSessions->Vider();
    TGUID jeton;
    AuthentifierInteractif(login, motDePasse, jeton, identifiant);
    if (notifier)
      InvocateurDe<IAbonneEvenementLoginServeurAdministre>(FAbonnesLogin)
          ->SurReussiteLogin(TypeLoginChiffre::Create(login), jeton, identifiant);
  } catch (const std::exception& e) {
    qCInfo(lcServeurAdministre).noquote() << "nouvelle authentification refusée :" << MessageException(e);
    if (verrou) verrou->ChangerVerrouillage(true);
  }
  ActiverActualisation(true);
}

bool TGestionServeurAdministreSignale::CreerPremierSuperAdministrateur(TypeLoginChiffre& login) {
  const IPtr<IServiceASGestionUtilisateurs> utilisateurs = GetService<IServiceASGestionUtilisateurs>();
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  // The server's rules for passwords are read first, so that the dialogue can apply them while the
  // user types.
  utilisateurs->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  const IPtr<IDialoguesAuthentification> dialogues = DialoguesAuthentification();
  if (!dialogues) return false;
  QString nom, prenom;
  TypeLoginChiffre saisi;
  TypeMotDePasseChiffre motDePasse;
  struct Effaceur {
    TypeMotDePasseChiffre& m;
    ~Effaceur() { EffacerMotDePasse(m); }
  } effaceur{motDePasse};
  // Ends by a cancelled dialogue or by a creation that the server accepted. After an error the
  // dialogue opens again with the same variables, so what it had put in them is still there.
  for (;;) {
    if (!dialogues->SaisirNouvelUtilisateur(STitreCreationSuperAdministrateur.Charger(),
                                            SExplicationCreationSuperAdministrateur.Charger(), options, tailleMin,
                                            FInformationApplication.get(), nom, prenom, saisi, motDePasse))
      return false;
    try {
      utilisateurs->CreerPremierSuperAdministrateur(nom, prenom, saisi, motDePasse);
    } catch (const std::exception& e) {
      AfficherMessage(MessageException(e));
      continue;
    }
    QString l = saisi.EnClair(), m = motDePasse.EnClair();
    const TEffaceurTextes clairs{&l, &m};
    // The clear texts exist only for this call, which gives ReLoguer the new account's
    // credentials.
    MemoriserIdentifiants(l, m);
    login = saisi;
    return true;
  }
}

void TGestionServeurAdministreSignale::SurDeconnexionInterlocuteur(IInterlocuteur* interlocuteur) {
  if (!interlocuteur) return;
  const int32_t fonctions = interlocuteur->GetFonctions();
  if ((fonctions & kFonctionServeurPrincipal) != 0) {
    TGestionnaireInvocateursMultiplesCS* multiples =
        FInterlocuteur ? FInterlocuteur->GetGestionnaireInvocateursMultiplesCS() : nullptr;
    TGestionnaireInvocateursMultiplesCS* siens = interlocuteur->GetGestionnaireInvocateursMultiplesCS();
    // Undoes what InitialiserServices linked for this channel, even if it is no longer the current
    // one.
    if (multiples && siens) multiples->DesabonnerProxies(*siens);
    // The departure of a channel replaced meanwhile (a restarted server
    // reconnected before the old channel's end was told) leaves the new one.
    if (interlocuteur == FInterlocuteurConnecte.get()) SetInterlocuteurConnecte(nullptr);
  } else if ((fonctions & kFonctionBaseUtilisateurs) != 0) {
    // Without the user base no login can be upheld, so the console locks although the main channel
    // stays.
    if (IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin()) verrou->SetVerrouille(true);
  }
}

TConditionAttenteTraitementDiffere::TConditionAttenteTraitementDiffere(IGestionTraitementDiffere* traitements,
                                                                       TSourceCompteur source)
    : TObjetInterfacable(true), FTraitements(traitements), FSource(std::move(source)), FEcheance(FSource() + kDelai) {}

bool TConditionAttenteTraitementDiffere::EstAtteinte(bool arretDemande, bool /*avantBlocage*/) {
  // Once reached, the condition stays reached, even if the waiting job has been taken in the
  // meantime.
  if (FAtteinte) return true;
  // Without a job manager only the request to stop and the deadline can end the wait.
  FAtteinte = arretDemande || (FTraitements && FTraitements->ExisteTraitementEnAttente()) || FSource() >= FEcheance;
  return FAtteinte;
}

bool TConditionAttenteTraitementDiffere::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

uint32_t TGestionServeurAdministreSignale::EtatServiceWindows() {
  // An unnamed service gives 0, which GetEtat and the service action read as not installed.
  if (FIdentifiantServiceWindows.isEmpty()) return 0;
  return TServiceControlManager::EtatDuServiceNT(FIdentifiantServiceWindows);
}

void TGestionServeurAdministreSignale::MettreAJourArreterApplication(TAction* action) {
  // The server's title, whether its identity was announced (a local server)
  // or read from the server itself.
  action->SetCaption(
      Format(SArreterApplication,
             {FInformationApplication ? FInformationApplication->TexteVersion(0, OTV_Titre) : QString()}));
  // A server that runs as a system service is stopped through its service, so this action shows
  // only for a local, connected server started otherwise.
  action->SetVisible(FLocal && EstConnecte() && EtatServiceWindows() != kEtatServiceEnCours);
  action->SetActive(!EstInaccessible());
}

void TGestionServeurAdministreSignale::ExecuterArreterApplication(TAction* /*action*/) {
  if (!Deverrouiller()) return;
  IPtr<IDroitAdministrationServeur> droits;
  // The rights exist only with a session, so they are read after the unlocking and not before.
  if (TryGetDroits(droits) && droits->PossedeDroit4()) {
    ArreterApplication();
  } else {
    AfficherInformation(SDroitsInsuffisants.Charger(), QString());
  }
}

void TGestionServeurAdministreSignale::ArreterApplication() {
  // The display is quieted before the stop: no refresh, no current page, then a last pass of the
  // engine. Otherwise pages would go on calling a server that is leaving.
  ActiverActualisation(false);
  if (TCollectionAffichage* pages = CollectionAffichage()) pages->SetObjetAffichageCourant(nullptr);
  try {
    if (IMoteurAffichage* moteur = MoteurAffichage()) moteur->Actualiser(false);
    if (FAttente) {
      const IPtr<IConditionFinDAttente> condition(
          Creer<TConditionAttenteTraitementDiffere>(GestionTraitementDiffere()));
      // Bounded twice by the same delay, in the condition and in the call, so the stop is not held
      // up for long.
      FAttente->Attendre(condition.get(), TConditionAttenteTraitementDiffere::kDelai);
    }
    GetService<IServiceAdministrationApplicatifServeur>()->StopperApplication();
    // Skipped when the call above throws, as the handler comes next.
    if (IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin()) verrou->SetVerrouille(true);
  } catch (const std::exception& e) {
    // The server goes anyway, or stays until it is reconnected.
    qCInfo(lcServeurAdministre) << "arrêt de l'application :" << e.what();
  }
}

void TGestionServeurAdministreSignale::MettreAJourServiceWindows(TAction* action) {
  if (!FLocal) {
    action->SetVisible(false);
    return;
  }
  action->SetVisible(true);
  const uint32_t etat = EtatServiceWindows();
  if (etat == kEtatServiceEnCours) {
    action->SetCaption(TexteActionServiceWindows(kActionServiceArreter));
    // The service can be stopped only in the state esaArrete; a connected server in another state
    // leaves the action visible but inactive.
    action->SetActive(GetEtat() == esaArrete);
  } else if (etat != 0) {
    action->SetCaption(TexteActionServiceWindows(kActionServiceDemarrer));
    // A service that is installed but not running can be started, unless a server is already
    // connected, for example one started as an application.
    action->SetActive(!EstConnecte());
  } else {
    action->SetCaption(TexteActionServiceWindows(kActionServiceInstaller));
  }
}

void TGestionServeurAdministreSignale::ExecuterServiceWindows(TAction* /*action*/) {
  const QString& nom = FIdentifiantServiceWindows;
  // Read again at the click, because the service may have changed since the caption was last set.
  const uint32_t etat = EtatServiceWindows();
  if (etat == kEtatServiceEnCours) {
    if (Deverrouiller()) {
      IPtr<IDroitAdministrationServeur> droits;
      if (!TryGetDroits(droits) || !droits->PossedeDroit4()) {
        AfficherInformation(SDroitsInsuffisants.Charger(), QString());
        return;
      }
      ActiverActualisation(false);
      // Locked before the stop, so that the login is given up while the channel can still carry
      // the message.
      if (IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin()) verrou->SetVerrouille(true);
      ArreterServiceWindows(nom, false, false);
      TEntiteAdministrable::ForcerActualisation(true, 0, 0);
      return;
    }
  } else if (etat != 0) {
    DemarrerServiceWindows(nom, false, false);
  } else {
    // No service is installed under this name, so it is created and started in one step, with the
    // identifier that the parameters carry.
    const IPtr<IParametresServicesNT> parametres = CreerParametresServiceWindows();
    GererServiceWindows(GASW_CreationDemarrage, parametres.get(), parametres->GetIdentifiant(), false, false);
  }
  TEntiteAdministrable::ForcerActualisation(true, 0, 0);
}

void TGestionServeurAdministreSignale::ModifierLibelles() {
  if (!Deverrouiller()) return;
  IPtr<ISaisieLibellesServeur> saisie;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(saisie)) return;
  // The dialogue edits copies, so a cancelled entry leaves the model as it was.
  QString nom = FNom;
  QString descriptif = FDescriptif;
  if (!saisie->SaisirLibelles(nom, descriptif)) return;
  try {
    // Only the server is changed here. The model's own labels follow when the server announces
    // them, through SurChangementsLibelles and SetLibelles.
    GetService<IServiceAdministrationApplicatifServeur>()->AffecterLibelles(nom, descriptif);
    TEntiteAdministrable::ForcerActualisation(true, 0, 0);
  } catch (const std::exception& e) {
    AfficherMessage(MessageException(e));
  }
}

}  // namespace orvane
