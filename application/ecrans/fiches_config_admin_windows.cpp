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
  QObject::connect(f5, &QShortcut::activated, frame, [frame] { frame->Actualiser(); });
  return frame;
}

void Centrer(QWidget* fenetre) {
  const QWidget* principale = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
  if (principale == nullptr) return;
  fenetre->move(principale->geometry().center() - fenetre->rect().center());
}

// The smallest client size, for a window whose smallest outer size is given.
QSize TailleMinimale() { return {kLargeurMinFicheConfig - 16, kHauteurMinFicheConfig - 39}; }

}  // namespace

TFicheConfigAdminWindows::TFicheConfigAdminWindows(bool AAdministrateur,
                                                   TConfigAdminWindows::TDonnerDroits ADonnerDroits,
                                                   TDictionnaireExtensions* ADictionnaire,
                                                   std::function<void()> ATerminer, QWidget* AParent)
    : QWidget(AParent, Qt::Window),
      FFrame(Installer(this,
                       new TFrameConfigAdminWindows(AAdministrateur, std::move(ADonnerDroits), ADictionnaire, this))),
      FTerminer(std::move(ATerminer)) {
  resize(kLargeurFicheConfig, kHauteurFicheConfig);
  setMinimumSize(TailleMinimale());
  Centrer(this);
  // Another instance may ask every instance of the program to stop; the
  // message is named from the program's full path, as the main window's.
  FMessageArret = MessageWindowsInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
  if (FMessageArret != 0) {
    FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>([this](uint32_t message, uint64_t, uint64_t) {
      if (message == FMessageArret && FTerminer) FTerminer();
    });
    FRecepteur->Autoriser(FMessageArret);
  }
}

TFicheConfigAdminWindows::~TFicheConfigAdminWindows() = default;

bool TFicheConfigAdminWindows::AppliquerParametres(const TypeParamConfigAdminWindows& AParametres, IAttente* AAttente,
                                                   TConfigAdminWindows::TCopierConfigHttp ACopierConfigHttp) {
  setWindowTitle(AParametres.Titre);
  return FFrame->AppliquerParametres(AParametres, AAttente, std::move(ACopierConfigHttp));
}

void TFicheConfigAdminWindows::closeEvent(QCloseEvent* AEvenement) {
  if (!FFrame->SurDemandeFermeture()) {
    AEvenement->ignore();
    return;
  }
  AEvenement->accept();
  if (FTerminer) FTerminer();
}

TFicheConfigAdminWindowsSkinnee::TFicheConfigAdminWindowsSkinnee(bool AAdministrateur,
                                                                 TDictionnaireExtensions* ADictionnaire,
                                                                 QWidget* AParent)
    : QDialog(AParent),
      FFrame(Installer(this, new TFrameConfigAdminWindows(AAdministrateur, {}, ADictionnaire, this))) {
  setSizeGripEnabled(true);
  resize(kLargeurFicheConfigSkinnee, kHauteurFicheConfigSkinnee);
  setMinimumSize(TailleMinimale());
  Centrer(this);
}

bool TFicheConfigAdminWindowsSkinnee::AppliquerParametres(const TypeParamConfigAdminWindows& AParametres,
                                                          IAttente* AAttente,
                                                          TConfigAdminWindows::TCopierConfigHttp ACopierConfigHttp) {
  setWindowTitle(AParametres.Titre);
  return FFrame->AppliquerParametres(AParametres, AAttente, std::move(ACopierConfigHttp));
}

void TFicheConfigAdminWindowsSkinnee::reject() {
  if (FFrame->SurDemandeFermeture()) QDialog::reject();
}

void TFicheConfigAdminWindowsSkinnee::Ouvrir(const TypeParamConfigAdminWindows& AParametres, IAttente* AAttente) {
  TFicheConfigAdminWindowsSkinnee dialogue(EstMembreAdministrateurs(), nullptr, QApplication::activeWindow());
  if (dialogue.AppliquerParametres(AParametres, AAttente, {}))
    dialogue.exec();
  else
    QCoreApplication::processEvents();
}

}  // namespace orvane
