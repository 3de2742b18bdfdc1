/*
 * Checks events, alone and in groups, through the integer handles that stand for them. A wait on
 * one event gives 1 when signalled, 0 when not and -1 on failure, and its flag decides whether a
 * successful wait also clears the event. A wait on several gives the index of the first signalled
 * one and clears nothing.
 */
#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace orvane::plateforme {
namespace {

// Closes the events of a test.
struct Evenements {
  std::vector<int> handles;
  int Creer(bool signale) {
    const int h = CreerEvenement(signale);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_GE(h, 0);
    handles.push_back(h);
    return h;
  }
  // Runs even when a fatal assertion leaves the test early.
  ~Evenements() {
    for (int h : handles) FermerHandle(h);
  }
};

TEST(Evenement, RemiseAZeroManuelleOuAutomatique) {
  Evenements e;
  const int manuel = e.Creer(true);
  EXPECT_EQ(AttendreEvenement(manuel, false, 0), 1);
  EXPECT_EQ(AttendreEvenement(manuel, false, 0), 1);  // stays signalled
  EXPECT_TRUE(ReinitialiserEvenement(manuel));
  EXPECT_EQ(AttendreEvenement(manuel, false, 0), 0);
  EXPECT_TRUE(ReinitialiserEvenement(manuel));  // resetting a clear event is fine

  const int automatique = e.Creer(false);
  EXPECT_EQ(AttendreEvenement(automatique, true, 0), 0);
  EXPECT_TRUE(SignalerEvenement(automatique));
  EXPECT_TRUE(SignalerEvenement(automatique));  // several signals count as one
  // The two signals above leave a single state: this wait consumes it, and the next one finds
  // nothing.
  EXPECT_EQ(AttendreEvenement(automatique, true, 0), 1);
  EXPECT_EQ(AttendreEvenement(automatique, true, 0), 0);
}

TEST(AttendreUnParmi, PremierSignaleDansLOrdre) {
  Evenements e;
  const int a = e.Creer(false);
  const int b = e.Creer(true);
  const int c = e.Creer(true);
  const int handles[] = {a, b, c};
  // The infinite delay returns at once because b and c are already signalled; b wins with index 1.
  EXPECT_EQ(AttendreUnParmi(handles, 3, kDelaiInfini), 1);  // the lowest signalled
  EXPECT_EQ(AttendreUnParmi(handles, 3, 0), 1);             // nothing taken
  ReinitialiserEvenement(b);
  EXPECT_EQ(AttendreUnParmi(handles, 3, 0), 2);
  ReinitialiserEvenement(c);
  EXPECT_EQ(AttendreUnParmi(handles, 3, 0), kAttenteExpiree);
  EXPECT_EQ(AttendreUnParmi(handles, 3, 1), kAttenteExpiree);
}

TEST(AttendreUnParmi, Echecs) {
  Evenements e;
  const int ouvert = e.Creer(false);
  // Created outside e, whose destructor would otherwise close the same handle a second time.
  const int ferme = CreerEvenement(false);
  FermerHandle(ferme);
  const int handles[] = {ouvert, ferme};
  // Cleared before each call so that a value left by an earlier failure cannot satisfy the check.
  errno = 0;
  // One closed handle fails the whole wait, even beside an open one.
  EXPECT_EQ(AttendreUnParmi(handles, 2, 0), -1);
  EXPECT_EQ(errno, EBADF);
  errno = 0;
  EXPECT_EQ(AttendreUnParmi(handles, 0, 0), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(AttendreEvenement(ferme, true, 0), -1);
  EXPECT_FALSE(SignalerEvenement(ferme));
  EXPECT_FALSE(FermerHandle(ferme));
  EXPECT_FALSE(HandleOuvert(ferme));
  EXPECT_FALSE(HandleOuvert(kHandleInvalide));
}

}  // namespace
}  // namespace orvane::plateforme
