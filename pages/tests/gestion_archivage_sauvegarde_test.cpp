// The backup and archiving settings: the conversions and captions, the
// page's display over the manager's values, the edits reaching the test
// server's "archivage_sauvegarde" (in process and as the program), and the
// server's half of restoring (confirmation by clients and relays, putting a
// file into service, the extraction errors read back from a refusal).
#include "pages/bases/gestion_archivage_sauvegarde.h"

#include "application/parametres/options_orvane.h"
#include "foundation/values/versions.h"
#include "pages/bases/erreurs_extracteur_archive.h"
#include "pages/bases/gestion_exploitation_archive.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/bases/modele_archivage_sauvegarde.h"
#include "pages/bases/utilitaire_parametres_sauvegarde.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "testing/application_essai.h"
#include "testing/formateur_binaire_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/tables_client_serveur_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>
#include <optional>

namespace orvane {
namespace {

using enum TypeFichierAnnexeArchive;
using U = TUtilitaireParametresSauvegarde;

// One input column feeds three conversions, so a row is three separate cases. In {4, 2, 3, 2},
// list index 4 means 2 backups a day, 4 backups a day is list index 3, and 4 hours between backups
// is list index 2.
TEST(UtilitaireParametresSauvegarde, ConversionsDansLesDeuxSens) {
  struct Cas {
    int32_t valeur;
    int32_t frequenceDeLIndex;
    int32_t indexDeLaFrequence;
    int32_t indexDesHeures;
  };
  // Values with no match, such as -1, give 0. For the two index conversions 0 is also the first
  // item of the list, so a caller cannot tell an unknown value from 24 backups a day or from 1
  // hour.
  const Cas table[] = {{-1, 0, 0, 0}, {0, 24, 0, 0}, {1, 12, 5, 0}, {2, 6, 4, 1},  {3, 4, 0, 0},
                       {4, 2, 3, 2},  {5, 1, 0, 0},  {6, 0, 2, 3},  {12, 0, 1, 4}, {24, 0, 0, 5}};
  for (const Cas& c : table) {
    SCOPED_TRACE(c.valeur);
    EXPECT_EQ(U::ConvertirItemIndexEnFrequenceSauvegarde(c.valeur), c.frequenceDeLIndex);
    EXPECT_EQ(U::ConvertirFrequenceSauvegardeEnItemIndex(c.valeur), c.indexDeLaFrequence);
    EXPECT_EQ(U::ConvertirNbHeureEnItemIndexFrequence(c.valeur), c.indexDesHeures);
  }
  // An index read back gives the frequency it came from.
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(U::ConvertirFrequenceSauvegardeEnItemIndex(U::ConvertirItemIndexEnFrequenceSauvegarde(i)), i);
}

TEST(UtilitaireParametresSauvegarde, ListeDesFrequencesEtLibellesDesAnnexes) {
  EXPECT_EQ(U::LibellesFrequenceSauvegardes(false),
            (QStringList{u"Toutes les heures"_qs, u"Toutes les 2 heures"_qs, u"Toutes les 4 heures"_qs,
                         u"Toutes les 6 heures"_qs, u"Toutes les 12 heures"_qs, u"Toutes les 24 heures"_qs}));
  EXPECT_EQ(U::LibellesFrequenceSauvegardes(true),
            (QStringList{u"1 min"_qs, u"2 min"_qs, u"4 min"_qs, u"6 min"_qs, u"12 min"_qs, u"24 min"_qs}));
  // The option is shared by the whole program, hence the return to false below: left on, it would
  // change the captions of later calls that give no argument.
  OptionsCommunProduits().sauvegardeserveur.enminutes = true;
  EXPECT_EQ(U::LibellesFrequenceSauvegardes().value(0), u"1 min"_qs);
  OptionsCommunProduits().sauvegardeserveur.enminutes = false;
  EXPECT_EQ(U::LibellesFrequenceSauvegardes().value(0), u"Toutes les heures"_qs);

  // The template letters and the document templates share one caption, so a caption cannot be
  // turned back into a kind.
  const std::pair<TypeFichierAnnexeArchive, QString> libelles[] = {
      {FAA_Photos, u"Avec les photos"_qs},
      {FAA_LettresTypes, u"Avec les modèles de documents"_qs},
      {FAA_EnvoiDocumentArchive, u"Avec l'historique des documents envoyés"_qs},
      {FAA_DocumentsJoints, u"Avec les documents joints"_qs},
      {FAA_JournalEvt, u"Avec le journal d'événements"_qs},
      {FAA_QCM, u"Avec les QCM"_qs},
      {FAA_FormatImp, u"Avec les modèles d'impression"_qs},
      {FAA_FormatImpExp, u"Avec les paramètres d'import et d'export"_qs},
      {FAA_ImageFondEcran, u"Avec les images de fond des espaces"_qs},
      {FAA_ModelesDocuments, u"Avec les modèles de documents"_qs},
      // Any other kind leaves the caption as it was.
      {FAA_CourriersArchives, u"inchangé"_qs},
      {FAA_ImagePageEtablissement, u"inchangé"_qs},
  };
  for (const auto& [genre, attendu] : libelles) {
    // The function writes its result into the argument. A fresh marker for each kind shows whether
    // it was written or left as it was.
    QString libelle = u"inchangé"_qs;
    U::LibelleFichierAnnexe(genre, libelle);
    EXPECT_EQ(libelle, attendu) << static_cast<int>(genre);
  }

  // The product's options, 25, in kind order with their captions.
  const std::vector<TypeFichierAnnexeArchive> genres = U::GenresOfferts(FichiersAnnexesDepuisEntier(25));
  // 25 is 1 + 8 + 16, one bit for each kind offered: photos, history of documents sent, joined
  // documents. The captions below keep the order of this vector, so an index in one list is valid
  // in the other.
  EXPECT_EQ(genres, (std::vector{FAA_Photos, FAA_EnvoiDocumentArchive, FAA_DocumentsJoints}));
  EXPECT_EQ(U::LibellesGenres(genres),
            (QStringList{u"Avec les photos"_qs, u"Avec l'historique des documents envoyés"_qs,
                         u"Avec les documents joints"_qs}));
  // 0x8011 is 0x8000 + 0x10 + 0x1. The two low bits are the photos and the joined documents seen
  // above, so the document templates are the high one.
  EXPECT_TRUE(FichiersAnnexesDepuisEntier(0x8011).Contient(FAA_ModelesDocuments));
}

// A manager whose values a test sets; the sends are recorded.
class TGestionFactice : public TObjetInterfacable, public IAdminGestionArchivageSauvegarde {
 public:
  TGestionFactice() : TObjetInterfacable(true) {}
  TypeParametresArchivage GetParametresArchivage() override { return archivage; }
  TypeParametresSauvegarde GetParametresSauvegarde() override { return sauvegarde; }
  // A frequency of 0 or less means one backup a day, which also avoids dividing by zero. Otherwise
  // the division is a whole one: 6 backups give 4 hours.
  int32_t GetNbHeuresEntreSauvegardes() override {
    return sauvegarde.FrequenceSauvegarde <= 0 ? 24 : 24 / sauvegarde.FrequenceSauvegarde;
  }
  // The folder checks give back the folder held, unchanged. Whether it can be reached is answered
  // apart, by archivageOK and sauvegardeOK.
  QString VerifierRepertoireArchivage() override { return archivage.RepertoireArchivage; }
  QString VerifierRepertoireSauvegarde() override { return sauvegarde.RepertoireSauvegarde; }
  bool RepertoireArchivageOK() override { return archivageOK; }
  bool RepertoireSauvegardeOK() override { return sauvegardeOK; }
  bool BaseChargee() override { return base; }
  bool ContexteSAVBaseClient() override { return sav; }
  void Initialiser(bool) override { envois << u"Initialiser"_qs; }
  void InitialiserArchivage(bool) override { envois << u"InitialiserArchivage"_qs; }
  void InitialiserSauvegarde() override { envois << u"InitialiserSauvegarde"_qs; }
  // What is sent is kept in recuArchivage and archivage is left alone, so a later read through the
  // getter gives the values the test set and not those of the last edit.
  void ModifierParametresArchivage(const TypeParametresArchivage& p) override {
    envois << u"archivage"_qs;
    recuArchivage = p;
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& p) override {
    envois << u"sauvegarde"_qs;
    recuSauvegarde = p;
  }
  void SauvegarderManuellement() override {}
  void Reserve16() override {}
  void LancerArchivageSpecial() override {}

  TypeParametresArchivage archivage{};
  TypeParametresSauvegarde sauvegarde{};
  // The defaults describe the ordinary state: folders within reach, base loaded, not the SAV
  // context. A test then changes just the flag it is about.
  bool archivageOK = true;
  bool sauvegardeOK = true;
  bool base = true;
  bool sav = false;
  QStringList envois;
  // Empty until a first send, which tells "nothing was sent" from "default values were sent".
  std::optional<TypeParametresArchivage> recuArchivage;
  std::optional<TypeParametresSauvegarde> recuSauvegarde;

 protected:
  // Answers for the manager's interface first and leaves other identifiers to the base class,
  // which keeps the interfaces it already answers for.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAdminGestionArchivageSauvegarde>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Follows a frequency to its list item and to the number of backups in brackets. 12 a day gives 24
// / 12 = 2 hours, so index 1, "Toutes les 2 heures" and 12 backups. A frequency of 0 counts as one
// backup every 24 hours, index 5, and "sauvegarde" is then singular; with the minutes option the
// index for 0 is the first one.
TEST(ModeleArchivageSauvegarde, FrequenceAfficheeSelonLaValeurEtLOptionMinutes) {
  struct Cas {
    int32_t frequence;
    bool minutes;
    int32_t index;
    QString libelleListe;
    QString libelleFreq;
  };
  const QStringList heures = U::LibellesFrequenceSauvegardes(false);
  const QStringList minutes = U::LibellesFrequenceSauvegardes(true);
  const Cas table[] = {
      {24, false, 0, u"Toutes les heures"_qs, u"(soit 24 sauvegardes)"_qs},
      {12, false, 1, u"Toutes les 2 heures"_qs, u"(soit 12 sauvegardes)"_qs},
      {2, false, 4, u"Toutes les 12 heures"_qs, u"(soit 2 sauvegardes)"_qs},
      {1, false, 5, u"Toutes les 24 heures"_qs, u"(soit 1 sauvegarde)"_qs},
      // 0 or less: 24 hours between backups.
      {0, false, 5, u"Toutes les 24 heures"_qs, u"(soit 1 sauvegarde)"_qs},
      {-3, false, 5, u"Toutes les 24 heures"_qs, u"(soit 1 sauvegarde)"_qs},
      {24, true, 0, u"1 min"_qs, u"(soit 24 sauvegardes)"_qs},
      {6, true, 2, u"4 min"_qs, u"(soit 6 sauvegardes)"_qs},
      {1, true, 5, u"24 min"_qs, u"(soit 1 sauvegarde)"_qs},
      {0, true, 0, u"1 min"_qs, u"(soit 1 sauvegarde)"_qs},
  };
  const IPtr<TGestionFactice> g = Creer<TGestionFactice>();
  // The model works from this pointer and reads the manager again at each display. That is why one
  // model serves the whole table while the frequency changes under it. The manager is declared
  // first and so outlives the model.
  TModeleArchivageSauvegarde m(g.get());
  for (const Cas& c : table) {
    SCOPED_TRACE(testing::Message() << c.frequence << (c.minutes ? " min" : " h"));
    g->sauvegarde.FrequenceSauvegarde = c.frequence;
    const TypeAffichageArchivageSauvegarde a = m.Afficher(c.minutes);
    EXPECT_EQ(a.IndexFrequence, c.index);
    // The index is also looked up in the list for the mode in use, which ties the number to the
    // words a user would see.
    EXPECT_EQ((c.minutes ? minutes : heures).value(a.IndexFrequence), c.libelleListe);
    EXPECT_EQ(a.LibelleFrequence, c.libelleFreq);
  }
}

TEST(ModeleArchivageSauvegarde, DossiersBaseAbsenteEtContexteSAV) {
  const IPtr<TGestionFactice> g = Creer<TGestionFactice>();
  // Times are fractions of a day, so 22.5 / 24 is shown as "22h30". The three flags at the end
  // give the photos and the letters sent as ticked and the joined documents as not ticked.
  g->archivage = {true, {}, 22.5 / 24, 7, u"C:\\Archives"_qs, 0, true, false, true};
  g->sauvegarde = {true, 6, u"C:\\Sauvegardes"_qs, 0, 0};
  TModeleArchivageSauvegarde m(g.get());
  TypeAffichageArchivageSauvegarde a = m.Afficher(false);
  EXPECT_TRUE(a.BaseChargee);
  EXPECT_EQ(a.HeureArchivage, u"22h30"_qs);
  EXPECT_EQ(a.NombreArchives, u"7"_qs);
  EXPECT_EQ(a.Archivage.Texte, u"C:\\Archives"_qs);
  EXPECT_EQ(a.Archivage.Libelle, u"Répertoire de destination :"_qs);
  EXPECT_FALSE(a.Archivage.Inaccessible);
  EXPECT_EQ(a.Sauvegarde.Texte, u"C:\\Sauvegardes"_qs);
  EXPECT_TRUE(a.Photos);
  EXPECT_FALSE(a.DocumentsJoints);
  EXPECT_TRUE(a.LettresEnvoyees);
  // The options at first hold FAA_DocumentsJoints; the product's 8 do not.
  EXPECT_TRUE(a.DocumentsJointsVisible);
  // The product's options decide whether the joined-documents box is visible, and the archiving
  // settings decide whether it is ticked. The two are independent, as the first display shows with
  // a box visible but not ticked.
  m.DefinirOptionsArchive(FichiersAnnexesDepuisEntier(9));
  EXPECT_FALSE(m.Afficher(false).DocumentsJointsVisible);
  EXPECT_FALSE(a.LectureSeule);

  // Each unreachable folder on its own.
  g->sauvegardeOK = false;
  a = m.Afficher(false);
  EXPECT_TRUE(a.Sauvegarde.Inaccessible);
  EXPECT_EQ(a.Sauvegarde.Libelle, u"Répertoire de destination non accessible"_qs);
  EXPECT_FALSE(a.Archivage.Inaccessible);
  g->sauvegardeOK = true;
  g->archivageOK = false;
  a = m.Afficher(false);
  EXPECT_FALSE(a.Sauvegarde.Inaccessible);
  EXPECT_TRUE(a.Archivage.Inaccessible);

  // The flags add up from here on: the SAV context is still set when the base goes away below, so
  // the display is expected to report both states.
  g->sav = true;
  a = m.Afficher(false);
  EXPECT_TRUE(a.LectureSeule);
  EXPECT_TRUE(a.TexteLectureSeule.startsWith(u"Les paramètres de sauvegarde et d'archivage de cette base client"_qs));

  g->base = false;
  a = m.Afficher(false);
  EXPECT_FALSE(a.BaseChargee);
  EXPECT_TRUE(a.LectureSeule);
  EXPECT_EQ(a.TextePasDeBase,
            u"L'accès aux paramètres de sauvegarde et d'archivage n'est possible que si une base est chargée.\r\n"
            "En effet, ces paramètres sont enregistrés avec ceux de la base."_qs);
}

// Checks two edits that compute or validate something before sending: the hour, from which the
// next archiving date follows, and the number of archives, typed as text.
TEST(ModeleArchivageSauvegarde, HeureProchainArchivageEtNombreDArchives) {
  const IPtr<TGestionFactice> g = Creer<TGestionFactice>();
  g->archivage.NombreArchivesMax = 5;
  TModeleArchivageSauvegarde m(g.get());
  // The current time is passed in, here 10 March 2026 at 14:00, so the expected dates do not
  // depend on the day the test is run.
  const TDateTime maintenant = EncodeDate(2026, 3, 10) + 14.0 / 24;
  // Later today: today; already past: tomorrow at that time.
  m.ChangerHeure(20.0 / 24, maintenant);
  ASSERT_TRUE(g->recuArchivage);
  EXPECT_DOUBLE_EQ(g->recuArchivage->HeureArchivage, 20.0 / 24);
  EXPECT_DOUBLE_EQ(g->recuArchivage->DateProchainArchivage, EncodeDate(2026, 3, 10) + 20.0 / 24);
  // Of the value given, the time of day alone is kept: the date in 1999 is dropped and 9:00
  // remains. As 9:00 is before 14:00, the next archiving falls on 11 March.
  m.ChangerHeure(EncodeDate(1999, 1, 1) + 9.0 / 24, maintenant);
  EXPECT_DOUBLE_EQ(g->recuArchivage->HeureArchivage, 9.0 / 24);
  EXPECT_DOUBLE_EQ(g->recuArchivage->DateProchainArchivage, EncodeDate(2026, 3, 11) + 9.0 / 24);
  // The record is sent whole, so the fields the edit does not touch must still hold what was read
  // from the manager.
  EXPECT_EQ(g->recuArchivage->NombreArchivesMax, 5);

  const QString invalide = u"0||Valeur invalide : vous devez saisir une valeur comprise entre 1 et 100."_qs;
  // One value below the range, one above, a negative one, a word and an empty text. They share one
  // message, and the answer false goes with nothing being sent.
  for (const QString& texte : {u"0"_qs, u"101"_qs, u"-4"_qs, u"douze"_qs, QString()}) {
    SCOPED_TRACE(texte.toStdString());
    // The hour edits have already filled this list. Without the clearing, the check that nothing
    // is sent would fail on those earlier sends.
    g->envois.clear();
    test::TMessagesProgramme messages;
    EXPECT_FALSE(m.ChangerNombreArchives(texte));
    EXPECT_EQ(messages->Messages, QStringList{invalide});
    EXPECT_TRUE(g->envois.isEmpty());
  }
  // Both bounds belong to the range: 1 and 100 are accepted and sent without a message.
  for (const int32_t n : {1, 100}) {
    test::TMessagesProgramme messages;
    EXPECT_TRUE(m.ChangerNombreArchives(QString::number(n)));
    EXPECT_EQ(g->recuArchivage->NombreArchivesMax, n);
    EXPECT_TRUE(messages->Messages.isEmpty());
  }
}

// ---- Against the test server ----

class ArchivageSauvegarde : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  // The extraction errors are declared before a server is started, because refusals of these
  // classes are read back from it later on.
  void SetUp() override { DeclarerMetaInfosErreursExtracteurArchive(); }

  // The server loaded C:\Bases\Lycee.velmo (unless chargee is false) and
  // serves "archivage_sauvegarde" with its scripted member; others added.
  void Demarrer(const QJsonObject& archivage, const QJsonObject& autres = {}, bool chargee = true) {
    // A test may call this several times. The manager belongs to the former model, so its pointer
    // is cleared before that model is destroyed. The reset also ends the former server first: a
    // plain assignment would build the new one while the old one still lives.
    gestion = nullptr;
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QJsonObject membres{{u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, chargee},
                                                         {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs},
                                                         {u"annexes_pertinentes"_qs, 1}}},
                        {u"archivage_sauvegarde"_qs, archivage}};
    QStringList services{u"fichier_base"_qs, u"archivage_sauvegarde"_qs};
    // A key added here becomes both a member of the scenario and a service. Giving "fichier_base"
    // replaces its default member as a whole, without naming the service twice.
    for (auto it = autres.begin(); it != autres.end(); ++it) {
      membres.insert(it.key(), it.value());
      if (!services.contains(it.key())) services << it.key();
    }
    // These two keys are scripted members of "infos_serveur" and not services themselves. They are
    // kept in the scenario, stand for that one service and are then taken out of the list:
    // connected users alone give "fichier_base", "archivage_sauvegarde" and "infos_serveur".
    if (autres.contains(u"utilisateurs_connectes"_qs) || autres.contains(u"serveur_mode_exclusif"_qs))
      services << u"infos_serveur"_qs;
    services.removeAll(u"utilisateurs_connectes"_qs);
    services.removeAll(u"serveur_mode_exclusif"_qs);
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(services, membres, erreur)) << erreur.toStdString();
    if (auto* fichier = GestionASFichierBaseDe(essai->Modele())) fichier->Actualiser();
    // Borrowed from the model and valid as long as essai holds it. After another call to Demarrer,
    // a page model built on the former manager must be given the new one.
    gestion = essai->Modele()->GetObjet<TGestionASArchivageEtSauvegarde>();
    exploitation = essai->Modele()->GetObjet<TGestionASExploitationArchive>();
    ASSERT_NE(gestion, nullptr);
    ASSERT_NE(exploitation, nullptr);
  }
  // The recorded calls of those methods as "method" plus the members given.
  QStringList Appels(const QStringList& methodes, const QStringList& membres = {}) const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels(methodes)) {
      QString ligne = a.value(u"methode"_qs).toString();
      for (const QString& m : membres) {
        // A member the call does not have is left out, so one list of members can serve for
        // methods with different arguments.
        if (!a.contains(m)) continue;
        const QJsonValue v = a.value(m);
        // Objects and arrays are written as compact JSON. Other values go through QVariant, which
        // gives numbers and booleans a text: 9 becomes "sequences_par_jour=9".
        ligne +=
            u' ' + m + u'=' +
            (v.isObject() || v.isArray() ? QString::fromUtf8(QJsonDocument(v.isObject() ? QJsonDocument(v.toObject())
                                                                                        : QJsonDocument(v.toArray()))
                                                                 .toJson(QJsonDocument::Compact))
                                         : v.toVariant().toString());
      }
      r << ligne;
    }
    return r;
  }

  std::unique_ptr<test::TModelePublicationEssai> essai;
  TGestionASArchivageEtSauvegarde* gestion = nullptr;
  TGestionASExploitationArchive* exploitation = nullptr;
};

// The recorded calls compared in the table below: changes, resets and folder checks. A call
// outside this list does not appear in the expected lines.
const QStringList kModifications = {
    u"ModifierParametresArchivage"_qs, u"ModifierParametresSauvegarde"_qs, u"Initialiser"_qs,
    u"InitialiserArchivage"_qs,        u"InitialiserSauvegarde"_qs,        u"VerifierRepertoireArchivage"_qs,
    u"VerifierRepertoireSauvegarde"_qs};

// Makes the edits one after the other on a single server, and checks both the calls they cause and
// the values the manager holds afterwards.
TEST_P(ArchivageSauvegarde, ChaqueModificationAtteintLeServeurEtEstRelue) {
  const QJsonObject archivage{
      {u"heure"_qs, 0.75}, {u"nombre"_qs, 5}, {u"repertoire"_qs, u"C:\\Archives"_qs}, {u"photos"_qs, true}};
  const QJsonObject sauvegarde{{u"active"_qs, true}, {u"frequence"_qs, 24}, {u"repertoire"_qs, u"C:\\Sauvegardes"_qs}};
  ASSERT_NO_FATAL_FAILURE(
      Demarrer({{u"archivage"_qs, archivage},
                {u"sauvegarde"_qs, sauvegarde},
                {u"defauts_archivage"_qs, QJsonObject{{u"nombre"_qs, 10}, {u"repertoire"_qs, u"C:\\Defaut"_qs}}},
                {u"defauts_sauvegarde"_qs, QJsonObject{{u"frequence"_qs, 4}}}}));
  gestion->Actualiser();
  EXPECT_EQ(gestion->GetParametresArchivage().NombreArchivesMax, 5);
  // 24 backups a day are 1 hour apart.
  EXPECT_EQ(gestion->GetNbHeuresEntreSauvegardes(), 1);
  TModeleArchivageSauvegarde m(gestion);

  // Each edit with the calls it makes: "method", its "raj_date", and the
  // record's member that the edit changes (the others sent as read).
  struct Cas {
    const char* nom;
    std::function<void()> edition;
    QString champ;
    QStringList appels;
    std::function<void()> verifier;
  };
  // The order of the rows matters, since they all act on the same server and a row may rely on the
  // one before. The resets come after the edits and bring back the scripted defaults, such as the
  // frequency of 4. Index 2 in the first row is the list item for 6 backups a day.
  const std::vector<Cas> table = {
      {"fréquence",
       [&] { m.ChoisirFrequence(2); },
       u"frequence"_qs,
       {u"ModifierParametresSauvegarde frequence=6"_qs},
       [&] { EXPECT_EQ(gestion->GetParametresSauvegarde().FrequenceSauvegarde, 6); }},
      {"nombre",
       [&] { m.ChangerNombreArchives(u"12"_qs); },
       u"nombre"_qs,
       {u"ModifierParametresArchivage nombre=12"_qs},
       [&] { EXPECT_EQ(gestion->GetParametresArchivage().NombreArchivesMax, 12); }},
      {"photos",
       [&] { m.CocherPhotos(false); },
       u"photos"_qs,
       {u"ModifierParametresArchivage photos=false"_qs},
       [&] {
         EXPECT_FALSE(gestion->GetParametresArchivage().AvecPhoto);
         // The number set one row earlier is still there: the photos edit starts from the values
         // read back, and does not undo the previous change with older ones.
         EXPECT_EQ(gestion->GetParametresArchivage().NombreArchivesMax, 12);
       }},
      {"courriers",
       [&] { m.CocherLettresEnvoyees(true); },
       u"lettres"_qs,
       {u"ModifierParametresArchivage lettres=true"_qs},
       [] {}},
      {"documents joints",
       [&] { m.CocherDocumentsJoints(true); },
       u"documents_joints"_qs,
       {u"ModifierParametresArchivage documents_joints=true"_qs},
       [] {}},
      {"heure",
       [&] { m.ChangerHeure(6.0 / 24); },
       u"heure"_qs,
       {u"ModifierParametresArchivage heure=0.25"_qs},
       [&] {
         // The real clock is used here, so whether 6:00 falls today or tomorrow depends on the
         // moment of the run. What holds in both cases is a date in the future and at most one day
         // away.
         const double prochain = gestion->GetParametresArchivage().DateProchainArchivage;
         EXPECT_GT(prochain, TModeleArchivageSauvegarde::Maintenant());
         EXPECT_LE(prochain, TModeleArchivageSauvegarde::Maintenant() + 1);
       }},
      {"dossier de sauvegarde",
       [&] {
         // This row asks for the initial folder before changing it, and expects a folder check
         // ahead of the change. The row for the archive folder makes the change alone and expects
         // no check, and an empty folder sends nothing.
         EXPECT_EQ(m.RepertoireInitial(kTagRepertoireSauvegarde), u"C:\\Sauvegardes"_qs);
         m.ChangerRepertoire(kTagRepertoireSauvegarde, u"D:\\Sauv"_qs);
       },
       u"repertoire"_qs,
       {u"VerifierRepertoireSauvegarde"_qs, u"ModifierParametresSauvegarde repertoire=D:\\Sauv"_qs},
       [] {}},
      {"dossier d'archivage",
       [&] { m.ChangerRepertoire(kTagRepertoireArchivage, u"D:\\Arch"_qs); },
       u"repertoire"_qs,
       {u"ModifierParametresArchivage repertoire=D:\\Arch"_qs},
       [] {}},
      {"dossier vide", [&] { m.ChangerRepertoire(kTagRepertoireArchivage, QString()); }, QString(), {}, [] {}},
      {"réinitialiser la sauvegarde",
       [&] { m.ReinitialiserSauvegarde(); },
       QString(),
       {u"InitialiserSauvegarde"_qs, u"VerifierRepertoireSauvegarde"_qs},
       [&] { EXPECT_EQ(gestion->GetParametresSauvegarde().FrequenceSauvegarde, 4); }},
      {"réinitialiser l'archivage",
       [&] { m.ReinitialiserArchivage(); },
       QString(),
       {u"InitialiserArchivage raj_date=true"_qs, u"VerifierRepertoireArchivage"_qs},
       [&] { EXPECT_EQ(gestion->GetParametresArchivage().RepertoireArchivage, u"C:\\Defaut"_qs); }},
      {"par défaut",
       [&] { m.ParametresParDefaut(); },
       QString(),
       {u"Initialiser raj_date=true"_qs, u"VerifierRepertoireSauvegarde"_qs, u"VerifierRepertoireArchivage"_qs},
       [] {}},
  };
  // The number of calls already compared. The server's record grows through the whole test, so a
  // row looks at the calls past this point.
  size_t deja = 0;
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    test::TMessagesProgramme messages;
    c.edition();
    const std::vector<QJsonObject> toutes = essai->Appels(kModifications);
    QStringList nouveaux;
    for (size_t i = deja; i < toutes.size(); ++i) {
      const QJsonObject& a = toutes[i];
      QString ligne = a.value(u"methode"_qs).toString();
      if (a.contains(u"raj_date"_qs))
        ligne += a.value(u"raj_date"_qs).toBool() ? u" raj_date=true"_qs : u" raj_date=false"_qs;
      // A change carries the full record, of which the row's own member is shown. Resets and
      // folder checks carry none, so their line stops at the method and "raj_date".
      if (a.contains(u"parametres"_qs)) {
        const QJsonValue v = a.value(u"parametres"_qs).toObject().value(c.champ);
        ligne +=
            u' ' + c.champ + u'=' + (v.isBool() ? (v.toBool() ? u"true"_qs : u"false"_qs) : v.toVariant().toString());
      }
      nouveaux << ligne;
    }
    // Moved on whether or not the row matches, so that a wrong row does not spill its calls into
    // the next comparison.
    deja = toutes.size();
    EXPECT_EQ(nouveaux, c.appels);
    c.verifier();
    EXPECT_TRUE(messages->Messages.isEmpty());
  }
}

// A refused send is shown once by the manager and the page keeps the
// values read before; without a base nothing is read; without the service
// the operations raise to their caller.
TEST_P(ArchivageSauvegarde, RefusBaseAbsenteEtServiceAbsent) {
  // Goes through three situations in turn: a server that refuses the change, a server without a
  // loaded base, and a model with no server at its other end.
  ASSERT_NO_FATAL_FAILURE(
      Demarrer({{u"archivage"_qs, QJsonObject{{u"nombre"_qs, 5}}},
                {u"repertoire_archivage_ok"_qs, false},
                {u"refus"_qs, QJsonObject{{u"ModifierParametresArchivage"_qs, u"Disque plein"_qs}}}}));
  gestion->Actualiser();
  TModeleArchivageSauvegarde m(gestion);
  {
    test::TMessagesProgramme messages;
    // True means that the text was a valid number, not that the server accepted it. The refusal
    // shows in the message and in the value, which is still 5.
    EXPECT_TRUE(m.ChangerNombreArchives(u"9"_qs));
    // A recorded message is a number, a title and a text separated by "|"; the title is empty
    // here.
    EXPECT_EQ(messages->Messages, QStringList{u"0||Disque plein"_qs});
    EXPECT_EQ(gestion->GetParametresArchivage().NombreArchivesMax, 5);
    const TypeAffichageArchivageSauvegarde a = m.Afficher(false);
    EXPECT_TRUE(a.Archivage.Inaccessible);
    EXPECT_FALSE(a.Sauvegarde.Inaccessible);
  }

  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"archivage"_qs, QJsonObject{{u"nombre"_qs, 5}}}}, {}, false));
  // The restart has replaced the model and its managers, so the page must be given the new manager
  // before it is used again.
  m.DefinirGestion(gestion);
  gestion->Actualiser();
  EXPECT_FALSE(gestion->BaseChargee());
  // The server is scripted with 5, so the 0 shows that the settings were not read while no base is
  // loaded.
  EXPECT_EQ(gestion->GetParametresArchivage().NombreArchivesMax, 0);
  EXPECT_EQ(essai->Appels({u"ModifierParametresArchivage"_qs}).size(), 0u);
  EXPECT_FALSE(m.Afficher(false).BaseChargee);

  // With the other end removed, the two managers differ: the settings one raises to its caller,
  // while the exploitation one answers false.
  essai->Modele()->SetInterlocuteurConnecte(nullptr);
  EXPECT_THROW(gestion->ModifierParametresArchivage({}), Exception);
  EXPECT_THROW(gestion->RepertoireArchivageOK(), Exception);
  EXPECT_FALSE(exploitation->ConfirmerArretServeur(QString()));
  EXPECT_FALSE(exploitation->EstEnModeExclusif());
}

// The stop is confirmed without a question when nobody is connected, else
// with the text of the clients and relays; a "no" stops there.
TEST_P(ArchivageSauvegarde, ConfirmationDeLArretSelonClientsEtRelais) {
  const QJsonObject client{{u"genre_client"_qs, u"GAI_Client"_qs}};
  const QJsonObject relais{{u"genre_client"_qs, u"GAI_Relais"_qs}};
  struct Cas {
    const char* nom;
    QJsonArray lignes;
    // Left empty when no question may be asked. The row then expects no message and an immediate
    // true.
    std::optional<int32_t> reponse;
    bool attendu;
    QString texte;
  };
  // A relay is not counted as a client but changes the wording: one client and one relay take the
  // singular text that names relays, three clients and one relay the plural one. The position of
  // the relay in the list has no effect. In the last row the answer 7 is not a yes, so the
  // question appears and the result is false.
  const std::vector<Cas> table = {
      {"personne", {}, std::nullopt, true, QString()},
      {"un client", {client}, kResultatOui, true, SArretServeurUnClient.Charger()},
      {"un client et un relais", {client, relais}, kResultatOui, true, SArretServeurEtRelaisUnClient.Charger()},
      {"trois clients", {client, client, client}, kResultatOui, true, SArretServeurClients.Charger()},
      {"trois clients et un relais",
       {client, relais, client, client},
       kResultatOui,
       true,
       SArretServeurEtRelaisClients.Charger()},
      {"refusé", {client, client}, 7, false, SArretServeurClients.Charger()},
  };
  // Checks the text itself once, line breaks included. The rows compare the message with this same
  // loaded text and would not notice a change in it.
  EXPECT_TRUE(SArretServeurEtRelaisUnClient.Charger().contains(u"\r\nVous serez déconnecté.\r\n"_qs));
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    // Who is connected is part of the scenario, so each row starts a server of its own.
    ASSERT_NO_FATAL_FAILURE(Demarrer({}, {{u"utilisateurs_connectes"_qs, c.lignes}}));
    test::TMessagesProgramme messages;
    // The answer must be queued before the call, which asks its question and uses the reply at
    // once.
    if (c.reponse) messages->Reponses = {*c.reponse};
    EXPECT_EQ(exploitation->ConfirmerArretServeur(u"Restauration"_qs), c.attendu);
    EXPECT_EQ(messages->Messages, c.texte.isEmpty() ? QStringList{} : QStringList{u"1|Restauration|"_qs + c.texte});
    EXPECT_FALSE(exploitation->EstEnModeExclusif());
  }
  // Exclusive mode comes from the server's information too. The rows above do not script it and
  // get false.
  ASSERT_NO_FATAL_FAILURE(Demarrer({}, {{u"serveur_mode_exclusif"_qs, true}}));
  EXPECT_TRUE(exploitation->EstEnModeExclusif());
}

// A file or an empty base put into service; a refusal, whatever its class
// (the four extraction results among them), shown under its title and
// answered false.
TEST_P(ArchivageSauvegarde, MiseEnServiceEtRefusDuServeur) {
  // Plays five refusals and then a success on one server, followed by the creation of an empty
  // base.
  const QString lycee = u"C:\\Bases\\Lycee.velmo"_qs;
  // Builds one scripted refusal. The versions are added when given, which here is the case for the
  // version error alone, whose text quotes both.
  const auto refus = [](const QString& classe, const QString& fichier = {}, const QString& hebergee = {}) {
    QJsonObject r{
        {u"methode"_qs, u"ChangerBaseServeurEnService"_qs}, {u"classe"_qs, classe}, {u"message"_qs, u"non"_qs}};
    if (!fichier.isEmpty()) r.insert(u"version_fichier"_qs, fichier);
    if (!hebergee.isEmpty()) r.insert(u"version_hebergee"_qs, hebergee);
    return r;
  };
  // The refusals are used up in order, one for each call. After the fifth the list is empty, and
  // the sixth call succeeds.
  const QJsonArray refusSuccessifs{
      refus(u"TERREUREXTRACTEURARCHIVEINCONNU"_qs), refus(u"TERREUREXTRACTEURARCHIVEIDENT"_qs),
      refus(u"TERREUREXTRACTEURARCHIVENUMEROHEBERGEMENT"_qs),
      refus(u"TERREUREXTRACTEURVERSIONNONSUPPORTEE"_qs, u"2025.1.0.4"_qs, u"2024.0.3.1"_qs), refus(u"Exception"_qs)};
  ASSERT_NO_FATAL_FAILURE(Demarrer(
      {},
      {{u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true}, {u"nom"_qs, lycee}, {u"refus"_qs, refusSuccessifs}}}}));
  const QString titre = u"3|Action refusée par le serveur|"_qs;
  // The four extraction errors show their own text and the server's "non" is not used for them. A
  // plain Exception has no text of its own, so "non" is what appears.
  const QStringList attendus{
      titre + u"Le contenu du fichier est corrompu"_qs,
      titre + u"Le contenu de l'archive ne correspond pas à la base courante"_qs,
      titre +
          u"Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° "
          "d'hébergement."_qs,
      titre +
          u"Le fichier a été généré avec une version supérieure (2025.1.0.4) à celle qui est hébergée "
          "(2024.0.3.1).\r\nDemandez à ce que l'on vous installe la dernière version dans « Mon compte > "
          "Changement de version »"_qs,
      titre + u"non"_qs};
  TypesActionAFaireAvant avant;
  avant.Inclure(TypeActionAFaireAvant::eAAFA_Sauvegarde);
  for (const QString& attendu : attendus) {
    test::TMessagesProgramme messages;
    EXPECT_FALSE(exploitation->MettreEnServiceFichier(u"C:\\Sauv\\L.sauv"_qs, lycee, avant));
    EXPECT_EQ(messages->Messages, QStringList{attendu});
  }
  test::TMessagesProgramme messages;
  EXPECT_TRUE(exploitation->MettreEnServiceFichier(u"C:\\Sauv\\L.sauv"_qs, lycee, avant));
  TypeParametresGrilleNouvelleBase grille{};
  grille.SequencesParJour = 9;
  EXPECT_TRUE(exploitation->CreerBaseVideEnService(u"Neuve.velmo"_qs, grille));
  EXPECT_TRUE(messages->Messages.isEmpty());
  // The five refused calls were recorded as well and mid(5) steps over them. The creation has no
  // "avant" member, so none appears in its line.
  EXPECT_EQ(
      Appels({u"ChangerBaseServeurEnService"_qs, u"CreerEtChargerBaseVideServeurEnService"_qs},
             {u"avant"_qs, u"enregistrer_sous"_qs, u"sequences_par_jour"_qs})
          .mid(5),
      (QStringList{u"ChangerBaseServeurEnService avant=[\"eAAFA_Sauvegarde\"] enregistrer_sous="_qs + lycee,
                   u"CreerEtChargerBaseVideServeurEnService enregistrer_sous=Neuve.velmo sequences_par_jour=9"_qs}));
  // Putting into service is the one action that passes the filter. The second mask does not
  // contain it, so nothing is left.
  EXPECT_EQ(exploitation->FiltrerActionsPossibles(0xFFu), kActionMettreEnService);
  EXPECT_EQ(exploitation->FiltrerActionsPossibles(0x0Fu), 0u);

  // A name proposed for a backup (3) or an archive (4) entry with a name only.
  const std::tuple<uint8_t, QString, QString> noms[] = {{3, u"Lycee"_qs, u"Lycee_Archive"_qs},
                                                        {4, u"Lycee"_qs, u"Lycee_Archive"_qs},
                                                        {3, QString(), QString()},
                                                        {4, QString(), QString()},
                                                        {2, u"Lycee"_qs, QString()},
                                                        {5, u"Lycee"_qs, QString()}};
  // With kind 3 or 4 the suffix is added to the name, "Lycee" becoming "Lycee_Archive". An empty
  // name stays empty and does not turn into a lone suffix. The kind is printed as an int because a
  // uint8_t would be streamed as a character.
  for (const auto& [genre, nom, attendu] : noms)
    EXPECT_EQ(exploitation->NomFichierPropose(genre, nom, u"_Archive"_qs), attendu) << int{genre};
  EXPECT_FALSE(exploitation->Reserve2());
  EXPECT_FALSE(exploitation->Reserve8());
  EXPECT_FALSE(exploitation->PermetActionSurBase(0, 3));
}

// Each test above runs once for each launch mode, so its expectations must hold for the server in
// process as well as for the separate program.
INSTANTIATE_TEST_SUITE_P(Lancements, ArchivageSauvegarde, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

// The four results through the binary formatter: class, text, error flag
// and, for the version one, both versions after the result's part.
TEST(ErreursExtracteurArchive, FormesSerialiseesEtTextes) {
  // Both sets of metadata must be declared before the stream is used, since the classes are
  // written under their names and found again by them when read.
  DeclarerMetaInfosResultats();
  DeclarerMetaInfosErreursExtracteurArchive();
  TypeVersion fichier;
  TypeVersion hebergee;
  // The versions have two and three numbers on purpose: the counts in the stream then differ, and
  // the texts show that no zeros are added, "2025.1" staying as it is.
  ASSERT_TRUE(TypeVersion::TryDepuisChaine(u"2025.1"_qs, fichier));
  ASSERT_TRUE(TypeVersion::TryDepuisChaine(u"2024.0.3"_qs, hebergee));
  struct Cas {
    // A function and not a ready object, so that each row creates its result when its turn comes.
    std::function<IPtr<IResultat>()> creer;
    const char* classe;
    QString texte;
  };
  const std::vector<Cas> table = {
      {[] { return IPtr<IResultat>(Creer<TErreurExtracteurArchiveInconnu>()); }, "TERREUREXTRACTEURARCHIVEINCONNU",
       u"Le contenu du fichier est corrompu"_qs},
      {[] { return IPtr<IResultat>(Creer<TErreurExtracteurArchiveIdent>()); }, "TERREUREXTRACTEURARCHIVEIDENT",
       u"Le contenu de l'archive ne correspond pas à la base courante"_qs},
      {[] { return IPtr<IResultat>(Creer<TErreurExtracteurArchiveNumeroHebergement>()); },
       "TERREUREXTRACTEURARCHIVENUMEROHEBERGEMENT",
       u"Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° d'hébergement."_qs},
      {[&] { return IPtr<IResultat>(Creer<TErreurExtracteurVersionNonSupportee>(fichier, hebergee)); },
       "TERREUREXTRACTEURVERSIONNONSUPPORTEE",
       u"Le fichier a été généré avec une version supérieure (2025.1) à celle qui est hébergée (2024.0.3).\r\n"
       "Demandez à ce que l'on vous installe la dernière version dans « Mon compte > Changement de version »"_qs},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.classe);
    const IPtr<IResultat> r = c.creer();
    // Writing and reading share this one buffer, which is new for each row so that the check for
    // its end concerns a single object.
    test::FluxEssai flux;
    flux.F()->EcrireObjet(r.get(), TFSTout::Classe());
    const QByteArray octets = flux.Octets();
    EXPECT_TRUE(octets.contains(QByteArray(c.classe)));
    // Back to the start, as the position stands after the bytes just written.
    flux.tampon.seek(0);
    const IPtr<IResultat> lu = Interroger<IResultat>(flux.F()->LireObjet(TFSTout::Classe()));
    ASSERT_TRUE(lu);
    // The reader must use exactly the bytes written. Bytes left over would be taken for the start
    // of whatever follows in a longer stream.
    EXPECT_TRUE(flux.tampon.atEnd());
    // The class descriptor belongs to the serialisable object and not to IResultat, hence the
    // cast. The name must be that of the class written, and not of a more general result.
    EXPECT_EQ(QByteArray(dynamic_cast<TObjetSerialisable*>(lu.get())->DescripteurClasseObjet().nom),
              QByteArray(c.classe));
    // For the version error this also shows that both versions came through the stream and in the
    // right order, since the text quotes them.
    EXPECT_EQ(lu->GetTexte(), c.texte);
    EXPECT_TRUE(lu->EstErreur());
  }
  // The version one ends with the result's part (no sub-result), then the
  // two versions, each its count and its numbers.
  test::FluxEssai flux;
  const IPtr<IResultat> r(Creer<TErreurExtracteurVersionNonSupportee>(fichier, hebergee));
  flux.F()->EcrireObjet(r.get(), TFSTout::Classe());
  // The generated file's version comes first, 2 numbers for 2025.1, and the hosted one second, 3
  // numbers for 2024.0.3. The read-back above would also pass if writer and reader changed their
  // order together; these bytes fix the order itself.
  const QByteArray fin = test::Entier(0) + test::Entier(2) + test::Entier(2025) + test::Entier(1) + test::Entier(3) +
                         test::Entier(2024) + test::Entier(0) + test::Entier(3);
  EXPECT_TRUE(flux.Octets().contains(fin)) << test::Hex(flux.Octets()).toStdString();
}

}  // namespace
}  // namespace orvane
