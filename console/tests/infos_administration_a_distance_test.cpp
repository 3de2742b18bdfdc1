/*
 * Feeds a table of command lines to LireInfosAdministrationADistance and compares the outcome, a
 * value or the message of an exception, with what the row expects. The parameters are replaced
 * through static state of TLigneDeCommande, so the replacement has to be lifted once the table is
 * done.
 */
#include "console/distance/infos_administration_a_distance.h"

#include "foundation/base/exceptions.h"
#include "foundation/values/ligne_de_commande.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {
namespace {

// The command line gives the single-remote mode only with the switch and
// both values, and a port that is not one from 1 to 65535 is refused.
TEST(InfosAdministrationADistance, LigneDeCommande) {
  // An empty erreur means that the read must return attendu; otherwise the read must raise exactly
  // that text.
  struct Cas {
    QStringList arguments;
    TypeInfosAdministrationADistance attendu;
    QString erreur;
  };
  const TypeInfosAdministrationADistance aucun;
  // The port rows sit on both sides of the bounds: 1 and 65535 are read, 0 and 65536 are refused.
  // "0x1F" is refused too, not read as 31.
  const std::vector<Cas> cas = {
      {{}, aucun, QString()},
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"8191"_qs},
       {true, u"srv1"_qs, 8191},
       QString()},
      {{u"/AdminDistance"_qs, u"-PortServeur"_qs, u"1"_qs, u"-AdresseServeur"_qs, u"10.0.0.1"_qs},
       {true, u"10.0.0.1"_qs, 1},
       QString()},
      {{u"-AdminDistance"_qs, u"-PortServeur"_qs, u"65535"_qs, u"-AdresseServeur"_qs, u"srv"_qs},
       {true, u"srv"_qs, 65535},
       QString()},
      // A value missing: the remote list decides.
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs}, aucun, QString()},
      {{u"-AdminDistance"_qs, u"-PortServeur"_qs, u"8191"_qs}, aucun, QString()},
      {{u"-AdminDistance"_qs, u"-PortServeur"_qs, u"8191"_qs, u"-AdresseServeur"_qs}, aucun, QString()},
      {{u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"8191"_qs}, aucun, QString()},
      // Case matters.
      {{u"-admindistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"8191"_qs}, aucun, QString()},
      // Never another port than the one typed.
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"65536"_qs},
       aucun,
       u"65536 n'est pas un numéro de port valide."_qs},
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"0"_qs},
       aucun,
       u"0 n'est pas un numéro de port valide."_qs},
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"-8191"_qs},
       aucun,
       u"-8191 n'est pas un numéro de port valide."_qs},
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"http"_qs},
       aucun,
       u"http n'est pas un numéro de port valide."_qs},
      {{u"-AdminDistance"_qs, u"-AdresseServeur"_qs, u"srv1"_qs, u"-PortServeur"_qs, u"0x1F"_qs},
       aucun,
       u"0x1F n'est pas un numéro de port valide."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(qPrintable(c.arguments.join(u' ')));
    TLigneDeCommande::RemplacerParametres(QStringList{u"AdminServeur"_qs} + c.arguments);
    try {
      EXPECT_EQ(LireInfosAdministrationADistance(), c.attendu);
      // Needed for the refused ports: their attendu is aucun, so a read that wrongly returned
      // aucun instead of raising would pass the comparison above.
      EXPECT_TRUE(c.erreur.isEmpty());
    } catch (const Exception& e) {
      // A row that expects a value has an empty erreur, so an unexpected exception with a message
      // fails here.
      EXPECT_EQ(e.Message(), c.erreur);
    }
  }
  // Reached even after a failed row, as the EXPECT macros do not leave the function; without it
  // the last row's parameters would stay for later tests in the process.
  TLigneDeCommande::RemplacerParametres(std::nullopt);
}

}  // namespace
}  // namespace orvane
