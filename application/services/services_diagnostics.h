// The diagnostics services that the windows below the diagnostics folder
// reach: the maker's developer menu (IMenuOrvane, registered by the console
// under its interface), the trace viewers (IAfficheurTrace, made with a
// title by the installed maker) and the assertion handler's break-point
// dialog. The program entry installs the makers
// before the console runs; without them no developer menu shows and no
// trace viewer is made.
//
//   IPtr<IMenuOrvane> menu;
//   const bool visible = TSingletonDictionnaireExtensions::TryGetExtension(menu) && menu->Configurer(menuOrvane);
//   if (const IPtr<IAfficheurTrace> trace = CreerAfficheurTrace(u"Serveur"_qs))
//     trace->Afficher(u"ERREURS LECTURE BASE"_qs, rapport, QString(), false, kModeTraceModal);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>
#include <functional>

class QMenu;

namespace orvane {

struct TypeParametresF11;

// The maker's developer menu.
class IMenuOrvane : public virtual IInterface {
 public:
  OV_INTERFACE(IMenuOrvane, IInterface, "{61996AF3-C553-4AC3-8699-DF544FEFC489}")
  // True when the developer menu shows on this machine; the menu is then
  // completed (a separator above its own items when it had some).
  virtual bool Configurer(QMenu* menu) = 0;
};

// The display modes of a trace.
inline constexpr uint8_t kModeTraceEnregistree = 0;  // recorded, not shown
inline constexpr uint8_t kModeTraceNonModale = 1;
inline constexpr uint8_t kModeTraceModal = 2;  // and any other value

// A trace viewer: shows a text report in a window and remembers the last one
// shown under a key, so that the same text is not shown twice.
class IAfficheurTrace : public virtual IInterface {
 public:
  OV_INTERFACE(IAfficheurTrace, IInterface, "{AEF44BCD-AD98-4D93-847E-286E926C3E11}")
  // Records the text under the key and shows it by the mode; with comparer,
  // a text equal to the one recorded under the key does nothing. Nothing
  // while suspended.
  virtual void Afficher(const QString& entete, const QString& texte, const QString& cle, bool comparer,
                        uint8_t mode) = 0;
  // Forgets the text recorded under the key.
  virtual void Oublier(const QString& cle) = 0;
  // Suspends (nothing recorded nor shown) until as many Reprendre.
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

struct TypeCreationsDiagnostics {
  // The developer menu, registered by the console under IMenuOrvane.
  std::function<IPtr<IMenuOrvane>()> MenuOrvane;
  // A trace viewer whose windows carry the title.
  std::function<IPtr<IAfficheurTrace>(const QString& titre)> AfficheurTrace;
  // The assertion handler's break-point dialog (gestionnaire_assertion.h):
  // 0 continue, 1 break, 2 always ignore. Run on the main thread.
  std::function<int(const QString& titre, const QString& texte, const QString& confirmation)> DemanderArretDebogueur;
  // The structure spy, modal, on the choices it may change.
  std::function<void(TypeParametresF11& parametres)> EspionStructure;
};

// Installs the makers; returns those installed before.
TypeCreationsDiagnostics InstallerCreationsDiagnostics(TypeCreationsDiagnostics creations);
const TypeCreationsDiagnostics& CreationsDiagnostics();
// A trace viewer made by the installed maker; null when none is installed.
IPtr<IAfficheurTrace> CreerAfficheurTrace(const QString& titre);

}  // namespace orvane
