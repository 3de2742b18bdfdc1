/*
 * Checks how a received message becomes a journal entry and where the journal then puts it.
 * DeMessage builds the entry from a channel number, the raw bytes and a protocol; EnJson gives its
 * text form, and Noter hands it to a journal set up beforehand for memory, a file, both or
 * neither. The encrypted body must not show up in the text, so the tests fill it with a
 * recognisable letter and search for it.
 */
#include "testing/serveur_essai/journal_serveur_essai.h"

#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "testing/enveloppe_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace orvane::test {
namespace {

// The clear header of an envelope, then a ciphertext of n bytes.
QByteArray Enveloppe(uint32_t protocole, int32_t autorisations, int32_t numero, int n) {
  return EnteteEnveloppeEssai(protocole, autorisations, numero, static_cast<uint32_t>(n)) + QByteArray(n, 's');
}

TEST(JournalServeurEssai, AnEnvelopeIsLoggedByItsClearHeaderOnly) {
  struct Cas {
    int32_t autorisations;
    const char16_t* genre;
  };
  // The kind survives extra flags: a request with the fixed-key flag is still "requete". Where two
  // kinds are set, as with intermediary data plus notification, intermediary data wins; no flag at
  // all falls back to "message".
  const Cas cas[] = {
      {AutorisationsDeclaration, u"declaration"},
      {AutorisationsRetrait, u"retrait"},
      {AutorisationsSonde, u"sonde"},
      {AutorisationMessageRoutage, u"routage"},
      {AutorisationRequete, u"requete"},
      {AutorisationRequete | AutorisationChiffrementCleFixe, u"requete"},
      {AutorisationReponse | AutorisationChiffrementCleFixe, u"reponse"},
      {AutorisationReponse | AutorisationSansReponse, u"reponse"},
      {AutorisationNotification | AutorisationNotificationReservee, u"notification"},
      {AutorisationDonneesIntermediaire | AutorisationNotification, u"donnees-intermediaire"},
      {AutorisationSignalIntermediaire, u"signal-intermediaire"},
      {0, u"message"},
  };
  for (const Cas& c : cas) {
    const auto e = TEntreeJournalServeurEssai::DeMessage(7, Enveloppe(14, c.autorisations, 42, 48), 14, true);
    EXPECT_EQ(e.genre, QString::fromUtf16(c.genre));
    EXPECT_EQ(e.autorisations, static_cast<uint32_t>(c.autorisations));
    EXPECT_EQ(e.numero, 42);
    // The whole envelope is counted: 48 bytes of ciphertext and a 16-byte clear header make 64.
    EXPECT_EQ(e.taille, 64u);
    EXPECT_FALSE(e.EnJson().contains(u"sss"_qs));
  }
  // Another protocol's envelope, or a short one: only the size.
  for (const QByteArray& octets : {Enveloppe(3, AutorisationRequete, 5, 20), QByteArray(15, '\x0e')}) {
    const auto e = TEntreeJournalServeurEssai::DeMessage(7, octets, 14, true);
    EXPECT_EQ(e.genre, u"trame"_qs);
    EXPECT_EQ(e.autorisations, 0u);
    EXPECT_EQ(e.numero, 0);
  }
  EXPECT_EQ(TEntreeJournalServeurEssai::DeMessage(7, "abc", 3, false).EnJson(),
            u"{\"autorisations\":0,\"canal\":7,\"genre\":\"message\",\"numero\":0,\"taille\":3}"_qs);
}

// Entries go to memory, to the file, to both or nowhere; the file gets the
// same lines whether memory keeps them or not.
TEST(JournalServeurEssai, EntriesKeptInMemoryOrWrittenOrBoth) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  for (const bool enMemoire : {true, false}) {
    for (const bool fichier : {false, true}) {
      SCOPED_TRACE(std::to_string(enMemoire) + std::to_string(fichier));
      TJournalServeurEssai journal;
      journal.GarderEnMemoire(enMemoire);
      // The name depends on enMemoire alone and each file is opened in one pass, so two lines are
      // expected, not four.
      const QString chemin = dossier.filePath(u"journal-%1.jsonl"_qs.arg(enMemoire));
      if (fichier) {
        ASSERT_TRUE(journal.Ouvrir(chemin));
      }
      EXPECT_EQ(journal.Actif(), enMemoire || fichier);
      journal.Noter(TEntreeJournalServeurEssai::DeMessage(7, "abc", 3, false));
      journal.Noter(TEntreeJournalServeurEssai::DeMessage(8, "de", 3, false));
      EXPECT_EQ(journal.Entrees().size(), enMemoire ? 2u : 0u);
      if (!fichier) continue;
      // The journal is still open here, so each entry has to reach the file as it is noted, not
      // when the journal is destroyed.
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll().count('\n'), 2);
    }
  }
}

}  // namespace
}  // namespace orvane::test
