/*
 * Stores URL reservations and certificate bindings in two SQLite tables. An addition first reduces
 * its input to a normalised conflict key, and the UNIQUE constraint on that key refuses a second
 * entry for the same place. Additions and removals go through one transaction helper, which also
 * checks that the store is writable, while reads query the base directly. A store opened for
 * reading before its file exists has a closed base, so readers test for that before they query. A
 * handle comes from OuvrirStoreHttp and ends with FermerStoreHttp.
 */
#include "platform/dossiers/store_http.h"

#include "platform/dossiers/base_sqlite.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/descripteur_securite.h"
#include "platform/systeme/handle_systeme.h"

#include <sqlite3.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace orvane::plateforme {

struct TypeStoreHttp {
  TypeBaseSqlite base;  // closed when the store does not exist yet
};

namespace {

// cle is the normalised form used for conflicts, while prefixe and hote keep the text as given.
// Bindings are unique per kind and key, so an address binding and a host-name binding never
// conflict here.
constexpr char kSchemaStoreHttp[] =
    "CREATE TABLE IF NOT EXISTS reservations(cle TEXT NOT NULL UNIQUE, prefixe TEXT NOT NULL, sddl TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS liaisons(genre INTEGER NOT NULL, cle TEXT NOT NULL, adresse BLOB NOT NULL,"
    " hote TEXT NOT NULL, empreinte BLOB NOT NULL, app_id BLOB NOT NULL, magasin TEXT NOT NULL,"
    " UNIQUE(genre, cle));";

bool ValeurAvecControle(const QString& texte) {
  for (const QChar c : texte)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

// The conflict key of a URL prefix: host, port and path in lower case, the
// path ending with "/"; nothing for a text that is not an http(s) prefix.
std::optional<QString> CleReservation(const QString& prefixe) {
  // These are refused before any parsing, so the key never holds a space or a control character.
  if (prefixe.size() > 2048 || ValeurAvecControle(prefixe) || prefixe.contains(u' ')) return std::nullopt;
  const QString texte = prefixe.toLower();
  qsizetype i;
  uint16_t portDefaut;
  if (texte.startsWith(u"http://"_qs)) {
    i = 7;
    portDefaut = 80;
  } else if (texte.startsWith(u"https://"_qs)) {
    i = 8;
    portDefaut = 443;
  } else {
    return std::nullopt;
  }
  qsizetype finHote;
  // An IPv6 address has colons of its own, so its host part ends after the closing bracket, not at
  // the first colon.
  if (i < texte.size() && texte[i] == u'[') {
    finHote = texte.indexOf(u']', i);
    if (finHote < 0) return std::nullopt;
    ++finHote;
  } else {
    finHote = i;
    while (finHote < texte.size() && texte[finHote] != u':' && texte[finHote] != u'/') ++finHote;
  }
  const QString hote = texte.mid(i, finHote - i);
  if (hote.isEmpty() || hote.contains(u'@')) return std::nullopt;
  i = finHote;
  uint32_t port = portDefaut;
  if (i < texte.size() && texte[i] == u':') {
    qsizetype finPort = i + 1;
    while (finPort < texte.size() && texte[finPort].isDigit()) ++finPort;
    bool ok = false;
    port = texte.mid(i + 1, finPort - i - 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) return std::nullopt;
    i = finPort;
  }
  QString chemin = texte.mid(i);
  if (chemin.isEmpty()) chemin = u"/"_qs;
  if (!chemin.startsWith(u'/') || chemin.contains(u'?') || chemin.contains(u'#')) return std::nullopt;
  if (!chemin.endsWith(u'/')) chemin += u'/';
  return hote + u':' + QString::number(port) + chemin;
}

// Checks the text by converting it to a descriptor, which is freed at once; the store keeps only
// the text.
bool SddlValide(const QString& sddl) {
  if (sddl.isEmpty() || ValeurAvecControle(sddl)) return false;
  void* descripteur = nullptr;
  uint32_t taille = 0;
  if (!SddlEnDescripteur(sddl, 1, descripteur, taille)) return false;
  LibererDescripteur(descripteur);
  return true;
}

// The conflict key of a binding; nothing when it is not valid.
std::optional<QString> CleLiaison(const TypeLiaisonStockee& l) {
  // Checked for both kinds, which is why SupprimerLiaisonCertificat has to supply values of these
  // sizes.
  if (l.empreinte.size() != 20 || l.appId.size() != 16 || ValeurAvecControle(l.magasin)) return std::nullopt;
  const uint16_t famille = l.adresse.Famille();
  if (l.genre == kLiaisonHote) {
    if (l.hote.isEmpty() || l.hote.size() > 255 || ValeurAvecControle(l.hote) || l.hote.contains(u' ') ||
        l.adresse.Port() == 0)
      return std::nullopt;
    // Only the port of the address counts here: Srv.Local on port 443 gives srv.local:443 whatever
    // the address.
    return l.hote.toLower() + u':' + QString::number(l.adresse.Port());
  }
  if (l.genre != kLiaisonAdresse || !l.hote.isEmpty() || l.adresse.Port() == 0) return std::nullopt;
  if (famille == kFamilleIPv4)
    return u"4:"_qs + QString::number(l.adresse.AdresseIPv4Reseau()) + u':' + QString::number(l.adresse.Port());
  if (famille == kFamilleIPv6) {
    const QByteArray octets(reinterpret_cast<const char*>(l.adresse.AdresseIPv6()), 16);
    // The scope is part of the key because the same link-local address can exist on several
    // interfaces.
    return u"6:"_qs + QString::fromLatin1(octets.toHex()) + u'%' + QString::number(l.adresse.Scope()) + u':' +
           QString::number(l.adresse.Port());
  }
  return std::nullopt;
}

// Tells a missing handle (EINVAL) from a store opened for reading only (EACCES).
bool ExigerEcriture(TypeStoreHttp* store) {
  if (!store) return EchecErrno(EINVAL);
  return store->base.EnEcriture() || EchecErrno(EACCES);
}

// Runs travail between the start and the commit of a transaction. When travail answers false or
// the commit fails, everything is rolled back, so travail can refuse a change after having made
// it.
template <class Travail>
bool EnTransaction(TypeStoreHttp* store, Travail travail) {
  if (!ExigerEcriture(store) || !store->base.Commencer()) return false;
  if (!travail() || !store->base.Valider()) {
    store->base.Annuler();
    return false;
  }
  return true;
}

}  // namespace

// Finds out by making a socket of each family, which is closed again as the lambda returns.
void FamillesDisponibles(bool& ipv4, bool& ipv6) {
  auto disponible = [](int famille) {
    const TypeHandleSysteme s(socket(famille, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return static_cast<bool>(s);
  };
  ipv4 = disponible(AF_INET);
  ipv6 = disponible(AF_INET6);
}

QString FichierStoreHttp() { return DossierSystemeMachine() + u"/http.sqlite"_qs; }

bool OuvrirStoreHttp(bool ecriture, TypeStoreHttp*& store) {
  if (!PreparerDossierSysteme(ecriture) && errno != ENOENT) return false;
  auto* s = new TypeStoreHttp;
  // For reading, a missing file is no failure: the caller gets a handle whose base is closed. For
  // writing, any failure to open is reported.
  if (!s->base.Ouvrir(FichierStoreHttp(), ecriture, kSchemaStoreHttp) && (ecriture || errno != ENOENT)) {
    // Kept aside because closing the base in the destructor may change errno.
    const int erreur = errno;
    delete s;
    return EchecErrno(erreur);
  }
  store = s;
  return true;
}

bool FermerStoreHttp(TypeStoreHttp* store) {
  if (!store) return EchecErrno(EINVAL);
  const bool ok = store->base.Fermer();
  const int erreur = errno;
  // The handle is freed even when closing the base failed, so it must not be used or closed again.
  delete store;
  return ok || EchecErrno(erreur);
}

bool StoreHttpEnEcriture(const TypeStoreHttp* store) { return store && store->base.EnEcriture(); }

bool AjouterReservationUrl(TypeStoreHttp* store, const QString& prefixe, const QString& sddl) {
  // Comes before the input checks, so a read-only store answers EACCES even for a prefix that is
  // not valid.
  if (!ExigerEcriture(store)) return false;
  const std::optional<QString> cle = CleReservation(prefixe);
  if (!cle || !SddlValide(sddl)) return EchecErrno(EINVAL);
  // The lambda may capture by reference because EnTransaction runs it before returning.
  return EnTransaction(store, [&] {
    TypeRequeteSqlite r(store->base.Base(), "INSERT INTO reservations(cle, prefixe, sddl) VALUES(?1, ?2, ?3)");
    r.Texte(1, *cle);
    r.Texte(2, prefixe);
    r.Texte(3, sddl);
    return r.Executer();
  });
}

bool LireReservationUrl(TypeStoreHttp* store, const QString& prefixe, TypeReservationUrlStockee& reservation) {
  if (!store) return EchecErrno(EINVAL);
  if (!store->base.Base()) return EchecErrno(ENOENT);
  TypeRequeteSqlite r(store->base.Base(), "SELECT prefixe, sddl FROM reservations WHERE lower(prefixe) = lower(?1)");
  r.Texte(1, prefixe);
  const int code = r.Pas();
  if (code == SQLITE_DONE) return EchecErrno(ENOENT);
  if (code != SQLITE_ROW) return EchecSqlite(code);
  reservation = {r.LireTexte(0), r.LireTexte(1)};
  return true;
}

bool SupprimerReservationUrl(TypeStoreHttp* store, const QString& prefixe) {
  return EnTransaction(store, [&] {
    TypeRequeteSqlite r(store->base.Base(), "DELETE FROM reservations WHERE lower(prefixe) = lower(?1)");
    r.Texte(1, prefixe);
    if (!r.Executer()) return false;
    // A DELETE that matches no row still succeeds in SQLite, so the number of changed rows decides
    // on ENOENT.
    return sqlite3_changes(store->base.Base()) > 0 || EchecErrno(ENOENT);
  });
}

bool ListerReservationsUrl(TypeStoreHttp* store, std::vector<TypeReservationUrlStockee>& reservations) {
  if (!store) return EchecErrno(EINVAL);
  // Cleared before the query: after an error the list holds the rows read so far, not the caller's
  // old ones.
  reservations.clear();
  if (!store->base.Base()) return true;
  TypeRequeteSqlite r(store->base.Base(), "SELECT prefixe, sddl FROM reservations ORDER BY rowid");
  // A store made by an older program without the table holds nothing.
  if (!r.Prete()) return true;
  int code;
  while ((code = r.Pas()) == SQLITE_ROW) reservations.push_back({r.LireTexte(0), r.LireTexte(1)});
  return code == SQLITE_DONE || EchecSqlite(code);
}

bool AjouterLiaisonCertificat(TypeStoreHttp* store, const TypeLiaisonStockee& liaison) {
  if (!ExigerEcriture(store)) return false;
  const std::optional<QString> cle = CleLiaison(liaison);
  if (!cle) return EchecErrno(EINVAL);
  return EnTransaction(store, [&] {
    TypeRequeteSqlite r(store->base.Base(),
                        "INSERT INTO liaisons(genre, cle, adresse, hote, empreinte, app_id, magasin)"
                        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    r.Entier(1, liaison.genre);
    r.Texte(2, *cle);
    // The raw address is stored whole so that ListerLiaisonsCertificats can copy it back; the key
    // serves only for comparison.
    r.Octets(3, QByteArray(reinterpret_cast<const char*>(liaison.adresse.octets), sizeof liaison.adresse.octets));
    r.Texte(4, liaison.hote);
    r.Octets(5, liaison.empreinte);
    r.Octets(6, liaison.appId);
    r.Texte(7, liaison.magasin);
    return r.Executer();
  });
}

bool SupprimerLiaisonCertificat(TypeStoreHttp* store, const TypeLiaisonStockee& liaison) {
  // The key is built as for an addition; the certificate's fields do not count.
  TypeLiaisonStockee cible = liaison;
  // Zeros of the right sizes let CleLiaison accept a binding that names only its place. They do
  // not enter the key, so the row is found whatever its certificate.
  cible.empreinte = QByteArray(20, '\0');
  cible.appId = QByteArray(16, '\0');
  cible.magasin.clear();
  const std::optional<QString> cle = CleLiaison(cible);
  if (!ExigerEcriture(store)) return false;
  if (!cle) return EchecErrno(EINVAL);
  return EnTransaction(store, [&] {
    TypeRequeteSqlite r(store->base.Base(), "DELETE FROM liaisons WHERE genre = ?1 AND cle = ?2");
    r.Entier(1, liaison.genre);
    r.Texte(2, *cle);
    if (!r.Executer()) return false;
    return sqlite3_changes(store->base.Base()) > 0 || EchecErrno(ENOENT);
  });
}

bool ListerLiaisonsCertificats(TypeStoreHttp* store, uint32_t genre, std::vector<TypeLiaisonStockee>& liaisons) {
  if (!store) return EchecErrno(EINVAL);
  liaisons.clear();
  if (!store->base.Base()) return true;
  TypeRequeteSqlite r(store->base.Base(),
                      "SELECT adresse, hote, empreinte, app_id, magasin FROM liaisons WHERE genre = ?1 ORDER BY rowid");
  // As for the reservations, a table that is missing counts as an empty list.
  if (!r.Prete()) return true;
  r.Entier(1, genre);
  int code;
  while ((code = r.Pas()) == SQLITE_ROW) {
    TypeLiaisonStockee l;
    l.genre = genre;
    const QByteArray adresse = r.LireOctets(0);
    // The size comes from the file, so the copy is cut to the smaller of the two; a longer blob
    // cannot write past octets.
    std::memcpy(l.adresse.octets, adresse.constData(),
                std::min(static_cast<size_t>(adresse.size()), sizeof l.adresse.octets));
    l.hote = r.LireTexte(1);
    l.empreinte = r.LireOctets(2);
    l.appId = r.LireOctets(3);
    l.magasin = r.LireTexte(4);
    liaisons.push_back(l);
  }
  // Ending on anything but SQLITE_DONE means that the list may be incomplete, and is reported as a
  // failure.
  return code == SQLITE_DONE || EchecSqlite(code);
}

}  // namespace orvane::plateforme
