/*
 * Checks that blocking windows stops input from reaching them while they go on painting, and that
 * giving them back restores just what was blocked. The tests show small counting widgets, send
 * them mouse, key, wheel, menu and close events directly, and compare the counters before and
 * after Desactiver and Reactiver. Windows have to be shown before Desactiver, because hidden ones
 * are not taken. The list of blocked windows and the rank of the active one live in the blocker
 * between the two calls, and its destruction gives the windows back as Reactiver does.
 */
#include "ui/forms/attentes/desactivateur_fenetres.h"

#include "testing/ecrans/evenements_essai.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// A window that counts what reaches it.
class TFenetreEssai : public QWidget {
 public:
  // Both children belong to the window, so the lambda's captured pointer lives as long as the
  // button that calls it. The line edit is moved down to keep the two from overlapping.
  TFenetreEssai() {
    bouton = new QPushButton(u"Ok"_qs, this);
    saisie = new QLineEdit(this);
    saisie->move(0, 40);
    QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
    resize(200, 100);
  }
  QPushButton* bouton;
  QLineEdit* saisie;
  int clics = 0;
  int peintures = 0;
  int menus = 0;
  int molettes = 0;
  int fermetures = 0;

 protected:
  // The base handler accepts the event, so a close that gets this far succeeds. A refused close
  // has to be stopped earlier and leaves the counter alone.
  void closeEvent(QCloseEvent* e) override {
    ++fermetures;
    QWidget::closeEvent(e);
  }
  void paintEvent(QPaintEvent*) override { ++peintures; }
  void contextMenuEvent(QContextMenuEvent*) override { ++menus; }
  void wheelEvent(QWheelEvent*) override { ++molettes; }
};

// A wait form: never blocked.
class TFenetreAttente : public QWidget, public IRequeteFenetreDesactivable {
 public:
  bool ExclureDeLaDesactivation() override { return true; }
};

// The button emits clicked only after a press and a release inside it, hence the centre for both.
// The release carries NoButton because the buttons state describes what is still held after the
// event.
void Cliquer(QWidget* w) {
  const QPointF centre(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(centre);
  QMouseEvent appui(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &relache);
}

// QLineEdit inserts the text carried by the press, not the key code, so both have to be given.
void Taper(QWidget* w, Qt::Key touche, const QString& texte) {
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
  QApplication::sendEvent(w, &appui);
  QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
  QApplication::sendEvent(w, &relache);
}

// An angle delta of 120 is one ordinary wheel notch. The event goes straight to w, with no search
// for the child under the point.
void Molette(QWidget* w) {
  QWheelEvent molette(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &molette);
}

void MenuContextuel(QWidget* w) {
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(w, &menu);
}

TEST(DesactivateurFenetres, LesFenetresBloqueesNeRecoiventRienMaisSeRepeignent) {
  TFenetreEssai fenetre;
  fenetre.show();
  test::TraiterEvenements();
  IPtr<IDesactivateurFenetres> desactivateur = NouveauDesactivateurFenetres();
  desactivateur->Desactiver();
  ASSERT_TRUE(FenetreBloquee(&fenetre));
  EXPECT_TRUE(FenetreBloquee(fenetre.saisie)) << "ses contrôles avec elle";

  Cliquer(fenetre.bouton);
  Taper(fenetre.saisie, Qt::Key_A, u"a"_qs);
  Molette(&fenetre);
  MenuContextuel(&fenetre);
  EXPECT_EQ(fenetre.clics, 0);
  EXPECT_TRUE(fenetre.saisie->text().isEmpty());
  EXPECT_EQ(fenetre.molettes, 0);
  EXPECT_EQ(fenetre.menus, 0);
  // Blocking has to work without setEnabled(false), which would change how the controls are drawn.
  EXPECT_TRUE(fenetre.isEnabled()) << "ni grisée";
  const int peintures = fenetre.peintures;
  // repaint() paints before it returns, so the counter can be compared at once.
  fenetre.repaint();
  EXPECT_GT(fenetre.peintures, peintures);

  // The window system's close is refused; the program's own goes through
  // (below).
  const auto fermerParLeSysteme = [&] {
    QCloseEvent fermeture;
    // The spontaneous mark is what tells a close asked for by the window system from one made by
    // close().
    QSpontaneKeyEvent::setSpontaneous(&fermeture);
    // notify keeps the mark, which sendEvent clears.
    QCoreApplication::instance()->notify(&fenetre, &fermeture);
  };
  fermerParLeSysteme();
  EXPECT_EQ(fenetre.fermetures, 0);

  desactivateur->Reactiver();
  EXPECT_FALSE(FenetreBloquee(&fenetre));
  Cliquer(fenetre.bouton);
  Taper(fenetre.saisie, Qt::Key_A, u"a"_qs);
  Molette(&fenetre);
  MenuContextuel(&fenetre);
  // Exactly one of each also shows that the input sent during the blocking was dropped and not
  // replayed later.
  EXPECT_EQ(fenetre.clics, 1);
  EXPECT_EQ(fenetre.saisie->text(), u"a"_qs);
  EXPECT_EQ(fenetre.molettes, 1);
  EXPECT_EQ(fenetre.menus, 1);
  fermerParLeSysteme();
  EXPECT_EQ(fenetre.fermetures, 1);

  // The close event sent through notify runs the handler but does not hide the widget, so the
  // window is still visible and can be blocked again.
  desactivateur->Desactiver();
  EXPECT_TRUE(fenetre.close()) << "fermeture par le programme";
  desactivateur->Reactiver();
}

TEST(DesactivateurFenetres, CacheeDesactiveeEtFicheDAttenteIntactes) {
  TFenetreEssai bloquee, cachee, desactivee;
  TFenetreAttente attente;
  bloquee.show();
  desactivee.show();
  desactivee.setEnabled(false);
  attente.show();
  // The concrete class is created here because the test reads Fenetres().
  auto desactivateur = IPtr<TDesactivateurFenetres>(Creer<TDesactivateurFenetres>());
  desactivateur->Desactiver();
  EXPECT_TRUE(FenetreBloquee(&bloquee));
  for (QWidget* w : std::initializer_list<QWidget*>{&cachee, &desactivee, &attente}) EXPECT_FALSE(FenetreBloquee(w));
  ASSERT_EQ(desactivateur->Fenetres().size(), 1u);

  // A second disabler finds nothing more to block; giving back its (empty)
  // list leaves the first one's windows blocked.
  IPtr<IDesactivateurFenetres> second = NouveauDesactivateurFenetres();
  second->Desactiver();
  second->Reactiver();
  EXPECT_TRUE(FenetreBloquee(&bloquee));
  desactivateur->Reactiver();
  EXPECT_FALSE(FenetreBloquee(&bloquee));
  // A window that was already disabled is not in the list, so Reactiver must not enable it.
  EXPECT_FALSE(desactivee.isEnabled());
}

TEST(DesactivateurFenetres, LaFenetreActiveRedevientActiveEtLesDetruitesSontSautees) {
  TFenetreEssai premiere;
  // Held by pointer so that it can be destroyed while it is still in the blocker's list.
  auto detruite = std::make_unique<TFenetreEssai>();
  TFenetreEssai active;
  premiere.show();
  detruite->show();
  active.show();
  active.activateWindow();
  test::TraiterEvenements();
  // The platform may refuse the activation, so the checks on the active window run only when it
  // took place.
  const bool activationPossible = QApplication::activeWindow() == &active;

  auto desactivateur = IPtr<TDesactivateurFenetres>(Creer<TDesactivateurFenetres>());
  desactivateur->Desactiver();
  ASSERT_EQ(desactivateur->Fenetres().size(), 3u);
  if (activationPossible) {
    EXPECT_EQ(desactivateur->Fenetres()[static_cast<size_t>(desactivateur->RangActive())], &active);
  }
  // Meanwhile the wait form takes the focus and a window goes.
  TFenetreAttente attente;
  attente.show();
  attente.activateWindow();
  detruite.reset();
  test::TraiterEvenements();

  desactivateur->Reactiver();
  test::TraiterEvenements();
  EXPECT_FALSE(FenetreBloquee(&premiere));
  EXPECT_FALSE(FenetreBloquee(&active));
  EXPECT_TRUE(desactivateur->Fenetres().empty());
  // The rank is an index into Fenetres(), and -1 stands for none once the list is empty.
  EXPECT_EQ(desactivateur->RangActive(), -1);
  if (activationPossible) {
    EXPECT_EQ(QApplication::activeWindow(), &active);
  }
}

TEST(DesactivateurFenetres, LeDestructeurRendLesFenetres) {
  TFenetreEssai fenetre;
  fenetre.show();
  {
    // The inner block ends the only reference while the window still exists, with no call to
    // Reactiver.
    IPtr<IDesactivateurFenetres> desactivateur = NouveauDesactivateurFenetres();
    desactivateur->Desactiver();
    EXPECT_TRUE(FenetreBloquee(&fenetre));
  }
  EXPECT_FALSE(FenetreBloquee(&fenetre));
}

}  // namespace
}  // namespace orvane
