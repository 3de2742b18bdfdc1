// The options of the test server, from its command line or set by a test:
//
//   serveur_essai [--socket CHEMIN | --tube NOM] [--port N] [--protocole 14|3] [--scenario FICHIER.json]
//                 [--retard-ms N] [--sans-reponse METHODE] [--defaut NOM] [--journal FICHIER]
//                 [--cle-lien FICHIER] [--guid-fixes] [--declarer] [--sonder CHEMIN|127.0.0.1:PORT]
//                 [--donnees-machine DOSSIER] [--execution-machine DOSSIER] [--muet] [--identite-sans-drapeau]
//
//   TOptionsServeurEssai options;
//   QString erreur;
//   if (!AnalyserArgumentsServeurEssai(arguments, options, erreur)) ... // erreur in French, exit 2
//
// A scenario named on the command line is read by the analysis, so that a
// bad file is a bad argument too; its faults and settings add to those of
// the command line. Stateless and thread-safe.
#pragma once

#include "foundation/crypto/chiffreur.h"
#include "testing/serveur_essai/defauts_serveur_essai.h"
#include "testing/serveur_essai/scenario_essai.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane::test {

// The protocol numbers served: framed byte streams, and messages over
// sequenced packets (no frames, Unix sockets only).
inline constexpr uint32_t kProtocoleFluxEssai = 14;
inline constexpr uint32_t kProtocoleMessagesEssai = 3;
// How long the server waits without any traffic before it stops by itself.
inline constexpr int64_t kDelaiInactiviteServeurEssai = 10 * 60 * 1000;
// The largest link-key file read.
inline constexpr int64_t kTailleMaxCleLien = 4096;

struct TOptionsServeurEssai {
  // The socket path; empty: a new private folder in the temporary folder.
  QString socket;
  // A pipe name: the socket where the console looks for that pipe.
  QString tube;
  // The TCP port on 127.0.0.1; none: no TCP listener; 0: a free port.
  std::optional<uint16_t> port;
  uint32_t protocole = kProtocoleFluxEssai;
  QString fichierScenario;
  TScenarioEssai scenario;
  // Every answer and every frame leaves that much later.
  int64_t retardMillisecondes = 0;
  // Methods (case ignored) whose calls are never answered: those under the
  // link's fixed key, which the server can read before its interlocutor does.
  QStringList sansReponse;
  TDefautsServeurEssai defauts;
  QString fichierJournal;
  // The log's entries kept in memory, for the tests in the server's process;
  // the program, whose memory no one reads, keeps only its file.
  bool journalEnMemoire = true;
  QString fichierCleLien;
  // The key read from fichierCleLien; never printed.
  QByteArray cleLien;
  bool guidFixes = false;
  // The address to probe: a socket path or 127.0.0.1:PORT; empty: serve.
  QString sonder;
  // Writes the server's entry into the machine's stored list of local
  // servers once it listens, and removes it when it stops (declaration_serveur_essai.h).
  bool declarer = false;
  // The cipher of the silent login's key, which the service
  // "authentification" answers a login without credentials under: the
  // program's is read from the machine's key file with --declarer; a test
  // gives one over a key of its own. None: no such login.
  IPtr<IChiffreur> chiffreurLoginSilencieux;
  // The machine's data and runtime roots the program takes for itself (in
  // place of OV_DONNEES_MACHINE and OV_EXECUTION_MACHINE, which a process
  // running as root ignores); empty: its own.
  QString donneesMachine;
  QString executionMachine;
  // Accepts connections and never writes a byte to them.
  bool muet = false;
  // The main interlocutor does not say that it gives the server's identity
  // (function 0x200), as an older server does.
  bool identiteSansDrapeau = false;
  // Stops after that long without traffic (tests shorten it).
  int64_t delaiInactivite = kDelaiInactiviteServeurEssai;
};

// The arguments without the program's name. False with a French message
// on any bad argument (unknown option, missing or bad value, options that
// exclude each other, a scenario or key file that cannot be read).
bool AnalyserArgumentsServeurEssai(const QStringList& arguments, TOptionsServeurEssai& options, QString& erreur);

// The options with their scenario's faults, silent methods, fixed GUIDs
// and delay added (the options' own delay wins when set). Applying it
// twice changes nothing more; the server applies it to the options it is given.
TOptionsServeurEssai AvecScenario(TOptionsServeurEssai options);

// The usage text printed after a bad argument.
QString UsageServeurEssai();

}  // namespace orvane::test
