#include "ui/forms/boites_dialogue.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// Each box shows its content and its buttons; the button pressed gives the modal result.
TEST(BoitesDialogue, BoutonsEtResultats) {
  struct Cas {
    const char* nom;
    std::function<TOvBoiteDeDialogueGenerale*()> creer;
    TypeBoutonDialogue bouton;
    int32_t attendu;
  };
  const std::vector<Cas> cas = {
      {"générale, fermer", [] { return new TOvBoiteDeDialogueGenerale(nullptr, kBoutonFermer, u"T"_qs, new QLabel); },
       kBoutonFermer, kResultatOk},
      {"information, OK", [] { return new TOvInformation(nullptr, new QLabel); }, kBoutonOk, kResultatOk},
      {"confirmation par défaut, oui", [] { return new TOvConfirmation(nullptr, 0, new QLabel); }, kBoutonOui,
       kResultatOui},
      {"confirmation par défaut, non", [] { return new TOvConfirmation(nullptr, 0, new QLabel); }, kBoutonNon,
       kResultatNon},
      {"confirmation OK/Annuler, annuler",
       [] { return new TOvConfirmation(nullptr, kBoutonOk | kBoutonAnnuler, new QLabel); }, kBoutonAnnuler,
       kResultatAnnuler},
      {"fiche, OK", [] { return new TOvMrFiche(nullptr, u"Titre"_qs, new QLabel); }, kBoutonOk, kResultatOk},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::unique_ptr<TOvBoiteDeDialogueGenerale> boite(c.creer());
    ASSERT_NE(boite->Bouton(c.bouton), nullptr);
    QPushButton* bouton = boite->Bouton(c.bouton);
    TPiloteDialogue pilote([bouton](QDialog*) { bouton->click(); });
    EXPECT_EQ(boite->ExecuterModal(), c.attendu);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(boite->BoutonClique(), c.bouton);
    EXPECT_EQ(boite->ResultatModalBouton(), c.attendu);
  }
}

TEST(BoitesDialogue, FermetureSansBoutonEstUneAnnulationEtContenuDimensionne) {
  auto* contenu = new QLabel(u"contenu"_qs);
  TOvBoiteDeDialogueGenerale boite(nullptr, 1024, QString(), contenu);
  EXPECT_EQ(boite.Bouton(kBoutonOk), nullptr);
  EXPECT_EQ(contenu->parentWidget(), &boite);
  boite.DimensionnerContenu(QSize(300, 200));
  EXPECT_GE(boite.width(), 300);
  EXPECT_GE(boite.height(), 200);
  TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
  EXPECT_EQ(boite.ExecuterModal(), kResultatAnnuler);
}

TEST(BoitesDialogue, GroupeDeBoutonsALaMemeLargeur) {
  QPushButton court(u"OK"_qs), long_(u"Un bouton bien plus long"_qs);
  AlignerGroupeBoutons({&court, &long_});
  EXPECT_EQ(court.minimumWidth(), long_.minimumWidth());
  EXPECT_GE(court.minimumWidth(), long_.sizeHint().width());
}

TEST(FicheParentePourDialogue, ModalePuisActivePuisPrincipale) {
  DefinirFichePrincipale(nullptr);
  EXPECT_EQ(FicheParentePourDialogue(), nullptr);
  QWidget principale;
  DefinirFichePrincipale(&principale);
  EXPECT_EQ(FicheParentePourDialogue(), &principale) << "principale cachée: elle reste la propriétaire";
  principale.show();
  EXPECT_EQ(FicheParentePourDialogue(), &principale);
  TOvSkinForm modale(&principale);
  QWidget* vue = nullptr;
  TPiloteDialogue pilote([&vue, &modale](QDialog*) {
    vue = FicheParentePourDialogue();
    modale.SetModalResult(kResultatOk);
  });
  EXPECT_EQ(modale.ExecuterModal(), kResultatOk);
  EXPECT_EQ(vue, &modale);
  DefinirFichePrincipale(nullptr);
}

}  // namespace
}  // namespace orvane
