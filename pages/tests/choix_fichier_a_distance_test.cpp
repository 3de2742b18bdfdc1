// The remote choosers without their window: the path the dialog opens on
// and the extension given to a chosen name, the checks of the dialog's
// button over a fake file system of the server, and the file operations
// against the test server.
#include "pages/bases/choix_fichier_a_distance.h"

#include "foundation/base/exceptions.h"
#include "pages/bases/explorateur_a_distance.h"
#include "testing/serveur_essai/console_systeme_fichiers_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <map>
#include <set>

namespace orvane::test {
namespace {

// Tests the remote file choosers in three layers, from pure text to a running server. Tables first
// check how paths are joined and extensions completed. The validation behind the dialog's button
// then runs over a fake file system that answers from sets and logs each question, while the
// messages meant for the user are collected as text. Last, the real file operations run against an
// in-process test server, which each test must start with Demarrer before using them.
TEST(CheminChoixADistance, JointEtCompleteAvecLesReglesDuServeur) {
  struct Cas {
    QString dossier, nom, attendu;
  };
  // A full name, with a drive or a share, replaces the folder. An empty folder adds nothing in
  // front, and an empty name leaves the folder ending in a backslash.
  for (const Cas& c :
       {Cas{u"C:\\Bases"_qs, u"a.sauv"_qs, u"C:\\Bases\\a.sauv"_qs},
        Cas{u"C:\\Bases\\"_qs, u"a.sauv"_qs, u"C:\\Bases\\a.sauv"_qs},
        Cas{u"C:\\Bases"_qs, u"D:\\Autre\\a.sauv"_qs, u"D:\\Autre\\a.sauv"_qs},
        Cas{u"C:\\Bases"_qs, u"\\\\srv\\partage\\a"_qs, u"\\\\srv\\partage\\a"_qs},
        Cas{QString(), u"a.sauv"_qs, u"a.sauv"_qs}, Cas{u"\\\\srv\\partage"_qs, QString(), u"\\\\srv\\partage\\"_qs}})
    EXPECT_EQ(CheminInitialChoixADistance(c.dossier, c.nom), c.attendu) << c.dossier.toStdString();

  struct CasExtension {
    QString chemin, extension, ouverture, sauvegarde;
  };
  // An extension already present is kept, even a different one: a.zip stays a.zip. Opening puts
  // its own dot before the given extension, so ".sauv" yields a..sauv, whereas saving accepts it
  // with or without the dot.
  for (const CasExtension& c : {
           CasExtension{u"C:\\B\\a"_qs, u"sauv"_qs, u"C:\\B\\a.sauv"_qs, u"C:\\B\\a.sauv"_qs},
           CasExtension{u"C:\\B\\a"_qs, u".sauv"_qs, u"C:\\B\\a..sauv"_qs, u"C:\\B\\a.sauv"_qs},
           CasExtension{u"C:\\B\\a.zip"_qs, u"sauv"_qs, u"C:\\B\\a.zip"_qs, u"C:\\B\\a.zip"_qs},
           // A dot in a folder's name is not the file's extension.
           CasExtension{u"C:\\B.v2\\a"_qs, u"sauv"_qs, u"C:\\B.v2\\a.sauv"_qs, u"C:\\B.v2\\a.sauv"_qs},
           CasExtension{u"C:\\B\\a"_qs, QString(), u"C:\\B\\a"_qs, u"C:\\B\\a"_qs},
       }) {
    EXPECT_EQ(CompleterExtensionOuverture(c.chemin, c.extension), c.ouverture) << c.chemin.toStdString();
    EXPECT_EQ(CompleterExtensionSauvegarde(c.chemin, c.extension), c.sauvegarde) << c.chemin.toStdString();
  }
  // For saving, a forbidden character is reported by an exception, not by returning the path
  // unchanged.
  EXPECT_THROW(CompleterExtensionSauvegarde(u"C:\\B\\a|b"_qs, u"sauv"_qs), EArgumentException);
}

// The server's file system as the dialog's checks see it.
struct TSystemeFichiersFactice {
  // Lookups are exact, case included, so a path must be entered just as the validation will ask
  // for it.
  std::set<QString> fichiers;
  // Keys end with a backslash, because the validation asks for the folder in that form.
  std::set<QString> dossiers;
  // Files that the server refuses to write, with its text.
  std::map<QString, QString> refusEcriture;
  // A question that fails with this text.
  QString erreur;
  // One entry per question, in the order asked: "F:" for a file or "D:" for a folder, with "+w"
  // after the path when the write right is asked for, and "W:" for the separate write question.
  QStringList questions;

  // The callbacks hold a pointer to this object, so it must outlive them; changes made to its sets
  // afterwards are still seen.
  TQuestionsServeurChoix Questions() {
    return {[this](const QString& chemin, bool estUnFichier, bool droit) {
              // Logged before the possible throw, so a failing question is recorded too. The write
              // flag is only noted and does not change the answer.
              questions << QStringLiteral("%1%2%3").arg(estUnFichier ? u"F:" : u"D:", chemin, droit ? u"+w" : u"");
              if (!erreur.isEmpty()) throw Exception(erreur);
              return (estUnFichier ? fichiers : dossiers).count(chemin) > 0;
            },
            [this](const QString& chemin, QString& texte) {
              questions << u"W:"_qs + chemin;
              const auto refus = refusEcriture.find(chemin);
              // A path without an entry counts as writable, even when no such file is declared;
              // the text is set only on refusal.
              if (refus == refusEcriture.end()) return true;
              texte = refus->second;
              return false;
            }};
  }
};

struct CasValidation {
  const char* nom;
  QString chemin;
  uint8_t options;
  // The user's answer to the replace question; it has no effect in rows where that question is not
  // reached.
  bool reponseOui;
  bool ferme;
  // The message shown: its title, a bar, its text; empty for none.
  QString message;
  // Has a default so that only the row with a failing server needs to give it.
  QString erreur = QString();
};

constexpr uint8_t kOuvrir = kOptionModeFichier;
// Saving is the file mode with one more bit; options of 0 stand for choosing a folder.
constexpr uint8_t kEnregistrer = kOptionModeFichier | kOptionModeEnregistrement;

class ValidationChoixADistance : public testing::TestWithParam<CasValidation> {};

TEST_P(ValidationChoixADistance, FermeOuDitPourquoi) {
  const CasValidation& c = GetParam();
  TSystemeFichiersFactice sf;
  sf.fichiers = {u"C:\\Sauv\\base.sauv"_qs, u"C:\\Sauv\\lecture.sauv"_qs};
  sf.dossiers = {u"C:\\Sauv\\"_qs};
  sf.refusEcriture[u"C:\\Sauv\\lecture.sauv"_qs] = u"Accès refusé."_qs;
  sf.erreur = c.erreur;
  QStringList messages;
  // The first callback asks and returns the answer, the second only informs. Both write to one
  // list, so an extra message or a wrong order fails the comparison below. An empty title shows as
  // a leading bar, as in "|Accès refusé.".
  TMessagesChoix m{[&](const QString& texte, const QString& titre) {
                     messages << titre + u'|' + texte;
                     return c.reponseOui;
                   },
                   [&](const QString& texte, const QString& titre) { messages << titre + u'|' + texte; }};
  EXPECT_EQ(ValiderChoixADistance(c.chemin, c.options, u"Choix"_qs, sf.Questions(), m), c.ferme);
  EXPECT_EQ(messages.join(u"\n--\n"_qs), c.message);
}

// The rows also fix the order of the checks. The unwritable file shows only the refusal although
// the user would say yes, so writing is checked before the replace question. The name is what
// follows the last backslash, so C:\Sauv\a/b is refused for its slash. An exception from the
// server becomes a message and leaves the dialog open. The first field becomes the test's name, so
// it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidationChoixADistance,
    testing::Values(
        CasValidation{"DossierFermeSansQuestion", u"X:\\nulle\\part"_qs, 0, false, true, QString()},
        CasValidation{"OuvrirExistant", u"C:\\Sauv\\base.sauv"_qs, kOuvrir, false, true, QString()},
        CasValidation{"OuvrirAbsent", u"C:\\Sauv\\absent.sauv"_qs, kOuvrir, false, false,
                      u"Choix|C:\\Sauv\\absent.sauv\nFichier inaccessible par le serveur\n"
                      u"Vérifiez le nom du fichier et réessayez"_qs},
        CasValidation{"RemplacerOui", u"C:\\Sauv\\base.sauv"_qs, kEnregistrer, true, true,
                      u"Choix|C:\\Sauv\\base.sauv\nVoulez-vous remplacer ce fichier ?"_qs},
        CasValidation{"RemplacerNon", u"C:\\Sauv\\base.sauv"_qs, kEnregistrer, false, false,
                      u"Choix|C:\\Sauv\\base.sauv\nVoulez-vous remplacer ce fichier ?"_qs},
        CasValidation{"ExistantNonInscriptible", u"C:\\Sauv\\lecture.sauv"_qs, kEnregistrer, true, false,
                      u"|Accès refusé."_qs},
        CasValidation{"NouveauNomValide", u"C:\\Sauv\\nouveau.sauv"_qs, kEnregistrer, false, true, QString()},
        CasValidation{"NomInvalide", u"C:\\Sauv\\a?b.sauv"_qs, kEnregistrer, false, false,
                      u"|Un nom de fichier ne peut pas contenir les caractères suivants : \\ / : * ? \" < > |"_qs},
        CasValidation{"NomAvecBarreOblique", u"C:\\Sauv\\a/b"_qs, kEnregistrer, false, false,
                      u"|Un nom de fichier ne peut pas contenir les caractères suivants : \\ / : * ? \" < > |"_qs},
        CasValidation{"NomVide", u"C:\\Sauv\\"_qs, kEnregistrer, false, false,
                      u"Choix|Vous devez fournir un nom de fichier"_qs},
        CasValidation{"DossierAbsent", u"C:\\Absent\\a.sauv"_qs, kEnregistrer, false, false,
                      u"Choix|C:\\Absent\\\nRépertoire inaccessible par le serveur\n"
                      u"Vous devez sélectionner un répertoire existant"_qs},
        CasValidation{"ErreurDuServeur", u"C:\\Sauv\\base.sauv"_qs, kEnregistrer, true, false,
                      u"Choix|Le serveur tarde à répondre."_qs, u"Le serveur tarde à répondre."_qs}),
    [](const testing::TestParamInfo<CasValidation>& info) { return std::string(info.param.nom); });

TEST(ValidationChoixADistance, LesQuestionsPosees) {
  TSystemeFichiersFactice sf;
  // No file is declared, so the name is new: the first question answers no, the write question is
  // skipped, and the folder is what remains to check.
  sf.dossiers = {u"C:\\Sauv\\"_qs};
  TMessagesChoix m{[](const QString&, const QString&) { return true; }, [](const QString&, const QString&) {}};
  EXPECT_TRUE(ValiderChoixADistance(u"C:\\Sauv\\n.sauv"_qs, kEnregistrer, QString(), sf.Questions(), m));
  // The file without write check, then its folder as a folder.
  EXPECT_EQ(sf.questions, (QStringList{u"F:C:\\Sauv\\n.sauv"_qs, u"D:C:\\Sauv\\"_qs}));
}

class FichiersChoixADistanceTest : public ServiceEssai {
 protected:
  // Called by each test instead of from SetUp, because the server's settings, such as its faults,
  // are given at start.
  void Demarrer(const QJsonObject& systemeFichiers = {}) {
    DeclarerMetaInfosServeurEssai();
    console = std::make_unique<TConsoleSystemeFichiersEssai>(attente.get(), TypeLancementServeurEssai::EnProcessus);
    // The relative path C/Sauv/base.sauv is what the server presents as C:\Sauv\base.sauv.
    console->Fichier(u"C/Sauv/base.sauv"_qs, "sauvegarde");
    console->Fichier(u"C/Sauv/vide.sauv"_qs, "");
    QString erreur;
    ASSERT_TRUE(console->Demarrer(erreur, systemeFichiers)) << erreur.toStdString();
    fichiers =
        std::make_unique<TFichiersChoixADistance>(console->Proxy().get(), console->Multicast().get(), attente.get());
  }
  void TearDown() override {
    // Released before the console, since it was built on bare pointers to the console's proxy and
    // multicast.
    fichiers.reset();
    console.reset();
  }

  std::unique_ptr<TConsoleSystemeFichiersEssai> console;
  std::unique_ptr<TFichiersChoixADistance> fichiers;
};

TEST_F(FichiersChoixADistanceTest, AccesLectureEcritureSurLeServeur) {
  Demarrer();
  EXPECT_TRUE(fichiers->FichierAccessible(u"C:\\Sauv\\base.sauv\\"_qs, false));
  EXPECT_FALSE(fichiers->FichierAccessible(u"C:\\Sauv\\absent.sauv"_qs, false));
  // With the write check, a file that does not exist yet is accepted as long as its folder is
  // there; the next line shows the refusal when the folder is missing too.
  EXPECT_TRUE(fichiers->FichierAccessible(u"C:\\Sauv\\absent.sauv"_qs, true));
  EXPECT_FALSE(fichiers->FichierAccessible(u"C:\\Absent\\a.sauv"_qs, true));
  EXPECT_TRUE(fichiers->RepertoireAccessible(u"C:\\Sauv"_qs, true));
  EXPECT_FALSE(fichiers->RepertoireAccessible(u"C:\\Absent"_qs, false));

  QByteArray contenu;
  EXPECT_TRUE(fichiers->LireFichier(u"C:\\Sauv\\base.sauv"_qs, contenu));
  EXPECT_EQ(contenu, "sauvegarde");
  // An empty file reads as a failure.
  EXPECT_FALSE(fichiers->LireFichier(u"C:\\Sauv\\vide.sauv"_qs, contenu));
  // The buffer still held "sauvegarde" from the read before, so this shows that a failed read
  // empties it.
  EXPECT_TRUE(contenu.isEmpty());

  EXPECT_TRUE(fichiers->EcrireFichier(u"C:\\Sauv\\nouveau.sauv"_qs, "neuf"));
  EXPECT_TRUE(fichiers->LireFichier(u"C:\\Sauv\\nouveau.sauv"_qs, contenu));
  EXPECT_EQ(contenu, "neuf");

  // The file check without its trailing backslash, the write check on the folder.
  const std::vector<QJsonObject> appels = console->Appels();
  ASSERT_GE(appels.size(), 2u);
  EXPECT_EQ(appels[0].value(u"chemin"_qs).toString(), u"C:\\Sauv\\base.sauv"_qs);
  EXPECT_EQ(appels[2].value(u"chemin"_qs).toString(), u"C:\\Sauv\\"_qs);
  EXPECT_TRUE(console->DehorsIntact());
}

TEST_F(FichiersChoixADistanceTest, LesErreursDuServeurAtteignentLAppelant) {
  // Each fault is keyed by the server method it makes fail. The file and folder checks share one
  // method, which is why both expect the same text below.
  Demarrer({{u"defauts"_qs,
             QJsonObject{
                 {u"RecupererContenuFichierAsync"_qs, QJsonObject{{u"exception"_qs, u"Lecture impossible"_qs}}},
                 {u"EstUnCheminAccessibleAsync"_qs, QJsonObject{{u"exception"_qs, u"Chemin refusé"_qs}}},
                 {u"EnregistrerContenuFichierAsync"_qs, QJsonObject{{u"exception"_qs, u"Ecriture impossible"_qs}}}}}});
  QByteArray contenu;
  struct Cas {
    const char* nom;
    // Wrapped in a function so that the call runs, and throws, inside the try block of the loop.
    std::function<void()> appel;
    QString message;
  };
  for (const Cas& c :
       {Cas{"Lire", [&] { fichiers->LireFichier(u"C:\\Sauv\\base.sauv"_qs, contenu); }, u"Lecture impossible"_qs},
        Cas{"Ecrire", [&] { fichiers->EcrireFichier(u"C:\\Sauv\\x"_qs, "x"); }, u"Ecriture impossible"_qs},
        Cas{"Fichier", [&] { fichiers->FichierAccessible(u"C:\\Sauv\\x"_qs, false); }, u"Chemin refusé"_qs},
        Cas{"Repertoire", [&] { fichiers->RepertoireAccessible(u"C:\\Sauv"_qs, true); }, u"Chemin refusé"_qs}}) {
    try {
      c.appel();
      // Does not stop the test, so the remaining cases still run.
      ADD_FAILURE() << c.nom << " : aucune exception";
    } catch (const Exception& e) {
      // The server's text must arrive unchanged: these operations let the exception through, and
      // it is the validation tested above that turns one into a message.
      EXPECT_EQ(e.Message(), c.message) << c.nom;
    }
  }
}

}  // namespace
}  // namespace orvane::test
