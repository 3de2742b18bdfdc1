/*
 * Checks that thread names are cut to 15 bytes of UTF-8 on a character boundary, and that a thread
 * can set and read back its own name.
 */
#include "platform/systeme/nom_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvane::plateforme {
namespace {

TEST(NomThread, CoupeA15OctetsSansCouperUnCaractere) {
  struct Cas {
    const char16_t* nom;
    const char* attendu;
  };
  // In "Communicationsé" the 14 letters plus two bytes make 16, so the whole "é" goes;
  // "Communicatioé" is 12 plus 2 and fits.
  const Cas cas[] = {
      {u"Thread principal", "Thread principa"},
      {u"court", "court"},
      {u"", ""},
      // "é" takes two bytes: the cut falls before it rather than inside.
      {u"Communicationsé", "Communications"},
      {u"Communicatioé", "Communicatioé"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(NomThreadSysteme(QString::fromUtf16(c.nom)), QByteArray(c.attendu));
  }
}

TEST(NomThread, LeThreadAppelantEstNomme) {
  // A separate thread is used so that the test runner's own thread keeps its name.
  std::thread t([] {
    ASSERT_TRUE(NommerThreadCourant(u"Thread principal"_qs));
    QString nom;
    ASSERT_TRUE(NomThreadCourant(nom));
    EXPECT_EQ(nom, u"Thread principa"_qs);
  });
  t.join();
}

}  // namespace
}  // namespace orvane::plateforme
