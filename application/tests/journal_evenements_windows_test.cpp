/*
 * Checks what the event journal sends to the system log and how it opens the event viewer.
 * TJournalEssai binds a local datagram socket and names it in an environment variable before the
 * journal is created, so entries come back to the test. Writes and reads then alternate, one
 * datagram for each event. The viewer test names a program in the machine registry and waits for
 * the file that this program leaves behind.
 */
#include "application/evenements/journal_evenements_windows.h"

#include "foundation/values/ligne_de_commande.h"
#include "platform/systeme/journal_systeme.h"
#include "platform/dossiers/registre_sqlite.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// A syslog socket of the test's own, read back entry by entry.
class TJournalEssai {
 public:
  // The result of bind is kept in lie_ because a fatal gtest assertion cannot be used in a
  // constructor; a test must check Lie() before it reads entries.
  TJournalEssai() {
    const QByteArray chemin = QFile::encodeName(dossier_.path() + u"/log"_qs);
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // The structure is zero-initialised, which supplies the terminator after the copied path. The
    // path has to be shorter than sun_path.
    std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
    lie_ = bind(socket_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
    // Five seconds at most for a read: a missing entry then gives an empty string and a failed
    // expectation, not a blocked test.
    timeval delai{5, 0};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    variable_.emplace(plateforme::kVariableSocketJournal, chemin);
  }
  ~TJournalEssai() { close(socket_); }
  bool Lie() const { return lie_; }
  // Each recv takes one whole datagram, so one call matches one event. Text beyond 4095 bytes
  // would be cut off and lost.
  QString Entree() {
    char tampon[4096] = {};
    const ssize_t lus = recv(socket_, tampon, sizeof tampon - 1, 0);
    return lus > 0 ? QString::fromUtf8(tampon, lus) : QString();
  }

 private:
  QTemporaryDir dossier_;
  int socket_ = -1;
  bool lie_ = false;
  // Optional because the path it carries is only known in the constructor's body.
  std::optional<test::TVariableEnvironnement> variable_;
};

TEST(JournalEvenementsWindows, EntreesParNiveauEtCategorie) {
  TJournalEssai log;
  ASSERT_TRUE(log.Lie());
  // The source name "console 2024" combines this program's base name with the first number of the
  // version. The replacement is lifted before the first write, so the name has to be settled when
  // the journal is constructed.
  TLigneDeCommande::RemplacerParametres(QStringList{u"/opt/orvane/bin/console.bin"_qs});
  IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"VELMO"_qs, TypeVersion{2024, 0, 3});
  IPtr<IJournalEvenements> journal = Creer<TJournalEvenementsWindows>(identite.get());
  TLigneDeCommande::RemplacerParametres(std::nullopt);
  struct Cas {
    const char16_t* categorie;
    const char16_t* niveau;
    const char16_t* titre;
    const char16_t* detail;
    const char* type;
    const char* identifiant;
  };
  // The last two rows fix the fallbacks. Names are compared with case: "application" gets
  // identifier 1 where "Application" gets 10, and "informations" gets type 1, as an unknown level
  // does, where "Informations" gets 4.
  const std::vector<Cas> cas = {
      {u"Application", u"Avertissement", u"Titre", u"Détail", "eventType=\"2\"", "eventId=\"10\""},
      {u"Application", u"Informations", u"T", u"D", "eventType=\"4\"", "eventId=\"10\""},
      {u"Sécurité", u"SuccesSecurite", u"T", u"D", "eventType=\"8\"", "eventId=\"1\""},
      {u"Sécurité", u"EchecSecurite", u"T", u"D", "eventType=\"16\"", "eventId=\"1\""},
      {u"Serveur", u"Anomalie", u"T", u"D", "eventType=\"1\"", "eventId=\"1\""},
      {u"application", u"inconnu", u"", u"", "eventType=\"1\"", "eventId=\"1\""},
      {u"Application", u"informations", u"T", u"", "eventType=\"1\"", "eventId=\"10\""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.niveau).toStdString());
    journal->EcrireEvenement(QString::fromUtf16(c.categorie), QString::fromUtf16(c.niveau), QString::fromUtf16(c.titre),
                             QString::fromUtf16(c.detail));
    const QString entree = log.Entree();
    EXPECT_TRUE(entree.contains(QString::fromLatin1(c.type))) << entree.toStdString();
    EXPECT_TRUE(entree.contains(QString::fromLatin1(c.identifiant))) << entree.toStdString();
    EXPECT_TRUE(entree.contains(u"category=\"0\" source=\"console 2024\"]"_qs)) << entree.toStdString();
    // Each of the three fields ends with its own line break even when empty, so the count is 3 for
    // every row and the header adds none.
    const QString texte = QString::fromUtf16(c.categorie) + u"\r\n"_qs + QString::fromUtf16(c.titre) + u"\r\n"_qs +
                          QString::fromUtf16(c.detail) + u"\r\n"_qs;
    EXPECT_TRUE(entree.endsWith(u"] "_qs + texte)) << entree.toStdString();
    EXPECT_EQ(entree.count(u"\r\n"_qs), 3);
  }
}

// The second write checks that a first failed one leaves the journal usable. A null identity is
// accepted too.
TEST(JournalEvenementsWindows, SansJournalRienNeSeLeve) {
  test::TVariableEnvironnement absent(plateforme::kVariableSocketJournal, "/nonexistent/log");
  IPtr<IJournalEvenements> journal = Creer<TJournalEvenementsWindows>(nullptr);
  EXPECT_NO_THROW(journal->EcrireEvenement(u"Application"_qs, u"Anomalie"_qs, u"T"_qs, u"D"_qs));
  EXPECT_NO_THROW(journal->EcrireEvenement(u"Application"_qs, u"Anomalie"_qs, u"T"_qs, u"D"_qs));
}

// The viewer named by the machine setting.
void NommerVisionneuse(const QString& programme) {
  plateforme::TypeCleRegistre* cle = nullptr;
  ASSERT_TRUE(
      plateforme::CreerCleRegistre(plateforme::TypeRuche::Machine, QString::fromUtf16(kCleVisionneuseJournal), cle));
  // The value is stored as UTF-16 bytes with a two-byte terminator: a name of 2 units gives 4 + 2
  // = 6 bytes.
  QByteArray donnees(reinterpret_cast<const char*>(programme.utf16()), programme.size() * 2);
  donnees.append(2, '\0');
  EXPECT_TRUE(plateforme::EcrireValeurRegistre(cle, QString::fromUtf16(kValeurVisionneuseJournal), plateforme::kRegSz,
                                               donnees));
  plateforme::FermerCleRegistre(cle);
}

// The journal is created before the setting is written and the setting then changes, so it has to
// be read at each call. The wait is needed because the viewer runs as a separate process, which
// may write its file after the call returns.
TEST(JournalEvenementsWindows, VisionneuseNommeeParLeReglage) {
  test::TRacinesTemporaires racines;
  const QString sortie = racines.Racine() + u"/sortie"_qs;
  test::TVariableEnvironnement temoin("OV_TEST_SORTIE", QFile::encodeName(sortie));
  IPtr<IJournalEvenements> journal = Creer<TJournalEvenementsWindows>(nullptr);
  NommerVisionneuse(test::ProgrammeAuxiliaire());
  EXPECT_TRUE(journal->AfficherObservateurEvenements());
  EXPECT_TRUE(test::AttendreQue([&] { return QFile::exists(sortie); }));
  NommerVisionneuse(racines.Racine() + u"/absent"_qs);
  EXPECT_THROW(journal->AfficherObservateurEvenements(), Exception);
}

}  // namespace
}  // namespace orvane
