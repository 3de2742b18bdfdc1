/*
 * Exercises an XML list of servers and executables kept in a folder common to the machine: where
 * it lies, what a read returns, what it prunes and how an entry is removed. Tests write raw XML,
 * call the list, then read the file again through the DOM without going through the list. This
 * separates entries merely left out of an answer from entries really deleted. A named lock goes
 * with the file and must be free again after each access.
 */
#include "console/distance/persistance_infos_serveurs_administres.h"

#include "application/identite/dossiers_donnees.h"
#include "application/identite/information_application_programme.h"
#include "platform/dossiers/verrous_instances.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace orvane {
namespace {

// A server entry with its program path; the other fields from the identifier.
QString EntreeServeur(const QString& identifiant, const QString& programme,
                      const QString& version = u"<Numero>2024</Numero><Numero>0</Numero>"_qs,
                      const QString& plateforme = u"win64"_qs, const QString& pays = u"FRANCE"_qs) {
  // The arguments are pasted without escaping, so they must hold no XML markup. The service
  // identifier also feeds the pipe name, the name, the description and the GUID, which lets a test
  // recognise every field of entry "A" from that one letter.
  return u"<SERVEUR><NOMTUBENOMME>\\\\.\\pipe\\"_qs + identifiant + u"</NOMTUBENOMME><NOM>Nom "_qs + identifiant +
         u"</NOM><DESCRIPTIF>Descriptif "_qs + identifiant + u"</DESCRIPTIF><IDENTIFIANTSERVICEWINDOWS>"_qs +
         identifiant + u"</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>"_qs + programme +
         u"</CHEMINCOMPLETEXE><TypeVersion>"_qs + version + u"</TypeVersion><PLATEFORME>"_qs + plateforme +
         u"</PLATEFORME><PAYSDISTRIBUTION>"_qs + pays + u"</PAYSDISTRIBUTION><GUID>{"_qs + identifiant +
         u"}</GUID></SERVEUR>"_qs;
}

// Gives each test its own temporary data root, a console identity, one program that exists and one
// that does not. The paths come from the identity and the folders built on it, so no test touches
// the machine's real list.
class PersistanceInfosServeursAdministres : public testing::Test {
 protected:
  PersistanceInfosServeursAdministres() {
    identite_ = Creer<TInformationApplication>(u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                               TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune);
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    programme_ = racines_.SousDossier(u"programmes"_qs) + u"/ServeurVelmo"_qs;
    QFile f(programme_);
    // Opening for writing creates an empty file. That is enough, because entries are kept or
    // pruned on the presence of the program and not on its content.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    absent_ = racines_.Racine() + u"/programmes/Absent"_qs;
  }

  // Each call builds a new object over the same file, so state passes from one to the next through
  // the disk alone. The raw pointers stay valid because the fixture owns the identity and the
  // folders.
  TPersistanceInfosServeursAdministres Liste() {
    return TPersistanceInfosServeursAdministres(identite_.get(), dossiers_.get(), identite_->DossierGenre());
  }
  void Ecrire(const QString& contenu) {
    // The path is asked of the list itself, so the helper follows the naming rules instead of
    // repeating them. Truncation makes each call replace the whole content.
    QFile f(Liste().NomFichier());
    // A failed ASSERT here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2024.0.3.1\">"_qs + contenu + u"</ROOT>"_qs)
                .toUtf8());
  }
  // The identifiers of the server entries left in the file, in order.
  QStringList IdentifiantsDansLeFichier() {
    TDocumentDom document;
    EXPECT_TRUE(TDocumentDom::ChargerFichier(Liste().NomFichier(), document));
    TListeNoeudsDom noeuds;
    document.documentElement().selectNodes(u"SERVEURS/SERVEUR/IDENTIFIANTSERVICEWINDOWS"_qs, noeuds);
    QStringList ids;
    for (const TNoeudDom& n : noeuds) ids << n.text();
    return ids;
  }

  // Declared first, so the temporary roots are in place before the identity and the folders are
  // built and go away after them.
  test::TRacinesTemporaires racines_;
  IPtr<IInformationApplication> identite_;
  IPtr<IDossierSpecial> dossiers_;
  QString programme_;
  QString absent_;
};

// The file lies in the machine's data, under the console's kind folder,
// version folder and country; the lock names the same.
TEST_F(PersistanceInfosServeursAdministres, PlaceEtVerrou) {
  const TPersistanceInfosServeursAdministres liste = Liste();
  // Only the first two version numbers count: 2024.0.3.1 gives "VERSION 2024-0" in the path and
  // "20240" in the lock name. FRANCE becomes the code FR in both.
  EXPECT_EQ(
      liste.NomFichier(),
      racines_.Racine() + u"/machine/Orvane/VELMO/ADMINSERVEUR/VERSION 2024-0/FR/ListeServeursAdministrables.xml"_qs);
  EXPECT_TRUE(QFileInfo(liste.NomFichier()).dir().exists());
  EXPECT_EQ(liste.NomVerrou(), u"Global\\VELMOADMINSERVEUR20240FR"_qs);
  // A missing second version number counts as 0, so version 7 gives "70" in the lock name,
  // followed by IT for ITALIE.
  IPtr<IInformationApplication> sansMineure = Creer<TInformationApplication>(
      u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{7}, win64, ITALIE, SEN_Aucune);
  EXPECT_EQ(TPersistanceInfosServeursAdministres::NomVerrouListe(sansMineure.get(), u"ADMINSERVEUR"_qs),
            u"Global\\VELMOADMINSERVEUR70IT"_qs);
}

// Entries whose program is gone leave the file at the first read, the others
// keep their order; an entry whose version does not read is left out of the
// answer only; a missing file reads as an empty list.
TEST_F(PersistanceInfosServeursAdministres, LectureEtElagage) {
  // Nothing has been written yet, so this read finds no file.
  EXPECT_TRUE(Liste().GetInfosServeursAdministres().InfosServeursSignales.empty());
  // Five entries, each with its own fate: A is plain, B names a missing program, C has the
  // unreadable number "x", D has an upper-case platform and an unknown country, and E has no
  // program path at all. Of the two executables, only the one whose program exists may remain.
  Ecrire(u"<SERVEURS>"_qs + EntreeServeur(u"A"_qs, programme_) + EntreeServeur(u"B"_qs, absent_) +
         EntreeServeur(u"C"_qs, programme_, u"<Numero>2024</Numero><Numero>x</Numero>"_qs) +
         EntreeServeur(u"D"_qs, programme_, u"<Numero>5</Numero><Numero>0</Numero><Numero>0</Numero>"_qs, u"WIN32"_qs,
                       u"Atlantide"_qs) +
         u"<SERVEUR><IDENTIFIANTSERVICEWINDOWS>E</IDENTIFIANTSERVICEWINDOWS></SERVEUR></SERVEURS>"_qs +
         u"<EXECUTABLES><EXECUTABLE><CHEMINCOMPLETEXE>"_qs + absent_ +
         u"</CHEMINCOMPLETEXE></EXECUTABLE><EXECUTABLE><CHEMINCOMPLETEXE>"_qs + programme_ +
         u"</CHEMINCOMPLETEXE><TypeVersion><Numero>2024</Numero><Numero>0</Numero></TypeVersion>"
         u"<PLATEFORME>osx64</PLATEFORME><PAYSDISTRIBUTION>suisse</PAYSDISTRIBUTION></EXECUTABLE></EXECUTABLES>"_qs);
  TPersistanceInfosServeursAdministres liste = Liste();
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  // A and D are returned. C is absent from the answer although its program exists, because its
  // version cannot be read.
  ASSERT_EQ(infos.InfosServeursSignales.size(), 2u);
  const TypeInfosServeurAdministre& a = infos.InfosServeursSignales[0];
  EXPECT_EQ(a.NomTubeNomme, u"\\\\.\\pipe\\A"_qs);
  EXPECT_EQ(a.Nom, u"Nom A"_qs);
  EXPECT_EQ(a.Descriptif, u"Descriptif A"_qs);
  EXPECT_EQ(a.IdentifiantServiceWindows, u"A"_qs);
  EXPECT_EQ(a.CheminCompletExe, programme_);
  EXPECT_EQ(a.Version, (TypeVersion{2024, 0}));
  EXPECT_EQ(a.Plateforme, win64);
  EXPECT_EQ(a.PaysDistribution, FRANCE);
  EXPECT_EQ(a.GUID, u"{A}"_qs);
  const TypeInfosServeurAdministre& d = infos.InfosServeursSignales[1];
  EXPECT_EQ(d.IdentifiantServiceWindows, u"D"_qs);
  // All three numbers are kept, trailing zeros included; the version is not cut to two numbers as
  // it is in the path.
  EXPECT_EQ(d.Version, (TypeVersion{5, 0, 0}));
  EXPECT_EQ(d.Plateforme, win32);
  // An unknown country does not discard the entry: it is returned with the unknown value in that
  // field.
  EXPECT_EQ(d.PaysDistribution, kValeurEnumerationInconnue);
  ASSERT_EQ(infos.InfosExecutables.size(), 1u);
  // "suisse" in lower case is recognised, so country names are read without regard to case, like
  // platforms.
  EXPECT_EQ(infos.InfosExecutables[0], (TypeInfosExecutable{programme_, TypeVersion{2024, 0}, osx64, SUISSE}));
  // B (program gone) and E (no program) left the file; C stays there.
  EXPECT_EQ(IdentifiantsDansLeFichier(), (QStringList{u"A"_qs, u"C"_qs, u"D"_qs}));
  // The second read works on the pruned file and must give the same answer, which shows that
  // pruning damaged none of the entries kept.
  const TypeInfosServeurs relus = liste.GetInfosServeursAdministres();
  EXPECT_EQ(relus.InfosServeursSignales, infos.InfosServeursSignales);
  EXPECT_EQ(relus.InfosExecutables, infos.InfosExecutables);
  // The lock is free after each access.
  plateforme::TypeVerrouNomme verrou(plateforme::PrendreVerrouNomme(liste.NomVerrou()));
  EXPECT_TRUE(verrou);
}

TEST(ListeServeursAdministrables, NomsDEnumeration) {
  struct Cas {
    QString texte;
    uint8_t plateforme;
    uint8_t pays;
  };
  // Every text goes through both readers, so a platform name must be unknown as a country and the
  // reverse. Case is ignored but blanks are not trimmed: " win64" is unknown. An empty text and
  // one of 300 characters are also just unknown.
  const std::vector<Cas> cas = {
      {u"win64"_qs, win64, kValeurEnumerationInconnue},
      {u"OSX32"_qs, osx32, kValeurEnumerationInconnue},
      {u"FRANCE"_qs, kValeurEnumerationInconnue, FRANCE},
      {u"PaysBas"_qs, kValeurEnumerationInconnue, PAYSBAS},
      {QString(), kValeurEnumerationInconnue, kValeurEnumerationInconnue},
      {u" win64"_qs, kValeurEnumerationInconnue, kValeurEnumerationInconnue},
      {QString(300, u'x'), kValeurEnumerationInconnue, kValeurEnumerationInconnue},
  };
  for (const Cas& c : cas) {
    // Shortened so that the text of 300 characters does not flood the trace.
    SCOPED_TRACE(c.texte.left(20).toStdString());
    EXPECT_EQ(LirePlateformeListe(c.texte), c.plateforme);
    EXPECT_EQ(LirePaysDistributionListe(c.texte), c.pays);
  }
  EXPECT_EQ(NomPlateformeListe(win64), u"win64"_qs);
  EXPECT_EQ(NomPaysDistributionListe(USA), u"USA"_qs);
}

// Removal takes the first entry of the identifier (compared exactly, as
// text, whatever it holds); an unknown identifier writes nothing.
TEST_F(PersistanceInfosServeursAdministres, Suppression) {
  // Quotes, brackets and slashes would change the meaning of a selection path if the identifier
  // were pasted into one. Here it must behave as an ordinary text.
  const QString bizarre = u"X\"] | //SERVEUR[\""_qs;
  // B appears twice, the second time with a missing program, and "a" differs from "A" by case
  // alone. The last entry is escaped in the file, so the DOM gives its identifier back unescaped.
  Ecrire(u"<SERVEURS>"_qs + EntreeServeur(u"A"_qs, programme_) + EntreeServeur(u"B"_qs, programme_) +
         EntreeServeur(u"a"_qs, programme_) + EntreeServeur(u"B"_qs, absent_) +
         u"<SERVEUR><IDENTIFIANTSERVICEWINDOWS>"_qs + bizarre.toHtmlEscaped() +
         u"</IDENTIFIANTSERVICEWINDOWS></SERVEUR></SERVEURS>"_qs);
  TPersistanceInfosServeursAdministres liste = Liste();
  // The bytes are taken before the calls, to prove that a removal that finds nothing leaves the
  // file as it was.
  const QByteArray avant = [&] {
    QFile f(liste.NomFichier());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  EXPECT_FALSE(liste.SupprimerServeur(u"Z"_qs));
  // "X" is only the beginning of the odd identifier, and a partial match must not count.
  EXPECT_FALSE(liste.SupprimerServeur(u"X"_qs));
  QFile f(liste.NomFichier());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), avant);
  EXPECT_TRUE(liste.SupprimerServeur(u"B"_qs));
  // Only the first B went. The second B and the odd entry have no existing program and still
  // remain, so a removal does not prune the way a read does.
  EXPECT_EQ(IdentifiantsDansLeFichier(), (QStringList{u"A"_qs, u"a"_qs, u"B"_qs, bizarre}));
  EXPECT_TRUE(liste.SupprimerServeur(bizarre));
  // The second B needs its own call, since one call removes one entry.
  EXPECT_TRUE(liste.SupprimerServeur(u"B"_qs));
  EXPECT_EQ(IdentifiantsDansLeFichier(), (QStringList{u"A"_qs, u"a"_qs}));
}

}  // namespace
}  // namespace orvane
