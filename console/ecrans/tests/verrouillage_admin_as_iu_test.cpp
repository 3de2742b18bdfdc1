/*
 * Checks the console's automatic lock from three sides: user activity seen by the event filter, a
 * lock put off by an open dialog or a running wait, and the lock button with its delay menu. A
 * fixture builds the lock object over an essay server manager and a clock that moves only when a
 * test adds to it, so time runs out without sleeping. The tests then call VerifierEcheance
 * themselves to make the controller compare the clock with its deadline. The deferred path needs a
 * queue in the process-wide extension registry, which a test registers on request and the
 * fixture's destructor takes out again.
 */
#include "console/ecrans/verrouillage_admin_as_iu.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "foundation/systeme/attente.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/gestion_serveurs_essai.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

namespace orvane {
namespace {

// The wait service, its wait in progress as the test says.
class TAttenteTemoin : public TObjetInterfacable, public IAttente {
 public:
  TAttenteTemoin() : TObjetInterfacable(true) {}
  void Reveiller(TThread*) override {}
  void Attendre(IConditionFinDAttente*, int64_t) override {}
  bool AttenteEnCours() override { return EnCours; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  bool EnCours = false;

 protected:
  // Answers for IAttente first, then leaves other identifiers to the base class, so the registry
  // can hand this object out as the wait service.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Shared setup of the tests: the lock object starts unlocked on an active server model, and its
// time source reads maintenant_ through the captured fixture. The members are declared in
// dependency order, so verrou_ is destroyed before the manager and the model declared above it.
class VerrouillageIU : public testing::Test {
 protected:
  VerrouillageIU() {
    gestion_->Serveurs = {a_};
    verrou_ = Creer<TVerrouillageAdminASIU>(gestion_.get(), nullptr, [this] { return maintenant_; });
    gestion_->Activer(a_.get());
    verrou_->SetVerrouille(false);
  }
  ~VerrouillageIU() override {
    // The registry outlives the fixture, so both extensions are taken out here; left in, a later
    // test would find a queue and defer its lock. The queue is emptied before that, as a treatment
    // may still be waiting in it.
    if (traitements_) {
      traitements_->Vider();
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
      TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    }
    gestion_->Activer(nullptr);
  }
  // The deferred lock goes through a queue and a wait service of the registry.
  void AvecFileEtAttente() {
    traitements_ = Creer<TGestionTraitementDiffere>();
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionTraitementDiffere::IID},
                                                        IPtr<IGestionTraitementDiffere>(traitements_.get()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, IPtr<IAttente>(attente_.get()));
  }
  // Moves the clock by exactly one whole delay, then has the deadline checked. The delay is in
  // seconds and the clock in milliseconds: 180 s adds 180000. Widening to int64_t comes before the
  // product.
  void FinDuDelai() {
    maintenant_ += int64_t{verrou_->GetDelai()} * 1000;
    verrou_->Controleur()->VerifierEcheance();
  }

  TypeInstantCompteur maintenant_ = 5000000;
  QStringList journal_;
  IPtr<test::TGestionServeursEssai> gestion_ = Creer<test::TGestionServeursEssai>();
  IPtr<test::TModeleVerrouEssai> a_ = test::ModeleVerrouEssai(u"A"_qs, &journal_);
  IPtr<TVerrouillageAdminASIU> verrou_;
  IPtr<TGestionTraitementDiffere> traitements_;
  IPtr<TAttenteTemoin> attente_ = Creer<TAttenteTemoin>();
};

// The last two values send the same mouse move; eDeplacementInactif also makes the application
// count as inactive for that step.
enum TypeEvenementEssai {
  eRien,
  eTouche,
  eToucheRelachee,
  eClic,
  eDoubleClic,
  eMolette,
  eDeplacement,
  eDeplacementInactif
};

// One step of a sequence: the clock first advances by avance milliseconds, then the event is sent.
// The position is the global one, which matters for the moves.
struct TypePasEssai {
  int64_t avance;
  TypeEvenementEssai evenement;
  QPoint position = QPoint();
};

// Sequences of events fed to the filter on a stepped clock (delay 60 s):
// the step after which the console is locked (-1: never).
TEST_F(VerrouillageIU, ActiviteVueParLeFiltre) {
  struct Cas {
    const char* nom;
    std::vector<TypePasEssai> pas;
    int verrouilleAuPas;
  };
  // With a 60000 ms delay, an accepted event restarts the count. In "touches toutes les 50 s" the
  // keys come at 50000 and 100000, the clock then reads 150000 (50000 idle) and 160000 (60000
  // idle), so step 3 locks. In "meme position" the second move does not count: 30000 + 29999
  // leaves one millisecond and step 3 uses it up. In "tout fait" no gap exceeds 59000, hence -1.
  const std::vector<Cas> cas = {
      {"sans activite", {{59999, eRien}, {1, eRien}}, 1},
      {"touches toutes les 50 s", {{50000, eTouche}, {50000, eTouche}, {50000, eRien}, {10000, eRien}}, 3},
      {"touche relachee", {{59000, eToucheRelachee}, {59999, eRien}, {1, eRien}}, 2},
      {"clic", {{59000, eClic}, {59999, eRien}, {1, eRien}}, 2},
      {"double clic", {{59000, eDoubleClic}, {59999, eRien}, {1, eRien}}, 2},
      {"molette", {{59000, eMolette}, {59999, eRien}, {1, eRien}}, 2},
      {"deplacements", {{30000, eDeplacement, {5, 5}}, {30000, eDeplacement, {6, 5}}, {59999, eRien}, {1, eRien}}, 3},
      {"meme position", {{30000, eDeplacement, {5, 5}}, {30000, eDeplacement, {5, 5}}, {29999, eRien}, {1, eRien}}, 3},
      {"application inactive", {{30000, eDeplacementInactif, {9, 9}}, {30000, eRien}}, 1},
      {"tout fait", {{59000, eTouche}, {59000, eClic}, {59000, eMolette}, {59000, eDeplacement, {1, 2}}}, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Locking and then unlocking gives each case the same start, whether the previous one ended
    // locked or not.
    a_->Verrouiller(true);
    verrou_->SetVerrouille(false);
    verrou_->SetDelai(60);
    bool actif = true;
    // This filter is called directly instead of being installed, and gets its own application
    // state through actif, so the result does not depend on which window has the focus.
    TFiltreActiviteUtilisateur filtre(verrou_->Controleur(), [&actif] { return actif; });
    QWidget cible;
    int verrouilleAuPas = -1;
    // Stops at the first step that locks, so the index kept is that of the lock itself.
    for (size_t i = 0; i < c.pas.size() && verrouilleAuPas < 0; ++i) {
      const TypePasEssai& pas = c.pas[i];
      maintenant_ += pas.avance;
      actif = pas.evenement != eDeplacementInactif;
      const QPointF local(1, 1);
      const QPointF global(pas.position);
      switch (pas.evenement) {
        case eRien: break;
        case eTouche:
        case eToucheRelachee: {
          QKeyEvent e(pas.evenement == eTouche ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                      u"a"_qs);
          filtre.eventFilter(&cible, &e);
          break;
        }
        case eClic:
        case eDoubleClic: {
          QMouseEvent e(pas.evenement == eClic ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, local, global,
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
          filtre.eventFilter(&cible, &e);
          break;
        }
        case eMolette: {
          QWheelEvent e(local, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
          filtre.eventFilter(&cible, &e);
          break;
        }
        case eDeplacement:
        case eDeplacementInactif: {
          QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
          filtre.eventFilter(&cible, &e);
          break;
        }
      }
      // The check comes after the event of the same step, so activity is recorded before the
      // deadline is compared with the clock.
      verrou_->Controleur()->VerifierEcheance();
      if (a_->Verrouille()) verrouilleAuPas = static_cast<int>(i);
    }
    EXPECT_EQ(verrouilleAuPas, c.verrouilleAuPas);
  }
}

// The countdown ends while a modal dialog is open: the dialog is closed at
// once (the lock button's window is kept) and the lock comes at the next
// idle turn; while a wait of the wait service runs, the lock waits for its end.
TEST_F(VerrouillageIU, VerrouillageDiffereApresDialogueEtAttente) {
  // Without a registered queue, SurInactivite would lock at once and there would be nothing to
  // defer.
  AvecFileEtAttente();
  QWidget fenetre;
  // Gives the lock object a window to spare: that of the button is used when there is no main
  // form.
  verrou_->InitialiserBouton(new TOvFlatBoutonImage(&fenetre));
  fenetre.show();
  QDialog dialogue;
  dialogue.setModal(true);
  dialogue.show();
  attente_->EnCours = true;
  FinDuDelai();
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_FALSE(a_->Verrouille());
  // The false here selects the same queue as the one SurInactivite passes to AjouterTraitement.
  ASSERT_EQ(traitements_->Nombre(false), 1);

  // First turn: the wait is still in progress, so the treatment reports etdEnAttente and stays
  // queued. Once EnCours is false, the next turn runs it and the queue empties.
  traitements_->Service(false)->Traiter();
  EXPECT_FALSE(a_->Verrouille());
  attente_->EnCours = false;
  traitements_->Service(false)->Traiter();
  EXPECT_TRUE(a_->Verrouille());
  EXPECT_TRUE(fenetre.isVisible());
  EXPECT_EQ(traitements_->Nombre(false), 0);
  EXPECT_FALSE(verrou_->Controleur()->EstActif());
}

// The lock button: glyphs, hints, toggle; a right press opens the delay menu
// only while not locked; choosing the checked delay changes nothing, another
// one is kept and checked.
TEST_F(VerrouillageIU, BoutonEtMenuDesDelais) {
  QWidget fenetre;
  auto* bouton = new TOvFlatBoutonImage(&fenetre);
  verrou_->InitialiserBouton(bouton);
  fenetre.show();
  // Down means unlocked, which is why the unlocked glyph is expected with it.
  EXPECT_TRUE(bouton->GetDown());
  EXPECT_EQ(bouton->Glyph(), C_icon_unlock);
  EXPECT_EQ(bouton->GroupIndex(), 1);
  EXPECT_TRUE(bouton->AllowAllUp());
  EXPECT_FALSE(bouton->DrawButtonFace());
  EXPECT_EQ(bouton->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(bouton->toolTip(),
            u"Verrouiller l'accès à l'application.\r\n"
            u"Clic droit pour paramétrer le délais de verrouillage automatique."_qs);

  // The handler is called directly below, and calling an empty std::function would throw, so the
  // test stops here if none was set.
  ASSERT_TRUE(bouton->SurMouseDown);
  // A left press must not even create the menu, which is built on the first accepted right press.
  bouton->SurMouseDown(Qt::LeftButton);
  EXPECT_EQ(verrou_->MenuDelai(), nullptr);
  bouton->SurMouseDown(Qt::RightButton);
  ASSERT_NE(verrou_->MenuDelai(), nullptr);
  TOvPopupMenu* menu = verrou_->MenuDelai();
  // Closing only hides the menu: the lock object owns it, so the pointer stays usable for the rest
  // of the test.
  menu->close();
  // Lists the actions afresh at each call, because picking another delay rebuilds them; a QAction
  // pointer kept from before would no longer be valid.
  auto coches = [menu] {
    QStringList textes;
    for (const QAction* a : menu->actions())
      textes << a->text() + u' ' + QString::number(a->data().toInt()) + (a->isChecked() ? u" *"_qs : QString());
    return textes;
  };
  EXPECT_EQ(coches(), (QStringList{u"3 min 180 *"_qs, u"5 min 300"_qs, u"10 min 600"_qs, u"20 min 1200"_qs,
                                   u"30 min 1800"_qs, u"60 min 3600"_qs}));

  // Picking the delay already in force must leave the deadline alone as well as the check mark, so
  // the deadline is compared before and after.
  const int64_t echeance = verrou_->Controleur()->GetHeureVerrouillage().toMSecsSinceEpoch();
  menu->actions().at(0)->trigger();
  EXPECT_EQ(verrou_->GetDelai(), 180);
  EXPECT_TRUE(menu->actions().at(0)->isChecked());
  EXPECT_EQ(verrou_->Controleur()->GetHeureVerrouillage().toMSecsSinceEpoch(), echeance);
  menu->actions().at(2)->trigger();
  EXPECT_EQ(verrou_->GetDelai(), 600);
  EXPECT_EQ(coches().filter(u"*"_qs), QStringList{u"10 min 600 *"_qs});
  // One millisecond short of 600 s: the new delay is the one that counts, as the former 180 s
  // would have locked long before.
  maintenant_ += 599999;
  verrou_->Controleur()->VerifierEcheance();
  EXPECT_FALSE(a_->Verrouille());

  verrou_->SetVerrouille(true);
  verrou_->ActualiserBouton(bouton);
  EXPECT_FALSE(bouton->GetDown());
  EXPECT_EQ(bouton->Glyph(), C_icon_lock);
  EXPECT_TRUE(bouton->toolTip().startsWith(u"Déverrouiller l'accès à l'application.\r\n"_qs));
  // Hidden first, so that a visible menu afterwards could only come from the right press made
  // while locked.
  menu->hide();
  bouton->SurMouseDown(Qt::RightButton);
  EXPECT_FALSE(menu->isVisible());
}

}  // namespace
}  // namespace orvane
