/*
 * Exercises the console's model of an administered server: its state, actions, texts, refreshes,
 * progress windows, compatibility check, reconnection and login. One fixture builds a model whose
 * system-dependent answers are plain fields; the other, derived from it, builds a model that keeps
 * the real connection and login code. Both share a list of deferred jobs, a clock moved by hand
 * and a journal to which the recording objects append, so that the order of calls can be compared
 * as text. Server interlocutors are either made locally, with services attached by hand, or
 * reached through a test server run in process or as a program. Hooks and extensions are global,
 * so a test that installs them has to remove them before it ends.
 */
#include "console/serveurs/gestion_serveur_administre.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/document_information.h"
#include "application/identite/information_application_programme.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/skin/objet_affichage.h"
#include "application/parametres/options_orvane.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/canaux/point_dattache_client_socket.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/creation_session_utilisateur.h"
#include "console/serveurs/gestion_as_messages.h"
#include "console/services/crochets_fenetre_principale.h"
#include "console/tests/instanciateur_point_dattache_essai.h"
#include "contrats/abonne_client_svc_maj_contrat.h"
#include "contrats/exceptions_authentification.h"
#include "contrats/fabrique_progression_contrat.h"
#include "contrats/options_dynamiques_serveur_contrat.h"
#include "contrats/systeme_fichiers_distance_contrat.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/systeme/attente_application.h"
#include "platform/reseau/sockets.h"
#include "sessions/authentification_client.h"
#include "sessions/donnees_annexes_session.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/client_svc_maj_essai.h"
#include "testing/dialogues_authentification_essai.h"
#include "testing/journal_operations_essai.h"
#include "testing/modele_serveur_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/login_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/service_authentification_essai.h"
#include "testing/serveur_essai/services_essai_contrat.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// A refreshable object that counts its refreshes.
class TActualisableCompte : public TObjetInterfacable, public IActualisable {
 public:
  // The flag goes straight to the base class. Tests that hold the object by IPtr keep the default,
  // true; the one that hands a plain pointer to the model passes false.
  TActualisableCompte(QStringList* journal, QString nom, bool libererAuDernierRelachement = true)
      : TObjetInterfacable(libererAuDernierRelachement), FJournal(journal), FNom(std::move(nom)) {}
  void Actualiser() override { FJournal->append(FNom); }

 protected:
  // The pattern shared by the recording classes here: the class's own interface is tried first,
  // and any other identifier is left to the base.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
  QString FNom;
};

// Records what the model tells its subscribers.
class TAbonneEssai : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
 public:
  explicit TAbonneEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  void SurSignalement(TGestionServeurAdministre*) override { FJournal->append(u"signalement"_qs); }
  void SurChangementEtat(TGestionServeurAdministre* g) override {
    // A notice sent without a model is written as "etat 0" instead of failing on a null pointer,
    // so it would show up in the comparison.
    FJournal->append(u"etat "_qs + QString::number(g ? 1 : 0));
  }
  void SurModificationLibelles(TGestionServeurAdministre* g) override { FJournal->append(u"libelles "_qs + g->Nom()); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// Records the login notices of a model.
class TAbonneLoginEssai : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
 public:
  explicit TAbonneLoginEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  void SurMemorisationLogin(const TypeLoginChiffre& l) override {
    FJournal->append(u"memorisation '"_qs + EnClair(l) + u"'"_qs);
  }
  void SurServeurBaseUtilisateursPret() override { FJournal->append(u"base prete"_qs); }
  // The identifier is recorded beside the login because a silent login has an empty login text:
  // "reussite '' 0" and "reussite 'dupont' 7" are told apart by both parts.
  void SurReussiteLogin(const TypeLoginChiffre& l, const TGUID&, uint32_t identifiant) override {
    FJournal->append(u"reussite '"_qs + EnClair(l) + u"' "_qs + QString::number(identifiant));
  }
  void SurDeLogin(bool) override { FJournal->append(u"delogin"_qs); }
  // An empty ciphered value means that there is no login, as after a silent login. It is turned
  // into an empty text without trying to decipher it.
  static QString EnClair(const TypeLoginChiffre& l) { return l.FValeurChiffree.isEmpty() ? QString() : l.EnClair(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneEvenementLoginServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// A server service the test offers locally.
class TOptionsEssai : public TObjetInterfacable, public IServiceASOptionsDynamiquesServeur {
 public:
  TOptionsEssai() : TObjetInterfacable(true) {}
  // A fixed text that the look-up test reads back, which shows that the service found by the model
  // is this very object.
  QString GetFluxXML() override { return u"<root/>"_qs; }
  void SetFluxXML(const QString&, std::span<const QString>, std::span<const QString>) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASOptionsDynamiquesServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A model of the product: nothing of its own but the state while connected.
class TModeleEssai : public TGestionServeurAdministreSignale {
 public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(nullptr); }
  TGestionOptionsDynamiques* CreerGestionOptionsDynamiques() override {
    return new TGestionOptionsDynamiques(this, {});
  }
  void EnregistrerInstanciateursSession() override { ++FEnregistrements; }
  // Opens nothing and only counts, so the reconnection test can read how many attempts the model
  // asked for.
  void Connecter() override { ++FConnexionsDemandees; }
  void MettreAJourActionServeur(TAction*) override {}
  void ExecuterActionServeur(TAction*) override {}
  QString TexteActionServiceWindows(uint8_t genre) override { return u"service "_qs + QString::number(genre); }
  uint32_t EtatServiceWindows() override { return FEtatService; }
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override { return nullptr; }
  // Gives the model the two states of a connected server: 2 when the base is not in service, 3
  // when it is. The model compares the answer with the last one it read, which is how a change
  // made through FBaseEnService is noticed.
  uint8_t EtatServeurConnecte() override { return FBaseEnService ? esaEnService : esaArrete; }
  bool Deverrouiller() override { return !FVerrouille; }
  // Replaces the product's locking by a bare flag: no log-out and no refresh follow from it. A
  // test that needs those effects calls the base class's version by its qualified name.
  void Verrouiller(bool verrouille) override { FVerrouille = verrouille; }

  bool FBaseEnService = false;
  uint32_t FEtatService = 0;
  int FEnregistrements = 0;
  int FConnexionsDemandees = 0;
};

// One progress window as a recording factory gives it.
class TProgressionEssai : public TObjetInterfacable, public IProgression {
 public:
  // Creation and destruction both write to the journal, so a window that is replaced or freed too
  // late shows as a line out of place. The journal must therefore outlive the window, and with it
  // the model that holds the window.
  TProgressionEssai(QStringList* journal, QString caption)
      : TObjetInterfacable(true), FJournal(journal), FCaption(std::move(caption)) {
    FJournal->append(u"creer "_qs + FCaption);
  }
  ~TProgressionEssai() override { FJournal->append(u"liberer "_qs + FCaption); }
  bool Interruption() override { return false; }
  void NettoyerInterruption() override {}
  void SetChangeTitre(const QString& texte) override { FJournal->append(FCaption + u" titre "_qs + texte); }
  void SetTexteInfo(const QString& texte) override { FJournal->append(FCaption + u" info "_qs + texte); }
  int32_t GetValeur() override { return 0; }
  void SetValeur(int32_t v) override { FJournal->append(FCaption + u" valeur "_qs + QString::number(v)); }
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t v) override { FJournal->append(FCaption + u" min "_qs + QString::number(v)); }
  int32_t GetValeurMax() override { return 0; }
  void SetValeurMax(int32_t v) override { FJournal->append(FCaption + u" max "_qs + QString::number(v)); }
  void Avancer(int32_t) override {}
  TOvPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TOvPatienceOptions o) override {
    // The option set is written as its one-byte form, which gives a number that can be compared as
    // text.
    FJournal->append(FCaption + u" options "_qs + QString::number(OptionsPatienceEnOctet(o)));
  }
  bool EstAffichee() override { return FAffichee; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {
    FAffichee = true;
    FJournal->append(FCaption + u" afficher"_qs);
  }
  void Masquer() override {
    FAffichee = false;
    FJournal->append(FCaption + u" masquer"_qs);
  }

 private:
  QStringList* FJournal;
  QString FCaption;
  bool FAffichee = false;
};

class TFabriqueProgressionEssai : public TObjetInterfacable, public IFabriqueProgression {
 public:
  explicit TFabriqueProgressionEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() override { return nullptr; }
  // The options given at creation are not recorded. The caption serves as the window's name in all
  // its later journal lines, so each test gives its windows different captions.
  IPtr<IProgression> CreerProgression(TOvPatienceOptions, const QString& caption) override {
    return IPtr<IProgression>(Creer<TProgressionEssai>(FJournal, caption));
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueProgression>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// Shared ground of the model tests: one list of deferred jobs, one console identity, one clock and
// one journal, made anew for each test. Models are made by Modele, interlocutors by Interlocuteur,
// and the main loop is played by TournerBouclePrincipale.
class GestionServeurAdministre : public testing::Test {
 protected:
  GestionServeurAdministre() {
    FTraitements = Creer<TGestionTraitementDiffere>();
    // The console is at version 2024.1.3.7, the figure against which the server versions in the
    // compatibility tables below are chosen.
    FConsole = Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                              TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
  }
  ~GestionServeurAdministre() override {
    // A connected interlocutor holds itself until it is disconnected.
    for (const IPtr<IInterlocuteur>& i : FInterlocuteurs) i->SetConnecte(false);
    // Some tests end with jobs still queued, such as the progress-window test, which leaves two.
    // They are dropped here without being run.
    FTraitements->Vider();
    // The hook may capture a local variable of the test by reference, and that variable no longer
    // exists at this point.
    DefinirCrochetApplicationMinimisee({});
  }

  // Builds a model with the fixture's list, console identity and clock. A local model is meant to
  // come with the identifier of a system service, a remote one without; an interlocutor is given
  // only when the test wants to send events through it. A notice subscriber is added after
  // construction, so nothing that happens during construction reaches the journal.
  IPtr<TModeleEssai> Modele(bool local, const QString& identifiant = QString(), IInterlocuteur* interlocuteur = nullptr,
                            const QString& guid = QString()) {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.GUID = guid;
    p.Traitements = FTraitements;
    p.InformationApplicationConsole = FConsole;
    // The clock is read through the fixture at each call, so moving FHorloge moves the model's
    // time at once. The model must not be used after the fixture is gone.
    p.Source = [this] { return FHorloge; };
    p.Local = local;
    p.IdentifiantServiceWindows = identifiant;
    p.Adresse = u"serveur.exemple.fr:8191"_qs;
    p.Interlocuteur = interlocuteur;
    IPtr<TModeleEssai> modele(Creer<TModeleEssai>(p));
    modele->Abonnes()->Abonner(static_cast<IAbonneGestionServeurAdministre*>(Creer<TAbonneEssai>(&FJournal)), false);
    return modele;
  }
  // The kinds are bit flags and may be combined, as in 2 | 8. The attached document is empty, so
  // an interlocutor made here carries no identity. Each one is also kept in FInterlocuteurs, which
  // lets the destructor disconnect it even when an assertion has left the test early.
  IPtr<IInterlocuteur> Interlocuteur(int32_t fonctions) {
    FInterlocuteurs.emplace_back(Creer<TInterlocuteur>(fonctions, nullptr, TDocumentDom(), false));
    return FInterlocuteurs.back();
  }
  // Runs the main-loop list until it is empty or only waiting jobs are left.
  void TournerBouclePrincipale() {
    // Two limits keep this from spinning: a hundred passes at most, and a stop as soon as a pass
    // leaves the number of jobs unchanged. Jobs waiting for a later tick cause that, but so does a
    // pass in which one job ends and queues another: with one job before and one after, the loop
    // stops and the new job stays queued.
    for (int i = 0; i < 100 && FTraitements->Nombre(true) > 0; ++i) {
      const int32_t avant = FTraitements->Nombre(true);
      FTraitements->Service(true)->Traiter();
      if (FTraitements->Nombre(true) == avant) break;
    }
  }

  IPtr<TGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FConsole;
  std::vector<IPtr<IInterlocuteur>> FInterlocuteurs;
  TypeInstantCompteur FHorloge = 1'000'000;
  QStringList FJournal;
};

TEST_F(GestionServeurAdministre, ANewModelIsLockedUnreachableAndCaptioned) {
  // No interlocutor is given, so the checks below see the model as its construction leaves it,
  // before any server has answered.
  IPtr<TModeleEssai> modele = Modele(true, u"ServeurLocal1"_qs);
  EXPECT_TRUE(modele->Verrouille());
  EXPECT_EQ(modele->FEnregistrements, 1);
  ASSERT_NE(modele->ActionServeur(), nullptr);
  EXPECT_EQ(modele->ActionServeur()->IndexGroupe(), 42);
  ASSERT_NE(modele->ActionArreterApplication(), nullptr);
  EXPECT_EQ(modele->ActionArreterApplication()->IndexGroupe(), 40);
  ASSERT_NE(modele->ActionServiceWindows(), nullptr);
  EXPECT_EQ(modele->ActionServiceWindows()->IndexGroupe(), 41);
  EXPECT_EQ(modele->GenreEntite(), geaServeurLocal);
  EXPECT_TRUE(modele->EstInaccessible());
  EXPECT_FALSE(modele->EstDisponible());
  EXPECT_FALSE(modele->EstVerrouillable());
  EXPECT_FALSE(modele->EstConnecte());
  // The refresh service is idle until a connection, or an explicit activation, turns it on;
  // refresh jobs that run before that are dropped.
  EXPECT_FALSE(modele->ServiceActualisation()->GetActif());
  // Before a server has announced itself, the model describes the one it expects: the kind is that
  // of a data server, not the console's own, and the version is copied from the console.
  // SetInformationsAnnoncees later replaces the version and the country.
  EXPECT_EQ(modele->InformationApplication()->Genre(), GAI_ServeurDonnees);
  EXPECT_EQ(modele->InformationApplication()->Version(), FConsole->Version());
  EXPECT_FALSE(modele->Libelle().isEmpty());
}

// The two actions on the server's program as the state, the locality and
// the system service make them: the stop of the program for a connected
// local server whose service does not run, enabled while reachable; the
// service's action hidden for a remote server, its caption and enabling by
// the service's state (0 none, 1 stopped, 4 running).
TEST_F(GestionServeurAdministre, ProgramAndSystemServiceActionsFollowTheStateAndTheService) {
  struct Cas {
    bool local;
    bool connecte;
    bool baseEnService;
    uint32_t service;
    bool arretVisible;
    bool arretActif;
    bool serviceVisible;
    const char16_t* libelleService;
    bool serviceActif;
  };
  // The service state does not reach the caption as it is: 0 gives caption 0, 1 gives 1 and 4
  // gives 2. With state 4 the action is enabled only in the row where the server is connected and
  // the base is not in service; with state 1 only where the server is not connected. The two
  // remote rows that differ by the service state alone have the same outcome, since the state does
  // not count for a remote server.
  const Cas cas[] = {
      {true, true, false, 0, true, true, true, u"service 0", true},
      {true, true, true, 0, true, true, true, u"service 0", true},
      {true, false, false, 0, false, false, true, u"service 0", true},
      {true, true, false, 1, true, true, true, u"service 1", false},
      {true, false, false, 1, false, false, true, u"service 1", true},
      {true, true, false, 4, false, true, true, u"service 2", true},
      {true, true, true, 4, false, true, true, u"service 2", false},
      {true, false, false, 4, false, false, true, u"service 2", false},
      {false, true, false, 0, false, true, false, u"", true},
      {false, true, false, 4, false, true, false, u"", true},
      {false, false, false, 0, false, false, false, u"", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << (c.local ? "local" : "distant") << (c.connecte ? " connecté" : "")
                                    << (c.baseEnService ? " en service" : "") << " service " << c.service);
    // The service identifier follows the locality, as a remote server has no system service on
    // this machine.
    IPtr<TModeleEssai> modele = Modele(c.local, c.local ? u"ServeurEssai"_qs : QString());
    modele->FBaseEnService = c.baseEnService;
    modele->FEtatService = c.service;
    IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
    if (c.connecte) modele->SetInterlocuteurConnecte(serveur.get());
    TAction* arret = modele->ActionArreterApplication();
    // The action is brought up to date by hand, after the state, the service and the connection
    // have all been set; its visibility and enabling are read only then.
    arret->MettreAJour();
    EXPECT_EQ(arret->Visible(), c.arretVisible);
    // The stop action is disabled for a server that is not connected, whatever its locality, while
    // its visibility also depends on the locality and the service. The two are therefore compared
    // separately: a hidden action may still be enabled, as in the rows with state 4.
    EXPECT_EQ(arret->Active(), c.arretActif);
    // Never an item without caption, a local server's included.
    ASSERT_NE(modele->InformationApplication(), nullptr);
    EXPECT_EQ(arret->Caption(),
              u"Arrêter l'application "_qs + modele->InformationApplication()->TexteVersion(0, OTV_Titre));
    EXPECT_FALSE(modele->InformationApplication()->TexteVersion(0, OTV_Titre).isEmpty());
    TAction* service = modele->ActionServiceWindows();
    service->MettreAJour();
    EXPECT_EQ(service->Visible(), c.serviceVisible);
    EXPECT_EQ(service->Caption(), QString::fromUtf16(c.libelleService));
    EXPECT_EQ(service->Active(), c.serviceActif);
    if (c.connecte) modele->SetInterlocuteurConnecte(nullptr);
  }
}

// The wait before the program's stop: over at once when a job is queued or
// the wait interrupted, else after 2000 ms; once over it stays over.
TEST_F(GestionServeurAdministre, TheStopWaitEndsOnAQueuedJobAnInterruptionOrAfterTwoSeconds) {
  struct Cas {
    bool travail;
    bool interruption;
    TypeInstantCompteur ecoule;
    bool atteinte;
  };
  // The limit is inclusive: after 1999 ms the wait goes on, after 2000 ms it is over. The last two
  // rows end it with no time elapsed, one by a queued job and one by the interruption flag.
  for (const Cas c : {Cas{false, false, 0, false}, Cas{false, false, 1999, false}, Cas{false, false, 2000, true},
                      Cas{true, false, 0, true}, Cas{false, true, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.travail << c.interruption << " " << c.ecoule);
    FHorloge = 10000;
    const IPtr<TConditionAttenteTraitementDiffere> condition(
        Creer<TConditionAttenteTraitementDiffere>(FTraitements.get(), [this] { return FHorloge; }));
    if (c.travail) FTraitements->AjouterMethode(TMethodeDifferee{{}, [] {}}, false);
    FHorloge += c.ecoule;
    EXPECT_EQ(condition->EstAtteinte(c.interruption, false), c.atteinte);
    // The second question is asked with the queue empty, no interruption and the clock set back
    // before the start. None of the three reasons holds any longer, so a "true" can come only from
    // what the condition remembers, and a row that had not ended must still answer "false".
    FTraitements->Vider();
    FHorloge = 0;
    EXPECT_EQ(condition->EstAtteinte(false, false), c.atteinte);
  }
}

TEST_F(GestionServeurAdministre, StatesIconsAndTexts) {
  struct Cas {
    bool local;
    bool connecte;
    bool baseEnService;
    uint8_t etat;
    const char16_t* icone;
    const char16_t* texte;
  };
  // State 0 has no icon and its text depends on the locality: "Eteint" for a local server,
  // "Inaccessible" for a remote one. States 2 and 3 read the same for both. The model counts as
  // available from state 2 on.
  const Cas cas[] = {
      {true, false, false, 0, u"", u"Eteint"},
      {false, false, false, 0, u"", u"Inaccessible"},
      {true, true, false, 2, u"DiodeRouge", u"Arrêté"},
      {false, true, false, 2, u"DiodeRouge", u"Arrêté"},
      {true, true, true, 3, u"DiodeVerte", u"En service"},
      {false, true, true, 3, u"DiodeVerte", u"En service"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.etat) << (c.local ? " local" : " distant"));
    // A service identifier that no service table holds: not installed.
    IPtr<TModeleEssai> modele = Modele(c.local, c.local ? u"ServeurEssaiAbsent"_qs : QString());
    modele->FBaseEnService = c.baseEnService;
    IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
    if (c.connecte) modele->SetInterlocuteurConnecte(serveur.get());
    EXPECT_EQ(modele->GetEtat(), c.etat);
    QString icone, texte;
    modele->GetIconeEtTexteEtat(icone, texte);
    EXPECT_EQ(icone, QString::fromUtf16(c.icone));
    EXPECT_EQ(texte, QString::fromUtf16(c.texte));
    EXPECT_EQ(modele->EstDisponible(), c.etat >= 2);
    if (c.connecte) modele->SetInterlocuteurConnecte(nullptr);
  }
}

// The main interlocutor's arrivals and departures in the orders a restart
// gives them (the old channel's end told before or after the new one's
// arrival): the model keeps the interlocutor connected last while it is
// there; the departure of one already replaced changes nothing.
TEST_F(GestionServeurAdministre, TheStateFollowsTheInterlocutorConnectedLastWhateverTheOrderOfTheirEvents) {
  struct Evenement {
    bool arrivee;
    int indice;
  };
  struct Cas {
    const char* nom;
    std::vector<Evenement> evenements;
    int connecte;
    uint8_t etat;
  };
  // The indices refer to the two interlocutors made for each row, and -1 means that none is left.
  // In the second row interlocutor 1 replaces 0 before the departure of 0 is told; that departure
  // must not clear the model, so 1 stays and the state is esaArrete, since the base is never put
  // in service here.
  const Cas cas[] = {
      {"départ puis arrivée", {{true, 0}, {false, 0}, {true, 1}}, 1, esaArrete},
      {"arrivée puis départ tardif", {{true, 0}, {true, 1}, {false, 0}}, 1, esaArrete},
      {"départ du seul", {{true, 0}, {false, 0}}, -1, esaEteint},
      {"départ du remplaçant", {{true, 0}, {true, 1}, {false, 0}, {false, 1}}, -1, esaEteint},
      {"retour du même", {{true, 0}, {false, 0}, {true, 0}}, 0, esaArrete},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A local model, because the interlocutors below carry no identity document and a remote model
    // would refuse them.
    IPtr<TModeleEssai> modele = Modele(true, u"ServeurEssaiAbsent"_qs);
    const IPtr<IInterlocuteur> serveurs[] = {Interlocuteur(kFonctionServeurPrincipal),
                                             Interlocuteur(kFonctionServeurPrincipal)};
    for (const Evenement& e : c.evenements) {
      if (e.arrivee)
        modele->SurConnexionInterlocuteur(serveurs[e.indice].get());
      else
        modele->SurDeconnexionInterlocuteur(serveurs[e.indice].get());
    }
    EXPECT_EQ(modele->InterlocuteurConnecte(), c.connecte < 0 ? nullptr : serveurs[c.connecte].get());
    EXPECT_EQ(modele->GetEtat(), c.etat);
    if (modele->InterlocuteurConnecte()) modele->SetInterlocuteurConnecte(nullptr);
    // Connecting queues a refresh. The jobs are dropped so that a row does not start with those of
    // the one before.
    FTraitements->Vider();
  }
}

TEST_F(GestionServeurAdministre, AChangeOfStateIsToldOnceAtTheFirstReadAfterIt) {
  IPtr<TModeleEssai> modele = Modele(false);
  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
  // The first read takes the starting state as the reference and tells nobody; later reads are
  // compared with it.
  modele->GetEtat();
  EXPECT_TRUE(FJournal.isEmpty());
  modele->SetInterlocuteurConnecte(serveur.get());
  // The connection itself is told at once. The step from state 0 to 2 is a separate notice, sent
  // by the first GetEtat that sees it, which is why the next count is two and not one.
  EXPECT_EQ(FJournal, QStringList{u"etat 1"_qs});
  modele->GetEtat();
  modele->GetEtat();
  EXPECT_EQ(FJournal.size(), 2);  // 0 -> 2 seen once
  // Nothing tells the model that the base has come into service: the change stays unseen until the
  // next GetEtat asks EtatServeurConnecte, and the read after that finds nothing new.
  modele->FBaseEnService = true;
  modele->GetEtat();
  modele->GetEtat();
  EXPECT_EQ(FJournal.size(), 3);  // 2 -> 3 seen once
  modele->SetInterlocuteurConnecte(nullptr);
  // The departure is told at once too, without waiting for a read, and it stops the refresh
  // service.
  EXPECT_EQ(FJournal.size(), 4);
  EXPECT_FALSE(modele->ServiceActualisation()->GetActif());
}

TEST_F(GestionServeurAdministre, HintsLabelsAndTheirChanges) {
  struct Cas {
    const char16_t* nom;
    const char16_t* descriptif;
    const char16_t* service;
    const char16_t* attendu;
  };
  // The hint is built from the name, the description and the service, separated by blank lines; an
  // empty part is left out together with its separator, so no hint ends with blank lines.
  const Cas cas[] = {
      {u"Lycée", u"", u"", u"Lycée"},
      {u"Lycée", u"Salle B", u"", u"Lycée\r\n\r\nSalle B"},
      {u"Lycée", u"", u"SrvLycee", u"Lycée\r\n\r\nService système associé : SrvLycee"},
      {u"Lycée", u"Salle B", u"SrvLycee", u"Lycée\r\n\r\nSalle B\r\n\r\nService système associé : SrvLycee"},
  };
  for (const Cas& c : cas) {
    IPtr<TModeleEssai> modele = Modele(true, QString::fromUtf16(c.service));
    modele->SetLibelles(QString::fromUtf16(c.nom), QString::fromUtf16(c.descriptif));
    EXPECT_EQ(modele->TexteInfoBulle(), QString::fromUtf16(c.attendu));
  }
  // The models of the loop above have written their own label notices, which must not count below.
  FJournal.clear();
  IPtr<TModeleEssai> modele = Modele(false);
  modele->SetLibelles(u"A"_qs, u"d"_qs);
  modele->SetLibelles(u"A"_qs, u"d"_qs);
  modele->SetLibelles(u"A"_qs, u"e"_qs);
  // Three calls give two lines: the second call repeats the same name and description and is
  // silent, while the third changes the description alone and is told all the same. The line shows
  // the name, so both read "libelles A".
  EXPECT_EQ(FJournal, (QStringList{u"libelles A"_qs, u"libelles A"_qs}));
}

TEST_F(GestionServeurAdministre, LabelOfLocalAndRemoteModels) {
  IPtr<TModeleEssai> local = Modele(true, u"Srv"_qs);
  // The figures a server announces replace the version and the country, but the kind stays that of
  // a data server.
  local->SetInformationsAnnoncees(TypeVersion{2024, 1, 3, 9}, win64, ITALIE);
  EXPECT_EQ(local->InformationApplication()->Version(), (TypeVersion{2024, 1, 3, 9}));
  EXPECT_EQ(local->InformationApplication()->Pays(), ITALIE);
  EXPECT_EQ(local->InformationApplication()->Genre(), GAI_ServeurDonnees);
  // The expected labels are put together from the identities' own texts, so what is held here is
  // how the parts are joined. The local label sets the console's text directly before the
  // server's; the remote one also puts the address between them.
  EXPECT_EQ(local->Libelle(), FConsole->TexteVersion(0, 2) + local->InformationApplication()->TexteVersion(4, 29));
  IPtr<TModeleEssai> distant = Modele(false);
  EXPECT_EQ(distant->Libelle(), FConsole->TexteVersion(4, 18) + u" / serveur.exemple.fr:8191 - "_qs +
                                    distant->InformationApplication()->TexteVersion(4, 22));
}

TEST_F(GestionServeurAdministre, UnreachableTexts) {
  // A local model explains itself in one plain sentence about its system service, whereas a remote
  // one gives HTML with a list of things to check and a link to the connection settings.
  IPtr<TModeleEssai> local = Modele(true, u"Srv"_qs);
  EXPECT_EQ(local->TexteInaccessible(),
            u"Le service système associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter "
            "votre serveur"_qs);
  // The identifier goes into attributes: quotes and markup are escaped there too.
  IPtr<TModeleEssai> distant = Modele(false, u"a\"b<c>&d"_qs);
  EXPECT_EQ(distant->TexteInaccessible(),
            u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">Le serveur est inaccessible.</p>"
            "<div>Veuillez vérifier :</div><ul><li>que le serveur est démarré,</li><li>que le serveur est "
            "administrable à distance,</li><li>que votre adresse IP est autorisée sur le serveur,</li><li>que cet "
            "applicatif est compatible avec le serveur,</li><li><a href=\"a&quot;b&lt;c&gt;&amp;d\">les paramètres "
            "de connexion</a></li></ul><div style=\"color: red;\" id=\"IDErreurConnexion\" "
            "title=\"a&quot;b&lt;c&gt;&amp;d\">Voir la dernière erreur</div></div>"_qs);
}

TEST_F(GestionServeurAdministre, ServicesByGuid) {
  IPtr<TModeleEssai> modele = Modele(false);
  // The pointer starts out non-null on purpose: after a look-up that fails, it must have been set
  // to null and not merely left alone.
  int valeur = 0;
  void* service = &valeur;
  EXPECT_FALSE(modele->ProxyRecense(IServiceASOptionsDynamiquesServeur::IID));
  EXPECT_FALSE(modele->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, &service));
  EXPECT_EQ(service, nullptr);
  // The form that returns the service cannot answer "none", so it raises. The message carries the
  // interface's identifier, the one thing that tells which service was missing.
  try {
    modele->GetService<IServiceASOptionsDynamiquesServeur>();
    ADD_FAILURE() << "no exception";
  } catch (const EProxyNonRecense_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Service non recensé {D2717159-AA7F-4608-873E-FE5CB836054A}"_qs);
  }

  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
  // The proxy is put together by hand: a description drawn from the interface's type information,
  // then the local object as its target. Calls made through the model thus end in TOptionsEssai
  // without any channel.
  IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASOptionsDynamiquesServeur>()));
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), 1, false));
  IPtr<TOptionsEssai> options(Creer<TOptionsEssai>());
  proxy->SetObjetService(static_cast<IServiceASOptionsDynamiquesServeur*>(options.get()));
  serveur->GetListeProxies()->AjouterProxy(proxy.get());
  // Offered by the server, but not connected yet.
  EXPECT_FALSE(modele->ProxyRecense(IServiceASOptionsDynamiquesServeur::IID));
  modele->SetInterlocuteurConnecte(serveur.get());
  EXPECT_TRUE(modele->ProxyRecense(IServiceASOptionsDynamiquesServeur::IID));
  // An interface that the server does not list stays unknown even while the model is connected.
  EXPECT_FALSE(modele->ProxyRecense(IGestionServeurAdministre::IID));
  IPtr<IServiceASOptionsDynamiquesServeur> trouve;
  EXPECT_TRUE(modele->TryGetService(trouve));
  EXPECT_EQ(trouve->GetFluxXML(), u"<root/>"_qs);
  EXPECT_EQ(modele->GetService<IServiceASOptionsDynamiquesServeur>(), trouve);
  modele->SetInterlocuteurConnecte(nullptr);
  // trouve still holds the service from the connected phase; a failed look-up must clear it, or
  // the caller would go on using a service of a server that has left.
  EXPECT_FALSE(modele->TryGetService(trouve));
  EXPECT_EQ(trouve, nullptr);
  serveur->GetListeProxies()->Vider();
}

// A chooser factory that notes which half was asked, with what.
class TFabriqueChoixEssai : public TObjetInterfacable, public IFabriqueGUIChoix {
 public:
  // Each method writes which chooser was asked and returns null, so no window is opened. Options
  // are written in hexadecimal: 0x30C appears as "30c". The remote forms also keep the two
  // pointers they are given; these are held for comparison alone and own nothing.
  explicit TFabriqueChoixEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t options) override {
    *FJournal << u"fichier local %1"_qs.arg(options, 0, 16);
    return nullptr;
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t options) override {
    *FJournal << u"répertoire local %1"_qs.arg(options, 0, 16);
    return nullptr;
  }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                    IInvocateurMultiple* multicast) override {
    Proxy = proxy;
    Multicast = multicast;
    *FJournal << u"fichier distant"_qs;
    return nullptr;
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                          IInvocateurMultiple* multicast) override {
    Proxy = proxy;
    Multicast = multicast;
    *FJournal << u"répertoire distant"_qs;
    return nullptr;
  }
  IServiceNotifSystemeFichierADistance* Proxy = nullptr;
  IInvocateurMultiple* Multicast = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueGUIChoix>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// The local choosers for a local server or when asked; else the remote
// ones over the server's file-system service and its interlocutor's
// multicast of that interface, raising when the server does not offer it.
TEST_F(GestionServeurAdministre, ChoixDeFichiersLocauxOuDistants) {
  QStringList journal;
  const IPtr<TFabriqueChoixEssai> fabrique(Creer<TFabriqueChoixEssai>(&journal));
  // The factory is looked up in the global dictionary. The test keeps its own reference so that it
  // can read what the factory noted.
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID},
                                                      IPtr<IFabriqueGUIChoix>(fabrique.get()));
  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
  IPtr<TModeleEssai> local = Modele(true);
  IPtr<TModeleEssai> distant = Modele(false, QString(), serveur.get());
  // The first argument asks for the local chooser whatever the server. A local model ignores it
  // and gives the local one even for false, while the remote model needs true to do so.
  local->GUIChoixFichier(false, 0x30C);
  local->GUIChoixRepertoire(false, 0);
  distant->GUIChoixFichier(true, 0x50E);
  distant->GUIChoixRepertoire(true, 0x10C);
  EXPECT_EQ(journal, (QStringList{u"fichier local 30c"_qs, u"répertoire local 0"_qs, u"fichier local 50e"_qs,
                                  u"répertoire local 10c"_qs}));
  journal.clear();
  // Not offered (not connected): the look-up raises, nothing is made.
  EXPECT_THROW(distant->GUIChoixFichier(false, 0), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(distant->GUIChoixRepertoire(false, 0), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_TRUE(journal.isEmpty());

  IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceNotifSystemeFichierADistance>()));
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), 1, false));
  serveur->GetListeProxies()->AjouterProxy(proxy.get());
  distant->SetInterlocuteurConnecte(serveur.get());
  const IPtr<IServiceNotifSystemeFichierADistance> service =
      distant->GetService<IServiceNotifSystemeFichierADistance>();
  // The expected multicast is the one of the server interlocutor's own manager for this interface,
  // and the pointer the factory received must be that very object.
  const IPtr<IInvocateurMultiple> multicast =
      serveur->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<IServiceNotifSystemeFichierADistance>();
  distant->GUIChoixFichier(false, 0);
  EXPECT_EQ(fabrique->Proxy, service.get());
  EXPECT_EQ(fabrique->Multicast, multicast.get());
  // Cleared so that the next check proves that the folder chooser passes the service itself, and
  // does not just find the pointer left by the file chooser.
  fabrique->Proxy = nullptr;
  distant->GUIChoixRepertoire(false, 0);
  EXPECT_EQ(fabrique->Proxy, service.get());
  EXPECT_EQ(journal, (QStringList{u"fichier distant"_qs, u"répertoire distant"_qs}));
  distant->SetInterlocuteurConnecte(nullptr);
  serveur->GetListeProxies()->Vider();
  // With the factory out of the dictionary, even a local request cannot be served: the model
  // raises instead of returning null.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
  // Without a factory, asking raises.
  EXPECT_THROW(local->GUIChoixFichier(false, 0), Exception);
}

TEST_F(GestionServeurAdministre, InterlocutorsByKind) {
  IPtr<TModeleEssai> modele = Modele(false);
  EXPECT_EQ(modele->GetInterlocuteur(2), nullptr);
  IPtr<IInterlocuteur> principal = Interlocuteur(0x100);
  // Both of these carry the flag 8, and only the second also carries 2. This overlap is what the
  // table below relies on.
  IPtr<IInterlocuteur> base = Interlocuteur(8);
  IPtr<IInterlocuteur> donnees = Interlocuteur(2 | 8);
  // The model is told of the main interlocutor alone and finds the others through those connected
  // to it, so the links have to be made on the main one.
  ConnecterInterlocuteurs(principal.get(), base.get());
  ConnecterInterlocuteurs(principal.get(), donnees.get());
  modele->SetInterlocuteurConnecte(principal.get());
  struct Cas {
    int32_t genres;
    IInterlocuteur* attendu;
  };
  // The flags asked for are alternatives, and the main interlocutor comes first: 0x100 | 2 gives
  // it although another one carries 2. For 8 both others would do, and the one linked first is
  // given; for 2 there is only the second. A kind that nobody carries gives null.
  const Cas cas[] = {
      {0x100, principal.get()}, {0x100 | 2, principal.get()}, {2, donnees.get()}, {8, base.get()}, {0x200, nullptr}};
  for (const Cas& c : cas) EXPECT_EQ(modele->GetInterlocuteur(c.genres).get(), c.attendu) << c.genres;
  modele->SetInterlocuteurConnecte(nullptr);
  EXPECT_EQ(modele->GetInterlocuteur(0x100), nullptr);
}

TEST_F(GestionServeurAdministre, ObjectsOnePerClassRefreshedByList) {
  IPtr<TModeleEssai> modele = Modele(false);
  QStringList journal;
  auto* prioritaire = Creer<TActualisableCompte>(&journal, u"prioritaire"_qs, false);
  // The model receives both objects as plain pointers, and the test frees neither of them.
  auto* normal = new TAction(1);
  modele->EnregistrerObjet(prioritaire, true, true, true);
  modele->EnregistrerObjet(normal, true, false, true);  // not refreshable: only kept
  EXPECT_EQ(modele->GetObjet<TActualisableCompte>(), prioritaire);
  EXPECT_EQ(modele->GetObjet<TAction>(), normal);
  // Asking for a class that has not been registered gives null; the look-up does not create the
  // object.
  EXPECT_EQ(modele->GetObjet<TGestionOptionsDynamiques>(), nullptr);
  // One object per class: a second TAction is refused with an exception instead of replacing the
  // first.
  EXPECT_THROW(modele->EnregistrerObjet(normal, false, false, false), Exception);
  modele->ActiverActualisation(true);
  // The priority list is walked for an unlocked model only, so the lock flag has to be cleared
  // before the refreshes.
  modele->Verrouiller(false);
  // Without the priority list the refresh has nothing to do, since the only other object
  // registered cannot be refreshed. The journal stays empty until the call with true walks the
  // priority list.
  modele->ServiceActualisation()->Actualiser(false);
  EXPECT_TRUE(journal.isEmpty());
  modele->ServiceActualisation()->Actualiser(true);
  EXPECT_EQ(journal, QStringList{u"prioritaire"_qs});
}

// The priority list reads from the server, which answers a logged-in user
// only: from the connection to the login a refresh walks the normal list
// alone; the login reads the priority list at once.
TEST_F(GestionServeurAdministre, ThePriorityListWaitsForTheLogin) {
  IPtr<TModeleEssai> modele = Modele(false);
  QStringList journal;
  IPtr<TActualisableCompte> prioritaire(Creer<TActualisableCompte>(&journal, u"P"_qs));
  IPtr<TActualisableCompte> normal(Creer<TActualisableCompte>(&journal, u"N"_qs));
  modele->AbonnerActualisation(prioritaire.get(), true);
  modele->AbonnerActualisation(normal.get(), false);
  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
  modele->SetInterlocuteurConnecte(serveur.get());
  TournerBouclePrincipale();
  modele->ServiceActualisation()->Actualiser(true);
  // One "N" comes from the refresh that the connection queued, the other from the direct call. The
  // direct call asks for the priority list as well, yet "P" is missing because the model is still
  // locked.
  EXPECT_EQ(journal, (QStringList{u"N"_qs, u"N"_qs}));
  journal.clear();
  // The product model's own unlocking, which the test model replaces.
  modele->TGestionServeurAdministreSignale::Verrouiller(false);
  TournerBouclePrincipale();
  // The unlocking queues one refresh with the priority list, which is walked first: "P" stands
  // before "N". The empty list on the next line shows that no second refresh was queued.
  EXPECT_EQ(journal, (QStringList{u"P"_qs, u"N"_qs}));
  EXPECT_EQ(FTraitements->Nombre(true), 0);
  modele->SetInterlocuteurConnecte(nullptr);
  modele->DesabonnerActualisation(prioritaire.get(), true);
  modele->DesabonnerActualisation(normal.get(), false);
}

TEST_F(GestionServeurAdministre, RefreshJobsOnSteppedTicks) {
  IPtr<TModeleEssai> modele = Modele(false);
  // The model is unlocked at once, so that the priority list counts in the jobs below.
  modele->Verrouiller(false);
  QStringList journal;
  IPtr<TActualisableCompte> prioritaire(Creer<TActualisableCompte>(&journal, u"P"_qs));
  IPtr<TActualisableCompte> normal(Creer<TActualisableCompte>(&journal, u"N"_qs));
  modele->AbonnerActualisation(prioritaire.get(), true);
  modele->AbonnerActualisation(normal.get(), false);

  // Inactive service: dropped without refreshing.
  modele->ForcerActualisation(false, 0, 0);
  TournerBouclePrincipale();
  EXPECT_TRUE(journal.isEmpty());
  EXPECT_EQ(FTraitements->Nombre(true), 0);

  modele->ActiverActualisation(true);
  // Two jobs queued in a row both run: the first, with false, gives "N"; the second, with the
  // default arguments, gives "P" then "N". They are not merged into one.
  modele->ForcerActualisation(false, 0, 0);
  modele->ForcerActualisation();
  TournerBouclePrincipale();
  EXPECT_EQ(journal, (QStringList{u"N"_qs, u"P"_qs, u"N"_qs}));

  // Every 500 ms for 3 s.
  journal.clear();
  // The second argument is the tick at which the job ends and the third the interval. Six
  // refreshes are due in 3000 ms at 500 ms each. The loop advances 80 times 50 ms, which is 4000
  // ms, so it also covers a second after the end, in which nothing more may be written and the job
  // must leave the list.
  modele->ForcerActualisation(false, FHorloge + 3000, 500);
  for (int pas = 0; pas < 80; ++pas) {
    FHorloge += 50;
    TournerBouclePrincipale();
  }
  EXPECT_EQ(journal.size(), 6);
  EXPECT_EQ(FTraitements->Nombre(true), 0);

  // A terminated application drops the job.
  modele->ForcerActualisation(true, 0, 0);
  // The end of the application is a global flag. It has to be set back a few lines below, or jobs
  // of later tests in the same process would be dropped too.
  SignalerApplicationTerminee();
  journal.clear();
  TournerBouclePrincipale();
  RearmerApplicationTerminee();
  EXPECT_TRUE(journal.isEmpty());
  modele->DesabonnerActualisation(prioritaire.get(), true);
  modele->DesabonnerActualisation(normal.get(), false);
}

TEST_F(GestionServeurAdministre, AJobWhoseModelWentDoesNothing) {
  QStringList journal;
  IPtr<TActualisableCompte> normal(Creer<TActualisableCompte>(&journal, u"N"_qs));
  {
    IPtr<TModeleEssai> modele = Modele(false);
    modele->AbonnerActualisation(normal.get(), false);
    modele->ActiverActualisation(true);
    // Two kinds of job are left behind: one that is due after 1000 ms and one that repeats every
    // 100 ms for 5000 ms.
    modele->ForcerActualisation(false, 0, 1000);
    modele->ForcerActualisation(false, FHorloge + 5000, 100);
    EXPECT_EQ(FTraitements->Nombre(true), 2);
  }
  // After 2000 ms the first job is due and the second is still well inside its period. Both
  // nevertheless leave the list without a refresh, so it is the missing model that ends them and
  // not their time. It also shows that a queued job does not keep its model alive.
  FHorloge += 2000;
  TournerBouclePrincipale();
  EXPECT_TRUE(journal.isEmpty());
  EXPECT_EQ(FTraitements->Nombre(true), 0);
}

TEST_F(GestionServeurAdministre, ProgressWindows) {
  QStringList journal;
  IPtr<IFabriqueProgression> fabrique(Creer<TFabriqueProgressionEssai>(&journal));
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgression::IID}, fabrique);
  bool minimisee = false;
  DefinirCrochetApplicationMinimisee([&minimisee] { return minimisee; });
  // The cap comes from the console's option at creation.
  const int32_t optionAvant = OptionsAdminServeur().NombreMaxProgressionsServeur;
  EXPECT_EQ(optionAvant, 32);
  // The option is global, so it is changed for the construction alone and put back on the next
  // line but one. The model has taken its own copy of the value: it still answers 2 when the
  // option is 32 again.
  OptionsAdminServeur().NombreMaxProgressionsServeur = 2;
  IPtr<TModeleEssai> modele = Modele(false);
  OptionsAdminServeur().NombreMaxProgressionsServeur = optionAvant;
  EXPECT_EQ(modele->NombreMaxProgressions(), 2);
  // Windows are addressed by GUID. The calls go to this interface, which finds the window by its
  // key and passes the call on, or ignores it when the key is unknown.
  IFabriqueProgressionAsync* f = modele->AbonneProgression();
  const TGUID a = TGUID::FromString(u"{00000000-0000-0000-0000-00000000000A}"_qs);
  const TGUID b = TGUID::FromString(u"{00000000-0000-0000-0000-00000000000B}"_qs);
  const TGUID c = TGUID::FromString(u"{00000000-0000-0000-0000-00000000000C}"_qs);
  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);

  // One step of the scenario: what is done, the journal lines that this step alone must add, and
  // the number of jobs queued after it.
  struct Etape {
    std::function<void()> operation;
    QStringList attendu;
    int32_t jobs;
  };
  // The steps share one model and must run in this order. The jobs are never run here, so the
  // count only grows: to 1 when the connection queues a refresh, to 2 when hiding window B forces
  // one. Hiding the unknown window C queues none. The disconnection at the end hides window A2 but
  // does not free it.
  const std::vector<Etape> etapes = {
      {[&] { f->Instancier(a, OvPOInfinie, u"A"_qs); }, {u"creer A"_qs}, 0},
      // Not refreshing: not shown.
      {[&] { f->Afficher(a); }, {}, 0},
      {[&] { modele->SetInterlocuteurConnecte(serveur.get()); }, {}, 1},
      {[&] { f->Afficher(a); }, {u"A afficher"_qs}, 1},
      {[&] {
         f->SetValeurMax(a, 10);
         f->SetValeur(a, 4);
         f->SetTexteInfo(a, u"copie"_qs);
         f->SetValeur(c, 1);  // unknown: ignored
       },
       {u"A max 10"_qs, u"A valeur 4"_qs, u"A info copie"_qs},
       1},
      {[&] { f->Instancier(b, {}, u"B"_qs); }, {u"creer B"_qs}, 1},
      // Capped at two: ignored.
      {[&] { f->Instancier(c, {}, u"C"_qs); }, {}, 1},
      {[&] {
         minimisee = true;
         f->Afficher(b);
       },
       {},
       1},
      // Hiding a window forces a refresh, even minimised.
      {[&] { f->Masquer(b); }, {u"B masquer"_qs}, 2},
      {[&] { f->Masquer(c); }, {}, 2},
      {[&] { f->Liberer(b); }, {u"liberer B"_qs}, 2},
      // Replacing a window frees the previous one.
      {[&] { f->Instancier(a, {}, u"A2"_qs); }, {u"liberer A"_qs, u"creer A2"_qs}, 2},
      {[&] {
         minimisee = false;
         f->Afficher(a);
       },
       {u"A2 afficher"_qs},
       2},
      {[&] { modele->SetInterlocuteurConnecte(nullptr); }, {u"A2 masquer"_qs}, 2},
  };
  for (size_t i = 0; i < etapes.size(); ++i) {
    // Cleared before each step, so the comparison covers what the step itself has written.
    journal.clear();
    etapes[i].operation();
    EXPECT_EQ(journal, etapes[i].attendu) << "étape " << i;
    EXPECT_EQ(FTraitements->Nombre(true), etapes[i].jobs) << "étape " << i;
  }
  EXPECT_FALSE(modele->ProgressionAffichee());
  f->Afficher(a);  // not refreshing any more
  EXPECT_FALSE(modele->ProgressionAffichee());
  journal.clear();
  modele = nullptr;
  // Letting go of the model hides the window once more, although the disconnection had already
  // done so, and then frees it.
  EXPECT_EQ(journal, (QStringList{u"A2 masquer"_qs, u"liberer A2"_qs}));
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
}

TEST_F(GestionServeurAdministre, TheServerNoticesReachTheModelThroughItsInterlocutor) {
  QStringList journal;
  IPtr<IFabriqueProgression> fabrique(Creer<TFabriqueProgressionEssai>(&journal));
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgression::IID}, fabrique);
  int terminaisons = 0;
  // The hook takes the place of the real end of the application, which would stop the test
  // program; the test counts the requests instead.
  DefinirCrochetTerminerApplication([&terminaisons] { ++terminaisons; });
  IPtr<IInterlocuteur> console = Interlocuteur(0x400);
  IPtr<TModeleEssai> modele = Modele(false, QString(), console.get());
  TGestionnaireInvocateursMultiplesCS* multiples = console->GetGestionnaireInvocateursMultiplesCS();
  ASSERT_NE(multiples, nullptr);
  const TGUID a = TGUID::FromString(u"{00000000-0000-0000-0000-00000000000A}"_qs);
  // The calls are made on the invokers of the console's interlocutor, the way by which notices
  // from a server arrive. The model is never called directly, so the test fails if it did not
  // subscribe at construction.
  InvocateurDe<IFabriqueProgressionAsync>(multiples->GetInvocateur<IFabriqueProgressionAsync>())
      ->Instancier(a, {}, u"A"_qs);
  IPtr<IAbonneClientSvcMaj> maj = InvocateurDe<IAbonneClientSvcMaj>(multiples->GetInvocateur<IAbonneClientSvcMaj>());
  // An update that is planned or cancelled does not end the console. Only the stop for the update
  // does, hence the count of 0 before it and 1 after.
  maj->SurMajProgrammee(POV_VELMO, GAI_ServeurDonnees, TypeVersion{1, 2}, 60, TypeNatureDelaiAvantMaj::ndmDelaiCourt);
  maj->SurMajAnnulee();
  EXPECT_EQ(terminaisons, 0);
  maj->SurArretPourMaj();
  EXPECT_EQ(terminaisons, 1);
  EXPECT_EQ(journal, QStringList{u"creer A"_qs});
  // Gone, the model hears nothing more.
  modele = nullptr;
  // The invoker is still held by the test and still works, but its list no longer contains the
  // model: the count stays at 1.
  maj->SurArretPourMaj();
  EXPECT_EQ(terminaisons, 1);
  DefinirCrochetTerminerApplication({});
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
}

// End to end: the test server, in process, pushes its scenario's progress
// windows and update notices to a model whose connected interlocutor is the
// console's image of that server, once the channel has its secret (as after
// a login). The model shows, updates, hides and frees the window, and the
// stop for an update asks the application to end.
TEST_F(GestionServeurAdministre, TheTestServerDrivesTheWindowsAndEndsTheConsole) {
  test::DeclarerMetaInfosServeurEssai();
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  {
    test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, attente.get());
    QString erreur;
    // Window 2 is never created, so the value sent to it must be ignored without a journal line.
    // The stop for the update comes last, and the test uses it to know that the scenario has been
    // played.
    ASSERT_TRUE(serveur.Demarrer(R"({"avis": [
        {"progression": "Instancier", "fenetre": 1, "texte": "Copie", "options": 2},
        {"progression": "Afficher", "fenetre": 1},
        {"progression": "SetValeurMax", "fenetre": 1, "valeur": 10},
        {"progression": "SetValeur", "fenetre": 1, "valeur": 4},
        {"progression": "SetTexteInfo", "fenetre": 1, "texte": "Fichiers"},
        {"progression": "SetValeur", "fenetre": 2, "valeur": 1},
        {"progression": "Masquer", "fenetre": 1},
        {"progression": "Liberer", "fenetre": 1},
        {"maj": "SurMajProgrammee", "secondes": 60, "court": true},
        {"maj": "SurMajAnnulee"},
        {"maj": "SurArretPourMaj"}]})",
                                 erreur))
        << erreur.toStdString();
    test::TClientServeurEssai client(attente.get());
    ASSERT_TRUE(client.Connecter(serveur.Socket(), test::kProtocoleFluxEssai, erreur)) << erreur.toStdString();
    // The client's own interlocutor stands for the console; the first one connected to it is the
    // image of the server, and that is the one the model takes as its connected interlocutor.
    const IPtr<IInterlocuteur> image = client.Interlocuteur()->GetInterlocuteursConnectes().front();
    TGestionnaireInvocateursMultiplesCS* multiples = client.Interlocuteur()->GetGestionnaireInvocateursMultiplesCS();
    image->InitialiserServices(multiples);
    ASSERT_TRUE(image->GetServicesPrets());
    // Armed before the notices are asked for, as the server pushes them only over a channel that
    // has its secret.
    ASSERT_TRUE(serveur.ArmerSecret(client));

    QStringList journal;
    IPtr<IFabriqueProgression> fabrique(Creer<TFabriqueProgressionEssai>(&journal));
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgression::IID}, fabrique);
    int terminaisons = 0;
    DefinirCrochetTerminerApplication([&terminaisons] { ++terminaisons; });
    IPtr<TModeleEssai> modele = Modele(false, QString(), client.Interlocuteur().get());
    modele->SetInterlocuteurConnecte(image.get());
    modele->GetService<IAvisEssai>()->Envoyer();
    // The wait is for the last notice of the scenario. Once it has arrived, the window notices
    // sent before it can be compared in full.
    EXPECT_TRUE(client.AttendreQue([&terminaisons] { return terminaisons > 0; }));
    EXPECT_EQ(terminaisons, 1);
    EXPECT_EQ(journal, (QStringList{u"creer Copie"_qs, u"Copie afficher"_qs, u"Copie max 10"_qs, u"Copie valeur 4"_qs,
                                    u"Copie info Fichiers"_qs, u"Copie masquer"_qs, u"liberer Copie"_qs}));
    EXPECT_EQ(modele->NombreProgressions(), 0);
    EXPECT_TRUE(serveur.EnProcessus()->Erreurs().isEmpty())
        << serveur.EnProcessus()->Erreurs().join(u'\n').toStdString();

    DefinirCrochetTerminerApplication({});
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
    // The order matters at the end: the model leaves its interlocutor and is released first, then
    // the image gives up its services, and the multicast manager empties its proxies last.
    modele->SetInterlocuteurConnecte(nullptr);
    modele = nullptr;
    image->LibererServices(multiples);
    multiples->ViderListeProxies();
  }
}

// One connection attempt every 4000 ms from the idle pass of the main loop;
// a newer remote server stops the attempts for good, an older one does not.
TEST_F(GestionServeurAdministre, ReconnexionToutesLesQuatreSecondes) {
  FHorloge = 10000;
  IPtr<TModeleEssai> modele = Modele(false);
  // The first attempt ends the construction.
  EXPECT_EQ(modele->FConnexionsDemandees, 1);
  const struct {
    TypeInstantCompteur horloge;
    int connexions;
  } pas[] = {{13999, 1}, {14000, 2}, {14001, 2}, {17999, 2}, {20000, 3}, {20000, 3}, {24000, 4}};
  // The clock starts at 10000 with the attempt made by the construction, so the next is due at
  // 14000: nothing at 13999, one at 14000. The delay then runs from the attempt itself and not
  // from a fixed grid. The one due at 18000 is made only when the idle pass comes at 20000, and
  // the following one is at 24000, not at 22000. A second pass at the same tick adds nothing.
  for (const auto& p : pas) {
    FHorloge = p.horloge;
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(modele->FConnexionsDemandees, p.connexions) << p.horloge;
  }
  const TypeVersion version = modele->InformationApplicationAttendue()->Version();
  // Gives an identity equal to the expected one in everything but the version, so that the verdict
  // depends on the version alone.
  auto serveur = [&](TypeVersion v) -> IPtr<IInformationApplication> {
    IInformationApplication* a = modele->InformationApplicationAttendue();
    return Creer<TInformationApplication>(a->Nom(), a->Produit(), a->Genre(), v, win64, a->Pays(), SEN_Aucune);
  };
  TypeVersion ancienne = version;
  ancienne.Numeros.resize(3);
  // The numbers are unsigned, so a third number of 0 cannot be lowered without wrapping round to a
  // huge value. It is left at 0 then, and the check for an older server is skipped below because
  // no older version could be formed.
  ancienne.Numeros[2] = ancienne.Numeros[2] == 0 ? 0 : ancienne.Numeros[2] - 1;
  TypeVersion recente(version, 3);
  recente.Numeros[2] += 1;
  EXPECT_TRUE(modele->VerifierCompatibilite(serveur(version).get()));
  EXPECT_TRUE(modele->DerniereErreur().isEmpty());
  if (ancienne != TypeVersion(version, 3)) {
    // An older server is refused, but it may be updated and come back: the attempts go on.
    EXPECT_FALSE(modele->VerifierCompatibilite(serveur(ancienne).get()));
    EXPECT_TRUE(modele->ServiceReconnexion()->GetActif());
  }
  EXPECT_FALSE(modele->VerifierCompatibilite(serveur(recente).get()));
  EXPECT_TRUE(modele->DerniereErreur().contains(u"Les deux applications sont incompatibles."_qs));
  EXPECT_FALSE(modele->ServiceReconnexion()->GetActif());
  // Far beyond the next attempt, which would have been due at 28000. The count stays at 4, so the
  // refusal of the newer server has really stopped the service and not just delayed it.
  FHorloge = 60000;
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(modele->FConnexionsDemandees, 4);
}

// A remote server's identity against the console's: the connection goes on
// only for the same application and version on 3 numbers; a newer server is
// refused, stops the reconnection and raises the update target when that is
// lower.
TEST(CompatibiliteServeur, VerdictParIdentite) {
  struct Cas {
    const char* nom;
    QString nomServeur;
    TypeProduitOrvane produit;
    TypeVersion version;
    TypePaysDistribution pays;
    TypeVersion cibleMaj;
    // miseAJour tells that the update target has to be raised to the server's version;
    // memesVersions that the servers match on the first three numbers; deuxLignes that the error
    // text has a second line about the countries.
    bool compatible, plusRecent, miseAJour, memesVersions, deuxLignes;
  };
  const QString serveur = u"Serveur de données"_qs;
  // Versions are compared on three numbers: 2024.1.3.200 is still compatible with 2024.1.3.7. The
  // target is compared in full: 2024.1.3.9 against a target of 2024.1.3.9 needs no update, against
  // 2024.1.3.7 it would. A higher second number, 2024.2.3.7, is refused but does not count as
  // newer. For another product, name or country, memesVersions is false although the numbers are
  // equal.
  const Cas cas[] = {
      {"identique", serveur, POV_VELMO, {2024, 1, 3, 7}, FRANCE, {}, true, false, true, true, false},
      {"identique, cible déjà atteinte",
       serveur,
       POV_VELMO,
       {2024, 1, 3, 9},
       FRANCE,
       {2024, 1, 3, 9},
       true,
       false,
       false,
       true,
       false},
      {"quatrième numéro seul différent",
       serveur,
       POV_VELMO,
       {2024, 1, 3, 200},
       FRANCE,
       {2024, 1, 3, 7},
       true,
       false,
       true,
       true,
       false},
      {"serveur plus récent",
       serveur,
       POV_VELMO,
       {2024, 1, 4, 0},
       FRANCE,
       {2024, 1, 3, 7},
       false,
       true,
       true,
       false,
       false},
      {"serveur plus récent, cible plus haute",
       serveur,
       POV_VELMO,
       {2024, 1, 4, 0},
       FRANCE,
       {2024, 1, 5},
       false,
       true,
       false,
       false,
       false},
      {"serveur plus ancien", serveur, POV_VELMO, {2024, 1, 2, 9}, FRANCE, {}, false, false, false, false, false},
      {"autre deuxième numéro", serveur, POV_VELMO, {2024, 2, 3, 7}, FRANCE, {}, false, false, false, false, false},
      {"autre produit", serveur, POV_BRELCAM, {2024, 1, 3, 7}, FRANCE, {}, false, false, false, false, false},
      {"autre nom", u"Autre"_qs, POV_VELMO, {2024, 1, 3, 7}, FRANCE, {}, false, false, false, false, false},
      {"autre pays", serveur, POV_VELMO, {2024, 1, 3, 7}, BELGIQUE, {}, false, false, false, false, true},
  };
  IPtr<IInformationApplication> console =
      Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                     TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
  IPtr<IInformationApplication> attendue = Creer<TInformationApplication>(
      serveur, POV_VELMO, GAI_ServeurDonnees, TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<IInformationApplication> distant = Creer<TInformationApplication>(c.nomServeur, c.produit, GAI_ServeurDonnees,
                                                                           c.version, win64, c.pays, SEN_Aucune);
    // The verdict is a plain function of the four inputs; no model, clock or connection is needed,
    // which is why this test uses no fixture.
    const TypeVerdictCompatibilite v =
        EvaluerCompatibiliteServeur(attendue.get(), console.get(), distant.get(), c.cibleMaj);
    EXPECT_EQ(v.Compatible, c.compatible);
    EXPECT_EQ(v.ServeurPlusRecent, c.plusRecent);
    EXPECT_EQ(v.MiseAJour, c.miseAJour);
    EXPECT_EQ(v.MemesVersions, c.memesVersions);
    // A compatible server has no error text, so there is nothing more to compare in its row.
    if (c.compatible) {
      EXPECT_TRUE(v.Erreur.isEmpty());
      continue;
    }
    const QString attendu = console->TexteVersion(4, OTV_Titre) + u" ne peut pas administrer à distance "_qs +
                            distant->TexteVersion(4, OTV_Titre) + u".\r\nLes deux applications sont incompatibles."_qs;
    // Another country adds its own line to the common text; the other refusals end after the
    // sentence on incompatibility.
    EXPECT_EQ(v.Erreur, c.deuxLignes ? attendu +
                                           u"\r\nLes deux applications ne sont pas du même pays de distribution "
                                           u"(France - Belgique)."_qs
                                     : attendu);
  }
  EXPECT_TRUE(console->TexteVersion(4, OTV_Titre).contains(u"2024.1.3.7"_qs));
}

// The countries' names in the text of a refused server.
TEST(CompatibiliteServeur, NomsDesPays) {
  // The position in this list is the value of the enumeration, so the order must follow its
  // declaration. The value 10, just past the end, gives an empty name instead of reading beyond
  // the table.
  const QStringList noms{u"France"_qs,    u"Italie"_qs,     u"Belgique"_qs, u"Suisse"_qs, u"Pays-Bas"_qs,
                         u"Allemagne"_qs, u"Angleterre"_qs, u"Maroc"_qs,    u"Canada"_qs, u"Usa"_qs};
  for (int i = 0; i < noms.size(); ++i) EXPECT_EQ(NomPaysDistribution(static_cast<TypePaysDistribution>(i)), noms[i]);
  EXPECT_TRUE(NomPaysDistribution(static_cast<TypePaysDistribution>(10)).isEmpty());
}

// The events of the console's interlocutor reach the model by the kind flags
// of the server's interlocutor that connects or leaves.
TEST_F(GestionServeurAdministre, InterlocutorEventsByKind) {
  IPtr<IInterlocuteur> console = Interlocuteur(0x100);
  // A local server: its identity is not checked.
  IPtr<TModeleEssai> modele = Modele(true, QString(), console.get());
  modele->AbonnesLogin()->Abonner(
      static_cast<IAbonneEvenementLoginServeurAdministre*>(Creer<TAbonneLoginEssai>(&FJournal)), false);
  // Events are sent to the subscribers of the console's interlocutor, as the communication layer
  // would do. The invoker is kept for the whole test, so it can still be used after the model is
  // gone.
  const IPtr<IAbonneInterlocuteur> evenements = InvocateurDe<IAbonneInterlocuteur>(console->GetAbonnes());
  struct Cas {
    int32_t fonctions;
    bool principal;
    QStringList connexion;
  };
  // 0x100 is the main server and changes the state; 8 announces that the users' base is ready; 2
  // is accepted without a notice. 0x200 is a kind the model does not handle, and it is the one row
  // where the interlocutor gets no token source.
  const Cas cas[] = {
      {0x100, true, {u"etat 1"_qs}},
      {8, false, {u"base prete"_qs}},
      {2, false, {}},
      {0x200, false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fonctions);
    IPtr<IInterlocuteur> serveur = Interlocuteur(c.fonctions);
    FJournal.clear();
    evenements->SurConnexion(serveur.get());
    EXPECT_EQ(FJournal, c.connexion);
    // The token of each call travels through the model's token memory.
    EXPECT_EQ(serveur->GetSourceContexteSerialisation() != nullptr, c.fonctions != 0x200);
    EXPECT_EQ(modele->InterlocuteurConnecte() == serveur.get(), c.principal);
    FJournal.clear();
    evenements->SurDeconnexion(serveur.get());
    // Only the departure of the main interlocutor is told. For the other kinds both the journal
    // and the connected interlocutor stay empty.
    EXPECT_EQ(FJournal, c.principal ? QStringList{u"etat 1"_qs} : QStringList{});
    EXPECT_EQ(modele->InterlocuteurConnecte(), nullptr);
  }
  // An error may come without any interlocutor, as when the connection was never made. The model
  // keeps the text as its last error.
  evenements->SurErreur(nullptr, u"Connexion refusée"_qs);
  EXPECT_EQ(modele->DerniereErreur(), u"Connexion refusée"_qs);

  // Once the model is gone, the interlocutor's events reach nothing.
  modele = nullptr;
  FJournal.clear();
  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
  evenements->SurConnexion(serveur.get());
  EXPECT_TRUE(FJournal.isEmpty());
}

// ---- Login

// The server's side of a login, answered locally: users by login and
// password, what the test scripts, and the calls it receives.
class TAuthentificationEssai : public TObjetInterfacable,
                               public IServiceASAuthentification,
                               public IServiceASGestionUtilisateurs {
 public:
  struct Utilisateur {
    QString login;
    QString motDePasse;
    uint32_t identifiant;
  };
  // The calls come in this order: AuthentificationNecessaire for the silent login, then
  // InitialiserLogin, IdentifierUtilisateur, AuthentifierUtilisateur and SeLoguer for one with a
  // password. What one step returns in oParam is the input of the next. The public fields are set
  // by the tests, and the counters among them go down by one at each use.
  TAuthentificationEssai() : TObjetInterfacable(true) {}

  TypeOctetsAuthentification AuthentificationNecessaire(bool casHeberge,
                                                        TypeOctetsAuthentification& donneesOpaques) override {
    Appels << u"AuthentificationNecessaire "_qs + QString::number(casHeberge);
    // Without a key the answer is empty and the console goes on to its dialog. With one, the
    // answer holds user 0 and a secret, ciphered under that key: a console that has another key
    // cannot read it.
    if (!CleSilencieuse) return {};
    donneesOpaques = Octets("silencieux");
    TypeReponseAuthentificationASUtilisateur r;
    r.IdentUtilisateur = 0;
    r.SecretChiffrement = {1, 2, 3};
    return Octets(CleSilencieuse->Chiffrer(OctetsReponseAuthentification(r)));
  }
  TypeOctetsAuthentification InitialiserLogin() override {
    Appels << u"InitialiserLogin"_qs;
    // An empty answer at this first step means "not now". The counter lets a test refuse the first
    // tries and accept the following ones.
    if (RefusTemporaires > 0) {
      --RefusTemporaires;
      return {};
    }
    // A single byte is enough as the opaque value. The next two methods rely on this length: one
    // appends the user's index to it, the other reads the index from the second byte on.
    return Octets("O");
  }
  TypeReponseIdentificationUtilisateur IdentifierUtilisateur(TypeOctetsAuthentification& oParam,
                                                             const TypeOctetsAuthentification& defi) override {
    Appels << u"IdentifierUtilisateur"_qs;
    if (NonAutorises > 0) {
      --NonAutorises;
      throw ESANonAutorise();
    }
    const QByteArray o = Bytes(oParam);
    QByteArray index = "?";
    // The login itself is not sent. The user is the one whose key, derived from the login,
    // deciphers the challenge back to the opaque value. Each user in the list is tried in turn.
    for (size_t i = 0; i < Utilisateurs.size(); ++i) {
      QByteArray clair;
      if (TenterDechiffrerAvecTexteCle(TexteCleIdentification(Utilisateurs[i].login), Bytes(defi), clair) && clair == o)
        index = QByteArray::number(static_cast<int>(i));
    }
    // The index travels back in the opaque value: "O0" for the first user, "O?" when no login
    // fits. An unknown login is thus not reported here; the console learns of it at the next step,
    // in the same way as a wrong password.
    oParam = Octets(o + index);
    TypeReponseIdentificationUtilisateur r;
    // These two modes and the text "sel" must be the same as those used to compute the key in
    // AuthentifierUtilisateur. If they differed, the console would derive another key and even the
    // right password would be refused.
    r.ModeComparaisonLogin = 20;
    r.ModeComparaisonMotDePasse = 0;
    r.AleaPourEmpreinteMotDePasse = TypeMotDePasseChiffre::Create(u"sel"_qs).EnChaine();
    return r;
  }
  TypeOctetsAuthentification AuthentifierUtilisateur(TypeOctetsAuthentification& oParam,
                                                     const TypeOctetsAuthentification& defi) override {
    Appels << u"AuthentifierUtilisateur"_qs;
    const QByteArray o = Bytes(oParam);
    bool ok = false;
    const int i = o.mid(1).toInt(&ok);
    // "O?" does not convert to a number and ends here with an empty answer, as does an index
    // outside the list. The console shows both as a wrong login or password.
    if (!ok || i < 0 || i >= static_cast<int>(Utilisateurs.size())) return {};
    const Utilisateur& u = Utilisateurs[static_cast<size_t>(i)];
    const QString cle = TexteCleAuthentification(u.login, OptionsComparaison(20),
                                                 EmpreinteMotDePasse(u"sel"_qs, u.motDePasse, OptionsComparaison(0)));
    QByteArray clair;
    // The challenge must decipher to the whole opaque value with its index, "O0" for example. That
    // proves that the console knew the password, which itself is not sent.
    if (!TenterDechiffrerAvecTexteCle(cle, Bytes(defi), clair) || clair != o) return {};
    TypeReponseAuthentificationASUtilisateur r;
    r.IdentUtilisateur = u.identifiant;
    r.SecretChiffrement = {9, 8, 7};
    // The answer is ciphered under the same key, so the console can check that the server knew the
    // password's imprint as well. With NonAuthentique another key is used, the console cannot read
    // the answer, and it reports a server that is not authentic.
    return Octets(ChiffrerAvecTexteCle(NonAuthentique ? u"autre clé"_qs : cle, OctetsReponseAuthentification(r)));
  }
  // The last step. It comes after the console has installed the channel's secret, so a refusal
  // here happens with the secret already in place, as the journal of the matching scenario shows.
  bool SeLoguer(const TypeOctetsAuthentification&, TGUID& jetonObtenu, QString& messageRefus) override {
    Appels << u"SeLoguer"_qs;
    if (!Refus.isEmpty()) {
      messageRefus = Refus;
      return false;
    }
    jetonObtenu = kJeton;
    return true;
  }
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override { return Mode; }
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override { return TypeEtatBaseUtilisateurPrete::EBUP_Prete; }
  void RecupererOptionsGenerationMotDePasse(int32_t& tailleMin, TypeOptionsGenerationMotDePasse& options) override {
    tailleMin = 8;
    options = {};
  }
  void CreerPremierSuperAdministrateur(const QString& nom, const QString&, const TypeLoginChiffre& login,
                                       const TypeMotDePasseChiffre& motDePasse) override {
    Appels << u"CreerPremierSuperAdministrateur "_qs + nom;
    // Each text in RefusCreations is one refused creation, used up as it is raised; the call after
    // the last one succeeds.
    if (!RefusCreations.isEmpty()) throw Exception(RefusCreations.takeFirst());
    // The new user joins the list, so the login that follows the creation goes through the same
    // steps and finds it, at index 1 with the identifier 42.
    Utilisateurs.push_back({login.EnClair(), motDePasse.EnClair(), 42});
  }

  static inline const TGUID kJeton = TGUID::FromString(u"{00000000-0000-0000-0000-0000000000AA}"_qs);
  std::vector<Utilisateur> Utilisateurs{{u"Dupont"_qs, u"juste"_qs, 7}};
  IPtr<IChiffreur> CleSilencieuse;
  int RefusTemporaires = 0;
  int NonAutorises = 0;
  bool NonAuthentique = false;
  QString Refus;
  QStringList RefusCreations;
  TypeModeDeverrouillageSpecialHebergement Mode = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  QStringList Appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASAuthentification, IServiceASGestionUtilisateurs>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  static TypeOctetsAuthentification Octets(const QByteArray& b) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData());
    return TypeOctetsAuthentification(p, p + b.size());
  }
  static QByteArray Bytes(const TypeOctetsAuthentification& o) {
    return QByteArray(reinterpret_cast<const char*>(o.data()), static_cast<qsizetype>(o.size()));
  }
};

// Attaches a service of the test to an interlocutor: calls that the model makes through the proxy
// reach the object directly, without a channel. The service must be added before the interlocutor
// is connected, because a remote server without authentication service is refused on its arrival.
// The tests empty the proxy list when they are done.
template <class I>
void AjouterServiceLocal(IInterlocuteur* interlocuteur, I* service) {
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(
      IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>())).get(), 1, false));
  proxy->SetObjetService(service);
  interlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
}

// ---- Construction with the communication layer

// A factory of TCP end points toward a test server on loopback; counts its
// end points, and raises while Echec is set (a name that does not resolve).
// It tells the address Annoncee instead of loopback when one is set (a
// remote server, as far as the model can tell).
class TFabriquePointEssai : public TObjetInterfacable, public IInstanciateurPointDAttache {
 public:
  TFabriquePointEssai(uint16_t port, bool local) : TObjetInterfacable(true), FPort(port), FLocal(local) {}
  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() override {
    // Counted before the failure is raised, so that attempts which give no end point can be
    // counted too.
    ++Creations;
    if (Echec) throw Exception(u"Hôte inconnu"_qs);
    return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(Boucle(), 10000));
  }
  bool EstLocal() override { return FLocal; }
  bool AdresseTcp(TypeAdresseWinsock& adresse) override {
    // As long as Annoncee has no address family it is not set, and the loopback address is told
    // instead.
    adresse = Annoncee.Famille() != plateforme::kFamilleNonPrecisee ? Annoncee : Boucle();
    return true;
  }
  int Creations = 0;
  bool Echec = false;
  TypeAdresseWinsock Annoncee;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurPointDAttache>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Builds the IPv4 loopback address with the port given at construction, and raises when the text
  // cannot be read as an address instead of returning an unset one.
  plateforme::AdresseSocket Boucle() const {
    plateforme::AdresseSocket adresse;
    const std::string texte = "127.0.0.1:" + std::to_string(FPort);
    if (!plateforme::TexteEnAdresseSocket(texte, plateforme::kFamilleIPv4, adresse)) throw Exception(u"adresse"_qs);
    return adresse;
  }

  uint16_t FPort;
  bool FLocal;
};

// A model of the product that keeps the whole of the concrete model's
// connection and login; the channel's secret is recorded instead of set.
class TModeleConnexionEssai : public test::TModeleProduitMinimalEssai {
 public:
  // The secret's methods have two modes. By default they note the secret and write to the journal,
  // which suits interlocutors without a channel. With SecretReel they go to the product's code,
  // and then neither the field nor the journal is touched. The tests against a server set the flag
  // just after construction: a secret is installed only at a login, so that is early enough.
  TModeleConnexionEssai(const TypeParametresSignale& p, QStringList* journal)
      : TModeleProduitMinimalEssai(p), FJournal(journal) {}
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override { return nullptr; }
  QByteArray Secret;
  // The secret set on the real channel (a connected test server).
  bool SecretReel = false;

 protected:
  void InstallerSecretCanal(const QByteArray& secret) override {
    if (SecretReel) return TGestionServeurAdministreSignale::InstallerSecretCanal(secret);
    // A secret belongs to a connected channel. Raising here without one shows a login that goes on
    // after its server has left.
    if (!InterlocuteurConnecte()) throw Exception(SCanalAChiffrerNonIdentifie);
    Secret = secret;
    FJournal->append(u"secret installe"_qs);
  }
  void AbandonnerSecretCanal() override {
    if (SecretReel) return TGestionServeurAdministreSignale::AbandonnerSecretCanal();
    Secret.clear();
    FJournal->append(u"secret abandonne"_qs);
  }

 private:
  QStringList* FJournal;
};

// The console lock as the model reaches it: records what it is asked; it
// locks and unlocks the active model, and its server lock that model.
class TVerrouillageEssai : public TObjetInterfacable,
                           public IVerrouillageAdministrationAuthentification,
                           public IVerrouillageAdminAS {
 public:
  explicit TVerrouillageEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  bool EstVerrouille() override { return false; }
  // Writes "verrou", whereas ChangerVerrouillage writes "changer verrou", so the journal tells by
  // which of the two ways the console was locked or unlocked. Both pass the request on to the
  // active model, whose own notices therefore come after the line.
  void SetVerrouille(bool v) override {
    FJournal->append(u"verrou "_qs + QString::number(v));
    if (Active) Active->Verrouiller(v);
  }
  void VerrouillerTout() override {}
  void ChangerVerrouillage(bool v) override {
    FJournal->append(u"changer verrou "_qs + QString::number(v));
    if (Active) Active->Verrouiller(v);
  }
  // The model that the two methods act on, set by ModeleConnecte to the last model it made. It is
  // a plain pointer and does not keep the model alive.
  TEntiteAdministrable* Active = nullptr;
  int32_t GetDelai() override { return 0; }
  void SetDelai(int32_t) override {}
  void ActiverControleActivite(bool) override {}
  QDateTime GetHeureVerrouillage() override { return {}; }
  void InitialiserBouton(TOvFlatBoutonImage*) override {}
  void ActualiserBouton(TOvFlatBoutonImage*) override {}
  IPtr<IInvocateurMultiple> GetNotificationChangement() override { return nullptr; }
  // Acts on the model it is given and not on Active, and leaves no line in the journal.
  void VerrouillerServeur(TGestionServeurAdministre* gestion, bool v) override {
    if (gestion) gestion->Verrouiller(v);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IVerrouillageAdministrationAuthentification, IVerrouillageAdminAS>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// Adds to the base fixture what a real connection needs: a wait object that works without a
// window, an update client that records its requests, and the console lock. Its models write login
// notices, lock calls and secrets to FJournal, but no state notices, as ModeleConnecte does not
// add that subscriber.
class ConnexionServeurAdministre : public GestionServeurAdministre {
 protected:
  ConnexionServeurAdministre() {
    FAttente = Creer<TAttenteApplicationSansFenetre>();
    FMaj = Creer<test::TClientSvcMajEssai>();
    FVerrou = Creer<TVerrouillageEssai>(&FJournal);
  }
  // Builds a model that keeps the product's connection and login code. With a factory the model
  // opens its own connection during construction; with an interlocutor the test tells it of
  // servers by events. FConsole and FCreationSuperAdministrateur are read here, so a test has to
  // change them before the call.
  IPtr<TModeleConnexionEssai> ModeleConnecte(bool local, IInstanciateurPointDAttache* fabrique = nullptr,
                                             IInterlocuteur* interlocuteur = nullptr) {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = FTraitements;
    p.InformationApplicationConsole = FConsole;
    p.Verrouillage = FVerrou;
    p.Attente = FAttente;
    p.Source = [this] { return FHorloge; };
    p.Local = local;
    p.Adresse = u"serveur.exemple.fr:8191"_qs;
    p.FabriquePointDAttache = fabrique;
    p.ClientSvcMaj = FMaj;
    // The document shown to the server is derived from the console identity of this moment.
    p.DocumentInformation = ConstruireDocumentInformation(FConsole.get());
    p.Interlocuteur = interlocuteur;
    p.CreationSuperAdministrateur = FCreationSuperAdministrateur;
    IPtr<TModeleConnexionEssai> modele(Creer<TModeleConnexionEssai>(p, &FJournal));
    // Set as soon as the model exists, since the unlocking at the end of a login goes through the
    // lock object to the active model.
    FVerrou->Active = modele.get();
    modele->AbonnesLogin()->Abonner(
        static_cast<IAbonneEvenementLoginServeurAdministre*>(Creer<TAbonneLoginEssai>(&FJournal)), false);
    return modele;
  }
  // The server's identity: the expected one with that version and country.
  IPtr<IInformationApplication> IdentiteServeur(TypeVersion version, TypePaysDistribution pays = FRANCE) {
    return Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_ServeurDonnees, version, win64,
                                          pays, SEN_Aucune);
  }

  IPtr<IAttente> FAttente;
  IPtr<test::TClientSvcMajEssai> FMaj;
  IPtr<TVerrouillageEssai> FVerrou;
  bool FCreationSuperAdministrateur = false;
};

// The model connected to a server interlocutor through its console
// interlocutor's events, as the layer tells them.
void Connecter(IInterlocuteur* console, IInterlocuteur* serveur) {
  InvocateurDe<IAbonneInterlocuteur>(console->GetAbonnes())->SurConnexion(serveur);
}
void Deconnecter(IInterlocuteur* console, IInterlocuteur* serveur) {
  InvocateurDe<IAbonneInterlocuteur>(console->GetAbonnes())->SurDeconnexion(serveur);
}

// The model makes its wait object, its invokers' factory (client type 128),
// its connector (mode 14) over the end point of its factory and its
// interlocutor (1024, sending the console's document), and asks the first
// connection at the end of its construction: the test server, of the
// console's application and version, is connected as its main
// interlocutor. Without authentication service the same server is refused
// over TCP. A factory that raises is asked again at each attempt.
TEST_F(ConnexionServeurAdministre, ConstructionEtPremiereConnexion) {
  test::DeclarerMetaInfosServeurEssai();
  // The test server announces the version of the running executable. The console's identity takes
  // the same one, or the remote server would be refused as incompatible.
  FConsole = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                            InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
  for (const bool authentification : {true, false}) {
    SCOPED_TRACE(authentification);
    test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, FAttente.get());
    QString erreur;
    // Port 0 lets the system choose a free port, which is read from the server afterwards; tests
    // that run side by side do not compete for a number.
    ASSERT_TRUE(serveur.Demarrer(authentification ? R"({"services": ["authentification"]})" : "{}", erreur,
                                 {u"--port"_qs, u"0"_qs}))
        << erreur.toStdString();
    IPtr<TFabriquePointEssai> fabrique(Creer<TFabriquePointEssai>(serveur.Port(), false));
    IPtr<TModeleConnexionEssai> modele = ModeleConnecte(false, fabrique.get());
    // The end point has been asked for once by the time the constructor returns: the first attempt
    // belongs to the construction.
    EXPECT_EQ(fabrique->Creations, 1);
    EXPECT_FALSE(modele->Local());
    EXPECT_EQ(modele->ClientSvcMaj(), FMaj.get());
    ASSERT_NE(modele->Connecteur(), nullptr);
    EXPECT_EQ(modele->Connecteur()->GetNumeroProtocole(), 14u);
    EXPECT_TRUE(modele->Connecteur()->EstActif());
    EXPECT_EQ(modele->Interlocuteur()->GetFonctions(), 1024);
    EXPECT_EQ(LireIdentitePair(modele->Interlocuteur()->GetDocumentAttache())->Version(), FConsole->Version());
    const IPtr<IFabriqueInvocateursInterlocuteurs> invocateurs =
        Interroger<IFabriqueInvocateursInterlocuteurs>(modele->Connecteur()->GetFabriqueInvocateurs().get());
    ASSERT_NE(invocateurs, nullptr);
    EXPECT_EQ(invocateurs->CreerInvocateur(modele->Interlocuteur(), TGUID{}, 0, 0)->GetTypeDeClient(), 128);
    ASSERT_NE(modele->Patience(), nullptr);
    EXPECT_TRUE(modele->Patience()->AutoriserAffichage());
    if (authentification) {
      EXPECT_TRUE(test::AttendreCondition(
          FAttente.get(), [&] { return modele->EstConnecte(); }, 10000))
          << modele->DerniereErreur().toStdString();
      EXPECT_TRUE(modele->DerniereErreur().isEmpty()) << modele->DerniereErreur().toStdString();
      // Connected does not mean unlocked: the model stays locked until the user has logged in.
      EXPECT_TRUE(modele->Verrouille());
    } else {
      EXPECT_TRUE(test::AttendreCondition(
          FAttente.get(), [&] { return !modele->DerniereErreur().isEmpty(); }, 10000));
      EXPECT_TRUE(modele->DerniereErreur().contains(u"n'offre pas de service d'authentification"_qs))
          << modele->DerniereErreur().toStdString();
      EXPECT_FALSE(modele->EstConnecte());
    }
    // Released while the server of this round still exists, which goes only at the end of the loop
    // body.
    modele = nullptr;
  }
  // Without end point: nothing to connect until the factory gives one.
  IPtr<TFabriquePointEssai> fabrique(Creer<TFabriquePointEssai>(1, false));
  fabrique->Echec = true;
  IPtr<TModeleConnexionEssai> modele = ModeleConnecte(false, fabrique.get());
  // The count is already 2 when the constructor returns, since the factory is asked once more by
  // the first attempt after it has raised. The exception does not leave the constructor: its text
  // becomes the last error and the connector stays without an end point.
  EXPECT_EQ(fabrique->Creations, 2);
  EXPECT_EQ(modele->DerniereErreur(), u"Hôte inconnu"_qs);
  EXPECT_EQ(modele->Connecteur()->GetPointDAttache(), nullptr);
  fabrique->Echec = false;
  // The next attempt asks the factory again and now gets an end point, so a failure to make one is
  // not final.
  modele->Connecter();
  EXPECT_EQ(fabrique->Creations, 3);
  EXPECT_NE(modele->Connecteur()->GetPointDAttache(), nullptr);
  modele = nullptr;
  // A model without factory has no end point and connects nothing.
  modele = ModeleConnecte(true);
  modele->Connecter();
  EXPECT_EQ(modele->Connecteur()->GetPointDAttache(), nullptr);
}

// A remote server's main interlocutor must be the console's application
// and version: otherwise its connection is refused (EAbort "Serveur
// incompatible") with the reason as the last error; a newer server also
// stops the reconnection, raises the update target and queues the update.
// A local server is never checked. Over TCP a server without
// authentication service is refused the same way.
TEST_F(ConnexionServeurAdministre, RefusDUnServeurIncompatible) {
  struct Cas {
    const char* nom;
    bool local;
    // Empty: no document.
    std::vector<uint32_t> version;
    TypePaysDistribution pays;
    bool authentification;
    bool connecte;
    bool reconnexion;
    QStringList demandes;
    const char* erreur;
  };
  const QString incompatibles = u"Les deux applications sont incompatibles."_qs;
  // The identity is checked before the services: the row without authentication is refused, yet
  // its matching version has already queued an update request. An update is optional when the
  // first three numbers are equal and not optional for a newer server; an older server, another
  // country or a missing identity gives none. Only the newer server stops the reconnection. The
  // two local rows are accepted without any check or request.
  const Cas cas[] = {
      {"même version",
       false,
       {2024, 1, 3, 7},
       FRANCE,
       true,
       true,
       true,
       {u"2024.1.3.7 facultative=1 automatique=1"_qs},
       ""},
      {"quatrième numéro plus grand",
       false,
       {2024, 1, 3, 9},
       FRANCE,
       true,
       true,
       true,
       {u"2024.1.3.9 facultative=1 automatique=1"_qs},
       ""},
      {"plus ancien", false, {2024, 1, 2, 9}, FRANCE, true, false, true, {}, "incompatibles."},
      {"plus récent",
       false,
       {2024, 1, 4, 0},
       FRANCE,
       true,
       false,
       false,
       {u"2024.1.4.0 facultative=0 automatique=1"_qs},
       "incompatibles."},
      {"autre pays", false, {2024, 1, 3, 7}, BELGIQUE, true, false, true, {}, "(France - Belgique)."},
      {"sans identité", false, {}, FRANCE, true, false, true, {}, "ne s'est pas identifié"},
      {"sans authentification",
       false,
       {2024, 1, 3, 7},
       FRANCE,
       false,
       false,
       true,
       {u"2024.1.3.7 facultative=1 automatique=1"_qs},
       "n'offre pas de service d'authentification"},
      {"local plus ancien", true, {2024, 1, 2, 9}, FRANCE, true, true, true, {}, ""},
      {"local sans authentification", true, {}, FRANCE, false, true, true, {}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The target would otherwise keep the version of an earlier row, and a request is made only if
    // the target does not already exceed the job's version.
    FMaj->MeilleureVersion = TypeVersion();
    FMaj->Demandes.clear();
    IPtr<IInterlocuteur> console = Interlocuteur(0x100);
    IPtr<TModeleConnexionEssai> modele = ModeleConnecte(c.local, nullptr, console.get());
    TDocumentDom document;
    if (!c.version.empty()) {
      TypeVersion v;
      v.Numeros = c.version;
      document = ConstruireDocumentInformation(IdentiteServeur(v, c.pays).get());
    }
    // Made here and not by Interlocuteur, because it needs its identity document; it is still put
    // in FInterlocuteurs so that the destructor disconnects it.
    FInterlocuteurs.emplace_back(Creer<TInterlocuteur>(0x100, nullptr, document, false));
    IPtr<IInterlocuteur> serveur = FInterlocuteurs.back();
    IPtr<TAuthentificationEssai> service(Creer<TAuthentificationEssai>());
    if (c.authentification) AjouterServiceLocal<IServiceASAuthentification>(serveur.get(), service.get());
    bool refuse = false;
    try {
      InvocateurDe<IAbonneInterlocuteur>(console->GetAbonnes())->SurConnexion(serveur.get());
    } catch (const EAbort& e) {
      // EAbort goes back to the layer that told of the arrival. The reason is not in its message
      // but in the model's last error.
      refuse = true;
      EXPECT_EQ(e.Message(), u"Serveur incompatible"_qs);
    }
    EXPECT_EQ(refuse, !c.connecte);
    EXPECT_EQ(modele->InterlocuteurConnecte() == serveur.get(), c.connecte);
    EXPECT_EQ(modele->ServiceReconnexion()->GetActif(), c.reconnexion);
    EXPECT_TRUE(modele->DerniereErreur().contains(QString::fromUtf8(c.erreur)))
        << modele->DerniereErreur().toStdString();
    // A text contains the empty text whatever it is, so the check above proves nothing for the
    // rows without error; these are checked here.
    if (!*c.erreur) {
      EXPECT_TRUE(modele->DerniereErreur().isEmpty());
    }
    if (c.connecte && !c.local && !c.version.empty()) {
      EXPECT_EQ(modele->InformationApplication()->Version().Numeros, c.version);
    }
    // The update is requested by a deferred job and not during the connection, so the list has to
    // run before the requests are read.
    TournerBouclePrincipale();
    EXPECT_EQ(FMaj->Demandes, c.demandes);
    if (!c.demandes.isEmpty()) {
      // The target must have been raised to the very version that was requested.
      TypeVersion v;
      v.Numeros = c.version;
      EXPECT_EQ(FMaj->MeilleureVersion, v);
    }
    if (c.connecte) modele->SetInterlocuteurConnecte(nullptr);
    serveur->GetListeProxies()->Vider();
  }
  // A target already beyond the job's version: no request.
  FMaj->Demandes.clear();
  const IPtr<TTraitementDiffereMiseAJour> job(
      Creer<TTraitementDiffereMiseAJour>(TypeVersion{2024, 1, 4}, FMaj.get(), false));
  FMaj->MeilleureVersion = TypeVersion{2024, 1, 5};
  // The job reports itself as done in both cases. With a target of 2024.1.5 its version 2024.1.4
  // is out of date and no request is made; with a target equal to its version the request goes
  // out.
  EXPECT_TRUE(job->Executer());
  EXPECT_TRUE(FMaj->Demandes.isEmpty());
  FMaj->MeilleureVersion = TypeVersion{2024, 1, 4};
  EXPECT_TRUE(job->Executer());
  EXPECT_EQ(FMaj->Demandes, QStringList{u"2024.1.4 facultative=0 automatique=1"_qs});
}

// Deverrouiller on a connected local model, one scenario per row: the
// server's answers and the user's through the dialogs are scripted; the
// journal holds the dialogs, the login notices, the lock's calls and the
// channel's secret, in order; the messages shown are checked apart.
TEST_F(ConnexionServeurAdministre, DeverrouillerParScenario) {
  // Puts the data folders under a temporary root, so that the silent login's key file is not the
  // one of the machine.
  test::TRacinesTemporaires racines;
  // The same 16 bytes as in the lambda silencieux below. The silent login succeeds only if the
  // file and the server have the same key.
  const QByteArray cle(16, '\x5A');
  struct Cas {
    const char* nom;
    std::function<void(TAuthentificationEssai&)> serveur;
    std::vector<test::TypeIdentificationEssai> identifications;
    std::vector<test::TypeNouvelUtilisateurEssai> creations;
    bool fichierCle;
    bool creationSuperAdministrateur;
    bool service;
    bool resultat;
    QStringList journal;
    QStringList messages;
  };
  const auto juste = test::TypeIdentificationEssai{u"dupont"_qs, u"juste"_qs};
  const auto faux = test::TypeIdentificationEssai{u"dupont"_qs, u"faux"_qs};
  const QString incorrect = u"0||Identifiant ou mot de passe incorrect"_qs;
  // The order of a successful login: the dialog, the secret on the channel, the success notice
  // with the identifier, the login remembered, the console unlocked. The login is shown as it was
  // typed, "dupont", and not as the server's list writes it.
  const QStringList reussite = {u"identification ''"_qs, u"secret installe"_qs, u"reussite 'dupont' 7"_qs,
                                u"memorisation 'dupont'"_qs, u"verrou 0"_qs};
  const auto silencieux = [](TAuthentificationEssai& s) {
    s.CleSilencieuse = CreerChiffreurAES(QByteArray(16, '\x5A'));
  };
  // A dialog with no scripted answer left counts as cancelled. The quoted text after
  // "identification" is the login the dialog starts with: empty at first, then the one typed
  // before. In the row with three wrong passwords the fourth, correct answer is never asked for,
  // since three failures end the login. A silent login with the wrong key or no file falls back to
  // the dialog. When the creation of the administrator is abandoned, the silent login already made
  // is undone: lock, log-out, secret dropped.
  const Cas cas[] = {
      {"sans service d'authentification",
       {},
       {},
       {},
       false,
       false,
       false,
       true,
       {u"reussite '' 0"_qs, u"memorisation ''"_qs, u"verrou 0"_qs},
       {}},
      {"mot de passe juste", {}, {juste}, {}, false, false, true, true, reussite, {}},
      {"trois mots de passe faux",
       {},
       {faux, faux, faux, juste},
       {},
       false,
       false,
       true,
       false,
       {u"identification ''"_qs, u"identification 'dupont'"_qs, u"identification 'dupont'"_qs},
       {incorrect, incorrect, incorrect}},
      {"abandon", {}, {}, {}, false, false, true, false, {u"identification ''"_qs}, {}},
      {"non autorisé sans consommer de tentative",
       [](TAuthentificationEssai& s) { s.NonAutorises = 1; },
       {faux, faux, juste},
       {},
       false,
       false,
       true,
       true,
       {u"identification ''"_qs, u"identification 'dupont'"_qs, u"identification 'dupont'"_qs, u"secret installe"_qs,
        u"reussite 'dupont' 7"_qs, u"memorisation 'dupont'"_qs, u"verrou 0"_qs},
       {u"0||Vos droits sont insuffisants."_qs, incorrect}},
      {"refusé pour l'instant",
       [](TAuthentificationEssai& s) { s.RefusTemporaires = 1; },
       {juste, juste},
       {},
       false,
       false,
       true,
       true,
       QStringList{u"identification ''"_qs, u"identification 'dupont'"_qs} + reussite.mid(1),
       {u"0||Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard."_qs}},
      {"serveur non authentique",
       [](TAuthentificationEssai& s) { s.NonAuthentique = true; },
       {juste},
       {},
       false,
       false,
       true,
       false,
       {u"identification ''"_qs, u"identification 'dupont'"_qs},
       {u"0||Ce serveur n'est pas authentique, veuillez contacter votre administrateur."_qs}},
      {"login refusé par le serveur",
       [](TAuthentificationEssai& s) { s.Refus = u"Compte suspendu"_qs; },
       {juste},
       {},
       false,
       false,
       true,
       false,
       {u"identification ''"_qs, u"secret installe"_qs, u"identification 'dupont'"_qs},
       {u"0||Compte suspendu"_qs}},
      {"login silencieux",
       silencieux,
       {},
       {},
       true,
       false,
       true,
       true,
       {u"secret installe"_qs, u"reussite '' 0"_qs, u"memorisation ''"_qs, u"verrou 0"_qs},
       {}},
      {"login silencieux sans fichier de clé", silencieux, {juste}, {}, false, false, true, true, reussite, {}},
      {"login silencieux d'une autre clé",
       [](TAuthentificationEssai& s) { s.CleSilencieuse = CreerChiffreurAES(QByteArray(16, '\x11')); },
       {juste},
       {},
       true,
       false,
       true,
       true,
       reussite,
       {}},
      {"premier superadministrateur",
       silencieux,
       {},
       {{u"Admin"_qs, u"Anne"_qs, u"anne"_qs, u"Secret-123"_qs}},
       true,
       true,
       true,
       true,
       {u"secret installe"_qs, u"reussite '' 0"_qs, u"creation Création d'un superadministrateur '' min 8"_qs,
        u"secret installe"_qs, u"reussite 'anne' 42"_qs, u"memorisation 'anne'"_qs, u"verrou 0"_qs},
       {}},
      {"premier superadministrateur refusé puis créé",
       [&](TAuthentificationEssai& s) {
         silencieux(s);
         s.RefusCreations = {u"Mot de passe trop simple"_qs};
       },
       {},
       {{u"Admin"_qs, u"Anne"_qs, u"anne"_qs, u"simple"_qs}, {u"Admin"_qs, u"Anne"_qs, u"anne"_qs, u"Secret-123"_qs}},
       true,
       true,
       true,
       true,
       {u"secret installe"_qs, u"reussite '' 0"_qs, u"creation Création d'un superadministrateur '' min 8"_qs,
        u"creation Création d'un superadministrateur 'Admin' min 8"_qs, u"secret installe"_qs, u"reussite 'anne' 42"_qs,
        u"memorisation 'anne'"_qs, u"verrou 0"_qs},
       {u"3||Mot de passe trop simple"_qs}},
      {"premier superadministrateur abandonné",
       silencieux,
       {},
       {},
       true,
       true,
       true,
       false,
       {u"secret installe"_qs, u"reussite '' 0"_qs, u"creation Création d'un superadministrateur '' min 8"_qs,
        u"changer verrou 1"_qs, u"delogin"_qs, u"secret abandonne"_qs},
       {}},
      {"hébergement spécial",
       [&](TAuthentificationEssai& s) {
         silencieux(s);
         s.Mode = TypeModeDeverrouillageSpecialHebergement::MDSH_Orvane;
       },
       {},
       {},
       true,
       true,
       true,
       true,
       {u"secret installe"_qs, u"reussite '' 0"_qs, u"memorisation ''"_qs, u"verrou 0"_qs},
       {u"1|SPECIAL HEBERGEMENT !!!|Voulez-vous déverrouiller l'interface utilisateur ?"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A file left by the row before would let the silent login succeed where the row expects a
    // dialog.
    QFile::remove(CheminCleLoginSilencieux());
    if (c.fichierCle) {
      QDir().mkpath(QFileInfo(CheminCleLoginSilencieux()).path());
      QFile f(CheminCleLoginSilencieux());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(cle);
    }
    test::TMessagesProgramme messages;
    test::TDialoguesAuthentificationEssai dialogues;
    // The dialogs write to the same journal as the model, the lock and the secret, which makes
    // their relative order visible.
    dialogues->Sortie = &FJournal;
    dialogues->Identifications.assign(c.identifications.begin(), c.identifications.end());
    dialogues->Creations.assign(c.creations.begin(), c.creations.end());
    // Set before the model is built, because the model takes it from its construction parameters.
    FCreationSuperAdministrateur = c.creationSuperAdministrateur;
    IPtr<IInterlocuteur> console = Interlocuteur(0x400);
    IPtr<TModeleConnexionEssai> modele = ModeleConnecte(true, nullptr, console.get());
    IPtr<TAuthentificationEssai> service(Creer<TAuthentificationEssai>());
    // The script runs before the connection, since the hosting mode is read from the service as a
    // consequence of it.
    if (c.serveur) c.serveur(*service);
    IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
    if (c.service) {
      AjouterServiceLocal<IServiceASAuthentification>(serveur.get(), service.get());
      AjouterServiceLocal<IServiceASGestionUtilisateurs>(serveur.get(), service.get());
    }
    Connecter(console.get(), serveur.get());
    TournerBouclePrincipale();  // the special-hosting mode is read
    EXPECT_EQ(modele->ModeDeverrouillageSpecialHebergement(), service->Mode);
    EXPECT_TRUE(modele->Verrouille());
    // Drops what the connection itself has written, so that the comparison starts with the login.
    FJournal.clear();
    EXPECT_EQ(modele->Deverrouiller(), c.resultat);
    EXPECT_EQ(FJournal, c.journal) << FJournal.join(u" / "_qs).toStdString();
    EXPECT_EQ(messages->Messages, c.messages) << messages->Messages.join(u" / "_qs).toStdString();
    // The row without authentication service succeeds as well, but there is nobody to give a
    // token.
    if (c.resultat && c.service) {
      EXPECT_EQ(modele->MemorisationJetonLogin()->GetJeton(), TAuthentificationEssai::kJeton);
    }
    // Every password derived text is wiped: nothing kept after a creation's
    // re-login or a silent login; a dialog's login keeps its credentials.
    const bool dialogue = c.resultat && c.journal.contains(u"identification ''"_qs);
    EXPECT_EQ(modele->IdentifiantsMemorises(), dialogue) << c.nom;
    if (QByteArray(c.nom).startsWith("hébergement")) {
      ASSERT_FALSE(service->Appels.isEmpty());
      // The argument tells the server that the special hosting mode applies; it is 0 in an
      // ordinary login.
      EXPECT_EQ(service->Appels.front(), u"AuthentificationNecessaire 1"_qs);
    }
    Deconnecter(console.get(), serveur.get());
    // The mode belongs to the connected server and must not survive its departure.
    EXPECT_EQ(modele->ModeDeverrouillageSpecialHebergement(), TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun);
    serveur->GetListeProxies()->Vider();
  }
  QFile::remove(CheminCleLoginSilencieux());
}

// Before a login that sends a password over TCP to a server that is not
// this machine, the administrator is asked, once per server: stopping makes
// no call past the silent login's, shows no dialog and keeps nothing; going
// on is kept in the console's settings (read again as at the next start)
// and each login over such a link, refused or not, goes to the operations
// journal without its password. A local socket, loopback and ::1 never ask.
TEST_F(ConnexionServeurAdministre, LoginParTcpDistantDemandeUneFoisParServeur) {
  test::TRacinesTemporaires racines;
  TDictionnaireExtensions& registre = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  const IPtr<test::TJournalOperationsEssai> journal = Creer<test::TJournalOperationsEssai>();
  registre.AjouterExtension(IAdminJournalEvenement::IID, IPtr<IAdminJournalEvenement>(journal.get()));
  // The console's settings store, made anew as at a start of the console.
  const auto chargerParametres = [&] {
    registre.SupprimerExtension(IListePersistanceParametresApplicatif::IID);
    const IPtr<IListePersistanceParametresApplicatif> liste = Creer<TListePersistanceParametresApplicatif>();
    const IPtr<TPersistanceParametresApplicatif> parametres =
        Creer<TPersistanceParametresApplicatif>(racines.Racine() + u"/AdminServeur.xcfg"_qs, nullptr, u"1.0"_qs);
    liste->Ajouter(parametres.get());
    registre.AjouterExtension(IListePersistanceParametresApplicatif::IID, liste);
  };
  chargerParametres();

  const auto juste = test::TypeIdentificationEssai{u"dupont"_qs, u"juste"_qs};
  const auto faux = test::TypeIdentificationEssai{u"dupont"_qs, u"faux"_qs};
  // The calls of a complete login. A wrong password ends after the fourth, as SeLoguer is reached
  // only by an authenticated user, hence login.mid(0, 4) in that row.
  const QStringList login = {u"AuthentificationNecessaire 0"_qs, u"InitialiserLogin"_qs, u"IdentifierUtilisateur"_qs,
                             u"AuthentifierUtilisateur"_qs, u"SeLoguer"_qs};
  const QString question =
      u"1|Liaison TCP non protégée|Vers srv1.ecole.fr:8191, le mot de passe traverse le réseau sous une forme qu'un "
      u"observateur peut tester hors ligne : préférez une liaison de confiance, un VPN ou un tunnel SSH vers le port "
      u"du serveur, que la console atteint alors à une adresse locale.\r\nVoulez-vous poursuivre l'identification ?"_qs;
  const QString reussite =
      u"Identification sur srv1.ecole.fr:8191 par une liaison TCP distante : le mot de passe a traversé le réseau."_qs;
  struct Cas {
    const char* nom;
    QString adresse;
    QString hote;
    std::vector<test::TypeIdentificationEssai> identifications;
    std::deque<int32_t> reponses;
    bool relire;
    bool resultat;
    QStringList messages;
    QStringList appels;
    // The journal's events, as "status|message".
    QStringList evenements;
  };
  // The rows share the settings file and must stay in this order. The first refusal keeps nothing,
  // so the same server is asked about again in the next row. There the answer is yes and is kept,
  // although the password is wrong and the login fails. The two rows that follow are therefore not
  // asked, the second one after the settings were read again. Another server is a new question.
  // The name is compared without regard to case: "SRV1" is shown and kept as "srv1".
  const std::vector<Cas> cas = {
      {"socket local", QString(), QString(), {juste}, {}, false, true, {}, login, {}},
      {"127.0.0.1", u"127.0.0.1:8191"_qs, u"localhost"_qs, {juste}, {}, false, true, {}, login, {}},
      {"::1", u"[::1]:8191"_qs, u"::1"_qs, {juste}, {}, false, true, {}, login, {}},
      {"distant, arrêt",
       u"198.51.100.7:8191"_qs,
       u"SRV1.ecole.fr"_qs,
       {juste},
       {kResultatNon},
       false,
       false,
       {question},
       {u"AuthentificationNecessaire 0"_qs},
       {}},
      {"distant, mot de passe faux puis abandon",
       u"198.51.100.7:8191"_qs,
       u"srv1.ecole.fr"_qs,
       {faux},
       {kResultatOui},
       false,
       false,
       {question, u"0||Identifiant ou mot de passe incorrect"_qs},
       login.mid(0, 4),
       {u"1|Échec de l'identification sur srv1.ecole.fr:8191 par une liaison TCP distante."_qs}},
      {"distant, accepté",
       u"198.51.100.7:8191"_qs,
       u"srv1.ecole.fr"_qs,
       {juste},
       {},
       false,
       true,
       {},
       login,
       {u"0|"_qs + reussite}},
      {"distant, paramètres relus",
       u"198.51.100.7:8191"_qs,
       u"srv1.ecole.fr"_qs,
       {juste},
       {},
       true,
       true,
       {},
       login,
       {u"0|"_qs + reussite}},
      {"autre serveur distant, arrêt",
       u"198.51.100.8:8191"_qs,
       u"srv2.ecole.fr"_qs,
       {juste},
       {kResultatNon},
       false,
       false,
       {QString(question).replace(u"srv1"_qs, u"srv2"_qs)},
       {u"AuthentificationNecessaire 0"_qs},
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Done before the model is made, so that the whole login runs on the settings as read back
    // from the file.
    if (c.relire) chargerParametres();
    journal->Evenements.clear();
    test::TMessagesProgramme messages;
    messages->Reponses.assign(c.reponses.begin(), c.reponses.end());
    test::TDialoguesAuthentificationEssai dialogues;
    dialogues->Identifications.assign(c.identifications.begin(), c.identifications.end());
    IPtr<test::TInstanciateurAdresseEssai> fabrique(Creer<test::TInstanciateurAdresseEssai>(c.adresse));
    IPtr<IInterlocuteur> console = Interlocuteur(0x400);
    // A row without address is a local socket and gives a local model; the others give remote
    // ones, even on loopback. It is thus the address, and not the model's locality, that decides
    // whether to ask.
    IPtr<TModeleConnexionEssai> modele = ModeleConnecte(c.adresse.isEmpty(), fabrique.get(), console.get());
    // The host name is what the question, the settings and the journal show, while the end point's
    // address tells whether the link leaves the machine.
    modele->SetAdresse(c.hote);
    IPtr<TAuthentificationEssai> service(Creer<TAuthentificationEssai>());
    // A remote server is connected only once it showed the console's identity.
    FInterlocuteurs.emplace_back(Creer<TInterlocuteur>(
        0x100, nullptr, ConstruireDocumentInformation(IdentiteServeur(TypeVersion{2024, 1, 3, 7}).get()), false));
    IPtr<IInterlocuteur> serveur = FInterlocuteurs.back();
    AjouterServiceLocal<IServiceASAuthentification>(serveur.get(), service.get());
    Connecter(console.get(), serveur.get());
    ASSERT_EQ(modele->InterlocuteurConnecte(), serveur.get()) << modele->DerniereErreur().toStdString();
    TournerBouclePrincipale();
    // Keeps the calls of the login alone in the list.
    service->Appels.clear();

    EXPECT_EQ(modele->Deverrouiller(), c.resultat);
    EXPECT_EQ(messages->Messages, c.messages) << messages->Messages.join(u" / "_qs).toStdString();
    EXPECT_EQ(service->Appels, c.appels) << service->Appels.join(u" / "_qs).toStdString();
    // Stopping abandons before the identification dialog.
    EXPECT_EQ(dialogues->Journal.isEmpty(), c.reponses == std::deque<int32_t>{kResultatNon});
    QStringList evenements;
    for (const test::TJournalOperationsEssai::Evenement& e : journal->Evenements) {
      EXPECT_EQ(e.Categories, QStringList{u"HIST"_qs});
      // Neither of the two passwords used in this test may appear in an event, whether the login
      // succeeded or not.
      EXPECT_FALSE(e.Message.contains(u"juste"_qs) || e.Message.contains(u"faux"_qs));
      evenements << QString::number(e.Statut) + u'|' + e.Message;
    }
    EXPECT_EQ(evenements, c.evenements) << evenements.join(u" / "_qs).toStdString();
    Deconnecter(console.get(), serveur.get());
    serveur->GetListeProxies()->Vider();
  }
  // The registry is global; both extensions are taken out so that later tests do not log to
  // objects of this one.
  registre.SupprimerExtension(IListePersistanceParametresApplicatif::IID);
  registre.SupprimerExtension(IAdminJournalEvenement::IID);
}

// Locking logs out: the notice, the token forgotten, the credentials wiped
// and the channel's secret dropped; unlocking only clears the flag. A
// model that is not locked asks no dialog. ReLoguer without credentials, or
// refused, locks the console.
TEST_F(ConnexionServeurAdministre, VerrouillerEtReLoguer) {
  test::TMessagesProgramme messages;
  test::TDialoguesAuthentificationEssai dialogues;
  dialogues->Identifications = {{u"dupont"_qs, u"juste"_qs}};
  IPtr<TModeleConnexionEssai> modele = ModeleConnecte(true);
  IPtr<TAuthentificationEssai> service(Creer<TAuthentificationEssai>());
  IPtr<IInterlocuteur> serveur = Interlocuteur(0x100);
  AjouterServiceLocal<IServiceASAuthentification>(serveur.get(), service.get());
  // The interlocutor is set directly, without the arrival event, as the login needs no more than a
  // connected interlocutor that offers the service.
  modele->SetInterlocuteurConnecte(serveur.get());
  ASSERT_TRUE(modele->Deverrouiller());
  EXPECT_TRUE(modele->IdentifiantsMemorises());
  // The secret that the service put in its answer, which the console could read only with the key
  // derived from the right password.
  EXPECT_EQ(modele->Secret, QByteArray("\x09\x08\x07"));

  // Not locked any more: no dialog.
  FJournal.clear();
  EXPECT_TRUE(modele->Deverrouiller());
  // An unlocked model has nothing to ask the server: no secret and no success notice, but the end
  // of the login is still told, with an empty login, and the console lock is released.
  EXPECT_EQ(FJournal, (QStringList{u"memorisation ''"_qs, u"verrou 0"_qs}));

  // ReLoguer takes the credentials once.
  FJournal.clear();
  uint32_t identifiant = 0;
  // Logs in again with the credentials kept from the dialog, without showing one. They are taken
  // out in doing so, which is why the second call below finds none and locks the console.
  modele->ReLoguer(identifiant, true);
  EXPECT_EQ(identifiant, 7u);
  EXPECT_EQ(FJournal, (QStringList{u"secret installe"_qs, u"reussite 'dupont' 7"_qs}));
  EXPECT_FALSE(modele->IdentifiantsMemorises());
  EXPECT_TRUE(modele->ServiceActualisation()->GetActif());
  FJournal.clear();
  modele->ReLoguer(identifiant, true);
  // The lock is asked first; the log-out notice and the loss of the secret come from the model as
  // it is locked.
  const QStringList verrouillage = {u"changer verrou 1"_qs, u"delogin"_qs, u"secret abandonne"_qs};
  EXPECT_EQ(FJournal, verrouillage);

  // A refused re-login locks the console; nothing is raised.
  modele->Verrouiller(false);
  modele->MemoriserIdentifiants(u"dupont"_qs, u"faux"_qs);
  FJournal.clear();
  modele->ReLoguer(identifiant, true);
  EXPECT_EQ(FJournal, verrouillage);
  EXPECT_FALSE(modele->IdentifiantsMemorises());

  modele->Verrouiller(false);
  // Gives the lock below something to wipe; without this the checks on the credentials would pass
  // even if locking left them alone.
  modele->MemoriserIdentifiants(u"dupont"_qs, u"juste"_qs);
  QString login, motDePasse;
  FJournal.clear();
  modele->Verrouiller(true);
  // Here the model is locked directly and not through the console lock, so the line "changer
  // verrou 1" is missing.
  EXPECT_EQ(FJournal, (QStringList{u"delogin"_qs, u"secret abandonne"_qs}));
  EXPECT_TRUE(modele->Verrouille());
  EXPECT_TRUE(modele->MemorisationJetonLogin()->GetJeton().IsNull());
  EXPECT_FALSE(modele->IdentifiantsMemorises());
  EXPECT_FALSE(modele->ExtraireIdentifiants(login, motDePasse));
  FJournal.clear();
  modele->Verrouiller(false);
  EXPECT_FALSE(modele->Verrouille());
  EXPECT_TRUE(FJournal.isEmpty());
  modele->SetInterlocuteurConnecte(nullptr);
  serveur->GetListeProxies()->Vider();
}

// The login against the test server, in process and as the program, over
// TCP: one scenario per row, the user's answers scripted through the
// dialogs; the result, the dialogs asked and the messages shown. The silent
// login's key file is shared with the server under the test's machine root
// (the server reads it with --declarer), then removed or replaced before the
// login where the row says. A reconnection row stops the server once logged
// in, starts it again on the same port and steps the model's tick source to
// the next attempt, 4000 ms after the last one. Another key than the server's
// deciphers its answer about once in 256 tries (the answer carries no check
// of its own): the silent login then goes through with an identifier read
// from noise, and such a try is made again (three tries at most).
TEST_F(ConnexionServeurAdministre, ScenariosContreLeServeurDEssai) {
  test::TRacinesTemporaires racines;
  test::DeclarerMetaInfosServeurEssai();
  FConsole = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                            InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
  // Computed with the text "sel" and comparison mode 0, the same values that the scenario gives
  // the server. The console derives its key from what the server tells, so all three have to
  // agree.
  const QString empreinte = EmpreinteMotDePasse(u"sel"_qs, u"juste"_qs, OptionsComparaison(0));
  // Builds the server's script. plus adds members to the user's object, for example a refusal, and
  // identite adds members at the top level, such as another version; each brings its own comma.
  const auto scenario = [&](const QString& plus, const QString& identite = QString()) {
    return (u"{\"services\": [\"authentification\"], "_qs + identite +
            u"\"authentification\": {\"comparaison_login\": 20, \"comparaison_mot_de_passe\": 0, "
            u"\"utilisateurs\": [{\"login\": \"Dupont\", \"alea\": \"sel\", \"empreinte\": \""_qs +
            empreinte + u"\", \"identifiant\": 7"_qs + plus + u"}]}}"_qs)
        .toUtf8();
  };
  // The authentication's further members.
  const auto authentification = [&](const QString& membres) {
    // Cuts the last two braces, which close the authentication object and the whole text, adds the
    // members and closes both again. It depends on the scenario ending with exactly those two
    // braces.
    return (QString::fromUtf8(scenario(QString())).chopped(2) + u", "_qs + membres + u"}}"_qs).toUtf8();
  };
  // What the console finds in the silent login's key file at the login:
  // the server's key, none, or another.
  enum class TypeCle { SansFichier, Partagee, Absente, Autre };
  struct Cas {
    const char* nom;
    QByteArray scenario;
    std::vector<test::TypeIdentificationEssai> identifications;
    bool connecte;
    bool resultat;
    int dialogues;
    QStringList messages;
    bool local = false;
    bool basePrete = false;
    TypeCle cle = TypeCle::SansFichier;
    bool creationSuperAdministrateur = false;
    std::vector<test::TypeNouvelUtilisateurEssai> creations = {};
    bool reconnexion = false;
    // The least the login waits for the server's refusals, in ms.
    int64_t attente = 0;
  };
  // Typed in capitals while the server's user is "Dupont": a login that succeeds shows that the
  // comparison ignores case.
  const auto juste = test::TypeIdentificationEssai{u"DUPONT"_qs, u"juste"_qs};
  const auto faux = test::TypeIdentificationEssai{u"dupont"_qs, u"faux"_qs};
  const QString incorrect = u"0||Identifiant ou mot de passe incorrect"_qs;
  constexpr uint32_t kIdentifiantSilencieux = 4;
  const QString silencieux = u"\"silencieux\": {\"identifiant\": %1}"_qs.arg(kIdentifiantSilencieux);
  // A silent login that read another identifier than the server's.
  const auto silencieuxAuHasard = [&] {
    // Looks in the journal for a successful login without a name whose identifier is not 4, the
    // one the server gives. Such a line comes from an answer deciphered with the wrong key.
    return std::any_of(FJournal.cbegin(), FJournal.cend(), [](const QString& e) {
      return e.startsWith(u"reussite '' "_qs) && e != u"reussite '' %1"_qs.arg(kIdentifiantSilencieux);
    });
  };
  const QString superAdministrateur =
      silencieux + u", \"super_administrateur_a_creer\": true, \"taille_min_mot_de_passe\": 8"_qs;
  const auto anne = test::TypeNouvelUtilisateurEssai{u"Admin"_qs, u"Anne"_qs, u"anne"_qs, u"Secret-123"_qs};
  // The number of dialogs includes the one that is cancelled because no answer is left: a refused
  // login with one answer gives two. For the three wrong passwords there is no fourth dialog, and
  // the waits of 50, 100 and 200 ms add up to the 350 ms that the login must last at least. Rows
  // whose server is refused never get as far as a dialog.
  const std::vector<Cas> cas = {
      {"mot de passe juste", scenario(QString()), {juste}, true, true, 1, {}},
      // Each refusal later than the one before (50, 100, 200 ms), shown as ever.
      {.nom = "trois mots de passe faux",
       .scenario = authentification(u"\"retard_echec_ms\": 50"_qs),
       .identifications = {faux, faux, faux},
       .connecte = true,
       .resultat = false,
       .dialogues = 3,
       .messages = {incorrect, incorrect, incorrect},
       .attente = 350},
      {"refus du serveur",
       scenario(u", \"refus\": \"Compte suspendu\""_qs),
       {juste},
       true,
       false,
       2,
       {u"0||Compte suspendu"_qs}},
      {"plus ancien", scenario(QString(), u"\"identite\": {\"version\": \"ancienne\"}, "_qs), {}, false, false, 0, {}},
      {"plus récent", scenario(QString(), u"\"identite\": {\"version\": \"recente\"}, "_qs), {}, false, false, 0, {}},
      {"autre pays", scenario(QString(), u"\"identite\": {\"pays\": \"ITALIE\"}, "_qs), {}, false, false, 0, {}},
      {"sans authentification", "{}", {}, false, false, 0, {}},
      {"local sans authentification", "{}", {}, true, true, 0, {}, true},
      // Not authorised uses no attempt: four answers, then the dialog cancelled.
      {"non autorisé",
       scenario(u", \"non_autorise\": true"_qs),
       {juste, juste, juste, juste},
       true,
       false,
       5,
       QStringList(4, u"0||Vos droits sont insuffisants."_qs)},
      {"login suspendu",
       authentification(u"\"login_suspendu\": true"_qs),
       {juste},
       true,
       false,
       2,
       {u"0||Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard."_qs}},
      {"non authentique",
       authentification(u"\"non_authentique\": true"_qs),
       {juste},
       true,
       false,
       2,
       {u"0||Ce serveur n'est pas authentique, veuillez contacter votre administrateur."_qs}},
      {"interlocuteur de la base des utilisateurs",
       authentification(u"\"interlocuteur_base_utilisateurs\": true"_qs),
       {juste},
       true,
       true,
       1,
       {},
       false,
       true},
      {.nom = "login silencieux",
       .scenario = authentification(silencieux),
       .identifications = {},
       .connecte = true,
       .resultat = true,
       .dialogues = 0,
       .messages = {},
       .cle = TypeCle::Partagee},
      {.nom = "login silencieux sans fichier de clé",
       .scenario = authentification(silencieux),
       .identifications = {juste},
       .connecte = true,
       .resultat = true,
       .dialogues = 1,
       .messages = {},
       .cle = TypeCle::Absente},
      {.nom = "login silencieux d'une autre clé",
       .scenario = authentification(silencieux),
       .identifications = {juste},
       .connecte = true,
       .resultat = true,
       .dialogues = 1,
       .messages = {},
       .cle = TypeCle::Autre},
      {.nom = "premier superadministrateur",
       .scenario = authentification(superAdministrateur),
       .identifications = {},
       .connecte = true,
       .resultat = true,
       .dialogues = 1,
       .messages = {},
       .cle = TypeCle::Partagee,
       .creationSuperAdministrateur = true,
       .creations = {anne}},
      {.nom = "premier superadministrateur refusé puis créé",
       .scenario = authentification(superAdministrateur + u", \"refus_creation\": [\"Mot de passe trop simple\"]"_qs),
       .identifications = {},
       .connecte = true,
       .resultat = true,
       .dialogues = 2,
       .messages = {u"3||Mot de passe trop simple"_qs},
       .cle = TypeCle::Partagee,
       .creationSuperAdministrateur = true,
       .creations = {{u"Admin"_qs, u"Anne"_qs, u"anne"_qs, u"simple"_qs}, anne}},
      {.nom = "premier superadministrateur abandonné",
       .scenario = authentification(superAdministrateur),
       .identifications = {},
       .connecte = true,
       .resultat = false,
       .dialogues = 1,
       .messages = {},
       .cle = TypeCle::Partagee,
       .creationSuperAdministrateur = true},
      // Logged in, then in again after the server came back.
      {.nom = "reconnexion",
       .scenario = scenario(QString()),
       .identifications = {juste, juste},
       .connecte = true,
       .resultat = true,
       .dialogues = 2,
       .messages = {},
       .reconnexion = true},
  };
  const QByteArray cle(16, '\x3C');
  // Writes the key file with access for its owner alone, making the folder if needed, and reports
  // success only when all the bytes were written.
  const auto ecrireCle = [](const QByteArray& octets) {
    QDir().mkpath(QFileInfo(CheminCleLoginSilencieux()).path());
    QFile f(CheminCleLoginSilencieux());
    return f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           f.write(octets) == octets.size();
  };
  for (const test::TypeLancementServeurEssai lancement : test::kLancementsServeurEssai) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(test::NomLancementServeurEssai(lancement) + " " + c.nom);
      // Leaves by the break at its end. The one way to another round is the continue for a silent
      // login that went through by chance, and that is allowed for the first two rounds only, so a
      // third such result is compared like any other.
      for (int essai = 1;; ++essai) {
        QFile::remove(CheminCleLoginSilencieux());
        QStringList arguments = {u"--port"_qs, u"0"_qs};
        if (c.cle != TypeCle::SansFichier) {
          // Written before the server starts, because the server reads it then. Removing or
          // replacing the file after the start leaves the server with its key and changes only
          // what the console finds.
          ASSERT_TRUE(ecrireCle(cle));
          arguments << u"--declarer"_qs << u"--tube"_qs << u"essai_scenarios"_qs << u"--donnees-machine"_qs
                    << racines.SousDossier(u"machine"_qs) << u"--execution-machine"_qs
                    << racines.SousDossier(u"execution-machine"_qs);
        }
        test::TServeurEssaiPourTest serveur(lancement, FAttente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
        QString erreur;
        ASSERT_TRUE(serveur.Demarrer(c.scenario, erreur, arguments)) << erreur.toStdString();
        if (c.cle == TypeCle::Absente) QFile::remove(CheminCleLoginSilencieux());
        if (c.cle == TypeCle::Autre) {
          ASSERT_TRUE(ecrireCle(QByteArray(16, '\x11')));
        }
        test::TMessagesProgramme messages;
        test::TDialoguesAuthentificationEssai dialogues;
        dialogues->Identifications.assign(c.identifications.begin(), c.identifications.end());
        dialogues->Creations.assign(c.creations.begin(), c.creations.end());
        FCreationSuperAdministrateur = c.creationSuperAdministrateur;
        IPtr<TFabriquePointEssai> fabrique(Creer<TFabriquePointEssai>(serveur.Port(), c.local));
        FJournal.clear();
        IPtr<TModeleConnexionEssai> modele = ModeleConnecte(c.local, fabrique.get());
        modele->SecretReel = true;
        // A refusal also ends the wait, through the last error, so the rows with an incompatible
        // server do not run into the ten-second limit.
        const bool connecte = test::AttendreCondition(
            FAttente.get(), [&] { return modele->EstConnecte() || !modele->DerniereErreur().isEmpty(); }, 10000);
        EXPECT_TRUE(connecte);
        EXPECT_EQ(modele->EstConnecte(), c.connecte) << modele->DerniereErreur().toStdString();
        if (c.basePrete) {
          EXPECT_TRUE(test::AttendreCondition(
              FAttente.get(), [&] { return FJournal.contains(u"base prete"_qs); }, 10000));
        }
        // Declared outside the block below, so that the restarted server lives until the model has
        // been released.
        std::optional<test::TServeurEssaiPourTest> relance;
        if (modele->EstConnecte()) {
          QElapsedTimer chrono;
          chrono.start();
          bool resultat = modele->Deverrouiller();
          EXPECT_GE(chrono.elapsed(), c.attente);
          // Tested before any comparison, so a lucky decipherment does not count as a failure. The
          // next round starts with a new server, model and journal.
          if (c.cle == TypeCle::Autre && essai < 3 && silencieuxAuHasard()) continue;
          if (c.reconnexion) {
            // Read before the server stops: the model goes on trying the same address, so the new
            // server has to listen on the same port.
            const uint16_t port = serveur.Port();
            EXPECT_TRUE(serveur.Arreter());
            // Both conditions are needed. The model must have lost its interlocutor and the
            // connector must be at rest, or the check for "no attempt yet" below could see the end
            // of the old connection.
            EXPECT_TRUE(test::AttendreCondition(
                FAttente.get(), [&] { return !modele->EstConnecte() && !modele->Connecteur()->EstActif(); }, 10000));
            relance.emplace(lancement, FAttente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
            ASSERT_TRUE(relance->Demarrer(c.scenario, erreur, {u"--port"_qs, QString::number(port)}))
                << erreur.toStdString();
            // No attempt before 4000 ms since the last one, one at 4000 ms.
            const TypeInstantCompteur derniere = modele->ServiceReconnexion()->ProchaineTentative() -
                                                 TServiceReconnexionServeurAdministre::kDelaiReconnexion;
            FHorloge = derniere + TServiceReconnexionServeurAdministre::kDelaiReconnexion - 1;
            TServicesApplication::Invoquer(dsiIdle);
            EXPECT_FALSE(modele->Connecteur()->EstActif());
            FHorloge += 1;
            TServicesApplication::Invoquer(dsiIdle);
            EXPECT_TRUE(modele->Connecteur()->EstActif());
            EXPECT_TRUE(test::AttendreCondition(
                FAttente.get(), [&] { return modele->EstConnecte(); }, 10000))
                << modele->DerniereErreur().toStdString();
            // A new connection is locked until the user logs in again.
            EXPECT_TRUE(modele->Verrouille());
            // The second login uses the second scripted answer; the row succeeds only if both
            // logins did.
            resultat = resultat && modele->Deverrouiller();
          }
          EXPECT_EQ(resultat, c.resultat);
          EXPECT_EQ(modele->Verrouille(), !c.resultat);
          EXPECT_EQ(dialogues->Journal.size(), c.dialogues) << dialogues->Journal.join(u" / "_qs).toStdString();
          EXPECT_EQ(messages->Messages, c.messages) << messages->Messages.join(u" / "_qs).toStdString();
          // The one local row has no authentication service and so no token.
          if (c.resultat && !c.local) {
            EXPECT_FALSE(modele->MemorisationJetonLogin()->GetJeton().IsNull());
          }
        } else {
          EXPECT_FALSE(modele->DerniereErreur().isEmpty());
        }
        // The model is let go while its server is still running; the server ends with this round.
        modele = nullptr;
        break;
      }
    }
  }
  FCreationSuperAdministrateur = false;
}

// Locking on a live connection, in process and as the program, with the
// product model's session subscriber, which logs out on a lock: the console
// forgets its token and drops its end's secret after the logout has left; a
// call under the connection's secret is then refused before anything is
// sent, the connection stays, the server has closed the session, and the
// next login sets a new secret on both ends.
TEST_F(ConnexionServeurAdministre, VerrouillerSurUneConnexionOuverte) {
  test::DeclarerMetaInfosServeurEssai();
  FConsole = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                            InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
  // The server writes each call that it receives, with its outcome, to a file. That file is the
  // proof, valid for both ways of running it, of what really went over the link.
  const QByteArray scenario =
      R"({"services": ["authentification"], "fichier_appels": "appels.jsonl", "authentification": {"utilisateurs": [)" +
      test::UtilisateurJsonEssai(u"dupont"_qs, u"juste"_qs, 7) + "]}}";
  // One round of the test as the server sees it: the five calls of the login and then the test's
  // own call, whose outcome is empty.
  const QStringList login = {u"AuthentificationNecessaire:identification"_qs,
                             u"InitialiserLogin:ouvert"_qs,
                             u"IdentifierUtilisateur:identifie"_qs,
                             u"AuthentifierUtilisateur:authentifie"_qs,
                             u"SeLoguer:connecte"_qs,
                             u"RecupererOptionsGenerationMotDePasse:"_qs};
  for (const test::TypeLancementServeurEssai lancement : test::kLancementsServeurEssai) {
    SCOPED_TRACE(test::NomLancementServeurEssai(lancement));
    test::TServeurEssaiPourTest serveur(lancement, FAttente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(serveur.Demarrer(scenario, erreur, {u"--port"_qs, u"0"_qs})) << erreur.toStdString();
    test::TMessagesProgramme messages;
    test::TDialoguesAuthentificationEssai dialogues;
    dialogues->Identifications = {{u"dupont"_qs, u"juste"_qs}, {u"dupont"_qs, u"juste"_qs}};
    IPtr<TFabriquePointEssai> fabrique(Creer<TFabriquePointEssai>(serveur.Port(), false));
    IPtr<TModeleConnexionEssai> modele = ModeleConnecte(false, fabrique.get());
    modele->SecretReel = true;
    // The product model's session subscriber, which logs out on a lock.
    std::unique_ptr<TGestionCreationSessionUtilisateur, void (*)(TGestionCreationSessionUtilisateur*)> session(
        Creer<TGestionCreationSessionUtilisateur>(modele.get(), modele->GestionSessions(), FTraitements.get()),
        [](TGestionCreationSessionUtilisateur* s) { s->Free(); });
    ASSERT_TRUE(test::AttendreCondition(
        FAttente.get(), [&] { return modele->EstConnecte(); }, 10000))
        << modele->DerniereErreur().toStdString();
    // A call under the connection's secret, with the token: what it raises.
    const auto appel = [&]() -> QString {
      try {
        int32_t taille = 0;
        TypeOptionsGenerationMotDePasse options;
        modele->GetService<IServiceASGestionUtilisateurs>()->RecupererOptionsGenerationMotDePasse(taille, options);
        return QString();
      } catch (const std::exception& e) {
        return MessageException(e);
      }
    };
    // Reads the server's session count directly from its objects, which is possible only when it
    // runs in this process; the callers test EnProcessus first.
    const auto sessions = [&] {
      return test::AuthentificationEssai(*serveur.EnProcessus()->Interlocuteur()->GetListeProxies())->NombreSessions();
    };
    ASSERT_TRUE(modele->Deverrouiller());
    EXPECT_EQ(appel(), QString());
    modele->Verrouiller(true);
    EXPECT_EQ(appel(), SAccesInterditNonAuthentifie.Charger());
    // Locking ends the session, not the connection: the user can log in again without a new one.
    EXPECT_TRUE(modele->EstConnecte());
    if (serveur.EnProcessus()) {
      // The log-out is handled by the server in its own time, so its effect has to be waited for.
      EXPECT_TRUE(test::AttendreCondition(
          FAttente.get(), [&] { return sessions() == 0; }, 10000));
    }
    ASSERT_TRUE(modele->Deverrouiller());
    EXPECT_EQ(appel(), QString());
    if (serveur.EnProcessus()) {
      EXPECT_EQ(sessions(), 1u);
    }
    EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();
    session.reset();
    modele = nullptr;
    // The server is stopped before its file is read, so that the file is complete.
    EXPECT_TRUE(serveur.Arreter());
    QFile journal(serveur.Chemin(u"appels.jsonl"_qs));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    QStringList lignes;
    for (const QByteArray& ligne : journal.readAll().split('\n')) {
      // The text after the last line break is an empty piece and holds no call.
      if (ligne.isEmpty()) continue;
      const QJsonObject o = QJsonDocument::fromJson(ligne).object();
      lignes << o[u"methode"_qs].toString() + u':' + o[u"resultat"_qs].toString();
    }
    // Between the two rounds there is the log-out and nothing else. The call tried while locked
    // has left no line, which shows that it was refused on the console's side before being sent.
    EXPECT_EQ(lignes, login + QStringList{u"SeDeloguer:deconnecte"_qs} + login) << lignes.join(u" / "_qs).toStdString();
  }
}

// A display that shows nothing: the model counts as displayed while it is set.
class TMoteurAffichageEssai : public IMoteurAffichage {
 public:
  TCollectionAffichage* CollectionAffichee() const override { return nullptr; }
  bool SelectionnerObjetParAdresse(const QString&, bool) override { return false; }
  void Actualiser(bool) override {}
  void OublierCollection(TCollectionAffichage*) override {}
};

// End to end, in process: the test server pushes its messages to the
// console at its login, once both ends of the link have the connection
// cipher (a notification without it is dropped); the model's queue holds
// them, nothing is shown while the server is not displayed, and its
// refresh shows them, oldest first, once it is.
TEST_F(ConnexionServeurAdministre, LesMessagesDuServeurSontAffichesUneFoisLeServeurAffiche) {
  test::DeclarerMetaInfosServeurEssai();
  FConsole = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                            InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
  // Two messages, one plain and one in HTML, with different titles, so that the order and the
  // format can both be followed to the display.
  const QByteArray scenario = R"({"services": ["authentification"], "authentification": {"utilisateurs": [)" +
                              test::UtilisateurJsonEssai(u"dupont"_qs, u"juste"_qs, 7) +
                              R"(]}, "messages_serveur": [{"message": "Sauvegarde faite", "titre": "Serveur"},
                                  {"message": "<b>Base ouverte</b>", "titre": "Base", "html": true}]})";
  for (const test::TypeLancementServeurEssai lancement : test::kLancementsServeurEssai) {
    SCOPED_TRACE(test::NomLancementServeurEssai(lancement));
    test::TServeurEssaiPourTest serveur(lancement, FAttente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(serveur.Demarrer(scenario, erreur, {u"--port"_qs, u"0"_qs})) << erreur.toStdString();
    test::TMessagesProgramme messages;
    test::TDialoguesAuthentificationEssai dialogues;
    dialogues->Identifications = {{u"dupont"_qs, u"juste"_qs}};
    IPtr<TFabriquePointEssai> fabrique(Creer<TFabriquePointEssai>(serveur.Port(), false));
    IPtr<TModeleConnexionEssai> modele = ModeleConnecte(false, fabrique.get());
    modele->SecretReel = true;
    ASSERT_TRUE(test::AttendreCondition(
        FAttente.get(), [&] { return modele->EstConnecte(); }, 10000))
        << modele->DerniereErreur().toStdString();
    // The queue is one of the objects the model registers under their class, so the test can reach
    // the very one the server's messages go into.
    TGestionASMessages* file = modele->GetObjet<TGestionASMessages>();
    ASSERT_NE(file, nullptr);
    // The server sends at the login, so before it the queue must be empty even though the
    // connection is already open.
    EXPECT_EQ(file->NombreMessages(), 0);
    ASSERT_TRUE(modele->Deverrouiller());
    EXPECT_TRUE(test::AttendreCondition(
        FAttente.get(), [&] { return file->NombreMessages() == 2; }, 10000))
        << file->NombreMessages();
    // The refreshes queued by the login run here, and they must neither show nor lose a message,
    // as no display is set.
    TournerBouclePrincipale();
    EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();
    EXPECT_EQ(file->NombreMessages(), 2);

    TMoteurAffichageEssai moteur;
    modele->SetMoteurAffichage(&moteur);
    // A refresh of the normal list, without the priority one, is enough to bring out the messages.
    modele->ForcerActualisation(false, 0, 0);
    TournerBouclePrincipale();
    EXPECT_EQ(messages->Messages, (QStringList{u"3|Serveur|Sauvegarde faite"_qs, u"3|Base|<b>Base ouverte</b>"_qs}));
    // The middle figure is 1 for the message sent as HTML and 0 for the other: the format has
    // survived the way through the link and the queue.
    EXPECT_EQ(messages->Details, (QStringList{u"8|0|10000"_qs, u"8|1|10000"_qs}));
    EXPECT_EQ(file->NombreMessages(), 0);
    if (serveur.EnProcessus()) {
      EXPECT_TRUE(serveur.EnProcessus()->Erreurs().isEmpty())
          << serveur.EnProcessus()->Erreurs().join(u'\n').toStdString();
    }
    // The display is a local object declared after the model and destroyed before it, so the model
    // must let go of it first.
    modele->SetMoteurAffichage(nullptr);
    modele = nullptr;
  }
}

// A server known by its GUID gets its own execution context and data folders.
TEST_F(GestionServeurAdministre, AServerNamedByItsGuidHasItsOwnContext) {
  // The context's folder is made under the machine data root.
  test::TRacinesTemporaires racines;
  // The first round, without GUID, is the counter-case: such a model has neither a context nor
  // folders of its own and answers null for both.
  for (const QString& guid : {QString(), u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_qs}) {
    IPtr<TModeleEssai> modele = Modele(true, QString(), nullptr, guid);
    if (guid.isEmpty()) {
      EXPECT_EQ(modele->ContexteExecution(), nullptr);
      EXPECT_EQ(modele->DossierSpecial(), nullptr);
      continue;
    }
    ASSERT_NE(modele->ContexteExecution(), nullptr);
    EXPECT_EQ(modele->ContexteExecution()->Identifiant(), guid);
    EXPECT_EQ(modele->ContexteExecution()->Genre(), GCE_Serveur);
    ASSERT_NE(modele->DossierSpecial(), nullptr);
    // The GUID is part of the folder's path, which keeps the data of two servers apart. The case
    // of its letters is not held.
    EXPECT_TRUE(modele->DossierSpecial()->DossierCourant().contains(guid, Qt::CaseInsensitive))
        << modele->DossierSpecial()->DossierCourant().toStdString();
  }
}

}  // namespace
}  // namespace orvane
