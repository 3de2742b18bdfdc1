/*
 * Checks how interlocutors are published under function bits and found again, either directly in
 * the manager or through the connections of a published one. The free lookup functions reach the
 * manager through a registry shared by the whole process, so a test must call Recenser before
 * using them, and TearDown removes the entry. The fixture keeps the interlocutors it creates in a
 * list so that they can be disconnected at the end.
 */
#include "communication/interlocuteurs/gestionnaire_interlocuteurs.h"

#include "foundation/base/exceptions.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

class TGestionDonneesAnnexesVide : public TObjetInterfacable, public IGestionDonneesAnnexes {
 public:
  TGestionDonneesAnnexesVide() : TObjetInterfacable(true) {}
  void EcrireDonneesAnnexes(IFormatter*, int32_t) override {}
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter*, int32_t) override { return nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionDonneesAnnexes>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class GestionnaireInterlocuteursTest : public testing::Test {
 protected:
  IPtr<IInterlocuteur> Nouveau(int32_t fonctions) {
    IPtr<IInterlocuteur> i(Creer<TInterlocuteur>(fonctions, nullptr, TDocumentDom(), false));
    tous.push_back(i);
    return i;
  }
  void Recenser() {
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionnaireInterlocuteurs::IID}, gestionnaire);
  }
  void TearDown() override {
    // Runs for each test, including those that registered nothing or already removed the entry.
    // Without it, the next test could find this test's manager.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    for (const IPtr<IInterlocuteur>& i : tous) i->SetConnecte(false);
  }
  // Gives the message of the exception raised, or an empty string when none is, so comparing with
  // an expected message also catches a missing error.
  static QString Texte(const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  std::vector<IPtr<IInterlocuteur>> tous;
  IPtr<IGestionnaireInterlocuteurs> gestionnaire{
      static_cast<IGestionnaireInterlocuteurs*>(Creer<TGestionnaireInterlocuteurs>())};
};

TEST_F(GestionnaireInterlocuteursTest, OneInterlocutorPerFunctionBitAndFunctionsZeroNeverFound) {
  const IPtr<IInterlocuteur> a = Nouveau(1024 | 1);
  const IPtr<IInterlocuteur> b = Nouveau(2048);
  const IPtr<IInterlocuteur> zero1 = Nouveau(0);
  const IPtr<IInterlocuteur> zero2 = Nouveau(0);
  gestionnaire->Publier(zero1.get());
  gestionnaire->Publier(a.get());
  gestionnaire->Publier(zero2.get());
  gestionnaire->Publier(b.get());
  // Functions 1 | 4 share bit 1 with a, published as 1024 | 1, and one common bit is enough for
  // refusal. The two interlocutors with functions 0 overlap nothing, so both are accepted, which
  // makes four.
  EXPECT_EQ(Texte([&] { gestionnaire->Publier(Nouveau(1 | 4).get()); }), SInterlocuteursMemesFonctions.Charger());
  EXPECT_EQ(static_cast<TGestionnaireInterlocuteurs*>(gestionnaire.get())->Publies().size(), 4u);

  struct Cas {
    int32_t fonctions;
    IInterlocuteur* attendu;
  };
  // Any shared bit is a match: 2048 | 1 fits both a and b and returns a, published before b.
  // Looking up 4 finds nothing, as the refused interlocutor was not kept.
  for (const Cas& c : std::vector<Cas>{
           {1, a.get()}, {1024, a.get()}, {2048 | 1, a.get()}, {2048, b.get()}, {4, nullptr}, {0, nullptr}}) {
    SCOPED_TRACE(c.fonctions);
    EXPECT_EQ(gestionnaire->InterlocuteurDeFonctions(c.fonctions).get(), c.attendu);
  }
}

TEST_F(GestionnaireInterlocuteursTest, LookupsThroughTheRegistryAndThePublishersConnections) {
  const IPtr<IInterlocuteur> publieur = Nouveau(4);
  const IPtr<IInterlocuteur> autre = Nouveau(16);
  const IPtr<IInterlocuteur> porteur = Nouveau(8 | 16);
  // Without a manager in the registry nothing is published.
  IPtr<IGestionnaireInterlocuteurs> trouve;
  EXPECT_FALSE(TryGetGestionnaireInterlocuteurs(trouve));
  EXPECT_EQ(InterlocuteurPublie(4), nullptr);
  EXPECT_EQ(InterlocuteurPublieOuConnecte(8, 4), nullptr);

  Recenser();
  ASSERT_TRUE(TryGetGestionnaireInterlocuteurs(trouve));
  EXPECT_EQ(trouve.get(), gestionnaire.get());
  gestionnaire->Publier(publieur.get());
  ConnecterInterlocuteurs(publieur.get(), autre.get());
  ConnecterInterlocuteurs(publieur.get(), porteur.get());
  EXPECT_EQ(InterlocuteurPublie(4).get(), publieur.get());
  // Both autre and porteur bear bit 16; the one connected first is returned.
  EXPECT_EQ(InterlocuteurConnecteDeFonctions(publieur.get(), 16).get(), autre.get());
  EXPECT_EQ(InterlocuteurConnecteDeFonctions(nullptr, 16), nullptr);
  // The first argument is the function sought and the second that of the publisher whose
  // connections are searched if no published interlocutor bears it. Here 8 is not published, so
  // porteur is reached through publieur.
  EXPECT_EQ(InterlocuteurPublieOuConnecte(8, 4).get(), porteur.get());
  EXPECT_EQ(InterlocuteurPublieOuConnecteObligatoire(4, 8).get(), publieur.get());
  EXPECT_EQ(InterlocuteurPublieOuConnecte(32, 4), nullptr);
  EXPECT_EQ(Texte([] { InterlocuteurPublieOuConnecteObligatoire(32, 4); }), SInterlocuteurNonTrouve.Charger());
  // No interlocutor is published for 2, so there are no connections to search, and the message is
  // the same as when the search finds nothing.
  EXPECT_EQ(Texte([] { InterlocuteurPublieOuConnecteObligatoire(8, 2); }), SInterlocuteurNonTrouve.Charger());
}

TEST_F(GestionnaireInterlocuteursTest, UnpublishingDisconnectsAndDropsTheAnnexDataManagers) {
  const IPtr<IInterlocuteur> a = Nouveau(1);
  const IPtr<IInterlocuteur> b = Nouveau(2);
  a->SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes>(Creer<TGestionDonneesAnnexesVide>()).get());
  gestionnaire->Publier(a.get());
  gestionnaire->Publier(b.get());
  Recenser();
  gestionnaire->DepublierTout();
  EXPECT_FALSE(a->GetConnecte());
  EXPECT_FALSE(b->GetConnecte());
  EXPECT_EQ(a->GetGestionDonneesAnnexes(), nullptr);
  EXPECT_EQ(InterlocuteurPublie(1), nullptr);
  // Publishing again is allowed; the manager's end unpublishes too.
  const IPtr<IInterlocuteur> c = Nouveau(1);
  // Function 1 belonged to a and is free again once everything has been unpublished.
  gestionnaire->Publier(c.get());
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  // The registry entry goes first, so that clearing the fixture's pointer ends the manager and
  // disconnects c.
  gestionnaire = nullptr;
  EXPECT_FALSE(c->GetConnecte());
}

}  // namespace
}  // namespace orvane
