// The interruptible wait: without an inner wait it fails at its wait, not
// at the wake-up; once the user has left it, what comes up next (the
// result's box, another wait's) keeps the activation and takes the first
// Enter, the window active before the wait not coming back in front of it.
#include "ui/forms/attentes/attente_interruptible.h"

#include "application/messages/message_simple.h"
#include "foundation/base/assertion.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/condition_essai.h"
#include "testing/ecrans/attente_interrompue_essai.h"
#include "testing/ecrans/evenements_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/forms/attentes/attente_application_vcl.h"
#include "ui/forms/attentes/mere_patience.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AttenteInterruptible, SansAttenteInterieureEchoueAlAttente) {
  const IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(nullptr, u"Attente"_qs);
  attente->Reveiller(nullptr);
  const IPtr<IConditionFinDAttente> atteinte(Creer<test::TConditionEssai>([] { return true; }, 0));
  EXPECT_THROW(attente->Attendre(atteinte.get(), 0), EAssertionFailed);
  attente->Terminer();
}

// Counts the activations of a window.
class TActivations : public QObject {
 public:
  explicit TActivations(QWidget* fenetre) { fenetre->installEventFilter(this); }
  int Nombre = 0;

 protected:
  bool eventFilter(QObject*, QEvent* evenement) override {
    if (evenement->type() == QEvent::WindowActivate) ++Nombre;
    return false;
  }
};

TOvMerePatience* BoiteDAttente() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* boite = dynamic_cast<TOvMerePatience*>(w); boite && boite->isVisible()) return boite;
  return nullptr;
}

// What follows a wait left by Escape: the result's box, or another wait's.
TEST(AttenteInterruptible, CeQuiSuitUneAttenteInterrompueGardeLActivation) {
  TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(true);
  TDictionnaireExtensions dictionnaire;
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(
                                    IPtr<IGestionMessageSimple>(Creer<TGestionMessageSimpleSkin>(1)).get())));
  for (const bool resultat : {true, false}) {
    SCOPED_TRACE(resultat ? "résultat" : "autre attente");
    TOvSkinForm principale(nullptr);
    principale.resize(400, 300);
    principale.show();
    principale.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principale));
    DefinirFichePrincipale(&principale);
    const IPtr<IAttente> interieure(Creer<TAttenteApplicationVcl>());
    {
      const IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(interieure.get(), u"Attente"_qs);
      test::TUtilisateurInterrompant utilisateur(true);
      const IPtr<IConditionFinDAttente> jamais(Creer<test::TConditionEssai>([] { return false; }, 10'000));
      EXPECT_THROW(attente->Attendre(jamais.get(), 0), EAbort);
      EXPECT_TRUE(utilisateur.Interrompu());
      attente->Terminer();
    }

    // It comes up at once; once it is active, the window active before the
    // wait has not come back in front of it, and its keys are its own.
    const TActivations activations(&principale);
    if (resultat) {
      int activationsDerriere = -1;
      QWindow* focus = nullptr;
      test::TPiloteDialogue pilote([&](QDialog* boite) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(boite));
        activationsDerriere = activations.Nombre;
        focus = QGuiApplication::focusWindow();
        if (focus) QTest::keyClick(focus, Qt::Key_Return);
      });
      const IPtr<IResultat> r(Creer<TErreur>(SOperationInterrompueUtilisateur.Charger()));
      EXPECT_EQ(AfficherResultat(r.get(), u"Tester l'envoi d'e-mails"_qs, true, 0, false, &dictionnaire), kResultatOk);
      EXPECT_TRUE(pilote.Execute());
      EXPECT_EQ(activationsDerriere, 0);
      EXPECT_NE(focus, principale.windowHandle());
    } else {
      const IPtr<TAttenteInterruptible> suivante = Creer<TAttenteInterruptible>(interieure.get(), u"Suite"_qs);
      TOvMerePatience* boite = BoiteDAttente();
      ASSERT_NE(boite, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowActive(boite));
      test::TraiterEvenements();
      EXPECT_EQ(activations.Nombre, 0);
      EXPECT_EQ(QGuiApplication::focusWindow(), boite->windowHandle());
      suivante->Terminer();
    }
    DefinirFichePrincipale(nullptr);
  }
  TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(false);
}

}  // namespace
}  // namespace orvane
