#include "foundation/services_application/services_application.h"

#include "foundation/base/exceptions.h"
#include "foundation/services_application/designation_exception.h"
#include "foundation/base/format.h"

#include <QLoggingCategory>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace orvane {

Q_LOGGING_CATEGORY(lcServicesApplication, "orvane.services.application")

namespace {

OV_TEXTE_RESSOURCE(SExceptionServiceIgnoree, "%s ignorée dans un service de la boucle principale : %s");

constexpr int kNombreListes = 6;
using TypeListe = std::vector<IPtr<IServiceOrvane>>;
using TypeListes = std::array<TypeListe, kNombreListes>;

std::unique_ptr<TypeListes> g_listes;

TypeListes& Listes() {
  if (!g_listes) {
    g_listes = std::make_unique<TypeListes>();
    TClasseFinalisable::Recenser<TServicesApplication>(cfFinalisationPrecoce);
  }
  return *g_listes;
}

int NumeroListe(TypeDeclenchementServiceOrvane declenchement, TypePrioriteServiceOrvane priorite) {
  return static_cast<int>(declenchement) * 3 + static_cast<int>(priorite);
}

// Takes the service out of the first list that holds it; the reference it
// held is handed back, so that the caller drops it once the lists are
// consistent again (a release may free the service, whose destruction may
// use the lists).
IPtr<IServiceOrvane> Extraire(IServiceOrvane* service) {
  for (TypeListe& liste : Listes()) {
    const auto position =
        std::find_if(liste.begin(), liste.end(), [service](const auto& s) { return s.get() == service; });
    if (position == liste.end()) continue;
    IPtr<IServiceOrvane> retire = std::move(*position);
    liste.erase(position);
    return retire;
  }
  return nullptr;
}

void TracerExceptionIgnoree(const Exception& e) {
  qCWarning(lcServicesApplication).noquote()
      << Format(SExceptionServiceIgnoree, {DesignationException(e), e.Message()});
}

}  // namespace

TServiceOrvaneNonReentrant::TServiceOrvaneNonReentrant(bool libererAuDernierRelachement)
    : TObjetInterfacable(libererAuDernierRelachement) {}

bool TServiceOrvaneNonReentrant::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TServicesApplication::Ajouter(IServiceOrvane* service, TypeDeclenchementServiceOrvane declenchement,
                                   TypePrioriteServiceOrvane priorite, bool activer) {
  if (!service) return false;
  IPtr<IServiceOrvane> garde(service);
  const bool nouveau = !Extraire(service);
  Listes()[NumeroListe(declenchement, priorite)].push_back(garde);
  if (activer) service->SetActif(true);
  return nouveau;
}

bool TServicesApplication::Enlever(IServiceOrvane* service) {
  if (!service) return false;
  return static_cast<bool>(Extraire(service));
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceOrvane declenchement) {
  bool resultat = true;
  for (TypePrioriteServiceOrvane priorite : {psiEnPremier, psiIndifferent, psiEnDernier}) {
    // The copy holds its own references: a service removed meanwhile lives
    // until the copy goes.
    const TypeListe& liste = Listes()[NumeroListe(declenchement, priorite)];
    const QVarLengthArray<IPtr<IServiceOrvane>, 16> copie(liste.begin(), liste.end());
    for (const IPtr<IServiceOrvane>& service : copie) {
      if (!service->GetActif() || !service->Entrer()) continue;
      struct Sortie {
        IServiceOrvane* service;
        ~Sortie() noexcept(false) { service->Sortir(); }
      } sortie{service.get()};
      try {
        resultat = service->Traiter() && resultat;
      } catch (const Exception& e) {
        TracerExceptionIgnoree(e);
      }
    }
  }
  return resultat;
}

void TServicesApplication::Arreter() {
  for (int numero = 0; numero < kNombreListes; ++numero) {
    const TypeListe copie = Listes()[numero];
    for (const IPtr<IServiceOrvane>& service : copie) service->SetActif(false);
    // The references go after the list is empty.
    TypeListe retires;
    retires.swap(Listes()[numero]);
  }
}

void TServicesApplication::Finaliser() {
  // Taken out first: the services released here may use the lists again.
  std::unique_ptr<TypeListes> listes = std::move(g_listes);
  listes.reset();
}

}  // namespace orvane
