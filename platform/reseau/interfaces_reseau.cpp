/*
 * Answers two separate questions about the machine from local sources alone: its name, split at
 * the first dot, and its IPv4 interface addresses. The domain comes from the host name itself when
 * that is dotted; the resolver's configuration file is opened only when it is not. Nothing is kept
 * between calls.
 */
#include "platform/reseau/interfaces_reseau.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvane::plateforme {

namespace {

// The domain that the resolver's configuration names; empty when none.
std::string DomaineResolveur() {
  std::ifstream fichier("/etc/resolv.conf");
  std::string ligne;
  std::string domaine;
  std::string premiereRecherche;
  while (std::getline(fichier, ligne)) {
    std::istringstream mots(ligne);
    std::string motCle;
    std::string valeur;
    // A blank line or a keyword without a value is passed over. Only the first value is read, so
    // "search a.example b.example" counts as "a.example".
    if (!(mots >> motCle >> valeur)) continue;
    if (motCle == "domain") domaine = valeur;  // the last one wins, as for the resolver
    if (motCle == "search" && premiereRecherche.empty()) premiereRecherche = valeur;
  }
  if (domaine.empty()) domaine = premiereRecherche;
  // A lone "." names the DNS root, so it is told as no domain.
  if (domaine == ".") domaine.clear();
  return domaine;
}

}  // namespace

int ParametresReseau(std::string& hote, std::string& domaine) {
  // The size passed below leaves out the last zeroed byte, so that a name filling the buffer still
  // ends in NUL.
  char tampon[HOST_NAME_MAX + 1] = {};
  if (gethostname(tampon, sizeof tampon - 1) != 0) return errno;
  const std::string complet(tampon);
  const size_t point = complet.find('.');
  if (point != std::string::npos) {
    hote = complet.substr(0, point);
    domaine = complet.substr(point + 1);
  } else {
    hote = complet;
    domaine = DomaineResolveur();
  }
  return 0;
}

bool AdressesIPv4Interfaces(std::vector<uint32_t>& adressesReseau) {
  adressesReseau.clear();
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) != 0) return false;
  for (const ifaddrs* i = liste; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    sockaddr_in ip{};
    std::memcpy(&ip, i->ifa_addr, sizeof ip);
    const uint32_t adresse = ip.sin_addr.s_addr;
    if (std::find(adressesReseau.begin(), adressesReseau.end(), adresse) == adressesReseau.end()) {
      adressesReseau.push_back(adresse);
    }
  }
  freeifaddrs(liste);
  return true;
}

}  // namespace orvane::plateforme
