// The base information of a support request for a data server, against
// the test server's base-file service.
#include "assistance/infos_base_assistance_as.h"

#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace orvane {
namespace {

TEST(FiltreBasesAssistance, SelonLeProduit) {
  const struct {
    TypeProduitOrvane produit;
    QString filtre;
  } cas[] = {
      {POV_VELMO, u"Bases Velmo  (*.velmo)|*.velmo|Bases Velmo (*.bak)|*.bak|Bases Velmo (*.sauv)|*.sauv"_qs},
      {POV_BRELCAM, u"Bases Brelcam  (*.velmo)|*.velmo|Bases Brelcam (*.bak)|*.bak|Bases Brelcam (*.sauv)|*.sauv"_qs},
      {POV_BRELCAMPRIM,
       u"Bases Brelcam  (*.velmo)|*.velmo|Bases Brelcam (*.bak)|*.bak|Bases Brelcam (*.sauv)|*.sauv"_qs},
      {POV_SORVIK, QString()},
      {POV_NONASSIGNE, QString()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(InfosTypeDe<TypeProduitOrvane>()->NomValeur(c.produit).toStdString());
    EXPECT_EQ(FiltreBasesAssistance(c.produit), c.filtre);
  }
}

class InfosBasePourAssistanceAS : public testing::Test {
 protected:
  void SetUp() override {
    DeclarerMetaInfosGestionFichierADistance();
    ASSERT_TRUE(arbre.isValid());
    const QString base = arbre.filePath(u"C/Bases/Lycee.velmo"_qs);
    QDir().mkpath(QFileInfo(base).absolutePath());
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("base du lycée");
  }
  // The server loaded C:\Bases\Lycee.velmo; the members of "fichier_base" added.
  void Demarrer(const QJsonObject& fichierBase = {}) {
    QJsonObject f{{u"chargee"_qs, true},
                  {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs},
                  {u"version"_qs, u"2024.0.3.1"_qs},
                  {u"etablissement"_qs, u"Lycée « Les Tilleuls »"_qs},
                  {u"rne"_qs, u"0750001A"_qs}};
    for (auto it = fichierBase.begin(); it != fichierBase.end(); ++it) f.insert(it.key(), it.value());
    infos = nullptr;
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(test::TypeLancementServeurEssai::EnProcessus,
                                                            QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerFichierBase(arbre.path(), f, erreur)) << erreur.toStdString();
    modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(essai->Modele());
    ASSERT_NE(modele, nullptr);
    TGestionASFichierBase* gestion = GestionASFichierBaseDe(modele);
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
    infos = Creer<TInfosBasePourAssistanceAS>(modele);
  }
  void TearDown() override {
    infos = nullptr;
    essai.reset();
  }
  // The archive calls as "file|annex kinds|days", with " refus" when refused.
  QStringList Archives() const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels({u"FabriquerArchiveBase"_qs})) {
      QStringList genres;
      for (const QJsonValue& g : a.value(u"annexes"_qs).toArray()) genres << g.toString();
      r << a.value(u"fichier"_qs).toString() + u'|' + genres.join(u',') + u'|' +
               QString::number(a.value(u"jours"_qs).toInt()) + (a.contains(u"refus"_qs) ? u" refus"_qs : QString());
    }
    return r;
  }

  QTemporaryDir arbre;
  std::unique_ptr<test::TModelePublicationEssai> essai;
  TGestionServeurAdministreServeurTremline* modele = nullptr;
  IPtr<IInfoBasePourEnvoiAssistance> infos;
};

TEST_F(InfosBasePourAssistanceAS, IdentiteDeLaBaseEtDeLInstallation) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  EXPECT_TRUE(infos->EstBaseEnService());
  EXPECT_EQ(infos->GetNomBase(), u"C:\\Bases\\Lycee.velmo"_qs);
  EXPECT_EQ(infos->GetVersionBase().EnChaine(u"."_qs), u"2024.0.3.1"_qs);
  EXPECT_EQ(infos->NomEtablissementBase(), u"Lycée « Les Tilleuls »"_qs);
  EXPECT_EQ(infos->RneEtablissementBase(), u"0750001A"_qs);

  QString extension = u"x"_qs, dossier = u"x"_qs, filtre;
  infos->ParametresRechercheBase(extension, dossier, filtre);
  EXPECT_EQ(extension, u".velmo"_qs);
  EXPECT_TRUE(dossier.isEmpty());
  EXPECT_EQ(filtre, FiltreBasesAssistance(POV_VELMO));

  // What the installation tells of itself comes from the model.
  EXPECT_TRUE(infos->NumeroClientBase().isEmpty());
  EXPECT_TRUE(infos->TexteTypeDeVersion().isEmpty());
  EXPECT_FALSE(infos->EstHebergee());
  modele->SetNumeroClient(u"123456"_qs);
  modele->SetTexteTypeDeVersion(u"Réseau"_qs);
  modele->SetModeDeverrouillageSpecialHebergement(TypeModeDeverrouillageSpecialHebergement::MDSH_Orvane);
  EXPECT_EQ(infos->NumeroClientBase(), u"123456"_qs);
  EXPECT_EQ(infos->TexteTypeDeVersion(), u"Réseau"_qs);
  EXPECT_TRUE(infos->EstHebergee());
}

TEST_F(InfosBasePourAssistanceAS, SansBaseChargee) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"chargee"_qs, false}}));
  EXPECT_FALSE(infos->EstBaseEnService());
}

TEST_F(InfosBasePourAssistanceAS, CopieDeLaBase) {
  struct Cas {
    const char* nom;
    QJsonObject fichierBase;
    QString base;
    bool avecJournal;
    bool copie;
    QStringList archives;
    QStringList messages;
  };
  const QJsonObject refusFichier{
      {u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"FabriquerArchiveBase"_qs},
                                           {u"classe"_qs, u"EEXCEPTIONGESTIONFICHIERADISTANCE"_qs},
                                           {u"message"_qs, u"Disque plein"_qs},
                                           {u"titre"_qs, u"Archive"_qs}}}}};
  const QJsonObject refusAutre{{u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"FabriquerArchiveBase"_qs},
                                                                    {u"classe"_qs, u"EAUTRE"_qs},
                                                                    {u"message"_qs, u"Panne"_qs}}}}};
  const QString lycee = u"C:\\Bases\\Lycee.velmo"_qs;
  const std::vector<Cas> table = {
      {"sans journal", {}, lycee, false, true, {lycee + u"|FAA_FichierProfils|7"_qs}, {}},
      {"avec journal", {}, lycee, true, true, {lycee + u"|FAA_JournalEvt,FAA_FichierProfils|7"_qs}, {}},
      {"refus du service de fichiers",
       refusFichier,
       lycee,
       true,
       false,
       {lycee + u"|FAA_JournalEvt,FAA_FichierProfils|7 refus"_qs},
       {u"0|Archive|Disque plein"_qs}},
      {"autre refus", refusAutre, lycee, false, false, {lycee + u"|FAA_FichierProfils|7 refus"_qs}, {u"0||Panne"_qs}},
      {"base introuvable",
       {},
       u"C:\\Bases\\Absente.velmo"_qs,
       false,
       false,
       {u"C:\\Bases\\Absente.velmo|FAA_FichierProfils|7"_qs},
       {u"0|Lecture de la base|Le fichier « C:\\Bases\\Absente.velmo » est introuvable."_qs}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.fichierBase));
    test::TMessagesProgramme messages;
    QByteArray octets("ancien");
    EXPECT_EQ(infos->CopieBaseFichier(7, c.base, QDir::tempPath(), c.avecJournal, octets), c.copie);
    EXPECT_EQ(octets, c.copie ? QByteArray("base du lycée") : QByteArray());
    EXPECT_EQ(Archives(), c.archives);
    EXPECT_EQ(messages->Messages, c.messages);
  }

  // Never offered for a server.
  const QStringList avant = Archives();
  QByteArray octets("ancien");
  EXPECT_FALSE(infos->CopieBaseEnMemoire(7, QDir::tempPath(), octets));
  EXPECT_TRUE(octets.isEmpty());
  EXPECT_EQ(Archives(), avant);
}

}  // namespace
}  // namespace orvane
