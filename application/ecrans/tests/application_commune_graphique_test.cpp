/*
 * Runs a graphical application object from construction to destruction with its services replaced
 * by recording doubles, then checks the recordings. Execute drives the overridden hooks, which
 * append words to Appels, while the extension dictionary logs additions with + and withdrawals
 * with -; together the two lists fix the order of start and stop. The second test varies the
 * answer to the rights question and the outcome of the write test. The third skips Execute and
 * hands key events straight to TraiterMessage. The dictionary is declared before the application
 * because the application's destruction still withdraws entries from it.
 */
#include "application/ecrans/application_commune_graphique.h"

#include "application/parametres/options_orvane.h"
#include "application/services/gestionnaire_assertion.h"
#include "testing/application_essai.h"
#include "testing/information_application_essai.h"
#include "testing/journal_operations_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>

#include <array>
#include <functional>

namespace orvane {
namespace {

using test::TDictionnaireEnregistreur;
using test::TJournalOperationsEssai;
using test::TMessagesEnregistres;

// A graphical application whose services are test doubles; the write test
// is the system's unless replaced.
class TApplicationGraphiqueEssai : public TApplicationCommuneGraphique {
 public:
  TApplicationGraphiqueEssai(IInformationApplication* identite, IContexteExecution* contexte,
                             TDictionnaireExtensions* d)
      : TApplicationCommuneGraphique(identite, contexte, false, d) {}

  // The same object is handed out by CreerGestionMessageSimple, so a test can set Reponses before
  // Execute and still read the messages once the services are stopped.
  IPtr<TMessagesEnregistres> Messages = Creer<TMessagesEnregistres>();
  // Left empty, the base class's write test stays in place. It must be set before Execute, since
  // VerificationDroitEcriture looks at it during the start.
  std::function<bool(const QString&)> PeutEcrire;
  std::function<void(TypeParametresF11&)> Espion;
  QStringList Appels;
  int Demarrages = 0;
  // Sampled inside Demarrer, because the standard handler is already back when Execute returns.
  bool GestionnaireAssertionInstalle = false;

  using TApplicationCommuneGraphique::TraiterMessage;

 protected:
  // Asks for the end at once, so that Execute returns without any outside event. A count of 0
  // afterwards means the start was refused before reaching this point.
  void Demarrer() override {
    ++Demarrages;
    GestionnaireAssertionInstalle = ProcedureAssertion() == &GestionnaireAssertion;
    Terminer();
  }
  // Returning false does not stop the start: the first test still expects one Demarrer, no message
  // and no failure.
  bool ChargerPoliceOrvaFont() override {
    Appels.append(u"police"_qs);
    return false;
  }
  IPtr<IGestionMessageSimple> CreerGestionMessageSimple() override { return Messages; }
  // The invoker manager must already exist when the skin service is created, as the skin is built
  // on it.
  IPtr<IGestionSkin> CreerGestionSkin(TGestionnaireInvocateursMultiples* g) override {
    EXPECT_TRUE(g);
    return Creer<TGestionSkin>(g);
  }
  IPtr<IAdminJournalEvenement> CreerJournalOperations(IDossierSpecial*) override {
    return Creer<TJournalOperationsEssai>();
  }
  void CreerInstanciateurFicheChoixColonne() override { Appels.append(u"choix colonnes"_qs); }
  void LibererInstanciateurFicheChoixColonne() override { Appels.append(u"sans choix colonnes"_qs); }
  void InstallerCrochetsDiagnostic() override { Appels.append(u"crochets"_qs); }
  void DesinstallerCrochetsDiagnostic() override { Appels.append(u"sans crochets"_qs); }
  void AfficherEspionStructure(TypeParametresF11& p) override {
    if (Espion) Espion(p);
  }
  // Starts from the base's value, so whatever is not replaced here stays as the application sets
  // it. The configuration launcher is replaced in every test: it only records the title and
  // changes no rights. Whether the rights were corrected is decided by PeutEcrire when it is asked
  // again.
  TVerificationDroitEcriture VerificationDroitEcriture() override {
    TVerificationDroitEcriture v = TApplicationCommuneGraphique::VerificationDroitEcriture();
    if (PeutEcrire) v.PeutEcrire = PeutEcrire;
    v.LancerConfiguration = [this](const TypeParamConfigAdminWindows& p) {
      Appels.append(u"configuration "_qs + p.Titre);
    };
    return v;
  }
};

IPtr<test::TInformationApplicationTemoin> Identite() {
  IPtr<test::TInformationApplicationTemoin> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  identite->SetGenre(GAI_AdminServeurDonnees);
  return identite;
}

TEST(ApplicationCommuneGraphique, OrdreCompletDUnDemarrageEtDUnArret) {
  // Declared first, so it is destroyed last and outlives the application that writes under these
  // roots.
  test::TRacinesTemporaires racines;
  TDictionnaireEnregistreur dictionnaire;
  // Copied out of the application, which ends with the inner block. The block must close before
  // the journal is compared, since the last three withdrawals come from the destruction.
  QStringList appels;
  {
    const IPtr<IContexteExecution> contexte = Creer<TContexteExecution>(GCE_Serveur, u"un"_qs);
    TApplicationGraphiqueEssai application(Identite().get(), contexte.get(), &dictionnaire);
    application.Execute();
    EXPECT_FALSE(application.EchecSignale());
    EXPECT_EQ(application.Demarrages, 1);
    EXPECT_TRUE(application.Messages->Messages.isEmpty()) << qPrintable(application.Messages->Messages.join(u'\n'));
    // The assertion handler runs between the initialisation and the finalisation only.
    EXPECT_TRUE(application.GestionnaireAssertionInstalle);
    EXPECT_EQ(ProcedureAssertion(), &ProcedureAssertionStandard);
    appels = application.Appels;
  }
  // The comparison is exact, so a service added or moved must be entered here too. The twelve
  // withdrawals mirror the twelve additions in reverse: IGestionSkin comes last and leaves first,
  // IInformationApplication comes first and leaves last.
  EXPECT_EQ(
      dictionnaire.Journal,
      (QStringList{// creation
                   u"+IInformationApplication"_qs, u"+IContexteExecution"_qs, u"+ISurchargeRepertoiresWindows"_qs,
                   // graphical, before the lower levels
                   u"+IPileGestionMessageSimple"_qs,
                   // base
                   u"+IDossierSpecial"_qs, u"+IGestionIcu"_qs, u"+IGestionGlobaleEvenements"_qs,
                   u"+IListePersistanceParametresApplicatif"_qs,
                   // main loop
                   u"+IAttente"_qs,
                   // common
                   u"+IAdminJournalEvenement"_qs, u"+IJournalEvenements"_qs,
                   // graphical
                   u"+IGestionSkin"_qs,
                   // stop: each level its own, then the level below
                   u"-IGestionSkin"_qs, u"-IJournalEvenements"_qs, u"-IAdminJournalEvenement"_qs, u"-IAttente"_qs,
                   u"-IListePersistanceParametresApplicatif"_qs, u"-IGestionGlobaleEvenements"_qs, u"-IGestionIcu"_qs,
                   u"-IDossierSpecial"_qs, u"-IPileGestionMessageSimple"_qs,
                   // destruction
                   u"-ISurchargeRepertoiresWindows"_qs, u"-IContexteExecution"_qs, u"-IInformationApplication"_qs}));
  // Unlike the dictionary entries, these hooks are not undone in reverse: the column chooser is
  // created first and also released first, before the diagnostic hooks.
  EXPECT_EQ(appels, (QStringList{u"police"_qs, u"choix colonnes"_qs, u"crochets"_qs, u"sans choix colonnes"_qs,
                                 u"sans crochets"_qs}));
  // The write test ran on the maker's folder of the machine data, created.
  EXPECT_TRUE(QFileInfo(racines.Racine() + u"/machine/Orvane"_qs).isDir());
}

TEST(ApplicationCommuneGraphique, SansDroitDEcritureLaCorrectionEstProposee) {
  struct Cas {
    const char* nom;
    int32_t reponse;
    // Result of the write test from its second run on; the first run fails in every case.
    bool corrige;
    QStringList messages;
    QStringList appels;
  };
  test::TRacinesTemporaires racines;
  // The final slash matters: this exact text is compared with the folder given to PeutEcrire and
  // appears in the question.
  const QString dossier = racines.Racine() + u"/machine/Orvane/"_qs;
  // Recorded messages read as number, title and text separated by bars; the title is empty here.
  const QString question = u"1||Vous devez avoir les droits en écriture sur le dossier \""_qs + dossier +
                           u"\" pour continuer.\r\nVoulez-vous corriger les droits sur ce dossier en tant "
                           "qu'administrateur ?"_qs;
  // In the last case a second write test would succeed, yet the refusal stands: answering no must
  // not lead to another try. All three cases expect the hooks to be undone, even when the start is
  // refused.
  const std::vector<Cas> cas = {
      {"oui, corrigé",
       kResultatOui,
       true,
       {question},
       {u"police"_qs, u"choix colonnes"_qs, u"crochets"_qs, u"configuration Attribution des droits"_qs,
        u"sans choix colonnes"_qs, u"sans crochets"_qs}},
      {"oui, toujours refusé",
       kResultatOui,
       false,
       {question, u"0||Droits insuffisants"_qs},
       {u"police"_qs, u"choix colonnes"_qs, u"crochets"_qs, u"configuration Attribution des droits"_qs,
        u"sans choix colonnes"_qs, u"sans crochets"_qs}},
      {"non",
       kResultatNon,
       true,
       {question, u"0||Droits insuffisants"_qs},
       {u"police"_qs, u"choix colonnes"_qs, u"crochets"_qs, u"sans choix colonnes"_qs, u"sans crochets"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TDictionnaireEnregistreur dictionnaire;
    {
      TApplicationGraphiqueEssai application(Identite().get(), nullptr, &dictionnaire);
      application.Messages->Reponses = {c.reponse};
      int tests = 0;
      // With corrige true, run 1 gives 1 > 1, so false and the question; run 2 gives 2 > 1, so
      // true and the start goes on.
      application.PeutEcrire = [&](const QString& d) {
        EXPECT_EQ(d, dossier);
        return ++tests > 1 && c.corrige;
      };
      application.Execute();
      EXPECT_EQ(application.Messages->Messages, c.messages);
      EXPECT_EQ(application.Appels, c.appels);
      // The question alone is one message; a second one is the refusal.
      const bool refuse = c.messages.size() > 1;
      EXPECT_EQ(application.EchecSignale(), refuse);
      EXPECT_EQ(application.Demarrages, refuse ? 0 : 1);
    }
    // Checked after the application is destroyed: a refused start must withdraw its entries as
    // fully as a normal stop.
    EXPECT_TRUE(dictionnaire.EstVide());
  }
}

TEST(ApplicationCommuneGraphique, F11OuvreUnSeulEspionQuandLOptionLePermet) {
  TDictionnaireEnregistreur dictionnaire;
  TApplicationGraphiqueEssai application(Identite().get(), nullptr, &dictionnaire);
  QKeyEvent f11(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
  QKeyEvent autre(QEvent::KeyRelease, Qt::Key_F10, Qt::NoModifier);
  int ouvertures = 0;
  // Stands in for the open spy, and runs inside TraiterMessage. The nested F11 must come back
  // unhandled; if it opened a spy, this function would call itself without end.
  application.Espion = [&](TypeParametresF11& p) {
    ++ouvertures;
    EXPECT_TRUE(application.EspionOuvert());
    // A second F11 while the spy is open opens nothing.
    bool traiteDedans = false;
    application.TraiterMessage(QCoreApplication::instance(), &f11, traiteDedans);
    EXPECT_FALSE(traiteDedans);
    // Both values differ from those set by Reset (false and 0), so finding them after the loop
    // proves that the spy's changes were kept.
    p.CheckBoxDebugState[2] = true;
    p.DrawingType = 3;
  };
  // The options are shared by the whole process, so the value is saved here and put back after the
  // loop.
  const bool avant = OptionsLibrairies().EspionStructureOrvane;
  struct Cas {
    const char* nom;
    bool option;
    QKeyEvent* touche;
    int ouvertures;
  };
  const Cas cas[] = {
      {"option éteinte", false, &f11, 0},
      {"autre touche", true, &autre, 0},
      {"F11", true, &f11, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OptionsLibrairies().EspionStructureOrvane = c.option;
    ouvertures = 0;
    bool traite = false;
    application.TraiterMessage(QCoreApplication::instance(), c.touche, traite);
    EXPECT_EQ(ouvertures, c.ouvertures);
    // The key counts as handled only when it opened the spy; F11 with the option off stays
    // unhandled.
    EXPECT_EQ(traite, c.ouvertures == 1);
    EXPECT_FALSE(application.EspionOuvert());
  }
  OptionsLibrairies().EspionStructureOrvane = avant;
  // The spy's choices are kept for the next time.
  EXPECT_TRUE(application.ParametresF11().CheckBoxDebugState[2]);
  EXPECT_EQ(application.ParametresF11().DrawingType, 3);

  TypeParametresF11 depart;
  depart.Reset();
  EXPECT_EQ(depart.CheckBoxDebugState, (std::array<bool, 5>{true, true, false, false, true}));
  EXPECT_TRUE(depart.ShowEfficiency && depart.ShowPictures && depart.ShowInvisibles);
  EXPECT_EQ(depart.DrawingType, 0);
}

}  // namespace
}  // namespace orvane
