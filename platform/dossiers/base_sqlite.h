// The common ground of the machine's own SQLite stores (the service table,
// the HTTP server configuration): opening a store file that its owner
// writes and everybody reads, one statement at a time, and SQLite's
// answers turned into errno codes.
//
//   TypeBaseSqlite base;
//   if (!base.Ouvrir(fichier, true, schema)) ... errno (EACCES: not the owner)
//   TypeRequeteSqlite r(base.Base(), "SELECT titre FROM services WHERE cle = ?1");
//   r.Texte(1, cle);
//   if (r.Pas() == SQLITE_ROW) ... r.LireTexte(0)
//
// Not thread-safe: a base is used by one thread at a time.
#pragma once

#include "platform/systeme/handle_possede.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::plateforme {

// The errno code of an SQLite result code.
int ErrnoDeSqlite(int codeSqlite);
// Sets errno from the SQLite code; false.
bool EchecSqlite(int codeSqlite);

// Creates the folder and its missing parents with the mode.
bool CreerDossiersBase(const QString& dossier, uint32_t mode);

struct RegleConnexionSqlite {
  using Valeur = sqlite3*;
  static constexpr sqlite3* kAucun = nullptr;
  // sqlite3_close; false with errno set when SQLite refuses.
  static bool Liberer(sqlite3* base);
};
// An SQLite connection that its holder closes.
using TypeConnexionSqlite = TypeHandlePossede<RegleConnexionSqlite>;

struct RegleInstructionSqlite {
  using Valeur = sqlite3_stmt*;
  static constexpr sqlite3_stmt* kAucun = nullptr;
  // sqlite3_finalize; true whatever the statement's last result.
  static bool Liberer(sqlite3_stmt* instruction);
};
// A prepared SQLite statement that its holder finalises.
using TypeInstructionSqlite = TypeHandlePossede<RegleInstructionSqlite>;

class TypeBaseSqlite {
 public:
  // For writing: the file is created (mode 0644, folders 0755, those of
  // the machine-wide data root as CreerDossierMachine makes them) when
  // missing, the schema applied, and EACCES answered when the process's
  // effective user does not own the file (root included: only the owner
  // writes). For reading: ENOENT when the file does not exist.
  bool Ouvrir(const QString& fichier, bool ecriture, const char* schema);
  bool Fermer();

  sqlite3* Base() const { return base_.Get(); }
  bool EnEcriture() const { return ecriture_; }

  // Runs SQL without results.
  bool Executer(const char* sql);
  // BEGIN IMMEDIATE, COMMIT, ROLLBACK.
  bool Commencer();
  bool Valider();
  void Annuler();

 private:
  TypeConnexionSqlite base_;
  bool ecriture_ = false;
};

// One prepared statement.
class TypeRequeteSqlite {
 public:
  TypeRequeteSqlite(sqlite3* base, const char* sql);

  bool Prete() const { return prete_; }
  int Code() const { return code_; }
  void Texte(int i, const QString& t);
  void Entier(int i, int64_t v);
  void Octets(int i, const QByteArray& b);
  // The next step's SQLite code (SQLITE_ROW, SQLITE_DONE, or an error).
  int Pas();
  // Runs a statement without results: true when done, errno set otherwise.
  bool Executer();

  QString LireTexte(int colonne) const;
  int64_t LireEntier(int colonne) const;
  QByteArray LireOctets(int colonne) const;

 private:
  TypeInstructionSqlite stmt_;
  int code_ = 0;
  bool prete_ = false;
};

}  // namespace orvane::plateforme
