// The service table: the machine's register of the servers that run as
// services, in place of the Windows service control manager.
// Each service has its configuration (name, display title, description,
// the argument vector that starts it, its start mode, delayed start,
// dependencies, account and failure actions) and the status that the
// running server reports (state, checkpoint and wait hint of a pending
// state, exit codes). Exit codes above 255 (the servers' own codes such as
// 1000 to 1002 or 1460) travel here, never in a process's exit status.
//
// The table is an SQLite file of the machine's system folder,
// <system folder>/services.sqlite (dossier_systeme.h), readable by
// everyone (mode 0644, as anyone may list the services) and written only by its owner: the
// elevated configuration mode (root) creates and changes services, and the
// servers that root starts report their status. Whoever does not own the
// file opens it for reading only; asking to write answers EACCES.
//
//   TypeTableServices* table = nullptr;
//   if (OuvrirTableServices(true, table)) {
//     CreerService(table, configuration);
//     FermerTableServices(table);
//   }
//
// The processes behind the services are started, stopped and watched by
// the supervisor (superviseur_services.h). Error codes, as errno:
//   ENOENT     the service does not exist
//   EEXIST     a service of that name exists
//   EALREADY   the service already runs (or is pending)
//   ESRCH      the service is not running
//   EBUSY      the service cannot accept a control now (pending)
//   ECANCELED  the service is marked for deletion
//   EPERM      the service is disabled, or its account cannot be used here
//   EACCES     this process may not write the table
//   EINVAL     a name, text or argument is refused
// A table handle is used by one thread at a time; every write is one
// transaction, and processes that write together wait for each other.
#pragma once

#include "platform/systeme/handle_possede.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

// States of a service.
inline constexpr uint32_t kServiceArrete = 1;
inline constexpr uint32_t kServiceDemarrageEnCours = 2;
inline constexpr uint32_t kServiceArretEnCours = 3;
inline constexpr uint32_t kServiceDemarre = 4;
inline constexpr uint32_t kServiceRedemarrageEnCours = 5;
inline constexpr uint32_t kServiceSuspensionEnCours = 6;
inline constexpr uint32_t kServiceSuspendu = 7;

// Start modes.
inline constexpr uint32_t kDemarrageBoot = 0;
inline constexpr uint32_t kDemarrageSysteme = 1;
inline constexpr uint32_t kDemarrageAutomatique = 2;
inline constexpr uint32_t kDemarrageManuel = 3;
inline constexpr uint32_t kDemarrageDesactive = 4;

// Exit codes of a stopped service.
inline constexpr uint32_t kSortieErreurSpecifique = 1066;     // see the service-specific code
inline constexpr uint32_t kSortieProcessusInterrompu = 1067;  // ended without reporting its stop

// Controls that a running service accepts.
inline constexpr uint32_t kControleArret = 0x1;

// Failure actions.
inline constexpr uint32_t kActionAucune = 0;
inline constexpr uint32_t kActionRedemarrer = 1;

// The longest service name and title.
inline constexpr qsizetype kLongueurMaxNomService = 256;

struct TypeActionEchec {
  uint32_t type = kActionAucune;
  uint32_t delaiMs = 0;

  friend bool operator==(const TypeActionEchec&, const TypeActionEchec&) = default;
};

struct TypeConfigurationService {
  // The service's name: its key, compared without regard to case.
  QString nom;
  QString titre;
  QString description;
  // The registered command line, as shown to the administrator.
  QString ligneCommande;
  // What the supervisor starts: the program file, then its arguments.
  QStringList arguments;
  QStringList dependances;
  // The account; empty: the supervisor's own.
  QString compte;
  uint32_t modeDemarrage = kDemarrageAutomatique;
  bool debutDiffere = false;
  // Seconds without failure after which the failure count starts again.
  uint32_t delaiRemiseAZeroEchecs = 0;
  // The action for the first, second, ... failure; the last one repeats.
  std::vector<TypeActionEchec> actionsEchec;
};

struct TypeStatusService {
  uint32_t etat = kServiceArrete;
  uint32_t controlesAcceptes = 0;
  uint32_t codeSortieWin32 = 0;
  uint32_t codeSortieSpecifique = 0;
  uint32_t pointControle = 0;
  // The time in milliseconds before the next progress of a pending state.
  uint32_t attenteIndicative = 0;
  // The server's process id while it runs; 0 otherwise.
  int32_t pid = 0;
};

struct TypeEntreeService {
  QString nom;
  QString titre;
  TypeStatusService status;
};

// An open table.
struct TypeTableServices;

// The table's file.
QString FichierTableServices();

// Opens the table: for writing (created with its folders when missing;
// EACCES when this process does not own it), or for reading (ENOENT when
// it does not exist).
bool OuvrirTableServices(bool ecriture, TypeTableServices*& table);
// The same for the table of a given file: the supervisor records the ends
// of its servers in the table they were started from.
bool OuvrirTableServicesFichier(const QString& fichier, bool ecriture, TypeTableServices*& table);
bool FermerTableServices(TypeTableServices* table);

struct RegleTableServices {
  using Valeur = TypeTableServices*;
  static constexpr TypeTableServices* kAucun = nullptr;
  static bool Liberer(TypeTableServices* table) { return FermerTableServices(table); }
};
// An open table that its holder closes.
using TypeTableServicesPossedee = TypeHandlePossede<RegleTableServices>;
// The file of an open table.
QString CheminTableServices(const TypeTableServices* table);
// Whether the table was opened for writing.
bool TableServicesEnEcriture(const TypeTableServices* table);

// Registers a new service, stopped. EINVAL for an empty or too long name,
// a name holding "/" or "\", a text holding a control character, no
// argument, or an argument that ArgumentInterdit refuses.
bool CreerService(TypeTableServices* table, const TypeConfigurationService& configuration);
// Deletes a stopped service at once; a service that runs is only marked for
// deletion and goes when it stops (ECANCELED when it already is marked).
bool SupprimerService(TypeTableServices* table, const QString& nom);
// Whether the service is marked for deletion.
bool ServiceMarquePourSuppression(TypeTableServices* table, const QString& nom, bool& marque);

bool LireConfigurationService(TypeTableServices* table, const QString& nom, TypeConfigurationService& configuration);
// The status; a server whose process has ended without its end being
// recorded yet (its supervisor gone) is shown stopped, as the supervisor
// would have recorded it, and a service marked for deletion is then gone.
bool LireStatusService(TypeTableServices* table, const QString& nom, TypeStatusService& status);
// Every service with its title and status, by name.
bool ListerServices(TypeTableServices* table, std::vector<TypeEntreeService>& services);

bool ModifierDescriptionService(TypeTableServices* table, const QString& nom, const QString& description);
bool ModifierDebutDiffereService(TypeTableServices* table, const QString& nom, bool debutDiffere);
bool ModifierActionsEchecService(TypeTableServices* table, const QString& nom, uint32_t delaiRemiseAZeroEchecs,
                                 const std::vector<TypeActionEchec>& actions);

// The status that the server reports (its process id is the supervisor's
// and is kept). A service marked for deletion goes once it reports stopped.
bool EcrireStatusService(TypeTableServices* table, const QString& nom, const TypeStatusService& status);

// For the supervisor: the service is being started (start pending), or its
// process is known (id and start instant), or its stop was asked.
bool NoterDemarrageService(TypeTableServices* table, const QString& nom);
bool NoterProcessusService(TypeTableServices* table, const QString& nom, int32_t pid, uint64_t debut);
bool NoterArretDemandeService(TypeTableServices* table, const QString& nom);
// The process and its start instant (0 and 0 when none).
bool LireProcessusService(TypeTableServices* table, const QString& nom, int32_t& pid, uint64_t& debut);
// Records the end of the service's process pid: a server that did not
// report its stop is shown stopped (exit code 0 when its stop was asked,
// kSortieProcessusInterrompu otherwise); such an unexpected end is counted
// as a failure, and delaiRedemarrage receives the delay of a restart that
// the failure actions ask for (-1 for none). A service marked for deletion
// goes. Nothing changes when the service has another process by now.
bool NoterFinProcessusService(TypeTableServices* table, const QString& nom, int32_t pid, int64_t& delaiRedemarrage);

}  // namespace orvane::plateforme
