// The watcher of the user's activity: a countdown of a delay (180 s unless
// the console's settings say otherwise) that every key, mouse button, wheel
// turn or counted mouse move restarts, and whose end calls SurInactivite.
// The application's event filter (console/ecrans/) reports the activity; the
// countdown runs between Demarrer and its end, or Arreter.
//
//   watcher->Demarrer();                          // counts down the delay
//   watcher->SignalerActivite();                  // a key: the full delay again
//   watcher->SignalerDeplacementSouris(p, true);  // counted when p moved
//
// The countdown's timer fires at the earliest possible end and looks at the
// time of the last activity on the tick source given at creation, so that a
// test steps that source and calls VerifierEcheance. Only the time of the
// last activity and the last mouse position are kept. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"

#include <QDateTime>
#include <QPoint>

#include <cstdint>
#include <memory>

class QTimer;

namespace orvane {

class IPersistanceParametresApplicatif;

OV_TEXTE_RESSOURCE(SDelaiVerrouillageIncorrect, "Délai de verrouillage incorrect : %d s");

// The default delay, and the longest one the countdown's timer can hold (s).
inline constexpr int32_t kDelaiVerrouillageParDefaut = 180;
inline constexpr int32_t kDelaiVerrouillageMaximum = 2147483;
// The settings node of the delay and its element.
inline constexpr char16_t kNoeudControleurActivite[] = u"ControleurActiviteUtilisateur";
inline constexpr char16_t kElementDelai[] = u"Delai";

class IControleurActiviteUtilisateur : public virtual IInterface {
 public:
  OV_INTERFACE(IControleurActiviteUtilisateur, IInterface, "{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}")
  // Stops the countdown.
  virtual void Arreter() = 0;
  // With a delay of 0, stops the countdown. Otherwise starts it when it is
  // not running; when it runs with another delay, the new delay counts from
  // now (the expected lock time is kept).
  virtual void Demarrer() = 0;
  // Stores the delay and writes it to the settings file; the countdown is
  // not touched. A delay below 0 or above kDelaiVerrouillageMaximum raises
  // EArgumentOutOfRangeException.
  virtual void SetDelai(int32_t delai) = 0;
  // True while the countdown runs.
  virtual bool EstActif() = 0;
  virtual int32_t GetDelai() = 0;
  // The delay becomes 180 s (not written).
  virtual void AffecterDelaiParDefaut() = 0;
  // When the running countdown ends.
  virtual QDateTime GetHeureVerrouillage() = 0;
};

class TControleurActiviteUtilisateur : public TObjetInterfacable, public IControleurActiviteUtilisateur {
 public:
  // The delay is the given one (0: the default), then the one the settings
  // file holds when it reads as a delay the timer can hold (a negative or
  // too large one is traced and ignored). The countdown is off.
  TControleurActiviteUtilisateur(IPersistanceParametresApplicatif* parametres, int32_t delai,
                                 TSourceCompteur source = SourceCompteurSysteme());
  ~TControleurActiviteUtilisateur() override;

  // What to do when the countdown ends (it is already off then).
  virtual void SurInactivite() = 0;

  void Arreter() override;
  void Demarrer() override;
  void SetDelai(int32_t delai) override;
  bool EstActif() override { return FActif; }
  int32_t GetDelai() override { return FDelai; }
  void AffecterDelaiParDefaut() override { FDelai = kDelaiVerrouillageParDefaut; }
  QDateTime GetHeureVerrouillage() override { return FHeureVerrouillage; }

  // A key, a mouse button or a wheel turn: while the countdown runs, the
  // full delay starts again.
  void SignalerActivite();
  // A mouse move to that global position: counted as activity only while
  // the application is active and when the position differs from the last
  // one counted, which it replaces.
  void SignalerDeplacementSouris(const QPoint& position, bool applicationActive);
  // The timer's end: when the delay has passed since the last activity the
  // countdown stops and SurInactivite is called; otherwise the timer waits
  // for the rest.
  void VerifierEcheance();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Starts the full delay from now.
  void RelancerAttente();
  void Armer(int64_t millisecondes);
  void LireDelai();

  IPtr<IPersistanceParametresApplicatif> FParametres;
  int32_t FDelai = kDelaiVerrouillageParDefaut;
  QDateTime FHeureVerrouillage;
  QPoint FDernierePosition{-1, -1};
  std::unique_ptr<QTimer> FMinuterie;
  TSourceCompteur FSource;
  bool FActif = false;
  // The tick from which the delay counts, and the delay counted (ms).
  TypeInstantCompteur FDebut = 0;
  int64_t FIntervalle = 0;
};

}  // namespace orvane
