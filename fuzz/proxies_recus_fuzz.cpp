// The answer of a peer's proxy-management service is peer input: arbitrary
// bytes are read as the result of RecupererProxies, and what passes the
// checks is installed in a list of proxies and a multicast manager, as a
// connection would. Any input gives installed proxies or raises an
// orvane::Exception; it never crashes or leaks.
#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orvane::fuzz {
namespace {

// Answers every call with the same bytes.
class TInvocateurReponse : public TObjetInterfacable, public IInvocateurService {
 public:
  explicit TInvocateurReponse(QByteArray reponse) : TObjetInterfacable(true), reponse_(std::move(reponse)) {}
  int32_t GetTypeDeClient() override { return 128; }
  bool GetIndicateurCreation() override { return false; }
  IPtr<IInterface> GetContexteSerialisation() override { return nullptr; }
  void Invoquer(QByteArray& resultat, const TGUID&, int32_t, QByteArray&, int32_t, bool sensUnique) override {
    resultat = sensUnique ? QByteArray() : reponse_;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInvocateurService>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QByteArray reponse_;
};

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  orvane::DeclarerMetaInfosObjetsSerialisables();
  orvane::DeclarerMetaInfosFormats();
  orvane::DeclarerMetaInfosProxiesServicesInvocables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TListeProxiesServicesInvocables liste;
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  IPtr<IInvocateurService> invocateur(Creer<fuzz::TInvocateurReponse>(octets));
  try {
    IPtr<IGestionDonneesAnnexes> gestion;
    RecupererProxiesDistants(&liste, invocateur.get(), &gestionnaire, nullptr, gestion);
  } catch (const Exception&) {
  }
  // The proxies installed hold the invoker; the list and the manager drop them.
  gestionnaire.ViderListeProxies();
  liste.Vider();
  return 0;
}
