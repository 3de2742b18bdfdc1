#include "testing/serveur_essai/serveur_essai_pour_test.h"

#include "communication/interlocuteur_service_communication.h"
#include "foundation/base/exceptions.h"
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
  const TypeInterlocuteurs connectes = client.Interlocuteur()->GetInterlocuteursConnectes();
  if (connectes.empty()) throw Exception(SCanalAChiffrerNonIdentifie);
  return connectes.front().get();
}

}  // namespace

TServeurEssaiPourTest::TServeurEssaiPourTest(TypeLancementServeurEssai lancement, IAttente* attente, QString programme)
    : FLancement(lancement), FAttente(attente), FProgramme(std::move(programme)) {}

TServeurEssaiPourTest::~TServeurEssaiPourTest() { Arreter(); }

QString TServeurEssaiPourTest::Socket() const { return Chemin(u"serveur.sock"_qs); }

QString TServeurEssaiPourTest::Chemin(const QString& nom) const { return FDossier.filePath(nom); }

bool TServeurEssaiPourTest::Demarrer(const QByteArray& scenario, QString& erreur) {
  if (!FDossier.isValid()) {
    erreur = u"Dossier temporaire impossible : "_qs + FDossier.errorString();
    return false;
  }
  QFile fichier(Chemin(u"scenario.json"_qs));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(scenario) != scenario.size()) {
    erreur = u"Scénario impossible à écrire : "_qs + fichier.errorString();
    return false;
  }
  fichier.close();
  const QStringList arguments = {u"--socket"_qs, Socket(), u"--scenario"_qs, fichier.fileName()};
  if (FLancement == TypeLancementServeurEssai::EnProcessus) {
    TOptionsServeurEssai options;
    if (!AnalyserArgumentsServeurEssai(arguments, options, erreur)) return false;
    FServeur = std::make_unique<TServeurEssai>(std::move(options), FAttente.get());
    try {
      FServeur->CreerInterlocuteur();
    } catch (const Exception& e) {
      erreur = e.Message();
      return false;
    }
    return FServeur->Demarrer(erreur) == 0;
  }
  FProcessus = std::make_unique<QProcess>();
  FProcessus->start(FProgramme, arguments);
  if (!FProcessus->waitForStarted(kDelaiProgrammeMs)) {
    erreur = u"Lancement impossible de « %1 » : %2"_qs.arg(FProgramme, FProcessus->errorString());
    return false;
  }
  // The ready line, or the program's end with its reason.
  if (!FProcessus->canReadLine()) FProcessus->waitForReadyRead(kDelaiProgrammeMs);
  for (int i = 0; i < 100 && !FProcessus->canReadLine() && FProcessus->state() == QProcess::Running; ++i)
    FProcessus->waitForReadyRead(kDelaiProgrammeMs / 100);
  const QString ligne = QString::fromLocal8Bit(FProcessus->readLine()).trimmed();
  if (ligne != u"PRET socket="_qs + Socket()) {
    erreur = u"Pas de ligne « PRET » (« %1 ») : %2"_qs.arg(
        ligne, QString::fromLocal8Bit(FProcessus->readAllStandardError()).trimmed());
    return false;
  }
  return true;
}

void TServeurEssaiPourTest::Arreter() {
  if (FServeur) {
    FServeur.reset();
  }
  if (FProcessus) {
    FProcessus->closeWriteChannel();
    if (!FProcessus->waitForFinished(kDelaiProgrammeMs)) {
      FProcessus->kill();
      FProcessus->waitForFinished(kDelaiProgrammeMs);
    }
    FProcessus.reset();
  }
}

bool TServeurEssaiPourTest::ArmerSecret(TClientServeurEssai& client) {
  if (FServeur) {
    const QByteArray secret = "secret de la connexion d'essai";
    DefinirSecretCanalObligatoire(ImageServeur(client), secret);
    if (!DefinirSecretClientServeurEssai(*FServeur, client.Interlocuteur()->GetIdentifiant(), secret))
      throw Exception(SCanalAChiffrerNonIdentifie);
    return true;
  }
  if (!client.Proxies().ProxyRecense(IEssaiSecret::IID)) return false;
  DefinirSecretCanalObligatoire(ImageServeur(client),
                                client.Proxies().GetService<IEssaiSecret>()->Ouvrir().toUtf8());
  return true;
}

bool DefinirSecretClientServeurEssai(TServeurEssai& serveur, const TGUID& idClient, const QByteArray& secret) {
  if (!serveur.Interlocuteur()) return false;
  for (const IPtr<IInterlocuteur>& image : serveur.Interlocuteur()->GetInterlocuteursConnectes())
    if (image->GetIdInterlocuteurOrig() == idClient) return DefinirSecretCanal(image.get(), secret);
  return false;
}

}  // namespace orvane::test
