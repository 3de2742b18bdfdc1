// A report printed end to end on a queue of a print server that the test
// starts in a temporary folder; the queue's backend writes each job to a file.
#include "platform/systeme/imprimantes.h"
#include "printing/cibles/cible_rapport_imprimante.h"
#include "printing/imprimantes/imprimantes_qt.h"
#include "testing/application_essai.h"
#include "testing/ecrans/rapport_essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::Executer;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;

// A failed open ends only this helper, since ASSERT_TRUE returns from the void function; the
// caller goes on and the test is marked as failed. Permissions are set after the close and replace
// those that the umask left.
void Ecrire(const QString& chemin, const QString& texte, QFileDevice::Permissions permissions) {
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
  fichier.write(texte.toUtf8());
  fichier.close();
  fichier.setPermissions(permissions);
}

constexpr QFileDevice::Permissions kLisible =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kExecutable =
    kLisible | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// A print server on a Unix socket of a temporary folder, named by
// CUPS_SERVER while it runs, with one raw queue "essai" (by default the
// server's default) whose jobs arrive as files "travail-<job>.pdf" in Sorties().
class TServeurImpression {
 public:
  // The order matters: folders, then configuration and backend, then the server, then CUPS_SERVER,
  // and the queue last, since lpadmin needs a server that already answers. A server that does not
  // start raises no error here, so the tests assert EnMarche() first.
  explicit TServeurImpression(bool file = true, bool defaut = true) {
    const QString d = FDossier.path();
    QFile::setPermissions(d, kExecutable | QFileDevice::WriteOwner);
    for (const char* sous : {"spool", "cache", "state", "log", "bin", "bin/backend", "bin/daemon", "sorties"}) {
      QDir(d).mkpath(QString::fromLatin1(sous));
      QFile::setPermissions(d + u'/' + QString::fromLatin1(sous), kExecutable);
    }
    // The backend runs as the server's account.
    QFile::setPermissions(Sorties(), kExecutable | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    // QString::arg replaces each %1 by the folder, so socket and logs stay inside it. The policy
    // admits the operations without authentication, which lets lpadmin create the queue from the
    // test's account.
    Ecrire(d + u"/cupsd.conf"_qs,
           u"Listen %1/cups.sock\nLogLevel warn\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
           "PageLog %1/log/page_log\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n"_qs.arg(d),
           kLisible);
    // ServerBin points to the folder's own bin, so the server looks there for the backend written
    // below; DataDir stays the system's.
    Ecrire(d + u"/cups-files.conf"_qs,
           u"FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
           "TempDir %1/spool\nServerBin %1/bin\nDataDir /usr/share/cups\nErrorLog %1/log/error_log\n"
           "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"_qs.arg(d),
           kLisible);
    // The file name is the scheme of the queue's URI. Called without arguments, the script only
    // answers the server's search for devices. For a job, $1 is its number:
    // copie:/d/sorties/travail and job 3 give /d/sorties/travail-3.pdf. The data come from the
    // file $6 when there is one, else from standard input.
    Ecrire(d + u"/bin/backend/copie"_qs,
           u"#!/bin/sh\n[ $# -eq 0 ] && exit 0\nf=\"${DEVICE_URI#copie:}-$1.pdf\"\n"
           "if [ -n \"$6\" ]; then cat \"$6\" > \"$f\"; else cat > \"$f\"; fi\n"_qs,
           kExecutable);
    // CUPS starts its backends through this helper, which it looks for under ServerBin.
    QFile::link(u"/usr/lib/cups/daemon/cups-exec"_qs, d + u"/bin/daemon/cups-exec"_qs);

    if (const char* precedent = std::getenv("CUPS_SERVER")) FServeurPrecedent = precedent;
    // With -f the server stays in the foreground, so FProcessus follows and stops the server
    // itself, not a parent that has already left.
    FProcessus.start(u"/usr/sbin/cupsd"_qs,
                     {u"-f"_qs, u"-c"_qs, d + u"/cupsd.conf"_qs, u"-s"_qs, d + u"/cups-files.conf"_qs});
    FProcessus.waitForStarted(10000);
    setenv("CUPS_SERVER", (d + u"/cups.sock"_qs).toLocal8Bit().constData(), 1);
    // The socket appears once the server listens: 10 s at most.
    for (int i = 0; i < 100 && !QFileInfo::exists(d + u"/cups.sock"_qs); ++i) QThread::msleep(100);
    // -E after -p enables the queue and makes it accept jobs; the raw model sends the data on
    // unfiltered, so the PDF reaches the backend as it was submitted.
    if (file)
      Executer(u"lpadmin"_qs, {u"-p"_qs, u"essai"_qs, u"-E"_qs, u"-v"_qs, u"copie:"_qs + Sorties() + u"/travail"_qs,
                               u"-m"_qs, u"raw"_qs});
    if (file && defaut) Executer(u"lpadmin"_qs, {u"-d"_qs, u"essai"_qs});
  }
  // The server must have ended before the members go: 10 s for a normal stop, then a kill. The
  // environment is put back after that.
  ~TServeurImpression() {
    FProcessus.terminate();
    if (!FProcessus.waitForFinished(10000)) {
      FProcessus.kill();
      FProcessus.waitForFinished(5000);
    }
    if (FServeurPrecedent)
      setenv("CUPS_SERVER", FServeurPrecedent->c_str(), 1);
    else
      unsetenv("CUPS_SERVER");
  }
  TServeurImpression(const TServeurImpression&) = delete;
  TServeurImpression& operator=(const TServeurImpression&) = delete;

  bool EnMarche() const { return FProcessus.state() == QProcess::Running; }
  QString Sorties() const { return FDossier.filePath(u"sorties"_qs); }
  // The jobs written so far.
  QStringList Travaux() const {
    // Sorted as text, so travail-10 comes before travail-2. The names come without their folder,
    // which the loop adds.
    QStringList travaux = QDir(Sorties()).entryList({u"travail-*.pdf"_qs}, QDir::Files, QDir::Name);
    for (QString& travail : travaux) travail = Sorties() + u'/' + travail;
    return travaux;
  }

 private:
  // Declared first and so destroyed last, after the process that writes into it.
  QTemporaryDir FDossier;
  QProcess FProcessus;
  // Empty when CUPS_SERVER was not set; the destructor then removes the variable instead of giving
  // it an empty value.
  std::optional<std::string> FServeurPrecedent;
};

// A printable whose blocks carry a text that pdftotext finds.
class TImprimableTexte : public TImprimableEssai {
 public:
  using TImprimableEssai::TImprimableEssai;
  bool DessinerBloc(TBlocImpression& bloc, bool dernier) override {
    // The base draws first and its result is returned unchanged; the text goes on top. The number
    // is that of the report's last page while this block is drawn, so the two pages carry
    // different texts.
    const bool dessine = TImprimableEssai::DessinerBloc(bloc, dernier);
    QPainter& peintre = bloc.Canvas().Peintre();
    QFont police(u"DejaVu Sans"_qs);
    police.setPixelSize(60);
    peintre.setFont(police);
    peintre.drawText(QPoint(bloc.Rect().Left + 100, bloc.Rect().Top + 200),
                     u"Page imprimee %1"_qs.arg(FRapport->NumeroDernierePage()));
    return dessine;
  }
};

TEST(ImpressionCups, RapportDeDeuxPagesSurUneFileDuServeur) {
  TServeurImpression serveur;
  ASSERT_TRUE(serveur.EnMarche());
  const TImprimantesSysteme liste = LireImprimantesSysteme();
  EXPECT_EQ(liste.Noms, QStringList{u"essai"_qs});
  EXPECT_EQ(liste.ParDefaut, u"essai"_qs);

  TImprimantesQt imprimantes;
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  QPrinter* imprimante = nullptr;
  ASSERT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(imprimante));
  EXPECT_EQ(imprimante->printerName(), u"essai"_qs);
  {
    TRapportEssai rapport;
    auto* cible = Creer<TCibleRapportImprimante>(&rapport);
    rapport.ListeCibles().AjouterCible(cible, impCibleImprimante);
    rapport.SetCibleRapport(cible, impCibleImprimante);
    rapport.Options().SetNomDuJob(u"Releve des notes"_qs);
    // One page per source.
    rapport.AjouterSourceImprimable(Creer<test::TSourceEssai>(1));
    rapport.AjouterSourceImprimable(Creer<test::TSourceEssai>(2));
    Creer<TImprimableTexte>(&rapport, std::vector<TPartieEssai>{{{1500, 2000}}});
    EXPECT_TRUE(rapport.Lancer());
  }
  // The job reaches the queue's file: 20 s at most.
  QStringList travaux;
  // The file exists as soon as the backend opens it, perhaps half written. It counts only once
  // pdfinfo can read a page count; until then the list is cleared and the loop goes on.
  for (int i = 0; i < 200 && travaux.isEmpty(); ++i) {
    QThread::msleep(100);
    travaux = serveur.Travaux();
    if (!travaux.isEmpty() && !Executer(u"pdfinfo"_qs, {travaux.front()}).contains(u"Pages:"_qs)) travaux.clear();
  }
  ASSERT_EQ(travaux.size(), 1);
  const QString info = Executer(u"pdfinfo"_qs, {travaux.front()});
  EXPECT_TRUE(info.contains(QRegularExpression(u"Pages: +2\\b"_qs))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(u"Title: +Releve des notes"_qs))) << info.toStdString();
  const QString texte = Executer(u"pdftotext"_qs, {travaux.front(), u"-"_qs});
  EXPECT_TRUE(texte.contains(u"Page imprimee 1"_qs)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"Page imprimee 2"_qs)) << texte.toStdString();
  EXPECT_LT(texte.indexOf(u"Page imprimee 1"_qs), texte.indexOf(u"Page imprimee 2"_qs));
}

TEST(ImpressionCups, ImprimanteIndisponibleSignalee) {
  struct Cas {
    const char* nom;
    bool file, defaut;
    QString message;
  };
  const std::vector<Cas> cas = {
      {"aucune file", false, false, u"Aucune imprimante n'est disponible"_qs},
      {"file sans defaut", true, false, u"Aucune imprimante par défaut"_qs},
  };
  // Each case has its own server, declared before the printer list and so stopped after it. The
  // availability check itself issues the message, so the recorder must exist before that call.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TServeurImpression serveur(c.file, c.defaut);
    ASSERT_TRUE(serveur.EnMarche());
    test::TMessagesProgramme messages;
    TImprimantesQt imprimantes;
    EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteDisponible());
    EXPECT_EQ(messages->Messages, QStringList{u"0|Impression impossible !|"_qs + c.message});
  }
}

}  // namespace
}  // namespace orvane::impression
