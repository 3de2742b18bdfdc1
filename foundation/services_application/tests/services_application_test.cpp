#include "foundation/services_application/services_application.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// A service that writes its runs in a journal and answers as it is told.
class TServiceTemoin : public TServiceOrvaneNonReentrant {
 public:
  TServiceTemoin(std::string nom, std::vector<std::string>* journal, bool termine = true)
      : nom_(std::move(nom)), journal_(journal), termine_(termine) {}
  ~TServiceTemoin() override { journal_->push_back(nom_ + " detruit"); }

  bool Executer() override {
    journal_->push_back(nom_);
    if (echouer_) throw Exception(u"échec du service"_qs);
    if (relancer_) {
      // Run from within its own run: refused by Entrer, so not run again.
      journal_->push_back(TServicesApplication::Invoquer(dsiIdle) ? "relance: rien" : "relance: encore");
    }
    return termine_;
  }

  bool echouer_ = false;
  bool relancer_ = false;

 private:
  std::string nom_;
  std::vector<std::string>* journal_;
  bool termine_;
};

class ServicesApplication : public testing::Test {
 protected:
  TServiceTemoin* Nouveau(const std::string& nom, bool termine = true) {
    auto* s = Creer<TServiceTemoin>(nom, &journal_, termine);
    services_.push_back(s);
    return s;
  }
  void TearDown() override {
    for (const IPtr<IServiceOrvane>& s : services_) TServicesApplication::Retirer(s.get());
  }

  std::vector<std::string> journal_;
  std::vector<IPtr<IServiceOrvane>> services_;
};

TEST_F(ServicesApplication, OrdreDesPrioritesEtDesDeclencheurs) {
  TServicesApplication::Enregistrer(Nouveau("dernier"), dsiIdle, psiEnDernier);
  TServicesApplication::Enregistrer(Nouveau("indifferent 1"), dsiIdle, psiIndifferent);
  TServicesApplication::Enregistrer(Nouveau("premier"), dsiIdle, psiEnPremier);
  TServicesApplication::Enregistrer(Nouveau("indifferent 2"), dsiIdle, psiIndifferent);
  TServicesApplication::Enregistrer(Nouveau("boucle"), dsiBouclePrincApp, psiEnPremier);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (std::vector<std::string>{"premier", "indifferent 1", "indifferent 2", "dernier"}));
  journal_.clear();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_EQ(journal_, (std::vector<std::string>{"boucle"}));
}

TEST_F(ServicesApplication, ResultatEtServicesInactifs) {
  auto* encore = Nouveau("encore", false);
  TServicesApplication::Enregistrer(Nouveau("fini"), dsiIdle, psiIndifferent);
  TServicesApplication::Enregistrer(encore, dsiIdle, psiIndifferent);
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  encore->SetActif(false);
  EXPECT_FALSE(encore->GetActif());
  journal_.clear();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (std::vector<std::string>{"fini"}));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
}

TEST_F(ServicesApplication, ExceptionDUnServiceAttrapeeEtServiceQuitte) {
  auto* echec = Nouveau("echec");
  echec->echouer_ = true;
  TServicesApplication::Enregistrer(echec, dsiIdle, psiEnPremier);
  TServicesApplication::Enregistrer(Nouveau("suivant", false), dsiIdle, psiIndifferent);
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (std::vector<std::string>{"echec", "suivant"}));
  EXPECT_EQ(echec->EntreesEnCours(), 0);
  // The failure alone does not count as more to do.
  TServicesApplication::Retirer(services_.back().get());
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(echec->EntreesEnCours(), 0);
}

TEST_F(ServicesApplication, JamaisLanceDepuisSaPropreExecution) {
  auto* s = Nouveau("reentrant", false);
  s->relancer_ = true;
  TServicesApplication::Enregistrer(s, dsiIdle, psiIndifferent);
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (std::vector<std::string>{"reentrant", "relance: rien"}));
  EXPECT_EQ(s->EntreesEnCours(), 0);
}

TEST_F(ServicesApplication, RetraitEtDureeDeVie) {
  std::vector<std::string> journal;
  IServiceOrvane* seul = nullptr;
  {
    IPtr<IServiceOrvane> s = Creer<TServiceTemoin>("seul", &journal);
    seul = s.get();
    EXPECT_FALSE(TServicesApplication::Retirer(seul));
    TServicesApplication::Enregistrer(seul, dsiIdle, psiIndifferent);
    TServicesApplication::Enregistrer(seul, dsiIdle, psiEnDernier);
  }
  // The registry keeps the service alive, and runs it once per registration.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal, (std::vector<std::string>{"seul", "seul"}));
  // Removing it drops every registration, and with them the last references.
  EXPECT_TRUE(TServicesApplication::Retirer(seul));
  EXPECT_EQ(journal.back(), "seul detruit");
  journal.clear();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(journal.empty());
}

TEST_F(ServicesApplication, EntreeNonReentrante) {
  auto* s = Nouveau("compteur");
  EXPECT_TRUE(s->GetActif());
  EXPECT_TRUE(s->Entrer());
  EXPECT_FALSE(s->Entrer());
  EXPECT_EQ(s->EntreesEnCours(), 1);
  s->Sortir();
  EXPECT_EQ(s->EntreesEnCours(), 0);
  EXPECT_TRUE(s->Entrer());
  s->Sortir();
  EXPECT_TRUE(Interroger<IServiceOrvane>(static_cast<IServiceOrvane*>(s)));
}

}  // namespace
}  // namespace orvane
