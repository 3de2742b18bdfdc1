/*
 * Takes the common application level through whole Execute runs and looks at the checks made, the
 * messages shown and the traffic in the registry. TApplicationCommuneEssai records the checks and
 * messages and ends its run as soon as it starts. The recording registry notes an addition as
 * "+Name" and a removal as "-Name", so the tests compare order as well as content. The application
 * lives in an inner block, and the registry is examined once it has been destroyed.
 */
#include "application/application_commune_orvane.h"

#include "testing/application_essai.h"
#include "testing/information_application_essai.h"
#include "testing/journal_operations_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace orvane {
namespace {

using test::TDictionnaireEnregistreur;
using test::TMessagesEnregistres;

// The common level with its checks recorded; the library check may fail.
class TApplicationCommuneEssai : public TApplicationCommuneOrvane {
 public:
  TApplicationCommuneEssai(IInformationApplication* identite, TDictionnaireExtensions* d)
      : TApplicationCommuneOrvane(identite, nullptr, false, d) {}

  QStringList Verifications;
  bool BibliothequesTropAnciennes = false;
  IPtr<TMessagesEnregistres> Messages = Creer<TMessagesEnregistres>();

 protected:
  // The message stack goes in before the inherited start-up, so that a failure raised in there
  // already finds somewhere to be shown.
  void Initialiser() override {
    AjouterExtension(IPileGestionMessageSimple::IID,
                     IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Messages.get())));
    TApplicationCommuneOrvane::Initialiser();
  }
  // Mirror of Initialiser: the inherited level goes first and the message stack last, which keeps
  // messages available during finalisation and leaves the registry empty.
  void Finaliser() override {
    TApplicationCommuneOrvane::Finaliser();
    SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // Asks for the end at once, so that Execute returns without any outside event.
  void Demarrer() override { Terminer(); }
  // Stands in for the inherited check, which is not called: the outcome depends on the flag and
  // not on the Qt installed on the machine. The exception's arguments fill the text expected in
  // the table, required version first, then the one present.
  void VerifierBibliotheques() override {
    Verifications.append(u"bibliothèques"_qs);
    if (BibliothequesTropAnciennes) throw Exception(SBibliothequeTropAncienne, {u"Qt"_qs, u"6.4.2"_qs, u"6.2.0"_qs});
  }
  // Unlike the library check, this one is recorded and then really carried out.
  void TesterDomXml() override {
    Verifications.append(u"DOM"_qs);
    TApplicationCommuneOrvane::TesterDomXml();
  }
};

TEST(ApplicationCommuneOrvane, VerificationsDuDemarrage) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  struct Cas {
    const char* nom;
    TypeGenreApplicationOrvane genre;
    bool installationIncorrecte;
    bool tropAnciennes;
    QStringList verifications;
    QStringList messages;
  };
  const QStringList toutes = {u"bibliothèques"_qs, u"DOM"_qs};
  // The second case sets tropAnciennes and still expects no message, which proves that an
  // undefined kind skips the library check. An incorrect installation is reported although the
  // checks have run, whereas libraries that are too old stop the start-up before the DOM check.
  const std::vector<Cas> cas = {
      {"console", GAI_AdminServeurDonnees, false, false, toutes, {}},
      {"genre indéfini: pas de bibliothèques", GAI_Indefini, false, true, {u"DOM"_qs}, {}},
      {"installation incorrecte", GAI_AdminServeurDonnees, true, false, toutes, {u"0||Installation incorrecte."_qs}},
      {"genre indéfini, installation incorrecte",
       GAI_Indefini,
       true,
       false,
       {u"DOM"_qs},
       {u"0||Installation incorrecte."_qs}},
      {"bibliothèques trop anciennes",
       GAI_AdminServeurDonnees,
       false,
       true,
       {u"bibliothèques"_qs},
       {u"0||Ce programme nécessite au minimum Qt 6.4.2 (version présente : 6.2.0)."_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<test::TInformationApplicationTemoin> identite =
        Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{});
    identite->SetGenre(c.genre);
    identite->SetInstallationIncorrecte(c.installationIncorrecte);
    TDictionnaireEnregistreur dictionnaire;
    {
      TApplicationCommuneEssai application(identite.get(), &dictionnaire);
      application.BibliothequesTropAnciennes = c.tropAnciennes;
      application.Execute();
      EXPECT_EQ(application.Verifications, c.verifications);
      EXPECT_EQ(application.Messages->Messages, c.messages);
      EXPECT_EQ(application.EchecSignale(), !c.messages.isEmpty());
    }
    // What was registered is removed, in the mirror order.
    EXPECT_TRUE(dictionnaire.EstVide());
    // A start-up that ended in a message must not have registered the events journal, not even for
    // a moment; the record of additions would show it.
    const bool demarre = c.messages.isEmpty();
    EXPECT_EQ(dictionnaire.Journal.contains(u"+IJournalEvenements"_qs), demarre);
  }
}

TEST(ApplicationCommuneOrvane, JournalDesOperationsSeulementQuandLeNiveauDuDessusLeDonne) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  // Supplies the operations journal that the common level asks for through CreerJournalOperations;
  // the folder service must already exist at that point, hence the check on the argument.
  struct TAvecJournal : TApplicationCommuneEssai {
    using TApplicationCommuneEssai::TApplicationCommuneEssai;
    IPtr<IAdminJournalEvenement> CreerJournalOperations(IDossierSpecial* dossiers) override {
      EXPECT_TRUE(dossiers);
      return Creer<test::TJournalOperationsEssai>();
    }
  };
  const IPtr<IInformationApplication> identite = Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{});
  TDictionnaireEnregistreur dictionnaire;
  {
    TAvecJournal application(identite.get(), &dictionnaire);
    application.Execute();
    EXPECT_FALSE(application.EchecSignale());
  }
  // The filter keeps both journal interfaces, since each name contains the word. The operations
  // journal is added first and removed last, around the events journal.
  const QStringList niveau = dictionnaire.Journal.filter(u"Journal"_qs);
  EXPECT_EQ(niveau, (QStringList{u"+IAdminJournalEvenement"_qs, u"+IJournalEvenements"_qs, u"-IJournalEvenements"_qs,
                                 u"-IAdminJournalEvenement"_qs}));
  // The journals come after the main-loop level's wait and go before it.
  const QStringList ordre = dictionnaire.Journal.filter(QRegularExpression(u"Journal|IAttente"_qs));
  EXPECT_EQ(ordre.first(), u"+IAttente"_qs);
  EXPECT_EQ(ordre.last(), u"-IAttente"_qs);
}

TEST(ApplicationCommuneOrvane, LeGestionnaireDInterlocuteursInstalleEstRecenseAvantLesJournaux) {
  const test::TRacinesTemporaires racines;
  const IPtr<IInformationApplication> identite = Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{});
  int creations = 0;
  // The call hands back the creator it replaces. That one is reinstalled after the run, because
  // this lambda refers to a local counter and must not be called once the test has returned.
  const auto precedente = InstallerCreationGestionnaireInterlocuteurs([&] {
    ++creations;
    // A bare object is enough here, as the test looks only at when it is created, added and
    // removed.
    return IPtr<IInterface>(Creer<TObjetInterfacable>(true));
  });
  TDictionnaireEnregistreur dictionnaire;
  {
    TApplicationCommuneEssai application(identite.get(), &dictionnaire);
    application.Execute();
    EXPECT_FALSE(application.EchecSignale());
  }
  InstallerCreationGestionnaireInterlocuteurs(precedente);
  EXPECT_EQ(creations, 1);
  EXPECT_TRUE(dictionnaire.EstVide());
  const QStringList ordre = dictionnaire.Journal.filter(QRegularExpression(u"Journal|Interlocuteurs"_qs));
  // No IAdminJournalEvenement appears, because this application does not override
  // CreerJournalOperations.
  EXPECT_EQ(ordre, (QStringList{u"+IGestionnaireInterlocuteurs"_qs, u"+IJournalEvenements"_qs,
                                u"-IJournalEvenements"_qs, u"-IGestionnaireInterlocuteurs"_qs}));
}

TEST(ApplicationCommuneOrvane, LesBibliothequesChargeesSontCellesDeLaConstruction) {
  // Calls the real check, which the application class above replaces, against the libraries loaded
  // in this process.
  EXPECT_NO_THROW(VerifierVersionsBibliotheques());
}

}  // namespace
}  // namespace orvane
