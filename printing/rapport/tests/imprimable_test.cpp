/*
 * Checks what a printable does with its footnotes, its footer model and its text margins. The
 * tests attach a test printable to a TRapportEssai, set its options, then either run GenererPages
 * and read what the printable recorded (Dessins, PagesRenvois, Chargements) or question the
 * printable directly. Options have to be set before the generation that is to obey them. The
 * footer test brings a model and a printable of its own, to follow the path from an option's
 * identifier to a loaded model, its context and the height it takes from the page.
 */
#include "printing/rapport/imprimable.h"

#include "testing/ecrans/rapport_essai.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::TConvertisseurEssai;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;

// Footnotes left by the only part, by the options' management.
TEST(Imprimable, RenvoisSelonLaGestion) {
  struct Cas {
    const char* nom;
    TypeGestionRenvoisImp gestion;
    bool delegues;
    std::vector<int32_t> pagesRenvois;
  };
  const std::vector<Cas> cas = {
      {"aucune gestion: jamais dessines", impRenvoisAucun, false, {}},
      {"cumules a la fin, sur la page du contenu", impRenvoisCumulesALaFin, false, {1}},
      {"apres la page", impRenvoisApresPage, false, {1}},
      {"sous le bloc", impRenvoisSousBloc, false, {1}},
      {"delegues: jamais dessines par l'imprimable", impRenvoisCumulesALaFin, true, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportEssai rapport;
    TPartieEssai partie{{1000, 1000}};
    // Two notes still give one entry in PagesRenvois, which holds pages and not notes.
    partie.Renvois = 2;
    auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{partie});
    imprimable->Options()->SetGestionRenvois(c.gestion);
    imprimable->Options()->SetRenvoisSontDelegues(c.delegues);
    rapport.GenererPages();
    EXPECT_EQ(imprimable->PagesRenvois, c.pagesRenvois);
    EXPECT_EQ(imprimable->Dessins.size(), 1u);
    EXPECT_EQ(rapport.NumeroDernierePage(), 1);
  }
}

// In the table EncoreAImprimer is true while content remains or undelegated notes wait, even with
// no management to draw them. RenvoisAImprimer also needs a management, and with
// impRenvoisCumulesALaFin the content must be finished.
TEST(Imprimable, EncoreAImprimerEtRenvoisAImprimer) {
  struct Cas {
    const char* nom;
    TypeGestionRenvoisImp gestion;
    bool delegues, termine, renvois;
    bool encore, aImprimer;
  };
  const std::vector<Cas> cas = {
      {"contenu restant", impRenvoisAucun, false, false, false, true, false},
      {"tout fait", impRenvoisCumulesALaFin, false, true, false, false, false},
      {"renvois sans gestion", impRenvoisAucun, false, true, true, true, false},
      {"renvois a la fin, contenu fini", impRenvoisCumulesALaFin, false, true, true, true, true},
      {"renvois a la fin, contenu restant", impRenvoisCumulesALaFin, false, false, true, true, false},
      {"renvois sous bloc, contenu restant", impRenvoisSousBloc, false, false, true, true, true},
      {"renvois apres page, contenu restant", impRenvoisApresPage, false, false, true, true, true},
      {"renvois delegues", impRenvoisSousBloc, true, true, true, false, false},
  };
  TRapportEssai rapport;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // No parts means finished content; one part not yet drawn means content remaining. No
    // generation runs, so the waiting notes are set by hand.
    auto* imprimable = Creer<TImprimableEssai>(
        &rapport, c.termine ? std::vector<TPartieEssai>{} : std::vector<TPartieEssai>{{{10, 10}}});
    imprimable->Options()->SetGestionRenvois(c.gestion);
    imprimable->Options()->SetRenvoisSontDelegues(c.delegues);
    imprimable->RenvoisEnAttente = c.renvois ? 1 : 0;
    EXPECT_EQ(imprimable->EncoreAImprimer(), c.encore);
    EXPECT_EQ(imprimable->RenvoisAImprimer(), c.aImprimer);
    // The report outlives the loop, so each case frees its own printable.
    imprimable->Free();
  }
}

// A model known by its identifier, of a fixed height.
class TModeleEssai : public TObjetInterfacable, public IModeleEntetePied {
 public:
  explicit TModeleEssai(uint32_t AIdentifiant) : TObjetInterfacable(true), FIdentifiant(AIdentifiant) {}
  // Fixed whatever the width, so that the test can subtract it from the page height.
  int32_t HauteurPourLargeur(TCanvas&, int32_t) override { return 120; }
  void Dessiner(TRect& ARectUtilise, TCanvas&, const TRect& ARect, bool, bool, int32_t) override {
    ARectUtilise = ARect;
    Rects.push_back(ARect);
  }
  void AffecterContexte(TObject* AContexte) override { Contexte = AContexte; }
  uint32_t Identifiant() override { return FIdentifiant; }

  std::vector<TRect> Rects;
  TObject* Contexte = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IModeleEntetePied>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  uint32_t FIdentifiant;
};

// A printable whose models follow the options' identifiers and that gives
// them a context.
class TImprimableModeles : public TImprimableEssai, public IContexteModelesImprimable {
 public:
  using TImprimableEssai::TImprimableEssai;
  // Identifier 0 stands for no model. The counter shows how often a load was asked for.
  void ChargerModeles() override {
    ++Chargements;
    if (Options()->IdentModelePied() != 0) FModelePied = Creer<TModeleEssai>(Options()->IdentModelePied());
  }
  TObject* GetContexteModeles() override { return &Contexte; }

  int Chargements = 0;
  // Only its address matters: the test compares it with the context the model received.
  TRapportEssai Contexte;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContexteModelesImprimable>(this, iid, objet) ||
           TImprimableEssai::GetInterface(iid, objet);
  }
};

TEST(Imprimable, ModelesRechargesQuandIlsChangent) {
  TRapportEssai rapport;
  auto* imprimable = Creer<TImprimableModeles>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
  EXPECT_FALSE(imprimable->ModelesModifies());
  imprimable->Options()->SetIdentModelePied(7);
  EXPECT_TRUE(imprimable->ModelesModifies());
  rapport.GenererPages();
  EXPECT_EQ(imprimable->Chargements, 1);
  ASSERT_TRUE(imprimable->ModelePied());
  auto* modele = dynamic_cast<TModeleEssai*>(imprimable->ModelePied().get());
  ASSERT_NE(modele, nullptr);
  EXPECT_EQ(modele->Contexte, &imprimable->Contexte);
  // The model's height is kept above the footer band.
  EXPECT_EQ(rapport.HauteurPiedDePagePersonnalise(), 120);
  EXPECT_EQ(rapport.TaillePage().height(), 2970 - 120);
  rapport.LibererPages();
  // The loaded model outlives the pages: identifier 7 still matches, and only the change to 8
  // calls for a new load.
  EXPECT_FALSE(imprimable->ModelesModifies());
  imprimable->Options()->SetIdentModelePied(8);
  EXPECT_TRUE(imprimable->ModelesModifies());
}

TEST(Imprimable, MargesDeTexte) {
  // Not used by name: it lives through the test so that margins in centimetres can be turned into
  // pixels without a generation.
  TConvertisseurEssai convertisseur;
  TRapportEssai rapport;
  auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
  imprimable->Options()->MargesTexte() = TMarges(0.1, 0.2, 0.3, 0.4);  // 10, 20, 30, 40 pixels
  struct Cas {
    const char* nom;
    TRect rect;
    bool horizontal, vertical;
    TRect attendu;
  };
  // Left and top move in by 10 and 20, right and bottom by 30 and 40. In the last case right would
  // be 130 - 30 = 100, short of the left edge at 110, and bottom 150 - 40 = 110, short of 120;
  // both stop at the opposite edge, which leaves an empty rectangle.
  const std::vector<Cas> cas = {
      {"les deux axes", {100, 100, 300, 200}, true, true, {110, 120, 270, 160}},
      {"horizontal seul", {100, 100, 300, 200}, true, false, {110, 100, 270, 200}},
      {"vertical seul", {100, 100, 300, 200}, false, true, {100, 120, 300, 160}},
      {"plus etroit que les marges", {100, 100, 130, 150}, true, true, {110, 120, 110, 120}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(imprimable->ReduireParMargesTexte(c.rect, c.horizontal, c.vertical), c.attendu);
  }
}

}  // namespace
}  // namespace orvane::impression
