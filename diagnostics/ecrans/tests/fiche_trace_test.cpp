#include "diagnostics/ecrans/fiche_trace.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

std::vector<TFicheTrace*> FichesTrace() {
  std::vector<TFicheTrace*> fiches;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* fiche = dynamic_cast<TFicheTrace*>(w); fiche && fiche->isVisible()) fiches.push_back(fiche);
  }
  return fiches;
}

// The installed maker makes a viewer whose mode 0 shows nothing, mode 1 a
// window left open (freed when it closes) and mode 2 a modal window; an
// unchanged text compared under its key opens none.
TEST(FicheTrace, ModesEtTraceInchangee) {
  test::TRacinesTemporaires racines;
  const TypeCreationsDiagnostics avant = InstallerCreationsDiagnostics({});
  EXPECT_FALSE(CreerAfficheurTrace(u"Serveur 1"_qs));
  InstallerDiagnostics();
  const IPtr<IAfficheurTrace> trace = CreerAfficheurTrace(u"Serveur 1"_qs);
  ASSERT_TRUE(trace);

  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 1"_qs, u"k"_qs, true, kModeTraceEnregistree);
  EXPECT_TRUE(FichesTrace().empty());

  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 2"_qs, u"k"_qs, true, kModeTraceNonModale);
  std::vector<TFicheTrace*> fiches = FichesTrace();
  ASSERT_EQ(fiches.size(), 1u);
  EXPECT_EQ(fiches[0]->windowTitle(), u"Serveur 1"_qs);
  EXPECT_EQ(fiches[0]->Entete(), u"ERREURS LECTURE BASE"_qs);
  EXPECT_EQ(fiches[0]->Texte(), u"ligne 2\n"_qs);
  EXPECT_FALSE(fiches[0]->isModal());
  const QPointer<TFicheTrace> nonModale = fiches[0];
  nonModale->BtnFermer()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(nonModale.isNull());

  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 2"_qs, u"k"_qs, true, kModeTraceModal);
  EXPECT_TRUE(FichesTrace().empty());

  QString texteModal;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    if (auto* fiche = dynamic_cast<TFicheTrace*>(d)) {
      texteModal = fiche->Texte();
      fiche->BtnFermer()->click();
    }
  });
  trace->Afficher(u"ERREURS LECTURE BASE"_qs, u"ligne 3"_qs, u"k"_qs, true, kModeTraceModal);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(texteModal, u"ligne 3\n"_qs);
  EXPECT_TRUE(FichesTrace().empty());
  InstallerCreationsDiagnostics(avant);
}

// A different trace under its key offers "Comparer" (when there is a tool):
// the old trace and the text shown go to two new files, UTF-8 with their
// byte-order mark, opened in the tool with their titles; the files go with
// the viewer and its windows.
TEST(FicheTrace, ComparaisonDesTraces) {
  test::TRacinesTemporaires racines;
  struct Lancement {
    QString outil;
    QStringList parametres;
    QByteArray ancien;
    QByteArray nouveau;
  };
  std::vector<Lancement> lancements;
  const auto lanceur = [&](const QString& outil, const QStringList& parametres) {
    Lancement l{outil, parametres, {}, {}};
    QFile ancien(parametres.at(parametres.size() - 2));
    QFile nouveau(parametres.last());
    if (ancien.open(QIODevice::ReadOnly)) l.ancien = ancien.readAll();
    if (nouveau.open(QIODevice::ReadOnly)) l.nouveau = nouveau.readAll();
    lancements.push_back(l);
  };
  QStringList fichiers;
  {
    IPtr<TAfficheurTraceFicheTrace> afficheur =
        Creer<TAfficheurTraceFicheTrace>(u"Serveur 1"_qs, u"/usr/bin/meld"_qs, lanceur);
    afficheur->Afficher(u"E"_qs, u"ligne é"_qs, u"k"_qs, true, kModeTraceNonModale);
    std::vector<TFicheTrace*> fiches = FichesTrace();
    ASSERT_EQ(fiches.size(), 1u);
    EXPECT_FALSE(fiches[0]->BtnComparaisonTraces()->isVisible());
    EXPECT_FALSE(fiches[0]->LabelTracesDifferentes()->isVisible());
    fiches[0]->BtnFermer()->click();

    afficheur->Afficher(u"E"_qs, u"ligne è"_qs, u"k"_qs, true, kModeTraceNonModale);
    fiches = FichesTrace();
    ASSERT_EQ(fiches.size(), 1u);
    EXPECT_TRUE(fiches[0]->BtnComparaisonTraces()->isVisible());
    EXPECT_EQ(fiches[0]->LabelTracesDifferentes()->text(), u"La nouvelle trace est différente de l'ancienne !"_qs);
    fiches[0]->BtnComparaisonTraces()->click();
    ASSERT_EQ(lancements.size(), 1u);
    const Lancement& l = lancements[0];
    EXPECT_EQ(l.outil, u"/usr/bin/meld"_qs);
    ASSERT_EQ(l.parametres.size(), 6);
    EXPECT_EQ(l.parametres.mid(0, 4), (QStringList{u"-L"_qs, u"Ancienne trace"_qs, u"-L"_qs, u"Nouvelle trace"_qs}));
    fichiers = l.parametres.mid(4);
    for (const QString& f : fichiers) {
      EXPECT_TRUE(QFileInfo(f).fileName().startsWith(u"Verificateur"_qs)) << f.toStdString();
      EXPECT_TRUE(f.endsWith(u".log"_qs));
      EXPECT_TRUE(QFile::exists(f));
    }
    EXPECT_EQ(l.ancien, QByteArray("\xEF\xBB\xBF") + u"ligne é"_qs.toUtf8());
    EXPECT_TRUE(l.nouveau.startsWith(QByteArray("\xEF\xBB\xBF") + u"ligne è"_qs.toUtf8()));
    fiches[0]->BtnFermer()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFile::exists(fichiers[0]));
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QString& f : fichiers) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();

  // Without a tool, no offer.
  IPtr<TAfficheurTraceFicheTrace> sansOutil = Creer<TAfficheurTraceFicheTrace>(u"S"_qs, QString(), lanceur);
  sansOutil->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, kModeTraceEnregistree);
  sansOutil->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, true, kModeTraceNonModale);
  std::vector<TFicheTrace*> fiches = FichesTrace();
  ASSERT_EQ(fiches.size(), 1u);
  EXPECT_FALSE(fiches[0]->BtnComparaisonTraces()->isVisible());
  fiches[0]->BtnFermer()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Text added before the window shows: the field holds it from the show on,
// and it reads back the same before; each addition after the first goes
// after the text the field made of the ones before (a "\r" then a "\n" end
// two lines).
TEST(FicheTrace, TexteAjouteAvantLAffichage) {
  struct Cas {
    std::vector<QString> ajouts;
    bool montrer;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {{u"ligne 1\r\nligne 2\r\n"_qs}, false, u"ligne 1\nligne 2\n"_qs},
      {{u"ligne 1\r\nligne 2\r\n"_qs}, true, u"ligne 1\nligne 2\n"_qs},
      {{u"a\r"_qs, u"\nb"_qs}, false, u"a\n\nb"_qs},
      {{u"a\r"_qs, u"\nb"_qs}, true, u"a\n\nb"_qs},
  };
  for (const Cas& c : cas) {
    TFicheTrace fiche(nullptr, u"Serveur"_qs, u"ERREURS LECTURE BASE"_qs);
    for (const QString& ajout : c.ajouts) fiche.AjouterTexte(ajout);
    if (c.montrer) {
      fiche.show();
      EXPECT_EQ(fiche.findChild<QPlainTextEdit*>()->toPlainText(), c.attendu);
    }
    EXPECT_EQ(fiche.Texte(), c.attendu);
    fiche.AjouterTexte(u"fin"_qs);
    EXPECT_EQ(fiche.Texte(), c.attendu + u"fin"_qs);
  }
}

// The tool's parameters by its name; kdiff3 takes titles, others the files only.
TEST(FicheTrace, ParametresDeLOutil) {
  EXPECT_EQ(ParametresComparaisonTraces(u"/opt/kdiff3"_qs, u"a"_qs, u"b"_qs),
            (QStringList{u"--L1"_qs, u"Ancienne trace"_qs, u"--L2"_qs, u"Nouvelle trace"_qs, u"a"_qs, u"b"_qs}));
  EXPECT_EQ(ParametresComparaisonTraces(u"diffuse"_qs, u"a"_qs, u"b"_qs), (QStringList{u"a"_qs, u"b"_qs}));
}

}  // namespace
}  // namespace orvane
