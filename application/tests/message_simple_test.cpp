#include "application/message_simple.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

TEST(MessageSimple, LaPileFaitRepondreLeServiceDuHaut) {
  const IPtr<TMessagesEnregistres> bas = Creer<TMessagesEnregistres>();
  const IPtr<TMessagesEnregistres> haut = Creer<TMessagesEnregistres>();
  const IPtr<IPileGestionMessageSimple> pile = Creer<TPileGestionMessageSimple>(bas.get());
  EXPECT_EQ(pile->Nombre(), 1);
  pile->Empiler(haut.get());
  haut->Reponses = {kResultatNon};
  EXPECT_EQ(pile->MessageSimple(u"Continuer ?"_qs, u"Titre"_qs, tmsConfirmation), kResultatNon);
  EXPECT_EQ(haut->Messages, (QStringList{u"2|Titre|Continuer ?"_qs}));
  EXPECT_TRUE(bas->Messages.isEmpty());
  EXPECT_EQ(pile->Depiler().get(), static_cast<IGestionMessageSimple*>(haut.get()));
  EXPECT_EQ(pile->MessageSimple(u"Info"_qs, QString(), tmsInformation), kResultatOk);
  EXPECT_EQ(bas->Messages, (QStringList{u"1||Info"_qs}));
  EXPECT_TRUE(pile->Depiler());
  // Empty: nothing shown, yes.
  EXPECT_FALSE(pile->Depiler());
  EXPECT_EQ(pile->MessageSimple(u"?"_qs, QString(), tmsConfirmation), kResultatOui);
}

TEST(MessageSimple, LesFormesFixesPassentParLaPileRecensee) {
  TDictionnaireExtensions dictionnaire;
  // None registered: nothing shown and yes.
  EXPECT_EQ(DemanderConfirmation(u"?"_qs, QString(), &dictionnaire), kResultatOui);
  const IPtr<TMessagesEnregistres> service = Creer<TMessagesEnregistres>();
  service->Reponses = {kResultatNon};
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
  EXPECT_EQ(DemanderConfirmation(u"Supprimer ?"_qs, u"Serveur"_qs, &dictionnaire), kResultatNon);
  EXPECT_EQ(AfficherInformation(u"Fait"_qs, u"Serveur"_qs, &dictionnaire), kResultatOk);
  EXPECT_EQ(AfficherMessage(u"Texte"_qs, &dictionnaire), kResultatOk);
  EXPECT_EQ(service->Messages,
            (QStringList{u"2|Serveur|Supprimer ?"_qs, u"1|Serveur|Fait"_qs, u"0||Texte"_qs}));
}

}  // namespace
}  // namespace orvane
