// The warning before a scheduled silent update: once the update service has
// confirmed a newer version and the administrator chose an update at a
// fixed hour, the notifier keeps the instant of the next update and, from
// the main loop when it idles, tells its subscriber once when the update is
// two hours away or less (long notice), once more at five minutes or less
// (short notice), and that the update is cancelled when a notice already
// given no longer holds.
//
//   TNotificateurMajProgrammee n(multicast);             // registers its idle service
//   n.SetProchaineMaj(POV_VELMO, GAI_AdminServeurDonnees, version, 3 * 60);   // 03:00 local
//   n.MajProgrammee(produit, genre, version, secondes, nature);               // how far away
//
// The hour is a wall-clock time of the local time zone, built with the C
// library's calendar (daylight-saving changes included), then turned into a
// tick-count instant. Main thread only.
#pragma once

#include "contrats/abonne_client_svc_maj_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/source_compteur.h"
#include "foundation/values/instants.h"
#include "foundation/values/versions.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

// The thresholds of the notices, by nature, in milliseconds.
inline constexpr int64_t kDelaiLongAvantMaj = 7200000;
inline constexpr int64_t kDelaiCourtAvantMaj = 300000;
// An instant passed by this much or more is no longer scheduled.
inline constexpr int64_t kRetardMaxMajProgrammee = 180000;

// The sources of time of a notifier: the tick count and the system instant
// (milliseconds since 1601 in UTC) read at the same moment.
struct THorlogeMajProgrammee {
  TSourceCompteur Compteur = SourceCompteurSysteme();
  std::function<TypeInstantSysteme()> InstantSysteme = &InstantSystemeCourant;
};

// The system instant at which the local wall clock next shows the hour
// (minutes after midnight) after maintenant: today when maintenant is
// before it, else tomorrow.
TypeInstantSysteme ProchaineHeureLocale(TypeInstantSysteme maintenant, int32_t heureMinutes);

class TNotificateurMajProgrammee;

// The idle service that drives the checks.
class TServiceOrvaneNotificateurMajProgrammee : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceOrvaneNotificateurMajProgrammee(TNotificateurMajProgrammee* notificateur);
  // Checks; always true.
  bool Traiter() override;
  void Oublier() { FNotificateur = nullptr; }

 private:
  TNotificateurMajProgrammee* FNotificateur;
};

class TNotificateurMajProgrammee {
 public:
  // Registers its idle service (idle trigger, indifferent priority, active).
  explicit TNotificateurMajProgrammee(IAbonneClientSvcMaj* abonne, THorlogeMajProgrammee horloge = {});
  // Takes its idle service off the main loop.
  ~TNotificateurMajProgrammee();
  TNotificateurMajProgrammee(const TNotificateurMajProgrammee&) = delete;
  TNotificateurMajProgrammee& operator=(const TNotificateurMajProgrammee&) = delete;

  // Schedules the update at that hour (minutes after local midnight). The
  // version is always taken; the same hour again changes nothing else.
  void SetProchaineMaj(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre, const TypeVersion& version,
                       int32_t heureMaj);
  // Unschedules; a notice already given is cancelled at the next check.
  void AnnulerMaj();
  // Whether an update is two hours away or less (or late by less than
  // three minutes), and which; the seconds are truncated toward zero.
  // Changes nothing.
  bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genre, TypeVersion& version,
                     int32_t& secondesAvantMaj, TypeNatureDelaiAvantMaj& nature) const;
  // One check, as the idle service runs it.
  void Verifier();

  int32_t HeureMaj() const { return FHeureMaj; }
  TypeInstantCompteur TickcountProchaineMaj() const { return FTickcountProchaineMaj; }
  IServiceOrvane* Service() const { return FServiceOrvane.get(); }

 private:
  // The nature whose threshold the remaining time does not exceed, the
  // short one first; false when it exceeds both.
  static bool NatureDe(int64_t restant, TypeNatureDelaiAvantMaj& nature);

  IPtr<IAbonneClientSvcMaj> FAbonne;
  THorlogeMajProgrammee FHorloge;
  TypeProduitOrvane FProduit = POV_NONASSIGNE;
  TypeGenreApplicationOrvane FGenreApp = GAI_Indefini;
  TypeVersion FVersion;
  int32_t FHeureMaj = -1;
  IPtr<TServiceOrvaneNotificateurMajProgrammee> FServiceOrvane;
  TypeInstantCompteur FTickcountProchaineMaj = 0;
  std::array<bool, 2> FNotifieDeMajProgrammee{};
  bool FNotifierMajAnnulee = false;
};

}  // namespace orvane
