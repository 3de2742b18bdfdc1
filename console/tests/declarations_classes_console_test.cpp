#include "console/services/declarations_classes_console.h"

#include "communication/services/exception_deconnexion_client.h"
#include "contrats/exceptions_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/chiffreur_aes_serialisable.h"
#include "sessions/donnees_annexes_session.h"
#include "testing/meta_infos_essai.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

namespace orvane {
namespace {

class DeclarationsClassesConsole : public testing::Test {
 protected:
  void SetUp() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// The built classes can be read once the console has declared them, also
// when it declares twice (a second console in the same process); each row
// names its own class, whose wire name is its name upper-cased.
TEST_F(DeclarationsClassesConsole, ClassesConstruitesReconstruitesApresDeclaration) {
  const std::vector<const TDescripteurClasse*> classes = {
      &ESAEchecAuthentification::DescripteurClasse(),
      &ESANonAutorise::DescripteurClasse(),
      &TGestionDonneesAnnexesComposee::DescripteurClasse(),
      &TGestionDonneesAnnexesPreferencesLinguistiques::DescripteurClasse(),
      &TGestionDonneesAnnexesJetonsLogin::DescripteurClasse(),
      &EExceptionDeconnexionClient::DescripteurClasse(),
      &TChiffreurAESSerialisable::DescripteurClasse()};
  for (const TDescripteurClasse* c : classes) EXPECT_FALSE(test::ClasseConstructible(*c)) << c->nom;
  DeclarerClassesConsole();
  DeclarerClassesConsole();
  for (const TDescripteurClasse* c : classes) EXPECT_TRUE(test::ClasseConstructible(*c)) << c->nom;

  QSet<QString> noms;
  for (const TypeDeclarationClasseConsole& d : orvane::DeclarationsClassesConsole()) {
    EXPECT_FALSE(noms.contains(QString::fromLatin1(d.Classe))) << d.Classe;
    noms.insert(QString::fromLatin1(d.Classe));
  }
  for (const TDescripteurClasse* c : classes) {
    bool trouve = false;
    for (const TypeDeclarationClasseConsole& d : orvane::DeclarationsClassesConsole())
      trouve |= QString::fromLatin1(d.Classe).toUpper() == QString::fromLatin1(c->nom) && d.Declarer != nullptr;
    EXPECT_TRUE(trouve) << c->nom;
  }
}

int g_declarations = 0;

// A row left empty gets the routine of a folder above the console; a class
// that no row names is refused.
TEST_F(DeclarationsClassesConsole, RoutineDonneeParLeProgramme) {
  DefinirDeclarationClasseConsole("TResultatEnvoiCourrier", [] { ++g_declarations; });
  DeclarerClassesConsole();
  EXPECT_EQ(g_declarations, 1);
  EXPECT_THROW(DefinirDeclarationClasseConsole("TClasseInconnue", [] {}), Exception);
  DefinirDeclarationClasseConsole("TResultatEnvoiCourrier", nullptr);
  DeclarerClassesConsole();
  EXPECT_EQ(g_declarations, 1);
}

}  // namespace
}  // namespace orvane
