#include "testing/serveur_essai/scenario_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace orvane::test {
namespace {

TEST(ScenarioEssai, AGoodScenarioIsRead) {
  TScenarioEssai s;
  QString erreur;
  ASSERT_TRUE(LireScenarioEssai(R"({"services": [], "defauts": ["trames-groupees", "fermeture-acceptation"],
                                   "retard_ms": 600000, "sans_reponse": ["A", "B"], "guid_fixes": false})",
                                s, erreur))
      << erreur.toStdString();
  EXPECT_TRUE(s.services.isEmpty());
  EXPECT_TRUE(s.defauts.A(TypeDefautServeurEssai::TramesGroupees));
  EXPECT_TRUE(s.defauts.A(TypeDefautServeurEssai::FermetureAcceptation));
  EXPECT_EQ(s.retardMillisecondes, 600000);
  EXPECT_EQ(s.sansReponse, (QStringList{u"A"_qs, u"B"_qs}));
  EXPECT_FALSE(s.guidFixes);
  ASSERT_TRUE(LireScenarioEssai("{}", s, erreur));
  EXPECT_EQ(s.retardMillisecondes, 0);
}

TEST(ScenarioEssai, AnythingUnexpectedIsRefusedAndLeavesTheScenarioAsItWas) {
  struct Cas {
    QByteArray texte;
    const char* raison;
  };
  const Cas cas[] = {
      {"", "Scénario incorrect : JSON mal formé (octet "},
      {"{", "Scénario incorrect : JSON mal formé"},
      {"{} {}", "Scénario incorrect : JSON mal formé"},
      {"[]", "Scénario incorrect : le scénario doit être un objet JSON."},
      {R"({"service": []})", "Scénario incorrect : membre inconnu « service »."},
      {R"({"retard_ms": 1, "retard_ms": 2})", "Scénario incorrect : membre « retard_ms » donné deux fois."},
      {R"({"retard_ms": -1})", "Scénario incorrect : « retard_ms » doit être un entier de 0 à 600000."},
      {R"({"retard_ms": 1.5})", "Scénario incorrect : « retard_ms » doit être un entier"},
      {R"({"retard_ms": "1"})", "Scénario incorrect : « retard_ms » doit être un entier"},
      {R"({"retard_ms": 600001})", "Scénario incorrect : « retard_ms » doit être un entier"},
      {R"({"guid_fixes": 1})", "Scénario incorrect : « guid_fixes » doit être true ou false."},
      {R"({"defauts": "trames-coupees"})", "Scénario incorrect : « defauts » doit être une liste de noms."},
      {R"({"defauts": [""]})", "Scénario incorrect : « defauts » doit être une liste de noms."},
      {R"({"defauts": ["panne"]})", "Scénario incorrect : défaut inconnu « panne »."},
      {R"({"services": ["inconnu"]})", "Scénario incorrect : service inconnu « inconnu »."},
      {R"({"sans_reponse": [1]})", "Scénario incorrect : « sans_reponse » doit être une liste de noms."},
      {R"({"sans_reponse": [[[[["A"]]]]]})", "Scénario incorrect : imbrication trop profonde."},
      {"{\"sans_reponse\": [\"\xff\"]}", "Scénario incorrect : JSON mal formé"},
      {QByteArray((1 << 20) + 1, ' '), "Scénario incorrect : plus de 1048576 octets."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.left(60).toStdString());
    TScenarioEssai s;
    s.retardMillisecondes = 7;
    QString erreur;
    EXPECT_FALSE(LireScenarioEssai(c.texte, s, erreur));
    EXPECT_TRUE(erreur.startsWith(QString::fromUtf8(c.raison))) << erreur.toStdString();
    EXPECT_EQ(s.retardMillisecondes, 7);
  }
}

TEST(ScenarioEssai, AFileLargerThanTheCapIsRefusedUnread) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"gros.json"_qs);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{}");
  f.write(QByteArray(kTailleMaxScenarioEssai * 3, ' '));
  f.close();
  TScenarioEssai s;
  QString erreur;
  EXPECT_FALSE(LireFichierScenarioEssai(chemin, s, erreur));
  EXPECT_EQ(erreur, u"Scénario incorrect : plus de 1048576 octets."_qs);
}

}  // namespace
}  // namespace orvane::test
