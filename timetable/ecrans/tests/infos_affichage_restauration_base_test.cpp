// The restore listing against the test server (in process and as the
// program): the masks asked per display mode, the order numbers of the files
// found, files without a card skipped while the progress advances, the
// archive made before a putting into service, the default and chosen sorts,
// an interruption and an error midway.
#include "timetable/infos_affichage_restauration_base.h"

#include "foundation/systeme/progression.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/bases/recherche_fichiers.h"
#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace orvane {
namespace {

// A progress that counts its steps and asks for an interruption from a step on.
class TProgressionNotee : public TObjetInterfacable, public IProgression {
 public:
  TProgressionNotee() : TObjetInterfacable(true) {}
  bool Interruption() override { return interrompreA > 0 && pas >= interrompreA; }
  void NettoyerInterruption() override {}
  void SetChangeTitre(const QString&) override {}
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return pas; }
  void SetValeur(int32_t) override {}
  int32_t GetValeurMin() override { return min; }
  void SetValeurMin(int32_t valeur) override { min = valeur; }
  int32_t GetValeurMax() override { return max; }
  void SetValeurMax(int32_t valeur) override { max = valeur; }
  void Avancer(int32_t n) override { pas += n; }
  TOvPatienceOptions GetOptions() override { return options; }
  void SetOptions(TOvPatienceOptions o) override { options = o; }
  bool EstAffichee() override { return false; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {}
  void Masquer() override {}

  int32_t pas = 0;
  int32_t min = 0;
  int32_t max = 0;
  int32_t interrompreA = 0;
  TOvPatienceOptions options;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IProgression>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

const QString kLycee = u"C:\\Bases\\Lycee.velmo"_qs;

QString Carte(const QString& date, int32_t cours) {
  return u"<CARTEIDENTITE><DATEECRITURE>%1 10:00:00</DATEECRITURE><NOMBASEORIGINAL>Lycee</NOMBASEORIGINAL>"
         "<NBCOURS>%2</NBCOURS></CARTEIDENTITE>"_qs.arg(date)
             .arg(cours);
}

class ListeRestauration : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(arbre.isValid());
    Fichier(u"C/Sauvegardes/Lycee.sauvs"_qs, Carte(u"2024-05-01"_qs, 50));
    // An empty file is no base; a file without card is a base of a version without one.
    Fichier(u"C/Sauvegardes/Lycee_2.sauv.zip"_qs, std::nullopt, QByteArray());
    Fichier(u"C/Sauvegardes/Lycee_1.sauv"_qs, Carte(u"2024-04-01"_qs, 40));
    Fichier(u"C/Sauvegardes/Autre_1.sauv"_qs, Carte(u"2024-07-01"_qs, 1));
    Fichier(u"C/Archives/Lycee_5.arch.zip"_qs, Carte(u"2024-03-01"_qs, 30));
    Fichier(u"C/Archives/Lycee_3.arch"_qs, Carte(u"2024-04-01"_qs, 35));
    Fichier(u"C/Archives/Lycee-MS_4.arch"_qs, Carte(u"2024-02-01"_qs, 20));
    Fichier(u"C/Archives/sous/Lycee.arch.zip"_qs, Carte(u"2023-12-01"_qs, 10));
    Fichier(u"C/Archives/Lycee-MS_9.arch"_qs, std::nullopt);
  }
  void TearDown() override { essai.reset(); }
  // The file with its content and, when given, its card as sidecar.
  void Fichier(const QString& chemin, const std::optional<QString>& carte, const QByteArray& contenu = "base") {
    const QString complet = arbre.filePath(chemin);
    QDir().mkpath(QFileInfo(complet).path());
    QFile f(complet);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    if (!carte) return;
    QFile c(complet + u".carte"_qs);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(carte->toUtf8());
  }
  void Demarrer() {
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"systeme_fichiers"_qs, u"fichier_base"_qs, u"archivage_sauvegarde"_qs},
        {{u"systeme_fichiers"_qs,
          QJsonObject{{u"racine"_qs, arbre.path()},
                      {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
         {u"fichier_base"_qs,
          QJsonObject{{u"chargee"_qs, true}, {u"nom"_qs, kLycee}, {u"carte"_qs, Carte(u"2024-06-01"_qs, 60)}}},
         {u"archivage_sauvegarde"_qs,
          QJsonObject{{u"sauvegarde"_qs, QJsonObject{{u"repertoire"_qs, u"C:\\Sauvegardes"_qs}}},
                      {u"archivage"_qs, QJsonObject{{u"repertoire"_qs, u"C:\\Archives"_qs}}}}}},
        erreur))
        << erreur.toStdString();
    TGestionASFichierBase* fichier = GestionASFichierBaseDe(essai->Modele());
    ASSERT_NE(fichier, nullptr);
    fichier->Actualiser();
    gestion = essai->Modele()->GetObjet<TGestionASArchivageEtSauvegarde>();
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
  }
  std::unique_ptr<TInfosAffichageRestaurationBase> Infos(TypeModeAffichageListeRestauration mode) {
    return std::make_unique<TInfosAffichageRestaurationBase>(
        essai->Modele()->GetService<IServiceInfosFichiersServeur>().get(),
        essai->Modele()->GetService<IServiceRechercheSauvegardeArchivage>().get(), gestion, 2, 1, mode);
  }
  // Each row as "number kind name courses", in the display order.
  static QStringList Lignes(const TInfosAffichageRestaurationBase& infos) {
    QStringList r;
    TypeAffichageRestaurationBase l;
    for (int32_t p = 1; infos.AffichageDeLigneNumero(p, l); ++p)
      r << u"%1 %2 %3 %4%5"_qs.arg(l.NumeroOrdre)
               .arg(l.StrTypeRestauration, l.StrNomFichierSeul, l.StrNbCours, l.EstExceptionnel ? u" !"_qs : u""_qs);
    return r;
  }
  // The masks of the last search.
  QStringList Masques() const {
    QStringList r;
    const std::vector<QJsonObject> appels = essai->Appels({u"GetListeBases"_qs});
    if (appels.empty()) return r;
    for (const QJsonValue& m : appels.back().value(u"masques"_qs).toArray()) r << m.toString();
    return r;
  }

  QTemporaryDir arbre;
  std::unique_ptr<test::TModelePublicationEssai> essai;
  TGestionASArchivageEtSauvegarde* gestion = nullptr;
};

// Per display mode: the masks sent, the rows in the default sort with their
// order numbers (the base in service first; a base without card is listed
// with "-" for its counts and the file's date; a file that is no base gives
// no row, its number unused),
// the kinds, the exceptional archive, the counts; the progress steps once per file.
TEST_P(ListeRestauration, LignesParMode) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const QStringList masquesCommuns = {u"C:\\Sauvegardes\\Lycee*.sauvs"_qs, u"C:\\Sauvegardes\\Lycee*.sauv.zip"_qs,
                                      u"C:\\Sauvegardes\\Lycee*.sauv"_qs, u"C:\\Archives\\Lycee_*.archs"_qs,
                                      u"C:\\Archives\\Lycee_*.arch.zip"_qs};
  struct Cas {
    const char* nom;
    TypeModeAffichageListeRestauration mode;
    QStringList masques;
    QStringList lignes;
    int32_t fichiers;
  };
  const std::vector<Cas> table = {
      {"Velmo",
       MALR_VELMO,
       masquesCommuns + QStringList{u"C:\\Archives\\Lycee_*.arch"_qs, u"C:\\Archives\\Lycee-MS_*.arch"_qs},
       {u"1 Base en service Lycee.velmo 60"_qs, u"8 Arch.de mise en service Lycee-MS_9.arch - !"_qs,
        u"2 Sauvegarde Lycee.sauvs 50"_qs, u"6 Archivage Lycee_3.arch 35"_qs, u"4 Sauvegarde Lycee_1.sauv 40"_qs,
        u"5 Archivage Lycee_5.arch.zip 30"_qs, u"7 Arch.de mise en service Lycee-MS_4.arch 20 !"_qs},
       7},
      {"Brelcam et Velmo",
       MALR_BRLVELMO,
       masquesCommuns + QStringList{u"C:\\Archives\\Lycee.arch.zip"_qs},
       {u"1 Base en service Lycee.velmo 60"_qs, u"2 Sauvegarde Lycee.sauvs 50"_qs, u"4 Sauvegarde Lycee_1.sauv 40"_qs,
        u"5 Archivage Lycee_5.arch.zip 30"_qs, u"6 Archivage Lycee.arch.zip 10"_qs},
       5},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    const std::unique_ptr<TInfosAffichageRestaurationBase> infos = Infos(c.mode);
    const IPtr<TProgressionNotee> progression = Creer<TProgressionNotee>();
    infos->Actualiser(kLycee, progression.get(), GARB_SauvegardesEtArchives);
    EXPECT_EQ(Masques(), c.masques);
    EXPECT_EQ(Lignes(*infos), c.lignes);
    EXPECT_EQ(progression->pas, c.fichiers);
    EXPECT_EQ(progression->min, 1);
    EXPECT_EQ(progression->max, c.fichiers);
    EXPECT_EQ(progression->options.toInt(), 16);
    EXPECT_FALSE(infos->ListeIncomplete());
    EXPECT_FALSE(infos->TraitementInterrompuParUtilisateur());
    // Every card asked with the base's name without extension.
    for (const QJsonObject& a : essai->Appels({u"GetInfosBase"_qs}))
      EXPECT_EQ(a.value(u"base_originale"_qs).toString(), u"Lycee"_qs);
  }
  // The folder of a file found below the archive folder stays the server's text.
  const std::unique_ptr<TInfosAffichageRestaurationBase> infos = Infos(MALR_BRLVELMO);
  infos->Actualiser(kLycee, nullptr, GARB_SauvegardesEtArchives);
  TypeAffichageRestaurationBase l;
  ASSERT_TRUE(infos->AffichageDeLigneNumero(5, l));
  EXPECT_EQ(l.StrNomRepertoireSeul, u"C:\\Archives\\sous\\"_qs);
  EXPECT_EQ(l.StrNomFichierComplet, u"C:\\Archives\\sous\\Lycee.arch.zip"_qs);
  // A chosen sort, then back to the default at the next refresh.
  infos->SetColsTriRestaurationBase({TCAC_NumeroOrdre});
  EXPECT_EQ(Lignes(*infos).first(), u"1 Base en service Lycee.velmo 60"_qs);
  EXPECT_EQ(Lignes(*infos).last(), u"6 Archivage Lycee.arch.zip 10"_qs);
  infos->Actualiser(kLycee, nullptr, GARB_SauvegardesEtArchives);
  EXPECT_EQ(infos->ColsTriRestaurationBase(), (TAffichageRestaurationBaseDynArray{TCAC_DateHeure, TCAC_Type}));
}

// An interruption before any file row leaves the base in service alone and
// says so; an error on the server midway keeps the rows found and tells that
// the list is incomplete.
TEST_P(ListeRestauration, InterruptionEtErreurEnCours) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  {
    const std::unique_ptr<TInfosAffichageRestaurationBase> infos = Infos(MALR_VELMO);
    const IPtr<TProgressionNotee> progression = Creer<TProgressionNotee>();
    progression->interrompreA = 1;
    // The first file has a card: stopped after one row, not counted as interrupted.
    infos->Actualiser(kLycee, progression.get(), GARB_SauvegardesEtArchives);
    EXPECT_EQ(Lignes(*infos), (QStringList{u"1 Base en service Lycee.velmo 60"_qs, u"2 Sauvegarde Lycee.sauvs 50"_qs}));
    EXPECT_FALSE(infos->TraitementInterrompuParUtilisateur());
  }
  // The first file no longer a base.
  ASSERT_TRUE(QFile::remove(arbre.filePath(u"C/Sauvegardes/Lycee.sauvs.carte"_qs)));
  ASSERT_TRUE(QFile::resize(arbre.filePath(u"C/Sauvegardes/Lycee.sauvs"_qs), 0));
  {
    const std::unique_ptr<TInfosAffichageRestaurationBase> infos = Infos(MALR_VELMO);
    const IPtr<TProgressionNotee> progression = Creer<TProgressionNotee>();
    progression->interrompreA = 1;
    infos->Actualiser(kLycee, progression.get(), GARB_SauvegardesEtArchives);
    EXPECT_EQ(Lignes(*infos), QStringList{u"1 Base en service Lycee.velmo 60"_qs});
    EXPECT_TRUE(infos->TraitementInterrompuParUtilisateur());
  }
  // A sidecar that is a link: the server refuses to read it.
  ASSERT_TRUE(QFile::remove(arbre.filePath(u"C/Archives/Lycee_3.arch.carte"_qs)));
  ASSERT_TRUE(QFile::link(arbre.filePath(u"C/Archives/Lycee_5.arch.zip.carte"_qs),
                          arbre.filePath(u"C/Archives/Lycee_3.arch.carte"_qs)));
  const std::unique_ptr<TInfosAffichageRestaurationBase> infos = Infos(MALR_VELMO);
  infos->Actualiser(kLycee, nullptr, GARB_SauvegardesEtArchives);
  EXPECT_EQ(Lignes(*infos), (QStringList{u"1 Base en service Lycee.velmo 60"_qs, u"4 Sauvegarde Lycee_1.sauv 40"_qs,
                                         u"5 Archivage Lycee_5.arch.zip 30"_qs}));
  EXPECT_TRUE(infos->ListeIncomplete());
  EXPECT_FALSE(infos->ErreurListe().isEmpty());
  EXPECT_FALSE(infos->TraitementInterrompuParUtilisateur());
}

// Without a card of the base in service its row is dated now and shows "-".
TEST_P(ListeRestauration, BaseEnServiceSansCarte) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const std::unique_ptr<TInfosAffichageRestaurationBase> infos = std::make_unique<TInfosAffichageRestaurationBase>(
      nullptr, essai->Modele()->GetService<IServiceRechercheSauvegardeArchivage>().get(), gestion, 2, 1, MALR_VELMO);
  const TDateTime avant = QDateTimeEnDateTime(QDateTime::currentDateTime()) - 1.0 / 86400;
  infos->Actualiser(kLycee, nullptr, GARB_SauvegardesEtArchives);
  TypeAffichageRestaurationBase l;
  ASSERT_TRUE(infos->AffichageDeLigneNumero(1, l));
  EXPECT_EQ(l.NumeroOrdre, 1u);
  EXPECT_EQ(l.StrNbCours, u"-"_qs);
  EXPECT_GE(l.DateHeure, avant);
  EXPECT_EQ(infos->NombreDeRestaurationBase(), 7);
}

INSTANTIATE_TEST_SUITE_P(Lancements, ListeRestauration, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
