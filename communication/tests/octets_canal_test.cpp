#include "communication/canaux/octets_canal.h"

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/abonne_sequenceur_communication.h"
#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <string>
#include <utility>

namespace orvane {
namespace {

// A subscriber of the received bytes: it checks what it is handed, then
// either appends one byte (the next subscriber and the caller see it) or
// takes the bytes and leaves the array empty.
class TAbonneOctets : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  TAbonneOctets(bool prendre, bool lire = false) : TObjetInterfacable(true), prendre_(prendre), lire_(lire) {}

  QByteArray attendu;
  QByteArray recus;
  bool conforme = false;
  // The storage of the bytes handed to it.
  const char* vus = nullptr;

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal, const QString&) override {}
  void TraiterFermetureCanal(TCanal) override {}
  void TraiterReceptionDonnees(TCanal, QByteArray& donnees) override {
    conforme = donnees == attendu;
    vus = donnees.constData();
    if (lire_) return;
    if (prendre_)
      recus = std::exchange(donnees, QByteArray());
    else
      donnees.append('!');
  }
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool prendre_;
  bool lire_;
};

// Every byte value, in a pattern that no run of equal blocks repeats.
QByteArray Motif(int64_t taille) {
  QByteArray octets(static_cast<qsizetype>(taille), Qt::Uninitialized);
  char* p = octets.data();
  uint32_t x = 2463534242u;
  for (qsizetype i = 0; i < octets.size(); ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    p[i] = static_cast<char>(x);
  }
  return octets;
}

class OctetsCanalTest : public testing::TestWithParam<int64_t> {};

// The received bytes cross the subscribers' call frame as a var array: each
// subscriber sees them whole, the first one's change reaches the second, and
// the caller gets back what the last one left.
TEST_P(OctetsCanalTest, AByteArrayCrossesTheCallFrameWholeBothWays) {
  const IPtr<IInvocateurMultiple> invocateur =
      TInvocateurMultiple::Creer<IAbonneSequenceurCommunication>(geiAbandonner);
  IPtr<TAbonneOctets> ajout(Creer<TAbonneOctets>(false));
  IPtr<TAbonneOctets> prise(Creer<TAbonneOctets>(true));
  invocateur->Abonner(static_cast<IAbonneSequenceurCommunication*>(ajout.get()), false);
  invocateur->Abonner(static_cast<IAbonneSequenceurCommunication*>(prise.get()), false);

  const QByteArray envoyes = Motif(GetParam());
  ajout->attendu = envoyes;
  prise->attendu = envoyes + '!';
  QByteArray donnees = envoyes;
  InvocateurDe<IAbonneSequenceurCommunication>(invocateur)->TraiterReceptionDonnees(7, donnees);
  EXPECT_TRUE(ajout->conforme);
  EXPECT_TRUE(prise->conforme);
  EXPECT_TRUE(prise->recus == envoyes + '!');
  EXPECT_TRUE(donnees.isEmpty());

  // Alone, the appending subscriber's array comes back to the caller.
  invocateur->Desabonner(static_cast<IAbonneSequenceurCommunication*>(prise.get()));
  donnees = envoyes;
  InvocateurDe<IAbonneSequenceurCommunication>(invocateur)->TraiterReceptionDonnees(7, donnees);
  EXPECT_TRUE(ajout->conforme);
  EXPECT_TRUE(donnees == envoyes + '!');
}

// Bytes held by the caller alone change hands without a copy: every
// subscriber that only reads sees the caller's own storage, which comes
// back; past a front removal, the same block with the bytes moved to its
// start. Bytes that the caller's array cannot give up (shared, raw) cross
// as a copy, whole, the source untouched.
TEST_P(OctetsCanalTest, BytesHeldAloneCrossWithoutACopyOthersAsOne) {
  const IPtr<IInvocateurMultiple> invocateur =
      TInvocateurMultiple::Creer<IAbonneSequenceurCommunication>(geiAbandonner);
  IPtr<TAbonneOctets> premier(Creer<TAbonneOctets>(false, true));
  IPtr<TAbonneOctets> second(Creer<TAbonneOctets>(false, true));
  invocateur->Abonner(static_cast<IAbonneSequenceurCommunication*>(premier.get()), false);
  invocateur->Abonner(static_cast<IAbonneSequenceurCommunication*>(second.get()), false);
  const IPtr<IAbonneSequenceurCommunication> abonnes = InvocateurDe<IAbonneSequenceurCommunication>(invocateur);
  const QByteArray envoyes = Motif(GetParam());
  premier->attendu = envoyes;
  second->attendu = envoyes;

  QByteArray seul = Motif(GetParam());
  const char* stockage = seul.constData();
  abonnes->TraiterReceptionDonnees(7, seul);
  EXPECT_TRUE(premier->conforme);
  EXPECT_TRUE(second->conforme);
  EXPECT_TRUE(seul == envoyes);
  if (!envoyes.isEmpty()) {
    EXPECT_EQ(premier->vus, stockage);
    EXPECT_EQ(second->vus, stockage);
    EXPECT_EQ(seul.constData(), stockage);
  }
  // Appended to once back, as any array.
  seul.append('!');
  EXPECT_TRUE(seul == envoyes + '!');

  QByteArray partage = envoyes;
  abonnes->TraiterReceptionDonnees(7, partage);
  EXPECT_TRUE(premier->conforme && second->conforme && partage == envoyes);
  if (!envoyes.isEmpty()) {
    EXPECT_NE(premier->vus, envoyes.constData());
  }

  QByteArray brut = QByteArray::fromRawData(envoyes.constData(), envoyes.size());
  abonnes->TraiterReceptionDonnees(7, brut);
  EXPECT_TRUE(premier->conforme && second->conforme && brut == envoyes);

  QByteArray decale = '?' + Motif(GetParam());
  const char* bloc = decale.constData();
  decale.remove(0, 1);
  abonnes->TraiterReceptionDonnees(7, decale);
  EXPECT_TRUE(premier->conforme && second->conforme && decale == envoyes);
  if (!envoyes.isEmpty()) {
    EXPECT_EQ(premier->vus, bloc);
    EXPECT_EQ(decale.constData(), bloc);
  }
  decale.append('!');
  EXPECT_TRUE(decale == envoyes + '!');
}

// From nothing to the order of the largest frame, around the sizes where
// blocks and words change.
INSTANTIATE_TEST_SUITE_P(Tailles, OctetsCanalTest,
                         testing::Values(0, 1, 2, 7, 8, 9, 15, 16, 17, 255, 4095, 4096, 65535, 65536, 65537,
                                         (int64_t{1} << 20) + 3, (int64_t{32} << 20) + 1),
                         [](const testing::TestParamInfo<int64_t>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace orvane
