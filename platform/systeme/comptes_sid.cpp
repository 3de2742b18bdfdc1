/*
 * Finds the domain and account name to show for a SID in text form. The fixed table is searched
 * first; a SID with a local user or group prefix is then looked up in the system's account
 * databases, with the machine name in capitals as its domain. Any other SID ends with ENOENT.
 */
#include "platform/systeme/comptes_sid.h"

#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace orvane::plateforme {

namespace {

struct CompteConnu {
  const char16_t* sid;
  const char16_t* domaine;
  const char16_t* nom;
};

// The names that a French Windows shows for the well-known SIDs.
constexpr CompteConnu kComptes[] = {
    {u"S-1-1-0", u"", u"Tout le monde"},
    {u"S-1-3-0", u"", u"CREATEUR PROPRIETAIRE"},
    {u"S-1-3-1", u"", u"GROUPE CREATEUR"},
    {u"S-1-3-4", u"", u"DROITS DE PROPRIETAIRE"},
    {u"S-1-5-2", u"AUTORITE NT", u"RESEAU"},
    {u"S-1-5-4", u"AUTORITE NT", u"INTERACTIF"},
    {u"S-1-5-7", u"AUTORITE NT", u"ANONYMOUS LOGON"},
    {u"S-1-5-11", u"AUTORITE NT", u"Utilisateurs authentifiés"},
    {u"S-1-5-18", u"AUTORITE NT", u"Système"},
    {u"S-1-5-19", u"AUTORITE NT", u"SERVICE LOCAL"},
    {u"S-1-5-20", u"AUTORITE NT", u"SERVICE RÉSEAU"},
    {u"S-1-5-32-544", u"BUILTIN", u"Administrateurs"},
    {u"S-1-5-32-545", u"BUILTIN", u"Utilisateurs"},
    {u"S-1-5-32-546", u"BUILTIN", u"Invités"},
    {u"S-1-5-32-547", u"BUILTIN", u"Utilisateurs avec pouvoir"},
};

// The number at the end of "S-1-22-<genre>-<n>".
bool IdentifiantLocal(const QString& sid, const QString& prefixe, uint32_t& id) {
  // The rest after the prefix must be a whole decimal number that fits 32 bits: "S-1-22-1-1000"
  // gives 1000, and a missing number is refused.
  if (!sid.startsWith(prefixe)) return false;
  bool ok = false;
  id = sid.mid(prefixe.size()).toUInt(&ok);
  return ok;
}

}  // namespace

bool NomCompteSid(const QString& sid, QString& domaine, QString& nom) {
  for (const CompteConnu& c : kComptes) {
    if (sid.compare(QString::fromUtf16(c.sid), Qt::CaseInsensitive) == 0) {
      domaine = QString::fromUtf16(c.domaine);
      nom = QString::fromUtf16(c.nom);
      return true;
    }
  }
  uint32_t id = 0;
  // The prefix decides the database: 1 for users, 2 for groups.
  const bool utilisateur = IdentifiantLocal(sid, u"S-1-22-1-"_qs, id);
  if (!utilisateur && !IdentifiantLocal(sid, u"S-1-22-2-"_qs, id)) return EchecErrno(ENOENT);
  // The strings of the record found lie in this buffer, so it must outlive the copy into compte.
  std::vector<char> tampon(16384);
  QString compte;
  if (utilisateur) {
    passwd p;
    passwd* r = nullptr;
    // A return of 0 with r null means that no such account exists, hence both tests.
    if (getpwuid_r(static_cast<uid_t>(id), &p, tampon.data(), tampon.size(), &r) != 0 || !r) return EchecErrno(ENOENT);
    compte = QString::fromLocal8Bit(r->pw_name);
  } else {
    group g;
    group* r = nullptr;
    if (getgrgid_r(static_cast<gid_t>(id), &g, tampon.data(), tampon.size(), &r) != 0 || !r) return EchecErrno(ENOENT);
    compte = QString::fromLocal8Bit(r->gr_name);
  }
  QString machine;
  // domaine and nom are set after this last step that can fail, so a failure leaves them
  // unchanged.
  if (!NomMachine(machine)) return false;
  domaine = machine.toUpper();
  nom = compte;
  return true;
}

}  // namespace orvane::plateforme
