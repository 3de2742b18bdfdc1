// The search tests' pieces: a socket that records what is sent and hands
// out the datagrams a test queues, and answers built from the CRC routine.
#pragma once

#include "communication/ecrans/recherche_serveur_udp.h"
#include "foundation/values/methodes_mathematiques.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <tuple>
#include <vector>

namespace orvane::test {

using plateforme::AdresseSocket;

inline AdresseSocket Adresse(const char* texte) {
  AdresseSocket a;
  EXPECT_TRUE(plateforme::TexteEnAdresseSocket(texte, plateforme::kFamilleIPv4, a));
  return a;
}

// A socket that records what is sent and hands out the datagrams queued by the test.
class TSocketFactice : public ISocketRechercheUDP {
 public:
  // Kept outside the socket so that the test can still read it after the form has destroyed the
  // socket it owns.
  struct Etat {
    std::vector<AdresseSocket> envois;
    std::deque<std::pair<QByteArray, AdresseSocket>> arrivees;
    // How many reads fail before the queue is served: with 2, two calls return -1 and the third
    // looks at arrivees.
    int32_t lecturesEnErreur = 0;
    QString appelEnEchec;
    int32_t codeEnvoi = 0;
    bool fermee = false;
  };
  explicit TSocketFactice(Etat* etat) : FEtat(etat) {}
  bool Ouvrir(QString& appel, int32_t& code) override {
    if (FEtat->appelEnEchec.isEmpty()) return true;
    appel = FEtat->appelEnEchec;
    code = EACCES;
    return false;
  }
  bool Envoyer(const QByteArray&, const AdresseSocket& destination, int32_t& code) override {
    // Recorded before the result is decided, so a send made to fail through codeEnvoi is counted
    // too.
    FEtat->envois.push_back(destination);
    code = FEtat->codeEnvoi;
    return code == 0;
  }
  int32_t Recevoir(QByteArray& datagramme, AdresseSocket& expediteur) override {
    if (FEtat->lecturesEnErreur > 0) {
      --FEtat->lecturesEnErreur;
      return -1;
    }
    // 0 means nothing to read, 1 a datagram handed out, -1 an error.
    if (FEtat->arrivees.empty()) return 0;
    std::tie(datagramme, expediteur) = FEtat->arrivees.front();
    FEtat->arrivees.pop_front();
    return 1;
  }
  void Fermer() override { FEtat->fermee = true; }

 private:
  Etat* FEtat;
};

inline QByteArray Reponse(const QByteArray& charge) {
  QByteArray d("\x50Orvanex", 8);
  char somme[4];
  // The sum covers the payload only and is stored in little-endian order on any machine. It
  // follows the 8 bytes of the heading, so a payload of 100 bytes makes a datagram of 112.
  qToLittleEndian<quint32>(TMethodesMathematique::Crc32(charge, 0xFFFFFFFFu) ^ 0x1EAB13F4u, somme);
  return d + QByteArray(somme, 4) + charge;
}

inline QByteArray Description(const QString& hote, const QString& base, const QString& version = u"2024.1.0.10"_qs,
                              const char* produit = "POV_VELMO") {
  TEnvoiHostServeur h;
  TypeVersion::TryDepuisChaine(version, h.FVersion);
  h.FStrVersion = version;
  // Any name other than "POV_NONASSIGNE" gives POV_VELMO.
  h.FGenreProduit = QByteArray(produit) == "POV_NONASSIGNE" ? POV_NONASSIGNE : POV_VELMO;
  h.FGenreApplication = GAI_ServeurDonnees;
  h.FHost = hote;
  h.FNomFichier = base;
  h.FPortTCP = 49300;
  h.FIdentifiantBase = u"B"_qs;
  return h.Serialiser();
}

}  // namespace orvane::test
