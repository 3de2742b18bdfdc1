/*
 * Converts a local wall-clock hour into a tick-count deadline, then polls that deadline at idle to
 * announce the coming update or its cancellation. SetProchaineMaj computes the deadline once;
 * Verifier, reached through the idle service's Traiter, compares it with the current tick count.
 * MajProgrammee makes the same comparison without touching the notice flags. Cancelling merely
 * raises a flag that Verifier later consumes, so the subscriber is called from Verifier and not
 * from the setters.
 */
#include "update/notificateur_maj_programmee.h"

#include <cmath>
#include <ctime>

namespace orvane {

namespace {

// Milliseconds from 1601-01-01 to 1970-01-01, both UTC.
constexpr int64_t kEcart1601A1970 = INT64_C(11644473600000);

// The result indexes FNotifieDeMajProgrammee, which has two slots, so the natures must keep the
// values 0 and 1.
size_t Indice(TypeNatureDelaiAvantMaj nature) { return static_cast<size_t>(nature); }

// The calendar time of that day (tm as localtime_r gave it, plus jours) at the hour.
std::time_t HeureDuJour(std::tm jour, int32_t jours, int32_t heureMinutes) {
  jour.tm_mday += jours;
  jour.tm_hour = heureMinutes / 60;
  jour.tm_min = heureMinutes % 60;
  jour.tm_sec = 0;
  // With -1, mktime works out daylight saving for the target date; keeping today's flag could
  // shift the hour by one across a change. It also normalises an overflowing day, such as 32
  // January to 1 February.
  jour.tm_isdst = -1;
  return std::mktime(&jour);
}

}  // namespace

TypeInstantSysteme ProchaineHeureLocale(TypeInstantSysteme maintenant, int32_t heureMinutes) {
  const auto secondes =
      static_cast<std::time_t>(std::floor(static_cast<double>(maintenant - kEcart1601A1970) / 1000.0));
  std::tm jour{};
  localtime_r(&secondes, &jour);
  TypeInstantSysteme cible =
      static_cast<TypeInstantSysteme>(HeureDuJour(jour, 0, heureMinutes)) * 1000 + kEcart1601A1970;
  // At 03:00:00.000 exactly, hour 180 already means tomorrow. Tomorrow is rebuilt from the
  // calendar because a local day can last 23 or 25 hours.
  if (maintenant >= cible)
    cible = static_cast<TypeInstantSysteme>(HeureDuJour(jour, 1, heureMinutes)) * 1000 + kEcart1601A1970;
  return cible;
}

TServiceOrvaneNotificateurMajProgrammee::TServiceOrvaneNotificateurMajProgrammee(
    TNotificateurMajProgrammee* notificateur)
    : FNotificateur(notificateur) {}

bool TServiceOrvaneNotificateurMajProgrammee::Traiter() {
  if (FNotificateur) FNotificateur->Verifier();
  return true;
}

TNotificateurMajProgrammee::TNotificateurMajProgrammee(IAbonneClientSvcMaj* abonne, THorlogeMajProgrammee horloge)
    : FAbonne(abonne), FHorloge(std::move(horloge)) {
  FServiceOrvane = Creer<TServiceOrvaneNotificateurMajProgrammee>(this);
  TServicesApplication::Ajouter(FServiceOrvane.get(), dsiIdle, psiIndifferent, true);
}

TNotificateurMajProgrammee::~TNotificateurMajProgrammee() {
  FServiceOrvane->SetActif(false);
  // The service holds a raw pointer back to this object; clearing it makes Traiter harmless if the
  // service outlives the notifier.
  FServiceOrvane->Oublier();
  TServicesApplication::Enlever(FServiceOrvane.get());
}

void TNotificateurMajProgrammee::SetProchaineMaj(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                                                 const TypeVersion& version, int32_t heureMaj) {
  FVersion = version;
  if (heureMaj == FHeureMaj) return;
  // Must come before the new hour is stored, since it resets FHeureMaj to -1. It also clears the
  // given notices, so both can be given again for the new deadline.
  AnnulerMaj();
  FProduit = produit;
  FGenreApp = genre;
  FHeureMaj = heureMaj;
  const TypeInstantSysteme maintenant = FHorloge.InstantSysteme();
  const TypeInstantCompteur compteur = FHorloge.Compteur();
  // Scheduling 03:00 at 01:00 adds 7200000 ms to the tick count. The system clock is not read
  // again afterwards.
  FTickcountProchaineMaj = compteur + (ProchaineHeureLocale(maintenant, heureMaj) - maintenant);
}

void TNotificateurMajProgrammee::AnnulerMaj() {
  FHeureMaj = -1;
  for (bool& notifie : FNotifieDeMajProgrammee) {
    if (!notifie) continue;
    notifie = false;
    FNotifierMajAnnulee = true;
  }
}

bool TNotificateurMajProgrammee::NatureDe(int64_t restant, TypeNatureDelaiAvantMaj& nature) {
  // Tested first because a short delay is also below the long threshold: 200000 ms gives the short
  // notice. A negative, overdue delay lands here too.
  if (restant <= kDelaiCourtAvantMaj) {
    nature = TypeNatureDelaiAvantMaj::ndmDelaiCourt;
    return true;
  }
  if (restant <= kDelaiLongAvantMaj) {
    nature = TypeNatureDelaiAvantMaj::ndmDelaiLong;
    return true;
  }
  return false;
}

void TNotificateurMajProgrammee::Verifier() {
  if (FHeureMaj != -1) {
    const int64_t restant = FTickcountProchaineMaj - FHorloge.Compteur();
    TypeNatureDelaiAvantMaj nature{};
    if (restant <= -kRetardMaxMajProgrammee) {
      // The flag this may raise is consumed at the end of the same check.
      AnnulerMaj();
    } else if (NatureDe(restant, nature) && !FNotifieDeMajProgrammee[Indice(nature)]) {
      FNotifieDeMajProgrammee[Indice(nature)] = true;
      // A fresh notice replaces a pending cancellation, so rescheduling within a notice period
      // sends the new notice alone.
      FNotifierMajAnnulee = false;
      if (FAbonne)
        FAbonne->SurMajProgrammee(FProduit, FGenreApp, FVersion, static_cast<int32_t>(restant / 1000), nature);
    }
  }
  if (FNotifierMajAnnulee) {
    FNotifierMajAnnulee = false;
    if (FAbonne) FAbonne->SurMajAnnulee();
  }
}

bool TNotificateurMajProgrammee::MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genre,
                                               TypeVersion& version, int32_t& secondesAvantMaj,
                                               TypeNatureDelaiAvantMaj& nature) const {
  if (FHeureMaj == -1) return false;
  const int64_t restant = FTickcountProchaineMaj - FHorloge.Compteur();
  if (restant <= -kRetardMaxMajProgrammee || !NatureDe(restant, nature)) return false;
  produit = FProduit;
  genre = FGenreApp;
  version = FVersion;
  secondesAvantMaj = static_cast<int32_t>(restant / 1000);
  return true;
}

}  // namespace orvane
