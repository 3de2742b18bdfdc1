#include "application/message_simple.h"

#include "foundation/systeme/thread.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

TEST(MessageSimple, LaPileFaitRepondreLeServiceDuHaut) {
  const IPtr<TMessagesEnregistres> bas = Creer<TMessagesEnregistres>();
  const IPtr<TMessagesEnregistres> haut = Creer<TMessagesEnregistres>();
  const IPtr<IPileGestionMessageSimple> pile = Creer<TPileGestionMessageSimple>(bas.get());
  EXPECT_EQ(pile->Nombre(), 1);
  EXPECT_EQ(pile->Parametre(), 0);
  pile->Empiler(haut.get());
  haut->Reponses = {kResultatNon};
  EXPECT_EQ(pile->MessageSimple(true, u"Continuer ?"_qs, u"Titre"_qs, tmsConfirmation, 3, nullptr, false, true, 0, 0),
            kResultatNon);
  EXPECT_EQ(haut->Messages, (QStringList{u"1|Titre|Continuer ?"_qs}));
  EXPECT_TRUE(bas->Messages.isEmpty());
  EXPECT_EQ(pile->Depiler().get(), static_cast<IGestionMessageSimple*>(haut.get()));
  EXPECT_EQ(pile->MessageAvecDelai(u"Info"_qs, QString(), 500, tmsMessage, 8, true, 1, 0), kResultatOk);
  EXPECT_EQ(bas->Messages, (QStringList{u"3||Info"_qs}));
  EXPECT_EQ(bas->Details, (QStringList{u"8|0|500"_qs}));
  EXPECT_TRUE(pile->Depiler());
  // Empty: nothing shown; 6 to a message, 0 to a message with a delay.
  EXPECT_FALSE(pile->Depiler());
  EXPECT_EQ(pile->MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 3, nullptr, false, true, 0, 0),
            kResultatOui);
  EXPECT_EQ(pile->MessageAvecDelai(u"?"_qs, QString(), 10, tmsMessage, 8, true, 1, 0), 0);
}

// Each routine, called without a service and then through a recording one.
struct CasRoutine {
  const char* nom;
  std::function<int32_t(TDictionnaireExtensions*)> appel;
  QString message;  // "kind|title|text"
  QString details;  // "buttons|options[|delay]"
};

TEST(MessageSimple, LesRoutinesSansServiceRepondentSixEtAvecTransmettentGenreEtBoutons) {
  const std::vector<CasRoutine> cas = {
      {"information", [](auto* d) { return AfficherInformation(u"Fait"_qs, u"Serveur"_qs, 0, d); },
       u"0|Serveur|Fait"_qs, u"8|0"_qs},
      {"information HTML", [](auto* d) { return AfficherInformation(u"<b>Fait</b>"_qs, QString(), 1, d); },
       u"0||<b>Fait</b>"_qs, u"8|1"_qs},
      {"confirmation", [](auto* d) { return DemanderConfirmation(u"Supprimer ?"_qs, u"Serveur"_qs, 0, d); },
       u"1|Serveur|Supprimer ?"_qs, u"3|0"_qs},
      {"message", [](auto* d) { return AfficherMessage(u"Texte"_qs, 0, d); }, u"3||Texte"_qs, u"8|0"_qs},
      {"message avec titre", [](auto* d) { return AfficherMessageAvecTitre(u"Texte"_qs, u"T"_qs, 1, d); },
       u"3|T|Texte"_qs, u"8|1"_qs},
      {"avec délai",
       [](auto* d) { return AfficherMessageAvecDelai(u"Publiée"_qs, u"Base"_qs, 10000, 3, 8, true, 1, 0, d); },
       u"3|Base|Publiée"_qs, u"8|0|10000"_qs},
      {"générale",
       [](auto* d) { return MessageSimple(true, u"Choix"_qs, u"G"_qs, 5, 0x1D3, nullptr, false, true, 0, 0, d); },
       u"5|G|Choix"_qs, u"467|0"_qs},
  };
  for (const CasRoutine& c : cas) {
    TDictionnaireExtensions dictionnaire;
    EXPECT_EQ(c.appel(&dictionnaire), kResultatOui) << c.nom;
    const IPtr<TMessagesEnregistres> service = Creer<TMessagesEnregistres>();
    service->Reponses = {kResultatNon};
    dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                  IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
    EXPECT_EQ(c.appel(&dictionnaire), kResultatNon) << c.nom;
    EXPECT_EQ(service->Messages, QStringList{c.message}) << c.nom;
    EXPECT_EQ(service->Details, QStringList{c.details}) << c.nom;
  }
}

TEST(MessageSimple, HorsDuThreadPrincipalRienNEstMontreEtLaQuestionEstConfirmee) {
  TDictionnaireExtensions dictionnaire;
  const IPtr<TMessagesEnregistres> service = Creer<TMessagesEnregistres>();
  service->Reponses = {kResultatNon};
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
  ASSERT_TRUE(TThread::EstThreadPrincipal());
  int32_t reponse = 0;
  std::thread([&] { reponse = DemanderConfirmation(u"?"_qs, QString(), 0, &dictionnaire); }).join();
  EXPECT_EQ(reponse, kResultatOui);
  EXPECT_TRUE(service->Messages.isEmpty());
}

}  // namespace
}  // namespace orvane
