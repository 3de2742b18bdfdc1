/*
 * Answers questions about the process's identity from the account and group databases, /proc and
 * the environment. The account queries share one lookup by effective user, the group queries one
 * lookup by name. Both turn the return codes of the reentrant C calls into false with errno.
 */
#include "platform/systeme/utilisateur.h"

#include <QtGlobal>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace orvane::plateforme {

namespace {

struct FermerFichier {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The strings of compte point into tampon, so the caller owns both and must keep tampon alive and
// unchanged while it reads them.
bool Compte(passwd& compte, std::vector<char>& tampon) {
  tampon.assign(16384, 0);
  passwd* resultat = nullptr;
  const int erreur = getpwuid_r(geteuid(), &compte, tampon.data(), tampon.size(), &resultat);
  if (erreur != 0 || resultat == nullptr) {
    // A missing entry is no error to getpwuid_r: it returns 0 with a null result, reported here as
    // ENOENT.
    errno = erreur != 0 ? erreur : ENOENT;
    return false;
  }
  return true;
}

bool GroupeNomme(const QByteArray& nom, uint32_t& groupe) {
  std::vector<char> tampon(16384);
  group g{};
  group* resultat = nullptr;
  const int erreur = getgrnam_r(nom.constData(), &g, tampon.data(), tampon.size(), &resultat);
  if (erreur != 0 || resultat == nullptr) {
    errno = erreur != 0 ? erreur : ENOENT;
    return false;
  }
  groupe = g.gr_gid;
  return true;
}

}  // namespace

bool NomConnexion(QString& nom) {
  passwd compte{};
  std::vector<char> tampon;
  if (!Compte(compte, tampon)) return false;
  nom = QString::fromLocal8Bit(compte.pw_name);
  return true;
}

bool NomCompletUtilisateur(QString& nom) {
  passwd compte{};
  std::vector<char> tampon;
  if (!Compte(compte, tampon)) return false;
  // "Web Admin,Room 4,555" gives "Web Admin"; a field holding only spaces counts as no name.
  const QString complet = QString::fromLocal8Bit(compte.pw_gecos ? compte.pw_gecos : "").section(u',', 0, 0).trimmed();
  if (complet.isEmpty()) {
    errno = ENODATA;
    return false;
  }
  nom = complet;
  return true;
}

bool NomMachine(QString& nom) {
  char tampon[256] = {};
  // One byte less than the buffer keeps a final zero even if the name is truncated.
  if (gethostname(tampon, sizeof tampon - 1) != 0) return false;
  nom = QString::fromLocal8Bit(tampon);
  return true;
}

bool SessionConnexion(uint32_t& session) {
  std::unique_ptr<FILE, FermerFichier> f(std::fopen("/proc/self/sessionid", "re"));
  if (!f) {
    if (errno != ENOENT) return false;
    session = 0;
    return true;
  }
  unsigned long valeur = 0;
  const bool lu = std::fscanf(f.get(), "%lu", &valeur) == 1;
  // Closed before errno is set below, since fclose may change it.
  f.reset();
  if (!lu) {
    errno = EIO;
    return false;
  }
  // All bits set: no login session.
  session = valeur >= 0xFFFFFFFFul ? 0 : static_cast<uint32_t>(valeur);
  return true;
}

bool EstSuperUtilisateur() { return geteuid() == 0; }

uint32_t UtilisateurEffectif() { return geteuid(); }

bool GroupeConsole(uint32_t& groupe) {
  const QByteArray nomVariable = qgetenv(kVariableGroupeConsole);
  if (!nomVariable.isEmpty()) {
    bool nombre = false;
    const uint valeur = nomVariable.toUInt(&nombre);
    // A number is taken without checking that such a group exists: "1000" gives 1000. Other text
    // is looked up as a name, and an unknown name fails instead of falling back to the defaults
    // below.
    if (nombre) {
      groupe = valeur;
      return true;
    }
    return GroupeNomme(nomVariable, groupe);
  }
  if (GroupeNomme("orvane", groupe)) return true;
  groupe = getegid();
  return true;
}

}  // namespace orvane::plateforme
