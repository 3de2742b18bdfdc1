// The graphical assistance: installed by its maker over the core's, it
// answers the contact record and shows the legal notices, which the About
// box's credits link opens in the product's mode.
#include "assistance/ecrans/assistance_a_propos_ecrans.h"

#include "assistance/ecrans/mentions_legales.h"
#include "assistance/gestion_rapport_erreur_app_graphique.h"
#include "console/creations_services_console.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/information_application_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/a_propos.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

// Once the legal notices are shown: what they show, then closes them with their button.
struct TMentionsVues {
  int lignes = -1;
  QString phrase;
  QString nom;
};

void ReleverPuisFermer(TMentionsVues& vues, int essais = 200) {
  QTimer::singleShot(20, qApp, [&vues, essais] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<TFicheMentionsLegales*>(w);
      if (!fiche || !fiche->isVisible()) continue;
      vues = {static_cast<int>(fiche->Credits().size()), fiche->LabelExplication()->text(), fiche->NomApplication()};
      fiche->BtnFermer()->click();
      return;
    }
    if (essais > 0) ReleverPuisFermer(vues, essais - 1);
  });
}

IPtr<IInformationApplication> Identite() {
  return IPtr<IInformationApplication>(
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}, ITALIE));
}

TEST(AssistanceAProposEcrans, InstalleeSurLaCreationDuNoyau) {
  const IPtr<IInformationApplication> identite = Identite();
  TypeCreationsServicesConsole creations;
  InstallerCreationsAssistance(creations);
  InstallerCreationsAssistanceEcrans(creations);
  ASSERT_TRUE(creations.AssistanceAPropos);
  const IPtr<IAssistanceAPropos> assistance = creations.AssistanceAPropos();
  ASSERT_TRUE(assistance);
  EXPECT_EQ(assistance->GetInfosOrvane(identite.get()).Nom, GetInfosOrvane(identite.get()).Nom);
  EXPECT_EQ(assistance->GetInfosOrvane(identite.get()).SiteWEBML, GetInfosOrvane(identite.get()).SiteWEBML);

  TMentionsVues vues;
  ReleverPuisFermer(vues);
  assistance->AfficherMentionsLegales(kModeMentionsLegalesConsole, u"Console"_qs);
  EXPECT_EQ(vues.lignes, 6);
  EXPECT_EQ(vues.nom, u"Console"_qs);
  EXPECT_EQ(vues.phrase, u"Dans Console, ORVANE utilise les composants suivants :"_qs);
}

// The About box: what this build holds (ICU and the linked libraries), with the application's name.
TEST(AssistanceAProposEcrans, DepuisLaBoiteAPropos) {
  const IPtr<IInformationApplication> identite = Identite();
  const IPtr<IAssistanceAPropos> service(Creer<TAssistanceAProposEcrans>());
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IAssistanceAPropos::IID, service);
  TFicheAProposDeTremline boite;
  boite.Preparer(identite.get(), 0, 0, 0);
  TMentionsVues vues;
  ReleverPuisFermer(vues);
  boite.LabelWebMLClick();
  TSingletonDictionnaireExtensions::SupprimerExtension(IAssistanceAPropos::IID);
  EXPECT_EQ(vues.lignes, static_cast<int>(kNombreCreditsMentionsLegales - kPremiereBibliothequeMentionsLegales + 2));
  EXPECT_EQ(vues.nom, identite->TitreComplet());
}

}  // namespace
}  // namespace orvane
