// The user who leaves a wait: every 20 ms, once Pret says so, the shown
// wait box is interrupted, by its "Interrompre" button or by Escape
// (pressed and released: forms act on the release), once.
//
//   test::TUtilisateurInterrompant utilisateur(false, [&] { return smtp.Connexions() > 0; });
//   ... the call that waits ...
//   EXPECT_TRUE(utilisateur.Interrompu());
//   EXPECT_FALSE(test::TUtilisateurInterrompant::BoiteVisible());
//
// TBoitesAttenteComptees counts the wait boxes shown at once meanwhile.
// Main thread only.
#pragma once

#include "foundation/values/instants.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/attentes/mere_patience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace orvane::test {

class TUtilisateurInterrompant {
 public:
  explicit TUtilisateurInterrompant(bool echap, std::function<bool()> pret = {}) {
    QObject::connect(&FMinuterie, &QTimer::timeout, [this, echap, pret = std::move(pret)] {
      if (FInterrompu || (pret && !pret())) return;
      TOvMerePatience* boite = BoiteAffichee();
      if (!boite) return;
      FBoutonOffert = !boite->BoutonInterrompre()->isHidden();
      if (echap) {
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(boite, &appui);
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(boite, &relache);
      } else {
        boite->BoutonInterrompre()->click();
      }
      FInterrompu = true;
    });
    FMinuterie.start(20);
  }
  TUtilisateurInterrompant(const TUtilisateurInterrompant&) = delete;
  TUtilisateurInterrompant& operator=(const TUtilisateurInterrompant&) = delete;

  bool Interrompu() const { return FInterrompu; }
  // Whether the box interrupted showed its "Interrompre" button.
  bool BoutonOffert() const { return FBoutonOffert; }
  // Whether a wait box is still shown.
  static bool BoiteVisible() { return BoiteAffichee() != nullptr; }

 private:
  static TOvMerePatience* BoiteAffichee() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* boite = dynamic_cast<TOvMerePatience*>(w); boite && boite->isVisible()) return boite;
    return nullptr;
  }

  QTimer FMinuterie;
  bool FInterrompu = false;
  bool FBoutonOffert = false;
};

// The wait boxes on screen, looked at every 20 ms: the most shown at once
// and the instant the first one showed. A box shown beside another is left
// by its "Interrompre" (the user leaves them all), so that a wait that
// doubles its box still ends.
class TBoitesAttenteComptees {
 public:
  TBoitesAttenteComptees() {
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      std::vector<TOvMerePatience*> boites;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* boite = dynamic_cast<TOvMerePatience*>(w); boite && boite->isVisible()) boites.push_back(boite);
      FMaximum = std::max(FMaximum, static_cast<int>(boites.size()));
      if (!boites.empty() && FPremiere == 0) FPremiere = CompteurCourant();
      if (boites.size() > 1)
        for (TOvMerePatience* boite : boites) boite->BoutonInterrompre()->click();
    });
    FMinuterie.start(20);
  }
  TBoitesAttenteComptees(const TBoitesAttenteComptees&) = delete;
  TBoitesAttenteComptees& operator=(const TBoitesAttenteComptees&) = delete;

  int Maximum() const { return FMaximum; }
  // 0 while none showed.
  TypeInstantCompteur Premiere() const { return FPremiere; }

 private:
  QTimer FMinuterie;
  int FMaximum = 0;
  TypeInstantCompteur FPremiere = 0;
};

}  // namespace orvane::test
