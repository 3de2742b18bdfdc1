/*
 * Checks how a progress object turns the calls made on it into calls on the asynchronous factory
 * behind it, and which ones it holds back. TFabriqueTemoin takes the factory's place and notes
 * calls as text, with the GUID of the latest; a test drives the progress, then compares the notes.
 * Prendre empties the list, so a comparison covers just the calls since the previous reading. The
 * fixture supplies the clock from maintenant, which lets the limit on sending be tested without
 * sleeping. The last test uses the windowless factory instead and reads the state it keeps by
 * GUID.
 */
#include "foundation/systeme/progression.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>

#include <vector>

namespace orvane {
namespace {

// An asynchronous factory that writes down every call it receives; with
// locale it also answers the local interface.
class TFabriqueTemoin : public TObjetInterfacable, public IFabriqueProgressionAsyncLocale {
 public:
  explicit TFabriqueTemoin(bool locale) : TObjetInterfacable(true), locale_(locale) {}

  void Instancier(const TGUID& g, TOvPatienceOptions options, const QString& caption) override {
    // Options are noted as their byte, so OvPOInfinie with the caption "Copie" gives "Instancier 2
    // Copie".
    Noter(g, u"Instancier %1 %2"_qs.arg(int{OptionsPatienceEnOctet(options)}).arg(caption));
  }
  void Liberer(const TGUID& g) override { Noter(g, u"Liberer"_qs); }
  void Afficher(const TGUID& g) override { Noter(g, u"Afficher"_qs); }
  void Masquer(const TGUID& g) override { Noter(g, u"Masquer"_qs); }
  void SetChangeTitre(const TGUID& g, const QString& t) override { Noter(g, u"SetChangeTitre "_qs + t); }
  void SetTexteInfo(const TGUID& g, const QString& t) override { Noter(g, u"SetTexteInfo "_qs + t); }
  void SetValeur(const TGUID& g, int32_t v) override { Noter(g, u"SetValeur %1"_qs.arg(v)); }
  void SetValeurMin(const TGUID& g, int32_t v) override { Noter(g, u"SetValeurMin %1"_qs.arg(v)); }
  void SetValeurMax(const TGUID& g, int32_t v) override { Noter(g, u"SetValeurMax %1"_qs.arg(v)); }
  void SetOptions(const TGUID& g, TOvPatienceOptions o) override {
    Noter(g, u"SetOptions %1"_qs.arg(int{OptionsPatienceEnOctet(o)}));
  }
  bool Interruption(const TGUID& g) override {
    Noter(g, u"Interruption"_qs);
    return interruption;
  }
  void NettoyerInterruption(const TGUID& g) override { Noter(g, u"NettoyerInterruption"_qs); }
  QRect GetScreenRect(const TGUID& g) override {
    Noter(g, u"GetScreenRect"_qs);
    return QRect(10, 20, 300, 100);
  }

  // The calls noted since the last reading.
  QStringList Prendre() { return std::exchange(appels, {}); }

  QStringList appels;
  // Prendre leaves it alone, so the GUID of the last call can still be compared after the list is
  // read.
  TGUID dernier{};
  // True from the start: when a progress answers false, the answer did not come from here.
  bool interruption = true;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // The class implements the local interface in both cases; without locale_ it just does not
    // answer for it, and a caller sees a plain asynchronous factory.
    if (locale_ && RepondreInterfaces<IFabriqueProgressionAsyncLocale>(this, iid, objet)) return true;
    return RepondreInterfaces<IFabriqueProgressionAsync>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const TGUID& g, const QString& appel) {
    dernier = g;
    appels.append(appel);
  }
  bool locale_;
};

class Progression : public testing::Test {
 protected:
  IPtr<IProgression> Creer(bool locale, TOvPatienceOptions options = {}) {
    // Qualified because the fixture's own Creer hides the function. Each call replaces fabrique,
    // so a test that creates several progresses reads the notes of the newest one.
    fabrique = orvane::Creer<TFabriqueTemoin>(locale);
    // The clock is read through the fixture, so adding to maintenant takes effect at the next call
    // on the progress.
    IPtr<IFabriqueProgression> f = CreerFabriqueProgression(fabrique.get(), [this] { return maintenant; });
    EXPECT_EQ(f->GetFabriqueAsync().get(), static_cast<IFabriqueProgressionAsync*>(fabrique.get()));
    IPtr<IProgression> p = f->CreerProgression(options, u"Import"_qs);
    // Drops the "Instancier" note, so that tests start from an empty list.
    fabrique->Prendre();
    return p;
  }
  IPtr<TFabriqueTemoin> fabrique;
  // In milliseconds; it moves only when a test adds to it.
  TypeInstantCompteur maintenant = 10000;
};

TEST_F(Progression, CreationEtDestructionAvecLeMemeGUID) {
  fabrique = orvane::Creer<TFabriqueTemoin>(true);
  // The progress factory is a temporary that is dropped at the end of this statement; the progress
  // must go on working without it.
  IPtr<IProgression> p = CreerFabriqueProgression(fabrique.get())->CreerProgression(OvPOInfinie, u"Copie"_qs);
  EXPECT_EQ(fabrique->Prendre(), QStringList{u"Instancier 2 Copie"_qs});
  const TGUID g = fabrique->dernier;
  EXPECT_EQ(static_cast<TProgressionFabriqueAsync*>(p.get())->Identifiant(), g);
  // each progress has its own GUID
  IPtr<IProgression> autre = CreerFabriqueProgression(fabrique.get())->CreerProgression({}, u"Autre"_qs);
  EXPECT_NE(fabrique->dernier, g);
  fabrique->Prendre();
  // Letting go of the last reference is what sends "Liberer", under the GUID given at creation and
  // not that of autre, created since.
  p = nullptr;
  EXPECT_EQ(fabrique->Prendre(), QStringList{u"Liberer"_qs});
  EXPECT_EQ(fabrique->dernier, g);
}

// The clock runs 10000 (5 and 0 sent), 10100 (1 and 2 held), 10249 (3 held), 10250 (4 sent, which
// starts a new period, so 6 is held). The bounds 0 and 100 do not wait.
TEST_F(Progression, ValeursIntermediairesLimiteesA250ms) {
  IPtr<IProgression> p = Creer(true);
  p->SetValeur(5);  // first change: sent
  p->SetValeur(0);  // the minimum: always sent
  maintenant += 100;
  p->SetValeur(1);
  p->SetValeur(2);
  maintenant += 149;  // 249 ms after the last sending
  p->SetValeur(3);
  EXPECT_EQ(fabrique->Prendre(), (QStringList{u"SetValeur 5"_qs, u"SetValeur 0"_qs}));
  // A value that is held back is still stored, so the getter is ahead of what the factory was
  // told.
  EXPECT_EQ(p->GetValeur(), 3);
  maintenant += 1;  // 250 ms: the next change goes
  p->SetValeur(4);
  p->SetValeur(6);
  p->SetValeur(100);  // the maximum: at once
  EXPECT_EQ(fabrique->Prendre(), (QStringList{u"SetValeur 4"_qs, u"SetValeur 100"_qs}));
}

TEST_F(Progression, ValeurEgaleNonRenvoyeeEtBornes) {
  IPtr<IProgression> p = Creer(true);
  struct Cas {
    const char* nom;
    int32_t valeur;
    int32_t stockee;
    QStringList envoye;
  };
  // The cases share one progress and depend on their order: 150 is cut to 100 and sent, after
  // which 100 is no change and sends nothing. The clock stands still throughout, which a bound
  // does not mind.
  const std::vector<Cas> cas = {
      {"au-dessus du maximum", 150, 100, {u"SetValeur 100"_qs}},
      {"le maximum encore", 100, 100, {}},
      {"au-dessous du minimum", -3, 0, {u"SetValeur 0"_qs}},
      {"le minimum encore", 0, 0, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    p->SetValeur(c.valeur);
    EXPECT_EQ(p->GetValeur(), c.stockee);
    EXPECT_EQ(fabrique->Prendre(), c.envoye);
  }
  // the value 0 at creation counts as sent
  IPtr<IProgression> neuve = Creer(true);
  neuve->SetValeur(0);
  EXPECT_TRUE(fabrique->Prendre().isEmpty());
}

TEST_F(Progression, ChangementDeBornes) {
  IPtr<IProgression> p = Creer(true);
  p->SetValeur(80);
  fabrique->Prendre();
  p->SetValeurMax(50);  // lowers the value without sending it
  EXPECT_EQ(p->GetValeur(), 50);
  EXPECT_EQ(p->GetValeurMax(), 50);
  // A bound equal to the current one sends nothing, hence a single line for each bound in the list
  // below.
  p->SetValeurMax(50);
  p->SetValeurMin(60);  // raises it, above the maximum as asked
  EXPECT_EQ(p->GetValeur(), 60);
  p->SetValeurMin(60);
  EXPECT_EQ(fabrique->Prendre(), (QStringList{u"SetValeurMax 50"_qs, u"SetValeurMin 60"_qs}));
}

TEST_F(Progression, ModeInfini) {
  IPtr<IProgression> p = Creer(true, OvPOInfinie);
  EXPECT_EQ(p->GetValeurMin(), 0);
  EXPECT_EQ(p->GetValeurMax(), 2147483647);
  // In this mode the bounds asked for are not sent, and the 20 is not kept: the maximum is 100
  // once the mode is left.
  p->SetValeurMin(10);
  p->SetValeurMax(20);
  p->SetValeur(-40);  // no clamping
  EXPECT_EQ(p->GetValeur(), -40);
  // Without this step 5000 would fall within 250 ms of the sending of -40 and be held back.
  maintenant += 250;
  p->SetValeur(5000);
  EXPECT_EQ(p->GetValeur(), 5000);
  EXPECT_EQ(fabrique->Prendre(), (QStringList{u"SetValeur -40"_qs, u"SetValeur 5000"_qs}));
  // leaving the mode brings the stored bounds back
  p->SetOptions({});
  EXPECT_EQ(p->GetValeurMax(), 100);
}

TEST_F(Progression, AvancerSelonLeSens) {
  IPtr<IProgression> croissant = Creer(true);
  croissant->Avancer(30);
  EXPECT_EQ(croissant->GetValeur(), 30);
  IPtr<IProgression> decroissant = Creer(true, OvPODecroissant);
  // A decreasing progress advances towards its minimum: 100 less a step of 30 gives 70.
  decroissant->SetValeur(100);
  decroissant->Avancer(30);
  EXPECT_EQ(decroissant->GetValeur(), 70);
  // far steps in the infinite mode stop at the ends of the range
  IPtr<IProgression> infini = Creer(true, OvPOInfinie);
  infini->SetValeur(2147483600);
  // The sum, 2147484600, does not fit in 32 signed bits; the value must stop at 2147483647 and not
  // wrap round.
  infini->Avancer(1000);
  EXPECT_EQ(infini->GetValeur(), 2147483647);
}

TEST_F(Progression, SansFabriqueLocalePasDInterruption) {
  fabrique = orvane::Creer<TFabriqueTemoin>(false);
  IPtr<IProgression> p =
      CreerFabriqueProgression(fabrique.get())->CreerProgression(OvPOAvecInterruption | OvPOInfinie, u"T"_qs);
  // The interruption flag is taken off before the factory sees the options, since only the local
  // interface offers the interruption.
  EXPECT_EQ(fabrique->Prendre(), QStringList{u"Instancier 2 T"_qs});
  EXPECT_EQ(p->GetOptions(), TOvPatienceOptions(OvPOInfinie));
  p->SetOptions(OvPOAvecInterruption | OvPOInfinie);  // the same once the flag is removed
  // Sent as 4, the byte of OvPODecroissant alone. The call above it left the options as they were
  // after the flag was removed, and sent nothing.
  p->SetOptions(OvPOAvecInterruption | OvPODecroissant);
  p->Afficher();
  // The progress is shown and the factory would answer true, yet it is not asked: the list below
  // has no such call.
  EXPECT_FALSE(p->Interruption());
  p->NettoyerInterruption();
  EXPECT_EQ(p->GetScreenRect(), QRect());
  EXPECT_EQ(fabrique->Prendre(), (QStringList{u"SetOptions 4"_qs, u"Afficher"_qs}));
}

TEST_F(Progression, InterruptionSeulementUneFoisAffichee) {
  IPtr<IProgression> p = Creer(true, OvPOAvecInterruption);
  // Before it is shown the progress answers false by itself; the empty list proves that the
  // factory was not consulted.
  EXPECT_FALSE(p->Interruption());
  EXPECT_TRUE(fabrique->Prendre().isEmpty());
  p->Afficher();
  // A second Afficher, like the second Masquer below, changes nothing and is not passed on.
  p->Afficher();
  EXPECT_TRUE(p->EstAffichee());
  EXPECT_TRUE(p->Interruption());
  p->NettoyerInterruption();
  EXPECT_EQ(p->GetScreenRect(), QRect(10, 20, 300, 100));
  p->Masquer();
  p->Masquer();
  EXPECT_FALSE(p->EstAffichee());
  EXPECT_EQ(fabrique->Prendre(), (QStringList{u"Afficher"_qs, u"Interruption"_qs, u"NettoyerInterruption"_qs,
                                              u"GetScreenRect"_qs, u"Masquer"_qs}));
}

TEST_F(Progression, TextesTransmisTelsQuels) {
  IPtr<IProgression> p = Creer(true);
  p->SetChangeTitre(u"Étape 2"_qs);
  // Unlike a value, a title that has not changed is sent again.
  p->SetChangeTitre(u"Étape 2"_qs);
  p->SetTexteInfo(u"élèves"_qs);
  EXPECT_EQ(fabrique->Prendre(),
            (QStringList{u"SetChangeTitre Étape 2"_qs, u"SetChangeTitre Étape 2"_qs, u"SetTexteInfo élèves"_qs}));
}

TEST(FabriqueProgressionSansFenetre, EtatParProgression) {
  IPtr<TFabriqueProgressionAsyncSansFenetre> fabrique(Creer<TFabriqueProgressionAsyncSansFenetre>());
  IPtr<IProgression> p = CreerFabriqueProgression(fabrique.get())->CreerProgression(OvPOAvecInterruption, u"Import"_qs);
  const TGUID g = static_cast<TProgressionFabriqueAsync*>(p.get())->Identifiant();
  p->SetValeurMax(40);
  // Equal to the new maximum, so it is sent at once; the maximum has to be set first.
  p->SetValeur(40);
  p->SetTexteInfo(u"lignes"_qs);
  p->Afficher();
  std::optional<TEtatProgressionSansFenetre> etat = fabrique->Etat(g);
  ASSERT_TRUE(etat);
  EXPECT_EQ(etat->Caption, u"Import"_qs);
  EXPECT_EQ(etat->Options, TOvPatienceOptions(OvPOAvecInterruption));
  EXPECT_EQ(etat->ValeurMax, 40);
  EXPECT_EQ(etat->Valeur, 40);
  EXPECT_EQ(etat->TexteInfo, u"lignes"_qs);
  EXPECT_TRUE(etat->Affichee);
  EXPECT_FALSE(p->Interruption());
  // The request is made on the factory's side, and the progress sees it at its next question until
  // it is cleared.
  fabrique->DemanderInterruption(g);
  EXPECT_TRUE(p->Interruption());
  p->NettoyerInterruption();
  EXPECT_FALSE(p->Interruption());
  // Releasing the progress removes its state from the factory, so the GUID no longer finds one.
  p = nullptr;
  EXPECT_FALSE(fabrique->Etat(g));
  EXPECT_EQ(fabrique->NombreProgressions(), 0u);
}

}  // namespace
}  // namespace orvane
