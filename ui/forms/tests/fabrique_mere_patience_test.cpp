#include "ui/forms/fabrique_mere_patience.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace orvane {
namespace {

TEST(FabriqueMerePatience, InterruptionSeulementFenetreAffichee) {
  IPtr<TFabriqueMerePatience> fabrique(Creer<TFabriqueMerePatience>());
  IPtr<IFabriqueProgression> f = CreerFabriqueProgression(fabrique.get());
  IPtr<IProgression> p = f->CreerProgression(OvPOAvecInterruption, u"Chargement"_qs);
  auto* progression = dynamic_cast<TProgressionFabriqueAsync*>(p.get());
  ASSERT_NE(progression, nullptr);
  TFichePatience* fiche = fabrique->Fiche(progression->Identifiant());
  ASSERT_NE(fiche, nullptr);
  EXPECT_FALSE(fiche->isVisible());
  EXPECT_TRUE(p->GetOptions().testFlag(OvPOAvecInterruption)) << "fabrique locale";

  fiche->BoutonInterrompre()->click();
  EXPECT_FALSE(p->Interruption()) << "cachée : rien";

  p->Afficher();
  p->Afficher();
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_FALSE(fiche->BoutonInterrompre()->isHidden());
  fiche->BoutonInterrompre()->click();
  EXPECT_TRUE(p->Interruption());
  p->NettoyerInterruption();
  EXPECT_FALSE(p->Interruption());

  p->SetTexteInfo(u"Étape 2"_qs);
  p->SetValeurMax(10);
  p->SetValeur(10);
  EXPECT_EQ(fiche->Info()->text(), u"Étape 2"_qs);
  EXPECT_EQ(fiche->Barre()->maximum(), 10);

  QPointer<TFichePatience> garde(fiche);
  p = nullptr;
  EXPECT_TRUE(garde.isNull()) << "la dernière référence ôte la fenêtre";
}

TEST(FabriqueMerePatience, SansInterruptionNiBornes) {
  IPtr<IProgression> p = NouvelleProgression(OvPOInfinie, u"Attente"_qs);
  p->Afficher();
  EXPECT_TRUE(p->EstAffichee());
  EXPECT_FALSE(p->GetScreenRect().isNull());
  p->Masquer();
  EXPECT_FALSE(p->EstAffichee());
}

// While its task runs the user cannot close the form: Escape, a close
// request (Alt+F4) or a rejection leave it shown with its interruption.
TEST(FabriqueMerePatience, LaFicheAfficheeNePeutEtreFermee) {
  IPtr<TFabriqueMerePatience> fabrique(Creer<TFabriqueMerePatience>());
  IPtr<IProgression> p = CreerFabriqueProgression(fabrique.get())->CreerProgression(OvPOAvecInterruption, QString());
  TFichePatience* fiche = fabrique->Fiche(dynamic_cast<TProgressionFabriqueAsync*>(p.get())->Identifiant());
  ASSERT_NE(fiche, nullptr);
  // The journal's wait gives no caption: the form's own text, never the program's name.
  EXPECT_EQ(fiche->Titre()->text(), u"Traitement en cours..."_qs);
  EXPECT_EQ(fiche->windowTitle(), u"Traitement en cours..."_qs);
  p->Afficher();
  const std::vector<std::pair<const char*, std::function<void()>>> demandes = {
      {"Échap",
       [&] {
         QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(fiche, &echap);
       }},
      {"fermeture", [&] { fiche->close(); }},
      {"événement de fermeture",
       [&] {
         QCloseEvent fermeture;
         QApplication::sendEvent(fiche, &fermeture);
       }},
      {"rejet", [&] { fiche->reject(); }},
  };
  for (const auto& [nom, demande] : demandes) {
    SCOPED_TRACE(nom);
    demande();
    QApplication::processEvents();
    EXPECT_TRUE(fiche->isVisible());
    EXPECT_TRUE(p->EstAffichee());
  }
  fiche->BoutonInterrompre()->click();
  EXPECT_TRUE(p->Interruption()) << "la tâche peut toujours être interrompue";
  p->Masquer();
  EXPECT_FALSE(fiche->isVisible());
}

TEST(FabriqueMerePatience, IdentifiantInconnuIgnore) {
  IPtr<TFabriqueMerePatience> fabrique(Creer<TFabriqueMerePatience>());
  const TGUID inconnu = TGUID::FromString(u"{00000000-0000-0000-0000-000000000001}"_qs);
  fabrique->Afficher(inconnu);
  fabrique->SetValeur(inconnu, 3);
  EXPECT_FALSE(fabrique->Interruption(inconnu));
  EXPECT_TRUE(fabrique->GetScreenRect(inconnu).isNull());
}

}  // namespace
}  // namespace orvane
