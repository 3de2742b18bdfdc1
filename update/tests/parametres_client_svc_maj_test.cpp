/*
 * Tests how the update service's client settings are first stored and read back, how a program
 * started from a local copy of a share recovers its original command line, and how both feed the
 * identity block and options given to the service. The settings tests work through a real XML
 * file: a test writes an element or leaves the file missing, runs the initialisation, then reads
 * the attributes back. The launch object decides whether the share's folder is checked and which
 * executable is reported. The remaining tests are table-driven or compare single values.
 */
#include "update/parametres_client_svc_maj.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/values/ligne_de_commande.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane {
namespace {

// The console's identity as the update service sees it.
class TIdentiteConsole : public test::TInformationApplicationTemoin {
 public:
  // The kind set here is what yields the component "adminserveur" in the identity block, and
  // BELGIQUE yields the country "BE".
  TIdentiteConsole() : TInformationApplicationTemoin(u"Console"_qs, TypeVersion{2024, 3, 1, 7}, BELGIQUE) {
    SetGenre(GAI_AdminServeurDonnees);
  }
  TypeProduitOrvane Produit() override { return POV_VELMO; }
  // Echoes both arguments in the text, so a test can see which values the identity builder passed:
  // "n4 o2" means it called with 4 and 2.
  QString TexteVersion(int32_t nombre, uint32_t options) override {
    return u"Velmo Admin "_qs + Version().EnChaine(u"."_qs) + u" n"_qs + QString::number(nombre) + u" o"_qs +
           QString::number(options);
  }
};

// A settings file in a temporary folder.
class ParamClientSvcMajTest : public ::testing::Test {
 protected:
  // Each call builds a new persistence object on the same path, so a value read back has gone
  // through the file and not through an object left in memory. In a call such as
  // f(Fichier().get(), ...) the temporary pointer keeps the object alive until the whole
  // expression ends.
  IPtr<IPersistanceParametresApplicatif> Fichier() {
    return IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(chemin, nullptr, u"2024.3"_qs));
  }
  // The element's attributes as written in the file, "name=value" joined by spaces.
  QString Attributs() {
    const IPtr<IPersistanceParametresApplicatif> relu = Fichier();
    TNoeudDom element;
    // A missing element gives a word of its own, so it cannot be confused with an element whose
    // attributes are empty.
    if (!relu->Racine().selectSingleNode(u"TypeParamClientSvcMajV1"_qs, element)) return u"absent"_qs;
    QStringList a;
    // The fixed list sets the order of the result, whatever order the file has.
    for (const char16_t* n : {u"MajAutomatique", u"MajHeureFixe", u"MajDerniereVersion", u"HeureMaj", u"MajDemarrage"})
      a << QString::fromUtf16(n) + u'=' + element.getAttribute(QString::fromUtf16(n));
    return a.join(u' ');
  }
  // Opening with WriteOnly truncates, so the file holds this one element and nothing from an
  // earlier step. The QFile destructor closes it, which flushes the text before the next Fichier()
  // reads it. The assertion leaves only this helper, not the calling test.
  void Ecrire(const QString& element) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2024.3\">"_qs + element + u"</ROOT>"_qs).toUtf8());
  }

  test::TRacinesTemporaires racines;
  // Members are initialised in declaration order, so racines has to stay above chemin, which uses
  // it.
  QString chemin = racines.SousDossier(u"donnees"_qs) + u"/config.xcfg"_qs;
};

TEST_F(ParamClientSvcMajTest, AFirstStartStoresTheDefaultsAndAStoredElementIsReadBack) {
  // Without -CopieLocale this is an ordinary launch, so the defaults are stored unchanged.
  const TLancementADistance local(QStringList{u"/opt/AdminServeur"_qs});
  TypeParamClientSvcMaj p = ParamClientSvcMajInitial(Fichier().get(), ParamClientSvcMajConsole(), local);
  EXPECT_EQ(p, ParamClientSvcMajConsole());
  // Booleans are written as -1 for true and 0 for false.
  EXPECT_EQ(Attributs(), u"MajAutomatique=-1 MajHeureFixe=0 MajDerniereVersion=0 HeureMaj=0 MajDemarrage=-1"_qs);

  // A stored element wins over the defaults and is not rewritten.
  Ecrire(
      u"<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"True\" MajDerniereVersion=\"-1\" "
      "HeureMaj=\"150\" MajDemarrage=\"false\"/>"_qs);
  p = ParamClientSvcMajInitial(Fichier().get(), ParamClientSvcMajConsole(), local);
  EXPECT_FALSE(p.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique));
  EXPECT_TRUE(p.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajHeureFixe));
  EXPECT_TRUE(p.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion));
  EXPECT_EQ(p.HeureMaj, 150);
  EXPECT_FALSE(p.MajDemarrage);
  // The spellings "True" and "false" are still in the file. Saving the element again would have
  // turned them into -1 and 0, so this shows that nothing was written.
  EXPECT_EQ(Attributs(),
            u"MajAutomatique=0 MajHeureFixe=True MajDerniereVersion=-1 HeureMaj=150 MajDemarrage=false"_qs);
}

// An attribute that does not convert keeps its default; the element is rewritten whole.
TEST_F(ParamClientSvcMajTest, AnAttributeThatDoesNotConvertKeepsItsDefault) {
  struct Cas {
    const char* nom;
    QString element;
    QString attendu;
  };
  // "3h" gives the default hour 0, not 3. "oui" gives -1, the default of MajAutomatique, while the
  // hour 60 beside it is kept. A missing MajDemarrage is added with its default, -1.
  const std::vector<Cas> cas = {
      {"heure illisible",
       u"MajAutomatique=\"-1\" MajHeureFixe=\"-1\" MajDerniereVersion=\"0\" HeureMaj=\"3h\" MajDemarrage=\"0\""_qs,
       u"MajAutomatique=-1 MajHeureFixe=-1 MajDerniereVersion=0 HeureMaj=0 MajDemarrage=0"_qs},
      {"booleen illisible",
       u"MajAutomatique=\"oui\" MajHeureFixe=\"-1\" MajDerniereVersion=\"0\" HeureMaj=\"60\" MajDemarrage=\"0\""_qs,
       u"MajAutomatique=-1 MajHeureFixe=-1 MajDerniereVersion=0 HeureMaj=60 MajDemarrage=0"_qs},
      {"attribut absent", u"MajAutomatique=\"0\" MajHeureFixe=\"0\" MajDerniereVersion=\"0\" HeureMaj=\"60\""_qs,
       u"MajAutomatique=0 MajHeureFixe=0 MajDerniereVersion=0 HeureMaj=60 MajDemarrage=-1"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrire(u"<TypeParamClientSvcMajV1 "_qs + c.element + u"/>"_qs);
    ParamClientSvcMajInitial(Fichier().get(), ParamClientSvcMajConsole(), TLancementADistance(QStringList{u"x"_qs}));
    EXPECT_EQ(Attributs(), c.attendu);
  }
}

// A first start from a local copy: the share's folder decides.
TEST_F(ParamClientSvcMajTest, AFirstStartFromAShareTheUserCannotWriteSwitchesTheAutomaticUpdateOff) {
  const TLancementADistance copie(QStringList{u"/tmp/copie/AdminServeur"_qs, u"-CopieLocale"_qs, u"-ExeOriginal"_qs,
                                              u"/mnt/partage/AdminServeur"_qs});
  QString dossierDemande;
  // Stands in for the write check: it records the folder it was asked about and answers that it is
  // not writable.
  const auto refuse = [&](const QString& d) {
    dossierDemande = d;
    return false;
  };
  TypeParamClientSvcMaj p = ParamClientSvcMajInitial(Fichier().get(), ParamClientSvcMajConsole(), copie, refuse);
  // The folder is the original executable's path up to and including the last slash.
  EXPECT_EQ(dossierDemande, u"/mnt/partage/"_qs);
  EXPECT_FALSE(p.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique));
  EXPECT_FALSE(p.MajDemarrage);
  EXPECT_EQ(Attributs(), u"MajAutomatique=0 MajHeureFixe=0 MajDerniereVersion=0 HeureMaj=0 MajDemarrage=0"_qs);

  // The check runs only at the first start.
  dossierDemande.clear();
  ParamClientSvcMajInitial(Fichier().get(), ParamClientSvcMajConsole(), copie, refuse);
  // The first call stored the element, so the second one reads it. Had refuse run again, it would
  // have set the folder once more.
  EXPECT_TRUE(dossierDemande.isEmpty());
}

// The real check, from an ordinary account (a child process drops to it when the test runs as root).
TEST_F(ParamClientSvcMajTest, TheRealWriteCheckOfAnOrdinaryAccount) {
  const QString partage = racines.SousDossier(u"partage"_qs);
  // Read and enter for everyone, write for nobody, so the child can reach the folder but not write
  // in it.
  ASSERT_TRUE(QFile::setPermissions(partage, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                                 QFile::ReadGroup | QFile::ExeGroup));
  const TLancementADistance copie(
      QStringList{u"x"_qs, u"-CopieLocale"_qs, u"-ExeOriginal"_qs, partage + u"/AdminServeur"_qs});
  // Giving up root cannot be undone within a process, so the check runs in a child and the test
  // program keeps its account.
  const pid_t fils = fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    // Root ignores permission bits, so it has to be dropped. The user goes last, because after
    // setuid the process may no longer change its groups. Exit code 2 tells a failed drop from a
    // failed check.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // With no predicate passed, the built-in check runs; with no settings file, only the returned
    // value can be examined.
    const TypeParamClientSvcMaj p = ParamClientSvcMajInitial(nullptr, ParamClientSvcMajConsole(), copie);
    // _exit skips the exit handlers and the fixture's destructors, which belong to the parent.
    _exit(!p.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique) && !p.MajDemarrage ? 0 : 1);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(fils, &statut, 0), fils);
  // The exit code has a meaning only if the child ended normally and not by a signal.
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  // Done after waitpid, since restoring write access earlier could change what the child finds.
  QFile::setPermissions(partage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(LancementADistance, TheOriginalCommandLineLeavesTheCopySwitchesOutAndKeepsArgumentsWhole) {
  struct Cas {
    const char* nom;
    QStringList parametres;
    bool copie;
    QString exe;
    QString ligne;
  };
  // The first parameter is the running program and is replaced by the original path. The copy
  // switches and /Contexte are dropped along with their values. An empty path becomes a pair of
  // quotes, arguments with blanks are quoted, an inner quote is removed (a"b gives "ab"), and a
  // space follows each item, the last included.
  const std::vector<Cas> cas = {
      {"copie locale",
       {u"c"_qs, u"-CopieLocale"_qs, u"-ExeOriginal"_qs, u"/mnt/p/AdminServeur"_qs, u"/Contexte"_qs, u"ctx"_qs,
        u"-AdminDistance"_qs},
       true,
       u"/mnt/p/AdminServeur"_qs,
       u"/mnt/p/AdminServeur -AdminDistance "_qs},
      {"lancement ordinaire", {u"c"_qs, u"-traces"_qs}, false, QString(), u"\"\" -traces "_qs},
      {"arguments avec blancs",
       {u"c"_qs, u"-CopieLocale"_qs, u"-ExeOriginal"_qs, u"/mnt/mon partage/A"_qs, u"un deux"_qs, u"a\"b"_qs},
       true,
       u"/mnt/mon partage/A"_qs,
       u"\"/mnt/mon partage/A\" \"un deux\" \"ab\" "_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TLancementADistance l(c.parametres);
    EXPECT_EQ(l.EstInitialementLanceSurDisqueDistant(), c.copie);
    EXPECT_EQ(l.ExeOriginalDistant(), c.exe);
    EXPECT_EQ(l.LigneDeCommandeOriginale(), c.ligne);
  }
  // The service table's splitting gives the arguments back whole.
  QStringList arguments;
  // Uses the third case by index, so the order of the table matters here.
  ASSERT_TRUE(TServiceControlManager::DecouperParametres(cas[2].ligne, arguments));
  EXPECT_EQ(arguments, (QStringList{u"/mnt/mon partage/A"_qs, u"un deux"_qs, u"ab"_qs}));
}

TEST(LancementADistance, TheSingletonReadsTheProgramsCommandLine) {
  TLigneDeCommande::RemplacerParametres(
      QStringList{u"/tmp/c"_qs, u"-CopieLocale"_qs, u"-ExeOriginal"_qs, u"/mnt/p/A"_qs, u"-maj"_qs});
  // Comes after the replacement, so that the next read builds the singleton from the new
  // parameters.
  TSingletonLancementADistance::Finaliser();
  EXPECT_TRUE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), u"/mnt/p/A"_qs);
  EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(), u"/mnt/p/A -maj "_qs);
  // Withdraws the replacement and finalises again, so later tests do not read this command line
  // through the singleton.
  TLigneDeCommande::RemplacerParametres(std::nullopt);
  TSingletonLancementADistance::Finaliser();
}

TEST(IdentiteSvcMaj, TheConsolesBlockAndItsProductIdentifiers) {
  const IPtr<TIdentiteConsole> identite(Creer<TIdentiteConsole>());
  const TypeProcessusSvcMaj processus{4242, u"/opt/orvane/AdminServeur"_qs, u"/opt/orvane/AdminServeur -x"_qs,
                                      u"/home/u"_qs};
  TypeIdentiteSvcMaj id =
      ConstruireIdentiteSvcMaj(identite.get(), TLancementADistance(QStringList{u"x"_qs}), processus);
  EXPECT_EQ(id.Info.IdProcessus, 4242u);
  EXPECT_EQ(id.Info.NomProduit, u"VELMO_win64"_qs);
  EXPECT_EQ(id.Info.NomComposant, u"adminserveur"_qs);
  EXPECT_EQ(id.Info.PaysDistrib, u"BE"_qs);
  EXPECT_EQ(id.Info.NomCommercial, u"Velmo Admin 2024.3.1.7 n4 o2"_qs);
  EXPECT_EQ(id.Info.NomExecutable, processus.Executable);
  EXPECT_EQ(id.Info.LigneDeCommande, processus.LigneDeCommande);
  EXPECT_EQ(id.Info.CheminDemarrage, u"/home/u"_qs);
  EXPECT_TRUE(id.Info.NomServiceNT.isEmpty());
  // The block holds the version as bytes, so it is converted back before comparing.
  EXPECT_EQ(VersionDepuisOctetsSvcMaj(id.Info.Version), (TypeVersion{2024, 3, 1, 7}));
  EXPECT_EQ(id.IdsProduit,
            (TypeIdsProduitSvcMaj{u"VELMO"_qs, u"VELMO_win64"_qs, u"VELMO_osx32"_qs, u"VELMO_osx64"_qs}));
  EXPECT_EQ(id.MeilleurIdProduit, u"VELMO_win64"_qs);

  // From a local copy: the share's executable and the first launch's command line.
  const TLancementADistance copie(
      QStringList{u"c"_qs, u"-CopieLocale"_qs, u"-ExeOriginal"_qs, u"/mnt/p/../q/AdminServeur"_qs, u"-y"_qs});
  id = ConstruireIdentiteSvcMaj(identite.get(), copie, processus);
  // The executable's path is normalised, /mnt/p/../q becoming /mnt/q, while the command line below
  // keeps the path as it was given.
  EXPECT_EQ(id.Info.NomExecutable, u"/mnt/q/AdminServeur"_qs);
  EXPECT_EQ(id.Info.LigneDeCommande, u"/mnt/p/../q/AdminServeur -y "_qs);
}

// The effective options: none and hour 0 without the automatic update.
TEST(IdentiteSvcMaj, TheEffectiveOptionsFollowTheAutomaticUpdate) {
  using O = TypeOptionSvcMaj;
  struct Cas {
    const char* nom;
    TypeParamClientSvcMaj param;
    TypeOptionsSvcMaj options;
    int32_t heure;
    bool change;
  };
  // Shared by all the cases on purpose: the returned flag compares with what the previous case
  // left, so their order matters. The second case differs only in its last flag, which does not
  // count as a change. The fourth has other parameters than the third, but both reduce to no
  // options and hour 0, so it returns false.
  TypeInfoMajSvcMaj info;
  const std::vector<Cas> cas = {
      {"automatique a heure fixe",
       {{O::osmMajAutomatique, O::osmMajHeureFixe}, 120, true},
       {O::osmMajAutomatique, O::osmMajHeureFixe},
       120,
       true},
      {"meme chose",
       {{O::osmMajAutomatique, O::osmMajHeureFixe}, 120, false},
       {O::osmMajAutomatique, O::osmMajHeureFixe},
       120,
       false},
      {"sans automatique", {{O::osmMajHeureFixe, O::osmDerniereVersion}, 300, true}, {}, 0, true},
      {"toujours sans", {{O::osmDerniereVersion}, 60, true}, {}, 0, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(RafraichirOptionsInfoMaj(info, c.param), c.change);
    EXPECT_EQ(info.OptionsMaj, c.options);
    EXPECT_EQ(info.HeureMaj, c.heure);
  }
}

TEST(IdentiteSvcMaj, CodesOfTheServicesVocabulary) {
  // QString() compares equal to any empty string, so this checks for empty text and does not tell
  // null from empty.
  EXPECT_EQ(CodeProduitSvcMaj(POV_NONASSIGNE), QString());
  EXPECT_EQ(CodeProduitSvcMaj(POV_PRODUIT7), u"PROTECTION"_qs);
  EXPECT_EQ(CodeProduitSvcMaj(POV_CONSOLEHEBVELMO), u"CONSOLEHEBVELMO"_qs);
  EXPECT_EQ(CodeGenreApplicationSvcMaj(GAI_ServeurHttp), u"net"_qs);
  EXPECT_EQ(CodeGenreApplicationSvcMaj(GAI_Indefini), QString());
  EXPECT_EQ(CodeGenreApplicationSvcMaj(GAI_ClientEchangeData), u"data"_qs);
  EXPECT_EQ(SuffixePlateformeSvcMaj(osx64), u"_osx64"_qs);
  // A number with no product code gives an empty string too, as POV_NONASSIGNE does.
  EXPECT_EQ(CodeProduitSvcMaj(static_cast<TypeProduitOrvane>(17)), QString());
}

}  // namespace
}  // namespace orvane
