/*
 * Writes and reads registry values through TRegistre, over a store placed in temporary roots, and
 * checks the errors, the size limits and simultaneous writers. TRegistre reports a failure through
 * WasError and ErrorMessage and not by an exception, so the tests question it straight after the
 * call concerned. The last two tests have two threads, then two processes, write under the same
 * key, and count afterwards that no value is missing.
 */
#include "foundation/systeme/registre.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace orvane {
namespace {

class Registre : public testing::Test {
 protected:
  test::TRacinesTemporaires racines_;
  // Declared after racines_, so that the temporary roots are in place before the registry object
  // is built.
  TRegistre registre_;
  const QString chemin_ = u"Software\\Orvane\\InfoCourrierAssistance"_qs;
};

TEST_F(Registre, EcritureEtRelecture) {
  EXPECT_FALSE(registre_.WasError());
  EXPECT_TRUE(registre_.ErrorMessage().isEmpty());
  registre_.EcrireUserClef(chemin_, u"Nom"_qs, u"Établissement Hélène"_qs);
  EXPECT_FALSE(registre_.WasError());
  EXPECT_EQ(registre_.LireUserClef(chemin_, u"Nom"_qs), u"Établissement Hélène"_qs);
  registre_.EcrireUserClef(chemin_, u"Vide"_qs, QString());
  // An empty value reads like a missing one; WasError alone tells them apart, false here and true
  // for a name that does not exist.
  EXPECT_EQ(registre_.LireUserClef(chemin_, u"Vide"_qs), QString());
  EXPECT_FALSE(registre_.WasError());
  // The user's hive is not the machine's.
  EXPECT_EQ(registre_.LireClef(chemin_, u"Nom"_qs), QString());
  EXPECT_TRUE(registre_.WasError());
}

TEST_F(Registre, MessagesDEchec) {
  EXPECT_EQ(registre_.LireUserClef(u"Software\\Absente"_qs, u"Nom"_qs), QString());
  EXPECT_TRUE(registre_.WasError());
  EXPECT_EQ(registre_.ErrorMessage(), u"OpenKey failed for path \"Software\\Absente\""_qs);

  registre_.EcrireUserClef(chemin_, u"Nom"_qs, u"x"_qs);
  EXPECT_FALSE(registre_.WasError());
  // A success keeps the former message.
  EXPECT_EQ(registre_.ErrorMessage(), u"OpenKey failed for path \"Software\\Absente\""_qs);

  // The write above created the path, so the reading now gets past the key and fails on the name,
  // with the other message.
  EXPECT_EQ(registre_.LireUserClef(chemin_, u"Prenom"_qs), QString());
  EXPECT_TRUE(registre_.WasError());
  EXPECT_EQ(registre_.ErrorMessage(),
            u"Key \"Prenom\" not found in path \"Software\\Orvane\\InfoCourrierAssistance\""_qs);
}

TEST_F(Registre, Limites) {
  // 8,190 characters fit the 16,383 bytes read, 8,191 do not.
  registre_.EcrireUserClef(chemin_, u"Long"_qs, QString(8190, u'a'));
  // In UTF-16 with its final zero, 8,190 characters take 16,382 bytes and 8,191 take 16,384, one
  // more than is read.
  EXPECT_EQ(registre_.LireUserClef(chemin_, u"Long"_qs), QString(8190, u'a'));
  registre_.EcrireUserClef(chemin_, u"TropLong"_qs, QString(8191, u'a'));
  // The writing accepts the longer value; it is the reading that fails, with the message of a
  // missing name.
  EXPECT_FALSE(registre_.WasError());
  EXPECT_EQ(registre_.LireUserClef(chemin_, u"TropLong"_qs), QString());
  EXPECT_TRUE(registre_.ErrorMessage().startsWith(u"Key \"TropLong\" not found"_qs));
  // Beyond the fixed buffers of 16,384 characters: refused.
  registre_.EcrireUserClef(chemin_, u"Enorme"_qs, QString(16385, u'a'));
  EXPECT_TRUE(registre_.WasError());
  EXPECT_EQ(registre_.ErrorMessage(),
            u"RegSetValueEx failed for path \"Software\\Orvane\\InfoCourrierAssistance\" key \"Enorme\""_qs);
  // The path has the same limit as the value, but it fails earlier, when the key is created.
  registre_.EcrireUserClef(QString(16385, u'k'), u"Nom"_qs, u"x"_qs);
  EXPECT_TRUE(registre_.WasError());
  EXPECT_TRUE(registre_.ErrorMessage().startsWith(u"CreateKey failed for path \"kkk"_qs));
}

// Two writers at once, each with its own object: nothing lost.
TEST_F(Registre, EcrituresSimultanees) {
  constexpr int kValeurs = 40;
  // Each thread has its own registry object and its own error count, read after the joins. The
  // writer's number is part of the name, so the 80 values are distinct.
  auto ecrire = [&](int ecrivain, int* erreurs) {
    TRegistre r;
    for (int i = 0; i < kValeurs; ++i) {
      r.EcrireUserClef(chemin_, u"v%1-%2"_qs.arg(ecrivain).arg(i), QString::number(i));
      *erreurs += r.WasError();
    }
  };
  int erreurs1 = 0, erreurs2 = 0;
  std::thread a(ecrire, 1, &erreurs1), b(ecrire, 2, &erreurs2);
  a.join();
  b.join();
  EXPECT_EQ(erreurs1 + erreurs2, 0);
  int trouvees = 0;
  for (int ecrivain : {1, 2})
    for (int i = 0; i < kValeurs; ++i)
      trouvees += registre_.LireUserClef(chemin_, u"v%1-%2"_qs.arg(ecrivain).arg(i)) == QString::number(i);
  EXPECT_EQ(trouvees, 2 * kValeurs);
}

// Two processes write to the same store at once: nothing lost.
TEST_F(Registre, DeuxProcessusSimultanes) {
  constexpr int kValeurs = 60;
  auto ecrire = [&](int ecrivain) {
    // Built inside the call, hence after the fork: neither process writes through an object
    // inherited from the other.
    TRegistre r;
    int erreurs = 0;
    for (int i = 0; i < kValeurs; ++i) {
      r.EcrireUserClef(chemin_, u"p%1-%2"_qs.arg(ecrivain).arg(i), QString::number(i));
      erreurs += r.WasError();
    }
    return erreurs;
  };
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  // The child leaves by _exit so as not to run the fixture's destructors or the rest of the tests;
  // its exit code carries the result of its writes.
  if (enfant == 0) _exit(ecrire(2) == 0 ? 0 : 1);
  EXPECT_EQ(ecrire(1), 0);
  int statut = -1;
  // The child must have ended before the values are counted.
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  int trouvees = 0;
  for (int ecrivain : {1, 2})
    for (int i = 0; i < kValeurs; ++i)
      trouvees += registre_.LireUserClef(chemin_, u"p%1-%2"_qs.arg(ecrivain).arg(i)) == QString::number(i);
  EXPECT_EQ(trouvees, 2 * kValeurs);
}

}  // namespace
}  // namespace orvane
