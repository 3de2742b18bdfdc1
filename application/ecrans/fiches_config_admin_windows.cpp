/*
 * Puts one configuration frame into either of two windows: a top-level one that runs a callback to
 * end the application, and a dialog that Ouvrir runs modally. A constructor installs and sizes the
 * frame, then AppliquerParametres loads it, and its result tells the caller whether there is
 * something to show. Closing by the user passes through the frame's SurDemandeFermeture, which can
 * refuse, while a stop request from another instance goes straight to FTerminer.
 */
#include "application/ecrans/fiches_config_admin_windows.h"

#include "foundation/systeme/informations_systeme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace orvane {

namespace {

// The frame over the whole client area, refreshed with F5.
TFrameConfigAdminWindows* Installer(QWidget* fenetre, TFrameConfigAdminWindows* frame) {
  auto* disposition = new QVBoxLayout(fenetre);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(frame);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), fenetre);
  // The frame is the context of the connection, so F5 stops reaching it once it is destroyed.
  QObject::connect(f5, &QShortcut::activated, frame, [frame] { frame->Actualiser(); });
  return frame;
}

void Centrer(QWidget* fenetre) {
  const QWidget* principale = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
  if (principale == nullptr) return;
  // With a main window at (100, 100) of 1000 x 800, the centre (599, 499) less (441, 280) for an
  // 884 x 562 window gives (158, 219). The size must therefore be set before this call.
  fenetre->move(principale->geometry().center() - fenetre->rect().center());
}

// The smallest client size, for a window whose smallest outer size is given.
QSize TailleMinimale() { return {kLargeurMinFicheConfig - 16, kHauteurMinFicheConfig - 39}; }

}  // namespace

TFicheConfigAdminWindows::TFicheConfigAdminWindows(bool administrateur, TConfigAdminWindows::TDonnerDroits donnerDroits,
                                                   TDictionnaireExtensions* dictionnaire,
                                                   std::function<void()> terminer, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FFrame(
          Installer(this, new TFrameConfigAdminWindows(administrateur, std::move(donnerDroits), dictionnaire, this))),
      FTerminer(std::move(terminer)) {
  resize(kLargeurFicheConfig, kHauteurFicheConfig);
  // 900 - 16 by 400 - 39 gives 884 x 361, so this window opens at its smallest width and can only
  // lose height.
  setMinimumSize(TailleMinimale());
  Centrer(this);
  // Another instance may ask every instance of the program to stop; the
  // message is named from the program's full path, as the main window's.
  FMessageArret = MessageWindowsInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
  // Zero means that no message number was obtained; no receiver is then created and only closing
  // ends the mode.
  if (FMessageArret != 0) {
    FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>([this](uint32_t message, uint64_t, uint64_t) {
      if (message == FMessageArret && FTerminer) FTerminer();
    });
    FRecepteur->Autoriser(FMessageArret);
  }
}

// FRecepteur, declared last, is destroyed first, before the FTerminer and FMessageArret that its
// callback reads.
TFicheConfigAdminWindows::~TFicheConfigAdminWindows() = default;

bool TFicheConfigAdminWindows::AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                                                   TConfigAdminWindows::TCopierConfigHttp copierConfigHttp) {
  setWindowTitle(parametres.Titre);
  return FFrame->AppliquerParametres(parametres, attente, std::move(copierConfigHttp));
}

void TFicheConfigAdminWindows::closeEvent(QCloseEvent* evenement) {
  if (!FFrame->SurDemandeFermeture()) {
    evenement->ignore();
    return;
  }
  evenement->accept();
  if (FTerminer) FTerminer();
}

TFicheConfigAdminWindowsSkinnee::TFicheConfigAdminWindowsSkinnee(bool administrateur,
                                                                 TDictionnaireExtensions* dictionnaire, QWidget* parent)
    : QDialog(parent), FFrame(Installer(this, new TFrameConfigAdminWindows(administrateur, {}, dictionnaire, this))) {
  setSizeGripEnabled(true);
  resize(kLargeurFicheConfigSkinnee, kHauteurFicheConfigSkinnee);
  setMinimumSize(TailleMinimale());
  Centrer(this);
}

bool TFicheConfigAdminWindowsSkinnee::AppliquerParametres(const TypeParamConfigAdminWindows& parametres,
                                                          IAttente* attente,
                                                          TConfigAdminWindows::TCopierConfigHttp copierConfigHttp) {
  setWindowTitle(parametres.Titre);
  return FFrame->AppliquerParametres(parametres, attente, std::move(copierConfigHttp));
}

void TFicheConfigAdminWindowsSkinnee::reject() {
  // QDialog turns a close request into reject, so not calling the base here keeps the dialog open.
  if (FFrame->SurDemandeFermeture()) QDialog::reject();
}

void TFicheConfigAdminWindowsSkinnee::Ouvrir(const TypeParamConfigAdminWindows& parametres, IAttente* attente) {
  TFicheConfigAdminWindowsSkinnee dialogue(EstMembreAdministrateurs(), nullptr, QApplication::activeWindow());
  if (dialogue.AppliquerParametres(parametres, attente, {}))
    dialogue.exec();
  else
    QCoreApplication::processEvents();
}

}  // namespace orvane
