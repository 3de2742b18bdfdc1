/*
 * Opens one outgoing TCP connection per run and gives its socket number to the sequencer as the
 * channel. Initialiser rearms the end point; OuvrirCanal then creates the socket, associates it
 * with the loop, binds it and connects, handing a connection still under way to the loop with the
 * delay. The number is given out before the steps that may fail, so after an error the caller
 * still closes the channel through FermerCanal.
 */
#include "communication/canaux/point_dattache_client_socket.h"

#include "foundation/network/initialisation_winsock.h"
#include "platform/reseau/sockets_tcp.h"

#include <cerrno>
#include <string>

namespace orvane {

namespace {

// A failure that left errno at 0 becomes EIO, since 0 would read as success to the sequencer.
int32_t DerniereErreur() { return errno != 0 ? errno : EIO; }

}  // namespace

bool DescriptionCanalTcp(const char16_t* role, TCanal canal, QString& texte) {
  plateforme::AdresseSocket locale;
  plateforme::AdresseSocket distante;
  std::string texteLocale;
  std::string texteDistante;
  if (!plateforme::AdressesSocketTcp(static_cast<int>(canal), locale, distante) ||
      !plateforme::AdresseSocketEnTexte(locale, texteLocale) ||
      !plateforme::AdresseSocketEnTexte(distante, texteDistante)) {
    return false;
  }
  // The four texts go in through a single arg call, so a % inside one of them is not taken for a
  // marker.
  texte = QStringLiteral(
              "{\"type\":\"tcp\",\"role\":\"%1\",\"localaddress\":\"%2\",\"remoteaddress\":\"%3\","
              "\"handle\":\"0x%4\"}")
              .arg(QString::fromUtf16(role), QString::fromStdString(texteLocale), QString::fromStdString(texteDistante),
                   QString::number(canal, 16));
  return true;
}

TPointDAttacheClientSocket::TPointDAttacheClientSocket(const plateforme::AdresseSocket& adresse, int64_t delaiConnexion)
    : TObjetInterfacable(true), FAdresse(adresse), FDelaiConnexion(delaiConnexion) {
  FAdresseLocale.DefinirFamille(FAdresse.Famille());
  TSingletonInitialisationWinsock::Initialiser();
}

bool TPointDAttacheClientSocket::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPointDAttacheCanauxCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TPointDAttacheClientSocket::Initialiser(plateforme::TypeBoucleCompletion&) {
  FCanalOuvert = false;
  return 0;
}

int32_t TPointDAttacheClientSocket::OuvrirCanal(plateforme::TypeBoucleCompletion& port,
                                                plateforme::TypeBlocOverlapped* overlapped, QByteArray&,
                                                TCanal& canal) {
  // Answers success with canal untouched, which tells the sequencer that there is nothing more to
  // open.
  if (FCanalOuvert) return 0;
  // Set before the attempt, so a failed connection is not tried again until Initialiser starts
  // another run.
  FCanalOuvert = true;
  const int socket = plateforme::CreerSocketTcp(FAdresse.Famille());
  if (socket < 0) return DerniereErreur();
  canal = static_cast<TCanal>(socket);
  if (!port.Associer(socket)) return DerniereErreur();
  if (!plateforme::LierAdresseQuelconque(socket, FAdresseLocale.Famille())) return DerniereErreur();
  if (plateforme::ConnecterTcp(socket, FAdresse)) return 0;
  // EINPROGRESS is the normal answer of a non-blocking connect; any other code is a real failure.
  if (errno != EINPROGRESS) return DerniereErreur();
  if (port.DemarrerConnexion(socket, overlapped, FDelaiConnexion)) return 0;
  // The pending code must reach the caller unchanged: it means that a packet keyed by overlapped
  // will bring the outcome.
  return errno == plateforme::kCodeOperationEnCours ? plateforme::kCodeOperationEnCours : DerniereErreur();
}

bool TPointDAttacheClientSocket::DescriptionCanal(TCanal canal, QString& texte) {
  return DescriptionCanalTcp(u"client", canal, texte);
}

int32_t TPointDAttacheClientSocket::FermerCanal(TCanal canal) {
  if (canal == CanalAucun) return 0;
  return plateforme::FermerSocketTcp(static_cast<int>(canal)) ? 0 : DerniereErreur();
}

}  // namespace orvane
