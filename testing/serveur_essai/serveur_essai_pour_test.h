// A test server for the end-to-end tests of the console's exchanges, in the
// test's process (TServeurEssai with its interlocutor, on the test's main
// loop) or as the program serveur_essai that the test starts. Both run the
// same arguments: the scenario given, written to a file in a temporary
// folder of their own, the caller's further arguments, and a socket in that
// folder unless those name where to listen. Both are reached through their
// ready line. With --declarer, both take the silent login's key from the
// machine root's key file (the program, from its --donnees-machine). The
// program is stopped at the end (its standard input closed,
// killed if it lingers); it also stops by itself when the test's process
// goes, its standard input closing then.
//
//   TServeurEssaiPourTest serveur(TypeLancementServeurEssai::Programme, attente, QString::fromUtf8(OV_SERVEUR_ESSAI));
//   QString erreur;
//   if (!serveur.Demarrer(R"({"services": ["options_dynamiques"]})", erreur)) ...
//   TClientServeurEssai client(attente);
//   client.Connecter(serveur.Socket(), kProtocoleFluxEssai, erreur);
//   client.RecupererProxies();
//   serveur.ArmerSecret(client);
//
// Main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/systeme/attente.h"
#include "testing/programme_installe_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>

namespace orvane::test {

enum class TypeLancementServeurEssai { EnProcessus, Programme };

// Both, for a test run in process and against the program, and their names.
inline constexpr TypeLancementServeurEssai kLancementsServeurEssai[] = {TypeLancementServeurEssai::EnProcessus,
                                                                        TypeLancementServeurEssai::Programme};
inline std::string NomLancementServeurEssai(TypeLancementServeurEssai lancement) {
  return lancement == TypeLancementServeurEssai::EnProcessus ? "EnProcessus" : "Programme";
}

class TServeurEssaiPourTest {
 public:
  // programme: the path of serveur_essai, for TypeLancementServeurEssai::Programme.
  TServeurEssaiPourTest(TypeLancementServeurEssai lancement, IAttente* attente, QString programme = QString());
  ~TServeurEssaiPourTest();
  TServeurEssaiPourTest(const TServeurEssaiPourTest&) = delete;
  TServeurEssaiPourTest& operator=(const TServeurEssaiPourTest&) = delete;

  // The program runs as the throwaway account (programme_installe_essai.h)
  // from a copy installed where that account reaches it, its folder open
  // to it: for a test run as root of what an ordinary account's server
  // does. Before Demarrer.
  void SousCompteJetable() { FCompteJetable = true; }

  // Starts the server with that scenario (a JSON text) and the further
  // arguments (--port 0, --journal FICHIER...; with --socket, --tube or --declarer among
  // them, no socket of the folder's): false with the reason when it does
  // not print its ready line within 10 s. Once.
  bool Demarrer(const QByteArray& scenario, QString& erreur, const QStringList& arguments = {});
  // Stops it: false when the program did not end by itself with exit code 0
  // once its standard input closed. Nothing once stopped.
  bool Arreter();

  TypeLancementServeurEssai Lancement() const { return FLancement; }
  // The socket it listens on, and its TCP port (0 without), from its ready line.
  QString Socket() const { return FSocket; }
  uint16_t Port() const { return FPort; }
  // The ready line it printed.
  const QString& LignePret() const { return FLignePret; }
  // The path of a file in the server's folder (files that a scenario names).
  QString Chemin(const QString& nom) const;
  // The server in process; nullptr for the program.
  TServeurEssai* EnProcessus() const { return FServeur.get(); }
  // The program's process id (a test may suspend it); 0 in process.
  int64_t Pid() const { return FProcessus ? FProcessus->processId() : 0; }
  // Sets a connection secret on both ends of the client's channel, as a
  // login would: in process, directly; with the program, handed by its
  // secret service (IEssaiSecret) under the fixed key. False when the
  // program publishes no such service; raises when a call fails.
  bool ArmerSecret(TClientServeurEssai& client);

 private:
  TypeLancementServeurEssai FLancement;
  IPtr<IAttente> FAttente;
  QString FProgramme;
  QTemporaryDir FDossier;
  QString FSocket;
  QString FLignePret;
  uint16_t FPort = 0;
  std::unique_ptr<TServeurEssai> FServeur;
  std::unique_ptr<QProcess> FProcessus;
  bool FCompteJetable = false;
  std::unique_ptr<TProgrammeInstalle> FInstalle;
};

// Sets the connection secret on the server's end of the client's channel,
// as a server does once a client is admitted; false when the server has no
// channel to that client.
bool DefinirSecretClientServeurEssai(TServeurEssai& serveur, const TGUID& idClient, const QByteArray& secret);

}  // namespace orvane::test
