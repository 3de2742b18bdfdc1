/*
 * Pins down what Execute promises at the base level: Initialiser, Executer and Finaliser in turn,
 * with Finaliser run even after a failure. TApplicationEssai writes down each step and error hook
 * and can raise at a chosen step, so one list shows the path taken. The other tests read the
 * recording registry to check which services are added, in what order they leave, and what happens
 * when an identity or folder service is missing or already there. The last concerns are the
 * closing notice and the name of the main thread.
 */
#include "application/application_orvane.h"
#include "application/identite/dossiers_donnees.h"

#include "application/evenements/gestion_globale_evenements.h"
#include "contrats/evenements_application_contrat.h"
#include "platform/systeme/nom_thread.h"
#include "testing/application_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace orvane {
namespace {

using test::TDictionnaireEnregistreur;

// Aucune matches none of the steps passed to Echouer, so a run with it raises nothing.
enum class Etape { Aucune, Initialiser, Executer, Finaliser };

// Records its steps and hooks; raises at the chosen step, an exception of
// the system's family or a foreign one.
class TApplicationEssai : public TApplicationOrvane {
 public:
  TApplicationEssai(IInformationApplication* identite, IContexteExecution* contexte, TDictionnaireExtensions* d)
      : TApplicationOrvane(identite, contexte, false, d) {}

  Etape EtapeEnEchec = Etape::Aucune;
  bool ExceptionEtrangere = false;
  QStringList Appels;
  std::function<void()> PendantExecuter;

 protected:
  // Raises only at the chosen step: EConvertError for the system's own family, which the hooks
  // receive, or std::runtime_error for an exception that Execute must let through.
  void Echouer(Etape etape) {
    if (etape != EtapeEnEchec) return;
    if (ExceptionEtrangere) throw std::runtime_error("étrangère");
    throw EConvertError(u"échec"_qs);
  }
  // The step is noted on entry, so it appears even when it fails. The failure comes after the
  // inherited work, with the base services already registered.
  void Initialiser() override {
    Appels.append(u"Initialiser"_qs);
    TApplicationOrvane::Initialiser();
    Echouer(Etape::Initialiser);
  }
  // The inherited Executer is not called; the test's own function takes its place, and may be left
  // empty.
  void Executer() override {
    Appels.append(u"Executer"_qs);
    if (PendantExecuter) PendantExecuter();
    Echouer(Etape::Executer);
  }
  // The inherited cleanup comes before the chosen failure, so the services are removed even in the
  // cases that raise here.
  void Finaliser() override {
    Appels.append(u"Finaliser"_qs);
    TApplicationOrvane::Finaliser();
    Echouer(Etape::Finaliser);
  }
  // The three error hooks only note what they were given, for example
  // "ErreurExecution:EConvertError:échec" when Executer fails. Which hook appears tells in which
  // step Execute caught the exception.
  void ErreurInitialisation(const QString& classe, const QString& message) override {
    Appels.append(u"ErreurInitialisation:"_qs + classe + u':' + message);
  }
  void ErreurExecution(const QString& classe, const QString& message) override {
    Appels.append(u"ErreurExecution:"_qs + classe + u':' + message);
  }
  void ErreurFinalisation(const QString& classe, const QString& message) override {
    Appels.append(u"ErreurFinalisation:"_qs + classe + u':' + message);
  }
};

// One row of the table: the step that fails, the calls expected in order, and how the run ends for
// the caller.
struct CasExecute {
  const char* nom;
  Etape etape;
  bool etrangere;
  QStringList appels;
  bool sort;   // the exception leaves Execute
  bool echec;  // EchecSignale
};

TEST(ApplicationOrvane, ExecuteDonneChaqueExceptionAuCrochetDeSonEtape) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  const QString erreur = u":EConvertError:échec"_qs;
  // A failing Initialiser skips Executer but not Finaliser. A foreign exception reaches no hook
  // and leaves Execute, yet after Finaliser has run. EchecSignale turns true only for a system
  // exception in the first two steps; one raised in Finaliser goes to its hook and leaves it
  // false.
  const std::vector<CasExecute> cas = {
      {"sans échec", Etape::Aucune, false, {u"Initialiser"_qs, u"Executer"_qs, u"Finaliser"_qs}, false, false},
      {"Initialiser",
       Etape::Initialiser,
       false,
       {u"Initialiser"_qs, u"ErreurInitialisation"_qs + erreur, u"Finaliser"_qs},
       false,
       true},
      {"Initialiser, étrangère", Etape::Initialiser, true, {u"Initialiser"_qs, u"Finaliser"_qs}, true, false},
      {"Executer",
       Etape::Executer,
       false,
       {u"Initialiser"_qs, u"Executer"_qs, u"ErreurExecution"_qs + erreur, u"Finaliser"_qs},
       false,
       true},
      {"Executer, étrangère", Etape::Executer, true, {u"Initialiser"_qs, u"Executer"_qs, u"Finaliser"_qs}, true, false},
      {"Finaliser",
       Etape::Finaliser,
       false,
       {u"Initialiser"_qs, u"Executer"_qs, u"Finaliser"_qs, u"ErreurFinalisation"_qs + erreur},
       false,
       false},
      {"Finaliser, étrangère",
       Etape::Finaliser,
       true,
       {u"Initialiser"_qs, u"Executer"_qs, u"Finaliser"_qs},
       true,
       false},
  };
  for (const CasExecute& c : cas) {
    SCOPED_TRACE(c.nom);
    TDictionnaireEnregistreur dictionnaire;
    TApplicationEssai application(nullptr, nullptr, &dictionnaire);
    application.EtapeEnEchec = c.etape;
    application.ExceptionEtrangere = c.etrangere;
    bool sortie = false;
    // Only the foreign exception is expected to get out; an EConvertError leaving Execute would
    // not be noted as sortie by this handler.
    try {
      application.Execute();
    } catch (const std::runtime_error&) {
      sortie = true;
    }
    EXPECT_EQ(application.Appels, c.appels);
    EXPECT_EQ(sortie, c.sort);
    EXPECT_EQ(application.EchecSignale(), c.echec);
  }
}

TEST(ApplicationOrvane, EnregistrementsDeLaCreationEtDeLaBaseDansLOrdre) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  // Declared outside the block so that its journal, read afterwards, also covers the destruction
  // of the application.
  TDictionnaireEnregistreur dictionnaire;
  {
    const IPtr<IInformationApplication> identite =
        Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{});
    const IPtr<IContexteExecution> contexte = Creer<TContexteExecution>(GCE_Serveur, u"un"_qs);
    TApplicationEssai application(identite.get(), contexte.get(), &dictionnaire);
    application.PendantExecuter = [&] {
      // The base level's services are there while the application runs.
      EXPECT_EQ(application.DossierSpecial()->DossierCourant().isEmpty(), false);
      // The same object is expected, not merely an equal one, hence the comparison of pointers.
      EXPECT_EQ(application.InformationApplication().get(), identite.get());
    };
    application.Execute();
    EXPECT_FALSE(application.EchecSignale());
  }
  // Seven additions followed by seven removals in exactly the reverse order: a service goes before
  // those that were registered ahead of it. The identity and the context enclose all the others.
  EXPECT_EQ(
      dictionnaire.Journal,
      (QStringList{u"+IInformationApplication"_qs, u"+IContexteExecution"_qs, u"+ISurchargeRepertoiresWindows"_qs,
                   u"+IDossierSpecial"_qs, u"+IGestionIcu"_qs, u"+IGestionGlobaleEvenements"_qs,
                   u"+IListePersistanceParametresApplicatif"_qs, u"-IListePersistanceParametresApplicatif"_qs,
                   u"-IGestionGlobaleEvenements"_qs, u"-IGestionIcu"_qs, u"-IDossierSpecial"_qs,
                   u"-ISurchargeRepertoiresWindows"_qs, u"-IContexteExecution"_qs, u"-IInformationApplication"_qs}));
  EXPECT_TRUE(dictionnaire.EstVide());
}

TEST(ApplicationOrvane, SansIdentiteNiContexteNiServiceDesDossiers) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  TDictionnaireEnregistreur dictionnaire;
  {
    const IPtr<IContexteExecution> contexte = Creer<TContexteExecution>(GCE_Serveur, u"un"_qs);
    TApplicationEssai application(nullptr, contexte.get(), &dictionnaire);
    application.Execute();
  }
  // Without an identity the folder service is left out, and so is the context, even though one was
  // passed to the constructor. Four services remain, again removed in reverse.
  EXPECT_EQ(dictionnaire.Journal,
            (QStringList{u"+ISurchargeRepertoiresWindows"_qs, u"+IGestionIcu"_qs, u"+IGestionGlobaleEvenements"_qs,
                         u"+IListePersistanceParametresApplicatif"_qs, u"-IListePersistanceParametresApplicatif"_qs,
                         u"-IGestionGlobaleEvenements"_qs, u"-IGestionIcu"_qs, u"-ISurchargeRepertoiresWindows"_qs}));
}

// Subscriber that counts closing notices through a pointer to the test's own integer, which must
// outlive it.
class TAbonneFermeture : public TObjetInterfacable, public TNotifFermetureApplication {
 public:
  explicit TAbonneFermeture(int* compteur) : TObjetInterfacable(true), FCompteur(compteur) {}
  void SurFermetureApplication() override { ++*FCompteur; }

 protected:
  // Answers for the notification interface first and leaves any other identifier to the inherited
  // class; without this the object could not be asked for TNotifFermetureApplication.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<TNotifFermetureApplication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int* FCompteur;
};

TEST(ApplicationOrvane, FermetureAnnonceeUneFoisEtThreadPrincipalNomme) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  TDictionnaireEnregistreur dictionnaire;
  // Declared before the application, hence destroyed after it, so the counter is still valid if a
  // notice comes late.
  int fermetures = 0;
  QString nomThread;
  TApplicationEssai application(nullptr, nullptr, &dictionnaire);
  // Subscribing has to wait for this point: the event bus is registered by Initialiser, and the
  // notice is sent before Execute returns.
  application.PendantExecuter = [&] {
    const IPtr<IGestionGlobaleEvenements> bus = application.GetExtension<IGestionGlobaleEvenements>();
    bus->Gestionnaire()->GetInvocateur<TNotifFermetureApplication>()->Abonner(
        static_cast<TNotifFermetureApplication*>(Creer<TAbonneFermeture>(&fermetures)), false);
    // A failing ASSERT_TRUE leaves the lambda only; the run goes on, and the comparison of the
    // name below then judges what was read.
    ASSERT_TRUE(plateforme::NomThreadCourant(nomThread));
  };
  application.Execute();
  EXPECT_EQ(fermetures, 1);
  // The system keeps 15 bytes of the name.
  EXPECT_EQ(nomThread, u"Thread principa"_qs);
}

TEST(ApplicationOrvane, UnServiceDesDossiersDejaRecenseEstGarde) {
  // The data folders that the base level computes lie in temporary roots.
  const test::TRacinesTemporaires racines;
  TDictionnaireEnregistreur dictionnaire;
  const IPtr<IInformationApplication> identite = Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{});
  const IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(identite.get(), nullptr, nullptr);
  // Registered before the application is built, so that it finds the service already present when
  // it initialises.
  dictionnaire.AjouterExtension(IDossierSpecial::IID, dossiers);
  TApplicationEssai application(identite.get(), nullptr, &dictionnaire);
  application.PendantExecuter = [&] { EXPECT_EQ(application.DossierSpecial().get(), dossiers.get()); };
  application.Execute();
  // The single addition is the test's own; had the base level registered a service of its own, the
  // count would be 2.
  EXPECT_EQ(dictionnaire.Journal.count(u"+IDossierSpecial"_qs), 1);
}

}  // namespace
}  // namespace orvane
