/*
 * Checks when the Orvane menu may be shown and what it builds inside a QMenu. Both tests work in
 * temporary roots and steer visibility through two inputs: the shared option
 * VerifRegistreMenuOrvane, set by a guard that puts it back, and a text value written to the
 * machine store. The first test runs a table of those inputs through EstVisible; the second calls
 * Configurer with the value absent, then present, and compares the menu as a list of strings. The
 * order matters in the second test: the hidden case has to run before the value is written, as
 * nothing removes it afterwards.
 */
#include "diagnostics/ecrans/menu_orvane.h"

#include "application/parametres/options_orvane.h"
#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "platform/dossiers/registre_sqlite.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {
namespace {

// The menu's items from the top, a separator written "-", a checked item
// followed by "*".
QStringList Items(const QMenu& menu) {
  QStringList items;
  for (const QAction* a : menu.actions()) {
    // The separator test comes first because a separator has no text of its own and would
    // otherwise read as a blank item.
    items << (a->isSeparator() ? u"-"_qs : a->text() + (a->isChecked() ? u"*"_qs : QString()));
  }
  return items;
}

// Writes "MenuOrvane" to the machine store as text, or leaves it out.
void EcrireValeurMenu(const std::optional<QString>& valeur) {
  // Without a value even the key is not created, so the reader meets a store where neither exists.
  if (!valeur) return;
  plateforme::TypeCleRegistrePossedee cle;
  // A failed ASSERT here leaves only this helper; the calling test records the failure and goes
  // on.
  ASSERT_TRUE(plateforme::CreerCleRegistre(plateforme::TypeRuche::Machine, QString::fromUtf16(kCleUsageInterne),
                                           cle.Recevoir()));
  // The size is in bytes and counts the closing zero: "1" gives (1 + 1) * 2 = 4 bytes. An empty
  // text still writes 2 bytes, which keeps "present but empty" apart from "absent" in the cases
  // below.
  const QByteArray donnees(reinterpret_cast<const char*>(valeur->utf16()),
                           static_cast<qsizetype>((valeur->size() + 1) * sizeof(char16_t)));
  ASSERT_TRUE(
      plateforme::EcrireValeurRegistre(cle.Get(), QString::fromUtf16(kValeurMenuOrvane), plateforme::kRegSz, donnees));
}

// Sets the shared option for one scope and restores it on the way out, even when an ASSERT ends
// the test early.
class TOptionVerification {
 public:
  // The old value is taken in the initializer list, before the body overwrites it.
  explicit TOptionVerification(bool verifier) : FAvant(OptionsCommunProduits().VerifRegistreMenuOrvane) {
    OptionsCommunProduits().VerifRegistreMenuOrvane = verifier;
  }
  ~TOptionVerification() { OptionsCommunProduits().VerifRegistreMenuOrvane = FAvant; }

 private:
  bool FAvant;
};

// The machine's value decides; the option that skips it counts in a debug
// build only, since the user's own options could set it.
TEST(MenuOrvane, Visibilite) {
  struct Cas {
    bool verifier;
    bool debug;
    std::optional<QString> valeur;
    bool visible;
  };
  // The first two rows differ only by the build: the skipped check shows the menu in debug and
  // counts for nothing in release. From there the text has to be exactly "1"; " 1", "01" and "1 "
  // are refused, so the value is neither trimmed nor read as a number.
  const std::vector<Cas> cas = {
      {false, true, std::nullopt, true}, {false, false, std::nullopt, false}, {false, false, u"1"_qs, true},
      {true, true, u"1"_qs, true},       {true, false, u"1"_qs, true},        {true, true, u" 1"_qs, false},
      {true, true, u"01"_qs, false},     {true, true, u"1 "_qs, false},       {true, true, u""_qs, false},
      {true, true, std::nullopt, false}, {true, false, u"0"_qs, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QStringLiteral("option %1, debug %2, valeur %3")
                     .arg(c.verifier)
                     .arg(c.debug)
                     .arg(c.valeur ? u"\"%1\""_qs.arg(*c.valeur) : u"aucune"_qs)
                     .toStdString());
    // New roots for each case: EcrireValeurMenu never deletes, so a "1" left by an earlier row
    // would make the rows without a value visible.
    test::TRacinesTemporaires racines;
    const TOptionVerification option(c.verifier);
    EcrireValeurMenu(c.valeur);
    EXPECT_EQ(TMenuOrvane::EstVisible(c.debug), c.visible);
  }
}

// Application double that keeps its environment in memory and lets the test choose whether
// environments are managed at all.
class TApplicationEnvironnements : public test::TInformationApplicationTemoin {
 public:
  explicit TApplicationEnvironnements(bool geres)
      : test::TInformationApplicationTemoin(u"Console"_qs, TypeVersion{1, 0}), FGeres(geres) {}
  TypeEnvironnementDeploiement GetEnvironnement() override { return FEnvironnement; }
  void SetEnvironnement(TypeEnvironnementDeploiement environnement) override { FEnvironnement = environnement; }
  bool EnvironnementDefini() override { return FGeres; }

 private:
  bool FGeres;
  // The starting environment is why the expected lists below carry the check mark on
  // "PréProduction".
  TypeEnvironnementDeploiement FEnvironnement = EDP_Staging;
};

// Hidden, the menu stays as it is and the given actions are freed; shown,
// it reads from the top: the environments (development first) when the
// application manages them, a separator, the actions, a separator, its own
// items. The environment actions set the environment and are checked by it.
TEST(MenuOrvane, ConfigurerDansLOrdre) {
  test::TRacinesTemporaires racines;
  // With the check on, visibility depends on the stored value alone, whatever the build running
  // the test.
  const TOptionVerification option(true);
  const QStringList propres = {u"Options debug AdminServeur"_qs, u"Déclencher une exception"_qs};
  const auto menuAvecItems = [&](QMenu& menu) {
    for (const QString& item : propres) menu.addAction(item);
  };
  const IPtr<TApplicationEnvironnements> geree = Creer<TApplicationEnvironnements>(true);
  const IPtr<TApplicationEnvironnements> nonGeree = Creer<TApplicationEnvironnements>(false);
  {
    QMenu menu;
    menuAvecItems(menu);
    // QPointer turns null when its object is deleted, so the test can see that Configurer freed
    // the action without touching a dangling pointer. The caller gives the action up even when the
    // answer is false.
    QPointer<QAction> a1 = new QAction(u"A1"_qs);
    EXPECT_FALSE(TMenuOrvane::Configurer(&menu, geree.get(), {a1.data()}));
    EXPECT_TRUE(a1.isNull());
    EXPECT_EQ(Items(menu), propres);
  }
  // The menu is visible from here to the end of the test, since the roots live as long as the test
  // body.
  EcrireValeurMenu(u"1"_qs);
  struct Cas {
    const char* nom;
    IInformationApplication* application;
    int32_t actions;
    bool itemsPropres;
    QStringList attendus;
  };
  // One separator stands before the actions, even with no environment above it, and a second one
  // only when both actions and own items exist. With no action the two collapse into one; with an
  // empty menu nothing trails after "A1".
  const std::vector<Cas> cas = {
      {"environnements gérés, deux actions",
       geree.get(),
       2,
       true,
       {u"Environnement Développement"_qs, u"Environnement PréProduction*"_qs, u"Environnement Production"_qs, u"-"_qs,
        u"A1"_qs, u"A2"_qs, u"-"_qs, propres[0], propres[1]}},
      {"non gérés, sans action", nonGeree.get(), 0, true, {u"-"_qs, propres[0], propres[1]}},
      {"sans application, menu vide", nullptr, 1, false, {u"-"_qs, u"A1"_qs}},
      {"gérés, sans action",
       geree.get(),
       0,
       true,
       {u"Environnement Développement"_qs, u"Environnement PréProduction*"_qs, u"Environnement Production"_qs, u"-"_qs,
        propres[0], propres[1]}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QMenu menu;
    if (c.itemsPropres) menuAvecItems(menu);
    std::vector<QAction*> actions;
    for (int32_t i = 1; i <= c.actions; ++i) actions.push_back(new QAction(u"A%1"_qs.arg(i)));
    EXPECT_TRUE(TMenuOrvane::Configurer(&menu, c.application, actions));
    EXPECT_EQ(Items(menu), c.attendus);
    // The menu has become the parent, so the actions are destroyed with it at the end of the
    // iteration.
    for (QAction* action : actions) EXPECT_EQ(action->parent(), &menu);
  }

  QMenu menu;
  ASSERT_TRUE(TMenuOrvane::Configurer(&menu, geree.get()));
  // The menu had no item of its own, so index 0 is the first environment action; the cast proves
  // its type before its environment is read.
  auto* developpement = dynamic_cast<TActionMenuOrvaneEnvironnement*>(menu.actions().at(0));
  ASSERT_NE(developpement, nullptr);
  EXPECT_EQ(developpement->Environnement(), EDP_Development);
  developpement->trigger();
  EXPECT_EQ(geree->GetEnvironnement(), EDP_Development);
  // The application is changed behind the menu's back. The check marks are brought up to date on
  // aboutToShow, which is emitted by hand because the menu is never opened.
  geree->SetEnvironnement(EDP_Production);
  Q_EMIT menu.aboutToShow();
  EXPECT_EQ(Items(menu), (QStringList{u"Environnement Développement"_qs, u"Environnement PréProduction"_qs,
                                      u"Environnement Production*"_qs}));

  // The console's way in: the installed maker's service, no actions given.
  const TypeCreationsDiagnostics avant = CreationsDiagnostics();
  InstallerDiagnostics();
  const IPtr<IMenuOrvane> service = CreationsDiagnostics().MenuOrvane();
  // The earlier makers go back as soon as the service is obtained, so later tests do not inherit
  // the installed ones; the IPtr keeps the service usable meanwhile.
  InstallerCreationsDiagnostics(avant);
  QMenu menuConsole;
  menuConsole.addAction(u"Options debug Serveur"_qs);
  EXPECT_TRUE(service->Configurer(&menuConsole));
  EXPECT_EQ(Items(menuConsole), (QStringList{u"-"_qs, u"Options debug Serveur"_qs}));
}

}  // namespace
}  // namespace orvane
