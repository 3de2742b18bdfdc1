/*
 * Keeps a tree of keys and their typed values in two SQLite tables, one store file per hive.
 * Opening or creating a key yields a handle that owns its own connection and the key's upper-cased
 * path, and the value and subkey calls then query through that handle until it is closed. Lookups
 * compare folded text, while separate columns hold the spelling given by the caller. Creation
 * prepares the file, its mode and the tables first; a plain open creates none of these, so later
 * queries must cope with a store that has no tables. Failures come back as false with errno set.
 */
#include "platform/dossiers/registre_sqlite.h"

#include "platform/dossiers/base_sqlite.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvane::plateforme {

// The handle owns its connection, so two open keys never share a transaction. An empty cle stands
// for the root of the hive.
struct TypeCleRegistre {
  TypeConnexionSqlite base;
  QString cle;  // the key's path, upper-cased
};

namespace {

constexpr int kAttenteVerrouRegistreMs = 10'000;
// Both primary keys hold folded text, which is what makes names that differ only by case collide;
// chemin and nom carry the spelling to show. IF NOT EXISTS lets the script run again on a store
// that already has its tables.
constexpr char kSchemaRegistre[] =
    "CREATE TABLE IF NOT EXISTS cles(cle TEXT PRIMARY KEY, chemin TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS valeurs(cle TEXT NOT NULL, nom_cle TEXT NOT NULL, nom TEXT NOT NULL,"
    " type INTEGER NOT NULL, donnees BLOB NOT NULL, PRIMARY KEY(cle, nom_cle));";

// The key's components, empty ones dropped.
QStringList Composants(const QString& chemin) { return chemin.split(u'\\', Qt::SkipEmptyParts); }

// Whatever is stored in or compared with cle and nom_cle has to pass through here, otherwise the
// lookup misses its row.
QString Pli(const QString& texte) { return texte.toUpper(); }

// The common mapping, except that a store that cannot be opened and a broken
// constraint stay EIO for the registry.
int ErrnoDe(int codeSqlite) {
  // Extended SQLite codes keep the primary code in their low byte: 1555 (a primary key violation)
  // & 0xFF gives 19, SQLITE_CONSTRAINT.
  const int primaire = codeSqlite & 0xFF;
  return primaire == SQLITE_CANTOPEN || primaire == SQLITE_CONSTRAINT ? EIO : ErrnoDeSqlite(codeSqlite);
}

bool EchecRegistre(int codeSqlite) {
  errno = ErrnoDe(codeSqlite);
  return false;
}

// Creates the store file with its mode when it does not exist yet.
bool PreparerFichier(TypeRuche ruche, const QString& fichier) {
  const bool machine = ruche == TypeRuche::Machine;
  const QString dossier = fichier.left(fichier.lastIndexOf(u'/'));
  if (!(machine ? PreparerDossierSysteme(true) : CreerDossiersBase(dossier, 0700))) return false;
  const QByteArray c = QFile::encodeName(fichier);
  TypeHandleSysteme fd(
      open(c.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, machine ? 0640 : 0600));
  // O_EXCL makes an existing file fail with EEXIST, which counts as success: its mode and group
  // are left as they are.
  if (!fd) return errno == EEXIST;
  // The umask may have removed bits from the mode given to open; with a umask of 077, 0640 would
  // have become 0600.
  fchmod(fd.Get(), machine ? 0640 : 0600);
  uint32_t groupe = 0;
  // The console's group reads the machine's store; when the group cannot be
  // given, the store stays readable by its owner alone.
  if (machine && GroupeConsole(groupe) && fchown(fd.Get(), static_cast<uid_t>(-1), groupe) != 0) fchmod(fd.Get(), 0600);
  return true;
}

bool Executer(sqlite3* base, const char* sql) {
  const int code = sqlite3_exec(base, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK || EchecRegistre(code);
}

bool Ouvrir(TypeRuche ruche, bool creer, TypeConnexionSqlite& base) {
  const QString fichier = FichierRuche(ruche);
  if (creer) {
    if (!PreparerFichier(ruche, fichier)) return false;
  } else if ((ruche == TypeRuche::Machine && !PreparerDossierSysteme(false)) ||
             access(QFile::encodeName(fichier).constData(), F_OK) != 0) {
    return false;
  }
  // SQLITE_OPEN_CREATE is absent, so SQLite never makes the file itself with a mode of its own. An
  // empty file just prepared is a valid empty database.
  const int code = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &base.Recevoir(),
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually hands back a connection even when the open fails, so it is released before
    // the second attempt receives another.
    base.Reinitialiser();
    // A store that this user may only read is opened read-only.
    if (creer || sqlite3_open_v2(QFile::encodeName(fichier).constData(), &base.Recevoir(),
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      base.Reinitialiser();
      // A file that cannot be read reports the errno of access; otherwise the code of the first,
      // read-write attempt is mapped.
      errno = access(QFile::encodeName(fichier).constData(), R_OK) != 0 ? errno : ErrnoDe(code);
      return false;
    }
  }
  // Set before the schema runs, since creating the tables may already have to wait for another
  // process's lock.
  sqlite3_busy_timeout(base.Get(), kAttenteVerrouRegistreMs);
  if (creer && !Executer(base.Get(), kSchemaRegistre)) {
    base.Reinitialiser();
    return false;
  }
  return true;
}

bool CleExiste(sqlite3* base, const QString& cle, bool& existe) {
  // The root has no row in cles: it exists as soon as the store opens.
  if (cle.isEmpty()) {
    existe = true;
    return true;
  }
  TypeRequeteSqlite r(base, "SELECT 1 FROM cles WHERE cle = ?1");
  if (!r.Prete()) {
    // A store without tables holds no key.
    existe = false;
    return true;
  }
  r.Texte(1, cle);
  const int code = r.Pas();
  if (code != SQLITE_ROW && code != SQLITE_DONE) return EchecRegistre(code);
  existe = code == SQLITE_ROW;
  return true;
}

}  // namespace

QString FichierRuche(TypeRuche ruche) {
  if (ruche == TypeRuche::Machine) return DossierSystemeMachine() + u"/registre.sqlite"_qs;
  return DossierConfigurationUtilisateur() + u'/' + QString::fromUtf16(kDossierFabricant) + u"/registre.sqlite"_qs;
}

bool OuvrirCleRegistre(TypeRuche ruche, const QString& chemin, TypeCleRegistre*& cle) {
  TypeConnexionSqlite base;
  if (!Ouvrir(ruche, false, base)) return false;
  // Dropping empty components normalises the path: "\Software\\Orvane\" becomes "SOFTWARE\ORVANE".
  const QString plie = Pli(Composants(chemin).join(u'\\'));
  bool existe = false;
  if (!CleExiste(base.Get(), plie, existe) || !existe) {
    errno = existe ? errno : ENOENT;
    return false;
  }
  cle = new TypeCleRegistre{std::move(base), plie};
  return true;
}

bool CreerCleRegistre(TypeRuche ruche, const QString& chemin, TypeCleRegistre*& cle) {
  TypeConnexionSqlite base;
  if (!Ouvrir(ruche, true, base)) return false;
  const QStringList composants = Composants(chemin);
  // The connection closes on return, once the statements are finalised.
  auto echouer = [&](int code) {
    sqlite3_exec(base.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
    errno = ErrnoDe(code);
    return false;
  };
  // One transaction covers the whole path, so a failure part-way leaves no parent without the key
  // that was asked for.
  int code = sqlite3_exec(base.Get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return echouer(code);
  QString partiel;
  for (const QString& composant : composants) {
    partiel += (partiel.isEmpty() ? QString() : u"\\"_qs) + composant;
    // For "Software\Orvane" the loop inserts SOFTWARE, then SOFTWARE\ORVANE. OR IGNORE leaves an
    // existing row alone, so its first spelling survives.
    TypeRequeteSqlite r(base.Get(), "INSERT OR IGNORE INTO cles(cle, chemin) VALUES(?1, ?2)");
    if (!r.Prete()) return echouer(r.Code());
    r.Texte(1, Pli(partiel));
    r.Texte(2, partiel);
    if (r.Pas() != SQLITE_DONE) return echouer(r.Code());
  }
  code = sqlite3_exec(base.Get(), "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return echouer(code);
  // With an empty path the loop inserts nothing and the handle refers to the root.
  cle = new TypeCleRegistre{std::move(base), Pli(partiel)};
  return true;
}

bool LireValeurRegistre(TypeCleRegistre* cle, const QString& nom, uint32_t& type, QByteArray& donnees,
                        size_t tailleMax) {
  if (!cle) {
    errno = EBADF;
    return false;
  }
  TypeRequeteSqlite r(cle->base.Get(), "SELECT type, donnees FROM valeurs WHERE cle = ?1 AND nom_cle = ?2");
  if (!r.Prete()) {
    errno = ENOENT;
    return false;
  }
  r.Texte(1, cle->cle);
  r.Texte(2, Pli(nom));
  const int code = r.Pas();
  if (code == SQLITE_DONE) {
    errno = ENOENT;
    return false;
  }
  if (code != SQLITE_ROW) return EchecRegistre(code);
  const QByteArray lues = r.LireOctets(1);
  // The size is checked before either output is assigned, so a refused value leaves type and
  // donnees untouched.
  if (static_cast<size_t>(lues.size()) > tailleMax) {
    errno = EOVERFLOW;
    return false;
  }
  type = static_cast<uint32_t>(r.LireEntier(0));
  donnees = lues;
  return true;
}

bool EcrireValeurRegistre(TypeCleRegistre* cle, const QString& nom, uint32_t type, const QByteArray& donnees) {
  if (!cle) {
    errno = EBADF;
    return false;
  }
  // The write lock is taken first (a busy store is waited for), so that two
  // writers never meet half-way through their transactions.
  int code = sqlite3_exec(cle->base.Get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return EchecRegistre(code);
  {
    // The inner block ends the statement's life before COMMIT or ROLLBACK runs. REPLACE acts on
    // (cle, nom_cle), so writing "Nom" and then "NOM" leaves a single row.
    TypeRequeteSqlite r(cle->base.Get(),
                        "INSERT OR REPLACE INTO valeurs(cle, nom_cle, nom, type, donnees) VALUES(?1, ?2, ?3, ?4, ?5)");
    code = r.Code();
    if (r.Prete()) {
      r.Texte(1, cle->cle);
      r.Texte(2, Pli(nom));
      r.Texte(3, nom);
      r.Entier(4, type);
      // The donnees column is NOT NULL, so a null array is swapped for an empty but non-null one.
      r.Octets(5, donnees.isNull() ? QByteArray("") : donnees);
      code = r.Pas() == SQLITE_DONE ? SQLITE_OK : r.Code();
    }
  }
  if (code == SQLITE_OK) code = sqlite3_exec(cle->base.Get(), "COMMIT", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  sqlite3_exec(cle->base.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return EchecRegistre(code);
}

bool SupprimerValeurRegistre(TypeCleRegistre* cle, const QString& nom) {
  if (!cle) {
    errno = EBADF;
    return false;
  }
  TypeRequeteSqlite r(cle->base.Get(), "DELETE FROM valeurs WHERE cle = ?1 AND nom_cle = ?2");
  if (!r.Prete()) {
    errno = ENOENT;
    return false;
  }
  r.Texte(1, cle->cle);
  r.Texte(2, Pli(nom));
  if (r.Pas() != SQLITE_DONE) return EchecRegistre(r.Code());
  // A DELETE that matches no row still succeeds in SQLite; the change count tells a removed value
  // from an absent one.
  if (sqlite3_changes(cle->base.Get()) > 0) return true;
  errno = ENOENT;
  return false;
}

bool SousClesRegistre(TypeCleRegistre* cle, QStringList& noms) {
  if (!cle) {
    errno = EBADF;
    return false;
  }
  noms.clear();
  const QString prefixe = cle->cle.isEmpty() ? QString() : cle->cle + u'\\';
  TypeRequeteSqlite r(cle->base.Get(), "SELECT cle, chemin FROM cles ORDER BY cle");
  // A store without tables holds no key.
  if (!r.Prete()) return true;
  int code = SQLITE_ROW;
  while ((code = r.Pas()) == SQLITE_ROW) {
    const QString plie = r.LireTexte(0);
    // For SOFTWARE the prefix is "SOFTWARE\", 9 characters. "SOFTWARE\ORVANE" passes, "SOFTWARE2"
    // is not longer than the prefix, and "SOFTWARE\ORVANE\X" has a further backslash at 15, so it
    // is a deeper descendant.
    if (plie.size() <= prefixe.size() || !plie.startsWith(prefixe) || plie.indexOf(u'\\', prefixe.size()) >= 0)
      continue;
    noms.append(r.LireTexte(1).split(u'\\').constLast());
  }
  return code == SQLITE_DONE || EchecRegistre(code);
}

bool FermerCleRegistre(TypeCleRegistre* cle) {
  if (!cle) {
    errno = EBADF;
    return false;
  }
  // The connection is moved out so that the handle can be freed first and the result of closing
  // still returned. The pointer is invalid afterwards, even when this returns false.
  TypeConnexionSqlite base = std::move(cle->base);
  delete cle;
  return base.Fermer();
}

}  // namespace orvane::plateforme
