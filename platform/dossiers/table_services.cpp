/*
 * Keeps the services in one SQLite table: a row holds a service's configuration, its last reported
 * status, the process that runs it and its failure history. Reads correct a row whose process has
 * died before showing it, so a caller sees such a server as stopped even when nobody recorded its
 * end. Changes to rows run in a write transaction that looks the row up first. A server's life
 * passes through NoterDemarrageService, NoterProcessusService, the reports of EcrireStatusService
 * and finally NoterFinProcessusService, which counts failures and answers whether to restart.
 * Failures return false with the code in errno.
 */
#include "platform/dossiers/table_services.h"

#include "platform/dossiers/base_sqlite.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <chrono>
#include <optional>

namespace orvane::plateforme {

// The path is kept beside the connection so that a caller can open the same table again later, as
// the supervisor does when a server ends after the handle that started it may have been closed.
struct TypeTableServices {
  TypeBaseSqlite base;
  QString fichier;
};

namespace {

// IF NOT EXISTS leaves a table that is already there as it is, so a column added here does not
// reach existing files. The defaults describe a service that has never run: no process (pid 0), no
// stop asked and no failures.
constexpr char kSchemaTableServices[] =
    "CREATE TABLE IF NOT EXISTS services("
    " cle TEXT PRIMARY KEY, nom TEXT NOT NULL, titre TEXT NOT NULL, description TEXT NOT NULL,"
    " ligne_commande TEXT NOT NULL, arguments BLOB NOT NULL, dependances BLOB NOT NULL, compte TEXT NOT NULL,"
    " mode_demarrage INTEGER NOT NULL, debut_differe INTEGER NOT NULL DEFAULT 0,"
    " delai_remise_a_zero INTEGER NOT NULL DEFAULT 0, actions_echec BLOB NOT NULL DEFAULT x'',"
    " supprime INTEGER NOT NULL DEFAULT 0,"
    " etat INTEGER NOT NULL DEFAULT 1, controles INTEGER NOT NULL DEFAULT 0,"
    " sortie_win32 INTEGER NOT NULL DEFAULT 0, sortie_specifique INTEGER NOT NULL DEFAULT 0,"
    " point_controle INTEGER NOT NULL DEFAULT 0, attente INTEGER NOT NULL DEFAULT 0,"
    " pid INTEGER NOT NULL DEFAULT 0, debut_pid INTEGER NOT NULL DEFAULT 0,"
    " arret_demande INTEGER NOT NULL DEFAULT 0,"
    " echecs INTEGER NOT NULL DEFAULT 0, dernier_echec INTEGER NOT NULL DEFAULT 0);";

// The wait hint of a server that has just been started, until it reports.
constexpr uint32_t kAttenteDemarrageMs = 2000;

// LireLigne reads these columns by position, so their order and its indexes must change together.
constexpr char kColonnesEtat[] =
    "SELECT nom, titre, etat, controles, sortie_win32, sortie_specifique, point_controle, attente, pid, debut_pid,"
    " supprime, arret_demande FROM services";

// The upper-cased name is the primary key, so "OvServeur" and "ovserveur" meet the same row; the
// nom column keeps the spelling given at creation.
QString Cle(const QString& nom) { return nom.toUpper(); }

// Tabs and line breaks count as control characters too; those from 0x80 up are let through.
bool TexteAvecControle(const QString& texte) {
  for (const QChar c : texte)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

// The length is counted in UTF-16 units, so a character outside the basic plane counts twice.
// Dependencies pass the same check as the service's own name.
bool NomValide(const QString& nom) {
  return !nom.isEmpty() && nom.size() <= kLongueurMaxNomService && !nom.contains(u'/') && !nom.contains(u'\\') &&
         !TexteAvecControle(nom);
}

// A NUL ends each text instead of separating two, which keeps an empty list (no bytes) apart from
// a list of one empty text (one NUL). {"a", "bc"} becomes the five bytes a, NUL, b, c, NUL. A text
// must not contain a NUL itself, or it would come back as two.
QByteArray EncoderListe(const QStringList& liste) {
  QByteArray b;
  for (const QString& t : liste) {
    b += t.toUtf8();
    b += '\0';
  }
  return b;
}

// Only a NUL completes an entry, so bytes after the last one are dropped.
QStringList DecoderListe(const QByteArray& b) {
  QStringList liste;
  qsizetype debut = 0;
  for (qsizetype i = 0; i < b.size(); ++i) {
    if (b[i] != '\0') continue;
    liste << QString::fromUtf8(b.constData() + debut, i - debut);
    debut = i + 1;
  }
  return liste;
}

// Each action takes eight bytes, the type and then the delay, low byte first whatever the
// machine's own order. A delay of 1000 (0x3E8) is stored as E8 03 00 00.
QByteArray EncoderActions(const std::vector<TypeActionEchec>& actions) {
  QByteArray b;
  for (const TypeActionEchec& a : actions)
    for (const uint32_t v : {a.type, a.delaiMs})
      for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
  return b;
}

// The inner cast to uint8_t matters where char is signed: a byte such as E8 would otherwise be
// sign-extended and spoil the higher bits. The loop takes whole groups of eight bytes and ignores
// a shorter tail.
std::vector<TypeActionEchec> DecoderActions(const QByteArray& b) {
  std::vector<TypeActionEchec> actions;
  auto lire = [&](qsizetype p) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[p + k])) << (8 * k);
    return v;
  };
  for (qsizetype p = 0; p + 8 <= b.size(); p += 8) actions.push_back({lire(p), lire(p + 4)});
  return actions;
}

// Wall-clock time, because the value is stored and compared later by other processes, perhaps
// after a reboot, where a steady clock's origin would no longer be the same.
int64_t MaintenantMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One row's name, status and bookkeeping.
struct Ligne {
  QString nom;
  QString titre;
  TypeStatusService status;
  // Identifies the process together with status.pid, since the system may give the same pid to
  // another process later.
  uint64_t debut = 0;
  bool supprime = false;
  bool arretDemande = false;
};

// The status of a server whose process ended without its end being recorded.
void StatusApresFin(Ligne& l) {
  // A server that reported its stop before it ended keeps the exit codes it gave. Otherwise the
  // code is 0 when a stop had been asked, and kSortieProcessusInterrompu when the process simply
  // vanished.
  if (l.status.etat != kServiceArrete) {
    l.status.codeSortieWin32 = l.arretDemande ? 0 : kSortieProcessusInterrompu;
    l.status.codeSortieSpecifique = 0;
  }
  l.status.etat = kServiceArrete;
  l.status.controlesAcceptes = 0;
  l.status.pointControle = 0;
  l.status.attenteIndicative = 0;
  l.status.pid = 0;
  l.debut = 0;
}

// Works on a copy: the correction for a dead process is not written back, so the row keeps its old
// state and pid until a later write.
Ligne LireLigne(const TypeRequeteSqlite& r) {
  Ligne l;
  l.nom = r.LireTexte(0);
  l.titre = r.LireTexte(1);
  l.status.etat = static_cast<uint32_t>(r.LireEntier(2));
  l.status.controlesAcceptes = static_cast<uint32_t>(r.LireEntier(3));
  l.status.codeSortieWin32 = static_cast<uint32_t>(r.LireEntier(4));
  l.status.codeSortieSpecifique = static_cast<uint32_t>(r.LireEntier(5));
  l.status.pointControle = static_cast<uint32_t>(r.LireEntier(6));
  l.status.attenteIndicative = static_cast<uint32_t>(r.LireEntier(7));
  l.status.pid = static_cast<int32_t>(r.LireEntier(8));
  // SQLite integers are signed 64-bit; NoterProcessusService casts the value the other way, so all
  // 64 bits survive the round trip.
  l.debut = static_cast<uint64_t>(r.LireEntier(9));
  l.supprime = r.LireEntier(10) != 0;
  l.arretDemande = r.LireEntier(11) != 0;
  // A process that no longer lives is shown as its recorded end would be.
  if (l.status.pid != 0 && !ProcessusEnVie(l.status.pid, l.debut)) StatusApresFin(l);
  return l;
}

// The row as it is now; ENOENT when absent, or when marked for deletion and stopped.
bool LireLigneService(TypeTableServices* table, const QString& nom, Ligne& ligne, bool compterSupprime = false) {
  if (!table) return EchecErrno(EINVAL);
  const QByteArray sql = QByteArray(kColonnesEtat) + " WHERE cle = ?1";
  TypeRequeteSqlite r(table->base.Base(), sql.constData());
  if (!r.Prete()) return EchecSqlite(r.Code());
  r.Texte(1, Cle(nom));
  const int code = r.Pas();
  if (code == SQLITE_DONE) return EchecErrno(ENOENT);
  if (code != SQLITE_ROW) return EchecSqlite(code);
  ligne = LireLigne(r);
  // The state tested is the corrected one, so a marked service disappears for readers as soon as
  // its process dies, even while its row remains. Callers that must still reach that row pass
  // compterSupprime.
  if (!compterSupprime && ligne.supprime && ligne.status.etat == kServiceArrete) return EchecErrno(ENOENT);
  return true;
}

bool ExigerEcritureTableServices(TypeTableServices* table) {
  if (!table) return EchecErrno(EINVAL);
  return table->base.EnEcriture() || EchecErrno(EACCES);
}

// Opens no transaction of its own; its callers are already inside one.
bool SupprimerLigne(TypeTableServices* table, const QString& nom) {
  TypeRequeteSqlite r(table->base.Base(), "DELETE FROM services WHERE cle = ?1");
  r.Texte(1, Cle(nom));
  return r.Executer();
}

// Runs the work in one write transaction.
template <class Travail>
bool EnTransactionTableServices(TypeTableServices* table, Travail travail) {
  // Write access is checked before the transaction begins, so a read-only table answers EACCES
  // without starting one.
  if (!ExigerEcritureTableServices(table) || !table->base.Commencer()) return false;
  // Returning true without having changed anything is allowed and commits an empty transaction;
  // returning false undoes whatever the work had written.
  if (!travail()) {
    table->base.Annuler();
    return false;
  }
  if (!table->base.Valider()) {
    table->base.Annuler();
    return false;
  }
  return true;
}

// The statement must use ?1 for the key, which is bound here, and lier binds from ?2 on. A service
// marked for deletion can still be changed while it runs; once stopped it answers ENOENT.
bool ModifierColonne(TypeTableServices* table, const QString& nom, const char* sql,
                     const std::function<void(TypeRequeteSqlite&)>& lier) {
  return EnTransactionTableServices(table, [&] {
    Ligne l;
    if (!LireLigneService(table, nom, l)) return false;
    TypeRequeteSqlite r(table->base.Base(), sql);
    r.Texte(1, Cle(nom));
    lier(r);
    return r.Executer();
  });
}

}  // namespace

QString FichierTableServices() { return DossierSystemeMachine() + u"/services.sqlite"_qs; }

bool OuvrirTableServices(bool ecriture, TypeTableServices*& table) {
  // A machine folder that does not exist is not final here: the opening below is still tried and
  // reports its own error.
  if (!PreparerDossierSysteme(ecriture) && errno != ENOENT) return false;
  return OuvrirTableServicesFichier(FichierTableServices(), ecriture, table);
}

bool OuvrirTableServicesFichier(const QString& fichier, bool ecriture, TypeTableServices*& table) {
  auto* t = new TypeTableServices;
  if (!t->base.Ouvrir(fichier, ecriture, kSchemaTableServices)) {
    // The code is saved first because destroying the object may overwrite errno. The caller's
    // pointer is set on success only.
    const int erreur = errno;
    delete t;
    return EchecErrno(erreur);
  }
  t->fichier = fichier;
  table = t;
  return true;
}

QString CheminTableServices(const TypeTableServices* table) { return table ? table->fichier : QString(); }

// The handle is freed even when closing fails, so the caller must not use or close it again after
// either answer.
bool FermerTableServices(TypeTableServices* table) {
  if (!table) return EchecErrno(EINVAL);
  const bool ok = table->base.Fermer();
  const int erreur = errno;
  delete table;
  return ok || EchecErrno(erreur);
}

bool TableServicesEnEcriture(const TypeTableServices* table) { return table && table->base.EnEcriture(); }

bool CreerService(TypeTableServices* table, const TypeConfigurationService& c) {
  // The first argument must not be empty because DemarrerService takes it as the program to run.
  if (!NomValide(c.nom) || c.titre.size() > kLongueurMaxNomService || TexteAvecControle(c.titre) ||
      TexteAvecControle(c.compte) || TexteAvecControle(c.ligneCommande) || c.arguments.isEmpty() ||
      c.arguments.first().isEmpty() || c.modeDemarrage > kDemarrageDesactive)
    return EchecErrno(EINVAL);
  for (const QString& a : c.arguments)
    if (ArgumentInterdit(a.toStdString())) return EchecErrno(EINVAL);
  for (const QString& d : c.dependances)
    if (!NomValide(d)) return EchecErrno(EINVAL);
  return EnTransactionTableServices(table, [&] {
    Ligne existante;
    // Here a successful lookup is the error. Rows marked for deletion count as well, since they
    // still hold the primary key. Only ENOENT means that the name is free; another failure of the
    // lookup is passed on.
    if (LireLigneService(table, c.nom, existante, true)) return EchecErrno(EEXIST);
    if (errno != ENOENT) return false;
    // The status and bookkeeping columns are left out and take the schema's defaults.
    TypeRequeteSqlite r(table->base.Base(),
                        "INSERT INTO services(cle, nom, titre, description, ligne_commande, arguments, dependances,"
                        " compte, mode_demarrage, debut_differe, delai_remise_a_zero, actions_echec)"
                        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    r.Texte(1, Cle(c.nom));
    r.Texte(2, c.nom);
    r.Texte(3, c.titre);
    r.Texte(4, c.description);
    r.Texte(5, c.ligneCommande);
    r.Octets(6, EncoderListe(c.arguments));
    r.Octets(7, EncoderListe(c.dependances));
    r.Texte(8, c.compte);
    r.Entier(9, c.modeDemarrage);
    r.Entier(10, c.debutDiffere ? 1 : 0);
    r.Entier(11, c.delaiRemiseAZeroEchecs);
    r.Octets(12, EncoderActions(c.actionsEchec));
    return r.Executer();
  });
}

bool SupprimerService(TypeTableServices* table, const QString& nom) {
  return EnTransactionTableServices(table, [&] {
    Ligne l;
    if (!LireLigneService(table, nom, l, true)) return false;
    // Covers a service whose process died unrecorded too, because the state read is the corrected
    // one. A service that is not stopped is only marked, and its row goes when its stop is
    // reported or its end recorded; asking again meanwhile gives ECANCELED.
    if (l.status.etat == kServiceArrete) return SupprimerLigne(table, nom);
    if (l.supprime) return EchecErrno(ECANCELED);
    TypeRequeteSqlite r(table->base.Base(), "UPDATE services SET supprime = 1 WHERE cle = ?1");
    r.Texte(1, Cle(nom));
    return r.Executer();
  });
}

// Can answer a mark only for a service that is not stopped yet: once marked and stopped, it is
// reported as ENOENT instead.
bool ServiceMarquePourSuppression(TypeTableServices* table, const QString& nom, bool& marque) {
  Ligne l;
  if (!LireLigneService(table, nom, l)) return false;
  marque = l.supprime;
  return true;
}

bool LireConfigurationService(TypeTableServices* table, const QString& nom, TypeConfigurationService& c) {
  Ligne l;
  // Applies the visibility rule for marked services before the configuration is read. Outside a
  // transaction the row may be deleted between the two queries, hence the second test for ENOENT
  // below.
  if (!LireLigneService(table, nom, l)) return false;
  TypeRequeteSqlite r(
      table->base.Base(),
      "SELECT nom, titre, description, ligne_commande, arguments, dependances, compte,"
      " mode_demarrage, debut_differe, delai_remise_a_zero, actions_echec FROM services WHERE cle = ?1");
  r.Texte(1, Cle(nom));
  const int code = r.Pas();
  if (code == SQLITE_DONE) return EchecErrno(ENOENT);
  if (code != SQLITE_ROW) return EchecSqlite(code);
  c.nom = r.LireTexte(0);
  c.titre = r.LireTexte(1);
  c.description = r.LireTexte(2);
  c.ligneCommande = r.LireTexte(3);
  c.arguments = DecoderListe(r.LireOctets(4));
  c.dependances = DecoderListe(r.LireOctets(5));
  c.compte = r.LireTexte(6);
  c.modeDemarrage = static_cast<uint32_t>(r.LireEntier(7));
  c.debutDiffere = r.LireEntier(8) != 0;
  c.delaiRemiseAZeroEchecs = static_cast<uint32_t>(r.LireEntier(9));
  c.actionsEchec = DecoderActions(r.LireOctets(10));
  return true;
}

bool LireStatusService(TypeTableServices* table, const QString& nom, TypeStatusService& status) {
  Ligne l;
  if (!LireLigneService(table, nom, l)) return false;
  status = l.status;
  return true;
}

bool ListerServices(TypeTableServices* table, std::vector<TypeEntreeService>& services) {
  if (!table) return EchecErrno(EINVAL);
  // Emptied before the query runs, so after a failure midway the list holds the entries read so
  // far; the result must be checked before it is used.
  services.clear();
  const QByteArray sql = QByteArray(kColonnesEtat) + " ORDER BY cle";
  TypeRequeteSqlite r(table->base.Base(), sql.constData());
  if (!r.Prete()) return EchecSqlite(r.Code());
  int code;
  while ((code = r.Pas()) == SQLITE_ROW) {
    const Ligne l = LireLigne(r);
    // The same rule as in LireLigneService, so the list never names a service that a lookup by
    // name would deny.
    if (l.supprime && l.status.etat == kServiceArrete) continue;
    services.push_back({l.nom, l.titre, l.status});
  }
  return code == SQLITE_DONE || EchecSqlite(code);
}

bool ModifierDescriptionService(TypeTableServices* table, const QString& nom, const QString& description) {
  return ModifierColonne(table, nom, "UPDATE services SET description = ?2 WHERE cle = ?1",
                         [&](TypeRequeteSqlite& r) { r.Texte(2, description); });
}

bool ModifierDebutDiffereService(TypeTableServices* table, const QString& nom, bool debutDiffere) {
  return ModifierColonne(table, nom, "UPDATE services SET debut_differe = ?2 WHERE cle = ?1",
                         [&](TypeRequeteSqlite& r) { r.Entier(2, debutDiffere ? 1 : 0); });
}

// The two delays differ in unit: delaiRemiseAZeroEchecs is in seconds (NoterFinProcessusService
// multiplies it by 1000), the actions' delays are in milliseconds. The failures already counted
// are kept.
bool ModifierActionsEchecService(TypeTableServices* table, const QString& nom, uint32_t delaiRemiseAZeroEchecs,
                                 const std::vector<TypeActionEchec>& actions) {
  return ModifierColonne(table, nom, "UPDATE services SET delai_remise_a_zero = ?2, actions_echec = ?3 WHERE cle = ?1",
                         [&](TypeRequeteSqlite& r) {
                           r.Entier(2, delaiRemiseAZeroEchecs);
                           r.Octets(3, EncoderActions(actions));
                         });
}

bool EcrireStatusService(TypeTableServices* table, const QString& nom, const TypeStatusService& s) {
  // The range test relies on the states being numbered without gaps from kServiceArrete to
  // kServiceSuspendu.
  if (s.etat < kServiceArrete || s.etat > kServiceSuspendu) return EchecErrno(EINVAL);
  return EnTransactionTableServices(table, [&] {
    Ligne l;
    if (!LireLigneService(table, nom, l, true)) return false;
    // The reported stop is what a marked service was waiting for: its row is removed instead of
    // updated.
    if (s.etat == kServiceArrete && l.supprime) return SupprimerLigne(table, nom);
    // The pid in the given status is ignored and the process columns stay as they are.
    // NoterFinProcessusService needs the recorded pid to recognise the process when it ends after
    // having reported its stop.
    TypeRequeteSqlite r(table->base.Base(),
                        "UPDATE services SET etat = ?2, controles = ?3, sortie_win32 = ?4, sortie_specifique = ?5,"
                        " point_controle = ?6, attente = ?7 WHERE cle = ?1");
    r.Texte(1, Cle(nom));
    r.Entier(2, s.etat);
    r.Entier(3, s.controlesAcceptes);
    r.Entier(4, s.codeSortieWin32);
    r.Entier(5, s.codeSortieSpecifique);
    r.Entier(6, s.pointControle);
    r.Entier(7, s.attenteIndicative);
    return r.Executer();
  });
}

bool NoterDemarrageService(TypeTableServices* table, const QString& nom) {
  return EnTransactionTableServices(table, [&] {
    Ligne l;
    if (!LireLigneService(table, nom, l)) return false;
    // Tested before the state, so a marked service that still runs answers ECANCELED and not
    // EALREADY.
    if (l.supprime) return EchecErrno(ECANCELED);
    // A pending start counts as running here, which lets only one of two simultaneous starters
    // through. A server that died unrecorded reads as stopped and can be started again.
    if (l.status.etat != kServiceArrete) return EchecErrno(EALREADY);
    TypeConfigurationService c;
    if (!LireConfigurationService(table, nom, c)) return false;
    if (c.modeDemarrage == kDemarrageDesactive) return EchecErrno(EPERM);
    // The old stop request must be cleared, or a later crash would pass for a stop that was asked.
    // With pid 0 the row escapes the liveness check until NoterProcessusService fills it in, and
    // the late end of an earlier process no longer matches it. The failure count is kept.
    TypeRequeteSqlite r(table->base.Base(),
                        "UPDATE services SET etat = ?2, controles = 0, sortie_win32 = 0, sortie_specifique = 0,"
                        " point_controle = 0, attente = ?3, pid = 0, debut_pid = 0, arret_demande = 0 WHERE cle = ?1");
    r.Texte(1, Cle(nom));
    r.Entier(2, kServiceDemarrageEnCours);
    r.Entier(3, kAttenteDemarrageMs);
    return r.Executer();
  });
}

bool NoterProcessusService(TypeTableServices* table, const QString& nom, int32_t pid, uint64_t debut) {
  return EnTransactionTableServices(table, [&] {
    Ligne l;
    if (!LireLigneService(table, nom, l, true)) return false;
    // Touches the process columns alone, because the program already runs and may have reported
    // its status before this write.
    TypeRequeteSqlite r(table->base.Base(), "UPDATE services SET pid = ?2, debut_pid = ?3 WHERE cle = ?1");
    r.Texte(1, Cle(nom));
    r.Entier(2, pid);
    r.Entier(3, static_cast<int64_t>(debut));
    return r.Executer();
  });
}

bool NoterArretDemandeService(TypeTableServices* table, const QString& nom) {
  return EnTransactionTableServices(table, [&] {
    Ligne l;
    if (!LireLigneService(table, nom, l)) return false;
    // Only a running or suspended service accepts a stop; the pending states answer EBUSY.
    // ArreterService sets this flag before it sends the signal, so that even an immediate end is
    // recorded as asked.
    switch (l.status.etat) {
      case kServiceArrete: return EchecErrno(ESRCH);
      case kServiceDemarre:
      case kServiceSuspendu: break;
      default: return EchecErrno(EBUSY);
    }
    TypeRequeteSqlite r(table->base.Base(), "UPDATE services SET arret_demande = 1 WHERE cle = ?1");
    r.Texte(1, Cle(nom));
    return r.Executer();
  });
}

// Gives pid 0 and debut 0 when the recorded process no longer lives, since the row read is already
// corrected.
bool LireProcessusService(TypeTableServices* table, const QString& nom, int32_t& pid, uint64_t& debut) {
  Ligne l;
  if (!LireLigneService(table, nom, l, true)) return false;
  pid = l.status.pid;
  debut = l.debut;
  return true;
}

bool NoterFinProcessusService(TypeTableServices* table, const QString& nom, int32_t pid, int64_t& delaiRedemarrage) {
  // Means that no restart is due, and is set first so that the early returns below leave it so.
  // Zero would not do: it is a valid delay that asks for an immediate restart.
  delaiRedemarrage = -1;
  return EnTransactionTableServices(table, [&] {
    // Reads the row directly and not through LireLigneService: the process is dead by now, so the
    // corrected row would say stopped and hide the failure that has to be counted.
    TypeRequeteSqlite lecture(table->base.Base(),
                              "SELECT etat, pid, arret_demande, supprime, echecs, dernier_echec, delai_remise_a_zero,"
                              " actions_echec FROM services WHERE cle = ?1");
    lecture.Texte(1, Cle(nom));
    const int code = lecture.Pas();
    if (code == SQLITE_DONE) return true;
    if (code != SQLITE_ROW) return EchecSqlite(code);
    // Another pid means that the row has moved on, for instance to a newer start; this end must
    // not overwrite it.
    if (lecture.LireEntier(1) != pid) return true;
    const bool supprime = lecture.LireEntier(3) != 0;
    if (supprime) return SupprimerLigne(table, nom);
    const auto etat = static_cast<uint32_t>(lecture.LireEntier(0));
    const bool arretDemande = lecture.LireEntier(2) != 0;
    int64_t echecs = lecture.LireEntier(4);
    int64_t dernierEchec = lecture.LireEntier(5);
    const int64_t remiseAZeroMs = lecture.LireEntier(6) * 1000;
    const std::vector<TypeActionEchec> actions = DecoderActions(lecture.LireOctets(7));

    // A failure is an end that was neither reported by the server nor asked for. The exit code
    // does not count: a server that reported its stop with an error is not restarted.
    const bool echec = etat != kServiceArrete && !arretDemande;
    if (echec) {
      const int64_t maintenant = MaintenantMs();
      // With a reset delay of 60 seconds and the last failure 90 seconds ago, 90000 > 60000 clears
      // the count and this failure becomes the first. Each failure moves the time forward, so the
      // delay runs from the latest one.
      if (maintenant - dernierEchec > remiseAZeroMs) echecs = 0;
      echecs += 1;
      dernierEchec = maintenant;
      if (!actions.empty()) {
        // The nth failure takes the nth action, and the last action serves for all further ones:
        // with three actions the fifth failure gives min(5, 3) - 1 = 2, the third action. An
        // action of another type leaves the delay at -1.
        const TypeActionEchec& a =
            actions[static_cast<size_t>(std::min<int64_t>(echecs, static_cast<int64_t>(actions.size())) - 1)];
        if (a.type == kActionRedemarrer) delaiRedemarrage = a.delaiMs;
      }
    }
    // After a reported stop only the process columns are cleared, which keeps the server's exit
    // codes and the failure count.
    TypeRequeteSqlite r(table->base.Base(),
                        etat == kServiceArrete
                            ? "UPDATE services SET pid = 0, debut_pid = 0, arret_demande = 0 WHERE cle = ?1"
                            : "UPDATE services SET etat = 1, controles = 0, point_controle = 0, attente = 0,"
                              " sortie_win32 = ?2, sortie_specifique = 0, pid = 0, debut_pid = 0, arret_demande = 0,"
                              " echecs = ?3, dernier_echec = ?4 WHERE cle = ?1");
    r.Texte(1, Cle(nom));
    // The first statement has no parameters beyond ?1, so these are bound for the second one
    // alone. After a requested stop the count and time are written back unchanged.
    if (etat != kServiceArrete) {
      r.Entier(2, arretDemande ? 0 : kSortieProcessusInterrompu);
      r.Entier(3, echecs);
      r.Entier(4, dernierEchec);
    }
    return r.Executer();
  });
}

}  // namespace orvane::plateforme
