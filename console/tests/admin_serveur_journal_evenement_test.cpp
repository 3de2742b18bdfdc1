/*
 * Tests an XML event journal through the files it leaves on disk and the documents it answers.
 * Each test usually prepares a current file, opens a journal over it, adds events, then reads the
 * files again with XPath. The current file holds the newest events and lists the older numbered
 * files, newest first; a rotation moves its first events into a new older file. The fixture
 * supplies the temporary folder, the clock and the builders of prepared files, and small
 * implementations of the decorator, extractor and folder interfaces stand in for the journal's
 * collaborators.
 */
#include "console/services/admin_serveur_journal_evenement.h"

#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// A journal on a temporary folder, with a clock that moves one second per
// event and small rotation numbers unless a test sets others.
class JournalOperations : public testing::Test {
 protected:
  // The journal makes its own subfolder under the folder it is given, so the temporary folder
  // itself stays free for files that lie outside the journal.
  QString Dossier() const { return dossier_.path() + u"/JournalOperations"_qs; }
  QString Courant() const { return Dossier() + u"/JournalOperations.xml"_qs; }
  QString Precedent(int n) const { return Dossier() + u"/JournalOperations_%1.xml"_qs.arg(n); }

  // A rotation number of 5 means that the file rotates at 10 events and hands over the first 5.
  // The default size is far above what the tests that count events write, so there the count alone
  // decides.
  TAdminServeurJournalEvenement::TypeParametres Parametres(int32_t rotation = 5, int64_t taille = 512000) {
    TAdminServeurJournalEvenement::TypeParametres p;
    p.Dossier = dossier_.path();
    p.NombreEvenementsRotation = rotation;
    p.TailleMaxFichier = taille;
    // The clock captures the fixture, so a journal must not outlive it; the tests keep theirs in
    // local variables. The counter rises after it is read: the first event is dated 08:05:00.123
    // and the second 08:05:01.123.
    p.Horloge = [this] {
      return QDateTime(QDate(2024, 3, 5), QTime(8, 5, 0, 123), QTimeZone("Europe/Paris")).addSecs(secondes_++);
    };
    return p;
  }
  IPtr<TAdminServeurJournalEvenement> Ouvrir(const TAdminServeurJournalEvenement::TypeParametres& p) {
    return IPtr<TAdminServeurJournalEvenement>(Creer<TAdminServeurJournalEvenement>(p));
  }
  IPtr<TAdminServeurJournalEvenement> Ouvrir(int32_t rotation = 5, int64_t taille = 512000) {
    return Ouvrir(Parametres(rotation, taille));
  }

  // Creates the parent folders first, since a test may write before a journal has made its folder,
  // and replaces former content. A failed assertion leaves only this helper: the test is marked as
  // failed but goes on.
  void Ecrire(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
  }
  // A file that cannot be deleted: a folder holding a file.
  void Indelebile(const QString& chemin) {
    // Takes the very path where the journal expects a file, so that the number belonging to that
    // name cannot be freed.
    ASSERT_TRUE(QDir().mkpath(chemin));
    Ecrire(chemin + u"/contenu"_qs, "x");
  }
  static TDocumentDom Charger(const QString& chemin) { return TXMLUtils::ChargerDocument(chemin); }
  // Gives the texts in the order of the nodes found, so comparisons check the order as well as the
  // content. The path may be relative to the given node and may also select attributes.
  static QStringList Textes(const TNoeudDom& noeud, const QString& xpath) {
    QStringList textes;
    for (const TNoeudDom& n : SelectionnerNoeuds(noeud, xpath)) textes << n.text();
    return textes;
  }
  // Reads the file from the disk again, so it shows what was saved and not what the journal holds
  // in memory.
  static QStringList Messages(const QString& chemin) {
    return Textes(Charger(chemin), u"/ROOT/EVENTS/EVENT/MESSAGE"_qs);
  }
  // The same path serves for the documents the journal answers, because they keep the ROOT/EVENTS
  // layout of the files.
  static QStringList Messages(const TDocumentDom& d) { return Textes(d, u"/ROOT/EVENTS/EVENT/MESSAGE"_qs); }
  // The range excludes its end: 0 to 9 adds nine events, 9 to 10 adds one. Each message is its
  // number, which shows afterwards which file an event went to. Nombres takes its bounds the same
  // way.
  static void AjouterN(TAdminServeurJournalEvenement* j, int debut, int fin) {
    for (int i = debut; i < fin; ++i) j->AjouterEvenement({u"HIST"_qs}, 0, QString::number(i));
  }
  static QStringList Nombres(int debut, int fin) {
    QStringList l;
    for (int i = debut; i < fin; ++i) l << QString::number(i);
    return l;
  }
  // A current file with those events and older-file entries.
  QByteArray Journal(int evenements, const QStringList& precedents, const QString& indiceMax) {
    // Builds the text by hand rather than through a journal, so that a test can start from states
    // such as a missing INDICEMAX. Names go in unescaped and must hold no markup characters.
    QString t = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><JOURNAUXPRECEDENTS"_qs;
    // A null string leaves the attribute out, while any other value, even one that is not a
    // number, is written as given.
    if (!indiceMax.isNull()) t += u" INDICEMAX=\"%1\""_qs.arg(indiceMax);
    t += u'>';
    for (const QString& p : precedents) t += u"<JOURNAL>%1</JOURNAL>"_qs.arg(p);
    t += u"</JOURNAUXPRECEDENTS><EVENTS>"_qs;
    // Events are numbered from 0, oldest first, as the journal appends them.
    for (int i = 0; i < evenements; ++i)
      t +=
          u"<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>%1</MESSAGE><DATE>2024-01-01T00:00:00.000Z</DATE></EVENT>"_qs
              .arg(i);
    return (t + u"</EVENTS></ROOT>"_qs).toUtf8();
  }

  QTemporaryDir dossier_;
  int secondes_ = 0;
};

// Opening alone must write the file: nothing is added before it is read back. The first child is
// the XML declaration, and the numbering starts from 0 so that the first older file gets number 1.
TEST_F(JournalOperations, UnNouveauJournalEstEnregistreEtSeLitVide) {
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir();
  EXPECT_EQ(j->GetNomFichierJournal(), Courant());
  const TDocumentDom d = Charger(Courant());
  EXPECT_EQ(d.firstChild().nodeName(), u"xml"_qs);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(d, u"/ROOT/JOURNAUXPRECEDENTS"_qs), u"INDICEMAX"_qs), u"0"_qs);
  EXPECT_TRUE(NoeudExiste(d, u"/ROOT/EVENTS"_qs));
  EXPECT_EQ(
      j->GetJournal({}, 0),
      u"<ROOT><JOURNALPRECEDENT>false</JOURNALPRECEDENT><JOURNALSUIVANT>false</JOURNALSUIVANT><EVENTS/></ROOT>"_qs);
  EXPECT_EQ(j->EncadrerMarqueur(u"nom"_qs), u"<*nom*>"_qs);
}

// Content that cannot serve as a journal must not stop the opening: it gives way to an empty
// journal. The last case guards the opposite error, a good file losing its three events.
TEST_F(JournalOperations, UnFichierIllisibleOuEtrangerEstRemplaceParUnJournalVide) {
  struct Cas {
    const char* nom;
    QByteArray contenu;
    int evenementsGardes;
  };
  const std::vector<Cas> cas = {
      {"pas du XML", "<ROOT><EVENTS>", 0},
      {"vide", "", 0},
      {"autre racine", "<AUTRE><EVENTS><EVENT/></EVENTS></AUTRE>", 0},
      {"sans EVENTS", "<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/></ROOT>", 0},
      {"entité", "<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT><EVENTS><EVENT>&e;</EVENT></EVENTS></ROOT>", 0},
      {"journal correct", Journal(3, {}, u"0"_qs), 3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrire(Courant(), c.contenu);
    const IPtr<TAdminServeurJournalEvenement> j = Ouvrir();
    EXPECT_EQ(Messages(Courant()).size(), c.evenementsGardes);
    // Four of the contents have no INDICEMAX, so finding it in them shows that the opening saved
    // the file again.
    EXPECT_TRUE(NoeudExiste(Charger(Courant()), u"/ROOT/JOURNAUXPRECEDENTS[@INDICEMAX]"_qs));
  }
}

// The next number is not exposed directly, so it is seen through the name that the next rotation
// gives.
TEST_F(JournalOperations, IndiceMaxManquantEstReconstruitDesNoms) {
  struct Cas {
    const char* nom;
    QString indiceMax;  // null: no attribute
    QStringList noms;
    int attendu;
  };
  // Number 12 stands first in one case and last in the other, so the highest number must win, not
  // a position or a text order in which 7 follows 12. Names without a number give 0. A valid
  // INDICEMAX of 3 is believed even beside a file numbered 12, and the next file is 4.
  const std::vector<Cas> cas = {
      {"absent", QString(), {u"JournalOperations_12.xml"_qs, u"JournalOperations_7.xml"_qs}, 12},
      {"pas un entier", u"douze"_qs, {u"JournalOperations_7.xml"_qs, u"JournalOperations_12.xml"_qs}, 12},
      {"noms sans numéro", QString(), {u"Journal.xml"_qs, u"a_b.xml"_qs}, 0},
      {"correct gardé", u"3"_qs, {u"JournalOperations_12.xml"_qs}, 3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case starts without the older files and the numbers left by the previous one.
    QDir(Dossier()).removeRecursively();
    Ecrire(Courant(), Journal(2, c.noms, c.indiceMax));
    for (const QString& n : c.noms) Ecrire(Dossier() + u'/' + n, "<ROOT><EVENTS/></ROOT>");
    // The file already holds the two events that make a rotation, yet the number must rise by one
    // only: opening does not rotate, the addition does.
    const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(1);
    // The next rotation (two events, one moved) takes the next number.
    j->AjouterEvenement({}, 0, u"x"_qs);
    const TDocumentDom d = Charger(Courant());
    EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(d, u"/ROOT/JOURNAUXPRECEDENTS"_qs), u"INDICEMAX"_qs),
              QString::number(c.attendu + 1));
    EXPECT_EQ(TXMLUtils::ValeurTexte(d, u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL[1]"_qs, QString()),
              u"JournalOperations_%1.xml"_qs.arg(c.attendu + 1));
  }
}

// The order of the children is part of the format: the categories as given, then status, message
// and date. An event without categories has no CATEGORIE element at all, and markup characters in
// a message come back unchanged.
TEST_F(JournalOperations, UnEvenementPorteCategoriesStatutMessageEtDate) {
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir();
  j->AjouterEvenement({u"TRACE"_qs, u"HIST"_qs}, 2, u"échec <total> & \"x\""_qs);
  j->AjouterEvenement({}, 1, QString());
  const TDocumentDom d = Charger(Courant());
  const TListeNoeudsDom evenements = SelectionnerNoeuds(d, u"/ROOT/EVENTS/EVENT"_qs);
  ASSERT_EQ(evenements.length(), 2);
  QStringList noms;
  for (TNoeudDom n = evenements.item(0).firstChild(); n; n = n.nextSibling()) noms << n.nodeName();
  EXPECT_EQ(noms, (QStringList{u"CATEGORIE"_qs, u"CATEGORIE"_qs, u"STATUT"_qs, u"MESSAGE"_qs, u"DATE"_qs}));
  EXPECT_EQ(Textes(evenements.item(0), u"CATEGORIE"_qs), (QStringList{u"TRACE"_qs, u"HIST"_qs}));
  EXPECT_EQ(TXMLUtils::ValeurTexte(evenements.item(0), u"STATUT"_qs, QString()), u"2"_qs);
  EXPECT_EQ(TXMLUtils::ValeurTexte(evenements.item(0), u"MESSAGE"_qs, QString()), u"échec <total> & \"x\""_qs);
  // Paris is at +01:00 in early March. The first event gets the clock's first value, so opening
  // the journal has not read the clock.
  EXPECT_EQ(TXMLUtils::ValeurTexte(evenements.item(0), u"DATE"_qs, QString()), u"2024-03-05T08:05:00.123+01:00"_qs);
  EXPECT_FALSE(NoeudExiste(evenements.item(1), u"CATEGORIE"_qs));
  EXPECT_EQ(TXMLUtils::ValeurTexte(evenements.item(1), u"DATE"_qs, QString()), u"2024-03-05T08:05:01.123+01:00"_qs);
}

// The offset is the one in force on that date, hence +02:00 for Paris in July, and may include
// minutes, as in +05:30. UTC is written Z, and milliseconds keep three digits: 7 becomes 007.
TEST(DateEvenementJournal, DecalageOuZ) {
  struct Cas {
    const char* zone;
    QDate date;
    const char16_t* attendu;
  };
  const std::vector<Cas> cas = {
      {"Europe/Paris", QDate(2024, 7, 1), u"2024-07-01T09:30:15.007+02:00"},
      {"UTC", QDate(2024, 7, 1), u"2024-07-01T09:30:15.007Z"},
      {"America/New_York", QDate(2024, 1, 2), u"2024-01-02T09:30:15.007-05:00"},
      {"Asia/Kolkata", QDate(2024, 1, 2), u"2024-01-02T09:30:15.007+05:30"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(DateEvenementJournal(QDateTime(c.date, QTime(9, 30, 15, 7), QTimeZone(c.zone))),
              QString::fromUtf16(c.attendu));
  }
}

TEST_F(JournalOperations, RotationParNombreDEvenements) {
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(5);
  // Nine events stay in one file; the tenth reaches twice the rotation number and moves events 0
  // to 4.
  AjouterN(j.get(), 0, 9);
  EXPECT_FALSE(QFile::exists(Precedent(1)));
  AjouterN(j.get(), 9, 10);
  EXPECT_EQ(Messages(Precedent(1)), Nombres(0, 5));
  EXPECT_EQ(Messages(Courant()), Nombres(5, 10));
  const TDocumentDom d = Charger(Courant());
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(d, u"/ROOT/JOURNAUXPRECEDENTS"_qs), u"INDICEMAX"_qs), u"1"_qs);
  EXPECT_EQ(Textes(d, u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"_qs), (QStringList{u"JournalOperations_1.xml"_qs}));
  // An older file holds its events only.
  EXPECT_FALSE(NoeudExiste(Charger(Precedent(1)), u"/ROOT/JOURNAUXPRECEDENTS"_qs));
  // The five events kept by the first rotation count towards the second: 5 + 5 makes 10 again, and
  // 5 to 9 go to file 2, which is listed before file 1.
  AjouterN(j.get(), 10, 15);
  EXPECT_EQ(Textes(Charger(Courant()), u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"_qs),
            (QStringList{u"JournalOperations_2.xml"_qs, u"JournalOperations_1.xml"_qs}));
  EXPECT_EQ(Messages(Precedent(2)), Nombres(5, 10));
}

TEST_F(JournalOperations, RotationParTailleCoupeEnDeux) {
  struct Cas {
    const char* nom;
    int avant;  // events in the file before the addition
    bool rotation;
    int gardes;
  };
  // Half of the events move, rounded down: 301 + 1 = 302 moves 151 and keeps 151, and 2 moves 1.
  // For a single event the half is 0, so there is no rotation, which would create an older file
  // with nothing in it.
  const std::vector<Cas> cas = {
      {"301 puis un de plus", 301, true, 151},
      {"un seul : pas de fichier vide", 0, false, 1},
      {"deux", 1, true, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Without this, the older file left by the first case would make the second one, which expects
    // none, fail.
    QDir(Dossier()).removeRecursively();
    Ecrire(Courant(), Journal(c.avant, {}, u"0"_qs));
    // Every file reaches the threshold.
    const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(500, 1);
    j->AjouterEvenement({}, 0, u"dernier"_qs);
    EXPECT_EQ(QFile::exists(Precedent(1)), c.rotation);
    EXPECT_EQ(Messages(Courant()).size(), c.gardes);
    if (c.rotation) {
      // Kept and moved events add up to all of them, so the cut neither loses nor repeats one.
      EXPECT_EQ(Messages(Precedent(1)).size(), c.avant + 1 - c.gardes);
    }
    EXPECT_EQ(Messages(Courant()).last(), u"dernier"_qs);
  }
}

TEST_F(JournalOperations, PurgeALOuvertureEtAvantChaqueRotation) {
  // 55 older files listed newest first: the 49 newest stay.
  QStringList noms;
  for (int n = 55; n >= 1; --n) {
    noms << u"JournalOperations_%1.xml"_qs.arg(n);
    Ecrire(Precedent(n), "<ROOT><EVENTS/></ROOT>");
  }
  // Four events are ready in the file, so the six added later reach ten and cause exactly one
  // rotation.
  Ecrire(Courant(), Journal(4, noms, u"55"_qs));
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(5);
  EXPECT_EQ(Textes(Charger(Courant()), u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"_qs), noms.mid(0, 49));
  // 55 - 49 = 6: the six oldest files leave the disk as well as the list.
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(QFile::exists(Precedent(n))) << n;
  EXPECT_TRUE(QFile::exists(Precedent(7)));
  // The rotation deletes the oldest before adding the new one: 49 remain.
  AjouterN(j.get(), 0, 6);
  const QStringList apres = Textes(Charger(Courant()), u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"_qs);
  EXPECT_EQ(apres.size(), 49);
  EXPECT_EQ(apres.first(), u"JournalOperations_56.xml"_qs);
  EXPECT_FALSE(QFile::exists(Precedent(7)));
  EXPECT_TRUE(QFile::exists(Precedent(56)));
}

// The purge goes from the oldest entry and stops at the first file it cannot delete, which keeps
// the list in step with the disk. A rotation instead passes over a number that is taken and tries
// the next.
TEST_F(JournalOperations, UnFichierIndelebileArretePurgeEtEstSauteALaRotation) {
  QStringList noms;
  for (int n = 52; n >= 1; --n) {
    noms << u"JournalOperations_%1.xml"_qs.arg(n);
    if (n == 2)
      Indelebile(Precedent(n));
    else
      Ecrire(Precedent(n), "<ROOT><EVENTS/></ROOT>");
  }
  Ecrire(Courant(), Journal(0, noms, u"52"_qs));
  // The purge walks 1 then stops at 2: entries 52 .. 2 stay.
  Indelebile(Precedent(53));
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(1);
  // Only entry 1 is gone: positions 0 to 50 hold numbers 52 down to 2, 51 entries, more than the
  // usual 49.
  EXPECT_EQ(Textes(Charger(Courant()), u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"_qs), noms.mid(0, 51));
  EXPECT_FALSE(QFile::exists(Precedent(1)));
  // Number 53 cannot be freed: the rotation takes 54.
  AjouterN(j.get(), 0, 2);
  const TDocumentDom d = Charger(Courant());
  EXPECT_EQ(TXMLUtils::ValeurTexte(d, u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL[1]"_qs, QString()),
            u"JournalOperations_54.xml"_qs);
  // The index follows the number really used, 54, so the blocked 53 is not tried again.
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(d, u"/ROOT/JOURNAUXPRECEDENTS"_qs), u"INDICEMAX"_qs), u"54"_qs);
}

TEST_F(JournalOperations, UnNomDeFichierHorsDuDossierNEstJamaisTouche) {
  const QString dehors = dossier_.path() + u"/dehors.xml"_qs;
  Ecrire(dehors, "<ROOT><EVENTS/></ROOT>");
  QStringList noms;
  // This relative name leads from the journal's folder to the file above it. With the absolute
  // path added, 51 entries exceed the 49 kept, so the opening purge does reach names of both
  // kinds.
  for (int n = 0; n < 50; ++n) noms << u"../dehors.xml"_qs;
  noms << dehors;
  Ecrire(Courant(), Journal(0, noms, u"3"_qs));
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir();
  EXPECT_TRUE(QFile::exists(dehors));
  // Such an entry is not read either: asking for it gives nothing, although the file exists.
  EXPECT_EQ(j->GetJournal({}, 1), QString());
}

TEST_F(JournalOperations, RequeteParCategoriesEtParJournal) {
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(3);
  j->AjouterEvenement({u"TRACE"_qs}, 0, u"t"_qs);
  j->AjouterEvenement({u"HIST"_qs, u"TRACE"_qs}, 0, u"ht"_qs);
  j->AjouterEvenement({u"AUTRE"_qs}, 0, u"a"_qs);
  j->AjouterEvenement({u"abc"_qs}, 0, u"abc"_qs);
  j->AjouterEvenement({u"HIST"_qs}, 0, u"h"_qs);
  j->AjouterEvenement({u"TRACE"_qs}, 0, u"t2"_qs);  // rotation: t, ht, a move to file 1
  struct Cas {
    const char* nom;
    QStringList categories;
    int32_t journal;
    QStringList messages;
    const char16_t* precedent;
    const char16_t* suivant;
  };
  // Journal 0 is the current file and 1 the newest older one. JOURNALPRECEDENT therefore tells of
  // a newer file and JOURNALSUIVANT of an older one. An event with both requested categories
  // appears once, and a/b.c" is reduced to abc before the comparison. A request without a match
  // still answers a document with its flags.
  const std::vector<Cas> cas = {
      {"tout", {}, 0, {u"abc"_qs, u"h"_qs, u"t2"_qs}, u"false", u"true"},
      {"deux catégories, chaque événement une fois",
       {u"TRACE"_qs, u"HIST"_qs},
       1,
       {u"t"_qs, u"ht"_qs},
       u"true",
       u"false"},
      {"barre, point et guillemet ôtés", {u"a/b.c\""_qs}, 0, {u"abc"_qs}, u"false", u"true"},
      {"aucune correspondance", {u"RIEN"_qs}, 1, {}, u"true", u"false"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TDocumentDom d = j->JournalEvenements(c.categories, c.journal);
    EXPECT_EQ(Messages(d), c.messages);
    EXPECT_EQ(TXMLUtils::ValeurTexte(d, u"/ROOT/JOURNALPRECEDENT"_qs, QString()), QString::fromUtf16(c.precedent));
    EXPECT_EQ(TXMLUtils::ValeurTexte(d, u"/ROOT/JOURNALSUIVANT"_qs, QString()), QString::fromUtf16(c.suivant));
    EXPECT_EQ(j->GetJournal(c.categories, c.journal), j->GetNoeudJournal(c.categories, c.journal).xml());
  }
  // No such journal, or its file gone: nothing, and an empty document for the viewer.
  for (const int32_t n : {2, -1}) {
    EXPECT_EQ(j->GetJournal({}, n), QString());
    EXPECT_FALSE(j->GetNoeudJournal({}, n));
    // The two forms differ on failure: GetNoeudJournal gives a null node, while JournalEvenements
    // gives a valid document without a root element.
    const TDocumentDom vide = j->JournalEvenements({}, n);
    EXPECT_TRUE(vide);
    EXPECT_FALSE(vide.documentElement());
  }
  ASSERT_TRUE(QFile::remove(Precedent(1)));
  EXPECT_EQ(j->GetJournal({}, 1), QString());
  // The flag was true before the removal: it depends on the file being there, not only on its
  // entry in the list.
  EXPECT_EQ(TXMLUtils::ValeurTexte(j->JournalEvenements({}, 0), u"/ROOT/JOURNALSUIVANT"_qs, QString()), u"false"_qs);
}

// Adds an attribute to each event and marks its message.
class TDecorateurEssai : public TObjetInterfacable, public IDecorateurJournalEvenement {
 public:
  TDecorateurEssai() : TObjetInterfacable(true) {}
  void CompleterEvenement(const TNoeudDom& evenement) override {
    VerifierDom(evenement.setAttribute(u"poste"_qs, u"P1"_qs));
  }
  // The text is changed in place, so what is saved is the marked message.
  void ModifierMessage(QString& message) override { message = u"[P1] "_qs + message; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDecorateurJournalEvenement>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Returns a small journal whose message repeats the file name and the first descriptor value, so
// the test can tell that both arguments arrived. An empty descriptor gives an empty value instead
// of reading past the array.
class TExtracteurEssai : public TObjetInterfacable, public IExtracteurJournalEvenement {
 public:
  TExtracteurEssai() : TObjetInterfacable(true) {}
  QString ExtraireJournal(const QString& fichierJournal, const TypeTableauChampsDescripteur& descripteur) override {
    return u"<ROOT><EVENTS><EVENT><MESSAGE>%1 %2</MESSAGE></EVENT></EVENTS></ROOT>"_qs.arg(
        QFileInfo(fichierJournal).fileName(), descripteur.empty() ? QString() : descripteur[0].Valeur);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IExtracteurJournalEvenement>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(JournalOperations, DecorateurEtExtracteur) {
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir();
  // Without an extractor the text form is empty and the document form is null.
  EXPECT_EQ(j->GetExtractionJournal({}), QString());
  EXPECT_FALSE(j->ExtractionJournal({}));
  j->DefinirDecorateur(IPtr<IDecorateurJournalEvenement>(Creer<TDecorateurEssai>()).get());
  j->DefinirExtracteur(IPtr<IExtracteurJournalEvenement>(Creer<TExtracteurEssai>()).get());
  j->AjouterEvenement({u"HIST"_qs}, 0, u"m"_qs);
  // A null pointer detaches the decorator: the next event has neither the prefix nor the
  // attribute, while the event already written keeps both.
  j->DefinirDecorateur(nullptr);
  j->AjouterEvenement({u"HIST"_qs}, 0, u"n"_qs);
  const TDocumentDom d = Charger(Courant());
  EXPECT_EQ(Messages(Courant()), (QStringList{u"[P1] m"_qs, u"n"_qs}));
  EXPECT_EQ(Textes(d, u"/ROOT/EVENTS/EVENT/@poste"_qs), (QStringList{u"P1"_qs}));
  TypeTableauChampsDescripteur descripteur(1);
  descripteur[0].Valeur = u"v"_qs;
  // The extractor answers text; the journal parses it into the document that is read here.
  EXPECT_EQ(Messages(j->ExtractionJournal(descripteur)), (QStringList{u"JournalOperations.xml v"_qs}));
}

// Opening reports a journal that cannot be saved, but an addition must not disturb the operation
// being recorded: its failure is swallowed and the event stays in memory.
TEST_F(JournalOperations, LesErreursDeConstructionRemontentCellesDAjoutNon) {
  // The journal's folder is a file: the new journal cannot be saved.
  Ecrire(Dossier(), "x");
  EXPECT_THROW(Ouvrir(), Exception);
  ASSERT_TRUE(QFile::remove(Dossier()));

  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir();
  j->AjouterEvenement({}, 0, u"gardé"_qs);
  // Replaces the folder by a file of the same name while the journal is open, so that its next
  // save fails.
  ASSERT_TRUE(QDir(Dossier()).removeRecursively());
  Ecrire(Dossier(), "x");
  EXPECT_NO_THROW(j->AjouterEvenement({}, 0, u"perdu"_qs));
  ASSERT_TRUE(QFile::remove(Dossier()));
  // Once the folder can be made again, the next addition saves both.
  j->AjouterEvenement({}, 0, u"suivant"_qs);
  // All three messages are there although the folder was deleted in between: each save writes the
  // whole current journal from memory, not just the new event.
  EXPECT_EQ(Messages(Courant()), (QStringList{u"gardé"_qs, u"perdu"_qs, u"suivant"_qs}));
}

// The data folder of the console: the application's current folder.
class TDossiersEssai : public TObjetInterfacable, public IDossierSpecial {
 public:
  explicit TDossiersEssai(QString courant) : TObjetInterfacable(true), FCourant(std::move(courant)) {}
  // The other folder queries answer an empty string, so a journal path built from one of them
  // would not match the expected one.
  QString Dossier(uint8_t, TypeNiveauDossierSpecial, uint8_t, const QString&) override { return QString(); }
  QString DossierApplication(const QString&, uint8_t, TypeNiveauDossierSpecial, uint8_t, const QString&) override {
    return QString();
  }
  QString DossierContexte(IContexteExecution*) override { return QString(); }
  QString DossierCourant() override { return FCourant; }
  bool SetDossierCourant(const QString&) override { return false; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDossierSpecial>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString FCourant;
};

TEST_F(JournalOperations, MessageDOuvertureEtDossierDeLaConsole) {
  TAdminServeurJournalEvenement::TypeParametres p = Parametres();
  p.MessageOuverture = u"démarrage"_qs;
  const IPtr<TAdminServeurJournalEvenement> j = Ouvrir(p);
  // The opening message is saved as an ordinary event of category HIST, without any addition by
  // the test.
  EXPECT_EQ(Textes(Charger(Courant()), u"/ROOT/EVENTS/EVENT[MESSAGE='démarrage']/CATEGORIE"_qs),
            (QStringList{u"HIST"_qs}));

  // The folder ends with a slash, and the expected path must not contain a double one. From this
  // constructor the journal goes below Journaux, and it starts without an opening event.
  const IPtr<IDossierSpecial> dossiers(Creer<TDossiersEssai>(dossier_.path() + u"/donnees/"_qs));
  const IPtr<TAdminServeurJournalEvenement> console(Creer<TAdminServeurJournalEvenement>(dossiers.get()));
  EXPECT_EQ(console->GetNomFichierJournal(),
            dossier_.path() + u"/donnees/Journaux/JournalOperations/JournalOperations.xml"_qs);
  EXPECT_TRUE(QFile::exists(console->GetNomFichierJournal()));
  EXPECT_TRUE(Messages(console->GetNomFichierJournal()).isEmpty());
}

}  // namespace
}  // namespace orvane
