/*
 * Tests that a column-count object can be reached through its parent interfaces, and that the
 * global creator of column-choice forms can be installed, called and released. Two fakes stand in
 * for the real objects: one computes column names from a count, the other counts the requests it
 * gets and returns null instead of a form. The second test fills a global pointer, so it needs
 * that pointer empty at the start and empties it again at the end.
 */
#include "ui/lists/elements/choix_colonne.h"

#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

// A column-count object: only the family's own methods answer.
class TUtilitaireDynamiqueEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneDynamique {
 public:
  TUtilitaireDynamiqueEssai() : TObjetInterfacable(true) {}
  QString GetLibelleLong(const QString& nom) override { return nom + u" (long)"_qs; }
  QString GetLibelleCourt(const QString& nom) override { return nom; }
  const QImage* GetImage(const QString&) override { return nullptr; }
  int32_t GetLargeur(const QString&) override { return 40; }
  QString GetChaineLargeurInitiale(const QString&) override { return u"000"_qs; }
  QString GetHint(const QString&) override { return {}; }
  bool GetToujoursVisible(const QString&) override { return false; }
  bool GetVisible(const QString&) override { return true; }
  bool EstEditable(const QString&) override { return false; }
  int32_t GetNombreMax() override { return 4; }
  int32_t GetNombre() override { return FNombre; }
  // Names the columns between the current count and the requested one, in either direction. With
  // FNombre at 2, asking for 4 gives Col3 and Col4, and asking for 1 gives Col2; an equal count
  // gives an empty list.
  QStringList GetNomsColonnes(int32_t nombre) override {
    QStringList noms;
    for (int32_t i = std::min(nombre, FNombre); i < std::max(nombre, FNombre); ++i) noms << u"Col%1"_qs.arg(i + 1);
    return noms;
  }
  // Goes back to the count last memorised, which is 0 if MemoriserEtat was never called.
  void AnnulerModifications() override { FNombre = FMemorise; }
  void MemoriserEtat() override { FMemorise = FNombre; }
  QString GetLibelle() override { return u"Colonnes"_qs; }

  int32_t FNombre = 2;
  int32_t FMemorise = 0;

 protected:
  // An interface missing from this list is left to the base class, so a parent interface has to be
  // named here to be answered at this level.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IUtilitaireAffichageColonneDynamique, IUtilitaireAffichageColonneStrFille,
                              IUtilitaireAffichageColonneMinimal>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A creator that records what it was asked and makes no form.
class TInstanciateurEssai : public TObjetInterfacable, public IInstanciateurFicheChoixColonne {
 public:
  // The destructor writes through libere, so the flag must outlive the object.
  explicit TInstanciateurEssai(bool* libere) : TObjetInterfacable(true), FLibere(libere) {}
  ~TInstanciateurEssai() override { *FLibere = true; }
  IPtr<IFicheCPChoixColonne> Creer(QWidget*) override {
    ++FCreations;
    return nullptr;
  }
  IPtr<IFicheCPChoixColonne> CreerDynamique(
      QWidget*, const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& utilitaires) override {
    // Memorising here leaves a trace in each object, which lets the test see that the call reached
    // it.
    for (const auto& u : utilitaires) u->MemoriserEtat();
    FDynamiques += static_cast<int32_t>(utilitaires.size());
    return nullptr;
  }

  int32_t FCreations = 0;
  int32_t FDynamiques = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurFicheChoixColonne>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool* FLibere;
};

TEST(ChoixColonne, UtilitaireDynamiqueParSesInterfacesParentes) {
  IPtr<TUtilitaireDynamiqueEssai> objet = Creer<TUtilitaireDynamiqueEssai>();
  IPtr<IUtilitaireAffichageColonneMinimal> minimal = Interroger<IUtilitaireAffichageColonneMinimal>(objet.get());
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->GetLibelleLong(u"Col1"_qs), u"Col1 (long)"_qs);
  IPtr<IUtilitaireAffichageColonneDynamique> dynamique =
      Interroger<IUtilitaireAffichageColonneDynamique>(minimal.get());
  ASSERT_TRUE(dynamique);
  EXPECT_EQ(dynamique->GetNomsColonnes(4), (QStringList{u"Col3"_qs, u"Col4"_qs}));
  EXPECT_EQ(dynamique->GetNomsColonnes(1), (QStringList{u"Col2"_qs}));
  EXPECT_FALSE(Interroger<IUtilitaireAffichageColonneStr>(objet.get())) << "not a column display service of a grid";
}

TEST(ChoixColonne, CreateurDuChoixDeColonnes) {
  ASSERT_FALSE(InstanciateurFicheChoixColonne) << "empty until the application's start-up fills it";
  bool libere = false;
  InstanciateurFicheChoixColonne = Creer<TInstanciateurEssai>(&libere);
  // This plain pointer holds no reference: the counters must be read before the global is emptied.
  auto* instanciateur = static_cast<TInstanciateurEssai*>(InstanciateurFicheChoixColonne.get());
  IPtr<TUtilitaireDynamiqueEssai> u = Creer<TUtilitaireDynamiqueEssai>();
  // 3 differs from both initial values, 2 and 0, so finding it in FMemorise proves the state was
  // memorised during the call.
  u->FNombre = 3;
  EXPECT_FALSE(InstanciateurFicheChoixColonne->Creer(nullptr));
  InstanciateurFicheChoixColonne->CreerDynamique(nullptr, {IPtr<IUtilitaireAffichageColonneDynamique>(u.get())});
  EXPECT_EQ(instanciateur->FCreations, 1);
  EXPECT_EQ(instanciateur->FDynamiques, 1);
  EXPECT_EQ(u->FMemorise, 3);
  // Drops the last reference, which destroys the creator and sets libere.
  InstanciateurFicheChoixColonne = nullptr;
  EXPECT_TRUE(libere);
}

}  // namespace
}  // namespace orvane
