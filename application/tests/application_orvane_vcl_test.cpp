/*
 * Exercises the level that owns the main loop: Demarrer runs, the loop turns until Terminer, the
 * services get a last pass and Arreter closes the run. TApplicationBoucle lets a test script the
 * start-up and counts the calls made at the end, while TServiceCompteur tells passes before the
 * quit request from those after it. Other tests make the start-up fail in various ways, or change
 * the locale and watch the short date format follow. Locale and date format belong to the whole
 * process, so the fixture resets them after each test.
 */
#include "application/application_orvane_vcl.h"

#include "foundation/base/locale_courante.h"
#include "foundation/services_application/services_application.h"
#include "foundation/values/reglages_regionaux.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <functional>
#include <stdexcept>

namespace orvane {
namespace {

using test::TDictionnaireEnregistreur;
using test::TMessagesEnregistres;

TEST(FormatDateCourt, QuatreChiffresDansLOrdreDuFormat) {
  struct Cas {
    const char16_t* format;
    const char16_t* separateur;
    const char16_t* attendu;
  };
  // Only the order of day, month and year is taken from the format; letter case and digit count do
  // not matter, so "YY/mm/DD" gives "yyyy/mm/dd". An order that is not one of the usual three,
  // such as "yy/dd/mm", falls back to month, day, year, as does an empty format.
  const Cas cas[] = {
      {u"d/M/yy", u"/", u"dd/mm/yyyy"},   {u"M/d/yyyy", u"/", u"mm/dd/yyyy"}, {u"yyyy-MM-dd", u"-", u"yyyy-mm-dd"},
      {u"dd.MM.yy", u".", u"dd.mm.yyyy"}, {u"YY/mm/DD", u"/", u"yyyy/mm/dd"}, {u"yy/dd/mm", u"/", u"mm/dd/yyyy"},
      {u"", u"/", u"mm/dd/yyyy"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(FormatDateCourtQuatreChiffres(QString::fromUtf16(c.format), QString::fromUtf16(c.separateur)),
              QString::fromUtf16(c.attendu))
        << qPrintable(QString::fromUtf16(c.format));
  }
}

// A main-loop application whose start-up and stop the test scripts.
class TApplicationBoucle : public TApplicationOrvaneVcl {
 public:
  explicit TApplicationBoucle(TDictionnaireExtensions* d) : TApplicationOrvaneVcl(nullptr, nullptr, false, d) {}

  // Called at the end of Demarrer, once the inherited start-up is complete; it may raise, add
  // services or ask for the end.
  std::function<void(TApplicationBoucle&)> SurDemarrer;
  int Arrets = 0;
  int Quitter = 0;

 protected:
  // Here the message stack is added after the inherited start-up, so Finaliser must take it out
  // before calling the inherited one.
  void Initialiser() override {
    TApplicationOrvaneVcl::Initialiser();
    // The message service of a graphical program.
    AjouterExtension(IPileGestionMessageSimple::IID,
                     IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Messages.get())));
  }
  void Finaliser() override {
    SupprimerExtension(IPileGestionMessageSimple::IID);
    TApplicationOrvaneVcl::Finaliser();
  }
  void Demarrer() override {
    TApplicationOrvaneVcl::Demarrer();
    if (SurDemarrer) SurDemarrer(*this);
  }
  // Counted before the inherited work, so that a call shows up whatever happens next.
  void Arreter() override {
    ++Arrets;
    TApplicationOrvaneVcl::Arreter();
  }
  void SurQuitter() override { ++Quitter; }

 public:
  IPtr<TMessagesEnregistres> Messages = Creer<TMessagesEnregistres>();
};

// Counts its passes, and those made once the loop has taken the quit request.
class TServiceCompteur : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceCompteur(const int* quitter) : FQuitter(quitter) {}
  bool Traiter() override {
    ++Passes;
    if (*FQuitter > 0) ++PassesApresQuitter;
    return true;
  }
  int Passes = 0;
  int PassesApresQuitter = 0;

 private:
  const int* FQuitter;
};

class ApplicationOrvaneVcl : public testing::Test {
 protected:
  // Runs after each test of the fixture, failed or not, so that a foreign locale or a format fixed
  // by one test does not reach the next.
  void TearDown() override {
    DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
    FixerFormatDateCourt(QString());
  }
};

TEST_F(ApplicationOrvaneVcl, LaBoucleTourneJusquALaFinPuisUnDernierPassageEtArreter) {
  TDictionnaireEnregistreur dictionnaire;
  TApplicationBoucle application(&dictionnaire);
  const IPtr<TServiceCompteur> service = Creer<TServiceCompteur>(&application.Quitter);
  // Starts at -1 so that a start-up function that was never called cannot pass for zero passes.
  int passesAuDemarrage = -1;
  application.SurDemarrer = [&](TApplicationBoucle& a) {
    TServicesApplication::Ajouter(service.get(), dsiBouclePrincApp, psiIndifferent, true);
    // Read just after the addition: registering a service must not run it on the spot.
    passesAuDemarrage = service->Passes;
    // Asks for the end while still in Demarrer; Execute has to finish the start-up and still give
    // the service its final pass.
    a.Terminer();
  };
  application.Execute();
  EXPECT_FALSE(application.EchecSignale());
  EXPECT_EQ(passesAuDemarrage, 0);
  // Exactly one pass once the loop has ended, then the services are stopped.
  EXPECT_GE(service->Passes, 1);
  EXPECT_EQ(service->PassesApresQuitter, 1);
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(application.Arrets, 1);
  // SurQuitter is expected once, and it is this counter that opens the count of
  // PassesApresQuitter.
  EXPECT_EQ(application.Quitter, 1);
  EXPECT_TRUE(application.Messages->Messages.isEmpty());
  EXPECT_EQ(dictionnaire.Journal.filter(u"IAttente"_qs), (QStringList{u"+IAttente"_qs, u"-IAttente"_qs}));
}

TEST_F(ApplicationOrvaneVcl, DemarrerQuiEchoue) {
  struct Cas {
    const char* nom;
    std::function<void()> lever;
    QStringList messages;
    bool sort;
    bool echec;
  };
  // EAbort shows nothing and does not count as a failure. An exception with an empty message shows
  // nothing either, yet does count. A foreign one leaves Execute with no message and no failure
  // signalled.
  const std::vector<Cas> cas = {
      {"EAbort: silencieux", [] { Abort(); }, {}, false, false},
      {"exception du système: message puis fin",
       [] { throw EConvertError(u"Démarrage impossible"_qs); },
       {u"3||Démarrage impossible"_qs},
       false,
       true},
      {"message vide: rien", [] { throw EConvertError(QString()); }, {}, false, true},
      {"exception étrangère: Arreter puis elle sort", [] { throw std::runtime_error("x"); }, {}, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TDictionnaireEnregistreur dictionnaire;
    TApplicationBoucle application(&dictionnaire);
    // No case calls Terminer, so Execute must come back by itself when Demarrer raises; otherwise
    // the test would never end.
    application.SurDemarrer = [&](TApplicationBoucle&) { c.lever(); };
    bool sortie = false;
    try {
      application.Execute();
    } catch (const std::runtime_error&) {
      sortie = true;
    }
    EXPECT_EQ(sortie, c.sort);
    EXPECT_EQ(application.Messages->Messages, c.messages);
    // Arreter is due exactly once however the start-up failed, even when the exception then leaves
    // Execute.
    EXPECT_EQ(application.Arrets, 1);
    EXPECT_EQ(application.EchecSignale(), c.echec);
  }
}

TEST_F(ApplicationOrvaneVcl, LesErreursDInitialisationSontMontreesEnInformation) {
  // Adds its message stack ahead of the inherited start-up and raises after it, so the error finds
  // the stack in place. Finaliser still runs after the failure and removes the stack last, which
  // is why the registry ends up empty.
  struct TApplicationEchec : TApplicationOrvaneVcl {
    using TApplicationOrvaneVcl::TApplicationOrvaneVcl;
    IPtr<TMessagesEnregistres> Messages = Creer<TMessagesEnregistres>();
    void Initialiser() override {
      AjouterExtension(IPileGestionMessageSimple::IID,
                       IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Messages.get())));
      TApplicationOrvaneVcl::Initialiser();
      throw EConvertError(u"Installation incorrecte."_qs);
    }
    void Finaliser() override {
      TApplicationOrvaneVcl::Finaliser();
      SupprimerExtension(IPileGestionMessageSimple::IID);
    }
  };
  TDictionnaireEnregistreur dictionnaire;
  {
    TApplicationEchec application(nullptr, nullptr, false, &dictionnaire);
    application.Execute();
    EXPECT_TRUE(application.EchecSignale());
    EXPECT_EQ(application.Messages->Messages, (QStringList{u"0||Installation incorrecte."_qs}));
  }
  EXPECT_TRUE(dictionnaire.EstVide());
}

TEST_F(ApplicationOrvaneVcl, LeFormatDateCourtSuitLesReglagesEtLeursChangements) {
  struct Cas {
    QLocale locale;
    const char16_t* attendu;
  };
  // France comes last on purpose of the final check below, which expects its format to remain in
  // force.
  const Cas cas[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), u"mm/dd/yyyy"},
      {QLocale(QLocale::Swedish, QLocale::Sweden), u"yyyy-mm-dd"},
      {QLocale(QLocale::German, QLocale::Germany), u"dd.mm.yyyy"},
      {QLocale(QLocale::French, QLocale::France), u"dd/mm/yyyy"},
  };
  TDictionnaireEnregistreur dictionnaire;
  TApplicationBoucle application(&dictionnaire);
  application.SurDemarrer = [&](TApplicationBoucle& a) {
    // Changing the current locale is not enough: the format in force stays until a LocaleChange
    // event reaches the application object.
    DefinirLocaleCourante(QLocale(QLocale::English, QLocale::UnitedStates));
    // The rule was applied at start-up, to the settings in force then.
    EXPECT_EQ(ReglagesRegionauxCourants().ShortDateFormat, u"dd/mm/yyyy"_qs);
    for (const Cas& c : cas) {
      DefinirLocaleCourante(c.locale);
      QEvent changement(QEvent::LocaleChange);
      // sendEvent delivers before it returns, so the new format can be checked on the spot; a
      // posted event would wait for the loop.
      QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
      EXPECT_EQ(ReglagesRegionauxCourants().ShortDateFormat, QString::fromUtf16(c.attendu))
          << qPrintable(c.locale.name());
    }
    a.Terminer();
  };
  application.Execute();
  // Once the application is gone, a change is no longer followed.
  DefinirLocaleCourante(QLocale(QLocale::English, QLocale::UnitedStates));
  QEvent changement(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
  // This is the format left by the French case. Had the event still been followed, the United
  // States locale would have given "mm/dd/yyyy".
  EXPECT_EQ(ReglagesRegionauxCourants().ShortDateFormat, u"dd/mm/yyyy"_qs);
}

}  // namespace
}  // namespace orvane
