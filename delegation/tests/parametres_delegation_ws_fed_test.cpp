/*
 * Checks a WS-Fed settings object from outside, through its interfaces: its binary and XML forms,
 * its comparisons, the status of its server's metadata, the descriptor it writes and the factory
 * that creates it. Most tests build an object with WsFed(), fill it from Record() and compare the
 * result with a fresh Record(), so both helpers must stay free of side effects. The metadata test
 * also plays the file manager's part: it puts a file in place, then calls the subscriber as the
 * manager would. Objects made without Services have no manager, which some tests rely on.
 */
#include "delegation/parametres_delegation_ws_fed.h"

#include "delegation/decorateur_parametres_delegation_authentification.h"
#include "delegation/tests/metadata_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"
#include "testing/certificats_essai.h"
#include "testing/formateur_binaire_essai.h"
#include "testing/parametres_delegation_essai.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::delegation::DossierMetadata;
using test::delegation::Services;
using test::delegation::TDecorationUrlServiceEssai;
using test::delegation::TFournisseurAdressesEssai;
using test::delegation::TGestionnaireFichiersEssai;
using S = TypeStatutContactServeur;
using A = TypeAttributUtilisateurWsFed;
using P = TypeProfilUtilisateurCas;
using IWsFed = IParametresDelegationAuthentificationWsFed;

const TGUID kIdParametresDelegationWsFed = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");
const TGUID kSourceParametresDelegationWsFed = TGUID::Parse("{F0E1D2C3-B4A5-4697-8879-6A5B4C3D2E1F}");

const QByteArray kMetadataParametresDelegationWsFed =
    "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\"><RoleDescriptor "
    "xsi:type=\"fed:SecurityTokenServiceType\"><fed:PassiveRequestorEndpoint><EndpointReference "
    "xmlns=\"http://www.w3.org/2005/08/addressing\"><Address>https://adfs/ls/</Address></EndpointReference>"
    "</fed:PassiveRequestorEndpoint></RoleDescriptor></EntityDescriptor>";

// Without services the object gets null for both the location and the manager, so it has nowhere
// to fetch or keep metadata. Without adresses it has no outside source of service addresses.
IPtr<IWsFed> WsFed(Services* services = nullptr, IFournisseurAdressesService* adresses = nullptr) {
  return IPtr<IWsFed>(Creer<TParametresDelegationWsFed>(
      true, kIdParametresDelegationWsFed, u"ADFS"_qs, kSourceParametresDelegationWsFed, nullptr,
      services ? services->emplacement.get() : nullptr, services ? services->gestionnaire.get() : nullptr, adresses));
}

// The common starting record. UrlLogin stays empty here, because that address comes from the
// server's metadata; tests that need it set it themselves. Two claim URIs and one filter of two
// values are enough to test order and count.
TypeParamAuthWsFed Record() {
  TypeParamAuthWsFed p;
  p.URLMetadataServeur = u"https://adfs/md"_qs;
  p.LoginDirect = true;
  p.NamespacesAttributs[A::auwfIdentifiantUnique] = u"u:upn"_qs;
  p.NamespacesAttributs[A::auwfNom] = u"u:nom"_qs;
  p.FiltresGroupes[P::pucEleves].Valeurs = {u"a"_qs, u"b"_qs};
  return p;
}

class ParametresDelegationWsFed : public testing::Test {
 protected:
  // GoogleTest runs this after each test, even when an ASSERT has ended the body early.
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// The record travels as the text of a "WsFed" document, without the
// metadata's data; a text that is not XML is refused.
TEST_F(ParametresDelegationWsFed, FormeSerialisee) {
  // The class is declared first, since the object is written and read back below through the class
  // descriptor rather than by a direct call on a known instance.
  TParametresDelegationWsFed::DeclarerMetaInfoClasse();
  const IPtr<IWsFed> p = WsFed();
  TypeParamAuthWsFed r = Record();
  // A login address is set only to prove that it is dropped: the expected text below is built from
  // a plain Record(), which has none, so writing this address would break the comparison.
  r.UrlLogin = u"https://adfs/ls/"_qs;
  p->SetParamAuthWsFed(r);
  test::Binaire champs;
  Interroger<IFSTout>(p)->Serialiser(champs.f.get(), TFSTout::Classe());
  TDocumentDom attendu = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed"_qs);
  Record().SerialiserDansXml(attendu.documentElement(), false);
  // Fixes the order of the binary fields: protocol, identifier, name, source identifier, then the
  // XML text. Comparing in hexadecimal makes a difference readable when the test fails.
  EXPECT_EQ(test::Hex(champs.Ecrits()),
            test::Hex(test::Chaine(u"daWsFed"_qs) + test::Guid(kIdParametresDelegationWsFed) +
                      test::Chaine(u"ADFS"_qs) + test::Guid(kSourceParametresDelegationWsFed) +
                      test::Chaine(TXMLUtils::DocumentEnChaine(attendu, false))));

  test::Binaire b;
  // The round trip through the object form: the reader gets no instance and must create the right
  // class from the stream. Fini then shows that reading consumed exactly what was written.
  b.f->EcrireObjet(p.get(), TFSTout::Classe());
  b.Relire();
  const IPtr<IWsFed> l = Interroger<IWsFed>(b.f->LireObjet(TFSTout::Classe()));
  ASSERT_TRUE(l);
  EXPECT_TRUE(b.Fini());
  EXPECT_TRUE(l->VerifierMemesParametres(p.get()));
  // Needs its own check, because VerifierMemesParametres ignores the login address and would pass
  // with or without it.
  EXPECT_TRUE(l->GetParamAuthWsFed().UrlLogin.isEmpty());

  // The four leading fields are well formed, so the exception can only come from parsing the last
  // one as XML.
  test::Binaire mauvais(test::Chaine(u"daWsFed"_qs) + test::Guid(kIdParametresDelegationWsFed) + test::Chaine(u"N"_qs) +
                        test::Guid(kSourceParametresDelegationWsFed) + test::Chaine(u"pas <du XML"_qs));
  EXPECT_THROW(Interroger<IFSTout>(WsFed())->Deserialiser(mauvais.f.get(), TFSTout::Classe()), EDOMParseError);
}

// The XML form: the record only in the complete form; "Actif" as a child in
// version 2; an entity identifier attaches the decoration, once.
TEST_F(ParametresDelegationWsFed, FormeXmlEtEntityId) {
  const IPtr<IWsFed> p = WsFed();
  p->SetParamAuthWsFed(Record());
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
  p->SerialiserDansXml(doc.documentElement(), false);
  // The record has been set, yet the short form adds no child at all to the root.
  EXPECT_FALSE(doc.documentElement().hasChildNodes());
  doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
  p->SerialiserDansXml(doc.documentElement(), true);
  // The Type attribute carries the number of the claim: 1 stands for auwfNom, so the node found
  // must hold that claim's URI.
  EXPECT_EQ(TXMLUtils::ValeurTexte(doc.documentElement(), u"Correspondances/Attribut[@Type='1']"_qs, QString()),
            u"u:nom"_qs);
  // Record() has no login address, and the complete form writes no empty element in its place.
  EXPECT_FALSE(NoeudExiste(doc.documentElement(), u"UrlLogin"_qs));

  const IPtr<IWsFed> l = WsFed();
  doc = TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daWsFed\" Id=\""_qs +
                                        kSourceParametresDelegationWsFed.ToString() +
                                        u"\" Nom=\"ADFS\"><Actif>true</Actif><EntityId>urn:rp</EntityId>"
                                        u"<LoginDirect>true</LoginDirect></D>"_qs);
  // Read as version 2, where the active flag comes from the child element; the document has no
  // Actif attribute.
  l->DeserialiserDepuisXml(doc.documentElement(), 2);
  EXPECT_TRUE(l->GetActif());
  EXPECT_TRUE(l->GetParamAuthWsFed().LoginDirect);
  IPtr<IDecorationParametresAvecEntityId> e = Interroger<IDecorationParametresAvecEntityId>(l);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetEntityId(), u"urn:rp"_qs);
  // Here the attribute says true and the child says false. Read as version 3, the object must end
  // up active, which shows that the attribute is the one used.
  doc = TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daWsFed\" Id=\""_qs + kIdParametresDelegationWsFed.ToString() +
                                        u"\" Actif=\"true\"><Actif>false</Actif><EntityId>urn:autre</EntityId></D>"_qs);
  l->DeserialiserDepuisXml(doc.documentElement(), 3);
  EXPECT_TRUE(l->GetActif());
  // The interface e was obtained before the second read. Seeing the new identifier through it,
  // with a single decoration in the list, proves that the existing decoration was updated, not
  // replaced or doubled.
  EXPECT_EQ(e->GetEntityId(), u"urn:autre"_qs);
  EXPECT_EQ(dynamic_cast<TParametresDelegationAuthentification*>(l.get())->Decorations().size(), 1);
}

// Settings compared: the five Booleans, the address, the URIs and the
// filters order free; claims and login address left out.
TEST_F(ParametresDelegationWsFed, MemesParametres) {
  // One change applied to a fresh Record(), with the verdict expected when the result is compared
  // with an unchanged one. The name is printed on failure to tell the cases apart.
  struct Cas {
    const char* nom;
    std::function<void(TypeParamAuthWsFed&)> changer;
    bool memes;
  };
  const Cas cas[] = {
      {"identiques", [](TypeParamAuthWsFed&) {}, true},
      {"filtre dans un autre ordre",
       [](TypeParamAuthWsFed& r) {
         r.FiltresGroupes[P::pucEleves].Valeurs = {u"b"_qs, u"a"_qs};
       },
       true},
      {"revendications et adresse de login",
       [](TypeParamAuthWsFed& r) {
         r.Claims = {{u"u"_qs, u"d"_qs}};
         r.UrlLogin = u"https://x"_qs;
         r.FEntityId = u"e"_qs;
       },
       true},
      {"une valeur de plus", [](TypeParamAuthWsFed& r) { r.FiltresGroupes[P::pucEleves].Valeurs << u"c"_qs; }, false},
      {"même nombre, autre valeur",
       [](TypeParamAuthWsFed& r) {
         // Two values on each side, {a, b} against {a, c}: comparing the counts alone would
         // wrongly find them equal.
         r.FiltresGroupes[P::pucEleves].Valeurs = {u"a"_qs, u"c"_qs};
       },
       false},
      {"URI en majuscules", [](TypeParamAuthWsFed& r) { r.NamespacesAttributs[A::auwfNom] = u"U:NOM"_qs; }, false},
      {"adresse", [](TypeParamAuthWsFed& r) { r.URLMetadataServeur += u'/'; }, false},
      {"accès invité", [](TypeParamAuthWsFed& r) { r.AccesInviteSansWsFed = true; }, false},
      {"pas de réponse", [](TypeParamAuthWsFed& r) { r.DirectPasDeReponse = true; }, false},
      {"recherche par identité", [](TypeParamAuthWsFed& r) { r.RechercheParIdentite = true; }, false},
  };
  const IPtr<IWsFed> p = WsFed();
  p->SetParamAuthWsFed(Record());
  for (const Cas& c : cas) {
    TypeParamAuthWsFed r = Record();
    c.changer(r);
    const IPtr<IWsFed> autre = WsFed();
    autre->SetParamAuthWsFed(r);
    EXPECT_EQ(p->VerifierMemesParametres(autre.get()), c.memes) << c.nom;
  }
  const IPtr<IParametresDelegationAuthentification> saml(
      Creer<TParametresDelegationSaml>(true, static_cast<IAccesseurEspacesModesDeLogin*>(nullptr)));
  // Settings of another protocol are handled in two ways: comparing them is an error and throws,
  // while asking whether they concern the same server simply answers no.
  EXPECT_THROW(p->VerifierMemesParametres(saml.get()), Exception);
  EXPECT_FALSE(p->ConcerneMemeServeur(saml.get()));
  const IPtr<IWsFed> autre = WsFed();
  // Only the metadata address is shared with p; the claims, filters and flags keep their defaults.
  // The server is therefore recognised by that address alone.
  TypeParamAuthWsFed r;
  r.URLMetadataServeur = Record().URLMetadataServeur;
  autre->SetParamAuthWsFed(r);
  EXPECT_TRUE(p->ConcerneMemeServeur(autre.get()));
  r.URLMetadataServeur = u"https://autre"_qs;
  autre->SetParamAuthWsFed(r);
  EXPECT_FALSE(p->ConcerneMemeServeur(autre.get()));

  struct Login {
    bool direct, toutLeTemps, attendu;
  };
  // GetLoginDirect needs both flags: LoginDirect alone gives false, and so does DirectToutLeTemps
  // alone.
  for (const Login l : {Login{true, true, true}, Login{true, false, false}, Login{false, true, false}}) {
    TypeParamAuthWsFed x;
    x.LoginDirect = l.direct;
    x.DirectToutLeTemps = l.toutLeTemps;
    p->SetParamAuthWsFed(x);
    EXPECT_EQ(p->GetLoginDirect(), l.attendu);
  }
}

// The record through the manager: a new address in progress, then read;
// Assigner copies the whole record; deleting the copy.
TEST_F(ParametresDelegationWsFed, CopieDeMetadata) {
  DossierMetadata dossier;
  Services s;
  const IPtr<IWsFed> p = WsFed(&s);
  // Creation alone already registers the object with the manager, under its own identifier and
  // with a file name built from it. No address is known yet, hence the empty lists.
  EXPECT_EQ(s.gestionnaire->Appels.last(), u"Enregistrer "_qs + kIdParametresDelegationWsFed.ToString() +
                                               u" federationmetadata_"_qs + kIdParametresDelegationWsFed.ToString() +
                                               u".xml /srv/metadata [][] 0 1"_qs);
  // Cleared so that the list checked next holds only the calls caused by SetParamAuthWsFed.
  s.gestionnaire->Appels.clear();
  p->SetParamAuthWsFed(Record());
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_EnCours);
  // The order matters: the manager must know the new address before it is asked to update.
  EXPECT_EQ(s.gestionnaire->Appels, (QStringList{u"Adresses [https://adfs/md]"_qs, u"MettreAJour"_qs}));
  // The path must be set before SurReponse, since the subscriber reads the file during that call.
  // Only then does the status go from scs_EnCours to scs_Contacte and the login address appear.
  s.gestionnaire->Chemin = dossier.Ecrire(u"fed.xml"_qs, kMetadataParametresDelegationWsFed);
  s.gestionnaire->Abonne->SurReponse(kIdParametresDelegationWsFed, false);
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Contacte);
  EXPECT_EQ(p->GetParamAuthWsFed().UrlLogin, u"https://adfs/ls/"_qs);

  const IPtr<IWsFed> q = WsFed();
  TypeParamAuthWsFed r = Record();
  // A filter that p lacks, so the comparison after Assigner can succeed only if the filters were
  // really copied.
  r.FiltresGroupes[P::pucParents].Valeurs = {u"p"_qs};
  q->SetParamAuthWsFed(r);
  p->Assigner(q.get());
  EXPECT_TRUE(p->VerifierMemesParametres(q.get()));
  // The assigned record has the same metadata address, and p still reports the server as contacted
  // after the copy.
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Contacte);
  q->Assigner(p.get());
  EXPECT_EQ(q->GetStatutContactServeur(), S::scs_Erreur);  // no copy in the console

  s.gestionnaire->Appels.clear();
  EXPECT_TRUE(p->SupprimerFichierMetadata());
  EXPECT_EQ(s.gestionnaire->Appels, (QStringList{u"Oublier"_qs}));
  EXPECT_FALSE(QFile::exists(s.gestionnaire->Chemin));
  // The first call removed the file and told the manager to forget it; the second finds nothing to
  // delete and returns false.
  EXPECT_FALSE(p->SupprimerFichierMetadata());

  // An empty record has no address to contact: the status returns to unknown, and the login
  // address read earlier must not survive.
  p->SetParamAuthWsFed(TypeParamAuthWsFed());
  EXPECT_EQ(p->GetStatutContactServeur(), S::scs_Inconnu);
  EXPECT_TRUE(p->GetParamAuthWsFed().UrlLogin.isEmpty());
}

// The relying-party descriptor, read back by XPath from its text.
TEST_F(ParametresDelegationWsFed, DescripteurPartieDeConfiance) {
  const test::TCertificatEssai certificat = test::Emettre(test::Options().Cn(u"Serveur"_qs), nullptr);
  // Two sources of addresses are in play: this supplier gives b and c, while the decoration added
  // below gives a. The endpoints must list the decoration's address first, then the supplier's in
  // their order.
  const IPtr<TFournisseurAdressesEssai> adresses =
      Creer<TFournisseurAdressesEssai>(QStringList{u"https://srv/b"_qs, u"https://srv/c"_qs});
  const IPtr<IWsFed> p = WsFed(nullptr, adresses.get());
  p->AjouterDecoration(IFournisseurUrlService::IID, Creer<TDecorationUrlServiceEssai>(u"https://srv/a"_qs));
  p->SetParamAuthWsFed(Record());

  TDocumentDom ecrit = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor"_qs);
  // The certificate is passed without its private key, which is all that an encryption key
  // published in a descriptor needs.
  Interroger<IAlimentationMetadata>(p)->AlimenterMetadata(ecrit.documentElement(), certificat.SansCle().get());
  const TDocumentDom doc = test::delegation::Relu(ecrit);
  const QString rd = u"/EntityDescriptor/m:RoleDescriptor[@xsi:type='fed:ApplicationServiceType']"_qs;
  EXPECT_EQ(test::delegation::Valeurs(doc, rd + u"/@protocolSupportEnumeration"_qs),
            (QStringList{u"http://docs.oasis-open.org/wsfed/federation/200706"_qs}));
  EXPECT_EQ(test::delegation::Valeurs(doc, rd + u"/fed:PassiveRequestorEndpoint/a:EndpointReference/a:Address"_qs),
            (QStringList{u"https://srv/a"_qs, u"https://srv/b"_qs, u"https://srv/c"_qs}));
  EXPECT_EQ(test::delegation::Valeurs(doc, rd + u"/m:KeyDescriptor[@use='encryption']/dsig:KeyInfo/dsig:X509Data/"
                                                u"dsig:X509Certificate"_qs)
                .size(),
            1);
  // Only the two claims given a URI in Record() are requested, the unique identifier before the
  // name, and both are marked optional.
  EXPECT_EQ(test::delegation::Valeurs(doc, rd + u"/fed:ClaimTypesRequested/auth:ClaimType/@Uri"_qs),
            (QStringList{u"u:upn"_qs, u"u:nom"_qs}));
  EXPECT_EQ(test::delegation::Valeurs(doc, rd + u"/fed:ClaimTypesRequested/auth:ClaimType/@Optional"_qs),
            (QStringList{u"true"_qs, u"true"_qs}));
  // The requested claims come after the endpoints and the key.
  const TNoeudDom dernier = SelectionnerNoeud(doc, rd + u"/*[last()]"_qs);
  EXPECT_EQ(dernier.localName(), u"ClaimTypesRequested"_qs);

  // The bare case: no address, no certificate and an unset record. The role is still written, with
  // a single child.
  const IPtr<IWsFed> nu = WsFed();
  TDocumentDom vide = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor"_qs);
  Interroger<IAlimentationMetadata>(nu)->AlimenterMetadata(vide.documentElement(), nullptr);
  EXPECT_EQ(test::delegation::Valeurs(test::delegation::Relu(vide), rd + u"/*"_qs).size(), 1);
}

TEST_F(ParametresDelegationWsFed, Instanciateur) {
  EXPECT_EQ(TParametresDelegationWsFed::DeclarerMetaInfoClasse()->GetNom(), u"TPARAMETRESDELEGATIONWSFED"_qs);
  const IPtr<IInstanciateurParametresDelegationAuthentification> instanciateur(
      Creer<TInstanciateurParametresDelegationWsFed>(&TParametresDelegationWsFed::DescripteurClasse()));
  // An empty name is replaced by the default, ADFS, while a name given by the caller is kept as it
  // is. Both calls use the same factory, so the first must not influence the second.
  EXPECT_EQ(
      instanciateur->Instancier(kIdParametresDelegationWsFed, QString(), kSourceParametresDelegationWsFed)->GetNom(),
      u"ADFS"_qs);
  EXPECT_EQ(instanciateur->Instancier(kIdParametresDelegationWsFed, u"Académie"_qs, kSourceParametresDelegationWsFed)
                ->GetNom(),
            u"Académie"_qs);
  EXPECT_TRUE(Interroger<IWsFed>(
      instanciateur->Instancier(kIdParametresDelegationWsFed, QString(), kSourceParametresDelegationWsFed)));
}

}  // namespace
}  // namespace orvane
