/*
 * Tests the manager of administered servers end to end over a real list file in a temporary
 * folder, with doubles for the clock, name resolution, service lookup, configuration mode and
 * models. The doubles and the subscriber write to one shared journal, so a test proves both what
 * happened and in which order by comparing strings. The usual path is to write the list, build the
 * manager from a parameter set, initialise it, clear the journal, act, then compare the journal,
 * the messages and the remaining identifiers. The last two tests use neither fixture nor manager
 * and exercise the remote list's entry and the end point factories directly.
 */
#include "console/serveurs/gestion_serveurs_administres.h"

#include "application/identite/dossiers_donnees.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/services/crochets_fenetre_principale.h"
#include "console/serveurs/entite_administrable.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "communication/canaux/point_dattache_client_socket.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "foundation/base/exceptions.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/modele_serveur_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// Records the manager's notices, and a model's own.
class TAbonneGestionEssai : public TObjetInterfacable,
                            public IAbonneGestionServeursAdministres,
                            public IAbonneGestionServeurAdministre {
 public:
  // The journal is borrowed, not owned: it must still exist whenever a notice can arrive.
  explicit TAbonneGestionEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  void SurAjoutServeur(TGestionServeurAdministre* g) override {
    FJournal->append(u"ajout "_qs + g->IdentifiantUnique());
  }
  void SurSuppressionServeur(TGestionServeurAdministre* g) override {
    FJournal->append(u"suppression "_qs + g->IdentifiantUnique());
  }
  // Left empty, like the state notice below, so these two events leave no trace and the exact
  // journal comparisons do not depend on them.
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable*, bool) override {}
  void SurSignalement(TGestionServeurAdministre* g) override {
    FJournal->append(u"signalement "_qs + g->IdentifiantUnique());
  }
  void SurChangementEtat(TGestionServeurAdministre*) override {}
  void SurModificationLibelles(TGestionServeurAdministre* g) override {
    FJournal->append(u"libelles "_qs + g->IdentifiantUnique());
  }

 protected:
  // The same object subscribes to the manager and to a single model, so it must answer for both
  // subscriber interfaces before falling back on the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeursAdministres, IAbonneGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// Waits by moving a clock on; what the poll finds is set by the test.
class TAttenteEssaiServeursAdministres : public TObjetInterfacable, public IAttente {
 public:
  explicit TAttenteEssaiServeursAdministres(TypeInstantCompteur* horloge)
      : TObjetInterfacable(true), FHorloge(horloge) {}
  void Reveiller(TThread*) override {}
  // Counts the wait, runs the test's hook, and only then polls the condition, so what the hook
  // changes is visible to the poll that ends this same wait. Time moves one tick per failed check
  // instead of by the requested interval, which makes the number of waits exact. A condition that
  // depends on something other than this clock or the hook would loop forever.
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override {
    ++Attentes;
    if (AChaqueAttente) AChaqueAttente(Attentes);
    (void)intervalle;
    while (!condition->EstAtteinte(false, false)) ++*FHorloge;
  }
  bool AttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  int Attentes = 0;
  // Receives the number of the current wait, counted from 1 because the counter is raised before
  // the call. Left unset, the wait only moves the clock.
  std::function<void(int)> AChaqueAttente;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente, IReveilThread>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Points to the same variable that the manager's time source reads, which is how a wait makes
  // time pass for the manager without any real delay.
  TypeInstantCompteur* FHorloge;
};

// Builds one server entry of the list file, deriving the pipe name, description, service and GUID
// from the identifier: "A" gives the GUID {G-A} and, with no name passed, the label "Nom A".
// Values are inserted without XML escaping, so callers must pass text that needs none.
QString Entree(const QString& id, const QString& version, const QString& programme, const QString& nom = QString()) {
  QString numeros;
  // One element per dotted part, so "2024.0.3.1" gives four numbers and "2024.0.3.1.0" gives five;
  // the number of parts is kept, not only their values.
  for (const QString& n : version.split(u'.')) numeros += u"<Numero>"_qs + n + u"</Numero>"_qs;
  return u"<SERVEUR><NOMTUBENOMME>\\\\.\\pipe\\Essai\\"_qs + id + u"</NOMTUBENOMME><NOM>"_qs +
         (nom.isEmpty() ? u"Nom "_qs + id : nom) + u"</NOM><DESCRIPTIF>Descriptif "_qs + id +
         u"</DESCRIPTIF><IDENTIFIANTSERVICEWINDOWS>"_qs + id + u"</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>"_qs +
         programme + u"</CHEMINCOMPLETEXE><TypeVersion>"_qs + numeros +
         u"</TypeVersion><PLATEFORME>win64</PLATEFORME><PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION><GUID>{G-"_qs + id +
         u"}</GUID></SERVEUR>"_qs;
}

class GestionServeursAdministres : public testing::Test {
 protected:
  // The order matters: the folders need the identity, and the model factory needs both the
  // identity and the queue, so these come first.
  GestionServeursAdministres() {
    identite_ = Creer<TInformationApplication>(u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                               TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune);
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    traitements_ = Creer<TGestionTraitementDiffere>();
    instanciateur_ = Creer<test::TInstanciateurModeleEssai>(traitements_.get(), identite_.get(), &journal_);
    programme_ = Fichier(u"programmes/ServeurVelmo"_qs);
    // The launcher is global to the process. The previous one is kept so that the destructor can
    // put it back, and this one only writes a line to the journal, so no service is touched.
    ancienLanceur_ = InstallerLanceurConfigAdminWindows([this](const TypeParamConfigAdminWindows& p) {
      // Gives lines such as "configuration 3 A silencieux (liste non vide)": the action, the
      // service, then two optional marks. The last mark rereads the stored list at the very moment
      // of the launch, which lets a test prove that the service was handled while its entry was
      // still stored.
      journal_.append(u"configuration "_qs + QString::number(p.ServiceWindows.Action) + u' ' +
                      p.ServiceWindows.Identifiant + (p.ModeSilencieux ? u" silencieux"_qs : QString()) +
                      (QFile(Stockee().NomFichier()).exists() &&
                               Stockee().GetInfosServeursAdministres().InfosServeursSignales.size() > 0
                           ? u" (liste non vide)"_qs
                           : QString()));
    });
    DefinirCrochetTerminerApplication([this] { journal_.append(u"fin de l'application"_qs); });
  }
  // Both global hooks capture this fixture, so they must be replaced before it goes. The manager
  // and the queue are emptied here, in the body, because the journal and the clock they can reach
  // are members that still exist at this point; they are destroyed before the manager itself.
  ~GestionServeursAdministres() override {
    InstallerLanceurConfigAdminWindows(std::move(ancienLanceur_));
    DefinirCrochetTerminerApplication({});
    if (gestion_) gestion_->Vider();
    traitements_->Vider();
  }

  // An empty file of the temporary tree.
  QString Fichier(const QString& relatif) {
    const QString chemin = racines_.Racine() + u'/' + relatif;
    // Drops the last path segment to get the folder, so "programmes/ServeurVelmo" creates
    // "programmes" first; opening the file would fail without its folder.
    QDir().mkpath(chemin.section(u'/', 0, -2));
    QFile f(chemin);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns nothing.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return chemin;
  }
  // Builds a new object at each call over the same identity, folders and name, so the tests and
  // the launcher double look at the file that the manager uses.
  TPersistanceInfosServeursAdministres Stockee() {
    return TPersistanceInfosServeursAdministres(identite_.get(), dossiers_.get(), u"ADMINSERVEUR"_qs);
  }
  // Replaces the whole file, so an entry not passed again has left the list. The file is closed on
  // return, hence complete for the next reader. The manager is not told: a test must initialise it
  // or synchronise it afterwards.
  void EcrireListe(const QString& serveurs, const QString& executables = QString()) {
    QFile f(Stockee().NomFichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((u"<ROOT VERSION=\"2024.0.3.1\"><SERVEURS>"_qs + serveurs + u"</SERVEURS><EXECUTABLES>"_qs + executables +
             u"</EXECUTABLES></ROOT>"_qs)
                .toUtf8());
  }
  // Gives the defaults, which a test may alter before creating the manager. The list member is
  // copied as it stands now: it is null, which leads to local mode, unless CreerListe was called
  // first. A new wait double is made at each call, but they share the fixture's clock.
  TypeParametresGestionServeursAdministres Parametres() {
    TypeParametresGestionServeursAdministres p;
    p.Instanciateur = instanciateur_;
    p.NombreMaximumServeurs = 2;
    p.MessageConfirmationSuppressionServeurSansSWin = u"Sans service ?"_qs;
    p.MessageConfirmationSuppressionServeurAvecSWin = u"Avec service ?"_qs;
    p.Liste = liste_;
    p.Traitements = traitements_;
    p.Identite = identite_;
    p.Dossiers = dossiers_;
    p.Attente = Creer<TAttenteEssaiServeursAdministres>(&horloge_);
    p.Source = [this] { return horloge_; };
    // Reads the member at the time of the question, so a test can change the installed services
    // after the manager has been created.
    p.ServiceInstalle = [this](const QString& id) { return servicesInstalles_.contains(id); };
    // Journals the request before answering, so failed attempts are counted too. Only hosts
    // starting with "127." resolve, each to its own address; any other host throws, so no test
    // depends on a real name server.
    p.Resolution = [this](const QString& hote, const QString& service) {
      journal_.append(u"resolution "_qs + hote + u':' + service);
      if (!hote.startsWith(u"127."_qs)) throw Exception(Format(SEchecResolutionDns, {hote, 11001, u"Hôte inconnu"_qs}));
      TypeAdresseWinsock a;
      ChaineEnAdresseWinsock(a, kFamilleIPv4, hote + u':' + service);
      return TypeTableauAdressesWinsock{a};
    };
    // This program is never created on disk: its folder is what counts, as the reference point
    // when looking for the closest compatible program.
    p.CheminExecutableConsole = racines_.Racine() + u"/programmes/console/AdminServeur"_qs;
    return p;
  }
  // Subscribes before the test calls Initialiser, so a notice sent during the first reading would
  // reach the journal; this is what makes its absence there meaningful. The cast picks one of the
  // subscriber's two interfaces. Calling this again replaces both the manager and the subscriber.
  void CreerGestion(const TypeParametresGestionServeursAdministres& p) {
    gestion_ = Creer<TGestionServeursAdministres>(p);
    abonne_ = Creer<TAbonneGestionEssai>(&journal_);
    gestion_->Abonnes()->Abonner(static_cast<IAbonneGestionServeursAdministres*>(abonne_.get()), false);
  }
  // The remote list, in a settings file of the temporary tree.
  void CreerListe(bool modeDistant) {
    // Must run before Parametres, which copies the list pointer into the manager's parameters.
    persistance_ =
        Creer<TPersistanceParametresApplicatif>(racines_.Racine() + u"/AdminServeur.xcfg"_qs, nullptr, u"1.0"_qs);
    liste_ = Creer<TListeServeursAdministresADistance>(persistance_.get(), traitements_.get(), std::vector<uint16_t>());
    liste_->SetModeDistant(modeDistant);
  }
  void TournerBouclePrincipale() {
    // Stops after 20 turns, so a job that queues itself again cannot hang the test. The flag must
    // match the one given when a job is added, since it selects the queue.
    for (int i = 0; i < 20 && traitements_->Nombre(true) > 0; ++i) traitements_->Service(true)->Traiter();
  }
  // Keeps the manager's own order, so the comparisons check the order of the servers as well as
  // their presence.
  QStringList Identifiants() {
    QStringList ids;
    for (const auto& m : gestion_->ServeursAdministres()) ids << m->IdentifiantUnique();
    return ids;
  }

  // Declared first and therefore destroyed last: the temporary tree outlives the members that work
  // on files inside it.
  test::TRacinesTemporaires racines_;
  test::TMessagesProgramme messages_;
  IPtr<IInformationApplication> identite_;
  IPtr<IDossierSpecial> dossiers_;
  IPtr<TGestionTraitementDiffere> traitements_;
  IPtr<test::TInstanciateurModeleEssai> instanciateur_;
  IPtr<IPersistanceParametresApplicatif> persistance_;
  IPtr<TListeServeursAdministresADistance> liste_;
  IPtr<TGestionServeursAdministres> gestion_;
  IPtr<TAbonneGestionEssai> abonne_;
  QStringList journal_;
  QStringList servicesInstalles_;
  QString programme_;
  // Moves only inside the wait double, so two readings with no wait between them give the same
  // instant.
  TypeInstantCompteur horloge_ = 1'000'000;
  TLanceurConfigAdminWindows ancienLanceur_;
};

// The first reading makes a model over its pipe for each entry of the
// console's version, silently; later readings update the known ones without
// a label notice and ask them to connect, remove those whose version
// changed, add new ones, and keep those that left the list.
TEST_F(GestionServeursAdministres, SynchronisationAvecLaListeStockee) {
  // Only A has exactly the console's version. B differs in its last number, and C has an
  // additional zero at the end, which shows that 2024.0.3.1.0 is not taken as equal to 2024.0.3.1.
  EcrireListe(Entree(u"A"_qs, u"2024.0.3.1"_qs, programme_) + Entree(u"B"_qs, u"2024.0.3.2"_qs, programme_) +
              Entree(u"C"_qs, u"2024.0.3.1.0"_qs, programme_));
  CreerGestion(Parametres());
  EXPECT_EQ(gestion_->Mode(), mgsLocal);
  gestion_->Initialiser(nullptr);
  EXPECT_EQ(Identifiants(), QStringList{u"A"_qs});
  // Each model asks its first connection at the end of its construction.
  EXPECT_EQ(journal_, QStringList{u"connecter {G-A}"_qs});
  const IPtr<TGestionServeurAdministreSignale> a = gestion_->GetServeurAdministre(u"A"_qs);
  EXPECT_EQ(a->Nom(), u"Nom A"_qs);
  EXPECT_EQ(a->Descriptif(), u"Descriptif A"_qs);
  EXPECT_EQ(a->CheminCompletExe(), programme_);
  EXPECT_EQ(a->GUID(), u"{G-A}"_qs);
  EXPECT_EQ(a->IdentifiantServiceWindows(), u"A"_qs);
  EXPECT_TRUE(a->Local());
  EXPECT_EQ(a->InformationApplication()->Version(), (TypeVersion{2024, 0, 3, 1}));
  // The cast checks the kind of end point chosen for a local server: a pipe factory, carrying the
  // pipe name read from the list.
  const auto* tube = dynamic_cast<TInstanciateurPointDAttacheTubeNomme*>(a->FabriquePointDAttache());
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(tube->NomTube(), u"\\\\.\\pipe\\Essai\\A"_qs);
  // From here on A's own notices reach the journal as well. Without this subscription, the missing
  // "libelles A" line after the renaming below would prove nothing.
  a->Abonnes()->Abonner(static_cast<IAbonneGestionServeurAdministre*>(abonne_.get()), false);

  journal_.clear();
  EcrireListe(Entree(u"A"_qs, u"2024.0.3.1"_qs, programme_, u"Nouveau nom"_qs) +
              Entree(u"D"_qs, u"2024.0.3.1"_qs, programme_));
  // A is known, so it is updated and asked to connect again. D is new: its connection request is
  // made while it is being built, under its GUID, and so comes before the notice of its addition.
  gestion_->SynchroniserAvecListe(true);
  EXPECT_EQ(journal_, (QStringList{u"signalement A"_qs, u"connecter A"_qs, u"connecter {G-D}"_qs, u"ajout D"_qs}));
  EXPECT_EQ(a->Nom(), u"Nouveau nom"_qs);

  journal_.clear();
  EcrireListe(Entree(u"A"_qs, u"2025.0.0.1"_qs, programme_));
  // A is still listed but with another version, so it goes; D is no longer listed at all and
  // stays. Leaving the list is therefore not a reason for removal, while a change of version is.
  gestion_->SynchroniserAvecListe(true);
  EXPECT_EQ(journal_, QStringList{u"suppression A"_qs});
  EXPECT_EQ(Identifiants(), QStringList{u"D"_qs});
  EXPECT_EQ(gestion_->EtatServeur(u"D"_qs), esaEteint);
  // An unknown identifier gives 0 instead of failing, so callers may ask about a server that has
  // just been removed.
  EXPECT_EQ(gestion_->EtatServeur(u"A"_qs), 0);
}

// A local server is removed after the question that its service gives;
// the service goes through the configuration mode before the stored entry;
// a negative answer changes nothing.
TEST_F(GestionServeursAdministres, SuppressionLocale) {
  struct Cas {
    const char* nom;
    bool service;
    int32_t reponse;
    QStringList messages;
    QStringList journal;
    // Used twice: as the identifiers left in the manager, and through its size as the number of
    // entries left in the stored file.
    QStringList restants;
  };
  const std::vector<Cas> cas = {
      {"avec service",
       true,
       kResultatOui,
       {u"1||Avec service ?"_qs},
       {u"configuration 3 A silencieux (liste non vide)"_qs, u"suppression A"_qs},
       {}},
      {"sans service", false, kResultatOui, {u"1||Sans service ?"_qs}, {u"suppression A"_qs}, {}},
      {"refus", true, kResultatNon, {u"1||Avec service ?"_qs}, {}, {u"A"_qs}},
  };
  // Each case writes its own list again, since the case before may have removed the entry from the
  // file.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EcrireListe(Entree(u"A"_qs, u"2024.0.3.1"_qs, programme_));
    servicesInstalles_ = c.service ? QStringList{u"A"_qs} : QStringList();
    CreerGestion(Parametres());
    gestion_->Initialiser(nullptr);
    journal_.clear();
    messages_->Messages.clear();
    // The answer must be set before the removal is requested, because the question is asked and
    // answered within that call.
    messages_->Reponses = {c.reponse};
    gestion_->SupprimerServeur(gestion_->GetServeurAdministre(u"A"_qs).get(), true);
    EXPECT_EQ(messages_->Messages, c.messages);
    EXPECT_EQ(journal_, c.journal);
    EXPECT_EQ(Identifiants(), c.restants);
    // Checks the file and not only memory. With a service, the launcher saw a non-empty list and
    // the file ends with 0 entries, so the entry was deleted after the service; after a refusal it
    // still holds 1.
    EXPECT_EQ(Stockee().GetInfosServeursAdministres().InfosServeursSignales.size(), c.restants.size());
    gestion_->Vider();
  }
}

// A removal queued for later runs from the main loop; one whose model went
// meanwhile does nothing.
TEST_F(GestionServeursAdministres, SuppressionDifferee) {
  EcrireListe(Entree(u"A"_qs, u"2024.0.3.1"_qs, programme_) + Entree(u"B"_qs, u"2024.0.3.1"_qs, programme_));
  CreerGestion(Parametres());
  gestion_->Initialiser(nullptr);
  // Both jobs are queued while both models exist, so each is built from a live model; only the
  // later steps separate their fates.
  for (const QString& id : {u"A"_qs, u"B"_qs}) {
    traitements_->AjouterTraitement(
        IPtr<ITraitementDiffere>(
            Creer<TTraitementDiffereSupprimerServeur>(gestion_.get(), gestion_->GetServeurAdministre(id).get(), false))
            .get(),
        true);
  }
  // B leaves the set another way before the jobs run.
  EcrireListe(Entree(u"B"_qs, u"2025.0"_qs, programme_));
  // B's version no longer matches, so its model is removed here while its job is still waiting. A
  // is missing from the new list but stays, as a server that merely left the list is kept.
  gestion_->SynchroniserAvecListe(false);
  // Discards what the synchronisation wrote, so the single line expected below can only come from
  // the queued jobs: A's job removes it, and B's finds nothing to do.
  journal_.clear();
  TournerBouclePrincipale();
  EXPECT_EQ(journal_, QStringList{u"suppression A"_qs});
  EXPECT_TRUE(gestion_->ServeursAdministres().empty());
  EXPECT_EQ(traitements_->Nombre(true), 0);
}

// In each mode the servers come from their own place: the command line's
// server under "tcp" (a name that does not resolve is shown and ends the
// application), or every entry of the remote list (one that does not
// resolve gets an all-zero address and keeps the error, without a message).
TEST_F(GestionServeursAdministres, ServeursDistants) {
  struct Cas {
    const char* nom;
    QString adresse;
    QStringList identifiants;
    bool message;
    bool fin;
  };
  const std::vector<Cas> cas = {
      {"resolu", u"127.0.0.1"_qs, {u"tcp"_qs}, false, false},
      {"non resolu", u"srv.invalid"_qs, {}, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal_.clear();
    messages_->Messages.clear();
    TypeParametresGestionServeursAdministres p = Parametres();
    // A server given this way selects the single-server mode, which has no local list.
    p.InfosADistance = {true, c.adresse, 8191};
    CreerGestion(p);
    EXPECT_EQ(gestion_->Mode(), mgsMonoServeur);
    EXPECT_EQ(gestion_->ListeLocale(), nullptr);
    gestion_->Initialiser(nullptr);
    EXPECT_EQ(Identifiants(), c.identifiants);
    EXPECT_EQ(messages_->Messages.size(), c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(messages_->Messages[0].contains(u"Échec de la résolution DNS du nom \"srv.invalid\""_qs));
    }
    EXPECT_EQ(journal_.contains(u"fin de l'application"_qs), c.fin);
    EXPECT_FALSE(gestion_->PeutAjouterServeur());
    // The failing case leaves no model to look at, so the end point is checked only for the name
    // that resolved.
    if (!c.identifiants.isEmpty()) {
      const IPtr<TGestionServeurAdministreSignale> m = gestion_->GetServeurAdministre(u"tcp"_qs);
      EXPECT_FALSE(m->Local());
      EXPECT_EQ(m->Adresse(), u"127.0.0.1"_qs);
      const auto* socket = dynamic_cast<TInstanciateurPointDAttacheSocket*>(m->FabriquePointDAttache());
      ASSERT_NE(socket, nullptr);
      EXPECT_EQ(AdresseWinsockEnChaine(socket->Adresse()), u"127.0.0.1:8191"_qs);
    }
    gestion_->Vider();
  }

  CreerListe(true);
  TypeServeurAdministreADistance s;
  QString id1, id2;
  s.AdresseServeur = u"un.invalid"_qs;
  s.PortServeur = 8191;
  liste_->AjouterServeurADistance(id1, s);
  s.AdresseServeur = u"deux.invalid"_qs;
  liste_->AjouterServeurADistance(id2, s);
  // Drops whatever the two additions queued, so the models found below come from the manager's
  // initialisation and not from a deferred job.
  traitements_->Vider();
  messages_->Messages.clear();
  journal_.clear();
  // The parameters now carry a list in remote mode, and no command line server, which selects the
  // remote list mode.
  CreerGestion(Parametres());
  EXPECT_EQ(gestion_->Mode(), mgsListeDistante);
  gestion_->Initialiser(nullptr);
  EXPECT_EQ(Identifiants(), (QStringList{id1, id2}));
  // Unlike the single server above, a name that fails here is not shown and does not prevent the
  // model from being created; the error is kept on the model instead.
  EXPECT_TRUE(messages_->Messages.isEmpty());
  for (const auto& m : gestion_->ServeursAdministres()) {
    const auto* socket = dynamic_cast<TInstanciateurPointDAttacheSocket*>(m->FabriquePointDAttache());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->Adresse().Famille(), 0);
    EXPECT_TRUE(m->DerniereErreur().startsWith(u"Échec de la résolution DNS"_qs));
    // Resolved again at each attempt: still failing, so no end point.
    journal_.clear();
    EXPECT_THROW(m->FabriquePointDAttache()->CreerPointDAttache(), Exception);
    // The journal was cleared for this model just before, so one line means exactly one resolution
    // for one attempt to create an end point.
    EXPECT_EQ(journal_.size(), 1);
  }
  EXPECT_FALSE(gestion_->PeutAjouterServeur());
}

// In remote-list mode the manager follows the list: an addition through a
// deferred job, a change of labels in place, a removal with its notice,
// and a removal asked by the user goes through the list after its question.
TEST_F(GestionServeursAdministres, ListeDistanteSuivie) {
  CreerListe(true);
  CreerGestion(Parametres());
  gestion_->Initialiser(nullptr);
  TypeServeurAdministreADistance s;
  s.AdresseServeur = u"127.0.0.2"_qs;
  s.PortServeur = 8191;
  s.Nom = u"Un"_qs;
  QString id;
  // The identifier is filled in by the list and serves as the server's identifier in the manager
  // too, which is why the checks below can use it directly.
  liste_->AjouterServeurADistance(id, s);
  EXPECT_FALSE(gestion_->Existe(id));
  TournerBouclePrincipale();
  ASSERT_TRUE(gestion_->Existe(id));
  EXPECT_EQ(gestion_->GetServeurAdministre(id)->Nom(), u"Un"_qs);
  s.Nom = u"Deux"_qs;
  // No turn of the main loop is needed here, unlike the addition: the model already exists and its
  // labels are changed during this call.
  liste_->ModifierServeurADistance(id, s);
  EXPECT_EQ(gestion_->GetServeurAdministre(id)->Nom(), u"Deux"_qs);

  journal_.clear();
  // A single answer is set. The first request consumes it and keeps the server; the second finds
  // none left and goes through, so the same question is asked twice but only one removal is
  // journaled.
  messages_->Reponses = {kResultatNon};
  gestion_->SupprimerServeur(gestion_->GetServeurAdministre(id).get(), true);
  EXPECT_TRUE(gestion_->Existe(id));
  gestion_->SupprimerServeur(gestion_->GetServeurAdministre(id).get(), true);
  EXPECT_FALSE(gestion_->Existe(id));
  EXPECT_TRUE(liste_->ServeursADistance().empty());
  EXPECT_EQ(journal_, QStringList{u"suppression "_qs + id});
  EXPECT_EQ(messages_->Messages,
            QStringList(2, u"1||Confirmez-vous la suppression de l'administration à distance de ce serveur ?"_qs));
}

// The add action is offered in local mode only, below the maximum.
TEST_F(GestionServeursAdministres, PeutAjouterServeur) {
  struct Cas {
    int32_t maximum;
    int serveurs;
    bool attendu;
  };
  // The limit is strict: 1 server out of 2 leaves room, 2 out of 2 does not. A maximum of 0 means
  // that none can be added, not that there is no limit.
  const std::vector<Cas> cas = {{2, 2, false}, {2, 1, true}, {0, 0, false}, {1, 0, true}};
  for (const Cas& c : cas) {
    // Combines both values into one trace number: 21 is a maximum of 2 with 1 server.
    SCOPED_TRACE(c.maximum * 10 + c.serveurs);
    QString entrees;
    for (int i = 0; i < c.serveurs; ++i) entrees += Entree(QString::number(i), u"2024.0.3.1"_qs, programme_);
    EcrireListe(entrees);
    TypeParametresGestionServeursAdministres p = Parametres();
    p.NombreMaximumServeurs = c.maximum;
    CreerGestion(p);
    gestion_->Initialiser(nullptr);
    EXPECT_EQ(gestion_->PeutAjouterServeur(), c.attendu);
    gestion_->Vider();
  }
}

// The compatible program: an existing one of the console's version and
// platform whose folder shares the longest common folder with the
// console's program, the first met on equal length; none sharing no folder.
TEST_F(GestionServeursAdministres, CheminExecutableCompatible) {
  // The files are really created, because only existing programs are candidates. This one lies in
  // the console's own folder, "programmes/console"; the two cousins share only "programmes" with
  // it and so tie with each other.
  const QString voisin = Fichier(u"programmes/console/ServeurVoisin"_qs);
  const QString cousin = Fichier(u"programmes/autre/ServeurCousin"_qs);
  const QString cousin2 = Fichier(u"programmes/autre2/ServeurCousin"_qs);
  // The defaults match the console's version and platform, so a case names only what should make a
  // program unsuitable.
  const auto executable = [](const QString& chemin, const QString& version = u"2024.0.3.1"_qs,
                             const QString& plateforme = u"win64"_qs) {
    QString numeros;
    for (const QString& n : version.split(u'.')) numeros += u"<Numero>"_qs + n + u"</Numero>"_qs;
    return u"<EXECUTABLE><CHEMINCOMPLETEXE>"_qs + chemin + u"</CHEMINCOMPLETEXE><TypeVersion>"_qs + numeros +
           u"</TypeVersion><PLATEFORME>"_qs + plateforme + u"</PLATEFORME></EXECUTABLE>"_qs;
  };
  struct Cas {
    const char* nom;
    QString executables;
    QString attendu;
  };
  // In the first case the neighbour wins although it is listed second, so closeness comes before
  // order. In the second the cousins share equally long folders and the first listed wins. In the
  // third the neighbour is closer but its version has only three numbers, so the cousin is taken.
  const std::vector<Cas> cas = {
      {"le plus proche", executable(cousin) + executable(voisin), voisin},
      {"egalite: le premier", executable(cousin2) + executable(cousin), cousin2},
      {"autre version", executable(voisin, u"2024.0.3"_qs) + executable(cousin), cousin},
      {"autre plateforme", executable(voisin, u"2024.0.3.1"_qs, u"win32"_qs), QString()},
      {"relatif", executable(u"ServeurVelmo"_qs), QString()},
      {"aucun", QString(), QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EcrireListe(QString(), c.executables);
    // Not initialised on purpose: the search works from the stored list alone and needs no models.
    CreerGestion(Parametres());
    EXPECT_EQ(gestion_->CheminExecutableCompatible(), c.attendu);
  }
  // None: the message, and nothing started.
  messages_->Messages.clear();
  journal_.clear();
  // Relies on the file left by the last case, which lists no program. The empty journal then shows
  // that neither a model nor the configuration mode was started.
  gestion_->AjouterServeur(QString());
  EXPECT_EQ(messages_->Messages,
            QStringList{u"0||Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller l'applicatif"_qs});
  EXPECT_TRUE(journal_.isEmpty());
}

// Adding a server creates and starts its service through the configuration
// mode, then polls every 200 ms until its model is reachable and asks it to
// rename itself; without an announcement it gives up after 15 s, silently.
TEST_F(GestionServeursAdministres, AjoutDUnServeur) {
  EcrireListe(QString(),
              u"<EXECUTABLE><CHEMINCOMPLETEXE>"_qs + programme_ +
                  u"</CHEMINCOMPLETEXE><TypeVersion><Numero>2024</Numero><Numero>0</Numero><Numero>3"
                  u"</Numero><Numero>1</Numero></TypeVersion><PLATEFORME>win64</PLATEFORME></EXECUTABLE>"_qs);
  IPtr<test::TFabriqueProgressionEssai> fenetres(Creer<test::TFabriqueProgressionEssai>());
  // The registry is shared by the whole process and this factory refers to a local object, so the
  // entry has to be removed at the end of the test.
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgression::IID},
                                                      CreerFabriqueProgression(fenetres.get()));
  for (const bool annonce : {true, false}) {
    SCOPED_TRACE(annonce);
    fenetres->appels.clear();
    TypeParametresGestionServeursAdministres p = Parametres();
    // Keeps access to the wait double once the parameters have been handed over; the cast holds
    // because Parametres creates this very type.
    auto* attente = static_cast<TAttenteEssaiServeursAdministres*>(p.Attente.get());
    CreerGestion(p);
    gestion_->Initialiser(nullptr);
    journal_.clear();
    // At the third poll the new server has announced itself.
    attente->AChaqueAttente = [this, annonce](int n) {
      // In the run without an announcement the hook does nothing, so the wait can end only by its
      // time limit.
      if (!annonce || n != 3) return;
      // The entry gets the GUID for which the server is being added, while its identifier is N:
      // this is what ties the announced server to the pending addition.
      EcrireListe(Entree(u"N"_qs, u"2024.0.3.1"_qs, programme_).replace(u"{G-N}"_qs, u"{NOUVEAU}"_qs));
      // Set only around the synchronisation, so that the model created by it, and no other, is
      // made reachable.
      instanciateur_->Rendre = [](test::TModeleServeurEssai* m) { m->Joignable = true; };
      gestion_->SynchroniserAvecListe(true);
      instanciateur_->Rendre = nullptr;
    };
    gestion_->AjouterServeur(u"{NOUVEAU}"_qs);
    // The temporary model that gives the service's parameters asks its
    // connection as any model does at the end of its construction.
    ASSERT_GE(journal_.size(), 2);
    EXPECT_EQ(journal_[0], u"connecter {NOUVEAU}"_qs);
    // No silent mark here, unlike the removal, and no list mark, since the stored list has no
    // server yet when the service is created.
    EXPECT_EQ(journal_[1], u"configuration 2 Service{NOUVEAU}"_qs);
    // The wait window was shown during the wait, and is gone.
    ASSERT_GE(fenetres->appels.size(), 2);
    EXPECT_EQ(fenetres->appels[0], u"Instancier 2 Veuillez patienter pendant le démarrage de l'application"_qs);
    EXPECT_EQ(fenetres->appels[1], u"Afficher"_qs);
    EXPECT_EQ(fenetres->appels.last(), u"Liberer"_qs);
    if (annonce) {
      // Three and not four: the announcement is made at the start of the third wait, and the check
      // that follows that wait already finds the model reachable.
      EXPECT_EQ(attente->Attentes, 3);
      EXPECT_EQ(journal_.last(), u"libelles demandes N"_qs);
    } else {
      // 201 ms a poll (strictly past each 200 ms) until past 15 s.
      EXPECT_EQ(attente->Attentes, 75);
      // The count above follows from the clock: 74 waits of 201 ms give 14,874 ms, still under the
      // limit, and 75 give 15,075 ms. Only the two lines checked earlier remain, so giving up adds
      // nothing to the journal.
      EXPECT_EQ(journal_.size(), 2);
    }
    gestion_->Vider();
    // Removes the announced server from the file but keeps the compatible program, without which
    // the second run would stop at the search for one.
    EcrireListe(QString(), u"<EXECUTABLE><CHEMINCOMPLETEXE>"_qs + programme_ +
                               u"</CHEMINCOMPLETEXE><TypeVersion><Numero>2024</Numero><Numero>0</Numero><Numero>3"
                               u"</Numero><Numero>1</Numero></TypeVersion><PLATEFORME>win64</PLATEFORME>"
                               u"</EXECUTABLE>"_qs);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
}

// The remote list's entry: always available and connected, a server of
// this machine of kind 1, labelled after the console with "Administration à
// distance", no lock button; unlocking it unlocks the console lock (with no
// login) and answers true; its own lock flag follows the lock.
TEST(EntiteListeServeursADistance, EntreeToujoursOuverteDeverrouilleeParLeVerrouDeLaConsole) {
  // A lock reduced to a flag, locked at the start, and a counter of the changes applied to it, so
  // the test sees both the result and how many times the entry acted on it.
  class TVerrou : public TCustomVerrouillageAdmin {
   public:
    TVerrou() : TCustomVerrouillageAdmin(nullptr) {}
    bool EstVerrouille() override { return Verrouille; }
    bool EstToutVerrouille() override { return Verrouille; }
    void AppliquerVerrouillage(bool verrouille, bool) override { Verrouille = verrouille, ++Appels; }
    bool Verrouille = true;
    int Appels = 0;
  };
  test::TRacinesTemporaires racines;
  const IPtr<TGestionTraitementDiffere> traitements = Creer<TGestionTraitementDiffere>();
  const IPtr<TVerrou> verrou = Creer<TVerrou>();
  const IPtr<TEntiteAdministrableListeServeursADistance> entite(Creer<TEntiteAdministrableListeServeursADistance>(
      verrou.get(), traitements.get(), u"Gestion des serveurs distants"_qs, QString(), u"IconeAjouterServeur"_qs,
      u"IconeServeur64"_qs, nullptr, 8191, QString(), QString()));
  EXPECT_TRUE(entite->EstDisponible());
  EXPECT_TRUE(entite->EstConnecte());
  EXPECT_FALSE(entite->EstVerrouillable());
  EXPECT_TRUE(entite->Local());
  EXPECT_EQ(entite->GenreEntite(), 1);
  EXPECT_TRUE(entite->TexteInaccessible().isEmpty());
  // The qualified call bypasses the override to get the base class label, so only the added suffix
  // is tested.
  EXPECT_EQ(entite->Libelle(), entite->TEntiteAdministrable::Libelle() + u" - Administration à distance"_qs);
  entite->Verrouiller(true);
  EXPECT_TRUE(entite->Verrouille());
  EXPECT_TRUE(entite->Deverrouiller());
  EXPECT_FALSE(verrou->Verrouille);
  // Counts since the start of the test: locking the entry just before did not reach the console
  // lock, and unlocking it did so once.
  EXPECT_EQ(verrou->Appels, 1);
  // Changes the entry's own flag, which is separate from the console lock's state.
  entite->Verrouiller(false);
  EXPECT_FALSE(entite->Verrouille());
  traitements->Vider();
}

// A local server is reached through its pipe, read and write, as a byte
// pipe; a remote one through TCP at the address given, or, when its name
// never resolved, at the address resolved again at each creation.
TEST(InstanciateurPointDAttache, TubeEtSocket) {
  IPtr<IInstanciateurPointDAttache> tube(Creer<TInstanciateurPointDAttacheTubeNomme>(u"\\\\.\\pipe\\A"_qs));
  EXPECT_TRUE(tube->EstLocal());
  const IPtr<IPointDAttacheCanauxCommunication> p = tube->CreerPointDAttache();
  auto* client = dynamic_cast<TPointDAttacheClientTubeNomme*>(p.get());
  ASSERT_NE(client, nullptr);
  // This is the Win32 combination of GENERIC_READ (0x80000000) and GENERIC_WRITE (0x40000000), so
  // the client can both send and receive over the pipe.
  EXPECT_EQ(client->AccesDesire(), 0xC0000000u);
  EXPECT_FALSE(client->EstEnModeMessage());
  // A new end point at each call, so one connection attempt never reuses the object of an earlier
  // one.
  EXPECT_NE(tube->CreerPointDAttache(), p);

  TypeAdresseWinsock adresse;
  ChaineEnAdresseWinsock(adresse, kFamilleIPv4, u"127.0.0.1:8191"_qs);
  IPtr<IInstanciateurPointDAttache> socket(Creer<TInstanciateurPointDAttacheSocket>(adresse, u"hote"_qs, u"8191"_qs));
  EXPECT_FALSE(socket->EstLocal());
  EXPECT_NE(dynamic_cast<TPointDAttacheClientSocket*>(socket->CreerPointDAttache().get()), nullptr);

  int resolutions = 0;
  bool resolu = false;
  // The default address marks a name that never resolved and makes the factory call the resolver.
  // The socket factory above got a real address and works without one.
  IPtr<IInstanciateurPointDAttache> nonResolu(Creer<TInstanciateurPointDAttacheSocket>(
      TypeAdresseWinsock(), u"hote"_qs, u"8191"_qs, [&](const QString& hote, const QString& service) {
        // Counted before the possible exception, so the failed attempt is included in the total.
        ++resolutions;
        EXPECT_EQ(hote, u"hote"_qs);
        EXPECT_EQ(service, u"8191"_qs);
        if (!resolu) throw Exception(u"Échec de la résolution DNS"_qs);
        return TypeTableauAdressesWinsock{adresse};
      }));
  EXPECT_THROW(nonResolu->CreerPointDAttache(), Exception);
  // Captured by reference, so the same factory now succeeds: an earlier failure is not remembered.
  resolu = true;
  EXPECT_NE(dynamic_cast<TPointDAttacheClientSocket*>(nonResolu->CreerPointDAttache().get()), nullptr);
  // One resolution for each of the two creations, the failed one and the successful one.
  EXPECT_EQ(resolutions, 2);
}

}  // namespace
}  // namespace orvane
