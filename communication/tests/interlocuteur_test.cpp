/*
 * Tests an interlocutor on its own, without a real channel: its initial state, what sets an image
 * apart, disconnection, attached information, serialisation context and release of services.
 * Disconnecting is the central operation: it clears the routes, ends the calls still waiting and
 * stops the connector, and a second call changes nothing. The attached bytes and the serialisation
 * context are made once and then kept, the context until its source changes. The tests disconnect
 * each interlocutor before letting it go.
 */
#include "communication/interlocuteurs/interlocuteur.h"

#include "communication/tests/echanges_essai.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "foundation/base/classe_finalisable.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace orvane {
namespace {

using test::TConnecteurEssai;

// Makes an ordinary interlocutor, by default with no connector and an empty document. The image
// test calls Creer directly because it needs the further arguments.
IPtr<TInterlocuteur> Nouvel(int32_t fonctions = 0, IInterface* connecteur = nullptr,
                            TDocumentDom document = TDocumentDom()) {
  return IPtr<TInterlocuteur>(Creer<TInterlocuteur>(fonctions, connecteur, document, false));
}

TEST(Interlocuteur, UnInterlocuteurNeufEstConnecteParSaSeuleRoutePropre) {
  const IPtr<TInterlocuteur> i = Nouvel(1024);
  EXPECT_TRUE(i->GetConnecte());
  // The interlocutor counts as connected through this one route to itself, which has a target but
  // neither an intermediary nor an itinerary.
  EXPECT_EQ(i->OrdreRoutes(), std::vector<TGUID>{i->GetIdentifiant()});
  const TypeInfoRoutageInterlocuteur* propre = i->Route(i->GetIdentifiant());
  ASSERT_TRUE(propre);
  EXPECT_EQ(propre->Cible.get(), static_cast<IInterlocuteur*>(i.get()));
  EXPECT_FALSE(propre->Intermediaire);
  EXPECT_TRUE(propre->InfoItineraire.empty());
  EXPECT_FALSE(propre->InfoItineraireProvisoire);
  // Its own route does not make it one of its connected interlocutors, so the list starts empty.
  EXPECT_TRUE(i->GetInterlocuteursConnectes().empty());
  EXPECT_TRUE(i->GetIdentifiantsImages().empty());
  EXPECT_EQ(i->GetIdInterlocuteurOrig(), i->GetIdentifiant());
  EXPECT_TRUE(i->GetIdInterlocuteurDeclarant().IsNull());
  EXPECT_FALSE(i->GetEstImage());
  EXPECT_TRUE(i->GetServicesPrets());
  EXPECT_TRUE(i->GetGestionnaireReponses()->EstVide());
  // The attributes are the functions value in hexadecimal, padded to eight digits: 1024 gives
  // 0x00000400.
  EXPECT_EQ(i->GetDescription(), u"{\"type\":\"endpoint\",\"id\":\"%1\",\"attributes\":\"0x00000400\"}"_qs.arg(
                                     i->GetIdentifiant().ToString()));
  i->SetConnecte(false);
}

TEST(Interlocuteur, UneImageGardeSesIdentifiantsDOrigineEtNAttendPasSesServices) {
  const TGUID orig = TGUID::Parse("{11111111-2222-4333-8444-555555555555}");
  const TGUID declarant = TGUID::Parse("{66666666-7777-4888-9999-AAAAAAAAAAAA}");
  const IPtr<TConnecteurEssai> connecteur(Creer<TConnecteurEssai>());
  // Active from the start, so that the false answer of GetConnecteurActif below comes from the
  // image and not from an idle connector.
  connecteur->actif = true;
  const IPtr<TInterlocuteur> image(
      Creer<TInterlocuteur>(-1, connecteur.get(), TDocumentDom(), false, TGUID{}, nullptr, true, orig, declarant));
  EXPECT_TRUE(image->GetEstImage());
  // The image gets a new identifier; the original's and the declarer's are only kept beside it.
  EXPECT_NE(image->GetIdentifiant(), orig);
  EXPECT_EQ(image->GetIdInterlocuteurOrig(), orig);
  EXPECT_EQ(image->GetIdInterlocuteurDeclarant(), declarant);
  EXPECT_FALSE(image->GetServicesPrets());
  // An image shares its creator's connector without showing it.
  EXPECT_FALSE(image->GetConnecteur());
  EXPECT_FALSE(image->GetConnecteurActif());
  // Neither this order nor the later disconnection may reach the shared connector, or an image
  // could stop the one its creator uses.
  image->SetConnecteurActif(false);
  EXPECT_TRUE(connecteur->activations.isEmpty());
  // The value -1 is shown as its 32 bits without sign, hence 0xFFFFFFFF.
  EXPECT_TRUE(image->GetDescription().endsWith(u"\"attributes\":\"0xFFFFFFFF\"}"_qs));
  image->SetConnecte(false);
  EXPECT_TRUE(connecteur->activations.isEmpty());
}

TEST(Interlocuteur, LaDeconnexionEchoueLesAppelsEnAttenteUneSeuleFois) {
  const IPtr<TConnecteurEssai> connecteur(Creer<TConnecteurEssai>());
  const IPtr<TInterlocuteur> i = Nouvel(0, connecteur.get());
  QStringList journal;
  // Two waiting calls, to show that disconnection ends them all and not just the first.
  for (int n = 0; n < 2; ++n) i->GetGestionnaireReponses()->Ajouter(Creer<test::TAbonneReponseJournal>(&journal));
  i->SetConnecteurActif(true);
  EXPECT_TRUE(i->GetConnecteurActif());

  i->SetConnecte(false);
  EXPECT_FALSE(i->GetConnecte());
  EXPECT_TRUE(i->OrdreRoutes().empty());
  EXPECT_EQ(journal, QStringList(2, u"terminer 1 Le canal de communication a été fermé."_qs));
  EXPECT_TRUE(i->GetGestionnaireReponses()->EstVide());
  // The true comes from SetConnecteurActif and the false from the disconnection, which stops the
  // connector itself.
  EXPECT_EQ(connecteur->activations, (QList<bool>{true, false}));

  // A repeated disconnection must do nothing: the journal and the activations both stay at two
  // entries.
  i->SetConnecte(false);
  EXPECT_EQ(journal.size(), 2);
  EXPECT_EQ(connecteur->activations.size(), 2);

  // Starting the connector connects again.
  i->SetConnecteurActif(true);
  EXPECT_TRUE(i->GetConnecte());
  i->SetConnecte(false);
}

TEST(Interlocuteur, LInfoAttacheeEstLeDocumentSauveUneFois) {
  const IPtr<TInterlocuteur> sans = Nouvel();
  EXPECT_TRUE(sans->GetInfoAttachee().isEmpty());
  // Asked twice so that the answer after the first request is checked too, here for an empty
  // document.
  EXPECT_TRUE(sans->GetInfoAttachee().isEmpty());

  TDocumentDom document;
  ASSERT_TRUE(TDocumentDom::ChargerTexte(u"<Serveur nom=\"é\"/>"_qs, document));
  const IPtr<TInterlocuteur> avec = Nouvel(0, nullptr, document);
  const QByteArray octets = avec->GetInfoAttachee();
  // The text is saved as UTF-8, in which é takes the two bytes C3 A9.
  EXPECT_TRUE(octets.contains("<Serveur nom=\"\xC3\xA9\"/>"));
  // Kept: a later change of the document does not reach the bytes.
  document.documentElement().setAttribute(u"nom"_qs, u"autre"_qs);
  EXPECT_EQ(avec->GetInfoAttachee(), octets);
  sans->SetConnecte(false);
  avec->SetConnecte(false);
}

TEST(Interlocuteur, LeContexteDeSerialisationPorteLInterlocuteurEtSaSource) {
  const IPtr<TInterlocuteur> i = Nouvel();
  const IPtr<IContexteSerialisation> source(Creer<TContexteSerialisation>());
  source->SetInterfaceNommee(u"Session"_qs, source.get());
  // The source is set before the first request, so the context is made over it and finds the
  // Session entry there.
  i->SetSourceContexteSerialisation(source.get());
  const IPtr<IContexteSerialisation> contexte = i->GetContexteSerialisation();
  // Two requests give the same object as long as the source does not change.
  EXPECT_EQ(contexte, i->GetContexteSerialisation());
  EXPECT_EQ(Interroger<IInterlocuteur>(contexte->GetInterfaceNommee(u"Interlocuteur"_qs)).get(),
            static_cast<IInterlocuteur*>(i.get()));
  IPtr<IInterface> session;
  EXPECT_TRUE(contexte->TryGetInterfaceNommee(u"Session"_qs, session));
  // A new source drops the context made over the old one.
  i->SetSourceContexteSerialisation(nullptr);
  EXPECT_NE(i->GetContexteSerialisation(), contexte);
  i->SetConnecte(false);
  // The source was registered in itself under this name; removing the entry ends that reference to
  // itself.
  source->SetInterfaceNommee(u"Session"_qs, nullptr);
}

// Notes the context of the formatter that writes it.
class EEssaiContexte : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EEssaiContexte, EExceptionSerialisable, "EESSAICONTEXTE")
  EEssaiContexte() = default;
  using EExceptionSerialisable::EExceptionSerialisable;
  // The base writes its part first, so noting the context adds nothing to the serialised data.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    EExceptionSerialisable::Serialiser(formateur, format);
    contexteVu = formateur->GetContexte();
  }
  // Static because the exception written is a temporary: the context seen must remain readable
  // after it is gone.
  inline static IPtr<IInterface> contexteVu;
};

TEST(Interlocuteur, LesExceptionsDesReponsesSEcriventAvecSonContexte) {
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  DeclarerMetaInfosExceptionsSerialisables();
  // The test's own class is declared in addition to the standard ones, since reading back must
  // produce this very class.
  EEssaiContexte::DeclarerMetaInfoClasse();
  const IPtr<TInterlocuteur> i = Nouvel();
  const QByteArray donnees = i->SerialiserException(EEssaiContexte(u"vu"_qs));
  // The formatter has to carry the interlocutor's own context, the same object that
  // GetContexteSerialisation returns.
  EXPECT_EQ(Interroger<IContexteSerialisation>(EEssaiContexte::contexteVu), i->GetContexteSerialisation());
  const std::unique_ptr<EExceptionSerialisable> relue = i->DeserialiserException(donnees);
  EXPECT_STREQ(relue->ClassName(), "EEssaiContexte");
  EXPECT_EQ(relue->Message(), u"vu"_qs);
  // The static reference would otherwise keep the context beyond this test.
  EEssaiContexte::contexteVu = nullptr;
  i->SetConnecte(false);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

TEST(Interlocuteur, LiberationDesServicesNAgitQueSurUneImage) {
  const IPtr<TInterlocuteur> i = Nouvel();
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  // This interlocutor is not an image, so its services stay ready after the release and even after
  // the disconnection.
  i->LibererServices(&gestionnaire);
  EXPECT_TRUE(i->GetServicesPrets());
  i->SetConnecte(false);
  EXPECT_TRUE(i->GetServicesPrets());
}

}  // namespace
}  // namespace orvane
