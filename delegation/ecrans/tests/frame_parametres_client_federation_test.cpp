// The SAML and WS-Federation settings screens against the test server's
// delegation and integration services: the display of each contact status,
// the metadata address's check on leaving it, notifications of another
// request, the values written on OK, and the server's metadata saved.
#include "delegation/ecrans/frame_parametres_client_federation.h"

#include "delegation/delegation_authentification_as.h"
#include "delegation/ecrans/page_delegation_authentification.h"
#include "delegation/ecrans/tests/ecrans_delegation_essai.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/application_essai.h"
#include "testing/certificats_essai.h"
#include "testing/choix_fichier_essai.h"
#include "testing/condition_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/fiches_essai.h"
#include "testing/modele_publication_essai.h"
#include "delegation/ecrans/frame_as_config_client.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/gauge_infinie.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;
using enum TypeStatutContactServeur;

// Identifies the one set that the scenario gives to the server. It travels as text through
// ToString, because the scenario is JSON.
const TGUID kIdShibboleth = TGUID::Parse("{6B1E2F7A-3C4D-4E5F-8A9B-0C1D2E3F4A5B}");
// The only address for which ScenarioIntegration has metadata. Checking this one succeeds, while
// another address that reaches the server gets the scenario's failure status, scs_Erreur.
const QString kUrlConnue = u"https://idp.ac-essai.fr/metadata.xml"_qs;
const QString kUrlLogin = u"https://idp.ac-essai.fr/login"_qs;
// Both protocols and the Shibboleth set share this service address, so it is what a freshly
// initialised form shows and what a refused change must put back.
const QString kUrlService = u"https://srv.lycee.fr/edt"_qs;

// Both protocols serve the administrative mode, but only SAML comes with a set. A WS-Federation
// form therefore has to start from a new provider, while a SAML form can be opened on the set at
// index 0.
QJsonObject ScenarioDelegations(bool avecMetadata) {
  QJsonObject scenario{{u"delegations"_qs, QJsonArray{QJsonObject{{u"protocole"_qs, u"daWsFed"_qs},
                                                                  {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs}},
                                                                  {u"url_service"_qs, kUrlService}},
                                                      QJsonObject{{u"protocole"_qs, u"daSAML"_qs},
                                                                  {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs}},
                                                                  {u"url_service"_qs, kUrlService}}}},
                       {u"parametres"_qs, QJsonArray{QJsonObject{{u"protocole"_qs, u"daSAML"_qs},
                                                                 {u"id"_qs, kIdShibboleth.ToString()},
                                                                 {u"nom"_qs, u"Shibboleth"_qs},
                                                                 {u"actif"_qs, true},
                                                                 {u"url_service"_qs, kUrlService},
                                                                 {u"statut"_qs, u"scs_Contacte"_qs}}}}};
  // The key is left out altogether rather than sent empty. The download test relies on this to
  // reach the case where there is no metadata to save.
  if (avecMetadata)
    scenario.insert(u"metadata_federation"_qs,
                    u"<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
                    u"entityID=\"https://srv.lycee.fr\"/>"_qs);
  return scenario;
}

// Claims are written as "address=description". From "urn:upn=Identifiant" the form must get the
// description "Identifiant"; "urn:groupe" has no description part. The two entries explain the
// claim counts of 2 in the tests.
QJsonObject ScenarioIntegration() {
  return QJsonObject{{u"metadonnees"_qs,
                      QJsonArray{QJsonObject{{u"url"_qs, kUrlConnue},
                                             {u"url_login"_qs, kUrlLogin},
                                             {u"claims"_qs, QJsonArray{u"urn:upn=Identifiant"_qs, u"urn:groupe"_qs}}}}},
                     {u"statut_echec"_qs, u"scs_Erreur"_qs}};
}

// Starts a server and model with Demarrer, then puts one settings form over them. A test calls
// Demarrer first, then opens a form with OuvrirSaml or builds one itself, and may do both again.
// The forms receive the model, the help service and the provider as raw pointers, so the fixture's
// members keep those alive.
class ParametresClientFederation : public testing::Test {
 protected:
  // The form is built on the model that essai owns, so it must go before essai. The order in which
  // the members are declared would not release the two in one step, with the provider and help
  // service still held, as is done here.
  ~ParametresClientFederation() override {
    fiche.reset();
    essai.reset();
  }

  // Can be called again inside a test to get a fresh server, so it first tears down what an
  // earlier call left, the form before its model. Its ASSERT macros leave only this function;
  // callers wrap the call in ASSERT_NO_FATAL_FAILURE so that a failed start also ends the test.
  void Demarrer(bool avecMetadata = true) {
    fiche.reset();
    // Recording stops here and starts anew on the last line, so messages raised while the server
    // and model start are not counted in a test's list.
    messages.reset();
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(test::TypeLancementServeurEssai::EnProcessus,
                                                            QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    // Each service is named twice: once in the list of services to start and once as the key of
    // its scenario. The two names have to match for the service to receive its data.
    ASSERT_TRUE(essai->DemarrerAvec({u"gestion_delegations"_qs, u"integration_delegation"_qs},
                                    {{u"gestion_delegations"_qs, ScenarioDelegations(avecMetadata)},
                                     {u"integration_delegation"_qs, ScenarioIntegration()}},
                                    erreur))
        << erreur.toStdString();
    // With the automatic refresh off, the state is the one read by the explicit Actualiser below
    // and does not move under a test while it waits for something else.
    essai->Modele()->ActiverActualisation(false);
    gestion = essai->Modele()->GetObjet<TGestionASDelegationsAuthentification>();
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
    // OuvrirSaml takes the set at index 0 without looking at its name or protocol, so the scenario
    // must yield exactly one. Being fatal, this check also guards that index.
    ASSERT_EQ(gestion->Parametres().size(), 1);
    messages.emplace();
  }
  // The form of Shibboleth's provider at that status, initialised.
  void OuvrirSaml(TypeStatutContactServeur statut, bool lectureSeule) {
    // The status is forced on the provider before the form is built and initialised, so each
    // display can be tested without bringing the server into that state. The member keeps a
    // reference because the form is given only a raw pointer.
    fournisseurSaml = gestion->Parametres()[0].FournisseurInformation;
    dynamic_cast<TFournisseurInformationsSaml*>(fournisseurSaml.get())->StatutContactServeur = statut;
    fiche = std::make_unique<TFrameParametresClientSaml>(essai->Modele(), fiches.get(), fournisseurSaml.get(),
                                                         AncresAideSaml(POV_VELMO));
    fiche->Initialiser(lectureSeule, u"Titre"_qs, nullptr);
  }
  // Leaves the address with that text; waits for the server's answer when one was asked.
  void Sortir(const QString& url) {
    // Setting the text does not run the check, so the leave handler is called directly and no
    // focus change is needed. Refused and empty texts leave the status other than scs_EnCours, so
    // there is nothing to wait for. The wait's result is not tested here: a timeout shows up as
    // scs_EnCours in the caller's own status check.
    fiche->EditUrlServeur()->setText(url);
    fiche->SurSortieUrlServeur();
    test::AttendreCondition(
        essai->Attente(), [&] { return fiche->Statut() != scs_EnCours; }, 10000);
  }
  // Counts the calls since the server started, not since the last look. Tests take the value
  // before an action and compare the difference.
  size_t Verifications() const { return essai->Appels({u"VerifierUrlMetadata"_qs}).size(); }

  // Declared first, so it is destroyed last, after the forms and the model that use the installed
  // screens.
  test::TEcransDelegationInstalles ecrans;
  std::unique_ptr<test::TModelePublicationEssai> essai;
  // Comes from the model of essai and is fetched again by each Demarrer. A value kept from before
  // a restart must not be used.
  TGestionASDelegationsAuthentification* gestion = nullptr;
  IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  IPtr<IFournisseurInformationDelegation> fournisseurSaml;
  std::unique_ptr<TFrameParametresClientFederation> fiche;
  // Optional so that the recording can be ended and begun again around a server start, which a
  // plain member could not do.
  std::optional<test::TMessagesProgramme> messages;
};

// What each status shows and allows; the download only while read-only.
TEST_F(ParametresClientFederation, AffichageSelonLeStatut) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  struct Cas {
    TypeStatutContactServeur statut;
    bool lectureSeule;
    const char* attendu;  // gauge, error, login address, OK, identification, download
  };
  // The six digits follow the order of the controls in the loop below. For {scs_Contacte, false},
  // "001110" means no gauge, no error, login address shown, OK and identification enabled,
  // download disabled. Read-only turns only the last digit to 1, and only when contacted:
  // {scs_Erreur, true} stays at "010000".
  const Cas table[] = {
      {scs_Inconnu, false, "000000"}, {scs_EnCours, false, "100000"}, {scs_Contacte, false, "001110"},
      {scs_Erreur, false, "010000"},  {scs_Contacte, true, "001111"}, {scs_Erreur, true, "010000"},
  };
  for (const Cas& c : table) {
    // Packs both inputs into one number for the failure text: a status of value 2 shown read-only
    // is traced as 21, the editable one as 20.
    SCOPED_TRACE(static_cast<int>(c.statut) * 10 + c.lectureSeule);
    ASSERT_NO_FATAL_FAILURE(OuvrirSaml(c.statut, c.lectureSeule));
    QString etat;
    // The form is never shown here, so isVisible would be false for all its controls. isVisibleTo
    // tells whether a control would appear if the form were shown, which is what the status
    // decides.
    for (const bool b :
         {fiche->GaugeContactServeur()->isVisibleTo(fiche.get()),
          fiche->LblErreurContactServeur()->isVisibleTo(fiche.get()), fiche->PnlUrlLogin()->isVisibleTo(fiche.get()),
          fiche->BtnOK()->isEnabled(), fiche->BtnParametresIdentification()->isEnabled(),
          fiche->BtnTelechargerMetadata()->isEnabled()})
      etat += b ? u'1' : u'0';
    // One string comparison instead of six checks, so a failure shows the whole state of the form
    // at once.
    EXPECT_EQ(etat, QString::fromLatin1(c.attendu));
    EXPECT_EQ(fiche->EditUrlService()->isEnabled(), !c.lectureSeule);
    EXPECT_EQ(fiche->ChkLoginDirect()->isEnabled(), !c.lectureSeule);
  }
  // From here the form is the one left by the last row, scs_Erreur in read-only. The checks that
  // follow concern texts, which that row displays just as well.
  EXPECT_EQ(fiche->windowTitle(), u"Titre"_qs);
  EXPECT_EQ(fiche->BtnOK()->Caption(), u"&Valider"_qs);
  EXPECT_EQ(fiche->EditUrlService()->text(), kUrlService);
  EXPECT_EQ(fiche->EditNomDelegation()->text(), u"Shibboleth"_qs);
  EXPECT_EQ(fiche->LblErreurContactServeur()->Caption(), u"Impossible de contacter le serveur Saml"_qs);
  // Given no certificate, the form has none to lose.
  EXPECT_FALSE(fiche->CertificatAReinitialiser());
  // The help of a context with an anchor.
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, false));
  // Index 1 is the help button of the server address, the second of the four anchors given by
  // AncresAideSaml.
  fiche->BoutonsAide()[1]->click();
  EXPECT_EQ(fiches->Montrees, QStringList{u"MFicheUrlServeurSaml"_qs});
}

// Leaving the address: refused texts send nothing and keep the status; an
// empty one is unknown; others are checked by the server under a new request.
TEST_F(ParametresClientFederation, SortieDeLAdresse) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, false));
  const QString refus =
      u"0|L'URL saisie n'est pas valide|Elle doit impérativement commencer par \"https://\" ou "
      u"\"http://\""_qs;
  struct Cas {
    QString url;
    TypeStatutContactServeur statut;
    size_t verifications;
    QString message;
    bool urlLogin;
  };
  const Cas table[] = {
      {u"ftp://idp.ac-essai.fr/md.xml"_qs, scs_Contacte, 0, refus, true},
      {u"httpx://idp.ac-essai.fr/md.xml"_qs, scs_Contacte, 0, refus, true},
      {u"HTTP://ailleurs.fr/md.xml"_qs, scs_Erreur, 1, QString(), false},
      {QString(), scs_Inconnu, 0, QString(), false},
      {kUrlConnue, scs_Contacte, 1, QString(), true},
  };
  TGUID precedent = fiche->IdAppel();
  for (const Cas& c : table) {
    SCOPED_TRACE(c.url.toStdString());
    const size_t avant = Verifications();
    (*messages)->Messages.clear();
    Sortir(c.url);
    EXPECT_EQ(fiche->Statut(), c.statut);
    EXPECT_EQ(Verifications() - avant, c.verifications);
    // QList::value(0) gives an empty string when nothing was recorded, so the rows without a
    // message need no separate branch.
    EXPECT_EQ((*messages)->Messages.value(0), c.message);
    EXPECT_EQ(fiche->PnlUrlLogin()->isVisibleTo(fiche.get()), c.urlLogin);
    EXPECT_EQ(fiche->BtnOK()->isEnabled(), c.statut == scs_Contacte);
    // Accepted texts must draw a new request identifier, the empty one included although it asks
    // the server nothing. That is how a late answer to an earlier address can be told apart. Each
    // row is compared with the one just before it.
    if (c.message.isEmpty()) {
      EXPECT_NE(fiche->IdAppel(), precedent);
    }
    precedent = fiche->IdAppel();
  }
  // The last row left kUrlConnue, so the login address and the two claims checked here are those
  // of ScenarioIntegration, received through the server.
  EXPECT_EQ(fiche->EdtUrlLogin()->text(), kUrlLogin);
  auto* saml = dynamic_cast<TFrameParametresClientSaml*>(fiche.get());
  ASSERT_EQ(saml->Parametres().Claims.size(), 2);
  EXPECT_EQ(saml->Parametres().Claims[0].Description, u"Identifiant"_qs);
}

// The metadata check names the delegation as typed, under both protocols;
// the provider keeps its own name until OK.
TEST_F(ParametresClientFederation, LaVerificationPorteLeNomSaisi) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // Each entry opens its own form and returns the provider behind it, so that one loop body can
  // drive both protocols. The caller keeps the returned reference while it works with the form.
  const struct {
    const char* protocole;
    std::function<IPtr<IFournisseurInformationDelegation>()> ouvrir;
  } cas[] = {
      {"saml",
       [this] {
         OuvrirSaml(scs_Contacte, false);
         return fournisseurSaml;
       }},
      {"wsfed",
       [this] {
         // The scenario has no WS-Federation set, so the form works on a new provider. It is held
         // locally first because the form is passed only its raw pointer.
         IPtr<IFournisseurInformationDelegation> f = gestion->NouveauFournisseur(daWsFed);
         fiche = std::make_unique<TFrameParametresClientWsFed>(essai->Modele(), fiches.get(), f.get(),
                                                               ProfilsGroupesWsFed(), LibellesProfilsGroupesWsFed(),
                                                               AncresAideWsFed(POV_NONASSIGNE));
         fiche->Initialiser(false, u"Titre"_qs, nullptr);
         return f;
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.protocole);
    const IPtr<IFournisseurInformationDelegation> fournisseur = c.ouvrir();
    ASSERT_TRUE(fournisseur);
    const QString nomInitial = fournisseur->GetNom();
    // The first protocol's check is still in the server's list when the second one runs, hence a
    // count relative to this value: 0 then 1 for SAML, 1 then 2 for WS-Federation.
    const size_t avant = Verifications();
    fiche->EditNomDelegation()->setText(u"Académie d'essai"_qs);
    Sortir(kUrlConnue);
    const std::vector<QJsonObject> appels = essai->Appels({u"VerifierUrlMetadata"_qs});
    // Fatal, because back() below must not be called on an empty list, and a wrong count would
    // make it read another request.
    ASSERT_EQ(appels.size(), avant + 1);
    // This service is told "saml" or "wsfed", not the "daSAML" and "daWsFed" that the delegation
    // scenario uses.
    EXPECT_EQ(appels.back().value(u"protocole"_qs).toString(), QString::fromLatin1(c.protocole));
    EXPECT_EQ(appels.back().value(u"nom"_qs).toString(), u"Académie d'essai"_qs);
    EXPECT_EQ(fournisseur->GetNom(), nomInitial);
  }
}

// A notification of another request changes nothing; the current one does.
TEST_F(ParametresClientFederation, NotificationDUneAutreRequete) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, false));
  auto* saml = dynamic_cast<TFrameParametresClientSaml*>(fiche.get());
  // An empty address: a subscriber for the new request, nothing asked.
  Sortir(QString());
  ASSERT_EQ(saml->Statut(), scs_Inconnu);
  const QString urlLogin = saml->EdtUrlLogin()->text();
  // A fixed identifier that differs from the one the form drew. Both notifications are called
  // directly on the form, so the order of the answers does not depend on the server.
  const TGUID autre = TGUID::FromString(u"{00000000-0000-4000-8000-000000000001}"_qs);
  saml->SurReussiteVerificationMetadata(autre, u"https://autre/login"_qs, {}, scs_Contacte);
  saml->SurErreurVerificationMetadata(autre, scs_Erreur);
  EXPECT_EQ(saml->Statut(), scs_Inconnu);
  EXPECT_EQ(saml->EdtUrlLogin()->text(), urlLogin);
  // Same call as the one ignored above except for the identifier, which is now the form's own. It
  // moves the status from scs_Inconnu to scs_Contacte and fills the login address.
  saml->SurReussiteVerificationMetadata(saml->IdAppel(), kUrlLogin, {{u"urn:a"_qs, u"A"_qs}}, scs_Contacte);
  EXPECT_EQ(saml->Statut(), scs_Contacte);
  EXPECT_EQ(saml->EdtUrlLogin()->text(), kUrlLogin);
  // Once heard, the request is over: a second answer is not.
  saml->SurErreurVerificationMetadata(saml->IdAppel(), scs_Erreur);
  EXPECT_EQ(saml->Statut(), scs_Contacte);
}

// OK refuses a service address that is not http(s); validated, the values
// go to the provider, neither the login address nor the claims.
TEST_F(ParametresClientFederation, ExecuterEcritLesValeursSaml) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, false));
  auto* saml = dynamic_cast<IFournisseurInformationSaml*>(fournisseurSaml.get());
  // Put on the provider once the form is already initialised, so the single claim counted at the
  // end can only be this one, left untouched by OK.
  saml->SetClaims({{u"urn:upn"_qs, u"Identifiant"_qs}});
  const QString urlLogin = saml->GetUrlLogin();
  bool resteOuverte = false;
  // The pilot is set up before Executer, which returns only when the dialog closes. What the user
  // would do has to run from inside that call, and pilote.Execute() then tells whether it did.
  test::TPiloteDialogue pilote([&](QDialog*) {
    fiche->EditNomDelegation()->setText(u"Shibboleth 2"_qs);
    fiche->ChkLoginDirect()->SetChecked(true);
    fiche->RbPasDeReponse()->SetChecked(true);
    fiche->EditUrlService()->setText(u"ftp://srv.lycee.fr"_qs);
    fiche->BtnOK()->click();
    resteOuverte = fiche->isVisible();
    fiche->EditUrlService()->setText(u"HTTPS://srv.lycee.fr/edt2"_qs);
    fiche->BtnOK()->click();
  });
  EXPECT_TRUE(fiche->Executer());
  EXPECT_TRUE(pilote.Execute());
  EXPECT_TRUE(resteOuverte);
  EXPECT_EQ((*messages)->Messages.size(), 1);
  EXPECT_EQ(saml->GetNom(), u"Shibboleth 2"_qs);
  EXPECT_EQ(saml->GetUrlDeService(), u"HTTPS://srv.lycee.fr/edt2"_qs);
  EXPECT_TRUE(saml->GetLoginDirect());
  EXPECT_FALSE(saml->GetDirectToutLeTemps());
  EXPECT_TRUE(saml->GetDirectPasDeReponse());
  EXPECT_EQ(saml->GetUrlLogin(), urlLogin);
  EXPECT_EQ(saml->GetClaims().size(), 1);

  test::TPiloteDialogue annuler([&](QDialog*) { fiche->BtnCancel()->click(); });
  // Typed before the dialog runs, then cancelled: the provider must keep "Shibboleth 2", the name
  // from the validated run above.
  fiche->EditNomDelegation()->setText(u"Autre"_qs);
  EXPECT_FALSE(fiche->Executer());
  EXPECT_TRUE(annuler.Execute());
  EXPECT_EQ(saml->GetNom(), u"Shibboleth 2"_qs);
}

// The identification dialog hosts the claim frame with the current claims;
// validated, its choice becomes the unique identifier; read-only, it cannot
// be validated.
TEST_F(ParametresClientFederation, DialogueDIdentification) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Inconnu, false));
  auto* saml = dynamic_cast<TFrameParametresClientSaml*>(fiche.get());
  // Opened at scs_Inconnu, the form gets its claims from this check. The identification dialog
  // then has two to offer, "urn:upn" and "urn:groupe".
  Sortir(kUrlConnue);
  ASSERT_EQ(saml->Statut(), scs_Contacte);
  QString titre;
  bool validable = false;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    titre = d->windowTitle();
    auto* dialogue = dynamic_cast<TFicheAS_ConfigClientSaml*>(d);
    ASSERT_NE(dialogue, nullptr);
    auto* frame = dynamic_cast<TFrameASConfigClientSaml*>(dialogue->Frame());
    ASSERT_NE(frame, nullptr);
    validable = dialogue->BtnValider()->isEnabled();
    // Replaces the selection window with a fixed answer. The index counts from 0, so 1 picks the
    // second claim, and the unique identifier must become "urn:groupe".
    frame->ChoixRevendication = [](QWidget*, const QString&, const QStringList&, const QStringList&, int32_t) {
      return 1;
    };
    frame->BtnParcourirClick();
    dialogue->BtnValider()->click();
  });
  saml->BtnParametresIdentification()->click();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Identification des utilisateurs"_qs);
  EXPECT_TRUE(validable);
  EXPECT_EQ(saml->Parametres().IdentifiantUnique, u"urn:groupe"_qs);

  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, true));
  test::TPiloteDialogue lecture([&](QDialog* d) {
    // The variable still holds true from the editable dialog, so finding false afterwards also
    // shows that this second pilot wrote it. The dialog is closed with reject, its validation
    // button being disabled.
    validable = dynamic_cast<TFicheAS_ConfigClientSaml*>(d)->BtnValider()->isEnabled();
    d->reject();
  });
  fiche->btnParametresIdentificationClick();
  EXPECT_TRUE(lecture.Execute());
  EXPECT_FALSE(validable);
}

// A held certificate that cannot serve the service address asks first: no
// keeps the form open with the address read at first; yes drops it.
TEST_F(ParametresClientFederation, CertificatEtUrlDeService) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // Issued for autre.exemple while the service address is on srv.lycee.fr, so the certificate
  // cannot serve the form's address.
  const test::TCertificatEssai certificat =
      test::Emettre(test::Options().Cn(u"autre.exemple"_qs).Dns({u"autre.exemple"_qs}).Eku("serverAuth"), nullptr);
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, false));
  // OuvrirSaml initialised the form without a certificate. This second call hands it one, and
  // holding it is not yet a reason to reset anything: the flag stays false until a question is
  // answered with yes.
  fiche->Initialiser(false, u"Titre"_qs, certificat.AvecCle().get());
  EXPECT_FALSE(fiche->CertificatAReinitialiser());
  fiche->EditUrlService()->setText(u"https://srv.lycee.fr/nouveau"_qs);
  (*messages)->Reponses = {kResultatNon};
  EXPECT_FALSE(fiche->FermetureAcceptee());
  EXPECT_EQ((*messages)->Messages.value(0),
            u"1||L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être "
            u"utilisé.\r\n\r\nSouhaitez-vous continuer?"_qs);
  EXPECT_EQ(fiche->EditUrlService()->text(), kUrlService);
  EXPECT_FALSE(fiche->CertificatAReinitialiser());
  (*messages)->Reponses = {kResultatOui};
  // The refusal has put kUrlService back, so no new text is pending here. The yes still raises the
  // flag, because the certificate does not match that address's host either.
  EXPECT_TRUE(fiche->FermetureAcceptee());
  EXPECT_TRUE(fiche->CertificatAReinitialiser());
}

// A success replaces only the claims and the login address; the values
// written carry the direct-login options of the controls.
TEST_F(ParametresClientFederation, ExecuterEcritLesValeursWsFed) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  IPtr<IFournisseurInformationDelegation> fournisseur = gestion->NouveauFournisseur(daWsFed);
  ASSERT_TRUE(fournisseur);
  auto* wsFed = dynamic_cast<IFournisseurInformationWsFed*>(fournisseur.get());
  // Read, changed and written back, so that only two values are set: a namespace and the identity
  // search. The form is not asked to change them, and both must still be there after OK.
  TypeParamAuthWsFed param = wsFed->GetParamAuthWsFed();
  param.NamespacesAttributs[TypeAttributUtilisateurWsFed::auwfNom] = u"urn:nom"_qs;
  param.RechercheParIdentite = true;
  wsFed->SetParamAuthWsFed(param);
  wsFed->SetNom(u"ADFS"_qs);
  fiche = std::make_unique<TFrameParametresClientWsFed>(essai->Modele(), fiches.get(), fournisseur.get(),
                                                        ProfilsGroupesWsFed(), LibellesProfilsGroupesWsFed(),
                                                        AncresAideWsFed(POV_NONASSIGNE));
  fiche->Initialiser(false, u"Titre"_qs, nullptr);
  // Without the product's anchors, only the addresses' and the download's help.
  QString aides;
  for (TOvButton* b : fiche->BoutonsAide()) aides += b->isVisibleTo(fiche.get()) ? u'1' : u'0';
  EXPECT_EQ(aides, u"0101"_qs);
  EXPECT_EQ(fiche->LblTitreUrlServeur()->Caption(), u"Url du serveur Ws-Federation"_qs);
  // Only the check box is touched. That DirectToutLeTemps comes out true below shows which option
  // goes with it when the user picks none.
  fiche->ChkLoginDirect()->SetChecked(true);
  Sortir(kUrlConnue);
  ASSERT_EQ(fiche->Statut(), scs_Contacte);
  test::TPiloteDialogue pilote([&](QDialog*) { fiche->BtnOK()->click(); });
  EXPECT_TRUE(fiche->Executer());
  EXPECT_TRUE(pilote.Execute());
  // Unlike the SAML case above, this run checked an address first, so the login address and two
  // claims that OK writes are those the server answered.
  const TypeParamAuthWsFed ecrit = wsFed->GetParamAuthWsFed();
  EXPECT_EQ(ecrit.UrlLogin, kUrlLogin);
  EXPECT_EQ(ecrit.Claims.size(), 2);
  EXPECT_EQ(ecrit.URLMetadataServeur, kUrlConnue);
  EXPECT_EQ(ecrit.NamespacesAttributs[TypeAttributUtilisateurWsFed::auwfNom], u"urn:nom"_qs);
  EXPECT_TRUE(ecrit.RechercheParIdentite);
  EXPECT_TRUE(ecrit.LoginDirect);
  EXPECT_TRUE(ecrit.DirectToutLeTemps);
  EXPECT_EQ(wsFed->GetNom(), u"ADFS"_qs);
}

// The server's metadata, parsed, saved in UTF-8 where the user said; none:
// the message, and nothing asked.
TEST_F(ParametresClientFederation, TelechargementDesMetadonnees) {
  IPtr<test::TFabriqueChoixScripte> choix = Creer<test::TFabriqueChoixScripte>();
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"metadonnees.xml"_qs);
  choix->Reponses = {fichier};
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // The registry receives its own reference on the scripted chooser while the test keeps choix to
  // read the requests. The dictionary is shared by the whole program, which is why the entry is
  // removed at the end.
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
  // Contacted and read-only is the combination that enables the download button. On a disabled
  // one, click() would do nothing.
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, true));
  fiche->BtnTelechargerMetadata()->click();
  ASSERT_EQ(choix->Requetes.size(), 1) << (*messages)->Messages.join(u'\n').toStdString();
  EXPECT_TRUE(choix->Requetes[0].startsWith(u"enregistrer local"_qs));
  EXPECT_TRUE(choix->Requetes[0].contains(u"|xml|"_qs));
  // The saved file is read back and parsed, so a truncated or badly encoded document fails here
  // and not only a missing one.
  const TDocumentDom document = TXMLUtils::ChargerDocument(fichier);
  EXPECT_TRUE(TXMLUtils::DocumentEnChaine(document, false).contains(u"entityID=\"https://srv.lycee.fr\""_qs));

  ASSERT_NO_FATAL_FAILURE(Demarrer(false));
  ASSERT_NO_FATAL_FAILURE(OuvrirSaml(scs_Contacte, true));
  fiche->BtnTelechargerMetadata()->click();
  // The chooser is still the same object, so an unchanged total of 1 means the second click never
  // reached the choice of a file.
  EXPECT_EQ(choix->Requetes.size(), 1);
  EXPECT_EQ((*messages)->Messages,
            QStringList{u"3||Le téléchargement de la configuration n'est possible que si vous avez choisi cette "
                        u"délégation pour au moins un mode de connexion."_qs});
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
}

}  // namespace
}  // namespace orvane
