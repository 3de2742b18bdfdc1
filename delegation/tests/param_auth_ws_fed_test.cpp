/*
 * Checks a WS-Federation login settings record: the exact XML it writes, what reading keeps,
 * replaces or refuses, the text form of its value filters and the addresses derived from the
 * public one. One helper wraps a fragment in a root element for reading, the other writes a record
 * and returns the text, with or without the metadata's data. Reading works on an existing record,
 * and its fields do not all react alike to a missing element, so the tests fill the record before
 * reading into it.
 */
#include "delegation/param_auth_ws_fed.h"

#include "foundation/base/exceptions.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using A = TypeAttributUtilisateurWsFed;
using P = TypeProfilUtilisateurCas;

// The fragment may hold several sibling elements, since the root D is added here. The document
// goes back through doc, so the caller holds it while using the returned node; the next call with
// the same variable replaces it.
TNoeudDom Element(TDocumentDom& doc, const QString& contenu) {
  doc = TXMLUtils::DocumentDepuisChaine(u"<D>"_qs + contenu + u"</D>"_qs);
  return doc.documentElement();
}

QString Ecrit(const TypeParamAuthWsFed& p, bool avecMetadata) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
  p.SerialiserDansXml(doc.documentElement(), avecMetadata);
  return doc.documentElement().xml();
}

TEST(TypesWsFed, OrdinauxEtNomsDesFiltres) {
  // These ordinals are what the Type attribute of an Attribut element stores, so reordering the
  // enumeration would change the meaning of records already written.
  const TInfosType* infos = InfosTypeDe<A>();
  QStringList noms;
  for (int64_t v = infos->plusBasse; v <= infos->plusHaute; ++v)
    noms << QString::number(v) + u' ' + infos->NomValeur(v);
  EXPECT_EQ(noms.join(u','),
            u"0 auwfIdentifiantUnique,1 auwfNom,2 auwfPrenom,3 auwfDateNaissance,4 auwfCodePostal,"
            u"5 auwfGroupe"_qs);
  // This spelling is the element name found in the written XML; changing it would stop stored
  // filters from being found.
  EXPECT_EQ(kElementsFiltresGroupes.back(), u"FiltresPersonnelsTechinques"_qs);
}

// The written form exactly: a new record, then a full one with and without
// the metadata's data.
TEST(TypeParamAuthWsFed, FormeXmlEcrite) {
  // Left without its closing tag so that both variants can be completed below. Empty filters write
  // no element, while the empty Correspondances is still written.
  const QString vide =
      u"<D><Version>1</Version><URLMetadataServeur/><RechercheParIdentite>false</RechercheParIdentite>"
      u"<LoginDirect>false</LoginDirect><AccesInvite>false</AccesInvite>"
      u"<LoginDirectToutLeTemps>false</LoginDirectToutLeTemps>"
      u"<LoginDirectPasDeReponse>false</LoginDirectPasDeReponse><Correspondances/>"_qs;
  EXPECT_EQ(Ecrit(TypeParamAuthWsFed(), false), vide + u"</D>"_qs);
  // Asking for the metadata adds UrlLogin even when empty, but no Claim when there are none.
  EXPECT_EQ(Ecrit(TypeParamAuthWsFed(), true), vide + u"<UrlLogin/></D>"_qs);

  TypeParamAuthWsFed p;
  // These two fields are absent from both expected texts below: they are read from XML but not
  // written.
  p.FEntityId = u"urn:rp"_qs;
  p.FEmpreinteSHA1Chiffrement = u"AB"_qs;
  p.URLMetadataServeur = u"https://adfs/md"_qs;
  p.LoginDirect = true;
  p.AccesInviteSansWsFed = true;
  p.DirectPasDeReponse = true;
  // Two of the six attributes are set, ordinals 0 and 5, and just these two produce an Attribut
  // element.
  p.NamespacesAttributs[A::auwfIdentifiantUnique] = u"u:upn"_qs;
  p.NamespacesAttributs[A::auwfGroupe] = u"u:groupe"_qs;
  p.FiltresGroupes[P::pucEleves].Valeurs = {u"eleves"_qs, u"lycee & college"_qs};
  p.FiltresGroupes[P::pucPersonnelsTechniques].Valeurs = {u"agents"_qs};
  p.UrlLogin = u"https://adfs/ls/"_qs;
  p.Claims = {{u"u:upn"_qs, u"UPN"_qs}};
  const QString plein =
      u"<D><Version>1</Version><URLMetadataServeur>https://adfs/md</URLMetadataServeur>"
      u"<RechercheParIdentite>false</RechercheParIdentite><LoginDirect>true</LoginDirect>"
      u"<AccesInvite>true</AccesInvite><LoginDirectToutLeTemps>false</LoginDirectToutLeTemps>"
      u"<LoginDirectPasDeReponse>true</LoginDirectPasDeReponse><Correspondances>"
      u"<Attribut Type=\"0\">u:upn</Attribut><Attribut Type=\"5\">u:groupe</Attribut></Correspondances>"
      u"<FiltresEleves><Valeur>eleves</Valeur><Valeur>lycee &amp; college</Valeur></FiltresEleves>"
      u"<FiltresPersonnelsTechinques><Valeur>agents</Valeur></FiltresPersonnelsTechinques>"_qs;
  // UrlLogin and the claims are filled in, yet they must stay out unless the metadata is
  // requested.
  EXPECT_EQ(Ecrit(p, false), plein + u"</D>"_qs);
  EXPECT_EQ(Ecrit(p, true),
            plein +
                u"<UrlLogin>https://adfs/ls/</UrlLogin><Claim><Uri>u:upn</Uri><Description>UPN</Description>"
                u"</Claim></D>"_qs);

  // Read back: the whole record, what the record carries included.
  TDocumentDom doc;
  TypeParamAuthWsFed l;
  // mid(3) removes "<D>" and chopped(4) removes "</D>", because Element adds the root again. The
  // two fields that writing leaves out are appended by hand so that their reading is covered too.
  l.DeserialiserDepuisXml(Element(
      doc, Ecrit(p, true).mid(3).chopped(4) + u"<EntityId>urn:rp</EntityId><EmpreinteSHA1>AB</EmpreinteSHA1>"_qs));
  EXPECT_EQ(Ecrit(l, true), Ecrit(p, true));
  EXPECT_EQ(l.FEntityId, u"urn:rp"_qs);
  EXPECT_EQ(l.FEmpreinteSHA1Chiffrement, u"AB"_qs);
}

// What the reading keeps, replaces and refuses.
TEST(TypeParamAuthWsFed, Lecture) {
  TypeParamAuthWsFed p;
  // Marks every attribute with the same word, so any that reading leaves alone can be recognised
  // afterwards.
  for (size_t i = 0; i < p.NamespacesAttributs.size(); ++i) p.NamespacesAttributs.at(i) = u"avant"_qs;
  p.FiltresGroupes[P::pucParents].Valeurs = {u"avant"_qs};
  p.UrlLogin = u"https://avant"_qs;
  p.Claims = {{u"u:avant"_qs, u"Avant"_qs}};
  p.LoginDirect = true;
  TDocumentDom doc;
  // Version 9 does not stop the reading, and TRUE is accepted in capitals. Types 6 and -1 are
  // valid numbers outside 0 to 5, so they are ignored without an error.
  p.DeserialiserDepuisXml(Element(doc,
                                  u"<Version>9</Version><LoginDirect>1</LoginDirect>"
                                  u"<LoginDirectToutLeTemps>TRUE</LoginDirectToutLeTemps>"
                                  u"<Correspondances><Attribut Type=\"0\">u:id</Attribut>"
                                  u"<Attribut Type=\"5\">u:g</Attribut><Attribut Type=\"6\">u:hors</Attribut>"
                                  u"<Attribut Type=\"-1\">u:hors</Attribut></Correspondances>"
                                  u"<FiltresEleves><Valeur>a</Valeur><Valeur/><Valeur>b</Valeur></FiltresEleves>"_qs));
  EXPECT_EQ(p.NamespacesAttributs[A::auwfIdentifiantUnique], u"u:id"_qs);
  // Attributes that the XML does not mention keep their value, even though Correspondances is
  // present.
  EXPECT_EQ(p.NamespacesAttributs[A::auwfNom], u"avant"_qs);
  EXPECT_EQ(p.NamespacesAttributs[A::auwfCodePostal], u"avant"_qs);
  EXPECT_EQ(p.NamespacesAttributs[A::auwfGroupe], u"u:g"_qs);
  // Filters behave the other way: with no element of its own, this one is emptied. The blank
  // Valeur among the pupils' values is dropped.
  EXPECT_TRUE(p.FiltresGroupes[P::pucParents].Valeurs.isEmpty());
  EXPECT_EQ(p.FiltresGroupes[P::pucEleves].Valeurs, (QStringList{u"a"_qs, u"b"_qs}));
  // UrlLogin and the claims survive a text that lacks them, so settings read without metadata do
  // not erase what was already held.
  EXPECT_EQ(p.UrlLogin, u"https://avant"_qs);
  ASSERT_EQ(p.Claims.size(), 1);
  EXPECT_EQ(p.Claims[0].Uri, u"u:avant"_qs);
  EXPECT_TRUE(p.LoginDirect);
  EXPECT_TRUE(p.DirectToutLeTemps);
  EXPECT_FALSE(p.RechercheParIdentite);

  // An empty UrlLogin element and a Claim replace what was held.
  p.DeserialiserDepuisXml(Element(doc, u"<UrlLogin/><Claim><Uri>u:n</Uri></Claim>"_qs));
  EXPECT_TRUE(p.UrlLogin.isEmpty());
  ASSERT_EQ(p.Claims.size(), 1);
  EXPECT_EQ(p.Claims[0].Uri, u"u:n"_qs);
  EXPECT_TRUE(p.Claims[0].Description.isEmpty());
  EXPECT_FALSE(p.LoginDirect);

  // A Type that is not a whole number, the empty one included, throws EConvertError, unlike the
  // out-of-range numbers above, which are passed over.
  for (const QString& type : {u"x"_qs, u"1.5"_qs, QString()}) {
    TypeParamAuthWsFed q;
    EXPECT_THROW(q.DeserialiserDepuisXml(Element(
                     doc, u"<Correspondances><Attribut Type=\""_qs + type + u"\">u</Attribut></Correspondances>"_qs)),
                 EConvertError)
        << type.toStdString();
  }
}

TEST(TypeFiltreValeursAttributWsFed, TexteAllerRetour) {
  struct Cas {
    QString texte;
    QStringList valeurs;
  };
  // Values are trimmed, blanks and duplicates dropped, and the rest sorted by character code, so
  // capitals come first: B, Z, a. Trimming also removes the tab and the control character around
  // Z, but the space inside "un espace" stays. Duplicates are compared after trimming, which
  // merges the last row into one value.
  const Cas cas[] = {
      {u" b;a; ;b"_qs, {u"a"_qs, u"b"_qs}},
      {QString(), {}},
      {u";;"_qs, {}},
      {u"\tZ\x01;a;B"_qs, {u"B"_qs, u"Z"_qs, u"a"_qs}},
      {u"un espace;un espace "_qs, {u"un espace"_qs}},
  };
  for (const Cas& c : cas) {
    const TypeFiltreValeursAttributWsFed f = TypeFiltreValeursAttributWsFed::DepuisTexte(c.texte);
    EXPECT_EQ(f.Valeurs, c.valeurs) << c.texte.toStdString();
    EXPECT_EQ(f.VersTexte(), c.valeurs.join(u';'));
  }
  // Sorting belongs to DepuisTexte; VersTexte joins a list filled directly in the order it has.
  EXPECT_EQ((TypeFiltreValeursAttributWsFed{{u"z"_qs, u"a"_qs}}.VersTexte()), u"z;a"_qs);
}

TEST(TypeParamAuthWsFed, Adresses) {
  struct Cas {
    QString publique;
    QString federation;
    QString login;
  };
  // The first two rows show that a trailing slash on the public address makes no difference. In
  // the third, the metadata path is placed before the query, which stays at the end.
  const Cas cas[] = {
      {u"https://srv/edt"_qs, u"https://srv/edt/FederationMetadata/2007-06/FederationMetadata.xml"_qs,
       u"https://srv/edt/?login=true"_qs},
      {u"https://srv/edt/"_qs, u"https://srv/edt/FederationMetadata/2007-06/FederationMetadata.xml"_qs,
       u"https://srv/edt/?login=true"_qs},
      {u"https://srv/edt/?a=1"_qs, u"https://srv/edt/FederationMetadata/2007-06/FederationMetadata.xml?a=1"_qs,
       u"https://srv/edt/?a=1/?login=true"_qs},
  };
  // A new record is enough, as the expected addresses follow from the public address passed in.
  const TypeParamAuthWsFed p;
  for (const Cas& c : cas) {
    EXPECT_EQ(p.GetUrlFederationMetadata(c.publique), c.federation) << c.publique.toStdString();
    EXPECT_EQ(p.GetUrlLoginDirect(c.publique), c.login) << c.publique.toStdString();
  }
}

}  // namespace
}  // namespace orvane
