/*
 * Scrambles byte strings and texts with a seeded keystream, and reverses, compares and reads back
 * the stored values. Brouiller lays out seed, data and padding and runs AppliquerFlux over all but
 * the seed; Debrouiller runs the same XOR again and then checks the padding. The text functions
 * sit on top of these two and convert to and from UTF-8. The older format shares the keystream but
 * has no padding, so it ends at a zero unit instead.
 */
#include "foundation/crypto/brouillage.h"

#include "foundation/text/chaines.h"
#include "foundation/text/normalisation.h"

#include <QRandomGenerator>

#include <openssl/crypto.h>

#include <array>
#include <cstring>

namespace orvane {

namespace {

constexpr int kTailleTable = 146;

// The keystream generator: four mixing words, two counters and a table of
// 146 words drawn from the mixing.
class FluxCle {
 public:
  FluxCle(const uint8_t* cle, int32_t longueur) {
    for (int32_t i = 0; i < longueur; ++i) {
      const uint16_t k = cle[i];
      // The call to F runs before the assignment, so the value F leaves in its first argument is
      // replaced by the key byte plus F's result, while its changes to the other two words stay.
      // The order of these four lines is part of the stored format: changing it makes existing
      // values unreadable.
      s0_ = static_cast<uint16_t>(k + F(s0_, s1_, s2_));
      s3_ = static_cast<uint16_t>(k + F(s0_, s4_, s2_));
      s1_ = static_cast<uint16_t>(k + F(s3_, s1_, s2_));
      s4_ = static_cast<uint16_t>(k + F(s3_, s4_, s2_));
    }
    for (uint16_t& t : table_) t = F(s0_, s1_, s2_);
  }
  ~FluxCle() { OPENSSL_cleanse(table_.data(), sizeof table_); }
  FluxCle(const FluxCle&) = delete;
  FluxCle& operator=(const FluxCle&) = delete;

  uint16_t Suivant() {
    // The second mixing group picks a slot from 0 to 145, and the first group refills it after its
    // word is taken. Each call advances both groups, so words must be drawn strictly in sequence.
    const int i = F(s3_, s4_, s5_) % kTailleTable;
    const uint16_t sortie = table_[static_cast<size_t>(i)];
    table_[static_cast<size_t>(i)] = F(s0_, s1_, s2_);
    return sortie;
  }

 private:
  // r = a + b + c with its two bytes swapped; a takes b, b takes r, c grows.
  static uint16_t F(uint16_t& a, uint16_t& b, uint16_t& c) {
    // With a = 0x0001, b = 0x0002 and c = 0x0100 the sum is 0x0103 and r is 0x0301; a becomes
    // 0x0002, b 0x0301 and c 0x0101. The casts keep the sums modulo 65536.
    const auto somme = static_cast<uint16_t>(a + b + c);
    const auto r = static_cast<uint16_t>((somme << 8) | (somme >> 8));
    a = b;
    b = r;
    ++c;
    return r;
  }

  uint16_t s0_ = 0x6B3A;
  uint16_t s1_ = 0x91C5;
  uint16_t s2_ = 0x1357;
  uint16_t s3_ = 0x2E47;
  uint16_t s4_ = 0xD0F8;
  uint16_t s5_ = 0x8642;
  std::array<uint16_t, kTailleTable> table_{};
};

// Compares two clear texts under the meaningful options.
int32_t ComparerTextes(QStringView a, QStringView b, TCompareOptions options) {
  int32_t r = 0;
  const bool casse = options.testFlag(coIgnoreCase);
  if (options.testFlag(coIgnoreNonSpace)) {
    if (casse) return ComparerChainesSansCasseNiAccents(a, b);
    ComparerChaines(SupprimerAccents(a), SupprimerAccents(b), r);
    return r;
  }
  if (casse) {
    ComparerChainesSansCasse(a, b, r);
  } else {
    ComparerChaines(a, b, r);
  }
  return r;
}

void Effacer(QByteArray& octets) {
  // On a shared array, data() would detach and the wipe would hit a fresh copy, so the reference
  // is simply dropped.
  if (!octets.isEmpty() && !octets.isDetached()) {
    octets.clear();  // shared: another owner still holds the bytes
    return;
  }
  OPENSSL_cleanse(octets.data(), static_cast<size_t>(octets.size()));
  octets.clear();
}

}  // namespace

QString SupprimerBlancsEtControles(QStringView texte) { return ElaguerBlancsEtControles(texte).toString(); }

void AppliquerFlux(const void* source, void* destination, qsizetype nombre, const void* cle, int32_t longueurCle) {
  // The parity test comes first, so a count of 1 raises instead of passing as too short; a count
  // of 0 returns without reading the key.
  if (nombre % 2 != 0) throw ERangeError(STamponChiffrementImpair);
  if (nombre < 2) return;
  FluxCle flux(static_cast<const uint8_t*>(cle), longueurCle);
  const auto* entree = static_cast<const uint8_t*>(source);
  auto* sortie = static_cast<uint8_t*>(destination);
  for (qsizetype i = 0; i < nombre; i += 2) {
    // Both bytes are read before either is written, which is what lets source and destination be
    // the same buffer.
    const auto mot = static_cast<uint16_t>(entree[i] | (entree[i + 1] << 8));
    const auto resultat = static_cast<uint16_t>(mot ^ flux.Suivant());
    sortie[i] = static_cast<uint8_t>(resultat);
    sortie[i + 1] = static_cast<uint8_t>(resultat >> 8);
  }
}

QByteArray Brouiller(const QByteArray& octets) {
  const qsizetype l = octets.size();
  // For l = 6, p is 15: 16 bytes follow the seed, 10 of them padding of value 10. For l = 16, p is
  // 31, so a full block of 16 padding bytes is added and the last byte is a padding length in
  // every case.
  const qsizetype p = l | 15;  // p + 1: the smallest multiple of 16 above l
  QByteArray resultat(p + 5, Qt::Uninitialized);
  auto* b = reinterpret_cast<uint8_t*>(resultat.data());
  const uint32_t graine = QRandomGenerator::global()->generate();
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(graine >> (8 * i));
  if (l > 0) std::memcpy(b + 4, octets.constData(), static_cast<size_t>(l));
  std::memset(b + 4 + l, static_cast<int>(p + 1 - l), static_cast<size_t>(p + 1 - l));
  AppliquerFlux(b + 4, b + 4, p + 1, b, 4);
  return resultat;
}

QByteArray BrouillerTexte(QStringView texte) {
  QString nettoye = SupprimerBlancsEtControles(texte);
  QByteArray utf8 = nettoye.toUtf8();
  QByteArray resultat = Brouiller(utf8);
  Effacer(utf8);
  nettoye.fill(QChar(u'\0'));
  return resultat;
}

bool Debrouiller(const QByteArray& brouille, QByteArray& resultat) {
  resultat.clear();
  const qsizetype n = brouille.size();
  if (n - 4 <= 0 || (n - 4) % 16 != 0) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(brouille.constData());
  QByteArray clair(n - 4, Qt::Uninitialized);
  auto* c = reinterpret_cast<uint8_t*>(clair.data());
  AppliquerFlux(b + 4, c, n - 4, b, 4);
  // The last clear byte gives the padding length. With n = 20 and a last byte of 10, the loop
  // checks c[6] to c[15] and 6 data bytes remain.
  const int p = c[n - 5];
  bool valide = p >= 1 && p <= 16 && p <= n - 4;
  for (qsizetype i = n - 4 - p; valide && i < n - 4; ++i) valide = c[i] == p;
  if (!valide) {
    Effacer(clair);
    return false;
  }
  OPENSSL_cleanse(c + (n - 4 - p), static_cast<size_t>(p));
  clair.truncate(n - 4 - p);
  resultat = clair;
  return true;
}

bool DebrouillerTexte(const QByteArray& brouille, QString& resultat) {
  resultat.clear();
  QByteArray octets;
  if (!Debrouiller(brouille, octets)) return false;
  resultat = QString::fromUtf8(octets);
  Effacer(octets);
  return true;
}

QString TexteDebrouille(const QByteArray& brouille) {
  QString resultat;
  if (!DebrouillerTexte(brouille, resultat)) throw Exception(SErreurDechiffrement);
  return resultat;
}

int32_t ComparerBrouilles(const QByteArray& a, const QByteArray& b, TCompareOptions options) {
  if (a.constData() == b.constData() && a.size() == b.size()) return 0;
  // Equal bytes are settled before any unscrambling, so two identical values compare as 0 even if
  // neither can be unscrambled. Different bytes prove nothing, because the same text scrambled
  // under two seeds gives different values.
  if (a == b) return 0;
  QString texteA = TexteDebrouille(a);
  QString texteB = TexteDebrouille(b);
  const int32_t r = ComparerTextes(texteA, texteB, options);
  texteA.fill(QChar(u'\0'));
  texteB.fill(QChar(u'\0'));
  return r;
}

QString TexteDepuisAncienChiffrement(const void* octets, qsizetype longueur) {
  if (longueur <= 4) return QString();
  const auto* b = static_cast<const uint8_t*>(octets);
  const qsizetype n = longueur - 4;
  QByteArray unites(n, Qt::Uninitialized);
  AppliquerFlux(b + 4, unites.data(), n, b, 4);
  const auto* u = reinterpret_cast<const uint8_t*>(unites.constData());
  QString resultat;
  resultat.reserve(n / 2);
  for (qsizetype i = 0; i < n; i += 2) {
    const auto unite = static_cast<char16_t>(u[i] | (u[i + 1] << 8));
    // Units are assembled byte by byte as little-endian, whatever the machine's own order. Without
    // a zero unit, the text runs to the end of the data.
    if (unite == 0) break;
    resultat.append(QChar(unite));
  }
  Effacer(unites);
  return resultat;
}

}  // namespace orvane
