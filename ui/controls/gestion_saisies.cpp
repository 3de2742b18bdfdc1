/*
 * Holds one record, shared by the whole program, of the field being typed in, the state of its
 * input and an optional replacement for the input test. Registering a field resets the state and
 * puts an event filter on the application. For a watched click, the filter compares the receiver
 * with the field; when the click falls elsewhere, it writes a state and swallows the event.
 * Nothing here closes the field: the input's own loop has to read the state and then unregister
 * the field, which takes the filter off.
 */
#include "ui/controls/gestion_saisies.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace orvane {

namespace {

// Watches the mouse of the whole application while a field is registered.
class TCrochetSouris : public QObject {
 public:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // A mouse event that a widget ignores goes on to its parents, as a copy
  // through the filter again: the decision made for its first receiver holds.
  bool Propagation(const QObject* objet, const QMouseEvent* evenement) const;
  // The last watched event, its first receiver and the answer given: Propagation compares against
  // these, and eventFilter gives the same answer again.
  QEvent::Type FType = QEvent::None;
  Qt::MouseButton FBouton = Qt::NoButton;
  QPointF FPosition;
  quint64 FInstant = 0;
  QPointer<QObject> FDerniereCible;
  bool FDernierAvale = false;
};

// The input in progress: its field and the watch of its clicks.
struct TypeGestionSaisieEnCours {
  IPtr<IControleDynamiqueSaisie> ControleDynamiqueSaisie;
  std::unique_ptr<TCrochetSouris> Hook;
};

struct EtatGestionSaisies {
  TEtatSaisie Etat = esInit;
  TypeGestionSaisieEnCours EnCours;
  TypeFonctionTestEnSaisie Test;
};

EtatGestionSaisies& Etat() {
  // Built on the first call, so code that runs during static initialisation can already use it.
  static EtatGestionSaisies etat;
  return etat;
}

bool TCrochetSouris::eventFilter(QObject* objet, QEvent* evenement) {
  const QEvent::Type type = evenement->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick &&
      type != QEvent::NonClientAreaMouseButtonPress)
    return false;
  // Qt also sends a mouse event through the filter with the QWindow as receiver, before the widget
  // under the pointer gets it; that pass goes through undecided.
  if (!objet->isWidgetType()) return false;
  auto* souris = static_cast<QMouseEvent*>(evenement);
  if (Propagation(objet, souris)) return FDernierAvale;
  if (!TSingletonGestionSaisies::EvenementSourisSurveille(type, souris->button())) return false;
  FType = type;
  FBouton = souris->button();
  FPosition = souris->globalPosition();
  FInstant = souris->timestamp();
  FDerniereCible = objet;
  // Set before the tests, so that the early returns below also let the copies sent to the parents
  // through; the swallowing branch alone turns it to true.
  FDernierAvale = false;
  auto* cible = static_cast<QWidget*>(objet);
  const IPtr<IControleDynamiqueSaisie> controle = Etat().EnCours.ControleDynamiqueSaisie;
  if (!controle || !cible->isVisible() || !cible->isEnabled()) return false;
  if (TSingletonGestionSaisies::ClicDansSaisie(cible, controle->HandleFenetre())) return false;
  if (TSingletonGestionSaisies::EstEnSaisie()) TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  FDernierAvale = true;
  return true;
}

bool TCrochetSouris::Propagation(const QObject* objet, const QMouseEvent* evenement) const {
  // A null FDerniereCible (no event yet, or the receiver has been destroyed) makes this a new
  // event.
  if (!FDerniereCible || evenement->type() != FType || evenement->button() != FBouton ||
      evenement->globalPosition() != FPosition || evenement->timestamp() != FInstant)
    return false;
  // The search starts at the parent: after a press on a label in a panel, the panel's copy
  // matches, while a further event on the label itself is decided afresh.
  for (const QObject* o = FDerniereCible->parent(); o; o = o->parent())
    if (o == objet) return true;
  return false;
}

}  // namespace

TEtatSaisie TSingletonGestionSaisies::EtatSaisie() { return Etat().Etat; }

void TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie etat) { Etat().Etat = etat; }

bool TSingletonGestionSaisies::TestEnSaisieParDefaut() {
  const IPtr<IControleDynamiqueSaisie>& controle = Etat().EnCours.ControleDynamiqueSaisie;
  return controle && controle->EstVisible();
}

bool TSingletonGestionSaisies::EstEnSaisie() { return Etat().Test ? Etat().Test() : TestEnSaisieParDefaut(); }

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool abandonner) {
  const bool enSaisie = EstEnSaisie();
  if (enSaisie) SetEtatSaisie(abandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return enSaisie;
}

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* controle) {
  TypeGestionSaisieEnCours& enCours = Etat().EnCours;
  if (!controle) {
    if (enCours.Hook && qApp) qApp->removeEventFilter(enCours.Hook.get());
    enCours.Hook.reset();
    enCours.ControleDynamiqueSaisie = nullptr;
    // The state is left as it is, so how the input ended can still be read after the field is
    // unregistered, until the next registration puts it back to esInit.
    return;
  }
  enCours.ControleDynamiqueSaisie = controle;
  Etat().Etat = esInit;
  // Registering a second field over the first replaces the field but keeps the installed filter,
  // so events are not filtered twice.
  if (!enCours.Hook && qApp) {
    enCours.Hook = std::make_unique<TCrochetSouris>();
    qApp->installEventFilter(enCours.Hook.get());
  }
}

IPtr<IControleDynamiqueSaisie> TSingletonGestionSaisies::ControleDynamiqueSaisie() {
  return Etat().EnCours.ControleDynamiqueSaisie;
}

bool TSingletonGestionSaisies::SurveillanceInstallee() { return Etat().EnCours.Hook != nullptr; }

void TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(TypeFonctionTestEnSaisie test) {
  Etat().Test = std::move(test);
}

bool TSingletonGestionSaisies::EvenementSourisSurveille(QEvent::Type type, Qt::MouseButton bouton) {
  switch (type) {
    case QEvent::NonClientAreaMouseButtonPress: return bouton == Qt::LeftButton;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return bouton == Qt::LeftButton || bouton == Qt::RightButton || bouton == Qt::MiddleButton;
    // A left release is let through, even when its press was swallowed.
    case QEvent::MouseButtonRelease: return bouton == Qt::RightButton || bouton == Qt::MiddleButton;
    default: return false;
  }
}

// With no modal window, a click on a neighbouring button gives (false, false, false, false) and
// ends the input; on a menu item it gives (false, false, false, true) and leaves it running.
bool TSingletonGestionSaisies::ClicDansSaisie(bool memeFenetre, bool modaleAuDessus, bool cibleDansSaisie,
                                              bool dansSurgissante) {
  if (memeFenetre || modaleAuDessus) return true;
  // A control of the program: only the field and what it owns keep the input.
  if (!dansSurgissante) return cibleDansSaisie;
  // Open menus and the dropped lists of combo boxes neither end it.
  return true;
}

bool TSingletonGestionSaisies::ClicDansSaisie(QWidget* cible, QWidget* saisie) {
  if (!cible) return true;
  QWidget* fiche = saisie ? saisie->window() : nullptr;
  QWidget* modale = QApplication::activeModalWidget();
  // When the field's form is itself the active modal window, modale equals fiche, so clicks
  // elsewhere in that form still end the input.
  const bool modaleAuDessus = fiche && (!fiche->isEnabled() || (modale && modale != fiche));
  bool dansSaisie = false;
  // parentWidget() also crosses window borders, so a dialog whose parent is the field counts as
  // part of it.
  for (QWidget* w = cible; w && !dansSaisie; w = w->parentWidget()) dansSaisie = w == saisie;
  const bool dansSurgissante = cible->window()->windowType() == Qt::Popup;
  return ClicDansSaisie(cible == saisie, modaleAuDessus, dansSaisie, dansSurgissante);
}

}  // namespace orvane
