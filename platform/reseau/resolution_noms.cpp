/*
 * Wraps the system's resolver so that callers see only the stored form's numbers. ResoudreAdresses
 * translates the hints' flags and family, calls getaddrinfo, then converts each result with
 * DepuisAdresseSysteme. Its one int answer carries two kinds of error, told apart by sign:
 * resolver codes are negative, errno values positive, and TexteErreurResolution relies on that to
 * choose its source. PortDeService stands alone and reports through errno instead.
 */
#include "platform/reseau/resolution_noms.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace orvane::plateforme {

namespace {

// The resolver's texts in French, as the system gives them on a French
// installation, whatever the machine's locale.
struct TexteResolution {
  int code;
  const char* texte;
};

constexpr TexteResolution kTextesResolution[] = {
    {EAI_BADFLAGS, "Valeur incorrecte pour ai_flags"},
    {EAI_NONAME, "Nom ou service inconnu"},
    {EAI_AGAIN, "Échec temporaire de la résolution des noms"},
    {EAI_FAIL, "Échec définitif de la résolution des noms"},
    {EAI_FAMILY, "ai_family non pris en charge"},
    {EAI_SOCKTYPE, "ai_socktype non pris en charge"},
    {EAI_SERVICE, "Service non pris en charge pour ai_socktype"},
    {EAI_MEMORY, "Échec de l'allocation de mémoire"},
    {EAI_SYSTEM, "Erreur système"},
    {EAI_OVERFLOW, "Débordement du tampon des arguments"},
    {EAI_NODATA, "Aucune adresse associée au nom d'hôte"},
    {EAI_ADDRFAMILY, "Famille d'adresses non prise en charge pour le nom d'hôte"},
    {EAI_INPROGRESS, "Traitement de la requête en cours"},
    {EAI_CANCELED, "Requête annulée"},
    {EAI_NOTCANCELED, "Requête non annulée"},
    {EAI_ALLDONE, "Toutes les requêtes sont terminées"},
    {EAI_INTR, "Interrompu par un signal"},
    {EAI_IDN_ENCODE, "Échec de l'encodage IDN du paramètre"},
};

// Lets a unique_ptr own the getaddrinfo list, which must be freed as a whole and not node by node.
struct LibererAdresses {
  void operator()(addrinfo* liste) const { freeaddrinfo(liste); }
};

struct CorrespondanceDrapeau {
  int stocke;
  int systeme;
};

constexpr CorrespondanceDrapeau kDrapeaux[] = {
    {kResolutionPassive, AI_PASSIVE},
    {kResolutionNomCanonique, AI_CANONNAME},
    {kResolutionHoteNumerique, AI_NUMERICHOST},
    {kResolutionServiceNumerique, AI_NUMERICSERV},
    {kResolutionToutes, AI_ALL},
    {kResolutionSelonConfiguration, AI_ADDRCONFIG},
    {kResolutionIPv4EnIPv6, AI_V4MAPPED},
};

// The system's flags, or -1 when a flag has no counterpart.
int DrapeauxSysteme(int drapeaux) {
  // Each known bit is moved to the result and cleared from the input, so whatever remains has no
  // counterpart. 0x05 gives AI_PASSIVE | AI_NUMERICHOST with 0 left over; 0x11 leaves 0x10 and
  // gives -1.
  int resultat = 0;
  for (const auto& d : kDrapeaux) {
    if (drapeaux & d.stocke) {
      resultat |= d.systeme;
      drapeaux &= ~d.stocke;
    }
  }
  return drapeaux == 0 ? resultat : -1;
}

int FamilleSysteme(int famille) {
  switch (famille) {
    case kFamilleNonPrecisee: return AF_UNSPEC;
    case kFamilleIPv4: return AF_INET;
    case kFamilleIPv6: return AF_INET6;
    default: return -1;
  }
}

}  // namespace

int ResoudreAdresses(const char* hote, const char* service, const IndicationsResolution& indications,
                     std::vector<AdresseSocket>& adresses) {
  adresses.clear();
  addrinfo indices{};
  indices.ai_flags = DrapeauxSysteme(indications.drapeaux);
  if (indices.ai_flags < 0) return EAI_BADFLAGS;
  indices.ai_family = FamilleSysteme(indications.famille);
  if (indices.ai_family < 0) return EAI_FAMILY;
  // Socket type and protocol go through untranslated: unlike the flags and the family, they use
  // the system's numbers already.
  indices.ai_socktype = indications.typeSocket;
  indices.ai_protocol = indications.protocole;

  addrinfo* premiere = nullptr;
  const int code = getaddrinfo(hote, service, &indices, &premiere);
  // Takes the list over before the code is tested, so that every return below frees it; a null
  // list is never passed to freeaddrinfo.
  const std::unique_ptr<addrinfo, LibererAdresses> liste(premiere);
  // EIO stands in for an errno of 0, because answering 0 would read as success.
  if (code != 0) {
    // A system error is told by its errno value, which no resolver code shares (they are negative).
    if (code == EAI_SYSTEM) return errno != 0 ? errno : EIO;
    return code;
  }
  for (const addrinfo* a = liste.get(); a != nullptr; a = a->ai_next) {
    AdresseSocket adresse;
    // A result that cannot be converted, such as one of another family, is skipped without failing
    // the call, so 0 does not promise a non-empty list.
    if (a->ai_addr != nullptr && DepuisAdresseSysteme(a->ai_addr, a->ai_addrlen, adresse)) {
      adresses.push_back(adresse);
    }
  }
  return 0;
}

std::string TexteErreurResolution(int code) {
  // This is the GNU strerror_r, which returns the text's address: it may be a static string and
  // not tampon, hence the use of the returned pointer.
  if (code > 0) {
    char tampon[256] = {};
    return strerror_r(code, tampon, sizeof tampon);
  }
  for (const TexteResolution& t : kTextesResolution)
    if (t.code == code) return t.texte;
  // Codes that the table lacks fall back to the C library's own text.
  return gai_strerror(code);
}

bool PortDeService(const char* nom, const char* protocole, uint16_t& port) {
  servent entree{};
  servent* resultat = nullptr;
  char tampon[4096];
  // An unknown service can come back as 0 with a null result, so both are tested. The strings of
  // entree point into tampon, and port is left untouched on failure.
  if (getservbyname_r(nom, protocole, &entree, tampon, sizeof tampon, &resultat) != 0 || resultat == nullptr) {
    errno = ENOENT;
    return false;
  }
  port = ntohs(static_cast<uint16_t>(resultat->s_port));
  return true;
}

}  // namespace orvane::plateforme
