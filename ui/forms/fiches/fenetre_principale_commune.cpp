/*
 * Gives the main window its application-wide duties: a service for the main loop, the activation
 * and stop messages coming from other processes, the end of the user's session, and a filter over
 * the events of the whole application. The constructor connects all of these and the destructor
 * first cuts the ones that call back into the window. The filter tries a manual window move, then
 * the shortcut decision, then Home and End in menus. The service calls TraitementPeriodique at
 * intervals of at least 500 ms.
 */
#include "ui/forms/fiches/fenetre_principale_commune.h"

#include "application/application_orvane_vcl.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/messages_inter_processus.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSessionManager>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace orvane {

// The shortcut test on every ShortcutOverride of the application, and the
// mouse during a manual move; a filter of its own, so that the window's
// subclasses never see application events.
class TOvFenetrePrincipaleCommune::TFiltreRaccourcis : public QObject {
 public:
  explicit TFiltreRaccourcis(TOvFenetrePrincipaleCommune* fenetre) : FFenetre(fenetre) {}
  bool eventFilter(QObject* cible, QEvent* evenement) override {
    // The first test that answers true ends the chain and keeps the event from its target, so a
    // move in progress takes the mouse before anything else looks at it.
    return FFenetre->FiltrerDeplacement(evenement) || FFenetre->FiltrerRaccourci(cible, evenement) ||
           FiltrerToucheMenu(cible, evenement);
  }

 private:
  TOvFenetrePrincipaleCommune* FFenetre;
};

// The window as a main-loop service; it forgets the window when it goes.
class TOvFenetrePrincipaleCommune::TService : public TObjetInterfacable, public IServiceOrvane {
 public:
  explicit TService(TOvFenetrePrincipaleCommune* fenetre) : TObjetInterfacable(true), FFenetre(fenetre) {}
  bool GetActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  // After Oublier it does no work and answers true, as ExecuterService does when its time has not
  // come.
  bool Traiter() override { return FFenetre ? FFenetre->ExecuterService() : true; }
  bool Entrer() override { return FCompteur.Entrer(); }
  void Sortir() override { FCompteur.Sortir(); }
  void Oublier() { FFenetre = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TOvFenetrePrincipaleCommune* FFenetre;
  bool FActif = true;
  TCompteurEntrees FCompteur;
};

TOvFenetrePrincipaleCommune::TOvFenetrePrincipaleCommune(TApplicationOrvaneVcl* application, uint32_t messageActivation,
                                                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      FApplication(application),
      FMessageActivation(messageActivation),
      FService(Creer<TService>(this)) {
  // Derived from the path of the running executable, so the path takes part in telling which
  // program a stop request is for.
  FMessageArret = MessageWindowsInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
  // The resolution of the toolkit's sizes is that of this window's screen.
  FixerFenetrePrincipale(this);
  FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>(
      [this](uint32_t message, uint64_t param1, uint64_t) { SurMessage(message, param1); });
  AutoriserMessagesInterProcessus(FRecepteur.get(), {FMessageActivation, FMessageArret});
  // The shortcut override reaches the focused widget first, not the window.
  FFiltreRaccourcis = std::make_unique<TFiltreRaccourcis>(this);
  if (QCoreApplication* application = QCoreApplication::instance())
    application->installEventFilter(FFiltreRaccourcis.get());
  // The end of the user's session ends the application as a stop request does.
  if (auto* graphique = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(graphique, &QGuiApplication::commitDataRequest, this,
                     [this](QSessionManager&) { TerminerApplication(); });
}

TOvFenetrePrincipaleCommune::~TOvFenetrePrincipaleCommune() {
  // Destroying the filter also removes it from the application. It goes first, so that no event
  // reaches a window being torn down.
  FFiltreRaccourcis.reset();
  // The service may still be referenced by others after the window is gone; from here on it no
  // longer calls into it.
  FService->Oublier();
  // Another window may have been registered since; only this window's own registration is
  // withdrawn.
  if (FenetrePrincipale() == this) FixerFenetrePrincipale(nullptr);
}

IServiceOrvane* TOvFenetrePrincipaleCommune::Service() const { return FService.get(); }

void TOvFenetrePrincipaleCommune::RecevoirMessages() { FRecepteur->Recevoir(); }

void TOvFenetrePrincipaleCommune::SurMessage(uint32_t message, uint64_t param1) {
  // 0 must not reach the comparisons: it would match a message identifier that is itself 0.
  if (message == 0) return;
  if (message == FMessageArret) {
    TerminerApplication();
    return;
  }
  // Only a request of the same session brings the window forward.
  if (message == FMessageActivation && param1 == SessionDuProcessus()) RestaurerApplication();
}

// A replacement clock must count in milliseconds, as its value is compared with a deadline set 500
// ahead.
void TOvFenetrePrincipaleCommune::SetHorloge(TypeHorlogeFenetrePrincipale horloge) { FHorloge = std::move(horloge); }

bool TOvFenetrePrincipaleCommune::ExecuterService() {
  const int64_t maintenant =
      FHorloge
          ? FHorloge()
          : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // A deadline of 0 means none is set, so the call goes through whatever the clock says. After a
  // run at 10000 the next is due at 10500: a call at 10499 does nothing, one at 10700 runs and
  // moves the deadline to 11200, without making up for lost time.
  if (FProchaineExecution != 0 && maintenant < FProchaineExecution) return true;
  // Set before the work, so a nested call made while it runs is held back too.
  FProchaineExecution = maintenant + 500;
  return TraitementPeriodique();
}

void TOvFenetrePrincipaleCommune::DeplacerFenetreAvecSouris(Qt::MouseButton bouton) {
  DeplacerFenetreAvecSouris(bouton, QCursor::pos());
}

void TOvFenetrePrincipaleCommune::DeplacerFenetreAvecSouris(Qt::MouseButton bouton, const QPointF& positionGlobale) {
  if (bouton != Qt::LeftButton || !(windowFlags() & Qt::FramelessWindowHint)) return;
  QWindow* w = windowHandle();
  // The window system does the move when it can. The manual move below serves when there is no
  // native window yet or the platform refuses.
  if (w && w->startSystemMove()) return;
  // Both starting points are kept, and FiltrerDeplacement works from them until the button is
  // released.
  FDeplacement = TDeplacement{positionGlobale, pos()};
}

bool TOvFenetrePrincipaleCommune::FiltrerDeplacement(QEvent* evenement) {
  if (!FDeplacement) return false;
  switch (evenement->type()) {
    case QEvent::MouseMove: {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      // The release may have happened where the application did not see it. A move without the
      // left button then ends the drag and goes on to its target.
      if (!(souris->buttons() & Qt::LeftButton)) {
        FDeplacement.reset();
        return false;
      }
      // Computed from the start rather than from the previous event, so rounding does not add up.
      // Mouse from (500, 300) to (520, 310), window first at (100, 100): it goes to (120, 110).
      move(FDeplacement->Fenetre + (souris->globalPosition() - FDeplacement->Souris).toPoint());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(evenement)->button() != Qt::LeftButton) return false;
      FDeplacement.reset();
      return true;
    default: return false;
  }
}

void TOvFenetrePrincipaleCommune::RestaurerApplication() {
  // Only the minimised state is removed, so a maximised window comes back maximised.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void TOvFenetrePrincipaleCommune::TerminerApplication() {
  if (FApplication) FApplication->Terminer();
}

// Asked before all other tests in EstRaccourci, hence even during input or while the window is
// hidden; answering true here takes the key from a field being typed in.
bool TOvFenetrePrincipaleCommune::TraiterRaccourciAvant(const QKeyEvent&) { return false; }

// Asked last, once the focus is known to lie outside the input controls.
bool TOvFenetrePrincipaleCommune::TraiterRaccourciApres(const QKeyEvent&) { return false; }

// The HTML viewer is a QTextEdit.
bool TOvFenetrePrincipaleCommune::EstControleDeSaisie(const QWidget* controle) const {
  // qobject_cast accepts subclasses too, so a QListWidget or a QTreeWidget counts as an input
  // control.
  return qobject_cast<const QLineEdit*>(controle) || qobject_cast<const QComboBox*>(controle) ||
         qobject_cast<const QCalendarWidget*>(controle) || qobject_cast<const QListView*>(controle) ||
         qobject_cast<const QTreeView*>(controle) || qobject_cast<const QTextEdit*>(controle) ||
         qobject_cast<const QPlainTextEdit*>(controle);
}

// Three answers: true sends the key to the shortcuts, false makes it typing, and no value leaves
// the event to its normal course. The order of the tests matters: Alt is checked before the focus,
// or a field would swallow the menu mnemonics. The keypad flag is masked out, and Ctrl with Alt
// does not pass for Alt alone.
std::optional<bool> TOvFenetrePrincipaleCommune::EstRaccourci(const QKeyEvent& touche) {
  if (TraiterRaccourciAvant(touche)) return true;
  if (TSingletonGestionSaisies::EstEnSaisie() || !isVisible()) return false;
  // Alt and a letter opens the menu bar by its mnemonic, even from a field.
  if ((touche.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) return std::nullopt;
  // An input control, or a part of one (the calendar's inner view, a combo
  // box's line edit), takes the key as typing.
  for (const QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
    if (EstControleDeSaisie(w)) return false;
    // A parent chain can run from a dialog into the window that owns it; the search stays within
    // the focused widget's own window.
    if (w->isWindow()) break;
  }
  if (TraiterRaccourciApres(touche)) return true;
  return std::nullopt;
}

bool TOvFenetrePrincipaleCommune::FiltrerRaccourci(QObject* cible, QEvent* evenement) {
  if (evenement->type() != QEvent::ShortcutOverride || !cible->isWidgetType()) return false;
  const auto* widget = static_cast<QWidget*>(cible);
  // Keys typed in dialogs and other top-level windows are left alone.
  if (widget->window() != this) return false;
  auto* touche = static_cast<QKeyEvent*>(evenement);
  const std::optional<bool> raccourci = EstRaccourci(*touche);
  if (!raccourci) return false;
  // Accepted, the override makes the key plain typing; ignored and kept
  // from the widget, it goes to the shortcuts.
  touche->setAccepted(!*raccourci);
  // The widget must not see the override, as its own handler could change the accepted state just
  // set. For Ctrl+C in a line edit EstRaccourci normally gives false: the event is accepted and
  // the field copies, even if a menu action has the same shortcut.
  return true;
}

bool TOvFenetrePrincipaleCommune::FiltrerToucheMenu(QObject* cible, QEvent* evenement) {
  if (evenement->type() != QEvent::KeyPress) return false;
  auto* menu = qobject_cast<QMenu*>(cible);
  const auto* touche = static_cast<QKeyEvent*>(evenement);
  if (!menu || touche->modifiers() != Qt::NoModifier) return false;
  if (touche->key() != Qt::Key_Home && touche->key() != Qt::Key_End) return false;
  // A copy, so reversing it for End leaves the menu's order untouched. With a separator, a
  // disabled item, Copy and Paste, Home selects Copy and End selects Paste.
  QList<QAction*> items = menu->actions();
  if (touche->key() == Qt::Key_End) std::reverse(items.begin(), items.end());
  const auto choisi = std::find_if(items.cbegin(), items.cend(), [](const QAction* a) {
    return !a->isSeparator() && a->isVisible() && a->isEnabled();
  });
  // With nothing to select, the key goes on to the menu.
  if (choisi == items.cend()) return false;
  menu->setActiveAction(*choisi);
  return true;
}

void TOvFenetrePrincipaleCommune::showEvent(QShowEvent* evenement) {
  const QSize minimum = TailleMinimale();
  // isEmpty is true as soon as one dimension is 0 or less, so a size such as 800 x 0 sets no
  // minimum at all.
  if (!minimum.isEmpty()) setMinimumSize(minimum);
  // Runs at each show event, not just the first, so it has to bear being repeated.
  AvantAffichage();
  QWidget::showEvent(evenement);
}

}  // namespace orvane
