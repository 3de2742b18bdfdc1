// An intermediary takes whatever its channel delivers. Each input builds a
// channel's intermediary over a connector that keeps what it is asked,
// serving a real interlocutor, and hands it one received message; then the
// channel closes and the interlocutor disconnects (the leak check sees any
// object left holding itself). Afterwards: either the intermediary is still
// attached and asked for nothing, or the channel was closed once, with the
// text of the fault: one of the intermediary's own when the message never
// reached the interlocutor.
// Input: a mode byte (bit 0: protocol 3 instead of 14; bit 1: a connection
// secret is set; bit 2: the rest is a flag word, a number and a clear text
// that the target enciphers into a well-formed envelope, else the rest is
// received as it stands), then the rest.
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "testing/connecteur_service_essai.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace orvane::fuzz {
namespace {

void Verifier(bool condition) {
  if (!condition) std::abort();
}

constexpr TCanal kCanal = 5;
const QByteArray kSecret = QByteArrayLiteral("secret du banc d'essai");

class TInterlocuteurCompte : public TInterlocuteur {
 public:
  TInterlocuteurCompte() : TInterlocuteur(1024, nullptr, TDocumentDom(), false) {}
  int recus = 0;
  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override {
    ++recus;
    TInterlocuteur::TransmettreMessage(emetteur, source, cible, numero, autorisations, std::move(corps));
  }
};

// A well-formed envelope around the clear text.
QByteArray Envelopper(bool protocole3, bool secret, const QByteArray& reste) {
  if (reste.size() < 8) return reste;
  int32_t autorisations = qFromLittleEndian<int32_t>(reste.constData());
  const int32_t numero = qFromLittleEndian<int32_t>(reste.constData() + 4);
  const QByteArray clair = reste.mid(8);
  const bool cleFixe = protocole3 || (autorisations & AutorisationChiffrementCleFixe) || !secret;
  if (!protocole3 && cleFixe) autorisations |= AutorisationChiffrementCleFixe;
  const IPtr<IChiffreur> chiffreur =
      cleFixe ? CreerChiffreurAES(CleLienParDefautDuProtocole()) : CreerChiffreurAESDepuisSecret(kSecret);
  const QByteArray chiffre = chiffreur->Chiffrer(clair);
  QByteArray e(protocole3 ? kTailleEnteteEnveloppe3 : kTailleEnteteEnveloppe14, '\0');
  qToLittleEndian<uint32_t>(protocole3 ? 3 : 14, e.data());
  qToLittleEndian<int32_t>(autorisations, e.data() + 4);
  qToLittleEndian<int32_t>(numero, e.data() + 8);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(chiffre.size()), e.data() + 12);
  if (protocole3) e[16] = static_cast<char>(numero & 1);
  return e + chiffre;
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  if (size < 1 || size > 65536) return 0;
  const uint8_t mode = data[0];
  const bool protocole3 = mode & 1;
  const bool secret = mode & 2;
  const QByteArray reste(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

  IPtr<test::TConnecteurServiceEssai> connecteur(
      Creer<test::TConnecteurServiceEssai>(protocole3 ? kProtocoleServiceMiseAJour : kProtocoleServeursDonnees));
  IPtr<TInterlocuteurCompte> interlocuteur(Creer<TInterlocuteurCompte>());
  IPtr<IIntermediaireCommunication> intermediaire(
      Creer<TIntermediaireServiceCommunication>(interlocuteur.get(), connecteur.get(), kCanal, u"fuzz"_qs));
  auto* i = static_cast<TIntermediaireServiceCommunication*>(intermediaire.get());
  if (secret) intermediaire->DefinirCleChiffrement(kSecret);

  QByteArray octets = (mode & 4) ? Envelopper(protocole3, secret, reste) : reste;
  connecteur->Evenements()->TraiterReceptionDonnees(kCanal, octets);
  Verifier(octets.isEmpty());
  if (connecteur->fermetures.empty()) {
    Verifier(!i->EstDetache());
  } else {
    Verifier(connecteur->fermetures.size() == 1 && i->EstDetache());
    const QString& raison = connecteur->fermetures[0].raison;
    Verifier(!raison.isEmpty());
    if (interlocuteur->recus == 0)
      Verifier(raison == SDonneesRecuesFormatIncorrect.Charger() || raison == SCleChiffrementNonDefinie.Charger() ||
               raison == SEchecOperationChiffrement.Charger());
  }
  connecteur->Evenements()->TraiterFermetureCanal(kCanal);
  intermediaire = nullptr;
  interlocuteur->SetConnecte(false);
  return 0;
}
