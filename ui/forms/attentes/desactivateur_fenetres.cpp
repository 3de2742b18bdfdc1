#include "ui/forms/attentes/desactivateur_fenetres.h"

#include "ui/forms/fiches/fiche.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

// The application event filter that keeps input away from the blocked
// windows. Installed while at least one window is blocked.
class TBloqueurEntrees : public QObject {
 public:
  static TBloqueurEntrees& Instance() {
    static TBloqueurEntrees bloqueur;
    return bloqueur;
  }

  bool Contient(const QWidget* fenetre) const {
    return std::any_of(FFenetres.begin(), FFenetres.end(),
                       [fenetre](const QPointer<QWidget>& f) { return f.data() == fenetre; });
  }

  void Bloquer(QWidget* fenetre) {
    Purger();
    if (Contient(fenetre)) return;
    if (FFenetres.empty()) QCoreApplication::instance()->installEventFilter(this);
    FFenetres.emplace_back(fenetre);
  }

  void Debloquer(const QWidget* fenetre) {
    std::erase_if(FFenetres, [fenetre](const QPointer<QWidget>& f) { return f.data() == fenetre; });
    Purger();
    if (FFenetres.empty() && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* cible, QEvent* evenement) override {
    switch (evenement->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease: return Vise(cible);
      case QEvent::ShortcutOverride:
        // Accepted: the key is the window's own, no shortcut fires; the key
        // itself is then swallowed.
        if (!Vise(cible)) return false;
        evenement->accept();
        return true;
      case QEvent::Close:
        // The window system's close (the title bar, Alt+F4); the program's
        // own closing goes through.
        return evenement->spontaneous() && Vise(cible);
      default: return false;
    }
  }

 private:
  bool Vise(QObject* cible) const {
    if (!cible->isWidgetType()) return false;
    return Contient(static_cast<QWidget*>(cible)->window());
  }

  void Purger() {
    std::erase_if(FFenetres, [](const QPointer<QWidget>& f) { return f.isNull(); });
  }

  std::vector<QPointer<QWidget>> FFenetres;
};

// A window that a disabler may block: a visible, enabled, unblocked window
// (not a menu, a tool tip or the desktop) that does not ask to be left alone.
bool ADesactiver(QWidget* fenetre) {
  if (!fenetre->isWindow() || !fenetre->isVisible() || !fenetre->isEnabled()) return false;
  switch (fenetre->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen: return false;
    default: break;
  }
  if (TBloqueurEntrees::Instance().Contient(fenetre)) return false;
  auto* requete = dynamic_cast<IRequeteFenetreDesactivable*>(fenetre);
  return !(requete && requete->ExclureDeLaDesactivation());
}

// The wait forms on screen.
std::vector<QPointer<QWidget>> FormesAttente() {
  std::vector<QPointer<QWidget>> formes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* requete = dynamic_cast<IRequeteFenetreDesactivable*>(w);
    if (w->isVisible() && requete && requete->ExclureDeLaDesactivation()) formes.emplace_back(w);
  }
  return formes;
}

// The window system activates a window some time after it is asked: asked
// now, the window would come back in front of what the program opens right
// after the wait (its result, another wait form) and take its keys. Asked at
// the next turn of the loop instead, and not at all once another modal
// window or a new wait form is up.
void ActiverSansPasserDevant(QWidget* fenetre) {
  QTimer::singleShot(0, fenetre, [fenetre, avant = FormesAttente()] {
    QWidget* modale = QApplication::activeModalWidget();
    if (modale && modale != fenetre) return;
    for (const QPointer<QWidget>& forme : FormesAttente())
      if (std::find(avant.begin(), avant.end(), forme) == avant.end()) return;
    fenetre->activateWindow();
  });
}

}  // namespace

bool FenetreBloquee(const QWidget* widget) { return widget && TBloqueurEntrees::Instance().Contient(widget->window()); }

TDesactivateurFenetres::TDesactivateurFenetres() : TObjetInterfacable(true) {}

TDesactivateurFenetres::~TDesactivateurFenetres() { Reactiver(); }

bool TDesactivateurFenetres::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDesactivateurFenetres>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TDesactivateurFenetres::Desactiver() {
  FFenetres.clear();
  FRangActive = -1;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // The toolkit's forms in show order, then the program's other windows.
  std::vector<QWidget*> candidates;
  for (TOvCustomForm* f : FichesToolkit()) candidates.push_back(f);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (std::find(candidates.begin(), candidates.end(), w) == candidates.end()) candidates.push_back(w);
  QWidget* active = QApplication::activeWindow();
  for (QWidget* fenetre : candidates) {
    if (!ADesactiver(fenetre)) continue;
    if (fenetre == active) FRangActive = static_cast<int32_t>(FFenetres.size());
    FFenetres.emplace_back(fenetre);
  }
  for (const QPointer<QWidget>& f : FFenetres) TBloqueurEntrees::Instance().Bloquer(f);
}

void TDesactivateurFenetres::Reactiver() {
  for (auto it = FFenetres.rbegin(); it != FFenetres.rend(); ++it)
    if (*it) TBloqueurEntrees::Instance().Debloquer(*it);
  if (FRangActive >= 0 && FRangActive < static_cast<int32_t>(FFenetres.size())) {
    if (QWidget* active = FFenetres[static_cast<size_t>(FRangActive)]) ActiverSansPasserDevant(active);
  }
  FFenetres.clear();
  FRangActive = -1;
}

IPtr<IDesactivateurFenetres> NouveauDesactivateurFenetres() {
  return IPtr<IDesactivateurFenetres>(Creer<TDesactivateurFenetres>());
}

}  // namespace orvane
