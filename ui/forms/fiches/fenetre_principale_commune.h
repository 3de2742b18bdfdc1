// The base of the program's main windows. It ends the application when
// another instance of the same user asks it to stop (the inter-process
// message named from the program's full path in lower case, "#" and
// OIP_ArretDemande, which the sibling-closing mode broadcasts), also while a
// modal dialog is open, and when the session manager asks the application to
// commit its data (the end of the user's session), comes forward on the instance limiter's
// message from the same session, applies its minimum size each time it is
// about to show, can be dragged by a caption strip of its own, is a
// main-loop service whose periodic work runs at most twice a second,
// keeps keys typed into its input controls from firing shortcuts, and,
// while it lives, lets Home and End reach the first and last item of any
// open menu, as the system's menus do.
//
//   class TFenetre : public TOvFenetrePrincipaleCommune {
//     bool TraitementPeriodique() override { ...; return true; }
//     QSize TailleMinimale() const override { return {1024, 720}; }
//   };
//   TFenetre fenetre(application, instances->GetMessage());
//   services->Ajouter(fenetre.Service());
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace orvane {

class TApplicationOrvaneVcl;
class TRecepteurMessagesInterProcessus;

// A steady clock in milliseconds (the window's periodic runs).
using TypeHorlogeFenetrePrincipale = std::function<int64_t()>;

class TOvFenetrePrincipaleCommune : public QWidget {
 public:
  // application: ended on the stop message (may be null: TerminerApplication
  // does nothing); messageActivation: the instance limiter's message (0: none).
  explicit TOvFenetrePrincipaleCommune(TApplicationOrvaneVcl* application, uint32_t messageActivation = 0,
                                       QWidget* parent = nullptr);
  ~TOvFenetrePrincipaleCommune() override;

  // The main-loop service of the window (its periodic work).
  IServiceOrvane* Service() const;
  // The stop message's number (0 when it could not be registered).
  uint32_t MessageArretDemande() const { return FMessageArret; }
  uint32_t MessageActivation() const { return FMessageActivation; }
  // Takes the messages of other instances waiting now (the event loop does it by itself).
  void RecevoirMessages();

  // Starts moving the window when the left button is pressed on its caption
  // strip (a window without the system's frame): the platform's move, else
  // the window follows the mouse (from that global position) until the
  // button is released.
  void DeplacerFenetreAvecSouris(Qt::MouseButton bouton, const QPointF& positionGlobale);
  void DeplacerFenetreAvecSouris(Qt::MouseButton bouton);
  // Whether the window follows the mouse by itself (the platform refused its move).
  bool DeplacementManuelEnCours() const { return FDeplacement.has_value(); }

  // The service's run: true at once within 500 ms of the last effective
  // run, else TraitementPeriodique.
  bool ExecuterService();
  // Replaces the steady clock of the periodic runs (tests); null restores it.
  void SetHorloge(TypeHorlogeFenetrePrincipale horloge);

  // Whether that key, pressed in this window, may fire a shortcut:
  // TraiterRaccourciAvant; not while an input is in progress or the window
  // is hidden; Alt and a key left to Qt (the menu bar's mnemonics); not when
  // the focused widget is an input control or inside one (the key is
  // typing); TraiterRaccourciApres; else Qt's own handling decides (empty).
  std::optional<bool> EstRaccourci(const QKeyEvent& touche);

 protected:
  // The periodic work; true when nothing more is pending.
  virtual bool TraitementPeriodique() = 0;
  // Called each time the window is about to show.
  virtual void AvantAffichage() {}
  // The least size of the window (the display hook); empty: none.
  virtual QSize TailleMinimale() const { return QSize(); }
  // Brings the window back and forward.
  virtual void RestaurerApplication();
  // Ends the application (TApplicationOrvaneVcl::Terminer).
  virtual void TerminerApplication();
  // A key taken as a shortcut before the checks: false.
  virtual bool TraiterRaccourciAvant(const QKeyEvent& touche);
  // A key taken as a shortcut after the checks: false.
  virtual bool TraiterRaccourciApres(const QKeyEvent& touche);
  // Edits, combo boxes, calendars, list and tree views, text edits and the
  // HTML viewer, and what derives from them; false for null.
  virtual bool EstControleDeSaisie(const QWidget* controle) const;

  void showEvent(QShowEvent* evenement) override;

 private:
  class TService;
  class TFiltreRaccourcis;
  // The shortcut test on the ShortcutOverride of a widget of this window.
  bool FiltrerRaccourci(QObject* cible, QEvent* evenement);
  // The manual move: the mouse's moves and release while it is in progress.
  bool FiltrerDeplacement(QEvent* evenement);
  // Home and End in an open menu: its first or last item that can be chosen.
  static bool FiltrerToucheMenu(QObject* cible, QEvent* evenement);
  void SurMessage(uint32_t message, uint64_t param1);

  TApplicationOrvaneVcl* FApplication;
  uint32_t FMessageActivation;
  uint32_t FMessageArret = 0;
  int64_t FProchaineExecution = 0;
  TypeHorlogeFenetrePrincipale FHorloge;
  IPtr<TService> FService;
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
  std::unique_ptr<TFiltreRaccourcis> FFiltreRaccourcis;
  struct TDeplacement {
    QPointF Souris;
    QPoint Fenetre;
  };
  std::optional<TDeplacement> FDeplacement;
};

}  // namespace orvane
