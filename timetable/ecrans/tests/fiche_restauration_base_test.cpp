// Restoring a served base through the thin restore dialog, against the test
// server (in process and as the program): the click of "Voir les
// sauvegardes et archives" on the backup page opens the dialog with the
// action 4 and the product's display mode; the dialog asks the target
// name, the actions before, the stop by the number of clients and relays,
// and puts the file into service.
#include "timetable/ecrans/fiche_restauration_base.h"

#include "application/services/gui_choix_fichier.h"
#include "pages/ecrans/frame_archivage_sauvegarde.h"
#include "pages/gestion_archivage_sauvegarde.h"
#include "pages/gestion_exploitation_archive.h"
#include "pages/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/controles_skin.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>

namespace orvane {
namespace {

// A save chooser that answers the scripted names (nullopt: cancelled) and
// notes each request as "title|name".
class TChoixNom : public TObjetInterfacable, public IGUIChoixFichier {
 public:
  explicit TChoixNom(std::deque<std::optional<QString>>* reponses, QStringList* requetes)
      : TObjetInterfacable(true), FReponses(reponses), FRequetes(requetes) {}
  bool ChoisirFichier(QString&, bool, const QString&, const QString&, const QString&, const QString&,
                      const TypeDefinitionsFiltre&, bool) override {
    return false;
  }
  bool FichierAccessible(const QString&, bool) override { return true; }
  bool LireFichier(const QString&, QByteArray&) override { return false; }
  bool ChoisirFichierPourSauvegarde(QString& nom, bool, const QString& titre, const QString&, const QString&,
                                    const QString&, const TypeDefinitionsFiltre&) override {
    *FRequetes << titre + u'|' + nom;
    if (FReponses->empty() || !FReponses->front()) {
      if (!FReponses->empty()) FReponses->pop_front();
      return false;
    }
    nom = *FReponses->front();
    FReponses->pop_front();
    return true;
  }
  bool EcrireFichier(const QString&, const QByteArray&) override { return false; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGUIChoixFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::deque<std::optional<QString>>* FReponses;
  QStringList* FRequetes;
};

class TFabriqueChoix : public TObjetInterfacable, public IFabriqueGUIChoix {
 public:
  TFabriqueChoix() : TObjetInterfacable(true) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t) override { return Creer<TChoixNom>(&Reponses, &Requetes); }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t) override { return nullptr; }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance*,
                                                    IInvocateurMultiple*) override {
    return Creer<TChoixNom>(&Reponses, &Requetes);
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance*,
                                                          IInvocateurMultiple*) override {
    return nullptr;
  }
  std::deque<std::optional<QString>> Reponses;
  QStringList Requetes;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueGUIChoix>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The restore routine as the page finds it, recording what it is given
// instead of showing the dialog.
class TRestaurationNotee : public TObjetInterfacable, public IRestaurationBase {
 public:
  TRestaurationNotee() : TObjetInterfacable(true) {}
  void OuvrirRestauration(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                          IServiceRechercheSauvegardeArchivage* recherche, IAdminGestionArchivageSauvegarde* gestion,
                          IASUtilFichier* utilFichier, TypeActionsRestauration actions, uint8_t mode) override {
    ++ouvertures;
    complet = exploitation && infos && recherche && gestion && utilFichier;
    actionsRecues = actions;
    modeRecu = mode;
  }
  int ouvertures = 0;
  bool complet = false;
  TypeActionsRestauration actionsRecues = 0;
  uint8_t modeRecu = 255;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IRestaurationBase>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

const QString kLycee = u"C:\\Bases\\Lycee.velmo"_qs;

class RestaurationBase : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
  }
  void TearDown() override {
    essai.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
  }
  // The base Lycee loaded, its backup settings, and those connected rows.
  void Demarrer(const QJsonArray& lignes) {
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"systeme_fichiers"_qs, u"fichier_base"_qs, u"archivage_sauvegarde"_qs, u"infos_serveur"_qs},
        {{u"systeme_fichiers"_qs, QJsonObject{{u"racine"_qs, arbre.path()}}},
         {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true}, {u"nom"_qs, kLycee}}},
         {u"archivage_sauvegarde"_qs,
          QJsonObject{{u"sauvegarde"_qs, QJsonObject{{u"repertoire"_qs, u"C:\\Sauvegardes"_qs}}},
                      {u"archivage"_qs, QJsonObject{{u"repertoire"_qs, u"C:\\Archives"_qs}}}}},
         {u"utilisateurs_connectes"_qs, lignes}},
        erreur))
        << erreur.toStdString();
    fichier = GestionASFichierBaseDe(essai->Modele());
    ASSERT_NE(fichier, nullptr);
    fichier->Actualiser();
    gestion = essai->Modele()->GetObjet<TGestionASArchivageEtSauvegarde>();
    gestion->Actualiser();
    exploitation = essai->Modele()->GetObjet<TGestionASExploitationArchive>();
  }
  std::unique_ptr<TFicheRestaurationBase> Fiche() {
    return std::make_unique<TFicheRestaurationBase>(
        exploitation, essai->Modele()->GetService<IServiceInfosFichiersServeur>().get(),
        essai->Modele()->GetService<IServiceRechercheSauvegardeArchivage>().get(), gestion, fichier,
        kActionMettreEnService, 0);
  }
  QStringList MisesEnService() const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels({u"ChangerBaseServeurEnService"_qs})) {
      QStringList avant;
      for (const QJsonValue& v : a.value(u"avant"_qs).toArray()) avant << v.toString();
      r << a.value(u"fichier"_qs).toString() + u'>' + a.value(u"enregistrer_sous"_qs).toString() + u'[' +
               avant.join(u',') + u']';
    }
    return r;
  }

  QTemporaryDir arbre;
  IPtr<TFabriqueChoix> choix = Creer<TFabriqueChoix>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
  TGestionASFichierBase* fichier = nullptr;
  TGestionASArchivageEtSauvegarde* gestion = nullptr;
  TGestionASExploitationArchive* exploitation = nullptr;
};

// Each confirmation text by clients and relays; a "no" or a cancelled name
// puts nothing into service; the actions before follow the kind when the
// target is the base in service (whatever its case), none for another name.
TEST_P(RestaurationBase, MiseEnServiceParLeDialogueSelonLesConnectes) {
  const QJsonObject client{{u"genre_client"_qs, u"GAI_Client"_qs}};
  const QJsonObject relais{{u"genre_client"_qs, u"GAI_Relais"_qs}};
  const QString sauvegarde = u"C:\\Sauvegardes\\Lycee_1.sauv"_qs;
  struct Cas {
    const char* nom;
    QJsonArray lignes;
    uint8_t genre;
    std::optional<QString> cible;
    std::deque<int32_t> reponses;
    QStringList messages;
    QStringList misesEnService;
  };
  const QString question = u"1||"_qs;
  const std::vector<Cas> table = {
      {"personne, sauvegarde sur la base en service",
       {},
       kGenreEntreeSauvegarde,
       kLycee,
       {},
       {},
       {sauvegarde + u'>' + kLycee + u"[eAAFA_Sauvegarde]"_qs}},
      {"un client, archive, même nom autrement écrit",
       {client},
       kGenreEntreeArchive,
       u"c:\\bases\\LYCEE.velmo"_qs,
       {},
       {question + SArretServeurUnClient.Charger()},
       {sauvegarde + u">c:\\bases\\LYCEE.velmo[eAAFA_Archivage]"_qs}},
      {"un client et un relais, autre nom",
       {client, relais},
       kGenreEntreeSauvegarde,
       u"C:\\Bases\\Autre.velmo"_qs,
       {},
       {question + SArretServeurEtRelaisUnClient.Charger()},
       {sauvegarde + u">C:\\Bases\\Autre.velmo[]"_qs}},
      {"plusieurs clients",
       {client, client},
       kGenreEntreeSauvegarde,
       kLycee,
       {},
       {question + SArretServeurClients.Charger()},
       {sauvegarde + u'>' + kLycee + u"[eAAFA_Sauvegarde]"_qs}},
      {"plusieurs clients et un relais, refusé",
       {client, relais, client},
       kGenreEntreeSauvegarde,
       kLycee,
       {7},
       {question + SArretServeurEtRelaisClients.Charger()},
       {}},
      {"nom annulé", {client}, kGenreEntreeSauvegarde, std::nullopt, {}, {}, {}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.lignes));
    choix->Requetes.clear();
    choix->Reponses = {c.cible};
    test::TMessagesProgramme messages;
    messages->Reponses = c.reponses;
    std::unique_ptr<TFicheRestaurationBase> fiche = Fiche();
    EXPECT_TRUE(fiche->MiseEnServiceOfferte());
    EXPECT_EQ(fiche->LabelSauvegardes()->text(), u"Dossier des sauvegardes : C:\\Sauvegardes"_qs);
    fiche->DefinirFichier(sauvegarde, c.genre);
    EXPECT_EQ(fiche->MettreEnService(), !c.misesEnService.isEmpty());
    // The name asked from the base in service.
    EXPECT_EQ(choix->Requetes, QStringList{u"Mettre en service sous|"_qs + kLycee});
    EXPECT_EQ(messages->Messages, c.messages);
    EXPECT_EQ(MisesEnService(), c.misesEnService);
  }
}

// The page's button opens the registered restore routine with the action
// 4, the timetable product's display mode 0 and every object; a server
// whose file proxies are gone ends the click with the exception.
TEST_P(RestaurationBase, BoutonDeLaPageOuvreLaRestauration) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  const IPtr<TRestaurationNotee> restauration = Creer<TRestaurationNotee>();
  struct Enregistrement {
    explicit Enregistrement(IRestaurationBase* r) {
      TSingletonDictionnaireExtensions::AjouterExtensions({IRestaurationBase::IID}, IPtr<IRestaurationBase>(r));
    }
    ~Enregistrement() { TSingletonDictionnaireExtensions::SupprimerExtension(IRestaurationBase::IID); }
  } enregistrement(restauration.get());
  {
    const IPtr<IInstanciateurFrameAS> instanciateur(
        Creer<TInstanciateurFrameGestionArchivageEtSauvegarde>(essai->Modele(), FichiersAnnexesDepuisEntier(25)));
    std::unique_ptr<QWidget> page(instanciateur->CreerFrame(nullptr));
    auto* frame = dynamic_cast<TFrameGestionArchivageSauvegardeAS*>(page.get());
    ASSERT_NE(frame, nullptr);
    frame->BtnRestaurerBase()->click();
    EXPECT_EQ(restauration->ouvertures, 1);
    EXPECT_TRUE(restauration->complet);
    EXPECT_EQ(restauration->actionsRecues, kActionMettreEnService);
    EXPECT_EQ(restauration->modeRecu, 0);
    essai->Modele()->SetInterlocuteurConnecte(nullptr);
    EXPECT_THROW(frame->OuvrirRestauration(), Exception);
    EXPECT_EQ(restauration->ouvertures, 1);
  }
}

// Escape typed in the file's input closes the dialog, as in every form.
TEST_P(RestaurationBase, EchapDansLeNomDuFichierFermeLeDialogue) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  std::unique_ptr<TFicheRestaurationBase> fiche = Fiche();
  fiche->show();
  fiche->activateWindow();
  fiche->EditFichier()->setFocus();
  ASSERT_TRUE(fiche->isVisible());
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fiche->EditFichier(), &appui);
  QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fiche->EditFichier(), &relache);
  EXPECT_FALSE(fiche->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Lancements, RestaurationBase, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
