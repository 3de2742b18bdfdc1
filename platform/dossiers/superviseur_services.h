// The supervisor of the services of the service table (table_services.h):
// it starts a service's program from its argument vector, in a session of
// its own and without a terminal, asks it to stop, and watches it. While the
// supervisor's process lives, the end of every server it started is
// recorded in the table as it happens (a server that did not report its
// stop is shown stopped with kSortieProcessusInterrompu) and the failure
// actions of the service are applied: a restart after the configured
// delay. A server started by a supervisor that has gone is still seen
// stopped once it ends (the table checks that its process lives).
//
// The server's side: a program started as a service finds its service's
// name in its environment (kVariableNomService), reports its status with
// RapporterStatusService, and is asked to stop with SIGTERM, which
// EvenementArretService turns into an event it can wait for.
//
//   DemarrerService(table, u"OvServeur"_qs);          // start pending, then what the server reports
//   TypeStatusService s;
//   ArreterService(table, u"OvServeur"_qs, s);        // ESRCH: not running
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno (the codes of
// table_services.h). Thread-safe.
#pragma once

#include "platform/dossiers/table_services.h"

#include <QString>

namespace orvane::plateforme {

// The environment variable that gives a server its service's name.
inline constexpr char kVariableNomService[] = "OV_SERVICE_NOM";

// Starts the service: its start pending is recorded, then its program runs
// in the folder "/" with an environment of its own: a standard PATH and the
// service's name (nothing of the supervisor's environment reaches it).
// EALREADY when it runs or is pending, EPERM when it is disabled or its
// account is not the supervisor's own (accounts cannot be changed here: the
// local system account, or the supervisor's user by name), ECANCELED when
// it is marked for deletion. EACCES when root would not trust the program
// (ProgrammeServiceDeConfiance). A program that cannot be started leaves
// the service stopped and answers what the start reported.
bool DemarrerService(TypeTableServices* table, const QString& nom);

// True when the program may be run as a service of this process's account:
// given by an absolute path, a regular file, and the file, every folder
// above it and every link on the way owned by root or by this account and
// written by their owner alone. A folder of root's with the sticky bit (the
// temporary folder) passes as long as what lies below it does. EACCES
// otherwise (ENOENT, ELOOP... when the path does not resolve). The
// supervisor checks it before each start, the configuration mode before it
// registers a service.
bool ProgrammeServiceDeConfiance(const QString& programme);

// Sends the stop control (SIGTERM) to a running service. ESRCH when it is
// stopped; EBUSY when it is pending and cannot accept a control now. The
// status read before the control is given in every case where the service
// exists.
bool ArreterService(TypeTableServices* table, const QString& nom, TypeStatusService& status);

// The number of servers that this process's supervisor watches or will
// restart; for tests that wait until everything they started has ended.
int ServicesSurveilles();

// The server's side.

// The service's name when this program was started as a service; ENOENT
// otherwise.
bool NomServiceCourant(QString& nom);
// Writes the status of the service into the table.
bool RapporterStatusService(const QString& nom, const TypeStatusService& status);
// An event signalled once the supervisor asks the service to stop (SIGTERM
// is caught from the first call on). The same handle for every call; owned
// by the process.
int EvenementArretService();

}  // namespace orvane::plateforme
