/*
 * Checks how the administration model of a Velmo server is assembled and behaves. A fixture
 * installs recording makers in the process-wide places from which the model draws its managers,
 * pages and delegation providers, builds a model through one helper, and compares the journal the
 * makers leave with the expected order. Because those places outlive a model and even a fixture,
 * they must be filled before the model is constructed and emptied when the fixture goes. The
 * remaining tests work on the finished model or on the service-naming functions, where expected
 * values come from an independent CRC computation.
 */
#include "console/serveurs/gestion_serveur_administre_velmo.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "application/skin/objet_affichage.h"
#include "application/parametres/options_orvane.h"
#include "application/evenements/invocateur_multiple.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/creation_session_utilisateur.h"
#include "console/serveurs/instanciateurs_serveur_velmo.h"
#include "foundation/services_systeme/parametres_service.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "sessions/droits_administration.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/qui.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/verrouillage_admin_essai.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace orvane {
namespace {

// A GUID in the braced form that service naming accepts; the same digits without braces are used
// further down as a refused input.
constexpr char16_t kGuidServeur[] = u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}";

// A page factory that only tells which place made it.
class TInstanciateurPageEssai : public TInstanciateurFrameAS {
 public:
  // The factory keeps the entity through its base class and adds only a label, so a test can check
  // both which maker produced a page's factory and which model it was bound to.
  TInstanciateurPageEssai(TEntiteAdministrable* entite, QString nom)
      : TInstanciateurFrameAS(entite), Nom(std::move(nom)) {}
  // No widget is built: the tests compare factories by label and entity and need no frame.
  QWidget* CreerFrame(QWidget*) override { return nullptr; }
  QString Nom;
};

// A page manager of the base file and of the publication, registered by its
// place: it answers what the test sets and records what it is asked.
class TGestionnaireBaseEssai : public TObjetInterfacable, public IEtatBaseChargeeAS, public IMiseEnServiceBaseAS {
 public:
  // The two flags choose which interface the object admits to, independently of what the C++ class
  // inherits. The file manager is made with true, false and the publication manager with false,
  // true.
  TGestionnaireBaseEssai(QStringList* journal, bool fichier, bool publication)
      : TObjetInterfacable(false), FJournal(journal), FFichier(fichier), FPublication(publication) {}
  bool BaseChargee() override { return Chargee; }
  bool EnService() override { return Service; }
  // Both commands write to the journal and leave Service as it was. A test can therefore run the
  // action several times and still be in the state it set up.
  void MettreEnService() override { FJournal->append(u"mettre en service"_qs); }
  void ArreterMiseEnService() override { FJournal->append(u"arreter la mise en service"_qs); }
  bool Chargee = false;
  bool Service = false;

 protected:
  // The class inherits both interfaces, so without the flags each manager would answer for the
  // other's role as well. A query for a disabled interface falls through to the base class, as
  // does a query for anything else. This is what lets a test take the publication manager away and
  // leave the file manager alone in the model.
  bool GetInterface(const TGUID& iid, void** objet) override {
    if (FFichier && RepondreInterfaces<IEtatBaseChargeeAS>(this, iid, objet)) return true;
    if (FPublication && RepondreInterfaces<IMiseEnServiceBaseAS>(this, iid, objet)) return true;
    return TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
  bool FFichier;
  bool FPublication;
};
// Two classes, so that both register on one model.
class TGestionnaireFichierEssai : public TGestionnaireBaseEssai {
 public:
  using TGestionnaireBaseEssai::TGestionnaireBaseEssai;
};
class TGestionnairePublicationEssai : public TGestionnaireBaseEssai {
 public:
  using TGestionnaireBaseEssai::TGestionnaireBaseEssai;
};

// The product model with the login answered by the test and what its
// family fixes in view.
class TModeleVelmoEssai : public TGestionServeurAdministreServeurVelmo {
 public:
  using TGestionServeurAdministreServeurVelmo::TGestionServeurAdministreServeurVelmo;
  // Stands in for the login: it returns the answer chosen by the test and counts the requests. The
  // count tells an action that was refused at login from one that never asked for it.
  bool Deverrouiller() override {
    ++Deverrouillages;
    return Accepter;
  }
  // Gives the tests a view of a member inherited from the product model that they could not read
  // from outside the class.
  bool CreationSuperAdministrateur() const { return FCreationSuperAdministrateur; }
  bool Accepter = true;
  int Deverrouillages = 0;
};

// A delegation provider that tells its protocol.
class TFournisseurEssai : public TObjetInterfacable {
 public:
  // The protocol number is stored so that a lookup can be checked against the number it was made
  // for, for instance that asking for 4 does not return the provider of 2.
  explicit TFournisseurEssai(uint8_t genre) : TObjetInterfacable(true), Genre(genre) {}
  uint8_t Genre;
};

// Every place of the model filled with recording makers for the life of the
// fixture, then emptied again.
class ServeurVelmo : public testing::Test {
 protected:
  // These three services are shared by the models of one test and handed to each through Modele,
  // so the tests can compare the pointers a model reports with the ones kept here.
  ServeurVelmo() {
    FTraitements = Creer<TGestionTraitementDiffere>();
    FConsole = Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                              TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
    FAttente = Creer<TAttenteApplicationSansFenetre>();
  }
  ~ServeurVelmo() override {
    // The makers installed by Remplir capture this fixture by pointer. They have to leave the
    // global places before it is destroyed, or the next model built in the process would call into
    // a dead object. Emptying also gives the following test its starting point: places without
    // makers.
    Vider();
    FTraitements->Vider();
  }

  // Call this before Modele, since the makers run while the model is being constructed. Each maker
  // captures its index by value, because the loop variable is gone by the time the maker runs, and
  // writes that index to the journal. The journal thus shows the real order of the calls, whatever
  // the order of installation.
  void Remplir() {
    for (int32_t i = 0; i < kNombreGestionnairesServeurTremline; ++i) {
      InstallerCreationGestionnaire(static_cast<TypeGestionnaireServeurTremline>(i),
                                    [this, i](TGestionServeurAdministreServeurTremline* m) {
                                      // The session-creation object comes first.
                                      FJournal.append(u"gestionnaire "_qs + QString::number(i) +
                                                      (m->GestionCreationSession() ? QString() : u" sans session"_qs));
                                      // Only two places register a real manager; the others just
                                      // leave their line. The raw pointer kept in the fixture is
                                      // replaced each time a model is built, so it refers to the
                                      // manager of the latest model and is to be used while that
                                      // model is still held.
                                      if (i == gstFichierBase) {
                                        Fichier = Creer<TGestionnaireFichierEssai>(&FJournal, true, false);
                                        m->EnregistrerObjet(Fichier, false, false, true);
                                      } else if (i == gstPublicationServeurTremline) {
                                        Publication = Creer<TGestionnairePublicationEssai>(&FJournal, false, true);
                                        m->EnregistrerObjet(Publication, false, false, true);
                                      } else if (i == gstDelegationsAuthentification) {
                                        // Providers are requested from inside the manager's own
                                        // maker, which shows that the model can already supply
                                        // them at that stage of its construction. Protocol 3 has
                                        // no maker, so the lookup yields null, the cast of null
                                        // stays null and the journal reads "fournisseur 3 aucun".
                                        for (uint8_t genre = 1; genre <= 4; ++genre) {
                                          const IPtr<IInterface> i = m->FournisseurDelegation(genre);
                                          auto* f = dynamic_cast<TFournisseurEssai*>(i.get());
                                          FJournal.append(u"fournisseur "_qs + QString::number(genre) + u" "_qs +
                                                          (f ? QString::number(f->Genre) : u"aucun"_qs));
                                        }
                                      }
                                    });
    }
    // A maker goes into every page place, including the delegation page's index 3. That one is not
    // used: the journal expected below has "page delegation" between page 2 and page 4, because
    // this page is made through its own place with its own parameters.
    for (int32_t i = 0; i < kNombrePagesServeurTremline; ++i) {
      InstallerCreationInstanciateurPage(
          static_cast<TypePageServeurTremline>(i), [this, i](TGestionServeurAdministreServeurTremline* m) {
            FJournal.append(u"page "_qs + QString::number(i));
            return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurPageEssai>(m, u"page "_qs + QString::number(i)));
          });
    }
    InstallerCreationInstanciateurPageDelegation([this](const TypeParametresPageDelegation& p) {
      FJournal.append(u"page delegation"_qs);
      // The parameters are copied to the fixture, as they are available only during this call and
      // are checked once the model is complete.
      FPageDelegation = p;
      return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurPageEssai>(p.Modele, u"delegation"_qs));
    });
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) {
      InstallerCreationFournisseurDelegation(genre, [genre](TGestionServeurAdministreServeurVelmo*) {
        return IPtr<IInterface>(static_cast<IInterface*>(Creer<TFournisseurEssai>(genre)));
      });
    }
  }
  // Installing an empty function clears a place. The method is static because it touches only the
  // global places, and it walks the same ranges as Remplir; a kind of place added there has to be
  // cleared here too.
  static void Vider() {
    for (int32_t i = 0; i < kNombreGestionnairesServeurTremline; ++i)
      InstallerCreationGestionnaire(static_cast<TypeGestionnaireServeurTremline>(i), {});
    for (int32_t i = 0; i < kNombrePagesServeurTremline; ++i)
      InstallerCreationInstanciateurPage(static_cast<TypePageServeurTremline>(i), {});
    InstallerCreationInstanciateurPageDelegation({});
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) InstallerCreationFournisseurDelegation(genre, {});
  }

  // Builds a model on the fixture's services. The icon name, expected program kind and context
  // index are deliberately given values that differ from those checked later: "Autre" must come
  // out as "IconeServeur", and GAI_Client as GAI_ServeurDonnees. With matching inputs the test
  // could not tell a value fixed by the model from one merely passed through.
  IPtr<TModeleVelmoEssai> Modele(bool local, const QString& guid = QString()) {
    TGestionServeurAdministreServeurTremline::TypeParametresServeurTremline p;
    p.Traitements = FTraitements;
    p.InformationApplicationConsole = FConsole;
    p.Attente = FAttente;
    p.Local = local;
    p.GUID = guid;
    // What the family fixes, given otherwise.
    p.NomIcone = u"Autre"_qs;
    p.GenreAttendu = GAI_Client;
    p.IndexContexteExecution = 2;
    return IPtr<TModeleVelmoEssai>(Creer<TModeleVelmoEssai>(p));
  }

  IPtr<TGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FConsole;
  IPtr<IAttente> FAttente;
  QStringList FJournal;
  TGestionnaireFichierEssai* Fichier = nullptr;
  TGestionnairePublicationEssai* Publication = nullptr;
  TypeParametresPageDelegation FPageDelegation;
};

// The managers in their order (the delegation one given the providers of
// 1, 2 and 4, none for 3), then the pages in the table's order, the first
// made current; a remote server has no remote-administration page.
TEST_F(ServeurVelmo, ConstructionOrderAndPageTable) {
  // Declared first so that it is destroyed last, after the models. The tests that build a model
  // with a GUID begin with this object.
  test::TRacinesTemporaires racines;
  Remplir();
  struct Cas {
    bool local;
    int pages;
  };
  for (const Cas c : {Cas{true, 9}, Cas{false, 8}}) {
    SCOPED_TRACE(c.local ? "local" : "distant");
    // The second case builds another model on the same makers; without clearing, its lines would
    // follow those of the first and the comparison would fail.
    FJournal.clear();
    IPtr<TModeleVelmoEssai> modele = Modele(c.local, QString::fromUtf16(kGuidServeur));
    // The lines also prove that the session-creation object exists before the first manager is
    // made, since a maker that found none would have added "sans session" to its line.
    QStringList attendu = {u"gestionnaire 0"_qs,  u"gestionnaire 1"_qs,
                           u"gestionnaire 2"_qs,  u"gestionnaire 3"_qs,
                           u"gestionnaire 4"_qs,  u"gestionnaire 5"_qs,
                           u"gestionnaire 6"_qs,  u"fournisseur 1 1"_qs,
                           u"fournisseur 2 2"_qs, u"fournisseur 3 aucun"_qs,
                           u"fournisseur 4 4"_qs, u"page 0"_qs,
                           u"page 1"_qs,          u"page 2"_qs,
                           u"page delegation"_qs, u"page 4"_qs,
                           u"page 5"_qs,          u"page 6"_qs,
                           u"page 7"_qs};
    if (c.local) attendu.append(u"page 8"_qs);
    EXPECT_EQ(FJournal, attendu);

    // What the family fixes of the concrete model.
    EXPECT_TRUE(modele->CreationSuperAdministrateur());
    EXPECT_EQ(modele->NomIcone(), u"IconeServeur"_qs);
    EXPECT_EQ(modele->NomIcone64(), u"IconeServeur64"_qs);
    EXPECT_EQ(modele->InformationApplicationAttendue()->Genre(), GAI_ServeurDonnees);
    ASSERT_NE(modele->ContexteExecution(), nullptr);
    EXPECT_EQ(modele->ContexteExecution()->Genre(), GCE_Serveur);
    EXPECT_TRUE(modele->Verrouille());
    ASSERT_NE(modele->ActionMiseEnService(), nullptr);
    EXPECT_EQ(modele->GetObjet<TGestionnaireFichierEssai>(), Fichier);

    TCollectionAffichage* pages = modele->CollectionAffichage();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->Nombre(), c.pages);
    // The three lists run parallel to the page index. The remote case reads only their first 8
    // entries, which works because the remote-administration page is the last one; a new page has
    // to be inserted at the same position in each list.
    const QStringList identifiants = {u"UTILISATEURSCONNECTES"_qs,
                                      u"SAUVEGARDEETARCHIVAGE"_qs,
                                      u"PARAMETRESCONNEXION"_qs,
                                      u"DELEGUERAUTHENTIFICATION"_qs,
                                      u"PARAMETRESSECURITE"_qs,
                                      u"EMAILSSERVEUR"_qs,
                                      u"MISEAJOUR"_qs,
                                      u"JOURNALADMIN"_qs,
                                      u"ADMINISTRATIONDISTANCE"_qs};
    const QStringList libelles = {
        u"Utilisateurs connectés"_qs,      u"Sauvegardes et archives"_qs, u"Paramètres de publication"_qs,
        u"Déléguer l'authentification"_qs, u"Paramètres de sécurité"_qs,  u"Paramètres d'envoi des e-mails"_qs,
        u"Mise à jour automatique"_qs,     u"Journal des opérations"_qs,  u"Administration à distance"_qs};
    const QStringList images = {u"ConsoleUtilisateurConnecte"_qs, u"ConsoleSauvegardeArchive"_qs,
                                u"ConsoleParametreConnexion"_qs,  u"ConsoleDeleguerAuthentification"_qs,
                                u"ConsoleParametreSecurite"_qs,   u"ConsoleJournal"_qs,
                                u"ConsoleMiseAJour"_qs,           u"ConsoleJournal"_qs,
                                u"ConsoleServeurDistant"_qs};
    for (int32_t i = 0; i < pages->Nombre(); ++i) {
      auto* page = dynamic_cast<TOngletAS*>(pages->GetItemFromIndex(i));
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->Identifiant(), identifiants[i]);
      EXPECT_EQ(page->Libelle(), libelles[i]);
      EXPECT_EQ(page->NomImages(), images[i]);
      auto* instanciateur = dynamic_cast<TInstanciateurPageEssai*>(page->Instanciateur());
      ASSERT_NE(instanciateur, nullptr);
      // Index 3 must carry the factory of the delegation place, while each other index carries the
      // one of its own page place.
      EXPECT_EQ(instanciateur->Nom,
                i == pstDeleguerAuthentification ? u"delegation"_qs : u"page "_qs + QString::number(i));
      EXPECT_EQ(instanciateur->Entite(), modele.get());
    }
    EXPECT_EQ(pages->ObjetAffichageCourant(), pages->GetItemFromIndex(0));

    // The delegation page's factory is made with the model's services, the
    // two login modes and the explanation.
    EXPECT_EQ(FPageDelegation.Modele, modele.get());
    EXPECT_EQ(FPageDelegation.Attente, FAttente.get());
    EXPECT_EQ(FPageDelegation.ModesLogin, (std::vector<TypeModeDeLogin>{TypeModeDeLogin::ML_ModeAdministratif,
                                                                        TypeModeDeLogin::ML_ModeEnseignant}));
    EXPECT_EQ(FPageDelegation.Options, 0);
    EXPECT_EQ(FPageDelegation.Explication,
              u"Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion."_qs);
  }
}

// Empty places: no manager, no provider, pages without factory (they show
// their caption); the base state is 0 and the action disabled.
TEST_F(ServeurVelmo, EmptyPlacesLeaveCaptionsOnly) {
  // Remplir is not called here, so the model is built with the places empty. The nine pages of a
  // local server still exist, because the page table belongs to the model and a missing maker only
  // leaves a page without a factory.
  IPtr<TModeleVelmoEssai> modele = Modele(true);
  TCollectionAffichage* pages = modele->CollectionAffichage();
  ASSERT_EQ(pages->Nombre(), 9);
  for (int32_t i = 0; i < pages->Nombre(); ++i) {
    auto* page = dynamic_cast<TOngletAS*>(pages->GetItemFromIndex(i));
    EXPECT_EQ(page->Instanciateur(), nullptr);
    EXPECT_FALSE(page->Libelle().isEmpty());
  }
  EXPECT_EQ(pages->ObjetAffichageCourant(), pages->GetItemFromIndex(0));
  // The range goes past both ends of the protocol numbers on purpose: looking up 0, 3 or 5 gives
  // null and does not throw. Installing a maker is stricter, and the last line of this test
  // expects an exception for 3 even with an empty function.
  for (uint8_t genre = 0; genre <= 5; ++genre) EXPECT_EQ(modele->FournisseurDelegation(genre), nullptr);
  EXPECT_EQ(modele->EtatBase(), ebsAucuneBase);
  EXPECT_EQ(modele->EtatServeurConnecte(), esaArrete);
  // Caption and enabled state are refreshed by this call, so it has to come before they are read.
  modele->ActionMiseEnService()->MettreAJour();
  EXPECT_EQ(modele->ActionMiseEnService()->Caption(), u"Mettre en service"_qs);
  EXPECT_FALSE(modele->ActionMiseEnService()->Active());
  // Enabled by hand, it still finds no publication manager: nothing, not even a login.
  modele->ActionMiseEnService()->SetActive(true);
  modele->ActionMiseEnService()->Executer();
  EXPECT_EQ(modele->Deverrouillages, 0);
  EXPECT_THROW(InstallerCreationFournisseurDelegation(3, {}), EArgumentException);
}

// The base state from the two managers, the connected state, and the
// action's caption, state and effect after the login.
TEST_F(ServeurVelmo, BaseStateAndPutIntoServiceAction) {
  Remplir();
  struct Cas {
    const char* nom;
    bool chargee;
    bool service;
    bool sansPublication;
    uint8_t etatBase;
    uint8_t etatConnecte;
    const char16_t* libelle;
    bool active;
    const char16_t* effet;
  };
  // A loaded base is the first condition: with the service flag set but no base, the state stays 0
  // and the action disabled. With a base, the publication manager decides between 1 and 2. The
  // last row has the service flag set but no manager to report it, so the state is 1; the action
  // is enabled and yet has no effect.
  const Cas table[] = {
      {"aucune base", false, false, false, 0, 2, u"Mettre en service", false, nullptr},
      {"base chargee", true, false, false, 1, 2, u"Mettre en service", true, u"mettre en service"},
      {"en service", true, true, false, 2, 3, u"Arrêter la mise en service", true, u"arreter la mise en service"},
      {"service sans base", false, true, false, 0, 2, u"Mettre en service", false, nullptr},
      {"sans publication", true, true, true, 1, 2, u"Mettre en service", true, nullptr},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    // The emptied place is not refilled during the test, so a row that removes the publication
    // manager has to stay after the rows that need it.
    if (c.sansPublication) InstallerCreationGestionnaire(gstPublicationServeurTremline, {});
    IPtr<TModeleVelmoEssai> modele = Modele(false);
    // The managers are set after the model is built, and the states must follow: the model asks
    // them when it is queried. In the row without publication manager the fixture's pointer still
    // belongs to an earlier model, which is why it is left alone.
    Fichier->Chargee = c.chargee;
    if (!c.sansPublication) Publication->Service = c.service;
    EXPECT_EQ(modele->EtatBase(), c.etatBase);
    EXPECT_EQ(modele->EtatServeurConnecte(), c.etatConnecte);
    TAction* action = modele->ActionMiseEnService();
    action->MettreAJour();
    EXPECT_EQ(action->Caption(), QString::fromUtf16(c.libelle));
    EXPECT_EQ(action->Active(), c.active);
    // The refused login comes first and must leave the journal empty; the accepted one must then
    // give exactly the row's effect. Clearing inside the loop also discards the lines written
    // while the model was being constructed.
    for (const bool accepter : {false, true}) {
      FJournal.clear();
      modele->Accepter = accepter;
      action->Executer();
      const QStringList effet = accepter && c.effet ? QStringList{QString::fromUtf16(c.effet)} : QStringList();
      EXPECT_EQ(FJournal, effet) << accepter;
    }
  }
}

// A login told to the model's subscribers makes the session through the
// session-creation object, with the family's session services: an ordinary
// administrator gets the rights 15, the administrator of the first
// connection 24.
TEST_F(ServeurVelmo, ALoginMakesTheSessionWithTheAdministratorsRights) {
  IPtr<TModeleVelmoEssai> modele = Modele(false);
  // The session-creation object is present although no place was filled: the model brings it
  // itself.
  ASSERT_NE(modele->GestionCreationSession(), nullptr);
  EXPECT_EQ(modele->GestionCreationSession()->Modele(), modele.get());
  struct Cas {
    uint32_t utilisateur;
    int32_t droits;
  };
  int n = 0;
  for (const Cas c :
       {Cas{12, kDroitsSuperAdministrateur}, Cas{kIdentAdminPremiereConnexion, kDroitsAdminPremiereConnexion}}) {
    TGUID jeton;
    // Each login gets its own token, 1 then 2, so the second lookup cannot be satisfied by the
    // session of the first. The rights are asked for without a token, and after the second login
    // they must be those of the second user, not 15 again.
    jeton.D1 = static_cast<uint32_t>(++n);
    InvocateurDe<IAbonneEvenementLoginServeurAdministre>(modele->AbonnesLogin())
        ->SurReussiteLogin(TypeLoginChiffre(), jeton, c.utilisateur);
    ASSERT_NE(modele->GestionSessions()->GetSession(jeton), nullptr) << c.utilisateur;
    IPtr<IDroitAdministrationServeur> droits;
    ASSERT_TRUE(modele->TryGetDroits(droits)) << c.utilisateur;
    EXPECT_EQ(dynamic_cast<TDroitAdministrationServeur*>(droits.get())->Droits(), c.droits);
  }
}

// The two page options, the wrappers in their order and the captions of
// the system service's action.
TEST_F(ServeurVelmo, OptionsWrappersAndServiceCaptions) {
  IPtr<TModeleVelmoEssai> modele = Modele(false);
  EXPECT_EQ(modele->OptionsPageSauvegarde(), 25);
  EXPECT_EQ(modele->OptionsPageSecurite(), 8);
  std::unique_ptr<TGestionOptionsDynamiques> options(modele->CreerGestionOptionsDynamiques());
  ASSERT_EQ(options->GestionServeurAdministre(), modele.get());
  const TypeWrappersOptionsDynamiques& w = options->OptionsWrapper();
  // The size is asserted before the entries are indexed. The order matters as much as the
  // presence: each cast accepts one wrapper type at one position.
  ASSERT_EQ(w.size(), 6u);
  EXPECT_NE(dynamic_cast<TOptionsWrapperLibrairiesAS*>(w[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperCommunProduitsAS*>(w[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperCommunProduitsFichiersInternetAS*>(w[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperTremlineAS*>(w[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperServeurTremlineAS*>(w[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperVelmoAS*>(w[5].get()), nullptr);
  EXPECT_EQ(modele->TexteActionServiceWindows(0), u"Installer le service système du serveur"_qs);
  EXPECT_EQ(modele->TexteActionServiceWindows(1), u"Démarrer le service système du serveur"_qs);
  EXPECT_EQ(modele->TexteActionServiceWindows(2), u"Arrêter le service système du serveur"_qs);
  // A number beyond the three known actions gives an empty text and no exception.
  EXPECT_EQ(modele->TexteActionServiceWindows(3), QString());
}

// The old CRC-32 computed apart: zlib's register started at all ones and
// inverted at the end gives, started at zero and not inverted, its complement.
uint32_t Crc32AncienZlib(const QString& texte) {
  // The text is hashed as UTF-16 with the low byte first, written out by hand so that the result
  // does not depend on the host's byte order. For "abc" the bytes are 61 00 62 00 63 00.
  QByteArray octets;
  for (const QChar c : texte) {
    octets.append(static_cast<char>(c.unicode() & 0xFF));
    octets.append(static_cast<char>(c.unicode() >> 8));
  }
  // zlib inverts the value it is given before starting and inverts the register again before
  // returning. Passing all ones therefore starts the register at zero, and the outer complement
  // cancels the final inversion.
  return ~static_cast<uint32_t>(
      crc32(0xFFFFFFFFul, reinterpret_cast<const Bytef*>(octets.constData()), static_cast<uInt>(octets.size())));
}

TEST_F(ServeurVelmo, ServiceNamesFromTheGuidAndItsCrc) {
  // Pins the helper to a known value before it is used to compute the expected names; otherwise an
  // error in it would look like an error in the names.
  ASSERT_EQ(Crc32AncienZlib(u"abc"_qs), 0x1C57DB13u);
  const IPtr<IParametresServicesNT> reference =
      CreerParametresServiceVelmo(FConsole.get(), QString::fromUtf16(kGuidServeur), u"/opt/serveur"_qs);
  // The product version's two numbers, as the parameters put them.
  const QString version = reference->GetIdentifiant().mid(12, reference->GetIdentifiant().indexOf(u"Service"_qs) - 12);
  ASSERT_FALSE(version.isEmpty());
  // The CRC is taken over the text exactly as given. The lower-case GUID shows that neither the
  // checksum nor the command line first converts it to upper case.
  for (const QString& guid :
       {QString::fromUtf16(kGuidServeur), u"{00000000-0000-0000-0000-000000000000}"_qs,
        u"{a1b2c3d4-e5f6-0718-293a-4b5c6d7e8f90}"_qs, u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"_qs}) {
    SCOPED_TRACE(guid.toStdString());
    const QString crc = QString::number(Crc32AncienZlib(guid), 16).toUpper();
    const IPtr<IParametresServicesNT> p = CreerParametresServiceVelmo(FConsole.get(), guid, u"/opt/serveur"_qs);
    EXPECT_EQ(p->GetIdentifiant(), u"ServeurVelmo"_qs + version + u"Service"_qs + crc);
    EXPECT_EQ(p->GetTitre(), u"Velmo Serveur "_qs + version + u" ("_qs + crc + u")"_qs);
    EXPECT_EQ(p->GetDescription(), u"Service du Serveur Velmo"_qs);
    EXPECT_EQ(p->GetExecutable(), u"/opt/serveur"_qs);
    EXPECT_EQ(p->GetParametresLigneDeCommande(), u" -Serveur \""_qs + guid + u"\""_qs);
  }
  // Only a GUID names a service.
  for (const QString& guid :
       {QString(), u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_qs, u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\" -x"_qs,
        u"{6F9619FF}"_qs, u"../../{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_qs}) {
    EXPECT_THROW(CreerParametresServiceVelmo(FConsole.get(), guid, u"/opt/serveur"_qs), EArgumentException)
        << guid.toStdString();
  }
  // The suffix: upper-case digits without leading zeros, bracketed after one space.
  EXPECT_EQ(SuffixeServiceVelmo(0x1C57DB13u), u" (1C57DB13)"_qs);
  // The CRC is not padded: 0x0000ABCD gives four digits, and zero still gives one digit rather
  // than empty brackets. An instance name goes before the bracket, with a space on each side.
  EXPECT_EQ(SuffixeServiceVelmo(0x0000ABCDu), u" (ABCD)"_qs);
  EXPECT_EQ(SuffixeServiceVelmo(0), u" (0)"_qs);
  EXPECT_EQ(SuffixeServiceVelmo(0xFFFFFFFFu, u"B"_qs), u" B (FFFFFFFF)"_qs);
  const IPtr<IParametresServicesNT> instance =
      CreerParametresServiceVelmo(FConsole.get(), QString::fromUtf16(kGuidServeur), u"/opt/serveur"_qs, u"B"_qs);
  EXPECT_EQ(instance->GetDescription(), u"Service du Serveur Velmo (B)"_qs);
}

// The model's parameters come from its context's GUID and its program; a
// model without GUID names none.
TEST_F(ServeurVelmo, TheModelsServiceParameters) {
  test::TRacinesTemporaires racines;
  IPtr<TModeleVelmoEssai> modele = Modele(true, QString::fromUtf16(kGuidServeur));
  // The path must be set before the parameters are created, as it becomes the service's
  // executable.
  modele->SetCheminCompletExe(u"/opt/velmo/serveur"_qs);
  const IPtr<IParametresServicesNT> p = modele->CreerParametresServiceWindows();
  // The expected value is built from the model's own program information and not from the
  // console's, since that is the program whose version goes into the service name.
  const IPtr<IParametresServicesNT> attendu = CreerParametresServiceVelmo(
      modele->InformationApplication(), QString::fromUtf16(kGuidServeur), u"/opt/velmo/serveur"_qs);
  EXPECT_EQ(p->GetIdentifiant(), attendu->GetIdentifiant());
  EXPECT_EQ(p->GetExecutable(), u"/opt/velmo/serveur"_qs);
  EXPECT_THROW(Modele(false)->CreerParametresServiceWindows(), EArgumentException);
}

// The factory makes the product model under the registry's console lock,
// with the values it holds; the update client only for a remote server.
TEST_F(ServeurVelmo, TheFactoryMakesTheProductModel) {
  test::TRacinesTemporaires racines;
  TDictionnaireExtensions registre;
  const IPtr<test::TVerrouillageAdminEssai> verrou = Creer<test::TVerrouillageAdminEssai>();
  // The lock has to be in the registry before Instancier is called, because the new model must
  // already hold it. The registry is passed to the factory by address and declared before it, so
  // it is destroyed after it.
  registre.AjouterExtension(IVerrouillageAdministrationAuthentification::IID, verrou);
  const IPtr<TInstanciateurGestionServeurAdministreServeurVelmo> fabrique =
      Creer<TInstanciateurGestionServeurAdministreServeurVelmo>(nullptr, FAttente.get(), TDocumentDom(), nullptr,
                                                                nullptr, FTraitements.get(), FConsole.get(), nullptr,
                                                                &registre);
  const IPtr<TGestionServeurAdministreSignale> modele = fabrique->Instancier(nullptr, QString::fromUtf16(kGuidServeur));
  auto* velmo = dynamic_cast<TGestionServeurAdministreServeurVelmo*>(modele.get());
  ASSERT_NE(velmo, nullptr);
  EXPECT_EQ(velmo->VerrouillageAdmin(), verrou.get());
  EXPECT_EQ(velmo->GUID(), QString::fromUtf16(kGuidServeur));
  EXPECT_EQ(velmo->AttentePages(), FAttente.get());
  EXPECT_EQ(velmo->GestionTraitementDiffere(), FTraitements.get());
  EXPECT_EQ(velmo->InformationApplicationConsole(), FConsole.get());
  // Eight pages, as for the remote case of the page table test: the factory's model has no
  // remote-administration page.
  EXPECT_EQ(velmo->CollectionAffichage()->Nombre(), 8);
  EXPECT_TRUE(velmo->Verrouille());
  registre.SupprimerExtension(IVerrouillageAdministrationAuthentification::IID);
}

}  // namespace
}  // namespace orvane
