/*
 * Runs an XML settings document against real files: sections and versions, damaged or unusual
 * files, changes made by others, locking between processes, dated copies, names by level and a
 * watch on the file. Constructing the object loads the file, Section changes the document in
 * memory, and Sauver writes it or returns false when it holds back. A corrupt file is moved aside
 * with a note, and the document starts again from an empty root. Changes from outside are
 * recognised by the last-write time, which is why several tests move that time by hand.
 */
#include "application/parametres/persistance_parametres_applicatif.h"

#include "application/identite/dossiers_donnees.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/fichiers.h"
#include "foundation/values/ligne_de_commande.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/verrous_instances.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/information_application_essai.h"
#include "testing/memoire_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// An absent or unreadable file gives an empty array, just as an empty file does; the tests ask
// QFile::exists where the difference matters.
QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed when f goes out of scope, so the bytes are there for whatever opens the path
// next. A failed ASSERT leaves this helper but not the test that called it.
void Ecrire(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(octets);
}

// Counts the calls of the external-change handler.
class TTraitementEssai : public TObjetInterfacable, public ITraitementModifExternePersistanceApplicatif {
 public:
  TTraitementEssai() : TObjetInterfacable(true) {}
  // One entry for each call, so the list gives both their number and their order: false for a
  // change found by a check or by the watch, true for one found while saving.
  void ModificationExterne(IPersistanceParametresApplicatifPartages* p, bool pendantSauvegarde) override {
    appels.push_back(pendantSauvegarde);
    persistance = p;
  }
  std::vector<bool> appels;
  // Kept to be compared with the document under test; it is never dereferenced.
  IPersistanceParametresApplicatifPartages* persistance = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITraitementModifExternePersistanceApplicatif>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class PersistanceParametres : public ::testing::Test {
 protected:
  // The file is loaded during construction. The version given here is the one Sauver writes into
  // the root.
  IPtr<TPersistanceParametresApplicatif> Ouvrir(const QString& chemin) {
    return IPtr<TPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(chemin, nullptr, u"2024.0.3.1"_qs));
  }
  // Moves the file's last-write time, as another writer would.
  static void Vieillir(const QString& chemin, uint64_t secondes) {
    // File times count units of 100 nanoseconds, 10,000,000 to the second, so 5 seconds are
    // 50,000,000 units. The time moves backwards, which still counts as a change because it
    // differs from the one last seen.
    ASSERT_TRUE(plateforme::ModifierDateEcriture(chemin, TFile::LastWriteFileTime(chemin) - secondes * 10'000'000));
  }

  // Declared first because the two paths below are initialised from it, in this order.
  test::TRacinesTemporaires racines_;
  const QString dossier_ = racines_.SousDossier(u"parametres"_qs);
  const QString fichier_ = dossier_ + u"/config.xcfg"_qs;
};

TEST_F(PersistanceParametres, FormatSectionsEtVersions) {
  // The folder sous does not exist yet; the successful save below shows that it gets created.
  auto p = Ouvrir(dossier_ + u"/sous/config.xcfg"_qs);
  EXPECT_FALSE(p->EstCorrompu());
  EXPECT_EQ(p->Racine().nodeName(), u"ROOT"_qs);
  // A document that has never been saved has no version, and this is no error.
  EXPECT_TRUE(p->Version().Numeros.empty());
  // The number is the version stored with the section, and the flag asks whether an existing
  // section is to be replaced.
  TNoeudDom courrier = p->Section(u"Courrier"_qs, 2, false);
  TXMLUtils::AjouterNoeudTexte(courrier, u"Hote"_qs, u"smtp.exemple.fr"_qs);
  p->Section(u"Sans"_qs, 0, false);
  ASSERT_TRUE(p->Sauver());
  const QString texte = QString::fromUtf8(Lire(p->NomFichier()));
  EXPECT_TRUE(texte.contains(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"<ROOT VERSION=\"2024.0.3.1\">"_qs)) << texte.toStdString();

  // A second object, so what is checked from here on comes from the file and not from memory.
  auto relu = Ouvrir(p->NomFichier());
  EXPECT_EQ(relu->Version(), (TypeVersion{2024, 0, 3, 1}));
  struct Cas {
    const char16_t* chemin;
    bool trouve;
    int32_t version;
  };
  // The version is 1 where none was recorded: for a section created with 0, for a plain node
  // inside a section, and even for a section that is not found.
  const std::vector<Cas> cas = {
      {u"Courrier", true, 2}, {u"Sans", true, 1}, {u"Courrier/Hote", true, 1}, {u"Absente", false, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.chemin).toStdString());
    TNoeudDom noeud;
    // These two start at values no row expects, so TrouverSection must write both, also when it
    // finds nothing.
    bool partage = true;
    int32_t version = 0;
    EXPECT_EQ(relu->TrouverSection(QString::fromUtf16(c.chemin), noeud, partage, version), c.trouve);
    EXPECT_EQ(static_cast<bool>(noeud), c.trouve);
    EXPECT_FALSE(partage);
    EXPECT_EQ(version, c.version);
  }
  // Replace gives a new, empty section; otherwise the same one.
  EXPECT_EQ(relu->Section(u"Courrier"_qs, 0, false).childNodes().length(), 1);
  EXPECT_EQ(relu->Section(u"Courrier"_qs, 3, true).childNodes().length(), 0);
  // Replacing removes the old section; without that, two would now bear the same name.
  EXPECT_EQ(SelectionnerNoeuds(relu->Racine(), u"Courrier"_qs).length(), 1);

  // A malformed version is only noticed when it is asked for: setting the attribute raises
  // nothing.
  TXMLUtils::AffecterAttribut(relu->Racine(), u"VERSION"_qs, u"1.x"_qs);
  EXPECT_THROW(relu->Version(), EConvertError);
}

TEST_F(PersistanceParametres, FichiersEndommagesOuIllisibles) {
  struct Cas {
    const char* nom;
    QByteArray contenu;
    bool lisible;
    bool corrompu;
    const char16_t* message;  // in the note beside the corrupt copy
  };
  // The root's name is compared without regard to case, so root is accepted, while CONFIG is
  // well-formed XML and still corrupt. The last row has valid content that cannot be read for the
  // moment, which must not be taken for corruption.
  const std::vector<Cas> cas = {
      {"racine en minuscules", "<root VERSION=\"1\"><A/></root>", true, false, nullptr},
      {"autre racine", "<CONFIG/>", true, true, u"root invalide"},
      {"tronque", "<ROOT><A>", true, true, u"Erreur lecture fichier XML"},
      {"vide", "", true, true, u"Erreur lecture fichier XML"},
      {"pas du XML", "\x01\x02garbage", true, true, u"Erreur lecture fichier XML"},
      {"illisible", "<ROOT><A/></ROOT>", false, false, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Clears what the previous case left under this name.
    QFile::remove(fichier_);
    Ecrire(fichier_, c.contenu);
    // An earlier corrupt copy, replaced by a new corruption.
    Ecrire(dossier_ + u"/config.corrompu.xcfg"_qs, "ancienne");
    // A writer holding the file keeps it from being read.
    int ecrivain = -1;
    if (!c.lisible) {
      // The handle stays open until the middle of the checks, so both the loading and the first
      // save meet a file that is in use.
      ASSERT_TRUE(plateforme::OuvrirFichierEcritureExclusive(fichier_, false, ecrivain));
    }
    auto p = Ouvrir(fichier_);
    const QString corrompu = dossier_ + u"/config.corrompu.xcfg"_qs;
    // True in every case, since it reports that a copy exists, and one was planted above, not that
    // this loading failed.
    EXPECT_TRUE(p->EstCorrompu()) << "a corrupt copy is there";
    if (c.corrompu) {
      // The corrupt file is moved and not copied: its name is free, and the copy holds the same
      // bytes, in place of the old ones.
      EXPECT_FALSE(QFile::exists(fichier_));
      EXPECT_EQ(Lire(corrompu), c.contenu);
      EXPECT_TRUE(QString::fromUtf8(Lire(corrompu + u".txt"_qs)).contains(QString::fromUtf16(c.message)));
      EXPECT_EQ(p->Racine().nodeName(), u"ROOT"_qs);
      EXPECT_EQ(p->Racine().childNodes().length(), 0);
    } else {
      EXPECT_TRUE(QFile::exists(fichier_));
      EXPECT_EQ(Lire(corrompu), QByteArray("ancienne"));
    }
    if (!c.lisible) {
      // Left in place, and never saved over until it loads.
      p->Section(u"Nouvelle"_qs, 1, false);
      EXPECT_FALSE(p->Sauver());
      // From here on the file can be read again. Comparing it first shows that the refused save
      // left it untouched.
      plateforme::FermerHandle(ecrivain);
      EXPECT_EQ(Lire(fichier_), c.contenu);
      p->Charger();
      // Loading replaces the document in memory: the one child is the A of the file, and the
      // section added meanwhile is gone. Saving is allowed again after this.
      EXPECT_EQ(p->Racine().childNodes().length(), 1);
      EXPECT_TRUE(p->Sauver());
    } else if (!c.corrompu) {
      EXPECT_EQ(p->Racine().childNodes().length(), 1);
    }
    p->EffacerCorrompu();
    EXPECT_FALSE(p->EstCorrompu());
    EXPECT_FALSE(QFile::exists(corrompu));
    // Removed so that the next case cannot find the note of this one.
    QFile::remove(corrompu + u".txt"_qs);
  }
}

TEST_F(PersistanceParametres, FichiersQuiNeSontPasDesParametres) {
  // A FIFO, a link (to a device or to a file), a sparse giant at the
  // settings' name: never blocking, never read through a link, never read
  // whole. What is not a file of the program's is left where it is and
  // never saved over; what is too large for settings is set aside.
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
    // Tells a regular file that is too large, which is moved aside like a corrupt one, from an
    // entry of another type, which stays in place.
    bool misDeCote;
  };
  const QString cible = dossier_ + u"/cible.xcfg"_qs;
  const std::vector<Cas> cas = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(fichier_).constData(), 0600), 0); }, false},
      {"lien vers /dev/zero", [&] { ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, fichier_)); }, false},
      {"lien vers un fichier",
       [&] {
         // The target is a valid settings file on purpose: if the link were followed, the document
         // would have a child and the check on its emptiness would fail.
         Ecrire(cible, "<ROOT><Autre/></ROOT>");
         ASSERT_TRUE(QFile::link(cible, fichier_));
       },
       false},
      {"creux de 1 Gio",
       [&] {
         QFile f(fichier_);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         // Extends the file without writing any content, so the case needs neither the time nor
         // the space of a real gigabyte.
         ASSERT_TRUE(f.resize(qint64{1} << 30));
       },
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.preparer();
    IPtr<TPersistanceParametresApplicatif> p;
    // The construction is what gets measured, because it does the loading.
    const int64_t pic = test::PicMemoire([&] { p = Ouvrir(fichier_); });
    if (test::MesureMemoireDisponible()) {
      EXPECT_LT(pic, int64_t{8} << 20);
    }
    EXPECT_EQ(p->Racine().childNodes().length(), 0);
    const QString corrompu = dossier_ + u"/config.corrompu.xcfg"_qs;
    EXPECT_EQ(p->EstCorrompu(), c.misDeCote);
    if (c.misDeCote) {
      EXPECT_FALSE(QFile::exists(fichier_));
      // The size is compared and not the content, which would mean loading the whole gigabyte
      // here.
      EXPECT_EQ(QFileInfo(corrompu).size(), qint64{1} << 30);
      EXPECT_TRUE(QString::fromUtf8(Lire(corrompu + u".txt"_qs)).contains(u"Erreur lecture fichier XML"_qs));
      p->EffacerCorrompu();
      QFile::remove(corrompu + u".txt"_qs);
    } else {
      p->Section(u"Nouvelle"_qs, 1, false);
      // Refused although the section is a real change: the entry found at this name was not
      // loaded, so it must not be overwritten.
      EXPECT_FALSE(p->Sauver());
      // The link is asked about first, since exists would answer for its target.
      EXPECT_TRUE(QFileInfo(fichier_).isSymLink() || QFileInfo(fichier_).exists());
      QFile::remove(fichier_);
    }
  }
  // Checked once all the cases are over: neither the loading nor the attempted save has gone
  // through the link.
  EXPECT_EQ(Lire(cible), QByteArray("<ROOT><Autre/></ROOT>"));
}

TEST_F(PersistanceParametres, RapportDeCorruptionJamaisEcritAuTraversDUnLien) {
  // A link planted at the report's name: replaced by the report, its
  // target left as it was.
  const QString victime = racines_.SousDossier(u"ailleurs"_qs) + u"/victime"_qs;
  Ecrire(victime, "intact");
  const QString rapport = dossier_ + u"/config.corrompu.xcfg.txt"_qs;
  ASSERT_TRUE(QFile::link(victime, rapport));
  // A truncated document, so that the report is written as soon as the file is opened; no save is
  // involved.
  Ecrire(fichier_, "<ROOT><A>");
  auto p = Ouvrir(fichier_);
  EXPECT_TRUE(p->EstCorrompu());
  EXPECT_EQ(Lire(victime), QByteArray("intact"));
  EXPECT_FALSE(QFileInfo(rapport).isSymLink());
  EXPECT_TRUE(QString::fromUtf8(Lire(rapport)).contains(u"Erreur lecture fichier XML"_qs));
}

TEST_F(PersistanceParametres, ModificationExterneEtSauvegardeRetenue) {
  auto p = Ouvrir(fichier_);
  // Saving first gives p a last-write time of its own to compare with later.
  ASSERT_TRUE(p->Sauver());
  IPtr<TTraitementEssai> traitement = Creer<TTraitementEssai>();
  p->SetTraitementModification(traitement.get());

  p->VerifierModificationExterne();
  EXPECT_TRUE(traitement->appels.empty()) << "nothing changed";
  // Another process rewrote the file.
  auto autre = Ouvrir(fichier_);
  autre->Section(u"DeLAutre"_qs, 1, false);
  ASSERT_TRUE(autre->Sauver());
  // Two saves in quick succession could bear the same time. Moving it by 5 seconds makes the
  // change certain to be seen.
  Vieillir(fichier_, 5);
  p->VerifierModificationExterne();
  ASSERT_EQ(traitement->appels, std::vector<bool>{false});
  EXPECT_EQ(traitement->persistance, static_cast<IPersistanceParametresApplicatifPartages*>(p.get()));
  // The time found by the previous check has become the new reference, so nothing differs any
  // more.
  p->VerifierModificationExterne();
  EXPECT_EQ(traitement->appels.size(), 1u) << "told once per change";

  Vieillir(fichier_, 5);
  p->Section(u"DeMoi"_qs, 1, false);
  // Saving looks for an outside change before it writes. It finds one, tells the handler with true
  // and leaves the file alone. The list of calls has gone from {false} to {false, true}, and the
  // second attempt writes because this change is now known.
  EXPECT_FALSE(p->Sauver());
  EXPECT_EQ(traitement->appels, (std::vector<bool>{false, true}));
  EXPECT_TRUE(QString::fromUtf8(Lire(fichier_)).contains(u"DeLAutre"_qs)) << "the other's content stays";
  EXPECT_TRUE(p->Sauver()) << "the next save writes";
  EXPECT_TRUE(QString::fromUtf8(Lire(fichier_)).contains(u"DeMoi"_qs));
  EXPECT_EQ(traitement->appels.size(), 2u);
}

TEST_F(PersistanceParametres, UnProcessusEnfantAttendLeVerrou) {
  auto p = Ouvrir(fichier_);
  ASSERT_TRUE(p->Sauver());
  // Takes the very lock that a save needs, under the name derived from the file's path. It is held
  // by this process, so the child has to wait.
  const int verrou = plateforme::PrendreVerrouNommeEnAttendant(TPersistanceParametresApplicatif::NomVerrou(fichier_));
  ASSERT_GE(verrou, 0);
  plateforme::TypeLancement l;
  l.programme = test::ProgrammeAuxiliaire().toStdString();
  // By convention the first argument is the program itself. The last one is the section that the
  // child adds and that is looked for at the end.
  l.arguments = {l.programme, "-parametres", fichier_.toStdString(), "DeLEnfant"};
  int processus = -1;
  ASSERT_TRUE(plateforme::LancerProgramme(l, &processus));
  // Held here: the child waits and writes nothing.
  EXPECT_EQ(plateforme::AttendreProcessus(processus, 500), 0);
  EXPECT_FALSE(QString::fromUtf8(Lire(fichier_)).contains(u"DeLEnfant"_qs));
  plateforme::LibererVerrouNomme(verrou);
  // The 20 seconds are an upper limit and not a delay: the wait ends as soon as the child does.
  ASSERT_EQ(plateforme::AttendreProcessus(processus, 20'000), 1);
  bool termine = false;
  // Differs from the 0 expected below, so the code must really have been read.
  uint32_t code = 99;
  ASSERT_TRUE(plateforme::LireCodeSortieProcessus(processus, termine, code));
  // Comes after the exit code has been read, as collecting the process gives up its final state;
  // the handle is closed last.
  plateforme::RecolterProcessus(processus);
  plateforme::FermerHandle(processus);
  EXPECT_EQ(code, 0u);
  auto relu = Ouvrir(fichier_);
  TNoeudDom noeud;
  bool partage = false;
  int32_t version = 0;
  EXPECT_TRUE(relu->TrouverSection(u"DeLEnfant"_qs, noeud, partage, version));
  // The version is the child's own, which confirms that the file was last written by the other
  // process.
  EXPECT_EQ(relu->Version(), (TypeVersion{9, 9}));
  // The same lock whatever the letter case of the path.
  EXPECT_EQ(TPersistanceParametresApplicatif::NomVerrou(u"/Data/Config.xcfg"_qs),
            TPersistanceParametresApplicatif::NomVerrou(u"/data/config.xcfg"_qs));
  EXPECT_TRUE(TPersistanceParametresApplicatif::NomVerrou(fichier_).startsWith(u"Global\\"_qs));
  EXPECT_EQ(TPersistanceParametresApplicatif::NomVerrou(fichier_).size(), 7 + 32);
}

TEST_F(PersistanceParametres, DeuxCopiesDansLaMemeMinute) {
  auto p = Ouvrir(fichier_);
  p->Section(u"Premiere"_qs, 1, false);
  ASSERT_TRUE(p->Sauver());
  QDateTime heure(QDate(2024, 9, 1), QTime(14, 5, 10));
  // The variable is captured by reference, so assigning to heure later moves the document's clock.
  p->SetHorloge([&heure] { return heure; });
  // The copy's name stops at the minute, and that is what makes two resets collide.
  const QString copie = dossier_ + u"/config_2024_09_01_14_05.xcfg"_qs;
  p->Reinitialiser(true);
  EXPECT_TRUE(Lire(copie).contains("Premiere"));
  EXPECT_FALSE(Lire(fichier_).contains("Premiere")) << "started anew";

  p->Section(u"Seconde"_qs, 1, false);
  ASSERT_TRUE(p->Sauver());
  // From 14:05:10 to 14:05:40, still the same minute and therefore the same name.
  heure = heure.addSecs(30);
  p->Reinitialiser(true);
  EXPECT_TRUE(Lire(copie).contains("Premiere")) << "the first copy stays";
  EXPECT_FALSE(Lire(fichier_).contains("Seconde")) << "an existing copy is no failure";

  // A copy that cannot be made (its name too long) stops the reset.
  const QString nomLong = dossier_ + u'/' + QString(240, u'x') + u".xcfg"_qs;
  Ecrire(nomLong, "<ROOT><Troisieme/></ROOT>");
  auto long_ = Ouvrir(nomLong);
  long_->SetHorloge([&heure] { return heure; });
  long_->Reinitialiser(true);
  // Without a copy the reset would lose the settings, so it stops with both the document and the
  // file as they were.
  EXPECT_TRUE(NoeudExiste(long_->Racine(), u"Troisieme"_qs)) << "the document was not started anew";
  EXPECT_TRUE(Lire(long_->NomFichier()).contains("Troisieme"));
}

TEST_F(PersistanceParametres, FichierDuProgrammeEtListeParNiveau) {
  IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"VELMO"_qs, TypeVersion{2024, 0, 1});
  IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(identite.get(), nullptr, nullptr);
  struct Cas {
    QStringList parametres;
    const char16_t* nom;
  };
  // The suffix is the argument after the switch. One that holds a path separator is ignored, so it
  // cannot lead the file into another folder, and so is a switch with nothing after it.
  const std::vector<Cas> cas = {
      {{}, u"console.xcfg"},
      {{u"-ForcerSuffixeXFCGApp"_qs, u"test"_qs}, u"console_test.xcfg"},
      {{u"-ForcerSuffixeXFCGApp"_qs, u"../x"_qs}, u"console.xcfg"},
      {{u"-ForcerSuffixeXFCGApp"_qs, u"a/b"_qs}, u"console.xcfg"},
      {{u"-ForcerSuffixeXFCGApp"_qs}, u"console.xcfg"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.nom).toStdString());
    QStringList parametres = c.parametres;
    // The first parameter is the program's path; console.bin without its extension gives the
    // file's base name.
    parametres.prepend(u"/opt/orvane/console.bin"_qs);
    TLigneDeCommande::RemplacerParametres(parametres);
    // The constructor reads the command line, so the replacement has to be in place here and can
    // be dropped right after.
    IPtr<TPersistanceParametresApplicatif> p = Creer<TPersistanceParametresApplicatif>(dossiers.get(), nullptr);
    TLigneDeCommande::RemplacerParametres(std::nullopt);
    EXPECT_EQ(p->NomFichier(), dossiers->DossierCourant() + QString::fromUtf16(c.nom));
    EXPECT_EQ(p->Niveau(), NDS_Application);
  }
  IPtr<TPersistanceParametresApplicatif> versionnee =
      Creer<TPersistanceParametresApplicatif>(dossiers.get(), NDS_AppliVersionnee, QString(), nullptr);
  // At this level the file has a fixed name, config.xcfg, and the folder tells the versions apart.
  EXPECT_EQ(versionnee->NomFichier(), dossiers->Dossier(0, NDS_AppliVersionnee, 2, QString()) + u"config.xcfg"_qs);
  IPtr<TPersistanceParametresApplicatif> application = Creer<TPersistanceParametresApplicatif>(dossiers.get(), nullptr);

  IPtr<IListePersistanceParametresApplicatif> liste = Creer<TListePersistanceParametresApplicatif>();
  liste->Ajouter(versionnee.get());
  liste->Ajouter(application.get());
  // Each document is found again by its level. Both sides are brought to the same interface type
  // so that the pointers can be compared.
  EXPECT_EQ(liste->Get(NDS_AppliVersionnee).get(), static_cast<IPersistanceParametresApplicatif*>(versionnee.get()));
  // A level with no document gives an empty pointer and not an exception.
  EXPECT_FALSE(liste->Get(NDS_Societe));
  // A document opened by a bare path is refused by the list.
  EXPECT_THROW(liste->Ajouter(Ouvrir(fichier_).get()), EListError);
}

TEST_F(PersistanceParametres, SurveillanceDuFichier) {
  auto p = Ouvrir(fichier_);
  ASSERT_TRUE(p->Sauver());
  IPtr<TTraitementEssai> traitement = Creer<TTraitementEssai>();
  p->SetTraitementModification(traitement.get());
  p->SetSurveillance(true);
  EXPECT_TRUE(p->SurveillanceActive());
  auto autre = Ouvrir(fichier_);
  autre->Section(u"DeLAutre"_qs, 1, false);
  ASSERT_TRUE(autre->Sauver());
  Vieillir(fichier_, 5);
  // The watch is set up by its thread: a change made before that sends no
  // event, so the file is aged again now and then until one is seen.
  int tours = 0;
  // The notice depends on another thread, so the condition is tried again and again within a time
  // limit instead of once.
  EXPECT_TRUE(test::AttendreQue([&] {
    // Idle services are run on each turn, as this test has no main loop to do it.
    TServicesApplication::Invoquer(dsiIdle);
    // Every 25th turn without a call moves the time by one more second, which makes a fresh event.
    if (traitement->appels.empty() && ++tours % 25 == 0) Vieillir(fichier_, 1);
    return !traitement->appels.empty();
  }));
  ASSERT_FALSE(traitement->appels.empty());
  // Repeated ageing can cause more than one call, so their number is left open; what counts is
  // that none of them came from a save.
  for (const bool interne : traitement->appels) EXPECT_FALSE(interne);
  p->SetSurveillance(false);
  EXPECT_FALSE(p->SurveillanceActive());
}

}  // namespace
}  // namespace orvane
