/*
 * Checks the text tracers: the exact line returned by each call, the bytes stored, and the
 * notification sent to a listener. With an empty path, or a file that cannot be taken, the tracer
 * writes to memory instead, which the tests read through Stream. A fixed clock makes dated lines
 * predictable.
 */
#include "foundation/systeme/traces.h"

#include "foundation/values/date_time.h"
#include "foundation/systeme/horloge_traces.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

TDateTime HorlogeFixe() { return EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 9, 45); }

// Returns raw bytes, not decoded text, so that the byte order mark can be compared too.
QByteArray Contenu(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Traceurs : public testing::Test {
 protected:
  void SetUp() override { precedente_ = DefinirHorlogeTraces(&HorlogeFixe); }
  void TearDown() override { DefinirHorlogeTraces(precedente_); }

  QTemporaryDir dossier_;
  THorlogeTraces precedente_ = nullptr;
};

TEST_F(Traceurs, MarqueDOrdreDesOctets) {
  const QString chemin = dossier_.path() + u"/test.log"_qs;
  {
    // The block ends this tracer before the next one opens the same path; while it held the file,
    // another would write to memory.
    TCustomTraceur t(chemin);
    EXPECT_EQ(t.TracerChaine(u"été"_qs), u"été\r\n"_qs);
    t.TracerChaine(u"b"_qs);
  }
  EXPECT_EQ(Contenu(chemin), QByteArray("\xEF\xBB\xBF") + u"été\r\nb\r\n"_qs.toUtf8());
  {
    // Appending to a non-empty file adds no mark; after Effacer it comes back.
    TCustomTraceur t(chemin);
    t.TracerChaine(u"c"_qs);
    // Read while the tracer is still open: each line must reach the file at once, not at
    // destruction.
    EXPECT_EQ(Contenu(chemin), QByteArray("\xEF\xBB\xBF") + u"été\r\nb\r\nc\r\n"_qs.toUtf8());
    t.Effacer();
    t.TracerChaine(u"d"_qs);
  }
  // The literal is cut in two because d is a hexadecimal digit and would otherwise be read as part
  // of the \xBF escape.
  EXPECT_EQ(Contenu(chemin), QByteArray("\xEF\xBB\xBF"
                                        "d\r\n"));
}

TEST_F(Traceurs, FormesDesLignes) {
  struct Cas {
    const char* nom;
    bool numeros;
    bool date;
    int indentation;
    int taille;
    int ligne;  // lines already written
    QString texte;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"simple", false, false, 0, 2, 0, u"a"_qs, u"a\r\n"_qs},
      {"indentation des lignes", false, false, 2, 3, 0, u"a\r\nb"_qs, u"      a\r\n      b\r\n"_qs},
      {"numero 1", true, false, 0, 2, 0, u"x"_qs, u"[     1 ] x\r\n"_qs},
      {"numero a six chiffres", true, false, 0, 2, 123455, u"x"_qs, u"[ 123456 ] x\r\n"_qs},
      {"date", false, true, 0, 2, 0, u"x"_qs, u"05/03/24 08:05:09 | x\r\n"_qs},
      {"tout", true, true, 1, 4, 0, u"x"_qs, u"[     1 ] 05/03/24 08:05:09 |     x\r\n"_qs},
  };
  for (const Cas& c : cas) {
    TCustomTraceur t{QString()};
    t.SetAvecNumerosDeLigne(c.numeros);
    t.SetAvecDateEtHeure(c.date);
    t.SetIndentation(c.indentation);
    t.SetTailleIndent(c.taille);
    // Effacer empties the content but keeps the line count: after 123455 lines the next is
    // numbered 123456. Indentation is level times size, as in 2 * 3 = 6 spaces, put before every
    // line of the text.
    for (int i = 0; i < c.ligne; ++i) t.TracerChaine(u"."_qs);
    t.Effacer();
    EXPECT_EQ(t.TracerChaine(c.texte), c.attendu) << c.nom;
    // Writing leaves the position at the end, so the stream is rewound before it is read back.
    t.Stream()->seek(0);
    EXPECT_EQ(t.Stream()->readAll(), QByteArray("\xEF\xBB\xBF") + c.attendu.toUtf8()) << c.nom;
  }
}

TEST_F(Traceurs, RienPourUnTexteVideOuInactif) {
  TCustomTraceur t{QString()};
  QString vu;
  t.SetOnTraceChangeEvent([&](TCustomTraceur*, const QString& ligne) { vu += ligne; });
  // Empty text and an inactive tracer behave alike: empty result, no line counted, no event. vu
  // therefore holds only the two later lines.
  EXPECT_EQ(t.TracerChaine(QString()), QString());
  EXPECT_EQ(t.LigneCourante(), 0);
  t.SetActif(false);
  EXPECT_EQ(t.TracerChaine(u"x"_qs), QString());
  EXPECT_EQ(t.LigneCourante(), 0);
  t.SetActif(true);
  t.TracerChaine(u"Port %d"_qs, {25});
  t.TracerAttribut(u"Serveur"_qs, u"smtp"_qs);
  EXPECT_EQ(vu, u"Port 25\r\nServeur = smtp\r\n"_qs);
  EXPECT_EQ(t.LigneCourante(), 2);
}

TEST_F(Traceurs, BornesDesReglages) {
  TCustomTraceur t{QString()};
  t.SetIndentation(-3);
  EXPECT_EQ(t.Indentation(), 0);
  // Out-of-range values are brought to the nearest bound without an error: 0 becomes 1 and 9
  // becomes 8.
  t.SetTailleIndent(0);
  EXPECT_EQ(t.TailleIndent(), 1);
  t.SetTailleIndent(9);
  EXPECT_EQ(t.TailleIndent(), 8);
}

TEST_F(Traceurs, ParagraphesIndentes) {
  TTraceurTexte t{QString()};
  EXPECT_EQ(t.TracerDebutParagraphe(u"smtp"_qs, u"Connexion"_qs), u"Connexion\r\n"_qs);
  EXPECT_EQ(t.TracerChaine(u"EHLO"_qs), u"  EHLO\r\n"_qs);
  EXPECT_EQ(t.TracerFinParagraphe(u"smtp"_qs), QString());
  // Closing a paragraph that is no longer open must not lower the indentation again.
  EXPECT_EQ(t.TracerFinParagraphe(u"smtp"_qs), QString());
  EXPECT_EQ(t.Indentation(), 0);
  EXPECT_EQ(t.TracerChaine(u"QUIT"_qs), u"QUIT\r\n"_qs);
}

TEST_F(Traceurs, FichierTenuParUnAutreEcritEnMemoire) {
  const QString chemin = dossier_.path() + u"/partage.log"_qs;
  TCustomTraceur premier(chemin);
  TCustomTraceur second(chemin);
  EXPECT_NE(qobject_cast<QFile*>(premier.Stream()), nullptr);
  // The second tracer gets a device that is not a QFile, so its line never reaches the shared
  // file, which ends with the first tracer's line alone.
  EXPECT_EQ(qobject_cast<QFile*>(second.Stream()), nullptr);
  second.TracerChaine(u"perdu pour le fichier"_qs);
  premier.TracerChaine(u"gardé"_qs);
  EXPECT_EQ(Contenu(chemin), QByteArray("\xEF\xBB\xBF") + u"gardé\r\n"_qs.toUtf8());
  // A folder that does not exist: memory too, without an error.
  TCustomTraceur absent(dossier_.path() + u"/absent/x.log"_qs);
  EXPECT_EQ(absent.TracerChaine(u"x"_qs), u"x\r\n"_qs);
}

}  // namespace
}  // namespace orvane
