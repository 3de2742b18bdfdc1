#include "console/ecrans/application_admin_serveur_velmo.h"

#include "application/identite/document_information.h"
#include "application/skin/gestion_cache_images.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/messages/monsieur_fiche.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "application/services/services_diagnostics.h"
#include "communication/interlocuteurs/curseur_ecran.h"
#include "console/creations_services_console.h"
#include "console/ecrans/dialogues_authentification_ecran.h"
#include "console/ecrans/forme_principale_admin_serveur.h"
#include "console/enregistrements_console.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/options_dynamiques/options_dynamiques.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "ui/forms/dialogues/a_propos.h"
#include "ui/forms/orthographe/dialogue_correcteur.h"
#include "ui/forms/fiches/gestion_hints.h"
#include "foundation/systeme/instances_application.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/ligne_de_commande.h"
#include "platform/systeme/lancement_processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/client_svc_maj_essai.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/sessions_clients_http_essai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// The options editor as its maker gives it.
class TEditeurOptionsEssai : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  TEditeurOptionsEssai() : TObjetInterfacable(true) {}
  bool Editer(const QString&, const TypeListeWrappers&, ICommandesFichiersOptions*) override { return false; }
  void AfficherOptionsLocales(const QString&, std::vector<std::unique_ptr<TOptionsWrapper>>) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The console as it starts, its windows replaced by a look at what is
// registered while it runs.
class TConsoleEssai : public TApplicationAdminServeurVelmo {
 public:
  using TApplicationAdminServeurVelmo::TApplicationAdminServeurVelmo;
  bool EditeurListe = false;
  bool Dialogues = false;

 protected:
  void Demarrer() override {
    IPtr<IEditeurOptionsDynamiques> editeur;
    EditeurListe = TSingletonDictionnaireExtensions::TryGetExtension(editeur) &&
                   dynamic_cast<TEditeurOptionsEssai*>(editeur.get()) != nullptr;
    IPtr<IDialoguesAuthentification> dialogues;
    Dialogues = TSingletonDictionnaireExtensions::TryGetExtension(dialogues) &&
                dynamic_cast<TDialoguesAuthentification*>(dialogues.get()) != nullptr;
    Terminer();
  }
};

// The options exchange finds the installed maker's editor while the console
// runs; it is gone once the console has stopped; without a maker, none.
TEST(ApplicationAdminServeur, EditeurOptionsDynamiquesEnregistre) {
  test::TRacinesTemporaires racines;
  IPtr<test::TInformationApplicationTemoin> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  identite->SetGenre(GAI_AdminServeurDonnees);
  const TCreationEditeurOptionsDynamiques avant = InstallerCreationEditeurOptionsDynamiques(nullptr);
  for (const bool avecCreation : {false, true}) {
    SCOPED_TRACE(avecCreation);
    if (avecCreation)
      InstallerCreationEditeurOptionsDynamiques(
          [] { return IPtr<IEditeurOptionsDynamiques>(Creer<TEditeurOptionsEssai>()); });
    {
      TConsoleEssai console(identite.get(), {});
      console.Execute();
      EXPECT_FALSE(console.EchecSignale());
      EXPECT_EQ(console.EditeurListe, avecCreation);
      EXPECT_TRUE(console.Dialogues);
    }
    IPtr<IEditeurOptionsDynamiques> editeur;
    EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetExtension(editeur));
    IPtr<IDialoguesAuthentification> dialogues;
    EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetExtension(dialogues));
  }
  InstallerCreationEditeurOptionsDynamiques(avant);
}

// A service of a folder above the console, as its maker gives it.
template <class... I>
class TServiceEssai : public TObjetInterfacable, public I... {
 public:
  TServiceEssai() : TObjetInterfacable(true) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<I...>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The store as its maker gives it; the console only hands it the sending
// manager and takes it back.
class TStockageEssai : public TServiceEssai<IStockageParametresInternet> {
 public:
  void SetGestionnaireMethodeEnvoi(IGestionnaireMethodeEnvoiEMail* gestionnaire) override {
    Historique.push_back(gestionnaire != nullptr);
    FGestionnaire = gestionnaire;
  }
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoi() override { return FGestionnaire; }
  TypeParametresEmail GetParametresEmail() override { throw Exception(u"inattendu"_qs); }
  TypeParametresSmtp GetParametresSmtp() override { throw Exception(u"inattendu"_qs); }
  void SetParametresSmtp(const TypeParametresSmtp&) override { throw Exception(u"inattendu"_qs); }
  TypeInfoExpediteurSmtp GetInfoExpediteur() override { throw Exception(u"inattendu"_qs); }
  TypeComptesExpediteur GetComptesExpediteur() override { throw Exception(u"inattendu"_qs); }
  void SetComptesExpediteur(const TypeComptesExpediteur&) override { throw Exception(u"inattendu"_qs); }
  TypeConfigSmtp GetConfigSmtp() override { throw Exception(u"inattendu"_qs); }
  void SetConfigSmtp(const TypeConfigSmtp&) override { throw Exception(u"inattendu"_qs); }
  int32_t GetNumeroVersionConfigSmtp() override { return 0; }
  uint8_t GetEtatMajJetonsOAuth() override { return 0; }
  void SetStrategieComptesExpediteur(IStrategieComptesExpediteur*) override { throw Exception(u"inattendu"_qs); }
  void SetStrategieConfigSmtp(IStrategieConfigSmtp*) override { throw Exception(u"inattendu"_qs); }
  uint8_t GetOptionsStockage() override { return 0; }
  void SetObservateurComptesExpediteur(IObservateurComptesExpediteur*) override { throw Exception(u"inattendu"_qs); }
  IPtr<IEditeurParametresEMails> GetEditeurParametres() override { return nullptr; }
  void SetEditeurParametres(IEditeurParametresEMails*) override { throw Exception(u"inattendu"_qs); }
  IPtr<IInterface> GetContexteEdition() override { return nullptr; }
  void SetContexteEdition(IInterface*) override { throw Exception(u"inattendu"_qs); }
  uint8_t MettreAJourJetonsOAuth(bool) override { throw Exception(u"inattendu"_qs); }
  // Handed (true) or taken back (false), in order.
  std::vector<bool> Historique;

 private:
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
};

// The sending manager as its maker gives it; the console only hands it to
// the store and never asks it for the components of a sending.
class TGestionnaireEnvoiEssai : public TServiceEssai<IGestionnaireMethodeEnvoiEMail> {
 public:
  IPtr<IMethodeEnvoiEMail> GetMethodeEnvoi(const TypeParametresSmtp&) override { throw Exception(u"inattendu"_qs); }
  IPtr<IConvertisseurEMail> GetConvertisseur(const TypeParametresSmtp&) override { throw Exception(u"inattendu"_qs); }
  IPtr<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp&) override { throw Exception(u"inattendu"_qs); }
  void AjouterConstructeur(IConstructeurMethodeEnvoiEMail*) override { throw Exception(u"inattendu"_qs); }
};

// The error-report manager as its maker gives it; the console only registers it.
class TGestionRapportErreurEssai : public TServiceEssai<IGestionRapportErreur> {
 public:
  void TraiterException(TObject*, const std::exception&) override { throw Exception(u"inattendu"_qs); }
  void AbonnerFournisseur(IFournisseurInformationsRapportErreur*) override { throw Exception(u"inattendu"_qs); }
  void DesabonnerFournisseur(IFournisseurInformationsRapportErreur*) override { throw Exception(u"inattendu"_qs); }
};

// The developer menu of the diagnostics, hidden.
class TMenuOrvaneEssai : public TServiceEssai<IMenuOrvane> {
 public:
  bool Configurer(QMenu*) override { return false; }
};

// The names of the console's interfaces, for the registry's journal.
QString NomInterface(const QString& entree) {
  static const std::map<QString, QString> noms = {
      {IEditeurOptionsDynamiques::IID.ToString(), u"IEditeurOptionsDynamiques"_qs},
      {IDialoguesAuthentification::IID.ToString(), u"IDialoguesAuthentification"_qs},
      {IGestionTraitementDiffere::IID.ToString(), u"IGestionTraitementDiffere"_qs},
      {IGestionCacheImages::IID.ToString(), u"IGestionCacheImages"_qs},
      {IFabriqueProgression::IID.ToString(), u"IFabriqueProgression"_qs},
      {IFabriqueProgressionAsync::IID.ToString(), u"IFabriqueProgressionAsync"_qs},
      {ISessionsClientsHttp::IID.ToString(), u"ISessionsClientsHttp"_qs},
      {IStockageParametresInternet::IID.ToString(), u"IStockageParametresInternet"_qs},
      {IListeServeursAdministresADistance::IID.ToString(), u"IListeServeursAdministresADistance"_qs},
      {IMonsieurFiche::IID.ToString(), u"IMonsieurFiche"_qs},
      {IClientSvcMaj::IID.ToString(), u"IClientSvcMaj"_qs},
      {IClientSvcMajSecondaire::IID.ToString(), u"IClientSvcMajSecondaire"_qs},
      {IGestionServeursAdministres::IID.ToString(), u"IGestionServeursAdministres"_qs},
      {IGestionInstancesApplication::IID.ToString(), u"IGestionInstancesApplication"_qs},
      {IVerrouillageAdministrationAuthentification::IID.ToString(), u"IVerrouillageAdministrationAuthentification"_qs},
      {IGestionRapportErreur::IID.ToString(), u"IGestionRapportErreur"_qs},
      {IMenuOrvane::IID.ToString(), u"IMenuOrvane"_qs},
      {IFabriqueGUIChoix::IID.ToString(), u"IFabriqueGUIChoix"_qs},
  };
  const auto it = noms.find(entree.mid(1));
  return it == noms.end() ? QString() : entree.left(1) + it->second;
}

// The registry of a test: the journal of registrations, and an exception
// raised by the n-th registration once armed.
class TDictionnaireEssai : public test::TDictionnaireEnregistreur {
 public:
  void AjouterExtension(const TGUID& guid, const TReferenceInterface& extension) override {
    if (Armee && Compteur++ == Lever) throw Exception(u"Échec injecté"_qs);
    test::TDictionnaireEnregistreur::AjouterExtension(guid, extension);
  }
  void SupprimerExtension(const TGUID& guid) override {
    if (RetraitRefuse && guid == *RetraitRefuse) throw Exception(u"Retrait refusé"_qs);
    test::TDictionnaireEnregistreur::SupprimerExtension(guid);
  }
  // The console's own entries of the journal.
  QStringList JournalConsole() const {
    QStringList console;
    for (const QString& e : Journal) {
      const QString nom = NomInterface(e);
      if (!nom.isEmpty()) console.append(nom);
    }
    return console;
  }

  bool Armee = false;
  int Lever = -1;
  int Compteur = 0;
  // A removal that raises.
  std::optional<TGUID> RetraitRefuse;
};

// What the console showed of itself while it ran.
struct TypeObservation {
  bool Demarree = false;
  bool Fenetre = false;
  // The program's hint manager was installed while the console ran.
  bool Hints = false;
  bool ADistance = false;
  QString NomInstances;
  TypePersonnalisationAffichage Affichage;
  int32_t NombreMaximumServeurs = 0;
  bool Instanciateur = false;
  bool InstanciateurBandeau = false;
  IPtr<TEntiteAdministrable> Entite;
  bool BandeauListe = false;
  TJeuxCouleurs JeuCourant;
  TJeuxCouleurs JeuCle0;
  // The information document that the manager of servers hands to its connections.
  TDocumentDom Document;
  // The levels of the settings stores in the frame's list.
  bool ParametresConsole = false;
  bool ParametresPartages = false;
  // The correction dialog's factory and the spell-checking switch while it ran.
  bool Correcteur = false;
  // The override cursor's shapes along two nested waits for a server and one end too many.
  std::vector<int32_t> CurseursAttente;
};

// The whole console on the test's registry, its messages recorded.
class TConsoleObservee : public TApplicationAdminServeurVelmo {
 public:
  TConsoleObservee(IInformationApplication* identite, TDictionnaireExtensions* dictionnaire)
      : TApplicationAdminServeurVelmo(identite, {49300, 49400, 49500, 49600}, dictionnaire) {}

  IPtr<test::TMessagesEnregistres> Messages = Creer<test::TMessagesEnregistres>();
  TypeObservation Vu;
  // The remote-list banner's about action.
  std::function<void()> APropos;
  bool EchecDemarrage = false;

 protected:
  IPtr<IGestionMessageSimple> CreerGestionMessageSimple() override { return Messages; }
  // The main window shown, then the loop ended at once.
  void Demarrer() override {
    TApplicationAdminServeurVelmo::Demarrer();
    Vu.Fenetre = FormePrincipale() && FormePrincipale()->isVisible();
    Vu.Hints = THintManager::Instance() != nullptr;
    for (const int32_t curseur : {kCurseurSablier, kCurseurSablier, kCurseurDefaut, kCurseurDefaut, kCurseurDefaut}) {
      DefinirCurseurEcran(curseur);
      const QCursor* forme = QApplication::overrideCursor();
      Vu.CurseursAttente.push_back(forme ? int32_t(forme->shape()) : -1);
    }
    Terminer();
  }
  TypePersonnalisationInstanciateurServeurs PersonnaliserInstanciateursServeurs(ISessionsClientsHttp* http,
                                                                                IAttente* attente,
                                                                                bool modeDistant) override {
    Vu.Demarree = true;
    const TypePersonnalisationInstanciateurServeurs p =
        TApplicationAdminServeurVelmo::PersonnaliserInstanciateursServeurs(http, attente, modeDistant);
    const auto* bandeau =
        dynamic_cast<TInstanciateurFrameBandeauListeServeursADistance*>(p.InstanciateurFrameBandeau.get());
    Vu.BandeauListe = bandeau != nullptr;
    if (bandeau) APropos = bandeau->ActionAPropos();
    if (EchecDemarrage) throw Exception(u"Démarrage impossible"_qs);
    return p;
  }
  void Arreter() override {
    Vu.ADistance = ADistance();
    Vu.NomInstances = GestionInstancesApplication()->GetNom();
    Vu.Affichage = PersonnalisationAffichage();
    Vu.NombreMaximumServeurs = PersonnalisationInstanciationServeursAdministres().NombreMaximumServeurs;
    Vu.Instanciateur = PersonnalisationInstanciationServeursAdministres().Instanciateur != nullptr;
    Vu.InstanciateurBandeau = PersonnalisationInstanciationServeursAdministres().InstanciateurFrameBandeau != nullptr;
    Vu.Entite = GestionServeursAdministres()->EntiteListeServeursADistance();
    Vu.JeuCourant = GestionSkin()->GetJeuCouleursCourant();
    Vu.Correcteur = InstanciateurCorrecteur != nullptr && CorrectionOrthographiqueActive;
    Vu.JeuCle0 = GestionSkin()->GetJeuCouleursDeCle(0);
    const IPtr<IListePersistanceParametresApplicatif> persistances =
        GetExtension<IListePersistanceParametresApplicatif>();
    Vu.ParametresConsole = persistances->Get(NDS_Application) != nullptr;
    Vu.ParametresPartages = persistances->Get(NDS_AppliVersionnee) != nullptr;
    if (const auto* gestion = dynamic_cast<TGestionServeursAdministres*>(GestionServeursAdministres().get()))
      Vu.Document = gestion->Parametres().DocumentInformation;
    TApplicationAdminServeurVelmo::Arreter();
    // Emptied by the stop.
    EXPECT_EQ(PersonnalisationAffichage().NomImageProduit, QString());
    EXPECT_EQ(GestionServeursAdministres()->EntiteListeServeursADistance(), nullptr);
  }
};

enum class TypeMode { Local, ListeDistante, MonoServeur };

class ApplicationAdminServeurVelmo : public testing::Test {
 protected:
  void SetUp() override {
    identite_->SetGenre(GAI_AdminServeurDonnees);
    TypeCreationsServicesConsole creations;
    creations.StrategieEnvoiAssistance = [this](int32_t valeur) { strategie_ = valeur; };
    creations.SessionsClientsHttp = [](IInformationApplication*, IDossierSpecial*, bool) {
      return IPtr<ISessionsClientsHttp>(Creer<test::TSessionsClientsHttpEssai>());
    };
    creations.StockageParametresInternet = [this](ISessionsClientsHttp* http, IInformationApplication*, IAttente*,
                                                  IDossierSpecial*, IListePersistanceParametresApplicatif*) {
      EXPECT_NE(http, nullptr);
      stockage_ = Creer<TStockageEssai>();
      return IPtr<IStockageParametresInternet>(stockage_);
    };
    creations.ClientSvcMaj = [](IInformationApplication*, IAttente*, IPersistanceParametresApplicatif* partages,
                                ISessionsClientsHttp*) {
      EXPECT_EQ(partages->Niveau(), NDS_AppliVersionnee);
      return IPtr<IClientSvcMajSecondaire>(Creer<test::TClientSvcMajEssai>());
    };
    creations.GestionRapportErreur = [] { return IPtr<IGestionRapportErreur>(Creer<TGestionRapportErreurEssai>()); };
    creations.GestionnaireEnvoiEMail = [](IAttente*) {
      return IPtr<IGestionnaireMethodeEnvoiEMail>(Creer<TGestionnaireEnvoiEssai>());
    };
    anciennes_ = InstallerCreationsServicesConsole(std::move(creations));
    TypeCreationsDiagnostics diagnostics;
    diagnostics.MenuOrvane = [] { return IPtr<IMenuOrvane>(Creer<TMenuOrvaneEssai>()); };
    diagnosticsAnciens_ = InstallerCreationsDiagnostics(std::move(diagnostics));
    editeurAncien_ = InstallerCreationEditeurOptionsDynamiques(
        [] { return IPtr<IEditeurOptionsDynamiques>(Creer<TEditeurOptionsEssai>()); });
  }
  void TearDown() override {
    InstallerCreationEditeurOptionsDynamiques(std::move(editeurAncien_));
    InstallerCreationsDiagnostics(std::move(diagnosticsAnciens_));
    InstallerCreationsServicesConsole(std::move(anciennes_));
    TLigneDeCommande::RemplacerParametres(std::nullopt);
  }

  // Puts the console in the mode: the remote list switched on in the
  // console's own settings file, or a server on the command line.
  void Preparer(TDictionnaireEssai& dictionnaire, TypeMode mode, const QStringList& arguments = {}) {
    TLigneDeCommande::RemplacerParametres(QStringList{u"AdminServeur"_qs} + arguments);
    if (mode == TypeMode::MonoServeur)
      TLigneDeCommande::RemplacerParametres(QStringList{u"AdminServeur"_qs, u"-AdminDistance"_qs, u"-AdresseServeur"_qs,
                                                        u"127.0.0.1"_qs, u"-PortServeur"_qs, u"8191"_qs});
    if (mode != TypeMode::ListeDistante) return;
    // The data folders registered beforehand, so that the file is where the console reads it.
    const IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(
        identite_.get(), nullptr, IPtr<ISurchargeRepertoiresWindows>(Creer<TSurchargeRepertoireWindows>()).get());
    dictionnaire.AjouterExtension(IDossierSpecial::IID, dossiers);
    IPtr<IPersistanceParametresApplicatif> fichier = Creer<TPersistanceParametresApplicatif>(dossiers.get(), nullptr);
    TNoeudDom section = fichier->Section(QString::fromUtf16(kSectionListeServeursADistance), 0, true);
    TNoeudDom actif = section.appendChild(fichier->Document().createElement(u"ACTIVE"_qs));
    actif.appendChild(fichier->Document().createTextNode(u"true"_qs));
    ASSERT_TRUE(fichier->Sauver());
  }

  test::TRacinesTemporaires racines_;
  IPtr<test::TInformationApplicationTemoin> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  TypeCreationsServicesConsole anciennes_;
  TypeCreationsDiagnostics diagnosticsAnciens_;
  TCreationEditeurOptionsDynamiques editeurAncien_;
  int32_t strategie_ = 0;
  IPtr<TStockageEssai> stockage_;
};

// In each mode the console registers its services in one order, removes
// them in the reverse order, and works in the mode the command line and the
// remote list give.
TEST_F(ApplicationAdminServeurVelmo, OrdreDesEnregistrementsSelonLeMode) {
  const QStringList debut = {u"+IEditeurOptionsDynamiques"_qs,
                             u"+IDialoguesAuthentification"_qs,
                             u"+IGestionTraitementDiffere"_qs,
                             u"+IGestionCacheImages"_qs,
                             u"+IFabriqueProgression"_qs,
                             u"+IFabriqueProgressionAsync"_qs,
                             u"+ISessionsClientsHttp"_qs,
                             u"+IStockageParametresInternet"_qs,
                             u"+IListeServeursAdministresADistance"_qs,
                             u"+IMonsieurFiche"_qs};
  const QStringList client = {u"+IClientSvcMaj"_qs, u"+IClientSvcMajSecondaire"_qs};
  const QStringList fin = {u"+IGestionServeursAdministres"_qs,
                           u"+IGestionInstancesApplication"_qs,
                           u"+IVerrouillageAdministrationAuthentification"_qs,
                           u"+IGestionRapportErreur"_qs,
                           u"+IMenuOrvane"_qs,
                           u"+IFabriqueGUIChoix"_qs,
                           u"-IFabriqueGUIChoix"_qs,
                           u"-IMenuOrvane"_qs,
                           u"-IGestionRapportErreur"_qs,
                           u"-IVerrouillageAdministrationAuthentification"_qs,
                           u"-IGestionInstancesApplication"_qs,
                           u"-IGestionServeursAdministres"_qs};
  const QStringList retraits = {
      u"-IMonsieurFiche"_qs,           u"-IListeServeursAdministresADistance"_qs, u"-IStockageParametresInternet"_qs,
      u"-ISessionsClientsHttp"_qs,     u"-IFabriqueProgressionAsync"_qs,          u"-IFabriqueProgression"_qs,
      u"-IGestionCacheImages"_qs,      u"-IGestionTraitementDiffere"_qs,          u"-IDialoguesAuthentification"_qs,
      u"-IEditeurOptionsDynamiques"_qs};
  struct Cas {
    const char* nom;
    TypeMode mode;
    bool aDistance;
    QString suffixe;
    QStringList journal;
  };
  const std::vector<Cas> cas = {
      {"locale", TypeMode::Local, false, u"LOCAL"_qs, debut + fin + retraits},
      {"liste distante", TypeMode::ListeDistante, true, u"DISTANT"_qs,
       debut + client + fin + QStringList{u"-IClientSvcMaj"_qs} + retraits},
      {"un serveur distant", TypeMode::MonoServeur, true, u"LOCAL"_qs,
       debut + client + fin + QStringList{u"-IClientSvcMaj"_qs} + retraits},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TRacinesTemporaires racines;
    TDictionnaireEssai dictionnaire;
    Preparer(dictionnaire, c.mode);
    {
      TConsoleObservee console(identite_.get(), &dictionnaire);
      console.Execute();
      EXPECT_FALSE(console.EchecSignale()) << qPrintable(console.Messages->Messages.join(u'\n'));
      EXPECT_TRUE(console.Vu.Demarree);
      EXPECT_TRUE(console.Vu.Fenetre);
      EXPECT_TRUE(console.Vu.Hints);
      EXPECT_EQ(console.FormePrincipale(), nullptr);
      EXPECT_EQ(console.Vu.ADistance, c.aDistance);
      EXPECT_TRUE(console.Vu.NomInstances.endsWith(c.suffixe)) << qPrintable(console.Vu.NomInstances);
      EXPECT_EQ(console.InfosADistance().Active_MonoServeur, c.mode == TypeMode::MonoServeur);
      // Only the remote list has an entity of its own, with its banner factory.
      EXPECT_EQ(console.Vu.Entite != nullptr, c.mode == TypeMode::ListeDistante);
      EXPECT_EQ(console.Vu.BandeauListe, c.mode == TypeMode::ListeDistante);
      // No local banner while no banner factory is installed.
      EXPECT_FALSE(console.Vu.InstanciateurBandeau);
    }
    EXPECT_EQ(dictionnaire.JournalConsole(), c.journal);
    EXPECT_EQ(THintManager::Instance(), nullptr) << "le gestionnaire des hints part avec la console";
    EXPECT_TRUE(dictionnaire.EstVide());
    EXPECT_EQ(strategie_, 1);
    // The sending manager was handed to the store at start and taken back at stop.
    ASSERT_NE(stockage_, nullptr);
    EXPECT_EQ(stockage_->Historique, (std::vector<bool>{true, false}));
  }
}

// The product's personalisation and, in remote-list mode, the entity of
// the list of remote servers.
TEST_F(ApplicationAdminServeurVelmo, PersonnalisationDuProduit) {
  TDictionnaireEssai dictionnaire;
  Preparer(dictionnaire, TypeMode::ListeDistante);
  // The local banner's factory comes from its place, given the pool and the wait service.
  int bandeaux = 0;
  TApplicationAdminServeurVelmo::InstallerCreationInstanciateurFrameBandeau(
      [&bandeaux](ISessionsClientsHttp* http, IAttente* attente) {
        ++bandeaux;
        EXPECT_NE(http, nullptr);
        EXPECT_NE(attente, nullptr);
        return IPtr<IInstanciateurFrameAdminServeur>(
            Creer<TInstanciateurFrameBandeauListeServeursADistance>([] {}, QString()));
      });
  TConsoleObservee console(identite_.get(), &dictionnaire);
  console.Execute();
  TApplicationAdminServeurVelmo::InstallerCreationInstanciateurFrameBandeau({});
  EXPECT_EQ(bandeaux, 1);
  ASSERT_FALSE(console.EchecSignale());
  const TypePersonnalisationAffichage& a = console.Vu.Affichage;
  EXPECT_EQ(a.NomImageProduit, u"IconeLogoVelmo"_qs);
  EXPECT_EQ(a.NomImageVerrouillage, u"AccueilReseau"_qs);
  EXPECT_EQ(a.LogoEnteteFicheAssistance, u"AssistanceLogoVelmo"_qs);
  EXPECT_FALSE(a.StrechImageVerrouillage);
  EXPECT_TRUE(a.NomImageBoutonDemarrer.isEmpty());
  EXPECT_EQ(a.TitreMenuAjoutServeur, u"Ajouter un serveur ..."_qs);
  EXPECT_TRUE(a.MessageConfirmationAjoutServeur.contains(u"ainsi que les utilisateurs,  ne seront pas"_qs));
  EXPECT_TRUE(a.MessageConfirmationAjoutServeur.endsWith(u"\r\nConfirmez-vous l'ajout de ce nouveau serveur ?"_qs));
  EXPECT_EQ(a.MessageConfirmationSuppressionServeurSansSWin, u"Confirmez-vous la suppression de ce serveur ?"_qs);
  EXPECT_FALSE(a.MessageConfirmationSuppressionServeurAvecSWin.isEmpty());
  EXPECT_GE(a.MinHeight, 720);
  EXPECT_EQ(a.MinWidth, 0);
  EXPECT_EQ(a.JeuxCouleursAffichage.Nom, u"Velmo"_qs);
  EXPECT_EQ(console.Vu.JeuCle0, a.JeuxCouleursAffichage);
  EXPECT_EQ(console.Vu.JeuCourant, a.JeuxCouleursAffichage);
  EXPECT_EQ(console.Vu.NombreMaximumServeurs, 2);
  EXPECT_TRUE(console.Vu.Correcteur);
  EXPECT_TRUE(InstanciateurCorrecteur == nullptr) << "released at the end";
  EXPECT_FALSE(CorrectionOrthographiqueActive);
  EXPECT_TRUE(console.Vu.Instanciateur);
  EXPECT_TRUE(console.Vu.InstanciateurBandeau);
  EXPECT_TRUE(console.Vu.ParametresConsole);
  EXPECT_TRUE(console.Vu.ParametresPartages);
  const IPtr<IInformationApplication> lue = LireIdentitePair(console.Vu.Document);
  ASSERT_NE(lue, nullptr);
  EXPECT_EQ(lue->Nom(), u"Essai"_qs);
  EXPECT_EQ(lue->Genre(), GAI_AdminServeurDonnees);

  const auto* entite = dynamic_cast<TEntiteAdministrableListeServeursADistance*>(console.Vu.Entite.get());
  ASSERT_NE(entite, nullptr);
  EXPECT_EQ(entite->Nom(), u"Gestion des serveurs distants"_qs);
  EXPECT_TRUE(entite->TitrePage().isEmpty());
  EXPECT_EQ(entite->ImageAjout(), u"IconeAjouterServeur"_qs);
  EXPECT_EQ(entite->ImageServeur(), u"IconeServeur64"_qs);
  EXPECT_EQ(entite->PortParDefaut(), 8191);
  EXPECT_NE(entite->Liste(), nullptr);
  EXPECT_NE(entite->Verrouillage(), nullptr);
}

// The desktop writes a window's caption followed by the application's
// display name, unless the caption already ends with it: the console sets
// none (the display name follows the application name), so that its
// caption names the product once; a window without a caption of its own
// carries the application's title.
TEST_F(ApplicationAdminServeurVelmo, LaLegendeNommeLeProduitUneFois) {
  TDictionnaireEssai dictionnaire;
  Preparer(dictionnaire, TypeMode::Local);
  TConsoleObservee console(identite_.get(), &dictionnaire);
  console.Execute();
  ASSERT_FALSE(console.EchecSignale());
  const QString nom = QCoreApplication::applicationName();
  EXPECT_EQ(nom, identite_->Titre());
  QCoreApplication::setApplicationName(u"sonde"_qs);
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"sonde"_qs);
  QCoreApplication::setApplicationName(nom);
}

// The waits for a server show the hourglass while they last, nested ones
// included, and an end never pops a cursor the waits did not set; the hook
// is gone with the console.
TEST_F(ApplicationAdminServeurVelmo, SablierDesAttentesDeServeur) {
  TDictionnaireEssai dictionnaire;
  Preparer(dictionnaire, TypeMode::Local);
  TConsoleObservee console(identite_.get(), &dictionnaire);
  QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  console.Execute();
  ASSERT_FALSE(console.EchecSignale());
  const int32_t sablier = Qt::WaitCursor, croix = Qt::CrossCursor;
  EXPECT_EQ(console.Vu.CurseursAttente, (std::vector<int32_t>{sablier, sablier, sablier, croix, croix}));
  DefinirCurseurEcran(kCurseurSablier);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The remote list's about action shows the product family's About box for
// the console's identity, modally, and frees it once closed.
TEST_F(ApplicationAdminServeurVelmo, AProposDeLaListeDistante) {
  TDictionnaireEssai dictionnaire;
  Preparer(dictionnaire, TypeMode::ListeDistante);
  TConsoleObservee console(identite_.get(), &dictionnaire);
  console.Execute();
  ASSERT_TRUE(console.APropos);
  QString nom;
  bool modale = false;
  QTimer fermeture;
  QObject::connect(&fermeture, &QTimer::timeout, [&] {
    auto* boite = dynamic_cast<TFicheAProposDe*>(QApplication::activeModalWidget());
    if (!boite) return;
    nom = boite->NomApplication();
    modale = boite->isModal();
    boite->close();
  });
  fermeture.start(20);
  console.APropos();
  fermeture.stop();
  EXPECT_TRUE(modale);
  EXPECT_TRUE(nom.contains(u"Essai"_qs)) << qPrintable(nom);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TFicheAProposDe*>(w), nullptr);
}

// An exception while the console starts is shown; what it registered is
// removed all the same.
TEST_F(ApplicationAdminServeurVelmo, UnEchecAuDemarrageEstAffiche) {
  TDictionnaireEssai dictionnaire;
  Preparer(dictionnaire, TypeMode::Local);
  {
    TConsoleObservee console(identite_.get(), &dictionnaire);
    console.EchecDemarrage = true;
    console.Execute();
    EXPECT_TRUE(console.EchecSignale());
    // Shown as a plain message, which is shown as information.
    EXPECT_EQ(console.Messages->Messages, QStringList{u"3||Démarrage impossible"_qs});
  }
  EXPECT_TRUE(dictionnaire.EstVide());
}

// A removal that raises while the console finalises stops nothing: every
// other registration is removed and the console ends without a failure.
TEST_F(ApplicationAdminServeurVelmo, UnRetraitQuiEchoueNArretePasLesAutres) {
  for (const TGUID& refuse : {IGestionServeursAdministres::IID, IGestionTraitementDiffere::IID}) {
    SCOPED_TRACE(qPrintable(refuse.ToString()));
    test::TRacinesTemporaires racines;
    TDictionnaireEssai dictionnaire;
    Preparer(dictionnaire, TypeMode::Local);
    {
      TConsoleObservee console(identite_.get(), &dictionnaire);
      dictionnaire.RetraitRefuse = refuse;
      console.Execute();
      EXPECT_FALSE(console.EchecSignale());
      EXPECT_TRUE(console.Messages->Messages.isEmpty());
    }
    EXPECT_TRUE(dictionnaire.Connait(refuse));
    dictionnaire.RetraitRefuse.reset();
    dictionnaire.SupprimerExtension(refuse);
    EXPECT_TRUE(dictionnaire.EstVide());
  }
}

// The record is cleared by Init, which sets the two removal questions.
TEST(PersonnalisationAffichage, InitEfface) {
  TypePersonnalisationAffichage a;
  a.NomImageProduit = u"x"_qs;
  a.MinHeight = 3;
  a.OcculterModificationLibelles = true;
  a.Init();
  EXPECT_TRUE(a.NomImageProduit.isEmpty());
  EXPECT_EQ(a.MinHeight, 0);
  EXPECT_FALSE(a.OcculterModificationLibelles);
  EXPECT_EQ(a.MessageConfirmationSuppressionServeurSansSWin, u"Confirmez-vous la suppression de ce serveur ?"_qs);
  EXPECT_FALSE(a.MessageConfirmationSuppressionServeurAvecSWin.isEmpty());
}

// Whatever registration fails, the failure is shown, the console never
// starts, and nothing stays registered once it is gone.
TEST_F(ApplicationAdminServeurVelmo, UnEchecAChaqueEtapeNeLaisseRienEnregistre) {
  for (int n = 0;; ++n) {
    SCOPED_TRACE(n);
    test::TRacinesTemporaires racines;
    TDictionnaireEssai dictionnaire;
    Preparer(dictionnaire, TypeMode::ListeDistante);
    bool leve = false;
    {
      TConsoleObservee console(identite_.get(), &dictionnaire);
      dictionnaire.Armee = true;
      dictionnaire.Lever = n;
      console.Execute();
      leve = dictionnaire.Compteur > n;
      EXPECT_EQ(console.EchecSignale(), leve);
      EXPECT_EQ(console.Vu.Demarree, !leve);
    }
    EXPECT_TRUE(dictionnaire.EstVide());
    if (!leve) break;
    ASSERT_LT(n, 100);
  }
}

// A port beside the switch and the address that is not a port fails the
// initialisation with the port's text.
TEST_F(ApplicationAdminServeurVelmo, PortServeurInvalideEchoueALInitialisation) {
  TDictionnaireEssai dictionnaire;
  TLigneDeCommande::RemplacerParametres(QStringList{u"AdminServeur"_qs, u"-AdminDistance"_qs, u"-AdresseServeur"_qs,
                                                    u"srv1"_qs, u"-PortServeur"_qs, u"65536"_qs});
  TConsoleObservee console(identite_.get(), &dictionnaire);
  console.Execute();
  EXPECT_TRUE(console.EchecSignale());
  EXPECT_FALSE(console.Vu.Demarree);
  EXPECT_EQ(console.Messages->Messages, QStringList{u"0||65536 n'est pas un numéro de port valide."_qs});
}

// A place held by another process under the same name and suffix refuses
// the console, which ends without a word; under the other suffix it starts.
TEST_F(ApplicationAdminServeurVelmo, ControleDesInstances) {
  struct Cas {
    const char* suffixe;
    bool demarree;
  };
  for (const Cas& c : {Cas{"LOCAL", false}, Cas{"DISTANT", true}}) {
    SCOPED_TRACE(c.suffixe);
    test::TRacinesTemporaires racines;
    const QString marqueur = racines.Racine() + u"/marqueur.txt"_qs;
    plateforme::TypeLancement l;
    l.programme = test::ProgrammeAuxiliaire().toStdString();
    l.arguments = {l.programme, "-instance", "Essai", "2024", "1", marqueur.toStdString(), c.suffixe};
    int enfant = -1;
    ASSERT_TRUE(plateforme::LancerProgramme(l, &enfant));
    ASSERT_TRUE(test::AttendreQue([&] {
      QFile f(marqueur);
      return f.open(QIODevice::ReadOnly) && f.readAll() == "1";
    }));
    TDictionnaireEssai dictionnaire;
    Preparer(dictionnaire, TypeMode::Local);
    {
      TConsoleObservee console(identite_.get(), &dictionnaire);
      console.Execute();
      EXPECT_FALSE(console.EchecSignale());
      EXPECT_EQ(console.Vu.Demarree, c.demarree);
      EXPECT_EQ(console.Vu.Fenetre, c.demarree);
      EXPECT_TRUE(console.Messages->Messages.isEmpty());
    }
    plateforme::TerminerProcessus(enfant);
    plateforme::RecolterProcessus(enfant);
    close(enfant);
  }
}

}  // namespace
}  // namespace orvane
