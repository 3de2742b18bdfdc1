/*
 * Checks a named trace that appends lines to a file according to an activity level. A trace can be
 * driven through its object or through static calls that look its name up, and both routes must
 * reach the same file. The fixture installs a fixed clock, so dated lines can be compared as exact
 * text, and puts the former clock back afterwards.
 */
#include "foundation/systeme/trace_simple.h"

#include "foundation/values/date_time.h"
#include "foundation/systeme/horloge_traces.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <thread>

namespace orvane {
namespace {

TDateTime HorlogeFixe() { return EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 9, 45); }

class TraceSimple : public testing::Test {
 protected:
  void SetUp() override { precedente_ = DefinirHorlogeTraces(&HorlogeFixe); }
  void TearDown() override { DefinirHorlogeTraces(precedente_); }

  // A file that cannot be opened reads as empty, so tests that need to know it is absent use
  // QFile::exists.
  QString Contenu() {
    QFile f(fichier_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir dossier_;
  const QString fichier_ = dossier_.path() + u"/Journaux/TracesMaj/MisesAJour.traces"_qs;
  THorlogeTraces precedente_ = nullptr;
};

TEST_F(TraceSimple, NiveauxLignesDeControleEtDates) {
  // The first flag asks for dated lines, the last one for the activation and deactivation lines.
  auto trace = std::make_unique<TTraceSimple>(u"TracesMaJ"_qs, fichier_, true, 1, true);
  EXPECT_EQ(trace->Niveau(), 0);
  trace->Tracer(u"inactive"_qs, 1);
  EXPECT_FALSE(QFile::exists(fichier_));

  // The missing folders are created at the first line.
  TTraceSimple::Activer(u"TracesMaJ"_qs, 1);
  // The level is already 1 from the call by name, so no second activation line appears in the
  // expected text.
  trace->Activer(1);
  trace->Tracer(u"niveau 2"_qs, 2);
  trace->Tracer(u"niveau 1"_qs, 1);
  trace->FormatterEtTracer(u"%d fichiers"_qs, {3}, 1);
  trace->TracerSi(u"non"_qs, false, 1);
  trace->Activer(3);
  trace->SetTraceDatee(false);
  TTraceSimple::Tracer(u"TracesMaJ"_qs, u"sans date"_qs, 3);
  TTraceSimple::Tracer(u"Inconnue"_qs, u"perdue"_qs, 0);
  // Destruction writes the closing line, undated since dates were switched off, and takes the name
  // out of the lookup.
  trace.reset();
  EXPECT_EQ(Contenu(),
            u"05/03/2024 08:05:09:045 : Trace activée (1).\r\n"
            u"05/03/2024 08:05:09:045 : niveau 1\r\n"
            u"05/03/2024 08:05:09:045 : 3 fichiers\r\n"
            u"05/03/2024 08:05:09:045 : Trace activée (3).\r\n"
            u"sans date\r\n"
            u"Trace désactivée.\r\n"_qs);
  EXPECT_EQ(TTraceSimple::Chercher(u"TracesMaJ"_qs), nullptr);
}

TEST_F(TraceSimple, SansLignesDeControle) {
  TTraceSimple trace(u"DebugSessions"_qs, fichier_, false, 1, false);
  trace.Activer(2);
  trace.Tracer(u"a"_qs, 2);
  trace.Desactiver();
  trace.Tracer(u"b"_qs, 1);
  EXPECT_EQ(Contenu(), u"a\r\n"_qs);
  trace.Effacer();
  EXPECT_FALSE(QFile::exists(fichier_));
}

TEST_F(TraceSimple, PremiereTraceDuNomGagne) {
  const QString autre = dossier_.path() + u"/autre.traces"_qs;
  TTraceSimple premiere(u"Double"_qs, fichier_, false, 1, false);
  // The second object is still created, but lookup by name keeps giving the first; names are
  // case-sensitive.
  TTraceSimple seconde(u"Double"_qs, autre, false, 1, false);
  EXPECT_EQ(TTraceSimple::Chercher(u"Double"_qs), &premiere);
  EXPECT_EQ(TTraceSimple::Chercher(u"double"_qs), nullptr);
}

// Writers of two threads append to the same trace: no line lost or mixed.
TEST_F(TraceSimple, EcrivainsConcurrentsSansPerte) {
  TTraceSimple trace(u"Concurrente"_qs, fichier_, true, 1, false);
  trace.Activer(1);
  constexpr int kLignes = 200;
  auto ecrire = [&](QChar lettre) {
    for (int i = 0; i < kLignes; ++i) TTraceSimple::Tracer(u"Concurrente"_qs, QString(80, lettre), 1);
  };
  std::thread a(ecrire, u'a'), b(ecrire, u'b');
  a.join();
  b.join();
  // The last line also ends with a line break, so the empty final part is skipped: 2 * 200 = 400
  // lines remain.
  const QStringList lignes = Contenu().split(u"\r\n"_qs, Qt::SkipEmptyParts);
  ASSERT_EQ(lignes.size(), 2 * kLignes);
  for (const QString& l : lignes)
    EXPECT_TRUE(l == u"05/03/2024 08:05:09:045 : "_qs + QString(80, u'a') ||
                l == u"05/03/2024 08:05:09:045 : "_qs + QString(80, u'b'))
        << l.toStdString();
}

}  // namespace
}  // namespace orvane
