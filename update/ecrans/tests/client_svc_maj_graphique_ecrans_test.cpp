/*
 * Drives the question the update service puts to the console before stopping it, from the
 * service's request to the answer it gets back. The fixture makes a running test service and a
 * graphical low-level client talk to each other, with message boxes allowed offscreen. Because the
 * request is answered by a modal box, a dialog pilot is prepared before each request and then
 * asked whether it met a box. The input-in-progress hook and the message extension are global, so
 * the fixture's destructor resets them.
 */
#include "update/client_svc_maj_graphique.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"
#include "ui/forms/dialogues/messages_avec_delai.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orvane {
namespace {

// The graphical client and the update service's stand-in, with the
// skinned message service of the program shown offscreen.
class ArretGraphiqueSvcMaj : public ::testing::Test {
 protected:
  // The message extension is registered and the service started before the client exists, so both
  // are in place when the test first asks whether the client is ready.
  ArretGraphiqueSvcMaj() {
    TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(true);
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID, IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(
                                            IPtr<IGestionMessageSimple>(Creer<TGestionMessageSimpleSkin>(1)).get())));
    service.Demarrer();
    TypeEnvironnementClientSvcMaj e;
    // The test service is started by the test itself, so the current user's id is given as the
    // service's account.
    e.ComptesService = {static_cast<uint32_t>(geteuid())};
    // A constant instant: time read through this source does not advance during the test.
    e.Source = [] { return TypeInstantCompteur{1000}; };
    e.Lancement = TLancementADistance(QStringList{u"/opt/orvane/AdminServeur"_qs});
    e.ModeMaj = false;
    e.Terminer = [] {};
    e.SimulerMajDisponible = [] { return true; };
    client = Creer<TClientBasNiveauSvcMajGraphique>(identite.get(), attente.get(), nullptr, nullptr,
                                                    ParamClientSvcMajConsole(), e);
  }
  // The client is released while the message extension is still registered, and before the members
  // it was built from are destroyed.
  ~ArretGraphiqueSvcMaj() override {
    TClientBasNiveauSvcMajGraphique::SetTestEnSaisie({});
    client = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(false);
  }

  test::TRacinesTemporaires racines;
  IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};
  IPtr<IInformationApplication> identite{
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2024, 3})};
  // Takes attente in its initializer, so it must stay declared after it.
  test::TServiceMajEssai service{{}, attente.get()};
  IPtr<TClientBasNiveauSvcMajGraphique> client;
};

void Cliquer(QDialog* d, TOvBDBouton bouton) { dynamic_cast<TOvCustomBoiteDeDialogue*>(d)->Bouton(bouton)->click(); }

// The service asks whether the console may stop: the user's answer, or the
// box closing by itself after its 20 s, or an input in progress.
TEST_F(ArretGraphiqueSvcMaj, TheStopPromptAnswersTheService) {
  ASSERT_TRUE(client->EstPretAServir());
  // boiteMontree tells whether a box must appear, possible and raison what the service must
  // receive. With an input in progress the refusal comes without a box, so that case's action is
  // not expected to run.
  struct Cas {
    const char* nom;
    bool enSaisie;
    std::function<void(QDialog*)> action;
    bool boiteMontree;
    bool possible;
    QString raison;
  };
  int32_t delai = 0;
  const std::vector<Cas> cas = {
      {"annule", false, [](QDialog* d) { Cliquer(d, OvBCancel); }, true, false,
       u"L'installation a été annulée par l'utilisateur."_qs},
      {"valide", false, [](QDialog* d) { Cliquer(d, OvBOK); }, true, true, QString()},
      {"fermee par son delai", false,
       [&](QDialog* d) {
         // The delay is reached through a cast to its interface. Closing on the delay counts as
         // consent, unlike Cancel: the expected answer is true with an empty reason.
         auto* avecDelai = dynamic_cast<IDelai*>(d);
         ASSERT_NE(avecDelai, nullptr);
         delai = avecDelai->GetDelai();
         avecDelai->FermerSurDelai();
       },
       true, true, QString()},
      {"saisie en cours", true, [](QDialog* d) { d->reject(); }, false, false, u"Une saisie est en cours."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The hook refers to the loop's current case, so it is set again on each turn and cleared
    // after the loop.
    TClientBasNiveauSvcMajGraphique::SetTestEnSaisie([&] { return c.enSaisie; });
    test::TPiloteDialogue pilote(c.action);
    // Starts as a non-empty marker, so that an empty expected reason proves the call has
    // overwritten it.
    QString raison = u"?"_qs;
    EXPECT_EQ(service.DemanderArretPossible(raison), c.possible);
    EXPECT_EQ(raison, c.raison);
    EXPECT_EQ(pilote.Execute(), c.boiteMontree);
  }
  EXPECT_EQ(delai, kDelaiDemandeArretSvcMaj);
  // A refusal cancels the scheduled update that was announced.
  TClientBasNiveauSvcMajGraphique::SetTestEnSaisie({});
  // The hour is in minutes, so 75 is a quarter past one. The notifier must hold 75 before the
  // refusal and -1 after it.
  client->SetParam({{TypeOptionSvcMaj::osmMajAutomatique, TypeOptionSvcMaj::osmMajHeureFixe}, 75, true});
  client->SetNotificationMajProgrammee(true);
  ASSERT_EQ(client->Notificateur()->HeureMaj(), 75);
  {
    test::TPiloteDialogue annulation([](QDialog* d) { Cliquer(d, OvBCancel); });
    QString raison;
    EXPECT_FALSE(service.DemanderArretPossible(raison));
  }
  EXPECT_EQ(client->Notificateur()->HeureMaj(), -1);
  // Asked by the program itself (not the service), no box is shown.
  TClientBasNiveauSvcMajGraphique::SetTestEnSaisie({});
  // Should a box appear after all, the pilot would reject it and Execute would return true,
  // failing the test instead of leaving it blocked.
  test::TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
  QString raison;
  EXPECT_TRUE(client->ArretPossiblePourDemandeMaj(raison));
  EXPECT_FALSE(pilote.Execute());
}

}  // namespace
}  // namespace orvane
