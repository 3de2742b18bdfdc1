#include "ui/controls/gestion_saisies.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace orvane {

namespace {

// Watches the mouse of the whole application while a field is registered.
class TCrochetSouris : public QObject {
 public:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
};

struct EtatGestionSaisies {
  TEtatSaisie Etat = esInit;
  IPtr<IControleDynamiqueSaisie> Controle;
  TypeFonctionTestEnSaisie Test;
  std::unique_ptr<TCrochetSouris> Crochet;
};

EtatGestionSaisies& Etat() {
  static EtatGestionSaisies etat;
  return etat;
}

bool TestEnSaisieParDefaut() {
  const IPtr<IControleDynamiqueSaisie>& controle = Etat().Controle;
  return controle && controle->EstVisible();
}

bool EstBoutonEnfonce(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::NonClientAreaMouseButtonPress;
}

bool TCrochetSouris::eventFilter(QObject* objet, QEvent* evenement) {
  if (!EstBoutonEnfonce(evenement->type()) || !objet->isWidgetType()) return false;
  auto* cible = static_cast<QWidget*>(objet);
  const IPtr<IControleDynamiqueSaisie> controle = Etat().Controle;
  if (!controle || !cible->isVisible() || !cible->isEnabled()) return false;
  if (TSingletonGestionSaisies::ClicDansSaisie(cible, controle->HandleFenetre())) return false;
  if (TSingletonGestionSaisies::EstEnSaisie()) TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  return true;
}

}  // namespace

TEtatSaisie TSingletonGestionSaisies::EtatSaisie() { return Etat().Etat; }

void TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie etat) { Etat().Etat = etat; }

bool TSingletonGestionSaisies::EstEnSaisie() {
  return Etat().Test ? Etat().Test() : TestEnSaisieParDefaut();
}

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool abandonner) {
  const bool enSaisie = EstEnSaisie();
  if (enSaisie) SetEtatSaisie(abandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return enSaisie;
}

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* controle) {
  EtatGestionSaisies& e = Etat();
  if (!controle) {
    if (e.Crochet && qApp) qApp->removeEventFilter(e.Crochet.get());
    e.Crochet.reset();
    e.Controle = nullptr;
    return;
  }
  e.Controle = controle;
  e.Etat = esInit;
  if (!e.Crochet && qApp) {
    e.Crochet = std::make_unique<TCrochetSouris>();
    qApp->installEventFilter(e.Crochet.get());
  }
}

IPtr<IControleDynamiqueSaisie> TSingletonGestionSaisies::ControleDynamiqueSaisie() { return Etat().Controle; }

void TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(TypeFonctionTestEnSaisie test) {
  Etat().Test = std::move(test);
}

bool TSingletonGestionSaisies::ClicDansSaisie(QWidget* cible, QWidget* saisie) {
  if (!cible || cible == saisie) return true;
  // A modal window above the input's form is in use: its clicks are its own.
  if (saisie && saisie->window() && !saisie->window()->isEnabled()) return true;
  if (saisie && QApplication::activeModalWidget() && QApplication::activeModalWidget() != saisie->window())
    return true;
  // The field and what it owns (a drop-down button) keep the input.
  for (QWidget* w = cible; w; w = w->parentWidget())
    if (w == saisie) return true;
  // Open menus and the dropped lists of combo boxes (pop-ups) neither.
  QWidget* fenetre = cible->window();
  return qobject_cast<QMenu*>(fenetre) || fenetre->windowType() == Qt::Popup ||
         fenetre == QApplication::activePopupWidget();
}

}  // namespace orvane
