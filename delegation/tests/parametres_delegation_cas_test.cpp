/*
 * Checks the CAS settings set and the EduConnect set that can hold one inside it. The CAS test
 * changes a copy of the parameter record, puts it back, and follows it through the binary form,
 * the version 2 XML form, comparison and Assigner. The EduConnect test builds sets with one
 * instantiator before and after the factory's CAS slot is filled, then writes and reads the pilot
 * flag and the declared addresses. The order inside that test matters, because the slot is shared
 * state.
 */
#include "delegation/parametres_delegation_cas.h"
#include "delegation/parametres_delegation_edu_connect.h"

#include "delegation/fabrique_delegation_authentification.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using ICas = IParametresDelegationAuthentificationCAS;
using IEdu = IParametresDelegationAuthentificationEduConnect;

const TGUID kIdParametresDelegationCas = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");
const TGUID kSourceParametresDelegationCas = TGUID::Parse("{F0E1D2C3-B4A5-4697-8879-6A5B4C3D2E1F}");

// Goes through the instantiator with an empty name; the set then calls itself CAS, as the first
// assertion on it shows.
IPtr<ICas> Cas() {
  const IPtr<IInstanciateurParametresDelegationAuthentification> i(
      Creer<TInstanciateurParametresDelegationCas>(&TParametresDelegationCas::DescripteurClasse()));
  return Interroger<ICas>(i->Instancier(kIdParametresDelegationCas, QString(), kSourceParametresDelegationCas));
}

class ParametresDelegationCas : public testing::Test {
 protected:
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// The record travels as the text of a "Cas" document; "ActiverAuth" in version 2.
TEST_F(ParametresDelegationCas, FormesSerialiseeEtXml) {
  TParametresDelegationCas::DeclarerMetaInfoClasse();
  const IPtr<ICas> p = Cas();
  EXPECT_EQ(p->GetNom(), u"CAS"_qs);
  // r is a copy of the record, so the changes count once SetParamAuthCas puts it back. The set's
  // own GetLoginDirect then follows the record's field.
  TypeParamAuthCas r = p->GetParamAuthCas();
  r.UrlServeurCas = u"https://ent/cas"_qs;
  r.LoginDirect = true;
  p->SetParamAuthCas(r);
  EXPECT_TRUE(p->GetLoginDirect());
  test::Binaire b;
  b.f->EcrireObjet(p.get(), TFSTout::Classe());
  b.Relire();
  const IPtr<ICas> l = Interroger<ICas>(b.f->LireObjet(TFSTout::Classe()));
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->VerifierMemesParametres(p.get()));
  EXPECT_TRUE(l->ConcerneMemeServeur(p.get()));

  // The four base fields are well formed and the record's text comes last, cut off after "<Cas".
  // The base part is thus read normally, and the DOM parser raises on the record.
  test::Binaire mauvais(test::Chaine(u"daCAS"_qs) + test::Guid(kIdParametresDelegationCas) + test::Chaine(u"N"_qs) +
                        test::Guid(kSourceParametresDelegationCas) + test::Chaine(u"<Cas"_qs));
  EXPECT_THROW(Interroger<IFSTout>(Cas())->Deserialiser(mauvais.f.get(), TFSTout::Classe()), EDOMParseError);

  // In version 2 the Id attribute carries the source, which is why the source GUID is written
  // there. The element has no Actif attribute; the active flag comes from the ActiverAuth child.
  TDocumentDom doc =
      TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daCAS\" Id=\""_qs + kSourceParametresDelegationCas.ToString() +
                                      u"\" Nom=\"ENT\"><ActiverAuth>1</ActiverAuth>"
                                      u"<UrlServeurCas>https://autre</UrlServeurCas></D>"_qs);
  const IPtr<ICas> v2 = Cas();
  v2->DeserialiserDepuisXml(doc.documentElement(), 2);
  EXPECT_TRUE(v2->GetActif());
  EXPECT_EQ(v2->GetParamAuthCas().UrlServeurCas, u"https://autre"_qs);
  // Both sets are CAS, so a different address gives false without an exception.
  EXPECT_FALSE(v2->ConcerneMemeServeur(p.get()));
  EXPECT_FALSE(v2->VerifierMemesParametres(p.get()));
  v2->Assigner(p.get());
  EXPECT_TRUE(v2->VerifierMemesParametres(p.get()));
}

// In the console the factory has no CAS instantiator: no inner set. The
// pilot flag and the declared addresses in the XML form, empty ones kept.
TEST_F(ParametresDelegationCas, EduConnect) {
  // The CAS slot is looked up when a set is built, not when the instantiator is created: this same
  // object gives e without an inner set and, once the slot is filled, avecCas with one.
  const IPtr<IInstanciateurParametresDelegationAuthentification> i(
      Creer<TInstanciateurParametresDelegationEduConnect>(&TParametresDelegationEduConnect::DescripteurClasse()));
  const IPtr<IEdu> e =
      Interroger<IEdu>(i->Instancier(kIdParametresDelegationCas, u"EduConnect"_qs, kSourceParametresDelegationCas));
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->GetParametresCas());

  // The call returns a reference to the slot, so the assignment changes the factory for sets built
  // afterwards. It must stay below the check on e, which needs the slot empty.
  TFabriqueDelegationAuthentification::InstanciateurParametres(TypeDelegationAuthentification::daCAS) =
      IPtr<IInstanciateurParametresDelegationAuthentification>(
          Creer<TInstanciateurParametresDelegationCas>(&TParametresDelegationCas::DescripteurClasse()));
  const IPtr<IEdu> avecCas =
      Interroger<IEdu>(i->Instancier(kIdParametresDelegationCas, u"EduConnect"_qs, kSourceParametresDelegationCas));
  ASSERT_TRUE(avecCas->GetParametresCas());
  EXPECT_EQ(avecCas->GetParametresCas()->GetParamAuthCas().UrlServeurCas,
            QString::fromUtf16(kUrlHubEduConnectProduction));
  EXPECT_TRUE(avecCas->GetParametresCas()->GetLoginDirect());

  // With the pilot flag off and no address there is no child at all, not even a false Pilote.
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
  e->SerialiserDansXml(doc.documentElement(), false);
  EXPECT_FALSE(doc.documentElement().hasChildNodes());
  e->SetPilote(true);
  e->AjouterUrlServiceDeclaree(u"https://a"_qs);
  e->AjouterUrlServiceDeclaree(u"https://a"_qs);
  // These children are written although complet is false. The new document keeps the earlier
  // output out of the comparison, and endsWith below leaves the attributes aside.
  doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
  e->SerialiserDansXml(doc.documentElement(), false);
  EXPECT_TRUE(
      doc.documentElement().xml().endsWith(u"><Pilote>true</Pilote><UrlServiceDeclaree>https://a</UrlServiceDeclaree>"
                                           u"<UrlServiceDeclaree>https://a</UrlServiceDeclaree></D>"_qs));

  // Reading replaces the list: the two earlier addresses go, the empty element keeps its place
  // between x and y, and the missing Pilote turns the flag off.
  doc = TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daEduConnect\" Id=\""_qs +
                                        kIdParametresDelegationCas.ToString() +
                                        u"\"><UrlServiceDeclaree>x</UrlServiceDeclaree><UrlServiceDeclaree/>"
                                        u"<UrlServiceDeclaree>y</UrlServiceDeclaree></D>"_qs);
  e->DeserialiserDepuisXml(doc.documentElement(), 3);
  // The outer parentheses stop the macro from splitting its arguments at the commas of the list.
  EXPECT_EQ(e->GetUrlsServiceDeclarees(), (QStringList{u"x"_qs, QString(), u"y"_qs}));
  EXPECT_FALSE(e->GetPilote());
  // An element without addresses empties the list instead of leaving the old one.
  doc = TXMLUtils::DocumentDepuisChaine(u"<D Protocole=\"daEduConnect\" Id=\""_qs +
                                        kIdParametresDelegationCas.ToString() + u"\"/>"_qs);
  e->DeserialiserDepuisXml(doc.documentElement(), 3);
  EXPECT_TRUE(e->GetUrlsServiceDeclarees().isEmpty());
}

}  // namespace
}  // namespace orvane
