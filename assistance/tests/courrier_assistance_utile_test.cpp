// The console's support mail: its identity taken from the base information,
// the base version shown only when it differs from the software's, and the
// base copy prepared from the base information.
#include "assistance/courrier_assistance_utile.h"

#include "assistance/tests/info_base_essai.h"
#include "foundation/systeme/attente_application.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/sessions_clients_http_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace orvane {
namespace {

// Each test gets a fresh fixture, but the cases looped over inside one test share it, so they must
// set again whatever they change in infos_.
class CourrierAssistanceUtile : public testing::Test {
 protected:
  // Builds a support mail on the fixture's doubles and runs Init before handing it over, so tests
  // see it ready to use. The mail receives raw pointers to fixture members and must not outlive
  // them; locals of a test body are destroyed first. infos may be null, which stands for a mail
  // without base information.
  std::unique_ptr<TCourrierAssistanceUtile> Courrier(IInfoBasePourEnvoiAssistance* infos) {
    auto courrier = std::make_unique<TCourrierAssistanceUtile>(identite_.get(), &sessions_, attente_.get(), infos,
                                                               TypePiecesJointesCourrierAssistance{});
    courrier->Init();
    return courrier;
  }

  test::TRacinesTemporaires racines_;
  // Version 2025.1 is the software's side of the comparison made in VersionDeLaBase.
  IPtr<IInformationApplication> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{2025, 1}, FRANCE);
  test::TSessionsClientsHttpEssai sessions_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  IPtr<test::TInfoBaseEssai> infos_ = Creer<test::TInfoBaseEssai>();
};

TEST_F(CourrierAssistanceUtile, IdentiteDepuisLaBase) {
  {
    // The inner block destroys this mail before the second one is built, so what the second reads
    // back cannot come from a live object.
    auto courrier = Courrier(infos_.get());
    EXPECT_EQ(courrier->NumeroClient(), u"C-42"_qs);
    EXPECT_EQ(courrier->TypeDeVersion(), u"Réseau"_qs);
    EXPECT_TRUE(courrier->VersionHebergee());
    EXPECT_EQ(courrier->NomEtablissement(), u"Lycée « Jean Moulin »"_qs);
    EXPECT_EQ(courrier->RneEtablissement(), u"0690001A"_qs);
    EXPECT_EQ(courrier->NomBase(), infos_->nomBase);
    EXPECT_EQ(courrier->ExtensionBase(), u".velmo"_qs);
    EXPECT_EQ(courrier->EmplacementBaseParDefaut(), u"/bases"_qs);
    EXPECT_EQ(courrier->FiltreRecherche(), u"Bases Velmo|*.velmo"_qs);
  }
  // Remembered: a support mail without base information reads them back.
  auto seul = Courrier(nullptr);
  // Client number and establishment name survive without a base, whereas the base's name and
  // extension come back empty.
  EXPECT_EQ(seul->NumeroClient(), u"C-42"_qs);
  EXPECT_EQ(seul->NomEtablissement(), u"Lycée « Jean Moulin »"_qs);
  EXPECT_TRUE(seul->NomBase().isEmpty());
  EXPECT_TRUE(seul->ExtensionBase().isEmpty());
}

// The row of the base version needs a copy and a version other than the software's.
TEST_F(CourrierAssistanceUtile, VersionDeLaBase) {
  const struct {
    const char* nom;
    bool enService;
    TypeVersion version;
    bool ligne;
  } cas[] = {
      {"autre version", true, TypeVersion{2025, 1, 0, 3}, true},
      {"même version", true, TypeVersion{2025, 1}, false},
      {"aucune base en service", false, TypeVersion{2025, 1, 0, 3}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    infos_->enService = c.enService;
    infos_->version = c.version;
    auto courrier = Courrier(infos_.get());
    // CopieDeLaBase obtains its copies without this call, so preparing a copy does not depend on
    // it.
    courrier->SetAvecBase(true);
    courrier->PreparerCopieBase(false, 7);
    // The copy must exist in all three cases, even with no base in service. Otherwise a missing
    // row could be due to a missing copy rather than to the version.
    ASSERT_FALSE(courrier->NomFichierZip().isEmpty());
    EXPECT_EQ(courrier->CorpsHtml().contains(u"Version de la base :"_qs), c.ligne);
  }
}

TEST_F(CourrierAssistanceUtile, CopieDeLaBase) {
  const struct {
    const char* nom;
    bool enMemoire;
    QString nomBase;
    bool reussite;
    // Calls the double is expected to log, where 5 is the value passed to PreparerCopieBase. A
    // refused copy is still attempted once; an empty base name leads to no attempt at all.
    QStringList copies;
    // Expected archive name: the base's folder and extension go, spaces become underscores and the
    // accented letter is dropped, so "Lycée.velmo" gives "Lyce.zip". Empty means no archive.
    QString fichier;
  } cas[] = {
      {"fichier", false, u"C:\\Bases\\Base lycee 2024.velmo"_qs, true,
       QStringList{u"fichier 5 C:\\Bases\\Base lycee 2024.velmo journal"_qs}, u"Base_lycee_2024.zip"_qs},
      {"en mémoire", true, u"/srv/bases/Lycée.velmo"_qs, true, QStringList{u"memoire 5"_qs}, u"Lyce.zip"_qs},
      {"refusée", false, u"/srv/bases/lycee.velmo"_qs, false,
       QStringList{u"fichier 5 /srv/bases/lycee.velmo journal"_qs}, QString()},
      {"sans base", false, QString(), true, QStringList{}, QString()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    infos_->nomBase = c.nomBase;
    infos_->reussite = c.reussite;
    // The double is shared by the cases, so without this the log would still hold the earlier
    // cases' calls.
    infos_->copies.clear();
    auto courrier = Courrier(infos_.get());
    courrier->PreparerCopieBase(c.enMemoire, 5);
    EXPECT_EQ(infos_->copies, c.copies);
    EXPECT_EQ(QFileInfo(courrier->NomFichierZip()).fileName(), c.fichier);
    if (c.fichier.isEmpty()) continue;
    QFile f(courrier->NomFichierZip());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), infos_->octets);
    EXPECT_TRUE(courrier->NomFichierZip().startsWith(courrier->RepertoireTempAssistance() + u'/'));
  }
}

// The event-journal page's way in: its journal attachment reaches the
// support mail as itself; an attachment that is not the support mail's is
// left out.
TEST_F(CourrierAssistanceUtile, LanceurDuJournal) {
  // Answers for the general attachment interface but not for IPieceJointeCourrierAssistance, the
  // one the support mail's own attachments provide.
  class TAutrePiece : public TObjetInterfacable, public IPieceJointeAssistance {
   public:
    TAutrePiece() : TObjetInterfacable(true) {}

   protected:
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IPieceJointeAssistance>(this, iid, objet) ||
             TObjetInterfacable::GetInterface(iid, objet);
    }
  };
  TypePiecesJointesCourrierAssistance recues;
  TypeEcransCourrierAssistance ecrans;
  // Stands in for the entry screen: it keeps the attachments received and returns false, which the
  // test expects Lancer to hand back.
  ecrans.Saisir = [&](TCourrierAssistanceUtile& courrier, TypeOptionBaseJointe option, IGestionnaireListeTokenSAV*,
                      int32_t&) {
    EXPECT_EQ(option, objSansBaseJointe);
    recues = courrier.PiecesJointes();
    return false;
  };
  const TypeEcransCourrierAssistance avant = InstallerEcransCourrierAssistance(ecrans);
  const IPtr<ICourrierAssistanceUtile> lanceur(Creer<TLanceurCourrierAssistance>());
  const IPtr<IPieceJointeAssistance> journal = lanceur->PieceJointeJournalEvenement(nullptr);
  const IPtr<IPieceJointeAssistance> autre(Creer<TAutrePiece>());
  // The foreign attachment comes first, so finding the journal in the result shows that the
  // launcher skips it and carries on.
  EXPECT_FALSE(lanceur->Lancer(identite_.get(), nullptr, attente_.get(), {autre, journal}));
  // Restored before the ASSERT, which leaves the test on failure and would otherwise keep
  // installed a lambda referring to dead locals.
  InstallerEcransCourrierAssistance(avant);
  ASSERT_EQ(recues.size(), 1);
  // Comparing addresses proves that the same object arrived, not a copy.
  EXPECT_EQ(recues[0].get(), Interroger<IPieceJointeCourrierAssistance>(journal).get());
  EXPECT_EQ(recues[0]->GetNomFichier(), u"JournalEvenements.xml"_qs);
}

}  // namespace
}  // namespace orvane
