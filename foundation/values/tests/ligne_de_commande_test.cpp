/*
 * Checks how TLigneDeCommande finds switches, their values and numbered parameters. Each case
 * installs a parameter list through the fixture's Parametres, then queries the class. That list is
 * static state shared by the whole process, so the fixture withdraws it after each test; the last
 * test reads the real command line instead.
 */
#include "foundation/values/ligne_de_commande.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

namespace orvane {
namespace {

// Gives the class a command line for the time of a test.
class LigneDeCommande : public testing::Test {
 protected:
  // Passing nullopt goes back to the process's own parameters. Without it the list of one test
  // would still be in force in the next.
  void TearDown() override { TLigneDeCommande::RemplacerParametres(std::nullopt); }
  // The program path goes in front, at index 0, so a test's own parameters are numbered from 1.
  static void Parametres(QStringList parametres) {
    parametres.prepend(u"/opt/orvane/console"_qs);
    TLigneDeCommande::RemplacerParametres(parametres);
  }
};

TEST_F(LigneDeCommande, DoubleTiretTermineLesParametresDuProgramme) {
  // Of the three parameters only the first counts: "--" ends the list and is itself neither
  // counted nor readable by index.
  Parametres({u"-maj"_qs, u"--"_qs, u"-traces"_qs});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 1);
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"maj"));
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"traces"));
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), u"/opt/orvane/console"_qs);
  EXPECT_EQ(TLigneDeCommande::ParamStr(1), u"-maj"_qs);
  EXPECT_EQ(TLigneDeCommande::ParamStr(2), QString());
  EXPECT_EQ(TLigneDeCommande::ParamStr(3), QString());
  EXPECT_EQ(TLigneDeCommande::ParamStr(-1), QString());
  // the switch before "--" has no value: what follows is not the program's
  QString valeur = u"inchangée"_qs;
  EXPECT_TRUE(TLigneDeCommande::ValeurParam(u"maj", valeur));
  EXPECT_EQ(valeur, QString());
}

TEST_F(LigneDeCommande, CorrespondanceExacteDesCommutateurs) {
  struct Cas {
    const char* nom;
    QString parametre;
    bool correspond;
  };
  // A match needs one "-" or "/" followed by exactly the name, in the same case. "--maj" fails
  // because it is the switch named "-maj".
  const std::vector<Cas> cas = {
      {"tiret", u"-maj"_qs, true},
      {"barre oblique", u"/maj"_qs, true},
      {"majuscules", u"-MAJ"_qs, false},
      {"double tiret", u"--maj"_qs, false},
      {"sans préfixe", u"maj"_qs, false},
      {"tiret et blanc", u"- maj"_qs, false},
      {"nom plus long", u"-majeur"_qs, false},
      {"nom plus court", u"-ma"_qs, false},
      {"blanc final", u"-maj "_qs, false},
      {"barre oblique inverse", u"\\maj"_qs, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Parametres({c.parametre});
    EXPECT_EQ(TLigneDeCommande::IemeParametreEst(1, u"maj"), c.correspond);
    EXPECT_EQ(TLigneDeCommande::ParametrePresent(u"maj"), c.correspond);
  }
}

TEST_F(LigneDeCommande, ValeurDUnCommutateur) {
  struct Cas {
    const char* nom;
    QStringList parametres;
    bool present;
    QString valeur;
  };
  // The value is whatever follows the first matching switch, even if it looks like another switch.
  // A switch in last place is present with an empty value.
  const std::vector<Cas> cas = {
      {"valeur suivante", {u"/PortServeur"_qs, u"8080"_qs}, true, u"8080"_qs},
      {"dernier paramètre", {u"-AdresseServeur"_qs, u"srv"_qs, u"-PortServeur"_qs}, true, QString()},
      {"valeur prise telle quelle", {u"-PortServeur"_qs, u"-AdresseServeur"_qs}, true, u"-AdresseServeur"_qs},
      {"première occurrence", {u"-PortServeur"_qs, u"1"_qs, u"/PortServeur"_qs, u"2"_qs}, true, u"1"_qs},
      {"occurrence après --", {u"--"_qs, u"-PortServeur"_qs, u"9"_qs}, false, u"avant"_qs},
      {"absent", {u"-AdresseServeur"_qs, u"srv"_qs}, false, u"avant"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Parametres(c.parametres);
    // The starting text tells a variable left alone (switch absent) from one that was emptied
    // (switch without a value).
    QString valeur = u"avant"_qs;
    EXPECT_EQ(TLigneDeCommande::ValeurParam(u"PortServeur", valeur), c.present);
    EXPECT_EQ(valeur, c.valeur);
  }
}

TEST_F(LigneDeCommande, SansParametres) {
  Parametres({});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  EXPECT_EQ(TLigneDeCommande::ParamStr(1), QString());
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"maj"));
  QString valeur = u"avant"_qs;
  EXPECT_FALSE(TLigneDeCommande::ValeurParam(u"maj", valeur));
  EXPECT_EQ(valeur, u"avant"_qs);
  // a count of 0 is not kept: a later line is seen
  Parametres({u"-maj"_qs});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 1);
}

TEST_F(LigneDeCommande, ParametresDuProcessus) {
  TLigneDeCommande::RemplacerParametres(std::nullopt);
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), QCoreApplication::applicationFilePath());
  // the test runner's flags are among the process's parameters
  const QString filtre = QString::fromStdString(GTEST_FLAG_GET(filter));
  // "*" is the default filter and need not appear on the command line, so the search makes sense
  // only for another filter.
  if (filtre != u"*") {
    bool trouve = false;
    // The bound is inclusive because ParamCount leaves out the program path at index 0.
    for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i) {
      trouve = trouve || TLigneDeCommande::ParamStr(i) == u"--gtest_filter="_qs + filtre;
    }
    EXPECT_TRUE(trouve);
    // a double-dash flag is the switch named by what follows the first dash
    EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"-gtest_filter="_qs + filtre));
  }
}

}  // namespace
}  // namespace orvane
