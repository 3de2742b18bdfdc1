/*
 * Brings a test server up, either as an object in the test's own process or as a child program,
 * and finishes both routes on the same ready line, from which the socket and port are read.
 * Demarrer writes the scenario file, completes the command line and launches; Arreter takes down
 * whichever of the two exists. ArmerSecret comes after the client has connected, since it looks up
 * the peers on both ends of the channel. A failed Demarrer may leave a server or process behind,
 * which Arreter or the destructor then ends.
 */
#include "testing/serveur_essai/serveur_essai_pour_test.h"

#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "foundation/base/exceptions.h"
#include "sessions/authentification_client.h"
#include "testing/contrats/essai_secret_contrat.h"
#include "testing/serveur_essai/options_serveur_essai.h"

#include <QFile>
#include <QRegularExpression>

namespace orvane::test {

namespace {

// How long the program has to print its ready line, then to stop.
constexpr int kDelaiProgrammeMs = 10'000;

// The client's image of the server, through which its end of the channel is reached.
IInterlocuteur* ImageServeur(TClientServeurEssai& client) {
  // A client of these tests talks to one server, so the first connected peer is taken. Before the
  // connection the list is empty and this raises instead of returning null.
  const TypeInterlocuteurs connectes = client.Interlocuteur()->GetInterlocuteursConnectes();
  if (connectes.empty()) throw Exception(SCanalAChiffrerNonIdentifie);
  return connectes.front().get();
}

}  // namespace

TServeurEssaiPourTest::TServeurEssaiPourTest(TypeLancementServeurEssai lancement, IAttente* attente, QString programme)
    : FLancement(lancement), FAttente(attente), FProgramme(std::move(programme)) {}

// Stopping here, ahead of the members' own destruction, ends the server while its temporary folder
// and the installed copy of the program still exist.
TServeurEssaiPourTest::~TServeurEssaiPourTest() { Arreter(); }

QString TServeurEssaiPourTest::Chemin(const QString& nom) const { return FDossier.filePath(nom); }

bool TServeurEssaiPourTest::Demarrer(const QByteArray& scenario, QString& erreur, const QStringList& arguments) {
  if (!FDossier.isValid()) {
    erreur = u"Dossier temporaire impossible : "_qs + FDossier.errorString();
    return false;
  }
  QFile fichier(Chemin(u"scenario.json"_qs));
  // A short write counts as a failure too, so the server is not started on a truncated scenario.
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(scenario) != scenario.size()) {
    erreur = u"Scénario impossible à écrire : "_qs + fichier.errorString();
    return false;
  }
  // Closing flushes Qt's buffer; the server opens the file by its path and could otherwise read it
  // incomplete.
  fichier.close();
  QStringList ligneCommande = {u"--scenario"_qs, fichier.fileName()};
  // A declared server listens on the pipe it announces.
  if (!arguments.contains(u"--socket"_qs) && !arguments.contains(u"--tube"_qs) && !arguments.contains(u"--declarer"_qs))
    ligneCommande << u"--socket"_qs << Chemin(u"serveur.sock"_qs);
  // The caller's arguments come last, after the scenario and the default socket.
  ligneCommande << arguments;
  QString ligne;
  if (FLancement == TypeLancementServeurEssai::EnProcessus) {
    TOptionsServeurEssai options;
    if (!AnalyserArgumentsServeurEssai(ligneCommande, options, erreur)) return false;
    // As the program: the silent login's key of the machine root (the test's).
    if (options.declarer) options.chiffreurLoginSilencieux = ChiffreurLoginSilencieux();
    FServeur = std::make_unique<TServeurEssai>(std::move(options), FAttente.get());
    try {
      FServeur->CreerInterlocuteur();
    } catch (const Exception& e) {
      erreur = e.Message();
      return false;
    }
    if (FServeur->Demarrer(erreur) != 0) return false;
    ligne = FServeur->LignePret();
  } else {
    FProcessus = std::make_unique<QProcess>();
    if (FCompteJetable) {
      FInstalle = std::make_unique<TProgrammeInstalle>(FProgramme);
      // The other account must be able to enter the temporary folder, which QTemporaryDir creates
      // for its owner alone: the scenario is read there and the default socket is created there.
      OuvrirATous(FDossier.path());
      LancerSousCompteJetable(*FProcessus, FInstalle->Chemin(), ligneCommande);
    } else {
      FProcessus->setProgram(FProgramme);
      FProcessus->setArguments(ligneCommande);
    }
    FProcessus->start();
    if (!FProcessus->waitForStarted(kDelaiProgrammeMs)) {
      erreur = u"Lancement impossible de « %1 » : %2"_qs.arg(FProgramme, FProcessus->errorString());
      return false;
    }
    // The ready line, or the program's end with its reason.
    if (!FProcessus->canReadLine()) FProcessus->waitForReadyRead(kDelaiProgrammeMs);
    // waitForReadyRead returns on any bytes, even half a line. Up to 100 further waits of 100 ms
    // each let the rest arrive, and the loop stops early once a full line is there or the program
    // has ended.
    for (int i = 0; i < 100 && !FProcessus->canReadLine() && FProcessus->state() == QProcess::Running; ++i)
      FProcessus->waitForReadyRead(kDelaiProgrammeMs / 100);
    ligne = QString::fromLocal8Bit(FProcessus->readLine()).trimmed();
  }
  // "PRET socket=/tmp/a/serveur.sock port=4021" gives that path and 4021. Without the port part
  // the second capture is empty, which toUInt turns into 0, the value Port() gives for no TCP
  // port.
  static const QRegularExpression pret(u"^PRET socket=(\\S+)(?: port=(\\d+))?(?: compte=\\S+)?(?: appels=.+)?$"_qs);
  const QRegularExpressionMatch m = pret.match(ligne);
  if (!m.hasMatch()) {
    erreur = u"Pas de ligne « PRET » (« %1 ») : %2"_qs.arg(
        ligne, FProcessus ? QString::fromLocal8Bit(FProcessus->readAllStandardError()).trimmed() : QString());
    return false;
  }
  FLignePret = ligne;
  FSocket = m.captured(1);
  FPort = static_cast<uint16_t>(m.captured(2).toUInt());
  return true;
}

bool TServeurEssaiPourTest::Arreter() {
  FServeur.reset();
  if (!FProcessus) return true;
  FProcessus->closeWriteChannel();
  // waitForFinished has to come first, as the exit status and code mean something only after the
  // end. It also gives false for a process already over, so a program that died before this call
  // is reported as not having stopped properly.
  bool net = FProcessus->waitForFinished(kDelaiProgrammeMs) && FProcessus->exitStatus() == QProcess::NormalExit &&
             FProcessus->exitCode() == 0;
  if (FProcessus->state() != QProcess::NotRunning) {
    net = false;
    FProcessus->kill();
    FProcessus->waitForFinished(kDelaiProgrammeMs);
  }
  FProcessus.reset();
  return net;
}

bool TServeurEssaiPourTest::ArmerSecret(TClientServeurEssai& client) {
  if (FServeur) {
    const QByteArray secret = "secret de la connexion d'essai";
    DefinirSecretCanalObligatoire(ImageServeur(client), secret);
    // The server finds its end by the client's identifier. False means that one end would hold a
    // secret and the other none, so it raises.
    if (!DefinirSecretClientServeurEssai(*FServeur, client.Interlocuteur()->GetIdentifiant(), secret))
      throw Exception(SCanalAChiffrerNonIdentifie);
    return true;
  }
  if (!client.Proxies().ProxyRecense(IEssaiSecret::IID)) return false;
  // The secret is fetched before it is set: Ouvrir's call and reply complete while the client's
  // end is still unchanged.
  DefinirSecretCanalObligatoire(ImageServeur(client), client.Proxies().GetService<IEssaiSecret>()->Ouvrir().toUtf8());
  return true;
}

bool DefinirSecretClientServeurEssai(TServeurEssai& serveur, const TGUID& idClient, const QByteArray& secret) {
  if (!serveur.Interlocuteur()) return false;
  // The server may have several clients; the image is chosen by the identifier of the peer it
  // stands for.
  for (const IPtr<IInterlocuteur>& image : serveur.Interlocuteur()->GetInterlocuteursConnectes())
    if (image->GetIdInterlocuteurOrig() == idClient) return DefinirSecretCanal(image.get(), secret);
  return false;
}

}  // namespace orvane::test
