// The two windows of the configuration: the main window of the mode run by
// the elevation program (closing it, or the program's stop request from
// another instance, ends the mode), and the dialog opened inside the
// console when it already has the administrator's rights. Each holds a
// TFrameConfigAdminWindows over its whole client area, refreshes it with F5
// and asks it before closing.
//
//   TFicheConfigAdminWindows fiche(EstMembreAdministrateurs(), {}, nullptr, [&] { application.Terminer(); });
//   if (fiche.AppliquerParametres(parametres, attente, {})) fiche.show();
//
// Main thread only.
#pragma once

#include "application/ecrans/frame_config_admin_windows.h"
#include "foundation/systeme/messages_inter_processus.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvane {

// Client sizes of the two windows, and their smallest.
inline constexpr int kLargeurFicheConfig = 884;
inline constexpr int kHauteurFicheConfig = 562;
inline constexpr int kLargeurFicheConfigSkinnee = 892;
inline constexpr int kHauteurFicheConfigSkinnee = 566;
inline constexpr int kLargeurMinFicheConfig = 900;
inline constexpr int kHauteurMinFicheConfig = 400;

class TFicheConfigAdminWindows : public QWidget {
 public:
  // terminer ends the application; called when the window closes or the
  // stop request arrives.
  TFicheConfigAdminWindows(bool administrateur, TConfigAdminWindows::TDonnerDroits donnerDroits,
                           TDictionnaireExtensions* dictionnaire, std::function<void()> terminer,
                           QWidget* parent = nullptr);
  ~TFicheConfigAdminWindows() override;

  // Takes the parameters' title as caption and applies them; true when
  // something is to be shown.
  bool AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                           TConfigAdminWindows::TCopierConfigHttp copierConfigHttp);
  TFrameConfigAdminWindows* Frame() const { return FFrame; }
  // The number of the stop request that ends the window; 0 when none could be registered.
  uint32_t MessageArret() const { return FMessageArret; }

 protected:
  void closeEvent(QCloseEvent* evenement) override;

 private:
  TFrameConfigAdminWindows* FFrame;
  std::function<void()> FTerminer;
  uint32_t FMessageArret = 0;
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
};

class TFicheConfigAdminWindowsSkinnee : public QDialog {
 public:
  TFicheConfigAdminWindowsSkinnee(bool administrateur, TDictionnaireExtensions* dictionnaire, QWidget* parent);

  bool AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                           TConfigAdminWindows::TCopierConfigHttp copierConfigHttp);
  TFrameConfigAdminWindows* Frame() const { return FFrame; }

  // Opens the configuration inside this process on the active window: shown
  // modally when it has something to show, else its message is shown alone.
  static void Ouvrir(const TypeParamConfigAdminWindows& parametres, IAttente* attente);

 protected:
  // Closing (Escape, the close button, BtnFermer) asks the frame first.
  void reject() override;

 private:
  TFrameConfigAdminWindows* FFrame;
};

}  // namespace orvane
