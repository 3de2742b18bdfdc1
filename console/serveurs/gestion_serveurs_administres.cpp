/*
 * Keeps an ordered set of server models keyed by identifier and chooses, at construction, where
 * they come from: one given address, a remote list or the local stored list. Initialiser fills the
 * set for that mode, and Vider empties it. Later changes arrive from outside: the remote list's
 * notifications pass through TAbonneListe, and local announcements rerun SynchroniserAvecListe.
 * Subscribers in FAbonnes are told of additions and removals, except those made with notifier
 * false and the emptying done by Vider. Starting a new local server only creates its service and
 * then waits for the announcement path to bring the model into the set.
 */
#include "console/serveurs/gestion_serveurs_administres.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/messages/message_simple.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/services/crochets_fenetre_principale.h"
#include "console/distance/gestion_signalement_serveurs_administrables.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/chemins.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcGestionServeurs, "orvane.console.serveurs")

// The wait window's options: an indeterminate progress.
const TOvPatienceOptions kOptionsPatienceDemarrage = OvPOInfinie;

}  // namespace

// These four members are defaulted here rather than in the header because the structure holds IPtr
// members to types the header only forward-declares, such as IAttente and IDossierSpecial. Moving
// them inline would require their full definitions in each file that includes the header.
TypeParametresGestionServeursAdministres::TypeParametresGestionServeursAdministres() = default;
TypeParametresGestionServeursAdministres::~TypeParametresGestionServeursAdministres() = default;
TypeParametresGestionServeursAdministres::TypeParametresGestionServeursAdministres(
    const TypeParametresGestionServeursAdministres&) = default;
TypeParametresGestionServeursAdministres& TypeParametresGestionServeursAdministres::operator=(
    const TypeParametresGestionServeursAdministres&) = default;

// Hands the remote list's notifications to the manager, which it does not hold.
class TGestionServeursAdministres::TAbonneListe : public TObjetInterfacable,
                                                  public IAbonneListeServeursAdministresADistance {
 public:
  explicit TAbonneListe(TGestionServeursAdministres* gestion) : TObjetInterfacable(true), FGestion(gestion) {}
  // Called by the manager's destructor. A notification that still reaches this object afterwards
  // finds a null FGestion and does nothing.
  void Oublier() { FGestion = nullptr; }
  void SurAjoutServeurAdministreADistance(const QString& identifiant) override {
    if (FGestion) FGestion->AjouterServeurListe(identifiant);
  }
  void SurModificationServeurAdministreADistance(const QString& identifiant) override {
    if (FGestion) FGestion->ModifierServeurListe(identifiant);
  }
  void SurSuppressionServeurAdministreADistance(const QString& identifiant) override {
    if (FGestion) FGestion->SupprimerServeurListe(identifiant);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneListeServeursAdministresADistance>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // A plain pointer on purpose: the manager owns this object through FAbonneListe, so a counted
  // reference back would form a cycle and neither would ever be freed.
  TGestionServeursAdministres* FGestion;
};

TGestionServeursAdministres::TGestionServeursAdministres(const TypeParametresGestionServeursAdministres& parametres)
    : TObjetInterfacable(true), FParametres(parametres) {
  // Replaceable dependencies left empty get the system's own here, once, so the other methods call
  // Resolution, ServiceInstalle and Source without testing them.
  if (!FParametres.Resolution) FParametres.Resolution = ResoudreAdresseServeur;
  if (!FParametres.ServiceInstalle) FParametres.ServiceInstalle = TServiceControlManager::ServiceNTEstInstalle;
  // Qt knows this path only once the QCoreApplication object exists, so the manager must be built
  // after it unless a path is given.
  if (FParametres.CheminExecutableConsole.isEmpty())
    FParametres.CheminExecutableConsole = QCoreApplication::applicationFilePath();
  if (!FParametres.Source) FParametres.Source = SourceCompteurSysteme();
  FAbonnes = TInvocateurMultiple::Creer<IAbonneGestionServeursAdministres>(geiPoursuivre);
  // The order of the tests sets the priority: a single server given in InfosADistance wins even if
  // the list is also in remote mode, and local mode is what remains.
  if (FParametres.InfosADistance.Active_MonoServeur) {
    FMode = mgsMonoServeur;
  } else if (ModeDistantListe()) {
    FMode = mgsListeDistante;
  } else {
    FMode = mgsLocal;
    // The stored list gets bare pointers to Identite and Dossiers. FParametres keeps both alive,
    // and being declared before FListeLocale it is destroyed after it. Without either of them
    // FListeLocale stays null and SynchroniserAvecListe does nothing.
    if (FParametres.Identite && FParametres.Dossiers)
      FListeLocale = std::make_unique<TPersistanceInfosServeursAdministres>(
          FParametres.Identite.get(), FParametres.Dossiers.get(), FParametres.Identite->DossierGenre());
    // A server that starts announces itself: the stored list is read again.
    if (!FParametres.NomBaseTubesAnnonce.isEmpty() && FParametres.Traitements)
      FSignalement = Creer<TGestionSignalementServeursAdministrables>(
          [this] { SynchroniserAvecListe(true); }, FParametres.Traitements.get(), FParametres.NomBaseTubesAnnonce,
          FParametres.Attente.get(), FParametres.DocumentInformation);
  }
  // The subscription depends on a list being given, not on the mode chosen above.
  if (FParametres.Liste) {
    FAbonneListe = Creer<TAbonneListe>(this);
    FParametres.Liste->AbonnesListeServeursADistance()->Abonner(
        static_cast<IAbonneListeServeursAdministresADistance*>(FAbonneListe.get()), false);
  }
}

TGestionServeursAdministres::~TGestionServeursAdministres() {
  // Released first because its callback captures this and would otherwise be able to synchronise a
  // set that is being torn down.
  FSignalement = nullptr;
  if (FAbonneListe) {
    // The link is cut before unsubscribing, so a reference to the subscriber held elsewhere cannot
    // lead back to a destroyed manager.
    FAbonneListe->Oublier();
    FParametres.Liste->AbonnesListeServeursADistance()->Desabonner(
        static_cast<IAbonneListeServeursAdministresADistance*>(FAbonneListe.get()));
  }
  FEntiteListe = nullptr;
  FServeurs.clear();
}

bool TGestionServeursAdministres::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionServeursAdministres>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Asks the list on each call, whereas FMode keeps the answer obtained at construction.
bool TGestionServeursAdministres::ModeDistantListe() const {
  return FParametres.Liste && FParametres.Liste->GetModeDistant();
}

// A linear search that returns the first match, or -1 when the identifier is unknown. The index is
// valid only until the set next changes, so it must not be kept across a call that can add or
// remove servers.
int32_t TGestionServeursAdministres::Indice(const QString& identifiant) const {
  for (size_t i = 0; i < FServeurs.size(); ++i)
    if (FServeurs[i].first == identifiant) return static_cast<int32_t>(i);
  return -1;
}

// Returns a copy holding its own references, so a caller can go through it while servers join or
// leave the set, as the polling loop of AjouterServeur does.
std::vector<IPtr<TGestionServeurAdministreSignale>> TGestionServeursAdministres::ServeursAdministres() {
  std::vector<IPtr<TGestionServeurAdministreSignale>> modeles;
  modeles.reserve(FServeurs.size());
  for (const auto& [identifiant, modele] : FServeurs) modeles.push_back(modele);
  return modeles;
}

IPtr<TGestionServeurAdministreSignale> TGestionServeursAdministres::GetServeurAdministre(const QString& identifiant) {
  const int32_t i = Indice(identifiant);
  return i < 0 ? nullptr : FServeurs[static_cast<size_t>(i)].second;
}

uint8_t TGestionServeursAdministres::EtatServeur(const QString& identifiant) {
  const IPtr<TGestionServeurAdministreSignale> modele = GetServeurAdministre(identifiant);
  // An unknown identifier reads as a stopped server, so callers need not test Existe first.
  return modele ? modele->GetEtat() : static_cast<uint8_t>(esaEteint);
}

void TGestionServeursAdministres::Ajouter(const QString& identifiant,
                                          const IPtr<TGestionServeurAdministreSignale>& modele, bool notifier) {
  // The model enters the set before subscribers are told, so a subscriber that looks up the
  // identifier during SurAjoutServeur finds it.
  FServeurs.emplace_back(identifiant, modele);
  if (notifier) InvocateurDe<IAbonneGestionServeursAdministres>(FAbonnes)->SurAjoutServeur(modele.get());
}

void TGestionServeursAdministres::Retirer(const QString& identifiant, bool notifier) {
  const int32_t i = Indice(identifiant);
  if (i < 0) return;
  // Held until the subscribers are told and the entry is gone.
  const IPtr<TGestionServeurAdministreSignale> modele = FServeurs[static_cast<size_t>(i)].second;
  // Subscribers are told while the model is still in the set, so they can still look it up by
  // identifier.
  if (notifier) InvocateurDe<IAbonneGestionServeursAdministres>(FAbonnes)->SurSuppressionServeur(modele.get());
  // The index is searched again because a subscriber may have changed the set meanwhile. With A,
  // B, C and C being removed, i is 2; if a subscriber removes A, C is now at 1 and erasing at 2
  // would run past the end. If C itself is already gone, j is -1 and nothing is erased.
  const int32_t j = Indice(identifiant);
  if (j >= 0) FServeurs.erase(FServeurs.begin() + j);
}

void TGestionServeursAdministres::Initialiser(TEntiteAdministrable* entiteListe) {
  FEntiteListe = entiteListe;
  switch (FMode) {
    case mgsMonoServeur:
      // The only call that shows errors, hence the only one that can return false: with no address
      // for its one server, the console has nothing to administer and ends.
      if (!AjouterServeurADistance(FParametres.InfosADistance.AdresseServeur, FParametres.InfosADistance.PortServeur,
                                   QString::fromUtf16(kIdentifiantServeurMonoServeur), QString(), QString(), true))
        TerminerApplication();
      break;
    case mgsListeDistante:
      for (const TypeServeurAdministreADistance& s : FParametres.Liste->ServeursADistance())
        AjouterServeurADistance(s.AdresseServeur, s.PortServeur, s.Identifiant, s.Nom, s.Description, false);
      break;
    // Loaded without notifications, unlike the two remote modes, where AjouterServeurADistance
    // tells the subscribers in each case.
    case mgsLocal: SynchroniserAvecListe(false); break;
  }
}

// Subscribers get no SurSuppressionServeur from this: the set is dropped as a whole, and the
// references are released when the local vector goes out of scope.
void TGestionServeursAdministres::Vider() {
  FEntiteListe = nullptr;
  // The models go after the set is empty, so that none sees a half-emptied set.
  std::vector<std::pair<QString, IPtr<TGestionServeurAdministreSignale>>> serveurs;
  serveurs.swap(FServeurs);
}

bool TGestionServeursAdministres::AjouterServeurADistance(const QString& adresse, uint16_t port,
                                                          const QString& identifiant, const QString& nom,
                                                          const QString& description, bool afficherErreurs) {
  const QString service = QString::number(port);
  TypeTableauAdressesWinsock adresses;
  QString erreur;
  try {
    // A resolver that throws and one that returns no address end up on the same path below; the
    // exception's text is kept in preference to the generic message.
    adresses = FParametres.Resolution(adresse, service);
  } catch (const Exception& e) {
    erreur = e.Message();
  }
  if (adresses.empty()) {
    if (erreur.isEmpty()) erreur = Format(SEchecResolutionDns, {adresse, 0, QString()});
    if (afficherErreurs) {
      AfficherInformation(erreur, QString());
      return false;
    }
    // A default address stands in for the missing one, so adresses.front() is valid and the server
    // still appears in the set, carrying its error text. The end point factory also receives the
    // host name, port and resolver.
    adresses.emplace_back();
  }
  // Tested before any model is made, so a duplicate leaves the set unchanged.
  if (Existe(identifiant)) throw Exception(u"Serveur déjà administré : "_qs + identifiant);
  const IPtr<IInstanciateurPointDAttache> fabrique(
      Creer<TInstanciateurPointDAttacheSocket>(adresses.front(), adresse, service, FParametres.Resolution));
  const IPtr<TGestionServeurAdministreSignale> modele =
      FParametres.Instanciateur ? FParametres.Instanciateur->Instancier(fabrique.get(), QString()) : nullptr;
  if (!modele) {
    qCInfo(lcGestionServeurs).noquote() << "aucun modèle pour le serveur" << identifiant;
    // Having no model is not a resolution failure: returning false here would make Initialiser end
    // the application in single-server mode.
    return true;
  }
  modele->SetAdresse(adresse);
  modele->SetIdentifiantUnique(identifiant);
  if (!erreur.isEmpty()) modele->SetDerniereErreur(erreur);
  // Inserted directly rather than through Ajouter, so that the labels can be set once the model is
  // in the set but before subscribers hear of it.
  FServeurs.emplace_back(identifiant, modele);
  modele->SetLibelles(nom, description);
  InvocateurDe<IAbonneGestionServeursAdministres>(FAbonnes)->SurAjoutServeur(modele.get());
  return true;
}

// Merges the stored list into the set. It runs silently from Initialiser and with notifications
// each time a local server announces itself, so it must cope with entries it has already loaded.
// Only entries whose version equals the console's are kept or added: with a console at 5, a known
// server now stored as 4 is removed, and an unknown one stored as 4 is ignored.
void TGestionServeursAdministres::SynchroniserAvecListe(bool notifier) {
  if (!FListeLocale || !FParametres.Identite) return;
  const TypeVersion versionConsole = FParametres.Identite->Version();
  const TypeInfosServeurs infos = FListeLocale->GetInfosServeursAdministres();
  for (const TypeInfosServeurAdministre& s : infos.InfosServeursSignales) {
    const QString& identifiant = s.IdentifiantServiceWindows;
    const bool memeVersion = s.Version == versionConsole;
    if (const IPtr<TGestionServeurAdministreSignale> modele = GetServeurAdministre(identifiant)) {
      if (!memeVersion) {
        Retirer(identifiant, notifier);
        continue;
      }
      // Texts and identity are refreshed before SurSignalement, so subscribers read the new
      // values, and the connection is requested last.
      modele->SetTextesAnnonces(s.Nom, s.Descriptif, s.CheminCompletExe);
      modele->SetInformationsAnnoncees(s.Version, s.Plateforme, s.PaysDistribution);
      if (notifier) InvocateurDe<IAbonneGestionServeurAdministre>(modele->Abonnes())->SurSignalement(modele.get());
      modele->Connecter();
      continue;
    }
    if (!memeVersion || !FParametres.Instanciateur) continue;
    const IPtr<IInstanciateurPointDAttache> fabrique(Creer<TInstanciateurPointDAttacheTubeNomme>(s.NomTubeNomme));
    const IPtr<TGestionServeurAdministreSignale> modele = FParametres.Instanciateur->Instancier(fabrique.get(), s.GUID);
    if (!modele) continue;
    // Locally the service identifier serves both as the set's key and as the Windows service name.
    // SupprimerServeur relies on this when it clears the stored entry by one and the set by the
    // other.
    modele->SetIdentifiantUnique(identifiant);
    modele->SetIdentifiantServiceWindows(identifiant);
    modele->SetTextesAnnonces(s.Nom, s.Descriptif, s.CheminCompletExe);
    modele->SetInformationsAnnoncees(s.Version, s.Plateforme, s.PaysDistribution);
    Ajouter(identifiant, modele, notifier);
  }
}

void TGestionServeursAdministres::SupprimerServeur(TGestionServeurAdministreSignale* modele, bool confirmer) {
  if (!modele) return;
  // Copied before any question is shown, so the remote branch does not touch the model again once
  // the dialog has closed.
  const QString identifiant = modele->IdentifiantUnique();
  if (ModeDistantListe()) {
    if (confirmer &&
        DemanderConfirmation(SConfirmationSuppressionServeurADistance.Charger(), QString()) != kResultatOui)
      return;
    // The set is not changed here: the list's notification comes back through
    // SupprimerServeurListe, which calls Retirer. Calling Retirer here as well would duplicate
    // that path.
    FParametres.Liste->SupprimerServeurADistance(identifiant);
    return;
  }
  const QString service = modele->IdentifiantServiceWindows();
  // The tests run from left to right, so the service manager is queried only in local mode and for
  // a non-empty name. The result chooses both the question's wording and whether a service is
  // deleted.
  const bool avecService = FMode == mgsLocal && !service.isEmpty() && FParametres.ServiceInstalle(service);
  if (confirmer && DemanderConfirmation(avecService ? FParametres.MessageConfirmationSuppressionServeurAvecSWin
                                                    : FParametres.MessageConfirmationSuppressionServeurSansSWin,
                                        QString()) != kResultatOui)
    return;
  // Held until it has left the set.
  const IPtr<TGestionServeurAdministreSignale> garde(modele);
  if (avecService) SupprimerServiceWindows(service, true, false);
  if (FListeLocale) FListeLocale->SupprimerServeur(service);
  Retirer(identifiant, true);
}

bool TGestionServeursAdministres::PeutAjouterServeur() {
  if (FMode == mgsMonoServeur || ModeDistantListe() || FParametres.NombreMaximumServeurs == 0) return false;
  // Strictly less, since the question is whether one more fits: with a maximum of 3, two servers
  // allow an addition and three refuse it.
  return static_cast<int32_t>(FServeurs.size()) < FParametres.NombreMaximumServeurs;
}

QString TGestionServeursAdministres::CheminExecutableCompatible() {
  if (!FParametres.Identite) return QString();
  struct Candidat {
    QString chemin;
    TypeVersion version;
    uint8_t plateforme;
  };
  std::vector<Candidat> candidats;
  for (const auto& [identifiant, modele] : FServeurs) {
    IInformationApplication* information = modele->InformationApplication();
    // A model that has no application information yet cannot be compared by version or platform,
    // so it is left out; its program may still come in through the stored list below.
    if (!information) continue;
    candidats.push_back(
        {modele->CheminCompletExe(), information->Version(), static_cast<uint8_t>(information->Plateforme())});
  }
  if (FListeLocale) {
    for (const TypeInfosExecutable& e : FListeLocale->GetInfosServeursAdministres().InfosExecutables)
      candidats.push_back({e.CheminCompletExe, e.Version, e.Plateforme});
  }
  const TypeVersion version = FParametres.Identite->Version();
  const auto plateforme = static_cast<uint8_t>(FParametres.Identite->Plateforme());
  QString choix;
  QString communChoix;
  for (const Candidat& c : candidats) {
    // Stored paths can outlive the program they name, so the file's existence is checked along
    // with version and platform.
    if (c.chemin.isEmpty() || !QFileInfo(c.chemin).isFile() || c.version != version || c.plateforme != plateforme)
      continue;
    const QString commun = TPath::RepertoireCommun(c.chemin, FParametres.CheminExecutableConsole);
    // For a console in C:\Prog\Orvane\Console, a server in C:\Prog\Orvane\Serveur shares
    // C:\Prog\Orvane and beats one in C:\Prog\Autre, which shares only C:\Prog. On a tie the
    // earlier candidate stays, so models come before stored programs. A candidate with no common
    // folder is never chosen, because its length 0 does not exceed the initial 0.
    if (commun.size() > communChoix.size()) {
      choix = c.chemin;
      communChoix = commun;
    }
  }
  return choix;
}

void TGestionServeursAdministres::AjouterServeur(const QString& identifiant) {
  if (!FParametres.MessageConfirmationAjoutServeur.isEmpty() &&
      DemanderConfirmation(FParametres.MessageConfirmationAjoutServeur, QString()) != kResultatOui)
    return;
  const QString chemin = CheminExecutableCompatible();
  if (chemin.isEmpty()) {
    AfficherInformation(SAucunExecutableCompatible.Charger(), QString());
    return;
  }
  IPtr<IProgression> patience;
  IPtr<IFabriqueProgression> fabriqueProgression;
  // The wait window is optional: without a registered progress factory, patience stays null and
  // the addition goes on without it.
  if (TSingletonDictionnaireExtensions::TryGetExtension(fabriqueProgression)) {
    patience =
        fabriqueProgression->CreerProgression(kOptionsPatienceDemarrage, SPatienceDemarrageApplication.Charger());
    if (patience) patience->Afficher();
  }
  // This GUID is what links the service created below to the model awaited afterwards, so both
  // must use the same value.
  const QString guid = identifiant.isEmpty() ? TOvFactoryGUID::CreateGUID() : identifiant;
  {
    // This model exists only to produce the service parameters, which is why its pipe name is
    // empty. It never enters FServeurs and is released at the end of the block; the lasting model
    // is made by SynchroniserAvecListe from the stored entry.
    const IPtr<IInstanciateurPointDAttache> fabrique(Creer<TInstanciateurPointDAttacheTubeNomme>(QString()));
    const IPtr<TGestionServeurAdministreSignale> temporaire =
        FParametres.Instanciateur ? FParametres.Instanciateur->Instancier(fabrique.get(), guid) : nullptr;
    if (!temporaire) return;
    // Set before the service parameters are requested, so the model already knows its program when
    // it builds them.
    temporaire->SetCheminCompletExe(chemin);
    const IPtr<IParametresServicesNT> service = temporaire->CreerParametresServiceWindows();
    if (!service) return;
    CreerServiceWindows(service.get(), service->GetIdentifiant(), false, true, true);
  }
  // The deadline is taken after the service has been created, so time spent on that does not
  // shorten the 15000 ms allowed for the announcement.
  const TypeInstantCompteur echeance = FParametres.Source() + kDelaiAnnonceNouveauServeur;
  // Nothing in the loop body adds the server: its model must join the set while AttendreDelai
  // runs, through the announcement path. The wait comes first and the clock is tested last, so the
  // set is examined at least once; at 200 ms per wait, that makes about 75 looks before giving up.
  do {
    AttendreDelai(FParametres.Attente.get(), kPeriodeAttenteNouveauServeur, FParametres.Source);
    for (const IPtr<TGestionServeurAdministreSignale>& modele : ServeursAdministres()) {
      // Being in the set is not enough: a matching model that is still inaccessible is passed over
      // and tried again on the next turn.
      if (modele->GUID() != guid || modele->EstInaccessible()) continue;
      // The wait window is removed before the rename is requested, so it does not stay up during
      // that step.
      if (patience) patience->Masquer();
      patience = nullptr;
      modele->ModifierLibelles();
      return;
    }
  } while (FParametres.Source() <= echeance);
  qCInfo(lcGestionServeurs).noquote() << "serveur" << guid << "non annoncé dans le délai";
}

// Only queues the work, so the set is not changed in the middle of the list's notification.
// Without a deferred job manager the addition is not carried out.
void TGestionServeursAdministres::AjouterServeurListe(const QString& identifiant) {
  if (FParametres.Traitements)
    FParametres.Traitements->AjouterTraitement(
        IPtr<ITraitementDiffere>(Creer<TTraitementDiffereAjoutServeurADistance>(this, identifiant)).get(), true);
}

// Second half of AjouterServeurListe, run by the deferred job. The entry is read now rather than
// at notification time, so changes made to it in between are taken into account.
void TGestionServeursAdministres::AjouterServeurDeLaListe(const QString& identifiant) {
  if (!FParametres.Liste) return;
  TypeServeurAdministreADistance s;
  // Gone from the list meanwhile: nothing to add.
  try {
    FParametres.Liste->GetServeurADistance(s, identifiant);
  } catch (const Exception&) {
    return;
  }
  AjouterServeurADistance(s.AdresseServeur, s.PortServeur, s.Identifiant, s.Nom, s.Description, false);
}

void TGestionServeursAdministres::ModifierServeurListe(const QString& identifiant) {
  const IPtr<TGestionServeurAdministreSignale> modele = GetServeurAdministre(identifiant);
  // A change may concern an entry whose deferred addition has not run yet. It can be ignored,
  // because that job will read the current entry.
  if (!modele) return;
  TypeServeurAdministreADistance s;
  FParametres.Liste->GetServeurADistance(s, identifiant);
  // Only the name and description are passed on; the model keeps the address and port it was
  // created with.
  modele->SetLibelles(s.Nom, s.Description);
}

// Also the final step of a removal requested through SupprimerServeur in remote list mode. An
// unknown identifier has no effect and notifies nobody.
void TGestionServeursAdministres::SupprimerServeurListe(const QString& identifiant) { Retirer(identifiant, true); }

TTraitementDiffereSupprimerServeur::TTraitementDiffereSupprimerServeur(IGestionServeursAdministres* gestion,
                                                                       TGestionServeurAdministreSignale* modele,
                                                                       bool confirmer)
    : TTraitementDiffereAbonneEntiteAdministrable(modele), FGestion(gestion), FConfirmer(confirmer) {}

bool TTraitementDiffereSupprimerServeur::Executer() {
  // When the base class reports that the model is gone, the job ends without asking or removing
  // anything.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  // The cast holds because the constructor accepts only a TGestionServeurAdministreSignale as the
  // entity.
  FGestion->SupprimerServeur(static_cast<TGestionServeurAdministreSignale*>(Entite()), FConfirmer);
  return true;
}

// Holds a counted reference to the manager, so the manager stays alive while the job is queued,
// and keeps just the identifier rather than a copy of the entry.
TTraitementDiffereAjoutServeurADistance::TTraitementDiffereAjoutServeurADistance(TGestionServeursAdministres* gestion,
                                                                                 const QString& identifiant)
    : FGestion(gestion), FIdentifiant(identifiant) {}

bool TTraitementDiffereAjoutServeurADistance::Executer() {
  FGestion->AjouterServeurDeLaListe(FIdentifiant);
  return true;
}

}  // namespace orvane
