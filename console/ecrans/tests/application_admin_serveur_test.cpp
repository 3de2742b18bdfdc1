#include "console/ecrans/application_admin_serveur.h"

#include "console/options_dynamiques/ecrans/editeur_options_liste.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console as it starts, its windows replaced by a look at what is
// registered while it runs.
class TConsoleEssai : public TApplicationAdminServeur {
 public:
  using TApplicationAdminServeur::TApplicationAdminServeur;
  bool EditeurListe = false;

 protected:
  void Demarrer() override {
    IPtr<IEditeurOptionsDynamiques> editeur;
    EditeurListe = TSingletonDictionnaireExtensions::TryGetExtension(editeur) &&
                   dynamic_cast<TEditeurOptionsListe*>(editeur.get()) != nullptr;
    Terminer();
  }
};

// The options exchange finds the list editor while the console runs; it is
// gone once the console has stopped.
TEST(ApplicationAdminServeur, EditeurOptionsDynamiquesEnregistre) {
  test::TRacinesTemporaires racines;
  IPtr<test::TInformationApplicationTemoin> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  identite->SetGenre(GAI_AdminServeurDonnees);
  {
    TConsoleEssai console(identite.get(), {});
    console.Execute();
    EXPECT_FALSE(console.EchecSignale());
    EXPECT_TRUE(console.EditeurListe);
  }
  IPtr<IEditeurOptionsDynamiques> editeur;
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetExtension(editeur));
}

}  // namespace
}  // namespace orvane
