/*
 * Opens SQLite stores and runs statements on them, turning failing SQLite codes into errno.
 * Opening for writing also creates the folders and the file and runs the schema; statements are
 * then prepared on the connection, bound, stepped and read, if need be between Commencer and
 * Valider or Annuler. Every statement has to be gone before the connection is closed, since
 * sqlite3_close refuses with SQLITE_BUSY while one remains.
 */
#include "platform/dossiers/base_sqlite.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/handle_systeme.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {

namespace {

constexpr int kAttenteVerrouMs = 10'000;

}  // namespace

// The mask reduces an extended result code to its primary one: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF is 5, SQLITE_BUSY, hence EBUSY.
int ErrnoDeSqlite(int codeSqlite) {
  switch (codeSqlite & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return EBUSY;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return EACCES;
    case SQLITE_NOMEM: return ENOMEM;
    case SQLITE_FULL: return ENOSPC;
    case SQLITE_TOOBIG: return E2BIG;
    case SQLITE_CONSTRAINT: return EEXIST;
    default: return EIO;
  }
}

bool EchecSqlite(int codeSqlite) {
  errno = ErrnoDeSqlite(codeSqlite);
  return false;
}

bool RegleConnexionSqlite::Liberer(sqlite3* base) {
  const int code = sqlite3_close(base);
  return code == SQLITE_OK || EchecSqlite(code);
}

bool RegleInstructionSqlite::Liberer(sqlite3_stmt* instruction) {
  sqlite3_finalize(instruction);
  return true;
}

bool CreerDossiersBase(const QString& dossier, uint32_t mode) {
  QString courant;
  for (const QString& partie : dossier.split(u'/', Qt::SkipEmptyParts)) {
    // Each pass makes one level, parents first: /var/lib/x gives /var, /var/lib, then /var/lib/x.
    courant += u'/' + partie;
    const QByteArray c = QFile::encodeName(courant);
    if (mkdir(c.constData(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool TypeBaseSqlite::Ouvrir(const QString& fichier, bool ecriture, const char* schema) {
  Fermer();
  const QByteArray chemin = QFile::encodeName(fichier);
  if (ecriture) {
    // A store of the machine-wide data root gets the machine folders' rights.
    const QString dossier = fichier.left(fichier.lastIndexOf(u'/'));
    const bool machine = dossier.startsWith(DossierDonneesMachine() + u'/');
    if (!(machine ? CreerDossierMachine(dossier, 0755) : CreerDossiersBase(dossier, 0755))) return false;
    TypeHandleSysteme fd(open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd) {
      // The umask may have cut the mode given to open: with 077, 0644 becomes 0600 and other users
      // could not read the store.
      fchmod(fd.Get(), 0644);
      fd.Fermer();
    } else if (errno != EEXIST) {
      return false;
    }
    struct stat s;
    // lstat does not follow links, so a symbolic link in the file's place fails S_ISREG and gives
    // EACCES.
    if (lstat(chemin.constData(), &s) != 0) return false;
    // Only the owner writes, whatever rights the process has on the file.
    if (!S_ISREG(s.st_mode) || s.st_uid != geteuid()) {
      errno = EACCES;
      return false;
    }
  } else if (access(chemin.constData(), F_OK) != 0) {
    return false;
  }
  const int drapeaux = (ecriture ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(chemin.constData(), &base_.Recevoir(), drapeaux, nullptr);
  if (code != SQLITE_OK) {
    // sqlite3_open_v2 usually yields a handle even when it fails, so it is dropped here, before
    // errno takes the code's value.
    base_.Reinitialiser();
    return EchecSqlite(code);
  }
  sqlite3_busy_timeout(base_.Get(), kAttenteVerrouMs);
  ecriture_ = ecriture;
  // The schema runs at every opening for writing, so its SQL must accept a store that already has
  // its tables.
  if (ecriture && schema && !Executer(schema)) {
    base_.Reinitialiser();
    return false;
  }
  return true;
}

bool TypeBaseSqlite::Fermer() { return base_.Fermer(); }

bool TypeBaseSqlite::Executer(const char* sql) {
  const int code = sqlite3_exec(base_.Get(), sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK || EchecSqlite(code);
}

// IMMEDIATE takes the write lock at once, so the wait for another writer happens here and not
// midway through the transaction.
bool TypeBaseSqlite::Commencer() { return Executer("BEGIN IMMEDIATE"); }
bool TypeBaseSqlite::Valider() { return Executer("COMMIT"); }
void TypeBaseSqlite::Annuler() {
  // errno is kept so that the caller still sees the error that led to the rollback.
  const int erreur = errno;
  sqlite3_exec(base_.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
  errno = erreur;
}

TypeRequeteSqlite::TypeRequeteSqlite(sqlite3* base, const char* sql) {
  code_ = base ? sqlite3_prepare_v2(base, sql, -1, &stmt_.Recevoir(), nullptr) : SQLITE_MISUSE;
  prete_ = code_ == SQLITE_OK;
}

void TypeRequeteSqlite::Texte(int i, const QString& t) {
  const QByteArray u = t.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, as u is gone on return; i counts from 1.
  sqlite3_bind_text(stmt_.Get(), i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void TypeRequeteSqlite::Entier(int i, int64_t v) { sqlite3_bind_int64(stmt_.Get(), i, v); }

void TypeRequeteSqlite::Octets(int i, const QByteArray& b) {
  sqlite3_bind_blob(stmt_.Get(), i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

int TypeRequeteSqlite::Pas() {
  // A failed preparation, or a null base (SQLITE_MISUSE), comes back as the code of each step.
  if (!prete_) return code_;
  return code_ = sqlite3_step(stmt_.Get());
}

bool TypeRequeteSqlite::Executer() {
  const int code = Pas();
  return code == SQLITE_DONE || code == SQLITE_ROW || EchecSqlite(code);
}

QString TypeRequeteSqlite::LireTexte(int colonne) const {
  // The text is asked for before its byte count, so that the count is for UTF-8; an SQL NULL gives
  // a null QString.
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.Get(), colonne));
  return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt_.Get(), colonne)) : QString();
}

int64_t TypeRequeteSqlite::LireEntier(int colonne) const { return sqlite3_column_int64(stmt_.Get(), colonne); }

QByteArray TypeRequeteSqlite::LireOctets(int colonne) const {
  const void* b = sqlite3_column_blob(stmt_.Get(), colonne);
  const int n = sqlite3_column_bytes(stmt_.Get(), colonne);
  return b && n > 0 ? QByteArray(static_cast<const char*>(b), n) : QByteArray();
}

}  // namespace orvane::plateforme
