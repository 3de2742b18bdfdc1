// Discovery answers come from anyone on the local network. The bytes are
// read twice: as a datagram (which must decode to its own tail exactly when
// its magic and checksum hold), and as the payload of an answer given a good
// checksum, so that the description reader sees arbitrary XML. A description
// read whole is written again and must read back with the same values.
#include "communication/canaux/envoi_host.h"
#include "communication/canaux/trames_messages.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Verifier(bool condition) {
  if (!condition) std::abort();
}

void LireDescription(const QByteArray& charge) {
  orvane::TEnvoiHostServeur hote;
  if (!hote.Deserialiser(charge)) return;
  orvane::TEnvoiHostServeur relu;
  Verifier(relu.Deserialiser(hote.Serialiser()));
  Verifier(relu.FGenreProduit == hote.FGenreProduit && relu.FGenreApplication == hote.FGenreApplication &&
           relu.FVersion == hote.FVersion && relu.FPaysDeDistribution == hote.FPaysDeDistribution &&
           relu.FPortTCP == hote.FPortTCP && relu.FIdentServeurDonnees == hote.FIdentServeurDonnees &&
           relu.FEstUneBaseClient == hote.FEstUneBaseClient && relu.FUrlsEspaces.size() == hote.FUrlsEspaces.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const QByteArray charge = DecoderDatagrammeUDP(octets);
  const bool valide = octets.size() > kTailleEnteteReponseUDP &&
                      qFromLittleEndian<quint64>(octets.constData()) == MagieMessage(kGenreDatagrammeDecouverte) &&
                      qFromLittleEndian<quint32>(octets.constData() + 8) ==
                          SommeControleReponseUDP(octets.sliced(kTailleEnteteReponseUDP));
  Verifier(valide ? charge == octets.sliced(kTailleEnteteReponseUDP) : charge.isEmpty());
  if (valide) LireDescription(charge);

  QByteArray reponse(kTailleEnteteReponseUDP, '\0');
  qToLittleEndian<quint64>(MagieMessage(kGenreDatagrammeDecouverte), reponse.data());
  qToLittleEndian<quint32>(SommeControleReponseUDP(octets), reponse.data() + 8);
  reponse += octets;
  const QByteArray tete = DecoderDatagrammeUDP(reponse);
  Verifier(tete == octets);
  if (!tete.isEmpty()) LireDescription(tete);
  return 0;
}
