/*
 * Answers UDP discovery requests on loopback with datagrams built from one preset host
 * description, altered as the current mode asks. Demarrer binds the socket, records the port the
 * system chose and hooks a notifier to Lire, which drains the waiting requests when the event loop
 * reports the socket readable. Nothing is answered until Demarrer has succeeded and that loop
 * runs.
 */
#include "testing/repondeur_udp_essai.h"

#include "communication/canaux/trames_messages.h"

#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <vector>

namespace orvane {

TRepondeurUDPEssai::TRepondeurUDPEssai(Mode mode) : FMode(mode) {
  FHote.FGenreProduit = POV_VELMO;
  FHote.FGenreApplication = GAI_ServeurDonnees;
  FHote.FVersion = TypeVersion{2024, 1, 0, 10};
  FHote.FStrVersion = u"2024.1.0.10"_qs;
  FHote.FNomFichier = u"essai.vel"_qs;
  FHote.FHost = u"localhost"_qs;
  FHote.FPortTCP = 49300;
  FHote.FIdentServeurDonnees = 1;
  FHote.FNomPlanning = u"Planning essai"_qs;
  FHote.FIdentifiantBase = u"BASE-ESSAI"_qs;
}

TRepondeurUDPEssai::~TRepondeurUDPEssai() {
  // The notifier goes first, so that it never watches a descriptor already closed.
  FNotification.reset();
  FSocket.Fermer();
}

bool TRepondeurUDPEssai::Demarrer() {
  plateforme::AdresseSocket adresse;
  if (!plateforme::TexteEnAdresseSocket("127.0.0.1", plateforme::kFamilleIPv4, adresse)) return false;
  // AdresseLocale overwrites adresse with the bound address, so the port read next is the real
  // one.
  if (!FSocket.Ouvrir() || !FSocket.Lier(adresse) || !FSocket.AdresseLocale(adresse)) return false;
  FPort = adresse.Port();
  FNotification = std::make_unique<QSocketNotifier>(FSocket.Descripteur(), QSocketNotifier::Read);
  QObject::connect(FNotification.get(), &QSocketNotifier::activated, [this] { Lire(); });
  return true;
}

QByteArray TRepondeurUDPEssai::Reponse(const QByteArray& charge, bool sommeFausse) {
  QByteArray d(kTailleEnteteReponseUDP, '\0');
  qToLittleEndian<quint64>(MagieMessage(kGenreDatagrammeDecouverte), d.data());
  // Flipping the lowest bit makes the sum wrong whatever the payload: 0x10 becomes 0x11.
  qToLittleEndian<quint32>(SommeControleReponseUDP(charge) ^ (sommeFausse ? 1u : 0u), d.data() + 8);
  return d + charge;
}

void TRepondeurUDPEssai::Lire() {
  std::vector<char> tampon(65536);
  for (;;) {
    plateforme::AdresseSocket expediteur;
    const ssize_t n = FSocket.RecevoirDe(tampon.data(), tampon.size(), expediteur);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      continue;
    }
    const QByteArray demande(tampon.data(), static_cast<qsizetype>(n));
    if (demande.size() < kTailleMagieDatagramme ||
        qFromLittleEndian<quint64>(demande.constData()) != MagieMessage(kGenreDatagrammeDecouverte))
      continue;
    // Counted before the mode is looked at, so a silent responder still shows that it was asked.
    ++FDemandes;
    FDerniereDemande = QString::fromUtf8(demande.sliced(kTailleMagieDatagramme));

    QByteArray reponse;
    switch (FMode) {
      case Mode::Muet: continue;
      case Mode::Description: reponse = Reponse(FHote.Serialiser()); break;
      case Mode::SommeFausse: reponse = Reponse(FHote.Serialiser(), true); break;
      case Mode::SansNomPlanning:
        reponse =
            Reponse(FHote.Serialiser().replace("<NomPlanning>" + FHote.FNomPlanning.toUtf8() + "</NomPlanning>", ""));
        break;
      case Mode::Surdimensionne: {
        // UDP over IPv4 carries at most 65507 bytes: a valid answer that long.
        TEnvoiHostServeur gros = FHote;
        // The 12 is the header, 8 bytes of magic and 4 of checksum. If the usual payload takes 500
        // bytes with its 9-character name, the new name has 65507 - 12 - 500 + 9 = 65004
        // characters: the payload becomes 500 - 9 + 65004 = 65495 bytes and the datagram 65507.
        gros.FNomFichier = QString(
            65507 - 12 - static_cast<int>(FHote.Serialiser().size()) + static_cast<int>(FHote.FNomFichier.size()),
            u'x');
        reponse = Reponse(gros.Serialiser());
        break;
      }
    }
    FSocket.EnvoyerVers(reponse.constData(), static_cast<size_t>(reponse.size()), expediteur);
  }
}

}  // namespace orvane
