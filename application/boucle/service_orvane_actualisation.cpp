/*
 * Refreshes registered objects from the idle passes of the main loop. Traiter decides by the tick
 * source whether the period has run out and then calls Actualiser, which walks copies of the two
 * lists through ActualiserListe. FActif is read during the walk and can cut it short, and the last
 * trace is kept from one refresh to the next so that a repeated failure does not fill the log.
 */
#include "application/boucle/service_orvane_actualisation.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_application/designation_exception.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>

namespace orvane {

Q_LOGGING_CATEGORY(lcActualisation, "orvane.application.actualisation")

namespace {

OV_TEXTE_RESSOURCE(SExceptionActualisationIgnoree, "%s ignorée pendant une actualisation : %s");

std::atomic<TTestListeDerouleeOuverte> g_testListeDeroulee{nullptr};

std::vector<IPtr<IActualisable>>& Liste(std::vector<IPtr<IActualisable>>& periodiques,
                                        std::vector<IPtr<IActualisable>>& simples, bool periodique) {
  return periodique ? periodiques : simples;
}

}  // namespace

TServiceOrvaneActualisation::TServiceOrvaneActualisation(int32_t periodeSecondes, TSourceCompteur source)
    : TObjetInterfacable(true), FPeriode(periodeSecondes * 1000), FSource(std::move(source)) {
  TServicesApplication::Ajouter(this, dsiIdle, psiIndifferent, false);
}

TServiceOrvaneActualisation::~TServiceOrvaneActualisation() { Nettoyer(); }

bool TServiceOrvaneActualisation::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TServiceOrvaneActualisation::SetActif(bool actif) {
  // Setting the same value keeps the planned tick, so activating twice brings no early refresh.
  if (actif == FActif) return;
  FActif = actif;
  FProchaineActualisation = 0;
}

bool TServiceOrvaneActualisation::Traiter() {
  const TypeInstantCompteur maintenant = FSource();
  if (FProchaineActualisation == 0 || maintenant >= FProchaineActualisation) {
    // Planned before the refresh, so an exception that comes out brings no retry at the very next
    // pass. With a period of 10 s (10000), a pass at tick 50000 plans 60000; if the next one comes
    // at 60300, it refreshes and plans 70300.
    FProchaineActualisation = maintenant + FPeriode;
    Actualiser(true);
  }
  return true;
}

void TServiceOrvaneActualisation::AjouterActualisable(IActualisable* objet, bool periodique) {
  std::vector<IPtr<IActualisable>>& liste = Liste(FPeriodiques, FSimples, periodique);
  if (std::find(liste.begin(), liste.end(), IPtr<IActualisable>(objet)) == liste.end()) liste.emplace_back(objet);
}

void TServiceOrvaneActualisation::EnleverActualisable(IActualisable* objet, bool periodique) {
  std::vector<IPtr<IActualisable>>& liste = Liste(FPeriodiques, FSimples, periodique);
  const auto position = std::find(liste.begin(), liste.end(), IPtr<IActualisable>(objet));
  if (position == liste.end()) return;
  // The reference goes once the list is consistent again.
  const IPtr<IActualisable> retire = std::move(*position);
  liste.erase(position);
}

void TServiceOrvaneActualisation::ActualiserListe(const std::vector<IPtr<IActualisable>>& liste) {
  for (const IPtr<IActualisable>& objet : liste) {
    // Asked for each object, since a refresh may deactivate the service; the remaining objects are
    // then skipped.
    if (!FActif) continue;
    try {
      objet->Actualiser();
    } catch (const EAbort&) {
      // Ends this list only and does not count as an exception: after the periodic list, the plain
      // one is still walked.
      return;
    } catch (const Exception& e) {
      FExceptionPendantActualisation = true;
      const QString trace = Format(SExceptionActualisationIgnoree, {DesignationException(e), e.Message()});
      // The same failure at every object and every period is named once.
      if (trace == FDerniereTrace) continue;
      FDerniereTrace = trace;
      qCWarning(lcActualisation).noquote() << trace;
    }
  }
}

void TServiceOrvaneActualisation::Actualiser(bool periodique) {
  // Loaded once, so the pointer checked is the one called. A periodic refresh dropped here waits a
  // whole period, as Traiter has already moved the tick.
  if (const TTestListeDerouleeOuverte test = g_testListeDeroulee.load(); test && test()) return;
  FExceptionPendantActualisation = false;
  // Copies: an object may leave or join a list while it is refreshed.
  if (periodique && (!PeriodiquesPermis || PeriodiquesPermis()))
    ActualiserListe(std::vector<IPtr<IActualisable>>(FPeriodiques));
  ActualiserListe(std::vector<IPtr<IActualisable>>(FSimples));
  if (!FExceptionPendantActualisation) FDerniereTrace.clear();
}

void TServiceOrvaneActualisation::Nettoyer() {
  // These locals release the objects at the end of the method, when the lists are already empty
  // and the service is out: an object that goes then and calls EnleverActualisable finds nothing
  // to remove.
  std::vector<IPtr<IActualisable>> periodiques, simples;
  periodiques.swap(FPeriodiques);
  simples.swap(FSimples);
  SetActif(false);
  TServicesApplication::Enlever(this);
}

void TServiceOrvaneActualisation::Liberer() {
  // Held until the end: taking the service out of the main-loop services
  // may drop what was its last reference.
  IPtr<IServiceOrvane> garde(this);
  Nettoyer();
  TObjetInterfacable::Liberer();
}

TTestListeDerouleeOuverte TServiceOrvaneActualisation::DefinirTestListeDerouleeOuverte(TTestListeDerouleeOuverte test) {
  return g_testListeDeroulee.exchange(test);
}

}  // namespace orvane
