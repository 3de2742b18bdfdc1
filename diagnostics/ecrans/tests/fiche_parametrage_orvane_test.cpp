#include "diagnostics/ecrans/fiche_parametrage_orvane.h"

#include "application/parametres/options_orvane.h"
#include "diagnostics/ecrans/saisie_diverse.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_numerique.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// A server-mode window over two server wrappers, loaded but not shown.
struct TFicheEssai {
  TOptionsWrapperLibrairiesAS librairies;
  TOptionsWrapperTremlineAS tremline;
  std::unique_ptr<TOvFicheParametrageOrvane> fiche;

  explicit TFicheEssai(bool serveur = true) {
    fiche.reset(CreerFicheParametrage(u"Essai"_qs, 1, false, serveur));
    // Added out of name order: the groups are ordered by name.
    fiche->AjouterWrapper(&tremline);
    fiche->AjouterWrapper(&librairies);
    fiche->Charger();
  }
  TTableAffOptions* Table() const { return fiche->Table(); }
  int32_t NombreOptionsWrappers() const { return librairies.GetNbOptions() + tremline.GetNbOptions(); }
  // The rows in line order.
  std::vector<TypeOption> Lignes() const {
    std::vector<TypeOption> lignes;
    for (int32_t l = 1; l <= Table()->NombreLignes(); ++l)
      lignes.push_back(Table()->LireArticle(Table()->LigneEnNumero(l)));
    return lignes;
  }
};

// In tree mode each group row comes before its options; without it the
// groups disappear and every option shows; back in tree mode each option
// is under its group again.
TEST(FicheParametrageOrvane, ModesArbreEtListe) {
  TFicheEssai essai;
  TTableAffOptions* table = essai.Table();
  const int32_t options = essai.NombreOptionsWrappers();
  ASSERT_GT(options, 10);
  for (const bool arbre : {true, false, true}) {
    SCOPED_TRACE(arbre);
    if (table->ModeArbre() != arbre) essai.fiche->BasculerModeArbre();
    const std::vector<TypeOption> lignes = essai.Lignes();
    EXPECT_EQ(static_cast<int32_t>(lignes.size()), options + (arbre ? 2 : 0));
    EXPECT_EQ(essai.fiche->ListeParam()->Vue().NombreLignes(), static_cast<int32_t>(lignes.size()));
    int32_t groupes = 0;
    Cardinal groupe = 0;
    for (const TypeOption& l : lignes) {
      if (TTableAffOptions::EstGroupe(l)) {
        ++groupes;
        continue;
      }
      EXPECT_EQ(l.FNumeroPere, arbre ? l.FPereBackup : table->Racine());
      if (arbre && groupe != 0) {
        EXPECT_TRUE(l.FPereBackup == groupe || groupes == 2);
      }
      groupe = l.FPereBackup;
    }
    EXPECT_EQ(groupes, arbre ? 2 : 0);
    EXPECT_EQ(table->NombreOptions(), options);
  }
}

// Sorting by number orders the options of each group by their number in
// either direction; the groups stay ordered by name.
TEST(FicheParametrageOrvane, TriParNumeroDansChaqueGroupe) {
  for (const int32_t sens : {1, -1}) {
    SCOPED_TRACE(sens);
    TFicheEssai essai;
    essai.Table()->SetColonneTri(TypeColonneListe::colId);
    essai.Table()->SetSensTri(sens);
    essai.Table()->Rafraichir();
    QStringList groupes;
    int32_t precedent = 0;
    bool premier = true;
    for (const TypeOption& l : essai.Lignes()) {
      if (TTableAffOptions::EstGroupe(l)) {
        groupes << l.FInfos[static_cast<size_t>(TypeColonneListe::colDesc)];
        premier = true;
        continue;
      }
      if (!premier) {
        EXPECT_EQ(l.FIdxWrapper, precedent + sens);
      }
      precedent = l.FIdxWrapper;
      premier = false;
    }
    EXPECT_EQ(groupes, (QStringList{u"Options Librairies"_qs, u"Options Tremline"_qs}));
  }
}

// "Valeur par défaut" resets an option row and nothing on a group row.
TEST(FicheParametrageOrvane, ValeurParDefaut) {
  TFicheEssai essai;
  TTableAffOptions* table = essai.Table();
  const int32_t debug = [&] {
    for (int32_t n = 0; n < essai.librairies.GetNbOptions(); ++n)
      if (essai.librairies.GetStrIdentifiant(n) == u"debug"_qs) return n;
    return -1;
  }();
  ASSERT_GE(debug, 0);
  ASSERT_TRUE(essai.librairies.EditerOptionNumero(debug, nullptr));  // a Boolean toggles
  essai.fiche->Repeindre();
  Cardinal numero = 0;
  Cardinal groupe = 0;
  for (const Cardinal n : table->NumerosOptions()) {
    const TypeOption l = table->LireArticle(n);
    if (table->Wrapper(l) == &essai.librairies && l.FIdxWrapper == debug) {
      numero = n;
      groupe = l.FPereBackup;
    }
  }
  ASSERT_NE(numero, 0u);
  EXPECT_FALSE(table->LireArticle(numero).FDefault);
  const TypeOption avantGroupe = table->LireArticle(groupe);
  EXPECT_FALSE(table->ReinitialiserOption(groupe));
  essai.fiche->EditerLigne(table->NumeroEnLigne(groupe), TypeColonneListe::colDefault);
  EXPECT_EQ(table->LireArticle(groupe).FInfos, avantGroupe.FInfos);
  EXPECT_FALSE(table->LireArticle(numero).FDefault);
  essai.fiche->EditerLigne(table->NumeroEnLigne(numero), TypeColonneListe::colDefault);
  EXPECT_TRUE(table->LireArticle(numero).FDefault);
  EXPECT_TRUE(essai.librairies.GetEstValeurParDefaut(debug));
}

// Save then delete in server use leaves every name in the list to delete
// only; each list stays sorted and without repeats.
TEST(FicheParametrageOrvane, ListesSauvegardeEtSuppression) {
  TFicheEssai essai;
  const QStringList noms = {u"Options Librairies"_qs, u"Options Tremline"_qs};
  essai.fiche->BtnSave()->click();
  essai.fiche->BtnSave()->click();
  EXPECT_EQ(essai.fiche->OptionsASauvegarder(), noms);
  EXPECT_TRUE(essai.fiche->OptionsASupprimer().isEmpty());
  essai.fiche->BtnDelete()->click();
  EXPECT_TRUE(essai.fiche->OptionsASauvegarder().isEmpty());
  EXPECT_EQ(essai.fiche->OptionsASupprimer(), noms);
}

// The right label: selected rows / option rows; group rows refuse the selection.
TEST(FicheParametrageOrvane, LibelleSelection) {
  TFicheEssai essai;
  TOvSkinListe* liste = essai.fiche->ListeParam();
  const int32_t options = essai.NombreOptionsWrappers();
  std::vector<int32_t> lignes;
  for (int32_t l = 1; l <= essai.Table()->NombreLignes() && lignes.size() < 3; ++l)
    if (essai.Table()->EstOption(essai.Table()->LigneEnNumero(l))) lignes.push_back(l);
  liste->SetLignesSelectionnees(lignes);
  EXPECT_EQ(essai.fiche->TexteSelection(), QString::number(3) + u" / "_qs + QString::number(options));
  ASSERT_TRUE(liste->SurRequeteSelection);
  EXPECT_FALSE(liste->SurRequeteSelection(
      liste, TListCoord::Create(1, essai.Table()->NumeroEnLigne(essai.Table()->LigneEnNumero(1)))));
  EXPECT_TRUE(liste->SurRequeteSelection(liste, TListCoord::Create(1, lignes.front())));
}

// The server editor answers the two lists on OK only.
TEST(FicheParametrageOrvane, EditerOptionsServeur) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    TOptionsWrapperLibrairiesAS librairies;
    QString titre;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TOvFicheParametrageOrvane*>(d);
      ASSERT_TRUE(fiche);
      titre = fiche->windowTitle();
      EXPECT_FALSE(fiche->BtnDemo()->isVisibleTo(fiche));
      fiche->BtnSave()->click();
      (ok ? fiche->BtnFermer() : fiche->BtnAnnuler())->click();
    });
    QStringList aSauvegarder, aSupprimer;
    EXPECT_EQ(EditerOptionsServeur({&librairies}, u"Options dynamique du serveur"_qs, aSauvegarder, aSupprimer), ok);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Options dynamique du serveur"_qs);
    EXPECT_EQ(aSauvegarder, ok ? QStringList{u"Options Librairies"_qs} : QStringList());
    EXPECT_TRUE(aSupprimer.isEmpty());
  }
}

// "Exemple" opens the sample set "Test" in a modal editor of its own, with
// its options of every kind under one group.
TEST(FicheParametrageOrvane, ExempleOuvreLeJeuDeTests) {
  TOptionsWrapperLibrairiesAS librairies;
  const std::unique_ptr<TOvFicheParametrageOrvane> fiche(CreerFicheParametrage(u"Options"_qs, 1, true, false));
  fiche->AjouterWrapper(&librairies);
  QString titre;
  int32_t options = 0;
  QString groupe;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* exemple = dynamic_cast<TOvFicheParametrageOrvane*>(d);
    if (!exemple) return;
    titre = exemple->windowTitle();
    exemple->Charger();
    options = static_cast<int32_t>(exemple->Table()->NumerosOptions().size());
    EXPECT_TRUE(exemple->BtnDemo()->isVisibleTo(exemple));
    exemple->BtnFermer()->click();
  });
  fiche->BtnDemo()->click();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Jeux de tests"_qs);
  EXPECT_EQ(options, 9);
  TOptionsWrapperTest test;
  EXPECT_EQ(test.NomOptions(), u"Test"_qs);
}

struct TCommandesEssai : ICommandesFichiersOptions {
  void SauvegarderFichiers() override { journal << u"sauvegarder"_qs; }
  void SupprimerFichiers() override { journal << u"supprimer"_qs; }
  QStringList journal;
};

// The line of that option of that wrapper; 0 when none.
int32_t LigneOption(TOvFicheParametrageOrvane* fiche, const TOptionsWrapper* wrapper, const QString& identifiant) {
  TTableAffOptions* table = fiche->Table();
  for (const Cardinal n : table->NumerosOptions()) {
    const TypeOption l = table->LireArticle(n);
    if (table->Wrapper(l) == wrapper && l.FInfos[static_cast<size_t>(TypeColonneListe::colProp)] == identifiant)
      return table->NumeroEnLigne(n);
  }
  return 0;
}

QString Valeur(TOvFicheParametrageOrvane* fiche, int32_t ligne) {
  return fiche->Table()
      ->LireArticle(fiche->Table()->LigneEnNumero(ligne))
      .FInfos[static_cast<size_t>(TypeColonneListe::colVal)];
}

// The edit of a column on a line, as the grid asks it.
bool Editer(TOvFicheParametrageOrvane* fiche, const QString& colonne, int32_t ligne) {
  auto* c = dynamic_cast<TInfoColonneOption*>(fiche->ListeParam()->Vue().GetColonneParNom(colonne));
  if (!c) return false;
  TypeToucheDeValidation touche{};
  bool continuer = true;
  c->AppliquerProcedureEdition(0, ligne, touche, continuer);
  return !continuer;
}

// The registered editor over the window: the wrappers are listed under
// their groups with the six columns; a Boolean toggles; on OK the last of
// save and delete reaches the commands, on cancel nothing does.
TEST(EditeurOptionsDynamiquesFiche, ListeCommandesEtResultat) {
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider);
    TOptionsWrapperLibrairiesAS librairies;
    TOptionsWrapperTremlineAS tremline;
    TCommandesEssai commandes;
    const IPtr<IEditeurOptionsDynamiques> editeur(Creer<TEditeurOptionsDynamiquesFiche>());
    QStringList titresColonnes;
    QString titre;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TOvFicheParametrageOrvane*>(d);
      ASSERT_TRUE(fiche);
      titre = fiche->windowTitle();
      for (const char16_t* nom : {u"colId", u"colProp", u"colDesc", u"colType", u"colVal", u"colDefault"}) {
        TAbstractInfoColonne* c = fiche->ListeParam()->Vue().GetColonneParNom(QString::fromUtf16(nom));
        titresColonnes << (c ? c->TitreCourt : u"?"_qs);
      }
      const int32_t debug = LigneOption(fiche, &librairies, u"debug"_qs);
      ASSERT_GT(debug, 0);
      const QString avant = Valeur(fiche, debug);
      EXPECT_TRUE(Editer(fiche, u"colVal"_qs, debug)) << "the edit does not go on to another cell";
      EXPECT_NE(Valeur(fiche, debug), avant);
      EXPECT_TRUE(Editer(fiche, u"colVal"_qs, 1));  // a group row: nothing
      fiche->BtnSave()->click();
      fiche->BtnDelete()->click();
      (valider ? fiche->BtnFermer() : fiche->BtnAnnuler())->click();
    });
    EXPECT_EQ(editeur->Editer(u"Options dynamique du serveur"_qs, {&librairies, &tremline}, &commandes), valider);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Options dynamique du serveur"_qs);
    EXPECT_EQ(titresColonnes,
              (QStringList{QString(), u"Identifiant"_qs, u"Description"_qs, u"Type"_qs, u"Valeur"_qs, u"Défaut"_qs}));
    EXPECT_EQ(commandes.journal, valider ? QStringList{u"supprimer"_qs} : QStringList());
    // The tree changed; the record takes it when the options are sent.
    EXPECT_FALSE(librairies.Options().debug);
    librairies.Valider();
    EXPECT_TRUE(librairies.Options().debug);
  }
}

// Each kind of value is entered in the typed value dialog (an enumeration
// chosen by its name); a text that cannot be read leaves the value.
TEST(EditeurOptionsDynamiquesFiche, ChaqueGenreDeValeurSeModifie) {
  TOptionsWrapperLibrairiesAS librairies;
  struct Cas {
    const char* option;
    std::function<void(TFrameDeSaisieDiverse*)> action;
    QString valeur;  // shown afterwards
  };
  const std::vector<Cas> cas = {
      {"xi.SeuilSuppressionMultiple", [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"-35"_qs); }, u"-35"_qs},
      {"trace.tracerblocs", [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"4000000000"_qs); },
       u"4000000000"_qs},
      {"xi.decalagenumeros",
       [](TFrameDeSaisieDiverse* f) {
         f->ComboSaisie()->setCurrentIndex(f->ComboSaisie()->findText(u"cDecalageFixe"_qs));
       },
       u"cDecalageFixe"_qs},
      {"xi.decalagenumeros", [](TFrameDeSaisieDiverse* f) { f->ComboSaisie()->setCurrentIndex(-1); },
       u"cDecalageFixe"_qs},
      {"GestionThemesVCL.fichier", [](TFrameDeSaisieDiverse* f) { f->EditChaine()->setText(u"clair.theme"_qs); },
       u"clair.theme"_qs},
  };
  QStringList aSauvegarder, aSupprimer;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TOvFicheParametrageOrvane*>(d);
    ASSERT_TRUE(fiche);
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.option);
      const int32_t ligne = LigneOption(fiche, &librairies, QString::fromUtf8(c.option));
      ASSERT_GT(ligne, 0);
      test::TPiloteDialogue saisie([&](QDialog* s) {
        auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(s);
        auto* frame = s->findChild<TFrameDeSaisieDiverse*>();
        ASSERT_TRUE(boite && frame);
        c.action(frame);
        boite->Bouton(OvBOK)->click();
      });
      Editer(fiche, u"colVal"_qs, ligne);
      EXPECT_TRUE(saisie.Execute());
      EXPECT_EQ(Valeur(fiche, ligne), c.valeur);
    }
    fiche->BtnFermer()->click();
  });
  EXPECT_TRUE(EditerOptionsServeur({&librairies}, u"Options dynamique du serveur"_qs, aSauvegarder, aSupprimer));
  EXPECT_TRUE(pilote.Execute());
  librairies.Valider();
  EXPECT_EQ(librairies.Options().xi.SeuilSuppressionMultiple, -35);
  EXPECT_EQ(librairies.Options().trace.tracerblocs, 4000000000u);
  EXPECT_EQ(librairies.Options().xi.decalagenumeros, TypeOptionDecalage::cDecalageFixe);
  EXPECT_EQ(librairies.Options().GestionThemesVCL.fichier, u"clair.theme"_qs);
}

}  // namespace
}  // namespace orvane
