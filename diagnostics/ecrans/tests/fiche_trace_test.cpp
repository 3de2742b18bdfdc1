#include "diagnostics/ecrans/fiche_trace.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "testing/ecrans/pilote_dialogue_essai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace orvane {
namespace {

std::vector<TFicheTrace*> FichesTrace() {
  std::vector<TFicheTrace*> fiches;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* fiche = dynamic_cast<TFicheTrace*>(w); fiche && fiche->isVisible()) fiches.push_back(fiche);
  }
  return fiches;
}

// The installed maker makes a viewer whose mode 0 shows nothing, mode 1 a
// window left open (freed when it closes) and mode 2 a modal window; an
// unchanged text compared under its key opens none.
TEST(FicheTrace, ModesEtTraceInchangee) {
  const TypeCreationsDiagnostics avant = InstallerCreationsDiagnostics({});
  EXPECT_FALSE(CreerAfficheurTrace(u"Serveur 1"_qs));
  InstallerDiagnostics();
  const IPtr<IAfficheurTrace> trace = CreerAfficheurTrace(u"Serveur 1"_qs);
  ASSERT_TRUE(trace);

  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 1"_qs, u"k"_qs, true, kModeTraceEnregistree);
  EXPECT_TRUE(FichesTrace().empty());

  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 2"_qs, u"k"_qs, true, kModeTraceNonModale);
  std::vector<TFicheTrace*> fiches = FichesTrace();
  ASSERT_EQ(fiches.size(), 1u);
  EXPECT_EQ(fiches[0]->windowTitle(), u"Serveur 1"_qs);
  EXPECT_EQ(fiches[0]->Entete(), u"ERREURS LECTURE BASE"_qs);
  EXPECT_EQ(fiches[0]->Texte(), u"ligne 2\n"_qs);
  EXPECT_FALSE(fiches[0]->isModal());
  const QPointer<TFicheTrace> nonModale = fiches[0];
  nonModale->BtnFermer()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(nonModale.isNull());

  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 2"_qs, u"k"_qs, true, kModeTraceModal);
  EXPECT_TRUE(FichesTrace().empty());

  QString texteModal;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    if (auto* fiche = dynamic_cast<TFicheTrace*>(d)) {
      texteModal = fiche->Texte();
      fiche->BtnFermer()->click();
    }
  });
  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 3"_qs, u"k"_qs, true, kModeTraceModal);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(texteModal, u"ligne 3\n"_qs);
  EXPECT_TRUE(FichesTrace().empty());
  InstallerCreationsDiagnostics(avant);
}

}  // namespace
}  // namespace orvane
