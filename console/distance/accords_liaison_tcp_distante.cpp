/*
 * Sorts the link to a server into local, TCP to this machine or TCP to elsewhere, and decides
 * whether a login that sends a password over it may go on. GenreLiaisonServeur judges the link
 * from the end point's address, and CleServeurLiaisonTcp builds the text that stands for the
 * server. AccepterLogin takes both results, looks the text up in the settings section, asks when
 * it is absent and adds it after a yes. The lookup compares exact text, so a change in how the key
 * is built loses the choices already kept.
 */
#include "console/distance/accords_liaison_tcp_distante.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "foundation/base/format.h"
#include "foundation/network/poste_reseau.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcLiaisonTcp, "orvane.console.liaison_tcp")

constexpr char16_t kElementServeurAccorde[] = u"SERVEUR";

// The IPv4 address in network order is this machine's.
bool EstIPv4DuPoste(uint32_t adresseReseau, const std::vector<uint32_t>& adressesPoste) {
  std::array<uint8_t, 4> octets{};
  std::memcpy(octets.data(), &adresseReseau, octets.size());
  if (octets[0] == 127) return true;
  return std::find(adressesPoste.begin(), adressesPoste.end(), adresseReseau) != adressesPoste.end();
}

}  // namespace

bool EstAdresseDuPoste(const TypeAdresseWinsock& adresse, const std::vector<uint32_t>& adressesPoste) {
  if (adresse.Famille() == kFamilleIPv4) return EstIPv4DuPoste(adresse.AdresseIPv4Reseau(), adressesPoste);
  if (adresse.Famille() != kFamilleIPv6) return false;
  const uint8_t* octets = adresse.AdresseIPv6();
  static constexpr std::array<uint8_t, 16> kBoucle{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (std::equal(kBoucle.begin(), kBoucle.end(), octets)) return true;
  // ::ffff:a.b.c.d
  static constexpr std::array<uint8_t, 12> kPrefixeIPv4{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (!std::equal(kPrefixeIPv4.begin(), kPrefixeIPv4.end(), octets)) return false;
  uint32_t ipv4 = 0;
  std::memcpy(&ipv4, octets + kPrefixeIPv4.size(), sizeof ipv4);
  return EstIPv4DuPoste(ipv4, adressesPoste);
}

TypeLiaisonServeur GenreLiaisonServeur(IInstanciateurPointDAttache* fabrique,
                                       const std::vector<uint32_t>& adressesPoste) {
  TypeAdresseWinsock adresse;
  if (!fabrique || !fabrique->AdresseTcp(adresse)) return TypeLiaisonServeur::Locale;
  return EstAdresseDuPoste(adresse, adressesPoste) ? TypeLiaisonServeur::TcpPoste : TypeLiaisonServeur::TcpDistante;
}

std::vector<uint32_t> AdressesIPv4DuPoste() {
  QStringList textes;
  std::vector<uint32_t> adresses;
  AdressesIPv4Poste(false, textes, adresses);
  return adresses;
}

QString CleServeurLiaisonTcp(const QString& hote, const TypeAdresseWinsock& adresse) {
  const QString nom = hote.trimmed().toLower();
  if (nom.isEmpty()) {
    // With neither a host nor an IP address the key is empty. EstAccorde and Accorder both refuse
    // an empty key, so such a server is never matched by mistake with another.
    const bool ip = adresse.Famille() == kFamilleIPv4 || adresse.Famille() == kFamilleIPv6;
    return ip ? AdresseWinsockEnChaine(adresse) : QString();
  }
  // The brackets keep the port's colon apart from those of the address: "::1" with port 8191 gives
  // "[::1]:8191", and " SRV1 " gives "srv1:8191".
  return (nom.contains(u':') ? u'[' + nom + u']' : nom) + u':' + QString::number(adresse.Port());
}

TAccordsLiaisonTcpDistante::TAccordsLiaisonTcpDistante(IPersistanceParametresApplicatif* parametres)
    : FParametres(parametres) {}

bool TAccordsLiaisonTcpDistante::EstAccorde(const QString& serveur) const {
  if (!FParametres || serveur.isEmpty()) return false;
  TNoeudDom section;
  bool depuisPartage = false;
  int32_t version = 0;
  if (!FParametres->TrouverSection(QString::fromUtf16(kSectionLiaisonsTcpDistantes), section, depuisPartage, version) ||
      !section)
    return false;
  TListeNoeudsDom serveurs;
  if (!section.selectNodes(QString::fromUtf16(kElementServeurAccorde), serveurs)) return false;
  return std::any_of(serveurs.begin(), serveurs.end(), [&](const TNoeudDom& s) { return s.text() == serveur; });
}

bool TAccordsLiaisonTcpDistante::Accorder(const QString& serveur) {
  if (!FParametres || serveur.isEmpty()) return false;
  // Prevents a second element for a server that is already in the section.
  if (EstAccorde(serveur)) return true;
  const TNoeudDom section = FParametres->Section(QString::fromUtf16(kSectionLiaisonsTcpDistantes),
                                                 kVersionSectionLiaisonsTcpDistantes, false);
  TXMLUtils::AjouterNoeudTexte(section, QString::fromUtf16(kElementServeurAccorde), serveur);
  if (FParametres->Sauver()) return true;
  qCWarning(lcLiaisonTcp).noquote() << "choix non enregistré pour" << serveur;
  return false;
}

bool TAccordsLiaisonTcpDistante::AccepterLogin(TypeLiaisonServeur liaison, const QString& serveur,
                                               const TQuestion& question) {
  if (liaison != TypeLiaisonServeur::TcpDistante || EstAccorde(serveur)) return true;
  // A missing callback counts as a refusal, since nobody could have agreed.
  if (!question || !question(Format(SAvertissementLiaisonTcpDistante, {serveur}), STitreLiaisonTcpDistante.Charger()))
    return false;
  // The result is ignored on purpose: a choice that could not be saved does not stop the login
  // just agreed to.
  Accorder(serveur);
  return true;
}

}  // namespace orvane
