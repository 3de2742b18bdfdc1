// An interlocutor takes whatever a peer's channel delivers: any flag word,
// number and body. Each input builds a small world (an interlocutor with a
// neighbour of the process and a peer reached through a channel that keeps
// nothing), hands it one message from the peer, and checks that the world
// holds: every route leads to a connected interlocutor, the peer never gets
// more images than the cap, and disconnecting frees everything (the leak
// check sees any interlocutor left holding itself). A body that decodes is
// written again to the same bytes.
// Input: the flag word and the number (little-endian), then the body.
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace orvane::fuzz {
namespace {

void Verifier(bool condition) {
  if (!condition) std::abort();
}

constexpr TGUID kPair = TGUID::Parse("{5D41402A-BC4B-4A76-B971-9D911017C592}");

// A channel end that drops what it is handed.
class TPuits : public TObjetInterfacable, public IIntermediaire {
 public:
  TPuits() : TObjetInterfacable(true) {}
  QString GetDescription() override { return u"puits"_qs; }
  void TransmettreMessage(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t, QByteArray) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IIntermediaire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The peer's first declaration: itself, reached through the channel.
QByteArray DeclarationDuPair() {
  TypeInfoInterlocuteurConnectePortable p;
  p.Identifiant = kPair;
  p.IdCible = kPair;
  p.IdInterlocuteurOrig = kPair;
  TypeInfoEtapeItineraire etape;
  etape.Nom = u"pair"_qs;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = kPair;
  p.InfoItineraire = {etape};
  TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
  info.IdInterlocuteurDeclarant = kPair;
  info.Interlocuteurs = {p};
  return EcrireInfoRoutage(info);
}

// Decoding the body as each fixed kind; what decodes is written back identically.
void VerifierCodecs(const QByteArray& corps) {
  try {
    const TypeCorpsRequete r = LireCorpsRequete(corps);
    Verifier(EcrireCorpsRequete(r.GuidService, r.IndiceMethode, r.Parametres, r.DonneesAnnexes) == corps);
  } catch (const Exception&) {
  }
  try {
    const TypeCorpsReponse r = LireCorpsReponse(corps);
    Verifier(EcrireCorpsReponse(r.Erreur, r.Donnees) == corps);
  } catch (const Exception&) {
  }
  try {
    const TypeCorpsDonneesIntermediaire d = LireCorpsDonneesIntermediaire(corps);
    Verifier(EcrireCorpsDonneesIntermediaire(d.IdRelais, d.Donnees) == corps);
  } catch (const Exception&) {
  }
  try {
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant info = LireInfoRoutage(corps);
    const QByteArray ecrit = EcrireInfoRoutage(info);
    Verifier(EcrireInfoRoutage(LireInfoRoutage(ecrit)) == ecrit);
  } catch (const Exception&) {
  }
}

void VerifierRoutes(TInterlocuteur* i) {
  for (const TGUID& cle : i->OrdreRoutes()) {
    const TypeInfoRoutageInterlocuteur* route = i->Route(cle);
    Verifier(route && route->Cible && route->Cible->GetConnecte());
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static const bool pret = [] {
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosInterlocuteur();
    TLimitesMessagesInterlocuteur limites;
    limites.EntreesParDeclaration = 64;
    limites.EtapesParItineraire = 16;
    limites.ImagesParConnexion = 8;
    TLimitesMessagesInterlocuteur::Definir(limites);
    return true;
  }();
  (void)pret;
  if (size < 8) return 0;
  const int32_t autorisations = qFromLittleEndian<int32_t>(data);
  const int32_t numero = qFromLittleEndian<int32_t>(data + 4);
  const QByteArray corps(reinterpret_cast<const char*>(data + 8), static_cast<qsizetype>(size - 8));
  VerifierCodecs(corps);

  // A flag bit that no message names chooses whether the receiver's isolation is active.
  constexpr int32_t kBitIsolation = 0x20;
  const IPtr<TInterlocuteur> r(
      Creer<TInterlocuteur>(kFonctionAucune, nullptr, TDocumentDom(), (autorisations & kBitIsolation) != 0));
  const IPtr<TInterlocuteur> voisin(Creer<TInterlocuteur>(1, nullptr, TDocumentDom(), false));
  const IPtr<TPuits> puits(Creer<TPuits>());
  ConnecterInterlocuteurs(r.get(), voisin.get());
  r->TransmettreMessage(puits.get(), kPair, GuidAdresseRoutage, 0, AutorisationsDeclaration, DeclarationDuPair());
  Verifier(r->Route(kPair) != nullptr);

  try {
    r->TransmettreMessage(puits.get(), kPair, r->GetIdentifiant(), numero, autorisations, corps);
  } catch (const std::exception&) {
    // Refusals of malformed or unserved messages go back to the channel.
  }
  VerifierRoutes(r.get());
  VerifierRoutes(voisin.get());
  int32_t images = 0;
  for (const IPtr<IInterlocuteur>& i : r->GetInterlocuteursConnectes()) images += i->GetEstImage() ? 1 : 0;
  Verifier(images <= TLimitesMessagesInterlocuteur::Courantes().ImagesParConnexion);

  r->SetConnecte(false);
  voisin->SetConnecte(false);
  Verifier(r->GetInterlocuteursConnectes().empty() && voisin->GetInterlocuteursConnectes().empty());
  return 0;
}
