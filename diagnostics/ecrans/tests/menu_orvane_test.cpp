#include "diagnostics/ecrans/menu_orvane.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/crypto/poste_interne.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace orvane {
namespace {

// The menu's items from the top, a separator written "-".
QStringList Items(const QMenu& menu) {
  QStringList items;
  for (const QAction* a : menu.actions()) items << (a->isSeparator() ? u"-"_qs : a->text());
  return items;
}

void DevenirPosteInterne() {
  const test::TCertificatEssai certificat =
      test::Emettre(test::Options().Cn(QString::fromUtf16(kSujetCertificatPosteInterne) +
                                       QString::number(kEntreePosteInterneConsole)),
                    nullptr);
  OuvrirMagasinCertificats(u"MY"_qs, false)->Ajouter(certificat.SansCle().get(), QString());
}

// Off the maker's workstations the menu is hidden and left as it is (the
// given actions freed); on one it shows, the actions above its own items.
TEST(MenuOrvane, VisibleSurUnPosteInterneSeulement) {
  for (const bool interne : {false, true}) {
    SCOPED_TRACE(interne ? "poste interne" : "poste ordinaire");
    test::TRacinesTemporaires racines;
    if (interne) DevenirPosteInterne();
    QMenu menu;
    menu.addAction(u"Options debug AdminServeur"_qs);
    menu.addAction(u"Déclencher une exception"_qs);
    auto* a1 = new QAction(u"A1"_qs);
    auto* a2 = new QAction(u"A2"_qs);
    EXPECT_EQ(TMenuOrvane::Configurer(&menu, {a1, a2}), interne);
    if (interne) {
      EXPECT_EQ(Items(menu), (QStringList{u"-"_qs, u"A1"_qs, u"A2"_qs, u"-"_qs, u"Options debug AdminServeur"_qs,
                                          u"Déclencher une exception"_qs}));
    } else {
      EXPECT_EQ(Items(menu), (QStringList{u"Options debug AdminServeur"_qs, u"Déclencher une exception"_qs}));
    }

    // The console's way in: the installed maker's service, no actions given.
    const TypeCreationsDiagnostics avant = CreationsDiagnostics();
    InstallerDiagnostics();
    const IPtr<IMenuOrvane> service = CreationsDiagnostics().MenuOrvane();
    InstallerCreationsDiagnostics(avant);
    QMenu menuConsole;
    menuConsole.addAction(u"Options debug Serveur"_qs);
    EXPECT_EQ(service->Configurer(&menuConsole), interne);
    EXPECT_EQ(Items(menuConsole),
              interne ? (QStringList{u"-"_qs, u"Options debug Serveur"_qs}) : QStringList{u"Options debug Serveur"_qs});
  }
}

}  // namespace
}  // namespace orvane
