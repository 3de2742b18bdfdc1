/*
 * Checks the SAML settings set against test services that log the calls they receive. The set
 * gives its metadata address to a file manager and asks for an update; the manager answers through
 * the set's subscription, and the set reads the copy to derive its status, login address and
 * claims. Without services it works as in the console, with no copy to read. Further tests cover
 * the binary and XML forms, Assigner, the service-provider descriptor and the instantiator.
 * Several checks compare the logged calls as an ordered list, so the order of the set's calls
 * counts.
 */
#include "delegation/parametres_delegation_saml.h"

#include "delegation/tests/metadata_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/text/echappements.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "testing/certificats_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::delegation::DossierMetadata;
using test::delegation::Services;
using test::delegation::TDecorationUrlServiceEssai;
using test::delegation::TFournisseurAdressesEssai;
using test::delegation::TGestionnaireFichiersEssai;
using S = TypeStatutContactServeur;
using ISaml = IParametresDelegationAuthentificationSaml;

const TGUID kId = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");
const TGUID kSource = TGUID::Parse("{F0E1D2C3-B4A5-4697-8879-6A5B4C3D2E1F}");
// The identifier of another set: answers carrying it must be ignored, and Assigner must not copy
// it.
const TGUID kAutre = TGUID::Parse("{11111111-2222-4333-8444-555555555555}");

// A small identity-provider document with one value of each kind that is read: the redirect
// address becomes GetUrlLogin, and the attribute becomes one claim whose Description is its
// FriendlyName, "mail".
const QByteArray kMetadata =
    "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
    "xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\"><IDPSSODescriptor "
    "protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\"><SingleSignOnService "
    "Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" Location=\"https://idp/sso\"/>"
    "<saml:Attribute Name=\"u:mail\" FriendlyName=\"mail\"/></IDPSSODescriptor></EntityDescriptor>";

// A null services pointer leaves out both the location provider and the file manager. Where a test
// passes a Services object, it is declared before the set, so the set is destroyed first and the
// log is still there to receive its unsubscription.
IPtr<ISaml> Saml(const TGUID& id, Services* services, IFournisseurAdressesService* adresses = nullptr) {
  return IPtr<ISaml>(Creer<TParametresDelegationSaml>(true, id, u"ENT"_qs, kSource, nullptr,
                                                      services ? services->emplacement.get() : nullptr,
                                                      services ? services->gestionnaire.get() : nullptr, adresses));
}

class ParametresDelegationSaml : public testing::Test {
 protected:
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// Construction registers the copy only with both services and an
// identifier; destruction unsubscribes.
TEST_F(ParametresDelegationSaml, CreationEtDestruction) {
  Services s;
  {
    // The inner block ends the set's life before the log is checked for the unsubscription.
    const IPtr<ISaml> p = Saml(kId, &s);
    EXPECT_EQ(p->GetProtocole(), TypeDelegationAuthentification::daSAML);
    EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Inconnu);
    // The subscription comes before the registration. The file name is built from the set's
    // identifier, saml_ followed by the GUID and .xml, so two sets with different identifiers get
    // different files.
    EXPECT_EQ(s.gestionnaire->Appels,
              (QStringList{u"Abonner"_qs, u"Enregistrer "_qs + kId.ToString() + u" saml_"_qs + kId.ToString() +
                                              u".xml /srv/metadata [][] 0 1"_qs}));
  }
  EXPECT_EQ(s.gestionnaire->Appels.last(), u"Desabonner"_qs);

  Services nul;
  // The returned set is a temporary destroyed at the end of this statement, so both calls are
  // already logged on the next line. The null identifier suppresses the registration but not the
  // subscription.
  Saml(TGUID{}, &nul);
  EXPECT_EQ(nul.gestionnaire->Appels, (QStringList{u"Abonner"_qs, u"Desabonner"_qs}));
  Services sansEmplacement;
  // With the manager alone the set still subscribes, but it has no folder to register a file in.
  sansEmplacement.emplacement = nullptr;
  Saml(kId, &sansEmplacement);
  EXPECT_EQ(sansEmplacement.gestionnaire->Appels, (QStringList{u"Abonner"_qs, u"Desabonner"_qs}));
}

// The serialised form field by field, and back through the catalogue.
TEST_F(ParametresDelegationSaml, FormeSerialisee) {
  // The class must be in the catalogue before LireObjet looks it up.
  TParametresDelegationSaml::DeclarerMetaInfoClasse();
  const IPtr<ISaml> p = Saml(kId, nullptr);
  p->SetURLMetadataServeur(u"https://idp/md"_qs);
  p->SetIdentifiantUnique(u"u:upn"_qs);
  p->SetAutoriserLoginDirect(true);
  p->SetLoginDirectPasDeReponse(true);
  p->SetAccesInviteSansDelegation(true);
  test::Binaire champs;
  Interroger<IFSTout>(p)->Serialiser(champs.f.get(), TFSTout::Classe());
  // The base fields come first, then the SAML ones. An empty text keeps its place between the
  // address and the unique identifier, so the reader can rely on position. Of the four booleans
  // the second is false: it belongs to LoginDirectToutLeTemps, the one flag this test leaves
  // unset.
  EXPECT_EQ(test::Hex(champs.Ecrits()),
            test::Hex(test::Chaine(u"daSAML"_qs) + test::Guid(kId) + test::Chaine(u"ENT"_qs) + test::Guid(kSource) +
                      test::Chaine(u"https://idp/md"_qs) + test::Chaine(QString()) + test::Chaine(u"u:upn"_qs) +
                      test::Booleen(true) + test::Booleen(false) + test::Booleen(true) + test::Booleen(true)));

  test::Binaire b;
  b.f->EcrireObjet(p.get(), TFSTout::Classe());
  b.Relire();
  const IPtr<ISaml> l = Interroger<ISaml>(b.f->LireObjet(TFSTout::Classe()));
  ASSERT_TRUE(l);
  EXPECT_TRUE(b.Fini());
  EXPECT_EQ(l->GetId(), kId);
  EXPECT_EQ(l->GetURLMetadataServeur(), u"https://idp/md"_qs);
  EXPECT_EQ(l->GetIdentifiantUnique(), u"u:upn"_qs);
  EXPECT_TRUE(l->GetAutoriserLoginDirect());
  EXPECT_FALSE(l->GetLoginDirectToutLeTemps());
  EXPECT_TRUE(l->GetLoginDirectPasDeReponse());
  EXPECT_TRUE(l->GetAccesInviteSansDelegation());
}

// The SAML children exist only in the complete form; reading without them
// gives empty texts and false; with a manager, the copy is read.
TEST_F(ParametresDelegationSaml, FormeXml) {
  const IPtr<ISaml> p = Saml(kId, nullptr);
  p->SetURLMetadataServeur(u"https://idp/md"_qs);
  p->SetLoginDirectToutLeTemps(true);
  p->SetIdentifiantUnique(u"u:upn"_qs);
  // The same filled set is written both ways, so the missing children of the short form come from
  // complet and not from empty settings.
  for (const bool complet : {false, true}) {
    TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
    p->SerialiserDansXml(doc.documentElement(), complet);
    const QString debut = u"<D Protocole=\"daSAML\" Id=\""_qs + kId.ToString() + u"\" Nom=\"ENT\""_qs;
    // Unlike the Actif attribute of the base, which is left out when false, these flags are
    // written as false too.
    EXPECT_EQ(doc.documentElement().xml(),
              complet ? debut + u"><IdSourceIdentifiant>"_qs + kSource.ToString() +
                            u"</IdSourceIdentifiant><URLMetadataServeur>https://idp/md</URLMetadataServeur>"
                            u"<LoginDirect>false</LoginDirect><LoginDirectToutLeTemps>true</LoginDirectToutLeTemps>"
                            u"<LoginDirectPasDeReponse>false</LoginDirectPasDeReponse>"
                            u"<IdentifiantUnique>u:upn</IdentifiantUnique><AccesInvite>false</AccesInvite></D>"_qs
                      : debut + u"/>"_qs);
  }

  const IPtr<ISaml> l = Saml(kAutre, nullptr);
  // Preset to values the element doesn't mention, so the checks below show that a missing child
  // resets its field instead of keeping it.
  l->SetAutoriserLoginDirect(true);
  l->SetIdentifiantUnique(u"x"_qs);
  TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daSAML\" Id=\""_qs + kId.ToString() +
                                                     u"\"><AccesInvite>1</AccesInvite></D>"_qs);
  EXPECT_FALSE(l->DeserialiserDepuisXml(doc.documentElement(), 3));
  EXPECT_TRUE(l->GetURLMetadataServeur().isEmpty());
  EXPECT_TRUE(l->GetIdentifiantUnique().isEmpty());
  EXPECT_FALSE(l->GetAutoriserLoginDirect());
  EXPECT_TRUE(l->GetAccesInviteSansDelegation());

  DossierMetadata dossier;
  Services s;
  // The manager is told where the copy lies before the set exists, so the set finds it as soon as
  // it reads.
  s.gestionnaire->Chemin = dossier.Ecrire(u"saml.xml"_qs, kMetadata);
  const IPtr<ISaml> g = Saml(kId, &s);
  doc = TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daSAML\" Id=\""_qs + kId.ToString() +
                                        u"\"><URLMetadataServeur>https://idp/md</URLMetadataServeur></D>"_qs);
  // The SAML children are read in version 1 as well, although the base skips its source child in
  // that version.
  g->DeserialiserDepuisXml(doc.documentElement(), 1);
  // This is the last call, so no MettreAJour follows: reading from XML announces the address and
  // uses the copy already there, without asking for an update.
  EXPECT_EQ(s.gestionnaire->Appels.last(), u"Adresse https://idp/md"_qs);
  EXPECT_EQ(g->GetStatutContactServeur(), S::scs_Contacte);
  EXPECT_EQ(g->GetUrlLogin(), u"https://idp/sso"_qs);
  // Stops before the index below if no claim was read.
  ASSERT_EQ(g->GetClaims().size(), 1);
  EXPECT_EQ(g->GetClaims()[0].Description, u"mail"_qs);
}

// Assigner copies the settings, not the identity, and reads the metadata
// again: in the console (no manager) an address without copy is an error.
TEST_F(ParametresDelegationSaml, Assigner) {
  const IPtr<ISaml> source = Saml(kAutre, nullptr);
  source->SetURLMetadataServeur(u"https://idp/md"_qs);
  source->SetIdentifiantUnique(u"u:upn"_qs);
  source->SetLoginDirectToutLeTemps(true);
  source->SetAccesInviteSansDelegation(true);
  // The names differ, so the check on GetNom below shows that the target kept its own.
  source->SetNom(u"Autre"_qs);
  const IPtr<ISaml> p = Saml(kId, nullptr);
  p->Assigner(source.get());
  EXPECT_EQ(p->GetId(), kId);
  EXPECT_EQ(p->GetNom(), u"ENT"_qs);
  EXPECT_EQ(p->GetURLMetadataServeur(), u"https://idp/md"_qs);
  EXPECT_EQ(p->GetIdentifiantUnique(), u"u:upn"_qs);
  EXPECT_TRUE(p->GetLoginDirectToutLeTemps());
  EXPECT_TRUE(p->GetAccesInviteSansDelegation());
  // There is an address but no manager to supply a copy, and the status says so; the settings
  // checked above were copied all the same.
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Erreur);

  DossierMetadata dossier;
  Services s;
  s.gestionnaire->Chemin = dossier.Ecrire(u"saml.xml"_qs, kMetadata);
  const IPtr<ISaml> g = Saml(kId, &s);
  // Drops the calls made at creation, so the list below holds what Assigner does and nothing else.
  s.gestionnaire->Appels.clear();
  g->Assigner(source.get());
  // Assigner registers the file again before giving the address and asking for the update. The
  // registration carries the target's identifier, not the source's.
  EXPECT_EQ(s.gestionnaire->Appels, (QStringList{u"Enregistrer "_qs + kId.ToString() + u" saml_"_qs + kId.ToString() +
                                                     u".xml /srv/metadata [][] 0 1"_qs,
                                                 u"Adresses [https://idp/md]"_qs, u"MettreAJour"_qs}));
  // Setting an address leaves the status at scs_EnCours, but Assigner also reads the copy already
  // on disk, so the set is usable without waiting for the manager's answer.
  EXPECT_EQ(g->GetStatutContactServeur(), S::scs_Contacte);
  EXPECT_EQ(g->GetUrlLogin(), u"https://idp/sso"_qs);
}

// A new address goes to the manager (in progress); the same one changes
// nothing; an empty one reads nothing. The file answers: for the set's own
// identifier only; an unchanged copy keeps the last reading's status; a
// failed check is an error.
TEST_F(ParametresDelegationSaml, AdresseEtReponsesDuGestionnaire) {
  DossierMetadata dossier;
  Services s;
  const IPtr<ISaml> p = Saml(kId, &s);
  s.gestionnaire->Appels.clear();
  p->SetURLMetadataServeur(u"https://idp/md"_qs);
  // The update has been asked for and no answer has come, so the status is neither a success nor
  // an error.
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_EnCours);
  EXPECT_EQ(s.gestionnaire->Appels, (QStringList{u"Adresses [https://idp/md]"_qs, u"MettreAJour"_qs}));
  // Still two calls: giving the same address again neither logs it nor starts a second update.
  p->SetURLMetadataServeur(u"https://idp/md"_qs);
  EXPECT_EQ(s.gestionnaire->Appels.size(), 2);

  // The subscriber recorded by the test manager is the set itself; the calls below play the
  // manager's answers by hand.
  INotifMiseAJourFichier* abonne = s.gestionnaire->Abonne;
  ASSERT_TRUE(abonne);
  s.gestionnaire->Chemin = dossier.Ecrire(u"saml.xml"_qs, "<pas du XML");
  // An answer for another identifier is ignored even when it announces a new file: the unreadable
  // copy isn't opened and the status stays in progress.
  abonne->SurReponse(kAutre, true);
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_EnCours);
  // The flag says whether the copy changed. Nothing has been read yet, so the file is opened
  // despite false, and its broken XML gives the error.
  abonne->SurReponse(kId, false);  // a first copy is read
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Erreur);
  p->SetURLMetadataServeur(u"https://idp/md2"_qs);
  abonne->SurReponse(kId, false);  // unchanged: the failed reading stands
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Erreur);
  // Written under the same name, so the path given to the manager still holds; the set learns of
  // the new content through the next answer, with true.
  dossier.Ecrire(u"saml.xml"_qs, kMetadata);
  abonne->SurReponse(kId, true);
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Contacte);
  EXPECT_EQ(p->GetUrlLogin(), u"https://idp/sso"_qs);
  // A new address followed by an unchanged copy returns to the last reading's status, this time
  // the successful one.
  p->SetURLMetadataServeur(u"https://idp/md3"_qs);
  abonne->SurReponse(kId, false);
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Contacte);
  // Errors are filtered by identifier like answers: the first is for another set and changes
  // nothing, the second is for this one.
  abonne->SurErreur(kAutre, u"x"_qs);
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Contacte);
  abonne->SurErreur(kId, u"x"_qs);
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Erreur);

  s.gestionnaire->Appels.clear();
  p->SetURLMetadataServeur(QString());
  // The empty address is passed on, but no MettreAJour follows, as there is nothing to fetch. The
  // status, login address and claims of the old server are all cleared.
  EXPECT_EQ(s.gestionnaire->Appels, (QStringList{u"Adresses []"_qs}));
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Inconnu);
  EXPECT_TRUE(p->GetUrlLogin().isEmpty());
  EXPECT_TRUE(p->GetClaims().isEmpty());
}

// The service-provider descriptor, read back by XPath from its text.
TEST_F(ParametresDelegationSaml, DescripteurFournisseurDeService) {
  const test::TCertificatEssai certificat = test::Emettre(test::Options().Cn(u"Serveur"_qs).Rsa(true), nullptr);
  const IPtr<TFournisseurAdressesEssai> adresses = Creer<TFournisseurAdressesEssai>(QStringList{u"https://srv/b"_qs});
  const IPtr<ISaml> p = Saml(kId, nullptr, adresses.get());
  // The set now has two sources of addresses: this decoration gives /a and the provider passed to
  // the constructor gives /b. The Location check below expects the decoration's address first.
  p->AjouterDecoration(IFournisseurUrlService::IID, Creer<TDecorationUrlServiceEssai>(u"https://srv/a"_qs));

  TDocumentDom ecrit = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor"_qs);
  Interroger<IAlimentationMetadata>(p)->AlimenterMetadata(ecrit.documentElement(), certificat.SansCle().get());
  // The queries run on a copy read back from text, so they see the namespaces as written and not
  // as held in the tree being built.
  const TDocumentDom doc = test::delegation::Relu(ecrit);
  const QString sp = u"/EntityDescriptor/m:SPSSODescriptor"_qs;
  EXPECT_EQ(test::delegation::Valeurs(doc, sp + u"/@protocolSupportEnumeration"_qs),
            (QStringList{u"urn:oasis:names:tc:SAML:2.0:protocol"_qs}));
  EXPECT_EQ(test::delegation::Valeurs(doc, sp + u"/@WantAssertionsSigned"_qs), (QStringList{u"true"_qs}));
  const QString acs = sp + u"/m:AssertionConsumerService"_qs;
  const QString r = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect"_qs;
  const QString post = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST"_qs;
  // Each address gives two services, redirect then POST, so two addresses make four entries. The
  // index runs on across addresses, /a taking 0 and 1 and /b taking 2 and 3, and entry 0 alone is
  // the default.
  EXPECT_EQ(test::delegation::Valeurs(doc, acs + u"/@Binding"_qs), (QStringList{r, post, r, post}));
  EXPECT_EQ(test::delegation::Valeurs(doc, acs + u"/@Location"_qs),
            (QStringList{u"https://srv/a"_qs, u"https://srv/a"_qs, u"https://srv/b"_qs, u"https://srv/b"_qs}));
  EXPECT_EQ(test::delegation::Valeurs(doc, acs + u"/@index"_qs), (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}));
  EXPECT_EQ(test::delegation::Valeurs(doc, acs + u"/@isDefault"_qs),
            (QStringList{u"true"_qs, u"false"_qs, u"false"_qs, u"false"_qs}));
  const QStringList textes = test::delegation::Valeurs(
      doc, sp + u"/m:KeyDescriptor[@use='encryption']/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate"_qs);
  // One key is expected under the encryption use; stopping here keeps the index below within the
  // list.
  ASSERT_EQ(textes.size(), 1);
  const QStringList lignes = textes[0].split(u"\r\n"_qs);
  // More than one line is required, as a certificate that fitted on one would let the loop below
  // run zero times and check nothing.
  ASSERT_GT(lignes.size(), 1);
  // The last line is left out because it may be shorter. A full line of 76 Base64 characters
  // carries 57 bytes.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) EXPECT_EQ(lignes[i].size(), 76);
  // The decoder takes the text with its line breaks, and the result must match the certificate
  // byte for byte.
  EXPECT_EQ(Base64EnOctets(textes[0]), certificat.Der());

  // Neither address nor certificate: the two attributes only.
  const IPtr<ISaml> nu = Saml(kId, nullptr);
  TDocumentDom vide = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor"_qs);
  // A null certificate is accepted here and leaves out the key descriptor instead of raising.
  Interroger<IAlimentationMetadata>(nu)->AlimenterMetadata(vide.documentElement(), nullptr);
  const TNoeudDom descripteur = SelectionnerNoeud(test::delegation::Relu(vide), sp);
  ASSERT_TRUE(descripteur);
  EXPECT_FALSE(descripteur.hasChildNodes());
  // The two are protocolSupportEnumeration and WantAssertionsSigned, which depend on neither
  // address nor certificate.
  EXPECT_EQ(descripteur.attributes().length(), 2);
}

// By name, a blank set; with an identity, the class-wide services.
TEST_F(ParametresDelegationSaml, Instanciateur) {
  const IPtr<IMetaInfoClasse> meta = TParametresDelegationSaml::DeclarerMetaInfoClasse();
  EXPECT_EQ(meta->GetNom(), u"TPARAMETRESDELEGATIONSAML"_qs);
  // Built by name before the class-wide services are set below; the raw object belongs to the
  // test, which frees it.
  TObject* blanc = Interroger<IInstanciateur>(meta)->Instancier();
  ASSERT_TRUE(dynamic_cast<TParametresDelegationSaml*>(blanc));
  EXPECT_TRUE(dynamic_cast<TParametresDelegationSaml*>(blanc)->GetId().IsNull());
  blanc->Free();

  Services s;
  // Shared by the whole class, so both services have to be in place before Instancier builds the
  // set that uses them.
  TParametresDelegationSaml::ServicesClasse().GestionnaireFichiers = s.gestionnaire;
  TParametresDelegationSaml::ServicesClasse().FournisseurEmplacement = s.emplacement;
  const IPtr<IInstanciateurParametresDelegationAuthentification> instanciateur(
      Creer<TInstanciateurParametresDelegationSaml>(&TParametresDelegationSaml::DescripteurClasse()));
  const IPtr<IParametresDelegationAuthentification> p = instanciateur->Instancier(kId, u"ENT"_qs, kSource);
  ASSERT_TRUE(Interroger<ISaml>(p));
  EXPECT_EQ(p->GetNom(), u"ENT"_qs);
  // Two calls, the subscription and the registration, show that both services reached the set:
  // without a location there would be the subscription alone.
  EXPECT_EQ(s.gestionnaire->Appels.size(), 2);
}

}  // namespace
}  // namespace orvane
