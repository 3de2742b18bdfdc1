/*
 * Gives a top-level window the duties of the application's main window: it registers itself as
 * such, reacts to messages from other processes and does periodic work. Messages reach SurMessage
 * through FRecepteur and either end the application or bring the window forward. The main loop
 * reaches the window through a separate service object, whose Traiter calls ExecuterService. That
 * object is reference counted and may outlive the window, so the destructor cuts the link.
 */
#include "ui/forms/fenetre_principale_commune.h"

#include "application/application_orvane_vcl.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/messages_inter_processus.h"
#include "ui/drawing/mise_a_echelle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QWindow>

namespace orvane {

// The window as a main-loop service; it forgets the window when it goes.
class TOvFenetrePrincipaleCommune::TService : public TObjetInterfacable, public IServiceOrvane {
 public:
  explicit TService(TOvFenetrePrincipaleCommune* fenetre) : TObjetInterfacable(true), FFenetre(fenetre) {}
  bool GetActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  // Once the window has been forgotten, a pass does nothing and returns true.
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

TOvFenetrePrincipaleCommune::TOvFenetrePrincipaleCommune(TApplicationOrvaneVcl* application,
                                                         uint32_t messageActivation, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FApplication(application),
      FMessageActivation(messageActivation),
      FService(Creer<TService>(this)) {
  FMessageArret = MessageWindowsInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
  // The resolution of the toolkit's sizes is that of this window's screen.
  FixerFenetrePrincipale(this);
  FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>(
      [this](uint32_t message, uint64_t param1, uint64_t) { SurMessage(message, param1); });
  // Needs both the receiver and FMessageArret, which are therefore set up first.
  AutoriserMessagesInterProcessus(FRecepteur.get(), {FMessageActivation, FMessageArret});
}

TOvFenetrePrincipaleCommune::~TOvFenetrePrincipaleCommune() {
  // Whoever still holds the service could otherwise make it call a destroyed window.
  FService->Oublier();
  // Cleared only if this window is still the registered one, so that another registered since is
  // left in place.
  if (FenetrePrincipale() == this) FixerFenetrePrincipale(nullptr);
}

IServiceOrvane* TOvFenetrePrincipaleCommune::Service() const { return FService.get(); }

void TOvFenetrePrincipaleCommune::RecevoirMessages() { FRecepteur->Recevoir(); }

void TOvFenetrePrincipaleCommune::SurMessage(uint32_t message, uint64_t param1) {
  // Without this test, a message number of 0 in either field would match a zero message, which
  // could end the application.
  if (message == 0) return;
  if (message == FMessageArret) {
    TerminerApplication();
    return;
  }
  // Only a request of the same session brings the window forward.
  if (message == FMessageActivation && param1 == SessionDuProcessus()) RestaurerApplication();
}

bool TOvFenetrePrincipaleCommune::ExecuterService() {
  const int64_t maintenant = QDateTime::currentMSecsSinceEpoch();
  if (FProchaineExecution != 0 && maintenant < FProchaineExecution) return true;
  // Set before the work, so the 500 ms run from its start and a call made during it within that
  // time returns at once. After a pass at 10000 ms, one at 10300 does nothing and one at 10500
  // works.
  FProchaineExecution = maintenant + 500;
  return TraitementPeriodique();
}

void TOvFenetrePrincipaleCommune::DeplacerFenetreAvecSouris(Qt::MouseButton bouton) {
  if (bouton != Qt::LeftButton || !(windowFlags() & Qt::FramelessWindowHint)) return;
  // There is no native window handle until the window has been created, hence the test.
  if (QWindow* w = windowHandle()) w->startSystemMove();
}

void TOvFenetrePrincipaleCommune::RestaurerApplication() {
  // Removes only the minimized flag, so a maximized window comes back maximized.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void TOvFenetrePrincipaleCommune::TerminerApplication() {
  if (FApplication) FApplication->Terminer();
}

// Runs at each show event, not just the first, so AvantAffichage must bear being repeated. A
// minimum size with either dimension at zero or below is not applied.
void TOvFenetrePrincipaleCommune::showEvent(QShowEvent* evenement) {
  const QSize minimum = TailleMinimale();
  if (!minimum.isEmpty()) setMinimumSize(minimum);
  AvantAffichage();
  QWidget::showEvent(evenement);
}

}  // namespace orvane
