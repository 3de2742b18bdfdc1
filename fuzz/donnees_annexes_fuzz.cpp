// The annex data of a call come from the peer, and so does the enciphered
// authentication answer. The first byte picks the authorisation bits; the
// rest is read by a composite of the token and languages managers (over a
// token memory): a read either fails with an Exception or consumes bytes
// that the transactions give back identical. The same bytes are then read
// as an authentication answer, enciphered and not: an answer that reads is
// written back to its clear bytes (its flag byte as 0 or 1), one that does
// not raises the "not authentic" text alone.
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "sessions/authentification_client.h"
#include "sessions/donnees_annexes_session.h"
#include "application/langues/langues_preferees.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

void Verifier(bool condition) {
  if (!condition) std::abort();
}

QByteArray OctetsJeton(const TGUID& jeton) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  f->EcrireGUID(jeton);
  return tampon.data();
}

QByteArray OctetsLangues(const TypeLangues& langues) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  f->EcrireInteger(static_cast<int32_t>(langues.size()));
  for (const uint16_t l : langues) f->EcrireWord(l);
  return tampon.data();
}

void LireDonneesAnnexes(int32_t autorisations, const QByteArray& octets) {
  const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
  const IPtr<TGestionDonneesAnnexesComposee> gestion =
      TGestionDonneesAnnexesComposee::Creer({TGestionDonneesAnnexesJetonsLogin::Creer(memoire.get()),
                                             TGestionDonneesAnnexesPreferencesLinguistiques::Creer()});
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  IPtr<ITransactionBackendServices> t;
  try {
    t = gestion->LireDonneesAnnexes(f.get(), autorisations);
  } catch (const Exception&) {
    return;
  }
  const QByteArray lus = octets.left(tampon.pos());
  const bool avecJeton =
      !DrapeauxAutorisations(autorisations)
           .testAnyFlags(kAutorisationSansDonneesAnnexes | kAutorisationSansJeton | kAutorisationSansJetonBis);
  const bool avecLangues = !DrapeauxAutorisations(autorisations).testFlag(kAutorisationSansDonneesAnnexes);
  Verifier((t != nullptr) == (avecJeton || avecLangues));
  if (!t) {
    Verifier(lus.isEmpty());
    return;
  }
  const TypeLangues avant = LanguesDuThread();
  t->Debuter(nullptr);
  QByteArray relus;
  if (avecJeton) relus += OctetsJeton(memoire->GetJeton());
  if (avecLangues) relus += OctetsLangues(LanguesDuThread());
  t->Terminer();
  Verifier(relus == lus);
  Verifier(memoire->GetJeton().IsNull() && LanguesDuThread() == avant);
}

void LireReponse(const QByteArray& octets) {
  const QString cle = u"\u00A7fuzz\u00A7"_qs;
  const QString nonAuthentique = SServeurNonAuthentique.Charger();
  for (const QByteArray& chiffre : {octets, ChiffrerAvecTexteCle(cle, octets)}) {
    try {
      const TypeReponseAuthentificationASUtilisateur reponse = LireReponseAuthentification(cle, chiffre);
      QByteArray clair;
      Verifier(TenterDechiffrerAvecTexteCle(cle, chiffre, clair));
      // Any byte but 0 is True, written back as 1.
      clair[4] = clair[4] != 0 ? '\1' : '\0';
      Verifier(OctetsReponseAuthentification(reponse) == clair);
    } catch (const Exception& e) {
      Verifier(e.Message() == nonAuthentique);
      Verifier(chiffre != ChiffrerAvecTexteCle(cle, octets) || octets.size() < 5);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const int32_t bits[] = {0, 0x10, 0x100, 0x800000, 0x20000};
  LireDonneesAnnexes(bits[data[0] % 5], octets);
  LireReponse(octets);
  return 0;
}
