/*
 * Listens on a Unix socket or on loopback TCP and hands each accepted connection to the
 * communication service as a channel. Ecouter must succeed before Initialiser, which otherwise
 * answers EBADF. OuvrirCanal then starts one acceptance at a time on the shared listener, and
 * DescriptionCanal decides whether the accepted peer is kept. Methods that return a number give 0
 * or a system code.
 */
#include "testing/serveur_essai/point_dattache_ecoute_essai.h"

#include "communication/canaux/point_dattache_client_socket.h"
#include "platform/reseau/boucle_completion.h"
#include "platform/reseau/sockets_tcp.h"
#include "platform/dossiers/tubes_nommes.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orvane::test {

namespace {

constexpr int kAttenteEcoute = 16;

// Falls back to EIO when errno is 0, so a failure is never returned as the 0 that means success.
int32_t DerniereErreur() { return errno != 0 ? errno : EIO; }

QString Echapper(const QString& texte) {
  QString e = texte;
  // Backslashes go first; otherwise those added before the quotes would be doubled in turn.
  e.replace(u'\\', u"\\\\"_qs);
  e.replace(u'"', u"\\\""_qs);
  return e;
}

// A TCP listener on 127.0.0.1 only.
int EcouterBouclageTcp(uint16_t port, uint16_t& portEcoute) {
  plateforme::AdresseSocket adresse;
  if (!plateforme::TexteEnAdresseSocket("127.0.0.1", plateforme::kFamilleIPv4, adresse)) return -1;
  adresse.DefinirPort(port);
  plateforme::TypeHandleSysteme s(plateforme::EcouterTcp(adresse, kAttenteEcoute));
  if (!s || !plateforme::AdresseLocaleSocketTcp(s.Get(), adresse)) return -1;
  portEcoute = adresse.Port();
  // Gives up ownership, or the local handle would close the listener on return; the earlier
  // returns rely on that closing.
  return s.Abandonner();
}

}  // namespace

TPointDAttacheEcouteEssai::TPointDAttacheEcouteEssai(bool tcp, const QByteArray& chemin, bool message, uint16_t port)
    : TObjetInterfacable(true),
      FTcp(tcp),
      FChemin(chemin),
      FMessage(message),
      FPort(port),
      FComptesAutorises(plateforme::ComptesAutorisesParDefaut()) {}

TPointDAttacheEcouteEssai* TPointDAttacheEcouteEssai::SurSocket(const QByteArray& chemin, bool message) {
  return Creer<TPointDAttacheEcouteEssai>(false, chemin, message, uint16_t{0});
}

TPointDAttacheEcouteEssai* TPointDAttacheEcouteEssai::SurTcp(uint16_t port) {
  return Creer<TPointDAttacheEcouteEssai>(true, QByteArray(), false, port);
}

TPointDAttacheEcouteEssai::~TPointDAttacheEcouteEssai() { FermerEcoute(); }

bool TPointDAttacheEcouteEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPointDAttacheCanauxCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TPointDAttacheEcouteEssai::Ecouter() {
  if (FEcoute) return 0;
  // Clears an old code, so a failure that sets no errno gives EIO and not an unrelated error.
  errno = 0;
  FEcoute.Reinitialiser(FTcp ? EcouterBouclageTcp(FPort, FPort)
                             : plateforme::EcouterTube(FChemin, FMessage, 0600, kAttenteEcoute));
  return FEcoute ? 0 : DerniereErreur();
}

void TPointDAttacheEcouteEssai::FermerEcoute() {
  // Also keeps the path alone when this object never listened on it, for instance after a failed
  // Ecouter.
  if (!FEcoute) return;
  FEcoute.Reinitialiser();
  if (!FTcp) plateforme::SupprimerTube(FChemin);
}

int32_t TPointDAttacheEcouteEssai::Initialiser(plateforme::TypeBoucleCompletion&) {
  // The loop may be a new one, so the first OuvrirCanal has to associate the listener again.
  FEcouteAssociee = false;
  return FEcoute ? 0 : EBADF;
}

int32_t TPointDAttacheEcouteEssai::OuvrirCanal(plateforme::TypeBoucleCompletion& port,
                                               plateforme::TypeBlocOverlapped* overlapped, QByteArray&, TCanal& canal) {
  if (!FEcoute) return EBADF;
  if (!FEcouteAssociee) {
    if (!port.Associer(FEcoute.Get())) return DerniereErreur();
    FEcouteAssociee = true;
  }
  // A socket that stands for the connection until it comes; the accepted
  // one takes over its number.
  const int instance = plateforme::CreerInstanceTube(FMessage);
  if (instance < 0) return DerniereErreur();
  // Set before the remaining steps: on a later failure the descriptor is not closed here, but the
  // caller has its number.
  canal = static_cast<TCanal>(instance);
  if (!port.Associer(instance)) return DerniereErreur();
  if (port.DemarrerAcceptation(FEcoute.Get(), overlapped, instance)) return 0;
  // The pending code is an expected outcome: the acceptance has started and will complete through
  // the loop.
  return errno == plateforme::kCodeOperationEnCours ? plateforme::kCodeOperationEnCours : DerniereErreur();
}

bool TPointDAttacheEcouteEssai::DescriptionCanal(TCanal canal, QString& texte) {
  const int s = static_cast<int>(canal);
  // Counted before the tests below, so refused connections are included.
  FNbAcceptees.fetch_add(1);
  if (FFermerALAcceptation) return false;
  if (FTcp) return DescriptionCanalTcp(u"server", canal, texte);
  uint32_t utilisateur = 0;
  if (!plateforme::UtilisateurPair(s, utilisateur)) return false;
  // A peer is refused both when its account cannot be read and when it is not in the list.
  if (std::find(FComptesAutorises.begin(), FComptesAutorises.end(), utilisateur) == FComptesAutorises.end())
    return false;
  // Both texts are replaced in one pass, so a %2 inside the path stays as it is. The handle is in
  // hexadecimal: channel 26 gives 0x1a.
  texte = u"{\"type\":\"socket\",\"role\":\"server\",\"name\":\"%1\",\"handle\":\"0x%2\"}"_qs.arg(
      Echapper(QFile::decodeName(FChemin)), QString::number(canal, 16));
  return true;
}

int32_t TPointDAttacheEcouteEssai::FermerCanal(TCanal canal) {
  if (canal == CanalAucun) return 0;
  return ::close(static_cast<int>(canal)) == 0 ? 0 : DerniereErreur();
}

}  // namespace orvane::test
