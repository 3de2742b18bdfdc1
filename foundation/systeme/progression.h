// Progress reporting for long tasks. A task reports through an IProgression
// (a caption, an information text, a value between a minimum and a maximum,
// shown or hidden, interruptible or not); the factory of this file turns an
// asynchronous progress factory, which shows progress windows identified by
// GUID, into one that hands out such objects. Each object calls the
// asynchronous factory with its own GUID and leaves out the needless calls:
// equal values and changes are not sent twice, and intermediate values reach
// the factory at most once every 250 ms, while the bounds always do.
//
//   IPtr<IFabriqueProgression> fabrique = CreerFabriqueProgression(formesAttente);
//   IPtr<IProgression> p = fabrique->CreerProgression(OvPOAvecInterruption, u"Import"_qs);
//   p->SetValeurMax(lignes);
//   p->Afficher();
//   for (...) { p->Avancer(1); if (p->Interruption()) break; }
//
// A progress object belongs to the thread that runs the task; it takes no
// lock and calls the factory synchronously on that thread.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/systeme/source_compteur.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

class IProgression : public virtual IInterface {
 public:
  OV_INTERFACE(IProgression, IInterface, "{6690DAC9-3298-4B0B-85A8-3BD4688EC613}")
  // True when the user asked to interrupt the task (only while shown).
  virtual bool Interruption() = 0;
  virtual void NettoyerInterruption() = 0;
  virtual void SetChangeTitre(const QString& texte) = 0;
  virtual void SetTexteInfo(const QString& texte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t valeur) = 0;
  virtual int32_t GetValeurMin() = 0;
  virtual void SetValeurMin(int32_t valeur) = 0;
  virtual int32_t GetValeurMax() = 0;
  virtual void SetValeurMax(int32_t valeur) = 0;
  // Moves the value by the step, down with OvPODecroissant.
  virtual void Avancer(int32_t pas) = 0;
  virtual TOvPatienceOptions GetOptions() = 0;
  virtual void SetOptions(TOvPatienceOptions options) = 0;
  virtual bool EstAffichee() = 0;
  virtual QRect GetScreenRect() = 0;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;
};

class IFabriqueProgression : public virtual IInterface {
 public:
  OV_INTERFACE(IFabriqueProgression, IInterface, "{33FEF2AC-6559-4444-9872-F302E9D9EC63}")
  // The wrapped asynchronous factory.
  virtual IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() = 0;
  // A new progress, hidden, values 0 to 100.
  virtual IPtr<IProgression> CreerProgression(TOvPatienceOptions options, const QString& caption) = 0;
};

// The longest silence between two intermediate values sent, in milliseconds.
inline constexpr int64_t kDelaiEnvoiProgression = 250;

class TFabriqueProgression : public TObjetInterfacable, public IFabriqueProgression {
 public:
  // Frees itself at its last release. source: the tick counts of the
  // progress objects it creates.
  explicit TFabriqueProgression(IFabriqueProgressionAsync* fabrique, TSourceCompteur source = SourceCompteurSysteme());

  IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() override { return FFabrique; }
  IPtr<IProgression> CreerProgression(TOvPatienceOptions options, const QString& caption) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IFabriqueProgressionAsync> FFabrique;
  TSourceCompteur FSource;
};

// One progress: a window of the asynchronous factory, named by a new GUID.
// Created, it asks the factory for that window (Instancier); destroyed, it
// frees it (Liberer).
class TProgressionFabriqueAsync : public TObjetInterfacable, public IProgression {
 public:
  // Frees itself at its last release. Without the factory's local interface
  // the options lose OvPOAvecInterruption.
  TProgressionFabriqueAsync(IFabriqueProgressionAsync* fabrique, TOvPatienceOptions options, const QString& caption,
                            TSourceCompteur source = SourceCompteurSysteme());
  ~TProgressionFabriqueAsync() override;

  bool Interruption() override;
  void NettoyerInterruption() override;
  void SetChangeTitre(const QString& texte) override;
  void SetTexteInfo(const QString& texte) override;
  int32_t GetValeur() override { return FValeur; }
  void SetValeur(int32_t valeur) override;
  int32_t GetValeurMin() override;
  void SetValeurMin(int32_t valeur) override;
  int32_t GetValeurMax() override;
  void SetValeurMax(int32_t valeur) override;
  void Avancer(int32_t pas) override;
  TOvPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TOvPatienceOptions options) override;
  bool EstAffichee() override { return FAffichee; }
  // The local factory's rectangle; an empty one without it.
  QRect GetScreenRect() override;
  void Afficher() override;
  void Masquer() override;

  const TGUID& Identifiant() const { return FIdentifiant; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool Infinie() const { return FOptions.testFlag(OvPOInfinie); }

  TGUID FIdentifiant;
  IPtr<IFabriqueProgressionAsync> FFabrique;
  IPtr<IFabriqueProgressionAsyncLocale> FFabriqueLocale;
  TSourceCompteur FSource;
  TypeInstantCompteur FProchainEnvoi = 0;
  int32_t FValeur = 0;
  int32_t FValeurEnvoyee = 0;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  TOvPatienceOptions FOptions;
  bool FAffichee = false;
};

// Wraps the asynchronous factory in a new TFabriqueProgression.
IPtr<IFabriqueProgression> CreerFabriqueProgression(IFabriqueProgressionAsync* fabrique,
                                                    TSourceCompteur source = SourceCompteurSysteme());

}  // namespace orvane
