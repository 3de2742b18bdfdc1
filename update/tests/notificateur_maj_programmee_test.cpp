#include "update/notificateur_maj_programmee.h"

#include "testing/abonne_client_svc_maj_essai.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace orvane {
namespace {

constexpr int64_t kEcart1601 = INT64_C(11644473600000);

// The system instant of a UTC date-time.
TypeInstantSysteme InstantUtc(int annee, int mois, int jour, int heure, int minute) {
  return QDateTime(QDate(annee, mois, jour), QTime(heure, minute), Qt::UTC).toMSecsSinceEpoch() + kEcart1601;
}

// A notifier on a clock of the test's own; the test programs run in the Paris time zone.
class NotificateurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    compteur = 50'000'000;
    systeme = InstantUtc(2026, 1, 15, 9, 0);
    notificateur.reset();
    abonne = Creer<test::TAbonneClientSvcMajEssai>();
    notificateur = std::make_unique<TNotificateurMajProgrammee>(
        abonne.get(), THorlogeMajProgrammee{[this] { return compteur; }, [this] { return systeme; }});
  }
  void Avancer(int64_t ms) {
    compteur += ms;
    systeme += ms;
  }
  // The lines heard since the last call, after one idle pass of the main loop.
  QStringList Passe() {
    TServicesApplication::Invoquer(dsiIdle);
    QStringList l = abonne->Lignes;
    abonne->Lignes.clear();
    return l;
  }
  void Programmer(int32_t heure) { notificateur->SetProchaineMaj(POV_VELMO, GAI_AdminServeurDonnees, version, heure); }
  std::optional<int32_t> Secondes() {
    TypeProduitOrvane p{};
    TypeGenreApplicationOrvane g{};
    TypeVersion v;
    int32_t s = 0;
    TypeNatureDelaiAvantMaj n{};
    if (!notificateur->MajProgrammee(p, g, v, s, n)) return std::nullopt;
    EXPECT_EQ(p, POV_VELMO);
    EXPECT_EQ(g, GAI_AdminServeurDonnees);
    EXPECT_EQ(v, version);
    return s;
  }

  TypeInstantCompteur compteur = 50'000'000;
  // 2026-01-15 10:00 in Paris (UTC+1).
  TypeInstantSysteme systeme = InstantUtc(2026, 1, 15, 9, 0);
  TypeVersion version{2024, 4};
  IPtr<test::TAbonneClientSvcMajEssai> abonne;
  std::unique_ptr<TNotificateurMajProgrammee> notificateur;
};

// Each step moves the clock, then runs an idle pass: the notices heard and
// what MajProgrammee answers after it.
TEST_F(NotificateurTest, NoticesByRemainingTime) {
  struct Etape {
    int64_t avance;
    QStringList lignes;
    std::optional<int32_t> secondes;
  };
  struct Cas {
    const char* nom;
    int32_t heure;
    std::vector<Etape> etapes;
  };
  const std::vector<Cas> cas = {
      {"loin, long, court, puis la fin",
       13 * 60,
       {{0, {}, std::nullopt},
        {3'600'000, {u"programmee 7200 long"_qs}, 7200},
        {500, {}, 7199},
        {6'899'500, {u"programmee 300 court"_qs}, 300},
        {300'000, {}, 0},
        {1'500, {}, -1},
        {178'499, {}, -179},
        {1, {u"annulee"_qs}, std::nullopt},
        {10'000'000, {}, std::nullopt}}},
      {"moins de cinq minutes : le court seul",
       10 * 60 + 4,
       {{0, {u"programmee 240 court"_qs}, 240}, {60'000, {}, 180}}},
      {"heure passee : demain", 9 * 60, {{0, {}, std::nullopt}, {22 * 3'600'000, {u"programmee 3600 long"_qs}, 3600}}},
      {"l'heure meme : demain", 10 * 60, {{0, {}, std::nullopt}, {22 * 3'600'000, {u"programmee 7200 long"_qs}, 7200}}},
      {"la fin apres le seul court",
       10 * 60 + 1,
       {{0, {u"programmee 60 court"_qs}, 60}, {240'000, {u"annulee"_qs}, std::nullopt}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SetUp();
    Programmer(c.heure);
    for (size_t i = 0; i < c.etapes.size(); ++i) {
      SCOPED_TRACE(i);
      Avancer(c.etapes[i].avance);
      EXPECT_EQ(Passe(), c.etapes[i].lignes);
      EXPECT_EQ(Secondes(), c.etapes[i].secondes);
    }
  }
}

TEST_F(NotificateurTest, TheSameHourChangesNothingAnotherOneCancelsTheNoticeGiven) {
  Programmer(11 * 60);
  EXPECT_EQ(Passe(), QStringList{u"programmee 3600 long"_qs});
  const TypeInstantCompteur instant = notificateur->TickcountProchaineMaj();
  // Later, the same hour: the instant and the notices stay; the version is taken.
  Avancer(60'000);
  version = TypeVersion{2024, 5};
  Programmer(11 * 60);
  EXPECT_EQ(notificateur->TickcountProchaineMaj(), instant);
  EXPECT_EQ(Passe(), QStringList());
  EXPECT_EQ(Secondes(), 3540);
  // Another hour: the cancellation, then a new schedule without notice yet.
  Programmer(15 * 60);
  EXPECT_EQ(Passe(), QStringList{u"annulee"_qs});
  EXPECT_EQ(Secondes(), std::nullopt);
  EXPECT_EQ(Passe(), QStringList());
  // A cancellation without a notice given says nothing.
  notificateur->AnnulerMaj();
  EXPECT_EQ(notificateur->HeureMaj(), -1);
  EXPECT_EQ(Passe(), QStringList());
  // Nothing is told outside the idle passes.
  Programmer(10 * 60 + 30);
  EXPECT_TRUE(abonne->Lignes.isEmpty());
  EXPECT_EQ(Passe(), QStringList{u"programmee 1740 long"_qs});
  EXPECT_EQ(abonne->DerniereVersion, (TypeVersion{2024, 5}));
}

// The hour is the wall clock's: on the days the clock changes, midnight
// plus the hour would be an hour off.
TEST(ProchaineHeureLocale, DaylightSavingDaysInParis) {
  struct Cas {
    const char* nom;
    TypeInstantSysteme maintenant;
    int32_t heure;
    TypeInstantSysteme attendu;
  };
  const std::vector<Cas> cas = {
      {"hiver", InstantUtc(2026, 1, 15, 9, 0), 12 * 60, InstantUtc(2026, 1, 15, 11, 0)},
      {"passage a l'heure d'ete", InstantUtc(2026, 3, 28, 23, 30), 4 * 60, InstantUtc(2026, 3, 29, 2, 0)},
      {"passage a l'heure d'hiver", InstantUtc(2026, 10, 24, 22, 30), 4 * 60, InstantUtc(2026, 10, 25, 3, 0)},
      {"demain, heure d'ete", InstantUtc(2026, 3, 28, 9, 0), 9 * 60, InstantUtc(2026, 3, 29, 7, 0)},
      {"minuit passe", InstantUtc(2026, 7, 1, 12, 0), 0, InstantUtc(2026, 7, 1, 22, 0)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(ProchaineHeureLocale(c.maintenant, c.heure), c.attendu);
  }
}

TEST(NotificateurMajProgrammee, ItsIdleServiceGoesWithIt) {
  IPtr<IServiceOrvane> service;
  {
    TNotificateurMajProgrammee n(nullptr);
    service = n.Service();
    EXPECT_TRUE(service->GetActif());
  }
  EXPECT_FALSE(service->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(service.get()));
}

}  // namespace
}  // namespace orvane
