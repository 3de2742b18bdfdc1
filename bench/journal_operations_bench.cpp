// One event added to the operations journal holding 100, 500 and 999
// events, against saving the same document alone through the DOM (its text
// written to the file in one replacement). The addition builds the event,
// checks the rotation and saves the whole current file; at 999 events the
// addition also rotates (500 events move to an older file).
#include "bench/paire.h"
#include "console/services/admin_serveur_journal_evenement.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

QByteArray Journal(int64_t evenements) {
  QString t = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>"_qs;
  for (int64_t i = 0; i < evenements; ++i)
    t += u"<EVENT><CATEGORIE>TRACE</CATEGORIE><STATUT>2</STATUT><MESSAGE>Erreur lors de la génération PDF : "
         u"événement %1</MESSAGE><DATE>2024-03-05T08:05:00.123+01:00</DATE></EVENT>"_qs.arg(i);
  return (t + u"</EVENTS></ROOT>"_qs).toUtf8();
}

void BM_AjoutEvenement(benchmark::State& etat) {
  QTemporaryDir dossier;
  const QString courant = dossier.path() + u"/JournalOperations/JournalOperations.xml"_qs;
  const QByteArray initial = Journal(etat.range(0));
  QDir().mkpath(dossier.path() + u"/JournalOperations"_qs);
  TAdminServeurJournalEvenement::TypeParametres p;
  p.Dossier = dossier.path();
  TDocumentDom document = TXMLUtils::DocumentDepuisOctets(Journal(etat.range(0) + 1));
  const QString reference = dossier.path() + u"/reference.xml"_qs;
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        QFile f(courant);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(initial);
        f.close();
        IPtr<TAdminServeurJournalEvenement> journal(Creer<TAdminServeurJournalEvenement>(p));
        chrono.Mesurer([&] { journal->AjouterEvenement({u"TRACE"_qs}, 2, u"ajouté"_qs); });
      },
      [&] { plateforme::RemplacerFichier(reference, TXMLUtils::DocumentEnChaine(document, false).toUtf8(), 0644); });
}
BENCHMARK(BM_AjoutEvenement)->Arg(100)->Arg(500)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane
