// The frame parser takes whatever a peer sends, cut wherever the transport
// cuts it. Arbitrary bytes are parsed once whole and once fed in arbitrary
// slices, as a channel's reads bring them: both must give the same payloads,
// the same verdict on a bad header and the same bytes left over; every
// payload framed again must give back the bytes it was taken from; and the
// next read size must cover what an incomplete frame still misses.
// Input: one byte seeding the slice lengths, one byte choosing the payload
// cap, then the stream.
#include "communication/canaux/trames_messages.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace orvane::fuzz {
namespace {

struct Analyse {
  QList<QByteArray> charges;
  QByteArray restant;
  bool incorrecte = false;
};

void Verifier(bool condition) {
  if (!condition) std::abort();
}

// Takes every whole frame off recus, checking each step's promises.
void Extraire(QByteArray& recus, uint32_t tailleMax, Analyse& a) {
  uint32_t prochaineLecture = 777;
  QByteArray charge;
  for (;;) {
    const QByteArray avant = recus;
    const uint32_t lectureAvant = prochaineLecture;
    if (ExtraireMessage(recus, prochaineLecture, charge, a.incorrecte, tailleMax)) {
      Verifier(prochaineLecture == kTailleLectureMessage);
      QByteArray trame = charge;
      EncapsulerMessage(trame);
      Verifier(avant.startsWith(trame) && avant.mid(trame.size()) == recus);
      a.charges.append(charge);
      continue;
    }
    Verifier(charge.isEmpty() && recus == avant);
    if (!a.incorrecte && recus.size() < kTailleEnteteMessage) Verifier(prochaineLecture == lectureAvant);
    if (!a.incorrecte && recus.size() >= kTailleEnteteMessage) {
      const int64_t annonce = qFromLittleEndian<qint64>(recus.constData() + 8) / kMultiplicateurLongueurMessage;
      const int64_t manquants = annonce + kTailleEnteteMessage - recus.size();
      Verifier(annonce <= tailleMax && manquants > 0 && prochaineLecture >= manquants &&
               prochaineLecture - manquants < kTailleLectureMessage && prochaineLecture % kTailleLectureMessage == 0);
    }
    return;
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  if (size < 2) return 0;
  uint32_t graine = data[0] | 1u;
  // Small caps too, so that the refusal beyond the cap is reached.
  const uint32_t tailleMax = data[1] < 128 ? data[1] * 97u : kTailleMaxMessageParDefaut;
  const QByteArray flux(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));

  Analyse entier;
  QByteArray tout = flux;
  Extraire(tout, tailleMax, entier);
  entier.restant = tout;

  Analyse tranches;
  QByteArray recus;
  qsizetype position = 0;
  while (position < flux.size() && !tranches.incorrecte) {
    graine = graine * 1103515245u + 12345u;
    const qsizetype longueur = 1 + (graine >> 16) % 40;
    recus += flux.mid(position, longueur);
    position += longueur;
    Extraire(recus, tailleMax, tranches);
  }
  Verifier(tranches.charges == entier.charges);
  Verifier(tranches.incorrecte == entier.incorrecte);
  if (entier.incorrecte) {
    Verifier(entier.restant.startsWith(recus));
  } else {
    Verifier(recus == entier.restant);
  }
  return 0;
}
