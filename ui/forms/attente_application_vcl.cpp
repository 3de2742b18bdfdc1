/*
 * Disables the visible, enabled top-level windows for the length of a modal wait and gives the
 * caller an opaque heap list, which the matching call takes back to enable those same windows.
 */
#include "ui/forms/attente_application_vcl.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace orvane {

namespace {
using ListeFenetres = std::vector<QPointer<QWidget>>;
}

void* TAttenteApplicationVcl::DesactiverFenetres() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto liste = std::make_unique<ListeFenetres>();
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    // A window already disabled stays off the list, so ReactiverFenetres cannot enable it.
    if (!fenetre->isVisible() || !fenetre->isEnabled()) continue;
    fenetre->setEnabled(false);
    liste->emplace_back(fenetre);
  }
  if (liste->empty()) return nullptr;
  return liste.release();
}

void TAttenteApplicationVcl::ReactiverFenetres(void* liste) {
  std::unique_ptr<ListeFenetres> fenetres(static_cast<ListeFenetres*>(liste));
  if (!fenetres) return;
  for (const QPointer<QWidget>& f : *fenetres)
    if (f) f->setEnabled(true);
}

}  // namespace orvane
