/*
 * Checks the menu of recently opened bases and the configuration menu against small in-memory
 * services. The recent-bases cases feed a list of paths to the entry computation, then to a
 * manager that fills Qt menus, rebuilds them on list events and opens a dialog for the number of
 * bases shown. The configuration cases compare the visible and enabled actions with the services
 * supplied, then trigger them. Modal dialogs are answered by a pilot object that has to exist
 * before the action is triggered, because the trigger does not return while the dialog is open.
 */
#include "ui/forms/menus/gestion_menu_configuration.h"
#include "ui/forms/menus/menu_dernieres_bases_ouvertes.h"

#include "application/messages/message_simple.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/services/proxy_service_invocable_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/cadre_ncheckbox.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <stdexcept>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A list of recent bases over paths.
class TBasesEssai : public TObjetInterfacable, public IGestionDernieresBasesOuvertes {
 public:
  // Serves the paths from memory. Chemins, Visibles and Evenements are public so that a test can
  // change the list behind the manager's back or read what the settings dialog stored. Changing
  // Chemins fires no event; a test that wants a rebuild has to raise one itself.
  TBasesEssai(QStringList chemins, int32_t visibles)
      : TObjetInterfacable(true), Chemins(std::move(chemins)), Visibles(visibles) {}
  int32_t GetMaxBasesOuvertesVisibles() override { return Visibles; }
  void SetMaxBasesOuvertesVisibles(int32_t max) override { Visibles = max; }
  int32_t GetMaxBasesOuvertesMemorisees() override { return 10; }
  int32_t GetNombreBasesOuvertes() override { return static_cast<int32_t>(Chemins.size()); }
  // value() returns an empty string for an index outside the list, so a wrong index shows up as a
  // failed comparison rather than as an out-of-range access.
  QString GetBaseOuverte(int32_t index) override { return Chemins.value(index); }
  // Null unless a test sets Evenements, so a manager must also accept a list that offers no
  // events.
  IPtr<IInvocateurMultiple> GetEvenementsBasesOuvertes() override { return Evenements; }
  void Reserve() override {}
  QStringList Chemins;
  int32_t Visibles;
  IPtr<IInvocateurMultiple> Evenements;

 protected:
  // Answers for the interface this class adds and leaves the other identifiers to the base class;
  // an interface added to the class must be listed here too, or queries for it will miss it.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionDernieresBasesOuvertes>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(MenuDernieresBases, EntreesDesBasesEtDuParametrage) {
  QTemporaryDir dossier;
  const QString existante = dossier.filePath(u"base.orv"_qs);
  // Opening for writing creates an empty file, which is enough here: the entries depend on whether
  // the path exists, and six of the seven paths are left without a file.
  QFile f(existante);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QStringList chemins{existante};
  for (int i = 1; i < 7; ++i) chemins.append(dossier.filePath(u"absente%1.orv"_qs.arg(i)));
  const IPtr<TBasesEssai> bases = Creer<TBasesEssai>(chemins, 4);
  struct Cas {
    const char* nom;
    uint32_t options;
    bool absentesVisibles;
  };
  // Both cases use the same seven paths. With no option, entries for missing files are still
  // produced but hidden; with ODB_SansVerifierExistanceFichier they are visible.
  for (const Cas& c : {Cas{"vérifiées", 0, false}, Cas{"sans vérifier", ODB_SansVerifierExistanceFichier, true}}) {
    const std::vector<TypeEntreeMenuBases> e = EntreesMenuDernieresBases(bases.get(), c.options);
    // 7 remembered, 4 shown, the separator and the settings.
    ASSERT_EQ(e.size(), 6u) << c.nom;
    // The path that exists gets a caption with text before a colon and the path; the missing ones
    // are expected with the bare path.
    EXPECT_TRUE(e[0].caption.endsWith(u": "_qs + existante)) << c.nom;
    EXPECT_TRUE(e[0].visible);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(e[i].caption, chemins[i]) << c.nom;
      // The tag keeps the position in the list, which still leads back to the base when the
      // caption holds more than the path.
      EXPECT_EQ(e[i].tag, i);
      EXPECT_EQ(e[i].visible, c.absentesVisibles) << c.nom;
    }
    EXPECT_EQ(e[4].genre, TypeEntreeMenuBases::Separateur);
    EXPECT_TRUE(e[4].visible);
    EXPECT_EQ(e[5].caption, u"Paramétrage..."_qs);
  }
  // No existing file: no visible base nor separator, the settings stay.
  const IPtr<TBasesEssai> absentes = Creer<TBasesEssai>(QStringList{chemins[1]}, 4);
  const std::vector<TypeEntreeMenuBases> e = EntreesMenuDernieresBases(absentes.get(), 0);
  // One base, the separator and the settings make three entries. The separator is hidden along
  // with the last visible base, so the settings do not start under a stray line.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_FALSE(e[0].visible);
  EXPECT_FALSE(e[1].visible);
  EXPECT_TRUE(e[2].visible);
}

TEST(MenuDernieresBases, LesMenusGereesEtLaBaseDUneEntree) {
  const IPtr<TBasesEssai> bases = Creer<TBasesEssai>(QStringList{u"/a.orv"_qs, u"/b.orv"_qs}, 4);
  QMenu sousMenu;
  QMenu contextuel;
  QString cliquee;
  TGestionMenuDernieresBasesOuvertes menus(bases.get(), {&sousMenu}, {&contextuel}, ODB_SansVerifierExistanceFichier,
                                           [&](QAction* a) { cliquee = a->text(); });
  menus.ActualiserMenus();
  // The second call must replace the entries, not add to them: two bases, a separator and the
  // settings stay at 4 in both menus instead of reaching 8.
  menus.ActualiserMenus();
  for (QMenu* m : {&sousMenu, &contextuel}) ASSERT_EQ(m->actions().size(), 4);
  EXPECT_EQ(menus.GetBaseDuMenuReouvrir(contextuel.actions()[1]), u"/b.orv"_qs);
  // Triggering a base entry runs the callback given to the constructor with the clicked action,
  // whose text here is the bare path.
  sousMenu.actions()[0]->trigger();
  EXPECT_EQ(cliquee, u"/a.orv"_qs);
}

TEST(MenuDernieresBases, LesEvenementsDeLaListeReconstruisentLesMenus) {
  const IPtr<TBasesEssai> bases = Creer<TBasesEssai>(QStringList{u"/a.orv"_qs}, 4);
  // The events must be in place before the manager is built, as it subscribes in its constructor:
  // the count is already 1 before the first ActualiserMenus.
  bases->Evenements = TInvocateurMultiple::Creer<TEvenementBasesOuvertes>(geiAbandonner);
  QMenu menu;
  {
    TGestionMenuDernieresBasesOuvertes menus(bases.get(), {&menu}, {}, ODB_SansVerifierExistanceFichier, nullptr);
    EXPECT_EQ(bases->Evenements->NombreAbonnes(), 1);
    menus.ActualiserMenus();
    ASSERT_EQ(menu.actions().size(), 3);
    // Changing the list does nothing to the menu by itself; the event raised next makes the
    // manager read it again, which takes the menu from 3 entries to 4.
    bases->Chemins.append(u"/b.orv"_qs);
    InvocateurDe<TEvenementBasesOuvertes>(bases->Evenements)
        ->SurEvenementBasesOuvertes(TypeEvenementBasesOuvertes::evt_ChangementOrdre);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[1]->text(), u"/b.orv"_qs);
  }
  // Gone, the manager no longer listens.
  EXPECT_EQ(bases->Evenements->NombreAbonnes(), 0);
  // Emptying the list before raising the event makes a leftover subscription visible: a rebuild
  // would change the entry count. The four actions stay because the menu outlives the manager.
  bases->Chemins.clear();
  InvocateurDe<TEvenementBasesOuvertes>(bases->Evenements)
      ->SurEvenementBasesOuvertes(TypeEvenementBasesOuvertes::evt_ChangementNbBases);
  EXPECT_EQ(menu.actions().size(), 4);
}

TEST(MenuDernieresBases, ChoisirLeNombreCourantLaisseValiderInactif) {
  // The arguments after the parent are the current number, 4, and the largest one, 10. The list
  // runs from 1, so an index is the number less one: index 5 is 6, and index 3 is the current 4
  // again.
  TFicheNombreBases fiche(nullptr, 4, 10);
  EXPECT_EQ(fiche.windowTitle(), u"Paramétrage"_qs);
  EXPECT_EQ(fiche.Combo()->count(), 10);
  EXPECT_EQ(fiche.Combo()->itemText(0), u"1"_qs);
  EXPECT_EQ(fiche.Combo()->currentText(), u"4"_qs);
  EXPECT_EQ(fiche.BoutonValider()->text(), u"Valider"_qs);
  EXPECT_EQ(fiche.BoutonAnnuler()->text(), u"Annuler"_qs);
  fiche.show();
  EXPECT_FALSE(fiche.BoutonValider()->isEnabled());
  fiche.Combo()->setCurrentIndex(5);
  EXPECT_TRUE(fiche.BoutonValider()->isEnabled());
  fiche.Combo()->setCurrentIndex(3);
  EXPECT_FALSE(fiche.BoutonValider()->isEnabled());
  // With Valider disabled, the focus is on Annuler, so the keyboard stays on a button that can
  // act.
  EXPECT_EQ(fiche.focusWidget(), fiche.BoutonAnnuler());
}

TEST(MenuDernieresBases, LeParametrageDonneLeNombreChoisiAuService) {
  const IPtr<TBasesEssai> bases = Creer<TBasesEssai>(QStringList{u"/a.orv"_qs}, 4);
  QMenu menu;
  TGestionMenuDernieresBasesOuvertes menus(bases.get(), {&menu}, {}, 0, nullptr);
  menus.ActualiserMenus();
  QAction* parametrage = menu.actions().back();
  ASSERT_EQ(parametrage->text(), u"Paramétrage..."_qs);
  struct Cas {
    const char* nom;
    int32_t index;
    bool valider;
    int32_t attendu;
  };
  // The cases share the service and run in order. Index 6 validated stores 7; index 1 would store
  // 2, but cancelling must leave the 7 of the first case.
  for (const Cas& c : {Cas{"validé", 6, true, 7}, Cas{"annulé", 1, false, 7}}) {
    SCOPED_TRACE(c.nom);
    test::TPiloteDialogue pilote([&c](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheNombreBases*>(d);
      ASSERT_NE(fiche, nullptr);
      fiche->Combo()->setCurrentIndex(c.index);
      (c.valider ? fiche->BoutonValider() : fiche->BoutonAnnuler())->click();
    });
    parametrage->trigger();
    // Without this check the cancelled case would also pass if no dialog had opened, since its
    // expected number is the one already stored.
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(bases->Visibles, c.attendu);
  }
}

// The visible entries of a menu: "-" for a separator.
QStringList Visibles(QMenu& menu) {
  QStringList texte;
  for (QAction* a : menu.actions())
    if (a->isVisible()) texte.append(a->isSeparator() ? u"-"_qs : a->text());
  return texte;
}

TEST(MenuConfiguration, ActionsSecteursEtEtats) {
  TypeServicesMenuConfiguration services;
  services.NombreLangues = [] { return 1; };
  services.EstAdministrateur = [] { return false; };
  TGestionMenuConfiguration gestion(nullptr, kAvecAProposDeLaBase, services, 0);
  QMenu menu;
  gestion.AttacherAuMenu(&menu);
  // Without diagnostics, one language and no system settings: those are hidden.
  EXPECT_EQ(Visibles(menu), (QStringList{u"Gérer les profils d'envoi d'e-mails"_qs, u"Configuration HTTP..."_qs,
                                         u"Mettre à jour le fichier vacances"_qs, u"-"_qs,
                                         u"Accéder aux fichiers de configuration de l'application ..."_qs, u"-"_qs,
                                         u"A propos ..."_qs, u"A propos de la base ..."_qs}));
  // Without the services behind them, these two actions stay in the menu but disabled, unlike the
  // diagnostics action, which is hidden.
  EXPECT_FALSE(gestion.Action_GestionProfilMessagerie->isEnabled());
  EXPECT_FALSE(gestion.Action_MettreAJourFichierVacances->isEnabled());
  // A non-administrator sees the shield on the system settings.
  EXPECT_FALSE(gestion.Action_AdministrerParametresWindows->icon().isNull());
  // An action added to a named sector shows there.
  auto* tuto = new QAction(u"Tutoriel"_qs);
  // The sector existed but was empty, so it showed neither entry nor separator. Its first action
  // brings both, ahead of the entries seen before.
  gestion.AjouterAction(u"SecteurConfigurationTuto"_qs, tuto, aLaSuite);
  EXPECT_EQ(Visibles(menu).first(), u"Tutoriel"_qs);
  EXPECT_EQ(Visibles(menu)[1], u"-"_qs);
}

// The services of an entity that has them all, counting their uses.
class TServicesEntiteEssai : public TObjetInterfacable,
                             public IDisponibiliteMessagerie,
                             public IGestionFichierVacances,
                             public IDiagnosticConnexionReseau {
 public:
  TServicesEntiteEssai() : TObjetInterfacable(true) {}
  bool ServiceProfilsMessagerieDisponible() override { return true; }
  bool MiseAJourPossible() override { return true; }
  void MettreAJourFichierVacances() override { ++MisesAJour; }
  // Both states are output parameters and both are set to true, which is what lets the diagnostics
  // action appear in the test below.
  void EtatAction(bool& actif, bool& visible) override { actif = visible = true; }
  void Diagnostiquer() override { ++Diagnostics; }
  int32_t MisesAJour = 0;
  int32_t Diagnostics = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDisponibiliteMessagerie, IGestionFichierVacances, IDiagnosticConnexionReseau>(this, iid,
                                                                                                             objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(MenuConfiguration, ServicesPresentsEtAdministrateur) {
  const IPtr<TServicesEntiteEssai> entite = Creer<TServicesEntiteEssai>();
  TypeServicesMenuConfiguration services;
  services.NombreLangues = [] { return 2; };
  services.EstAdministrateur = [] { return true; };
  // One object plays the three services through raw pointers. entite is declared before the
  // manager, so it is still alive when the manager is destroyed.
  services.DisponibiliteMessagerie = entite.get();
  services.FichierVacances = entite.get();
  services.DiagnosticConnexion = entite.get();
  TGestionMenuConfiguration gestion(nullptr, kAvecProfilsMessagerie, services, kAffichagesTous);
  EXPECT_TRUE(gestion.Action_GestionProfilMessagerie->isEnabled());
  EXPECT_TRUE(gestion.Action_TesterPerformancesConnexion->isVisible());
  EXPECT_TRUE(gestion.Action_MettreAJourFichierVacances->isEnabled());
  EXPECT_TRUE(gestion.Action_ChoixLangues->isVisible());
  EXPECT_TRUE(gestion.Action_AdministrerParametresWindows->isVisible());
  EXPECT_TRUE(gestion.Action_AdministrerParametresWindows->icon().isNull());
  // The constructor was not given kAvecAProposDeLaBase, so this action stays disabled although the
  // services are present.
  EXPECT_FALSE(gestion.Action_AProposDeLaBase->isEnabled());
  // The actions act through the entity's services.
  gestion.Action_MettreAJourFichierVacances->trigger();
  gestion.Action_TesterPerformancesConnexion->trigger();
  EXPECT_EQ(entite->MisesAJour, 1);
  EXPECT_EQ(entite->Diagnostics, 1);
}

// The e-mail profiles form, recording what it was given; may raise.
class TFicheProfilsEssai : public TObjetInterfacable, public IFicheGestionProfilsMessagerie {
 public:
  TFicheProfilsEssai() : TObjetInterfacable(true) {}
  void GererProfilsMessagerie(QObject*, IInterface* serviceProfils, IInterface* objets) override {
    // The throw comes before the fields are written, so a failed call leaves Service and Objets as
    // they were. Both are bare pointers kept for identity checks and hold no reference.
    if (Echoue) throw std::runtime_error("profils");
    Service = serviceProfils;
    Objets = objets;
  }
  bool Echoue = false;
  IInterface* Service = nullptr;
  IInterface* Objets = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFicheGestionProfilsMessagerie>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A proxy of the server's profiles service.
class TProxyProfilsEssai : public TProxyServiceInvocable {
 public:
  TProxyProfilsEssai() : TProxyServiceInvocable(IServiceProfilsMessagerie::IID, 0, false) {}
  bool AppelSensUniquePossible() override { return false; }
  // Returns an empty answer: the test form records the proxy it is given and makes no call through
  // it.
  QByteArray Executer(int32_t, IInterface*, const QByteArray&, int32_t) override { return {}; }
};

// The skinned message service in the program's registry for the test.
class ProfilsMessagerie : public ::testing::Test {
 protected:
  ProfilsMessagerie() {
    TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(true);
    // The registry is shared by the whole program, so the destructor removes this entry and resets
    // the off-screen permission; otherwise later tests would run with this message service.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID, IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(
                                            IPtr<IGestionMessageSimple>(Creer<TGestionMessageSimpleSkin>(1)).get())));
    // The connection is read at the time of the call, so a test can replace connexion_ after the
    // manager is built and the next trigger sees the new one.
    services_.ConnexionCourante = [this] { return connexion_; };
    services_.NombreLangues = [] { return 1; };
    services_.DisponibiliteMessagerie = entite_.get();
    services_.FicheProfilsMessagerie = fiche_.get();
    services_.ObjetsProfilsMessagerie = fiche_.get();
  }
  ~ProfilsMessagerie() override {
    // Its own route holds a connected interlocutor.
    if (connexion_) connexion_->SetConnecte(false);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(false);
  }

  // The texts of the messages shown while the action runs.
  QStringList Executer(TGestionMenuConfiguration& gestion) {
    QStringList textes;
    test::TPiloteDialogue pilote([&textes](QDialog* d) {
      if (auto* corps = dynamic_cast<INCheckBoxable*>(d)) textes << corps->GetTexteMessage();
      // accept stands outside the condition so that a dialog of another kind is closed too; left
      // open, it would block the trigger. Such a dialog adds no text, so the comparison of texts
      // does not see it.
      d->accept();
    });
    gestion.Action_GestionProfilMessagerie->trigger();
    return textes;
  }

  IPtr<TFicheProfilsEssai> fiche_ = Creer<TFicheProfilsEssai>();
  IPtr<TServicesEntiteEssai> entite_ = Creer<TServicesEntiteEssai>();
  IPtr<IInterlocuteur> connexion_;
  TypeServicesMenuConfiguration services_;
};

TEST_F(ProfilsMessagerie, ChaqueEchecMontreUnSeulMessage) {
  TGestionMenuConfiguration gestion(nullptr, kAvecProfilsMessagerie, services_, 0);
  QMenu menu;
  gestion.AttacherAuMenu(&menu);
  const QStringList message{u"Cette action n'est pas réalisable pour le moment."_qs};
  // No connection.
  EXPECT_EQ(Executer(gestion), message);
  // A connection without the profiles service.
  connexion_ = IPtr<IInterlocuteur>(Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), false));
  EXPECT_EQ(Executer(gestion), message);
  // The form fails.
  const IPtr<IProxyServiceInvocable> service(Creer<TProxyProfilsEssai>());
  // From here on the connection offers the service, so the next message can come from nothing but
  // the form's exception.
  connexion_->GetListeProxies()->SetProxy(IServiceProfilsMessagerie::IID, service.get());
  fiche_->Echoue = true;
  EXPECT_EQ(Executer(gestion), message);
  // The menu stays usable: the form opens over the server's service.
  fiche_->Echoue = false;
  EXPECT_EQ(Executer(gestion), QStringList());
  // The form must receive the registered proxy itself. Both sides are compared as IInterface
  // pointers, since the address can differ from one base class to another.
  EXPECT_EQ(fiche_->Service, static_cast<IInterface*>(service.get()));
  EXPECT_EQ(fiche_->Objets, static_cast<IInterface*>(fiche_.get()));
  EXPECT_TRUE(menu.actions().contains(gestion.Action_GestionProfilMessagerie));
}

}  // namespace
}  // namespace orvane
