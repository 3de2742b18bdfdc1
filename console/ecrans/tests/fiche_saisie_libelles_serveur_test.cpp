#include "console/ecrans/fiche_saisie_libelles_serveur.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// The dialog's texts, and "&Valider" following the name: empty disables
// it, a single blank enables it again.
TEST(FicheSaisieLibellesServeur, CaptionsAndValidateFollowingTheName) {
  TFicheSaisieLibellesServeurAdministre fiche(nullptr);
  fiche.InitialiserLibelles(u"Serveur"_qs, u"Salle 2"_qs);
  EXPECT_EQ(fiche.windowTitle(), u"Saisie des libellés du serveur"_qs);
  EXPECT_EQ(fiche.LabelNom()->Caption(), u"Nom"_qs);
  EXPECT_EQ(fiche.LabelDescription()->Caption(), u"Description"_qs);
  EXPECT_EQ(fiche.BtnValider()->Caption(), u"&Valider"_qs);
  EXPECT_EQ(fiche.BtnAnnuler()->Caption(), u"&Annuler"_qs);
  EXPECT_EQ(fiche.EditDescription()->Text(), u"Salle 2"_qs);
  struct Cas {
    const char16_t* nom;
    bool valider;
  };
  for (const Cas c : {Cas{u"Serveur", true}, Cas{u"", false}, Cas{u" ", true}, Cas{u"", false}}) {
    fiche.EditNom()->SetText(QString::fromUtf16(c.nom));
    EXPECT_EQ(fiche.BtnValider()->isEnabled(), c.valider) << '"' << QString::fromUtf16(c.nom).toStdString() << '"';
  }
}

// Through the interface the model reaches: OK gives the texts as typed,
// blanks kept; "&Annuler" answers false and leaves the texts as they were.
TEST(FicheSaisieLibellesServeur, TheRegisteredInputGivesTheTypedTextsOrNothing) {
  const IPtr<ISaisieLibellesServeur> saisie(Creer<TSaisieLibellesServeur>());
  struct Cas {
    bool valider;
    const char16_t* nom;
    const char16_t* descriptif;
  };
  for (const Cas c : {Cas{true, u"  Nouveau nom ", u" B "}, Cas{false, u"Serveur", u"Salle 2"}}) {
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheSaisieLibellesServeurAdministre*>(d);
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->EditNom()->Text(), u"Serveur"_qs);
      fiche->EditNom()->SetText(u"  Nouveau nom "_qs);
      fiche->EditDescription()->SetText(u" B "_qs);
      (c.valider ? fiche->BtnValider() : fiche->BtnAnnuler())->click();
    });
    QString nom = u"Serveur"_qs;
    QString descriptif = u"Salle 2"_qs;
    EXPECT_EQ(saisie->SaisirLibelles(nom, descriptif), c.valider);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(nom, QString::fromUtf16(c.nom));
    EXPECT_EQ(descriptif, QString::fromUtf16(c.descriptif));
  }
}

}  // namespace
}  // namespace orvane
