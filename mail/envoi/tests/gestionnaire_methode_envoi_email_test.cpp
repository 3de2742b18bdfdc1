// The sending-method manager: the first builder that accepts builds the
// method, the factories give the converter and the guard (none without a
// guard factory); the console's manager is tested with its makers
// (mail/parametres/tests).
#include "mail/envoi/gestionnaire_methode_envoi_email.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A method that only says whether it is operational.
class TMethodeMarquee : public TMethodeSmtp {
 public:
  TMethodeMarquee(int numero, bool operationnelle)
      : TMethodeSmtp({ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()}),
        numero(numero),
        operationnelle_(operationnelle) {}
  bool EstOperationnelle() override { return operationnelle_; }
  const int numero;

 protected:
  void Executer(TypeCourriersSmtp, ICallBackClientSmtp*) override {}

 private:
  bool operationnelle_;
};

class TConstructeurEssai : public TConstructeurMethodeEnvoiEMail {
 public:
  TConstructeurEssai(int numero, bool accepte) : numero_(numero), accepte_(accepte) {}
  bool Accepte(const TypeParametresSmtp&) override {
    ++questions;
    return accepte_;
  }
  IPtr<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp&) override {
    return IPtr<IMethodeEnvoiEMail>(Creer<TMethodeMarquee>(numero_, true));
  }
  int questions = 0;

 private:
  int numero_;
  bool accepte_;
};

TEST(GestionnaireMethodeEnvoiEMail, PremierConstructeurQuiAccepte) {
  struct Cas {
    std::vector<bool> acceptent;
    int construit;  // 0: none
    std::vector<int> questions;
  };
  const Cas cas[] = {
      {{}, 0, {}},
      {{false, false}, 0, {1, 1}},
      {{false, true, true}, 2, {1, 1, 0}},
      {{true, true}, 1, {1, 0}},
  };
  const TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  for (const Cas& c : cas) {
    const IPtr<TGestionnaireMethodeEnvoiEMail> g(
        Creer<TGestionnaireMethodeEnvoiEMail>(Creer<TInstanciateurConvertisseurStandard>(), nullptr));
    std::vector<IPtr<TConstructeurEssai>> constructeurs;
    for (size_t i = 0; i < c.acceptent.size(); ++i) {
      constructeurs.emplace_back(Creer<TConstructeurEssai>(static_cast<int>(i) + 1, c.acceptent[i]));
      g->AjouterConstructeur(constructeurs.back().get());
    }
    const IPtr<IMethodeEnvoiEMail> m = g->GetMethodeEnvoi(parametres);
    EXPECT_EQ(m ? dynamic_cast<TMethodeMarquee*>(m.get())->numero : 0, c.construit);
    for (size_t i = 0; i < constructeurs.size(); ++i) EXPECT_EQ(constructeurs[i]->questions, c.questions[i]);
    // Without a guard factory, no guard; the converter is the standard one.
    EXPECT_EQ(g->GetProtectionEnvoi(parametres), nullptr);
    EXPECT_NE(dynamic_cast<TConvertisseurEMail*>(g->GetConvertisseur(parametres).get()), nullptr);
    // Without an operational method the components are incomplete.
    const TypeParametresEmail composants = ParametresEmail(g.get(), parametres);
    EXPECT_EQ(composants.ParametresIncomplets(), c.construit == 0);
  }
}

TEST(GestionnaireMethodeEnvoiEMail, ComposantsIncomplets) {
  TypeParametresEmail sansMethode;
  EXPECT_TRUE(sansMethode.ParametresIncomplets());
  try {
    sansMethode.Verifier();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Les paramètres d'envoi des e-mails sont incomplets."_qs);
  }
  TypeParametresEmail horsService{IPtr<IMethodeEnvoiEMail>(Creer<TMethodeMarquee>(1, false)), nullptr, nullptr};
  EXPECT_TRUE(horsService.ParametresIncomplets());
  TypeParametresEmail pret{IPtr<IMethodeEnvoiEMail>(Creer<TMethodeMarquee>(1, true)), nullptr, nullptr};
  EXPECT_FALSE(pret.ParametresIncomplets());
  EXPECT_NO_THROW(pret.Verifier());
}

}  // namespace
}  // namespace orvane
