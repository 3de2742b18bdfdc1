// The asynchronous progress factory: what shows the progress of long tasks.
// It displays progress windows identified by GUID, and its calls may travel
// to another process; a factory running in the same process also answers the
// local interface (the user's interruption request, the window's place on
// screen). Tasks do not call it directly: they use IProgression objects (see
// foundation/systeme/progression.h), which call it with their GUID.
//
// The graphical application gives the wait forms as the factory; without
// windows, TFabriqueProgressionAsyncSansFenetre keeps the state of each
// progress so that it can be read and interrupted.
//
//   fabrique->Instancier(g, OvPOAvecInterruption, u"Import"_qs);
//   fabrique->Afficher(g);
//   fabrique->SetValeur(g, 40);
//   fabrique->Liberer(g);
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"

#include <QFlags>
#include <QRect>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace orvane {

// How a progress is shown; TOvPatienceOptions keeps them in one byte.
enum TOvPatienceOption : uint8_t {
  OvPOAvecInterruption = 1,  // the user may interrupt
  OvPOInfinie = 2,           // no value range: an indeterminate progress
  OvPODecroissant = 4,       // steps count down
  OvPOInfoSecondaire = 8,
  OvPOPourcentageProgression = 16,
  OvPOChiffreProgression = 32,
  OvPOAfficherRestant = 64,
  OvPOForcerProcessMessage = 128,
};
Q_DECLARE_FLAGS(TOvPatienceOptions, TOvPatienceOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOvPatienceOptions)

// The byte of a set of options, and back.
inline uint8_t OptionsPatienceEnOctet(TOvPatienceOptions options) { return static_cast<uint8_t>(options.toInt()); }
inline TOvPatienceOptions OctetEnOptionsPatience(uint8_t octet) { return TOvPatienceOptions::fromInt(octet); }

class IFabriqueProgressionAsync : public virtual IInterface {
 public:
  OV_INTERFACE(IFabriqueProgressionAsync, IInterface, "{894EF628-A664-48B0-9B11-8D16CFE8ECC8}")
  // Creates the window of that GUID, hidden.
  virtual void Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) = 0;
  // Destroys it.
  virtual void Liberer(const TGUID& identifiant) = 0;
  virtual void Afficher(const TGUID& identifiant) = 0;
  virtual void Masquer(const TGUID& identifiant) = 0;
  virtual void SetChangeTitre(const TGUID& identifiant, const QString& texte) = 0;
  virtual void SetTexteInfo(const TGUID& identifiant, const QString& texte) = 0;
  virtual void SetValeur(const TGUID& identifiant, int32_t valeur) = 0;
  virtual void SetValeurMin(const TGUID& identifiant, int32_t valeurMin) = 0;
  virtual void SetValeurMax(const TGUID& identifiant, int32_t valeurMax) = 0;
  virtual void SetOptions(const TGUID& identifiant, TOvPatienceOptions options) = 0;
};

// Offered by a factory that runs in the same process.
class IFabriqueProgressionAsyncLocale : public IFabriqueProgressionAsync {
 public:
  OV_INTERFACE(IFabriqueProgressionAsyncLocale, IFabriqueProgressionAsync, "{A16925AC-5AF5-4EB9-A1DC-C386ED34862B}")
  // True when the user asked to interrupt that window's task.
  virtual bool Interruption(const TGUID& identifiant) = 0;
  // Forgets that request.
  virtual void NettoyerInterruption(const TGUID& identifiant) = 0;
  // The window's screen rectangle.
  virtual QRect GetScreenRect(const TGUID& identifiant) = 0;
};

// What a window of the factory without windows shows.
struct TEtatProgressionSansFenetre {
  TOvPatienceOptions Options;
  QString Caption;
  QString Titre;
  QString TexteInfo;
  int32_t Valeur = 0;
  int32_t ValeurMin = 0;
  int32_t ValeurMax = 100;
  bool Affichee = false;
  bool Interruption = false;
};

// The local factory of a program without windows: it keeps the state of each
// progress, answers an empty screen rectangle, and lets another thread ask
// for an interruption. Calls for a GUID it does not know are ignored. Its
// states are guarded by a lock; its reference count, like every interfaced
// object's, belongs to one thread at a time.
class TFabriqueProgressionAsyncSansFenetre : public TObjetInterfacable, public IFabriqueProgressionAsyncLocale {
 public:
  // Frees itself at its last release.
  TFabriqueProgressionAsyncSansFenetre();

  void Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) override;
  void Liberer(const TGUID& identifiant) override;
  void Afficher(const TGUID& identifiant) override;
  void Masquer(const TGUID& identifiant) override;
  void SetChangeTitre(const TGUID& identifiant, const QString& texte) override;
  void SetTexteInfo(const TGUID& identifiant, const QString& texte) override;
  void SetValeur(const TGUID& identifiant, int32_t valeur) override;
  void SetValeurMin(const TGUID& identifiant, int32_t valeurMin) override;
  void SetValeurMax(const TGUID& identifiant, int32_t valeurMax) override;
  void SetOptions(const TGUID& identifiant, TOvPatienceOptions options) override;
  bool Interruption(const TGUID& identifiant) override;
  void NettoyerInterruption(const TGUID& identifiant) override;
  QRect GetScreenRect(const TGUID& identifiant) override;

  // The user's interruption request for that progress; any thread.
  void DemanderInterruption(const TGUID& identifiant);
  // A copy of the progress's state; nullopt when it does not exist. Any thread.
  std::optional<TEtatProgressionSansFenetre> Etat(const TGUID& identifiant) const;
  size_t NombreProgressions() const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  template <class F>
  void Modifier(const TGUID& identifiant, F&& modification);

  mutable std::mutex FVerrou;
  std::unordered_map<TGUID, TEtatProgressionSansFenetre> FEtats;
};

}  // namespace orvane
