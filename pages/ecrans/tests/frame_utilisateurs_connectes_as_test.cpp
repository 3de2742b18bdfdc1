// The connected-users page of a product server against the test server, in
// process and as the program: the page of the model's tab lists the
// server's clients; several selected rows disconnected send exactly their
// sessions, then the list is read once; asking the selected clients for
// their information sends their sessions and workstations.
#include "pages/ecrans/frame_utilisateurs_connectes_as.h"

#include "application/skin/objet_affichage.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/ecrans/tests/listes_essai.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/services_serveur_administre_essai.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/vue_grille.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using TCUC = TypeColonneUtilisateurConnecte;

// Five clients: three connected, one connecting (never disconnected) and
// one through a relay.
constexpr char kMembres[] = R"({
  "utilisateurs_connectes": [
    {"poste": "PC-1 : 10.0.0.1", "utilisateur": "Dupont", "statut": "AutoriseModif", "connecte_depuis_s": 600},
    {"poste": "PC-2 : 10.0.0.2", "utilisateur": "Martin", "statut": "AutoriseConsult", "mode": 1},
    {"poste": "PC-3 : 10.0.0.3", "utilisateur": "Durand", "statut": "AutoriseModif"},
    {"poste": "PC-4", "utilisateur": "Bernard", "statut": "NonAutorise"},
    {"poste": "RELAIS", "genre_client": "GAI_Relais", "statut": "AutoriseModif",
     "passerelle": "{11111111-2222-4333-8444-555555555555}"},
    {"poste": "PC-5 : 10.0.1.5", "utilisateur": "Petit", "statut": "AutoriseModif", "directe": false,
     "passerelle": "{11111111-2222-4333-8444-555555555555}"}
  ]
})";

class PageUtilisateursConnectes : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  PageUtilisateursConnectes() { InstallerEcransUtilisateursConnectes(); }
  ~PageUtilisateursConnectes() override { InstallerCreationInstanciateurPage(pstUtilisateursConnectes, {}); }

  // The line of the workstation; -1 when not shown.
  static int32_t LigneDuPoste(TFrameUtilisateurConnecte* liste, const QString& poste) {
    TypeAffUtilisateurConnecte contenu;
    for (int32_t l = 0; l < liste->ListeConnections()->Vue().NombreLignes(); ++l)
      if (liste->LigneAffichee(l, contenu) && contenu.Poste == poste &&
          contenu.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_aucun)
        return l;
    return -1;
  }
  // Selects those lines (0 first) only.
  static void SelectionnerLignes(TOvSkinListe* grille, const std::vector<int32_t>& lignes) {
    grille->ViderSelection();
    for (const int32_t l : lignes) grille->SelectionnerLigne(l + 1);
  }
  static QStringList Postes(TFrameUtilisateurConnecte* liste) {
    QStringList postes;
    TypeAffUtilisateurConnecte contenu;
    for (int32_t l = 0; l < liste->ListeConnections()->Vue().NombreLignes(); ++l)
      if (liste->LigneAffichee(l, contenu)) postes << contenu.Poste;
    return postes;
  }
};

TEST_P(PageUtilisateursConnectes, DisconnectsExactlyTheSelectedSessionsAndAsksTheSelectedClients) {
  test::TModelePublicationEssai essai(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec({u"infos_serveur"_qs}, QJsonDocument::fromJson(kMembres).object(), erreur))
      << erreur.toStdString();
  TGestionServeurAdministreSignale* modele = essai.Modele();
  const auto appels = [&](const QString& methode) { return essai.Appels({methode}); };

  auto* onglet = dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromID(u"UTILISATEURSCONNECTES"_qs));
  ASSERT_NE(onglet, nullptr);
  ASSERT_NE(dynamic_cast<TInstanciateurUtilisateurConnectesAS*>(onglet->Instanciateur()), nullptr);
  std::unique_ptr<QWidget> frame(onglet->Instanciateur()->CreerFrame(nullptr));
  auto* page = dynamic_cast<TFrameUtilisateursConnectesAS*>(frame.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PanelTitreConnections()->Caption(), u"Liste des utilisateurs connectés"_qs);
  TFrameUtilisateurConnecte* liste = page->ListeUtilisateurs();
  TOvSkinListe* grille = liste->ListeConnections();
  // Poste, Appli. (the family's icon provider), État, Mode, Utilisateur, Base, Durée.
  ASSERT_EQ(grille->ColCount(), 7);
  EXPECT_EQ(grille->Vue().GetColonneAffichee(1)->TitreCourt, u"Appli."_qs);
  EXPECT_EQ(grille->GetNomColonneTri(1), u"TCUC_Poste"_qs);
  EXPECT_EQ(grille->GetNomColonneTri(2), u"TCUC_NomUtil"_qs);
  EXPECT_EQ(Postes(liste), (QStringList{u"PC-1 : 10.0.0.1"_qs, u"PC-2 : 10.0.0.2"_qs, u"PC-3 : 10.0.0.3"_qs, u"PC-4"_qs,
                                        u"RELAIS"_qs, u"PC-5 : 10.0.1.5"_qs}));
  // The grid paints each row's texts from the table.
  const int32_t ligneMartin = LigneDuPoste(liste, u"PC-2 : 10.0.0.2"_qs);
  EXPECT_EQ(test::TextesColonne(grille, 0).value(ligneMartin), u"PC-2 : 10.0.0.2"_qs);
  EXPECT_EQ(test::TextesColonne(grille, 4).value(ligneMartin), u"Martin"_qs);
  // Hints through the panel (column and line from 1): the workstation's
  // when cut only, the application's version always.
  int32_t largeur = 0;
  EXPECT_EQ(grille->SurAccederHint(grille, 1, ligneMartin + 1, QString(), largeur), u"PC-2 : 10.0.0.2"_qs);
  EXPECT_FALSE(grille->SurForcerHint(grille, ligneMartin + 1, u"TCUC_Poste"_qs));
  EXPECT_TRUE(grille->SurForcerHint(grille, ligneMartin + 1, u"TCUC_Appli"_qs));
  // Read when the action object is given, then when the icon provider is.
  const std::vector<QJsonObject> lectures = appels(u"GetInfosClientsConnectes"_qs);
  ASSERT_EQ(lectures.size(), 2u);
  EXPECT_EQ(lectures[0][u"filtres"_qs], QJsonArray{u"FAS_ClientExecutable"_qs});

  // PC-1, PC-3 and PC-4 (connecting: kept) selected; the menu offers to
  // disconnect them all.
  SelectionnerLignes(grille, {LigneDuPoste(liste, u"PC-1 : 10.0.0.1"_qs), LigneDuPoste(liste, u"PC-3 : 10.0.0.3"_qs),
                              LigneDuPoste(liste, u"PC-4"_qs)});
  liste->PreparerMenu();
  ASSERT_EQ(liste->MenuContextuel()->actions().size(), 2);
  EXPECT_EQ(liste->MenuContextuel()->actions()[0]->text(), u"Déconnecter les utilisateurs sélectionnés"_qs);
  EXPECT_TRUE(liste->MenuContextuel()->actions()[0]->isEnabled());
  EXPECT_EQ(liste->MenuContextuel()->actions()[1]->text(), u"Demander infos clients sélectionnés"_qs);
  // Answered no: nothing is done.
  test::TMessagesProgramme messages;
  messages->Reponses = {kResultatNon};
  liste->MenuContextuel()->actions()[0]->trigger();
  EXPECT_TRUE(appels(u"DeconnecterClientConnecte"_qs).empty());
  liste->MenuContextuel()->actions()[0]->trigger();
  EXPECT_EQ(messages->Messages,
            (QStringList(2, u"1||Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?"_qs)));

  const std::vector<QJsonObject> deconnexions = appels(u"DeconnecterClientConnecte"_qs);
  ASSERT_EQ(deconnexions.size(), 2u);
  EXPECT_EQ(deconnexions[0][u"session"_qs].toString(), test::SessionUtilisateurConnecteEssai(3).ToString());
  EXPECT_EQ(deconnexions[1][u"session"_qs].toString(), test::SessionUtilisateurConnecteEssai(1).ToString());
  for (const QJsonObject& d : deconnexions) EXPECT_EQ(d[u"mode"_qs].toString(), u"MDA_DeconnexionParAdministrateur"_qs);
  // One refresh, after the last call.
  EXPECT_EQ(appels(u"GetInfosClientsConnectes"_qs).size(), 3u);
  EXPECT_EQ(Postes(liste), (QStringList{u"PC-2 : 10.0.0.2"_qs, u"PC-4"_qs, u"RELAIS"_qs, u"PC-5 : 10.0.1.5"_qs}));

  // One row: its own caption; a row being connected cannot be disconnected.
  SelectionnerLignes(grille, {LigneDuPoste(liste, u"PC-4"_qs)});
  liste->PreparerMenu();
  EXPECT_EQ(liste->MenuContextuel()->actions()[0]->text(), u"Déconnecter l'utilisateur Bernard"_qs);
  EXPECT_FALSE(liste->MenuContextuel()->actions()[0]->isEnabled());
  liste->Deconnecter();
  EXPECT_EQ(appels(u"DeconnecterClientConnecte"_qs).size(), 2u);
  EXPECT_EQ(messages->Messages.size(), 2);

  SelectionnerLignes(grille, {LigneDuPoste(liste, u"PC-2 : 10.0.0.2"_qs), LigneDuPoste(liste, u"PC-5 : 10.0.1.5"_qs)});
  EXPECT_EQ(grille->OnDragTitle(grille, 0, 1), u"Martin"_qs);
  liste->PreparerMenu();
  liste->MenuContextuel()->actions()[1]->trigger();
  const std::vector<QJsonObject> demandes = appels(u"DemanderInfosClients"_qs);
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0][u"clients"_qs],
            (QJsonArray{QJsonObject{{u"session"_qs, test::SessionUtilisateurConnecteEssai(2).ToString()},
                                    {u"poste"_qs, u"PC-2"_qs}},
                        QJsonObject{{u"session"_qs, test::SessionUtilisateurConnecteEssai(6).ToString()},
                                    {u"poste"_qs, u"PC-5"_qs}}}));

  // The model's refresh reads the list again; once the page is gone it no longer does.
  modele->ServiceActualisation()->Actualiser(false);
  EXPECT_EQ(appels(u"GetInfosClientsConnectes"_qs).size(), 4u);
  frame.reset();
  modele->ServiceActualisation()->Actualiser(false);
  EXPECT_EQ(appels(u"GetInfosClientsConnectes"_qs).size(), 4u);
  EXPECT_TRUE(essai.Arreter());
}

INSTANTIATE_TEST_SUITE_P(Lancements, PageUtilisateursConnectes, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const auto& info) { return test::NomLancementServeurEssai(info.param); });

}  // namespace
}  // namespace orvane
