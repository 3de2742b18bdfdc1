// Putting a backup or an archive into service through the restore dialog,
// against the test server (in process and as the program): the click of
// "Voir les sauvegardes et archives" on the backup page opens the command
// with the action 4 and the product's display mode; the dialog lists the
// server's files, the administrator picks one (the dialog driver), the
// command asks the target name, the actions before, the stop by the number
// of clients and relays, and puts the file into service.
#include "timetable/ecrans/fiche_restauration_base.h"

#include "application/services/gui_choix_fichier.h"
#include "pages/ecrans/frame_archivage_sauvegarde.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/bases/gestion_exploitation_archive.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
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
const QString kSauvegarde = u"C:\\Sauvegardes\\Lycee_1.sauv"_qs;
const QString kArchive = u"C:\\Archives\\Lycee_3.arch"_qs;
const QString kArchiveMiseEnService = u"C:\\Archives\\Lycee-MS_4.arch"_qs;

QString Carte(const QString& date) {
  return u"<CARTEIDENTITE><DATEECRITURE>%1 10:00:00</DATEECRITURE><NOMBASEORIGINAL>Lycee</NOMBASEORIGINAL>"
         "<NBCOURS>12</NBCOURS></CARTEIDENTITE>"_qs.arg(date);
}

// A restore manager that records the calls of the command around the
// entity's own manager.
class TExploitationNotee : public TObjetInterfacable, public IGestionExploitationArchive {
 public:
  explicit TExploitationNotee(IGestionExploitationArchive* reel) : TObjetInterfacable(true), FReel(reel) {}
  TypeActionsRestauration FiltrerActionsPossibles(TypeActionsRestauration demandees) override {
    Appels << u"FiltrerActionsPossibles %1"_qs.arg(demandees);
    return FReel->FiltrerActionsPossibles(demandees) | supplementaires;
  }
  bool Reserve2() override { return FReel->Reserve2(); }
  bool MettreEnServiceFichier(const QString& fichier, const QString& nom, TypesActionAFaireAvant avant) override {
    Appels << u"MettreEnServiceFichier %1"_qs.arg(fichier);
    return FReel->MettreEnServiceFichier(fichier, nom, avant);
  }
  bool CreerBaseVideEnService(const QString& nom, const TypeParametresGrilleNouvelleBase& grille) override {
    return FReel->CreerBaseVideEnService(nom, grille);
  }
  QString NomFichierPropose(uint8_t genre, const QString& nom, const QString& suffixe) override {
    Appels << u"NomFichierPropose %1 %2 %3"_qs.arg(genre).arg(nom, suffixe);
    return FReel->NomFichierPropose(genre, nom, suffixe);
  }
  bool ConfirmerArretServeur(const QString& titre) override { return FReel->ConfirmerArretServeur(titre); }
  bool EstEnModeExclusif() override { return FReel->EstEnModeExclusif(); }
  bool Reserve8() override { return FReel->Reserve8(); }
  bool PermetActionSurBase(int32_t valeur, uint8_t genre) override {
    return permetAction || FReel->PermetActionSurBase(valeur, genre);
  }

  QStringList Appels;
  TypeActionsRestauration supplementaires = 0;
  bool permetAction = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionExploitationArchive>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IGestionExploitationArchive* FReel;
};

// The line of the list showing that file; 0 when none does.
int32_t LigneDuFichier(const TFicheRestaurationBase& fiche, const QString& fichier) {
  TypeAffichageRestaurationBase l;
  for (int32_t ligne = 1; fiche.LigneDeLaListe(ligne, l); ++ligne)
    if (l.StrNomFichierComplet == fichier) return ligne;
  return 0;
}

// Selects the file's line as a click would.
void Selectionner(TFicheRestaurationBase* fiche, const QString& fichier) {
  const int32_t ligne = LigneDuFichier(*fiche, fichier);
  ASSERT_GT(ligne, 0) << fichier.toStdString();
  fiche->ListeArchives()->ViderSelection();
  fiche->ListeArchives()->SelectionnerLigne(ligne);
  fiche->ListeArchivesSurSelection();
}

class RestaurationBase : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
    Fichier(u"C/Sauvegardes/Lycee_1.sauv"_qs, Carte(u"2024-04-01"_qs));
    Fichier(u"C/Archives/Lycee_3.arch"_qs, Carte(u"2024-03-01"_qs));
    Fichier(u"C/Archives/Lycee-MS_4.arch"_qs, Carte(u"2024-02-01"_qs));
  }
  void TearDown() override {
    essai.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
  }
  void Fichier(const QString& chemin, const QString& carte) {
    const QString complet = arbre.filePath(chemin);
    QDir().mkpath(QFileInfo(complet).path());
    QFile f(complet);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QFile c(complet + u".carte"_qs);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(carte.toUtf8());
  }
  // The base Lycee loaded, its backup settings, those connected rows and
  // the refusals of the base-file service.
  void Demarrer(const QJsonArray& lignes, const QJsonArray& refus = {}) {
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"systeme_fichiers"_qs, u"fichier_base"_qs, u"archivage_sauvegarde"_qs, u"infos_serveur"_qs},
        {{u"systeme_fichiers"_qs,
          QJsonObject{{u"racine"_qs, arbre.path()},
                      {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
         {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true},
                                          {u"nom"_qs, kLycee},
                                          {u"carte"_qs, Carte(u"2024-06-01"_qs)},
                                          {u"refus"_qs, refus}}},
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
    exploitation = Creer<TExploitationNotee>(essai->Modele()->GetObjet<TGestionASExploitationArchive>());
  }
  IServiceInfosFichiersServeur* Infos() const {
    return essai->Modele()->GetService<IServiceInfosFichiersServeur>().get();
  }
  IServiceRechercheSauvegardeArchivage* Recherche() const {
    return essai->Modele()->GetService<IServiceRechercheSauvegardeArchivage>().get();
  }
  // The command, the dialog driven: the file's line selected and the button
  // clicked; its row's date text kept.
  bool Commande(const QString& cible, QString& dateTexte) {
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheRestaurationBase*>(d);
      if (!fiche) return d->reject();
      Selectionner(fiche, cible);
      TypeAffichageRestaurationBase l;
      if (fiche->LigneDeLaListe(LigneDuFichier(*fiche, cible), l)) dateTexte = l.StrDateHeure;
      fiche->BtnRestauBase()->click();
    });
    const bool resultat = MettreEnServiceSauvegardeOuArchive(exploitation.get(), Infos(), Recherche(), gestion, fichier,
                                                             kActionMettreEnService, MALR_VELMO);
    EXPECT_TRUE(pilote.Execute());
    return resultat;
  }
  // The files the server put into service (the calls it refused left out).
  QStringList MisesEnService() const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels({u"ChangerBaseServeurEnService"_qs})) {
      if (a.contains(u"refus"_qs)) continue;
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
  IPtr<TExploitationNotee> exploitation;
};

// Each confirmation text by clients and relays; a "no", a cancelled name or
// a refusal of the server puts nothing into service; the actions before
// follow the kind when the target is the base in service (whatever its
// case), none for another name; the archive made before a putting into
// service is an archive.
TEST_P(RestaurationBase, MiseEnServiceParLeDialogueSelonLesConnectes) {
  const QJsonObject client{{u"genre_client"_qs, u"GAI_Client"_qs}};
  const QJsonObject relais{{u"genre_client"_qs, u"GAI_Relais"_qs}};
  const QJsonObject refusServeur{{u"methode"_qs, u"ChangerBaseServeurEnService"_qs},
                                 {u"classe"_qs, u"EEXCEPTIONSERIALISABLE"_qs},
                                 {u"message"_qs, u"Base verrouillée"_qs}};
  struct Cas {
    const char* nom;
    QJsonArray lignes;
    QString fichier;
    std::optional<QString> cible;
    std::deque<int32_t> reponses;
    QString arret;
    QStringList misesEnService;
    QJsonArray refus = {};
  };
  const std::vector<Cas> table = {
      {"personne, sauvegarde sur la base en service",
       {},
       kSauvegarde,
       kLycee,
       {},
       {},
       {kSauvegarde + u'>' + kLycee + u"[eAAFA_Sauvegarde]"_qs}},
      {"un client, archive, même nom autrement écrit",
       {client},
       kArchive,
       u"c:\\bases\\LYCEE.velmo"_qs,
       {},
       SArretServeurUnClient.Charger(),
       {kArchive + u">c:\\bases\\LYCEE.velmo[eAAFA_Archivage]"_qs}},
      {"personne, archive sous un autre nom",
       {},
       kArchive,
       u"C:\\Bases\\Lycee 2023.velmo"_qs,
       {},
       {},
       {kArchive + u">C:\\Bases\\Lycee 2023.velmo[]"_qs}},
      {"un client et un relais, autre nom",
       {client, relais},
       kSauvegarde,
       u"C:\\Bases\\Autre.velmo"_qs,
       {},
       SArretServeurEtRelaisUnClient.Charger(),
       {kSauvegarde + u">C:\\Bases\\Autre.velmo[]"_qs}},
      {"plusieurs clients, archive de mise en service",
       {client, client},
       kArchiveMiseEnService,
       kLycee,
       {},
       SArretServeurClients.Charger(),
       {kArchiveMiseEnService + u'>' + kLycee + u"[eAAFA_Archivage]"_qs}},
      {"plusieurs clients et un relais, refusé",
       {client, relais, client},
       kSauvegarde,
       kLycee,
       {kResultatOk, 7},
       SArretServeurEtRelaisClients.Charger(),
       {}},
      {"nom annulé", {client}, kSauvegarde, std::nullopt, {}, {}, {}},
      {"refus du serveur", {}, kSauvegarde, kLycee, {}, {}, {}, {refusServeur}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.lignes, c.refus));
    choix->Requetes.clear();
    choix->Reponses = {c.cible};
    test::TMessagesProgramme messages;
    messages->Reponses = c.reponses;
    QString date;
    EXPECT_EQ(Commande(c.fichier, date), !c.misesEnService.isEmpty());
    const uint8_t genre = c.fichier == kSauvegarde ? kGenreEntreeSauvegarde : kGenreEntreeArchive;
    const TypeTextesMiseEnService textes = TextesMiseEnService(genre, date, u"Lycee"_qs);
    // The actions asked first, the default name from the card's base.
    EXPECT_EQ(exploitation->Appels.value(0), u"FiltrerActionsPossibles %1"_qs.arg(kActionMettreEnService));
    EXPECT_EQ(exploitation->Appels.value(1), u"NomFichierPropose %1 Lycee .velmo"_qs.arg(genre));
    // The name asked from the base in service.
    EXPECT_EQ(choix->Requetes, QStringList{u"Enregistrer sous|"_qs + kLycee});
    QStringList attendus = {u"0|"_qs + textes.Titre + u'|' + textes.Explication};
    if (!c.arret.isEmpty()) attendus << u"1|"_qs + textes.Titre + u'|' + c.arret;
    if (!c.refus.isEmpty()) attendus << u"3|"_qs + STitreActionRefuseeParServeur.Charger() + u"|Base verrouillée"_qs;
    EXPECT_EQ(messages->Messages, attendus);
    EXPECT_EQ(MisesEnService(), c.misesEnService);
    // The refused call did reach the server.
    if (!c.refus.isEmpty()) {
      EXPECT_EQ(essai->Appels({u"ChangerBaseServeurEnService"_qs}).size(), 1u);
    }
  }
}

// A consultation chosen through the command asks first, then puts nothing
// into service; a list cut short by the server says so before the dialog.
TEST_P(RestaurationBase, ConsultationEtListeIncomplete) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  exploitation->supplementaires = kActionConsulter;
  {
    test::TMessagesProgramme messages;
    QString date;
    EXPECT_FALSE(Commande(kArchive, date));
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_TRUE(messages->Messages[0].endsWith(Format(SConsultationArchive, {u"01/03/2024 10:00"_qs})));
    EXPECT_TRUE(choix->Requetes.isEmpty());
    EXPECT_TRUE(MisesEnService().isEmpty());
  }
  exploitation->supplementaires = 0;
  // A sidecar that is a link: the server fails on it, after the first backup.
  ASSERT_NO_FATAL_FAILURE(Fichier(u"C/Sauvegardes/Lycee_9.sauv"_qs, Carte(u"2024-01-01"_qs)));
  ASSERT_TRUE(QFile::remove(arbre.filePath(u"C/Sauvegardes/Lycee_9.sauv.carte"_qs)));
  ASSERT_TRUE(QFile::link(arbre.filePath(u"C/Sauvegardes/Lycee_1.sauv.carte"_qs),
                          arbre.filePath(u"C/Sauvegardes/Lycee_9.sauv.carte"_qs)));
  choix->Reponses = {kLycee};
  test::TMessagesProgramme messages;
  QString date;
  EXPECT_TRUE(Commande(kSauvegarde, date));
  ASSERT_GE(messages->Messages.size(), 2);
  EXPECT_TRUE(
      messages->Messages[0].startsWith(u"0|Sauvegardes et archives de Lycee|La liste des sauvegardes et "
                                       "archives est incomplète"_qs))
      << messages->Messages[0].toStdString();
  EXPECT_EQ(MisesEnService(), QStringList{kSauvegarde + u'>' + kLycee + u"[eAAFA_Sauvegarde]"_qs});
}

// The texts of the putting into service, by kind.
TEST(TextesRestauration, ParGenre) {
  const TypeTextesMiseEnService sauvegarde = TextesMiseEnService(kGenreEntreeSauvegarde, u"lun. 01/04/24"_qs, u"L"_qs);
  EXPECT_EQ(sauvegarde.Titre, u"Mise en service de la sauvegarde du lun. 01/04/24"_qs);
  EXPECT_EQ(sauvegarde.Explication,
            u"Le serveur va être arrété. La sauvegarde du lun. 01/04/24 va remplacer la base courante L. Saisissez un "
            "autre nom si vous ne voulez pas remplacer la base courante."_qs);
  const TypeTextesMiseEnService archive = TextesMiseEnService(kGenreEntreeArchive, u"d"_qs, u"L"_qs);
  EXPECT_EQ(archive.Titre, u"Mise en service de l'archive du d"_qs);
  EXPECT_TRUE(archive.Explication.contains(u"L'archive du d va remplacer la base courante L."_qs));
}

// The columns in BRLVELMO: the five of homework, assessments, pupil
// absences, appraisals and marks right after the date.
TEST_P(RestaurationBase, ColonnesBrelcamVelmo) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  TFicheRestaurationBase fiche;
  fiche.Construire(exploitation.get(), Infos(), Recherche(), gestion, kActionMettreEnService, MALR_BRLVELMO,
                   GARB_SauvegardesEtArchives, nullptr);
  QStringList noms;
  for (int32_t c = 0; c < 9; ++c) noms << fiche.ListeArchives()->Vue().GetColonneAffichee(c)->Nom;
  EXPECT_EQ(noms,
            (QStringList{u"Type"_qs, u"DateHeure"_qs, u"NbDevoirs"_qs, u"NbEvaluations"_qs, u"NbAbsencesEleves"_qs,
                         u"NbAppreciations"_qs, u"NbNotes"_qs, u"NbCours"_qs, u"NbMatieres"_qs}));
  EXPECT_EQ(fiche.ListeArchives()->ColCount(), 22);
}

// The dialog itself: its caption and columns, the button never enabled on
// the base in service, the hints, the floating information of the
// exceptional archive, the menu's items, the consultation questions.
TEST_P(RestaurationBase, DialogueListeEtActions) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  TFicheRestaurationBase fiche;
  fiche.Construire(exploitation.get(), Infos(), Recherche(), gestion, kActionMettreEnService | kActionConsulter,
                   MALR_VELMO, GARB_SauvegardesEtArchives, nullptr);
  EXPECT_EQ(fiche.windowTitle(), u"Sauvegardes et archives de Lycee"_qs);
  EXPECT_EQ(fiche.BtnRestauBase()->Caption(), u"Consulter"_qs);
  EXPECT_EQ(fiche.BtnClose()->Caption(), u"Annuler"_qs);
  EXPECT_EQ(fiche.ListeArchives()->FixedRows(), 2);
  // Three files below the base in service.
  EXPECT_EQ(LigneDuFichier(fiche, kSauvegarde), 1);
  EXPECT_EQ(LigneDuFichier(fiche, kArchive), 2);
  EXPECT_FALSE(fiche.BtnRestauBase()->isEnabled());
  // The base in service is the fixed row: selecting no file keeps the button off.
  fiche.ListeArchives()->ViderSelection();
  fiche.ListeArchivesSurSelection();
  EXPECT_FALSE(fiche.BtnRestauBase()->isEnabled());
  Selectionner(&fiche, kArchive);
  EXPECT_TRUE(fiche.BtnRestauBase()->isEnabled());

  EXPECT_EQ(fiche.HintCellule(0, true, TCAC_NbCours), u"Nombre de Cours"_qs);
  EXPECT_EQ(fiche.HintCellule(2, false, TCAC_Type), u"C:\\Archives\\"_qs);
  EXPECT_EQ(fiche.HintCellule(2, false, TCAC_DateHeure), u"Lycee_3.arch"_qs);
  EXPECT_EQ(fiche.HintCellule(2, false, TCAC_NbCours), u"Nombre de Cours"_qs);
  EXPECT_EQ(fiche.InfoFantome(2), QString());
  EXPECT_EQ(fiche.InfoFantome(3), u"Archive faite avant la mise en service du 01/02/2024 10:00"_qs);

  fiche.PopupMenuListeInitBeforePopup();
  EXPECT_TRUE(fiche.CmdConsulterArchive()->isEnabled());
  // The manager of the product family acts on no kind of entry.
  EXPECT_FALSE(fiche.CmdMettreEnService()->isEnabled());
  exploitation->permetAction = true;
  fiche.PopupMenuListeInitBeforePopup();
  EXPECT_TRUE(fiche.CmdMettreEnService()->isEnabled());

  // Consulting asks first; a "no" keeps the dialog open and no result.
  struct Cas {
    QString fichier;
    int32_t reponse;
    QString question;
    uint8_t action;
  };
  const Cas cas[] = {
      {kArchive, 7, Format(SConsultationArchive, {u"01/03/2024 10:00"_qs}), 0},
      {kSauvegarde, kResultatOui, Format(SConsultationSauvegarde, {u"01/04/2024 10:00"_qs}), kChoixConsulter},
  };
  for (const Cas& c : cas) {
    test::TMessagesProgramme messages;
    messages->Reponses = {c.reponse};
    Selectionner(&fiche, c.fichier);
    fiche.BtnRestauBase()->click();
    EXPECT_EQ(messages->Messages, QStringList{u"1|"_qs + fiche.windowTitle() + u'|' + c.question});
    EXPECT_EQ(fiche.Resultats().Action, c.action);
    EXPECT_EQ(fiche.Resultats().NomFichierComplet, c.action ? c.fichier : QString());
  }
  EXPECT_EQ(fiche.Resultats().GenreBase, kGenreEntreeSauvegarde);
  EXPECT_EQ(fiche.Resultats().NomEnregistrerSous, u"Lycee.velmo"_qs);
}

// Deleting is offered only when the manager allows it, only for the archive
// made before a putting into service: asked, sent to the server, the list
// reloaded.
TEST_P(RestaurationBase, SuppressionDeLArchiveDeMiseEnService) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  struct Cas {
    const char* nom;
    bool permise;
    QString fichier;
    int32_t reponse;
    QStringList supprimes;
  };
  const std::vector<Cas> table = {
      {"non permise", false, kArchiveMiseEnService, kResultatOui, {}},
      {"archive ordinaire", true, kArchive, kResultatOui, {}},
      {"refusée", true, kArchiveMiseEnService, 7, {}},
      {"acceptée", true, kArchiveMiseEnService, kResultatOui, {kArchiveMiseEnService}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    exploitation->permetAction = c.permise;
    TFicheRestaurationBase fiche;
    fiche.Construire(exploitation.get(), Infos(), Recherche(), gestion, kActionMettreEnService, MALR_VELMO,
                     GARB_SauvegardesEtArchives, nullptr);
    test::TMessagesProgramme messages;
    messages->Reponses = {c.reponse};
    const size_t avant = essai->Appels({u"SupprimerFichier"_qs}).size();
    const size_t recherches = essai->Appels({u"GetListeBases"_qs}).size();
    fiche.SupprimerLigne(LigneDuFichier(fiche, c.fichier));
    QStringList supprimes;
    const std::vector<QJsonObject> appels = essai->Appels({u"SupprimerFichier"_qs});
    for (size_t i = avant; i < appels.size(); ++i) supprimes << appels[i].value(u"fichier"_qs).toString();
    EXPECT_EQ(supprimes, c.supprimes);
    const bool demande = c.permise && c.fichier == kArchiveMiseEnService;
    EXPECT_EQ(messages->Messages.size(), demande ? 1 : 0);
    if (demande) {
      EXPECT_EQ(
          messages->Messages.value(0),
          u"1|"_qs + fiche.windowTitle() +
              u"|Etes-vous sûr de vouloir supprimer l'archive faite avant la mise en service du 01/02/2024 10:00 ?"_qs);
    }
    EXPECT_EQ(essai->Appels({u"GetListeBases"_qs}).size(), recherches + (c.supprimes.isEmpty() ? 0 : 1));
  }
}

// Without an allowed action the button is hidden and the dialog only closes.
TEST_P(RestaurationBase, SansActionPermise) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  TFicheRestaurationBase fiche;
  fiche.Construire(exploitation.get(), Infos(), Recherche(), gestion, 0, MALR_VELMO, GARB_SauvegardesEtArchives,
                   nullptr);
  EXPECT_TRUE(fiche.BtnRestauBase()->isHidden());
  EXPECT_EQ(fiche.BtnClose()->Caption(), u"Fermer"_qs);
  Selectionner(&fiche, kSauvegarde);
  fiche.ExecuterAction(fiche.ActionBouton());
  EXPECT_EQ(fiche.Resultats().Action, 0);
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

// Escape typed in the list closes the dialog, as in every form, and chooses
// nothing: with files listed, and with the base in service alone.
TEST_P(RestaurationBase, EchapDansLaListeFermeLeDialogue) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  for (const bool seuleLaBaseEnService : {false, true}) {
    SCOPED_TRACE(seuleLaBaseEnService);
    if (seuleLaBaseEnService)
      for (const char16_t* dossier : {u"C/Sauvegardes", u"C/Archives"})
        ASSERT_TRUE(QDir(arbre.filePath(QString::fromUtf16(dossier))).removeRecursively());
    TFicheRestaurationBase fiche;
    fiche.Construire(exploitation.get(), Infos(), Recherche(), gestion, kActionMettreEnService, MALR_VELMO,
                     GARB_SauvegardesEtArchives, nullptr);
    EXPECT_EQ(LigneDuFichier(fiche, kArchive) == 0, seuleLaBaseEnService);
    fiche.show();
    fiche.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fiche));
    fiche.ListeArchives()->Liste()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), fiche.ListeArchives()->Liste());
    QTest::keyClick(fiche.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(fiche.Resultats().Action, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Lancements, RestaurationBase, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
