/*
 * Holds the description of one service as a GUID, a name, an options integer and an owned list of
 * methods, and moves it to and from a formatter. Each written form passes its format on to the
 * methods, so the whole tree is written in one form. The two reading paths differ only in their
 * header fields and share LireMethodes, which checks the count before it touches the list. Every
 * removal of methods goes through SetNombreMethodes, since the list holds raw pointers that must
 * be freed by hand.
 */
#include "serialisation/services_invocables/info_service.h"

#include "foundation/base/exceptions.h"
#include "foundation/text/comparaisons.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/elements_trace.h"

#include <algorithm>
#include <atomic>

namespace orvane {

namespace {

// What the version-1 form gives a service read from it.
constexpr int32_t AutorisationsServiceV1 = 256;

// Relaxed access is enough because the limit is a lone number: no other data is published through
// it.
std::atomic<int32_t> g_nombreMaxMethodes{TInfoServiceInvocable::NombreMaxMethodesParDefaut};

}  // namespace

void TInfoServiceInvocable::SetNombreMaxMethodes(int32_t nombre) {
  g_nombreMaxMethodes.store(nombre, std::memory_order_relaxed);
}

int32_t TInfoServiceInvocable::NombreMaxMethodes() { return g_nombreMaxMethodes.load(std::memory_order_relaxed); }

TInfoServiceInvocable::TInfoServiceInvocable() : TObjetInterfacable(true) {}

TInfoServiceInvocable::~TInfoServiceInvocable() { SetNombreMethodes(0); }

bool TInfoServiceInvocable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInfoServiceInvocable, IFSTout, IFSSerialisationGeneriqueV1, IFSPourTrace>(this, iid,
                                                                                                       objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TInfoMethodeServiceInvocable* TInfoServiceInvocable::GetMethodeParNom(const QString& nom) {
  for (TInfoMethodeServiceInvocable* m : methodes_) {
    int32_t r = 0;
    // A false return means that the names are equal; the ordering left in r is not used.
    if (!ComparerChainesSansCasse(m->Nom(), nom, r)) return m;
  }
  return nullptr;
}

void TInfoServiceInvocable::SetNombreMethodes(int32_t nombre) {
  // A negative count is treated as 0, so it empties the list.
  const auto n = static_cast<size_t>(std::max(nombre, 0));
  while (methodes_.size() > n) {
    TInfoMethodeServiceInvocable* m = methodes_.back();
    // Taken off the list before it is freed, so the list never holds a dangling pointer. Going
    // from 5 methods to 3 frees index 4, then index 3.
    methodes_.pop_back();
    m->Free();
  }
  // With the room reserved first, push_back cannot fail on a reallocation and lose the method just
  // created.
  methodes_.reserve(n);
  while (methodes_.size() < n) methodes_.push_back(Creer<TInfoMethodeServiceInvocable>());
}

bool TInfoServiceInvocable::EstSansSortie(bool strict) {
  for (const TInfoMethodeServiceInvocable* m : methodes_) {
    for (int32_t i = 0; i < m->NbParametres(); ++i) {
      const TInfoParametreServiceInvocable* p = m->GetParametre(i);
      // An in-out parameter gives false with strict and is passed over without it; an out-only
      // parameter gives false either way.
      if (p->AMode(TypeModeParametre::mpSortant) && (strict || !p->AMode(TypeModeParametre::mpEntrant))) return false;
    }
  }
  return true;
}

void TInfoServiceInvocable::LireMethodes(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = formateur->LireEntier();
  VerifierNombreLuService(formateur, nombre);
  if (nombre > NombreMaxMethodes()) throw EReadError(SFluxErreurLecture);
  // Reached only once the count is accepted: a refused count leaves the previous methods in place.
  SetNombreMethodes(0);
  for (int32_t i = 0; i < nombre; ++i) {
    // Added to the list before it is read, so that a method whose reading throws is still owned
    // and freed with the others.
    methodes_.push_back(Creer<TInfoMethodeServiceInvocable>());
    DeserialiserAvecFormat(format, methodes_.back(), formateur);
  }
}

void TInfoServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireGUID(guidService_);
  formateur->EcrireChaine(nomService_);
  formateur->EcrireEntier(autorisationsSpeciales_);
  formateur->EcrireEntier(GetNombreMethodes());
  for (TInfoMethodeServiceInvocable* m : methodes_) SerialiserAvecFormat(format, m, formateur);
}

void TInfoServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  guidService_ = formateur->LireGUID();
  nomService_ = formateur->LireChaine();
  autorisationsSpeciales_ = formateur->LireEntier();
  LireMethodes(formateur, format);
}

void TInfoServiceInvocable::SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireGUID(guidService_);
  formateur->EcrireChaine(nomService_);
  formateur->EcrireEntier(GetNombreMethodes());
  for (TInfoMethodeServiceInvocable* m : methodes_) SerialiserAvecFormat(format, m, formateur);
}

void TInfoServiceInvocable::DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  guidService_ = formateur->LireGUID();
  nomService_ = formateur->LireChaine();
  // The stream carries no value for this field; without the assignment, an object read a second
  // time would keep its earlier options.
  autorisationsSpeciales_ = AutorisationsServiceV1;
  LireMethodes(formateur, format);
}

void TInfoServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->OuvrirElementEcriture(QStringLiteral("GuidService"));
  formateur->EcrireGUID(guidService_);
  formateur->FermerElementEcriture();
  EcrireElementChaine(formateur, "NomService", nomService_);
  EcrireElementEntier(formateur, "AutorisationsSpeciales", autorisationsSpeciales_);
  // Opened even when there are no methods, which then gives an empty element.
  formateur->OuvrirElementEcriture(QStringLiteral("Methodes"));
  for (TInfoMethodeServiceInvocable* m : methodes_) {
    formateur->OuvrirElementEcriture(QStringLiteral("Methode"));
    SerialiserAvecFormat(format, m, formateur);
    formateur->FermerElementEcriture();
  }
  formateur->FermerElementEcriture();
}

}  // namespace orvane
