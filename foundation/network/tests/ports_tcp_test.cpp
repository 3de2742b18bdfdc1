/*
 * Checks how a text becomes a TCP port at three levels: classifying it without raising, converting
 * it with an exception on failure, and validating it with a message for the user. A text may be a
 * number or a service name, and names go through the system's services database. The output
 * variables start with odd values, so the tables also prove that they are written on refusal.
 */
#include "foundation/network/ports_tcp.h"

#include "foundation/base/exceptions.h"
#include "platform/reseau/resolution_noms.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Service names come from the system's services database, which a bare
// machine may lack.
bool ServicesConnus() {
  uint16_t port = 0;
  // Port 25 is compared too, so a database that gives smtp another number counts as missing.
  return plateforme::PortDeService("smtp", "tcp", port) && port == 25;
}

const char16_t kServiceInconnu[] = u"service-orvane-inexistant";

TEST(PortsTCP, Analyse) {
  struct Cas {
    const char16_t* texte;
    TypeGenrePortTCP genre;
    uint16_t port;
  };
  // The rows stand on both sides of the limits: 1023/1024 between reserved and registered,
  // 49151/49152 between registered and dynamic. A leading blank or plus sign is accepted. Digits
  // out of range are an invalid number, while "80a" is no number at all and is looked up as a
  // service name.
  const std::vector<Cas> cas = {
      {u"", GPT_Nul, 0},
      {u"0", GPT_Nul, 0},
      {u"1", GPT_Reserve, 1},
      {u"1023", GPT_Reserve, 1023},
      {u"1024", GPT_Enregistre, 1024},
      {u"49151", GPT_Enregistre, 49151},
      {u"49152", GPT_Dynamique, 49152},
      {u"65535", GPT_Dynamique, 65535},
      {u" 80", GPT_Reserve, 80},
      {u"+8080", GPT_Enregistre, 8080},
      {u"65536", GPT_NumeroInvalide, 0},
      {u"-1", GPT_NumeroInvalide, 0},
      {u"99999999999", GPT_NumeroInvalide, 0},
      {kServiceInconnu, GPT_ServiceInconnu, 0},
      {u"80a", GPT_ServiceInconnu, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
    // A value that no row expects: a refused text has to set the port to 0 and not leave it alone.
    uint16_t port = 12345;
    EXPECT_EQ(AnalyserPortTCP(c.texte, port), c.genre);
    EXPECT_EQ(port, c.port);
  }
}

TEST(PortsTCP, NomDeService) {
  // The services database comes with the netbase package the build installs.
  ASSERT_TRUE(ServicesConnus()) << "smtp missing from /etc/services";
  uint16_t port = 0;
  EXPECT_EQ(AnalyserPortTCP(u"smtp", port), GPT_Reserve);
  EXPECT_EQ(port, 25);
  EXPECT_EQ(ChaineEnPortTCP(u"http"), 80);
}

TEST(PortsTCP, ChaineEnPort) {
  EXPECT_EQ(ChaineEnPortTCP(u"1023"), 1023);
  EXPECT_EQ(ChaineEnPortTCP(u"65535"), 65535);
  struct Cas {
    const char16_t* texte;
    const char16_t* message;
  };
  // What the classifier treats as nul, out of range or unknown ends here in one message that
  // quotes the text. For an empty text it therefore starts with a blank.
  const std::vector<Cas> refuses = {
      {u"0", u"0 n'est pas un numéro de port valide."},
      {u"", u" n'est pas un numéro de port valide."},
      {u"70000", u"70000 n'est pas un numéro de port valide."},
      {kServiceInconnu, u"service-orvane-inexistant n'est pas un numéro de port valide."},
  };
  for (const auto& c : refuses) {
    try {
      ChaineEnPortTCP(c.texte);
      // Reached when no exception came, which is the failure here.
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf16(c.message));
    }
  }
  // Port 0 means no port and is written as an empty string.
  EXPECT_EQ(PortTCPEnChaine(0), QString());
  EXPECT_EQ(PortTCPEnChaine(8080), u"8080"_qs);
}

TEST(PortsTCP, Verification) {
  const QString reserve443 =
      u"443 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
      u"compatibilité avec d'autres applications."_qs;
  struct Cas {
    const char* nom;
    const char16_t* texte;
    bool sansAvertissement;
    // Ports refused in this context, even if otherwise valid.
    TypePortsTCP interdits;
    bool resultat;
    uint16_t port;
    QString message;
  };
  // A reserved port is accepted with a warning, so a message may come with a true result. A
  // forbidden port returns false but keeps its number, and its message replaces the warning. The
  // empty text is reported as 0, unlike in ChaineEnPortTCP.
  const std::vector<Cas> cas = {
      {"réservé averti", u"443", false, {}, true, 443, reserve443},
      {"réservé sans avertissement", u"443", true, {}, true, 443, QString()},
      {"enregistré", u"1024", false, {}, true, 1024, QString()},
      {"dynamique interdit",
       u"49152",
       false,
       {8080, 49152},
       false,
       49152,
       u"Le port 49152 n'est pas autorisé dans ce contexte"_qs},
      {"l'interdiction remplace l'avertissement",
       u"443",
       false,
       {443},
       false,
       443,
       u"Le port 443 n'est pas autorisé dans ce contexte"_qs},
      {"autorisé malgré une liste", u"8081", false, {8080}, true, 8081, QString()},
      {"nul", u"0", false, {}, false, 0, u"0 n'est pas un numéro de port valide."_qs},
      {"vide", u"", false, {}, false, 0, u"0 n'est pas un numéro de port valide."_qs},
      {"hors limites", u"70000", false, {}, false, 0, u"70000 n'est pas un numéro de port valide."_qs},
      {"service inconnu",
       kServiceInconnu,
       false,
       {},
       false,
       0,
       u"Impossible de trouver le service service-orvane-inexistant. Vérifier l'orthographe ou définir le "
       u"service."_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    uint16_t port = 999;
    // Old text that must be gone afterwards, even when there is nothing to report.
    QString message = u"ancien"_qs;
    EXPECT_EQ(VerifierPortTCP(c.texte, c.sansAvertissement, c.interdits, port, message), c.resultat);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(message, c.message);
  }
}

TEST(PortsTCP, VerificationDuNumero) {
  QString message = u"ancien"_qs;
  EXPECT_TRUE(VerifierNumeroPortTCP(8080, false, {}, message));
  EXPECT_TRUE(message.isEmpty());
  EXPECT_TRUE(VerifierNumeroPortTCP(22, false, {}, message));
  EXPECT_TRUE(message.startsWith(u"22 est un numéro de port TCP réservé."_qs));
  // Leaving out warnings does not silence errors: 0 is still refused with its message.
  EXPECT_FALSE(VerifierNumeroPortTCP(0, true, {}, message));
  EXPECT_EQ(message, u"0 n'est pas un numéro de port valide."_qs);
}

}  // namespace
}  // namespace orvane
