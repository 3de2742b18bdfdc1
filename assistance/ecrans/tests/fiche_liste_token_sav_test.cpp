// The window of the support's temporary accesses: filled by the manager,
// "Annuler" disabled until a deletion, the deleted rows gone from the list
// at once and handed to the manager marked supprime on "Valider" only.
#include "assistance/ecrans/fiche_liste_token_sav.h"

#include "foundation/values/date_time.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Plays the manager's part for the window: it supplies three fixed tokens and notes what comes
// back, so the test can tell a validated deletion from an abandoned one.
class TGestionnaireEssai : public TObjetInterfacable, public IGestionnaireListeTokenSAV {
 public:
  TGestionnaireEssai() : TObjetInterfacable(true) {}
  void RemplirTable(TTableAffTokenSAV* table) override {
    // Added out of validity order on purpose: by end date the tokens come as 2, 3, 1, which
    // differs from the order of insertion and so reveals the sort.
    const struct {
      uint32_t numero;
      const char16_t* nom;
      TDateTime fin;
    } tokens[] = {{1, u"Martin", EncodeDate(2025, 1, 2)},
                  {2, u"Bernard", EncodeDate(2024, 12, 10)},
                  {3, u"Durand", EncodeDate(2025, 1, 1)}};
    for (const auto& t : tokens) {
      TypeTokenSAV token;
      token.Visible = true;
      token.Numero = t.numero;
      token.Nom = QString::fromUtf16(t.nom);
      token.DateFinValidite = t.fin;
      table->AjouterArticle(token);
    }
  }
  // Reads the table of modifications alone. A deleted token is still present there, recognised by
  // its status. The list is cleared first, so it describes the latest call.
  void AppliquerModifications(TTableAffTokenSAV*, TTableAffTokenSAV* tableModifiee) override {
    ++applications;
    supprimes.clear();
    for (const Cardinal numero : tableModifiee->NumerosArticles())
      if (tableModifiee->ArticleEnPlace(numero)->Statut == TypeStatutTokenSAV::supprime)
        supprimes.push_back(tableModifiee->ArticleEnPlace(numero)->Numero);
  }
  bool ListeDisponible() override { return true; }

  int applications = 0;
  std::vector<uint32_t> supprimes;

 protected:
  // Answers for the manager's interface first, then leaves other identifiers to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionnaireListeTokenSAV>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(FicheListeTokenSAV, SuppressionEtValidation) {
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider ? "valider" : "annuler");
    // Held by the test so that its records can still be read once the window has closed.
    const IPtr<TGestionnaireEssai> gestionnaire = Creer<TGestionnaireEssai>();
    // Starts at the opposite of the expected value, so a reading that was not made cannot pass.
    bool annulerAuDebut = true, annulerApres = false;
    int32_t lignesAvant = 0, lignesApres = 0;
    uint32_t premierApres = 0;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheListeTokenSAV*>(d);
      ASSERT_NE(fiche, nullptr);
      annulerAuDebut = fiche->BtnAnnuler->isEnabled();
      lignesAvant = fiche->TableAff()->NombreLignes();
      // Nothing is selected yet, so there is nothing to delete.
      EXPECT_FALSE(fiche->ActionSupprimerSelection->isEnabled());
      // Line 1 is the earliest validity: token 2.
      fiche->ListeTokenSAV->SelectionnerLigne(1);
      fiche->SupprimerSelection();
      lignesApres = fiche->TableAff()->NombreLignes();
      premierApres = fiche->TableAff()->ArticleEnPlace(fiche->TableAff()->LigneEnNumero(1))->Numero;
      annulerApres = fiche->BtnAnnuler->isEnabled();
      (valider ? fiche->BtnValider : fiche->BtnAnnuler)->click();
    });
    // Blocks until the callback clicks one of the two buttons.
    AfficherListeTokenSAV(gestionnaire.get());
    ASSERT_TRUE(pilote.Execute());
    EXPECT_FALSE(annulerAuDebut);
    EXPECT_EQ(lignesAvant, 3);
    EXPECT_EQ(lignesApres, 2);
    EXPECT_EQ(premierApres, 3u);
    EXPECT_TRUE(annulerApres);
    // On "Annuler" the manager is not called at all, which is why its list is examined for
    // "Valider" alone.
    EXPECT_EQ(gestionnaire->applications, valider ? 1 : 0);
    if (valider) {
      EXPECT_EQ(gestionnaire->supprimes, std::vector<uint32_t>{2});
    }
  }
}

}  // namespace
}  // namespace orvane
