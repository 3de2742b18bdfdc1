/*
 * Checks how the server's command line becomes a TOptionsServeurEssai, or a refusal with a French
 * reason. AnalyserArgumentsServeurEssai takes the argument list, fills the options and returns
 * false with the reason in its last parameter. The tests cover values given directly, the
 * defaults, refused values and combinations, and a JSON scenario file whose settings are merged
 * with those of the command line. Files named by an option are written and closed before the call,
 * because parsing reads their content.
 */
#include "testing/serveur_essai/options_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace orvane::test {
namespace {

TEST(OptionsServeurEssai, EveryOptionIsRead) {
  QTemporaryDir dossier;
  const QString cle = dossier.filePath(u"cle"_qs);
  QFile f(cle);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("0123456789abcdef");
  // Closing flushes QFile's buffer; without it the parser could find an empty key file.
  f.close();
  TOptionsServeurEssai o;
  QString erreur;
  ASSERT_TRUE(AnalyserArgumentsServeurEssai(
      {u"--socket"_qs, u"/tmp/s.sock"_qs, u"--port"_qs, u"0"_qs, u"--retard-ms"_qs, u"25"_qs, u"--sans-reponse"_qs,
       u"Echo"_qs, u"--defaut"_qs, u"trames-coupees"_qs, u"--defaut"_qs, u"fermeture-acceptation"_qs, u"--journal"_qs,
       u"/tmp/j"_qs, u"--cle-lien"_qs, cle, u"--guid-fixes"_qs},
      o, erreur))
      << erreur.toStdString();
  EXPECT_EQ(o.socket, u"/tmp/s.sock"_qs);
  // Port 0 is a given value, distinct from no port at all, hence the optional; it must hold a
  // value before it is dereferenced below.
  ASSERT_TRUE(o.port.has_value());
  EXPECT_EQ(*o.port, 0);
  EXPECT_EQ(o.protocole, kProtocoleFluxEssai);
  EXPECT_EQ(o.retardMillisecondes, 25);
  EXPECT_EQ(o.sansReponse, QStringList{u"Echo"_qs});
  // --defaut may be repeated: the two faults given add up, and one that was not named stays off.
  EXPECT_TRUE(o.defauts.A(TypeDefautServeurEssai::TramesCoupees));
  EXPECT_TRUE(o.defauts.A(TypeDefautServeurEssai::FermetureAcceptation));
  EXPECT_FALSE(o.defauts.A(TypeDefautServeurEssai::EnteteIncorrecte));
  EXPECT_EQ(o.fichierJournal, u"/tmp/j"_qs);
  EXPECT_EQ(o.cleLien, QByteArray("0123456789abcdef"));
  EXPECT_TRUE(o.guidFixes);
  EXPECT_FALSE(o.declarer);
  // A second set of options is needed because --declarer cannot be combined with the --socket used
  // above.
  TOptionsServeurEssai declare;
  ASSERT_TRUE(AnalyserArgumentsServeurEssai(
      {u"--declarer"_qs, u"--tube"_qs, u"t"_qs, u"--donnees-machine"_qs, u"/d"_qs, u"--execution-machine"_qs, u"/e"_qs},
      declare, erreur));
  EXPECT_TRUE(declare.declarer);
  EXPECT_EQ(declare.donneesMachine, u"/d"_qs);
  EXPECT_EQ(declare.executionMachine, u"/e"_qs);

  // Nothing given: a private socket, no TCP, protocol 14.
  TOptionsServeurEssai vide;
  ASSERT_TRUE(AnalyserArgumentsServeurEssai({}, vide, erreur));
  EXPECT_TRUE(vide.socket.isEmpty() && vide.tube.isEmpty());
  EXPECT_FALSE(vide.port.has_value());
  // Ten minutes in milliseconds, 600000.
  EXPECT_EQ(vide.delaiInactivite, 10 * 60 * 1000);
}

TEST(OptionsServeurEssai, ABadArgumentIsRefusedWithItsReason) {
  struct Cas {
    QStringList arguments;
    const char* raison;
  };
  // Each reason is the start of the expected message, so a row may stop before the end of the
  // sentence. Rows with one option test its value, such as 65536, one above the highest TCP port,
  // or " 80", refused for its leading space. Rows with two options mostly test combinations whose
  // values would be accepted separately. An empty value counts as a missing one.
  const Cas cas[] = {
      {{u"--inconnue"_qs}, "Option inconnue : « --inconnue »."},
      {{u"--port"_qs}, "Valeur manquante pour l'option --port."},
      {{u"--port"_qs, u""_qs}, "Valeur manquante pour l'option --port."},
      {{u"--port"_qs, u"65536"_qs}, "Valeur incorrecte pour l'option --port : « 65536 »"},
      {{u"--port"_qs, u"-1"_qs}, "Valeur incorrecte pour l'option --port : « -1 »"},
      {{u"--port"_qs, u" 80"_qs}, "Valeur incorrecte pour l'option --port"},
      {{u"--retard-ms"_qs, u"600001"_qs}, "Valeur incorrecte pour l'option --retard-ms"},
      {{u"--protocole"_qs, u"4"_qs}, "Valeur incorrecte pour l'option --protocole : « 4 » (14 ou 3 est attendu)."},
      {{u"--defaut"_qs, u"panne"_qs}, "Défaut inconnu : « panne » (connus : fermeture-acceptation, entete-incorrecte"},
      {{u"--socket"_qs, u"/a"_qs, u"--tube"_qs, u"b"_qs}, "Les options --socket et --tube s'excluent"},
      {{u"--declarer"_qs, u"--socket"_qs, u"/a"_qs}, "L'option --declarer annonce un tube"},
      {{u"--donnees-machine"_qs, u"relatif"_qs}, "Valeur incorrecte pour l'option --donnees-machine : un chemin"},
      {{u"--socket"_qs, QString(200, u'x')}, "Valeur incorrecte pour l'option --socket : le chemin"},
      {{u"--protocole"_qs, u"3"_qs, u"--port"_qs, u"0"_qs}, "Le protocole 3 passe par un socket local"},
      {{u"--protocole"_qs, u"3"_qs, u"--defaut"_qs, u"trames-groupees"_qs}, "Le protocole 3 n'a pas de trames"},
      {{u"--scenario"_qs, u"/absent/s.json"_qs}, "Impossible de lire le scénario « /absent/s.json »"},
      {{u"--cle-lien"_qs, u"/absent/cle"_qs}, "Impossible de lire la clé de lien « /absent/cle »"},
      {{u"--sonder"_qs, u"127.0.0.1:0"_qs}, "Valeur incorrecte pour l'option --sonder : le port 0"},
      {{u"--sonder"_qs, u"127.0.0.1:x"_qs}, "Valeur incorrecte pour l'option --sonder"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    // Fresh options for each case, so that nothing parsed from one row can influence the next.
    TOptionsServeurEssai o;
    QString erreur;
    EXPECT_FALSE(AnalyserArgumentsServeurEssai(c.arguments, o, erreur));
    EXPECT_TRUE(erreur.startsWith(QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

// Lists from the two sources are joined, while a single value comes from the scenario only if the
// command line does not give it.
TEST(OptionsServeurEssai, AScenarioAddsItsFaultsAndSettings) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"s.json"_qs);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"defauts": ["entete-incorrecte"], "retard_ms": 40, "sans_reponse": ["Lire"], "guid_fixes": true})");
  f.close();
  TOptionsServeurEssai o;
  QString erreur;
  ASSERT_TRUE(AnalyserArgumentsServeurEssai(
      {u"--defaut"_qs, u"trames-coupees"_qs, u"--sans-reponse"_qs, u"Ecrire"_qs, u"--scenario"_qs, chemin}, o, erreur))
      << erreur.toStdString();
  EXPECT_TRUE(o.defauts.A(TypeDefautServeurEssai::TramesCoupees));
  EXPECT_TRUE(o.defauts.A(TypeDefautServeurEssai::EnteteIncorrecte));
  EXPECT_EQ(o.retardMillisecondes, 40);
  // The command line's names come first, then the scenario's, even though the comparison is
  // between lists and not sets.
  EXPECT_EQ(o.sansReponse, (QStringList{u"Ecrire"_qs, u"Lire"_qs}));
  EXPECT_TRUE(o.guidFixes);
  // The command line's delay wins.
  ASSERT_TRUE(AnalyserArgumentsServeurEssai({u"--retard-ms"_qs, u"5"_qs, u"--scenario"_qs, chemin}, o, erreur));
  // --scenario comes after --retard-ms here, yet its 40 does not replace the 5: the position of
  // the arguments does not decide.
  EXPECT_EQ(o.retardMillisecondes, 5);
}

}  // namespace
}  // namespace orvane::test
