/*
 * Checks a CAS login settings record: its defaults, its XML form, its self-correction and the
 * login and validation addresses it builds. Four small helpers carry the tests: one makes an
 * initialised record, one writes a record to XML text, one reads such text over a chosen starting
 * record, and one turns a set of errors into names. Writing and reading are mostly compared as
 * text, so element names, their order and their escaping are fixed here along with the values. The
 * starting record matters when reading, because it shows whether a missing element keeps, clears
 * or resets a field.
 */
#include "delegation/param_auth_cas.h"

#include "serialisation/xml/utilitaires_xml.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using AParamAuthCas = TypeAttributUtilisateurCas;
using PParamAuthCas = TypeProfilUtilisateurCas;
using E = TypeErreurCAS;

// Initialiser is what loads the defaults; tests that want a record without that step use
// TypeParamAuthCas() directly.
TypeParamAuthCas Defaut() {
  TypeParamAuthCas p;
  p.Initialiser();
  return p;
}

// The root is named Cas and is part of the returned text, which is why the expected strings open
// with <Cas> and close with </Cas>.
QString EcritParamAuthCas(const TypeParamAuthCas& p) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"Cas"_qs);
  p.SerialiserDansXml(doc.documentElement());
  return doc.documentElement().xml();
}

// depart comes by value, so the caller's record stays as it was and the result is that copy after
// reading. Pass a journal to collect the messages about values that could not be read.
TypeParamAuthCas Lu(const QString& xml, TypeParamAuthCas depart, QStringList* journal = nullptr) {
  const TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(xml);
  depart.DeserialiserDepuisXml(doc.documentElement(), journal);
  return depart;
}

// Walks the ordinals from lowest to highest, so the names come out in enumeration order whatever
// the order in which the set was filled.
QStringList Noms(const TypeListeErreursCAS& erreurs) {
  QStringList noms;
  const TInfosType* infos = InfosTypeDe<E>();
  for (int64_t e = infos->plusBasse; e <= infos->plusHaute; ++e)
    if (erreurs.Contient(static_cast<E>(e))) noms << infos->NomValeur(e);
  return noms;
}

TEST(TypesCas, OrdinauxEtDefauts) {
  const TInfosType* infos = InfosTypeDe<E>();
  // Fixes both ends of the enumeration: a value added or removed shifts the top ordinal away from
  // 36 and fails here.
  EXPECT_EQ(infos->plusHaute, 36);
  EXPECT_EQ(infos->NomValeur(0), u"eCAS_IdentifiantSujet"_qs);
  EXPECT_EQ(infos->NomValeur(36), u"eEduConnect_ErreurIndex"_qs);
  const TypeParamAuthCas p = Defaut();
  EXPECT_EQ(Noms(p.ErreursAEnvoyer).size(), 13);
  EXPECT_TRUE(p.ErreursAEnvoyer.Contient(E::eCAS_AucunTrouve_IdCAS_sansSAML));
  EXPECT_TRUE(p.ErreursAEnvoyer.Contient(E::eCAS_Plusieurs_IdBrelcam));
  EXPECT_FALSE(p.ErreursAEnvoyer.Contient(E::eCAS_Conf_RNE));
  EXPECT_TRUE(p.DirectToutLeTemps);
  EXPECT_TRUE(p.ConfigStandard);
  EXPECT_FALSE(p.LoginDirect);
  EXPECT_EQ(p.NomsAttributs[AParamAuthCas::aucLogin], u"login"_qs);
  EXPECT_EQ(p.NomsAttributs[AParamAuthCas::aucIdProduit], u"idBrelcam"_qs);
  EXPECT_EQ(p.FiltresCategories[PParamAuthCas::pucPersonnelsAdministratifs].Valeurs,
            (QStringList{u"National_4"_qs, u"National_5"_qs, u"National_6"_qs}));
  EXPECT_EQ(p.FiltresCategories[PParamAuthCas::pucEleves].Valeurs, (QStringList{u"National_1"_qs}));
  EXPECT_TRUE(p.FiltresCategories[PParamAuthCas::pucMaitresDeStage].Valeurs.isEmpty());
  const std::pair<PParamAuthCas, QString> libelles[] = {
      {PParamAuthCas::pucProfesseurs, u"Enseignants"_qs},
      {PParamAuthCas::pucEleves, u"Élèves"_qs},
      {PParamAuthCas::pucMaitresDeStage, u"Entreprise (Maîtres de stage)"_qs},
      {PParamAuthCas::pucInspecteurs, u"Académie (Inspecteurs pédagogiques)"_qs},
      {PParamAuthCas::pucPersonnelsTechniques, u"Appariteurs"_qs}};
  for (const auto& [profil, libelle] : libelles) EXPECT_EQ(LibelleProfilUtilisateurCas(profil), libelle);
  // Splitting trims, drops blanks, removes duplicates and sorts: " b;a; ;b" gives a, b. Joining
  // does none of that and keeps the order received, hence z;a.
  EXPECT_EQ(DecouperValeurs(u" b;a; ;b"_qs), (QStringList{u"a"_qs, u"b"_qs}));
  EXPECT_EQ(ConcatenerValeurs({u"z"_qs, u"a"_qs}), u"z;a"_qs);
}

// Written then read, the record is the same; the elements in their order.
TEST(TypeParamAuthCas, AllerRetourXml) {
  TypeParamAuthCas p = Defaut();
  p.IDModeleConfig = 42;
  p.ConfigStandard = false;
  p.UrlLoginCas = u"https://ent/cas/login"_qs;
  p.UrlValidationCas = u"https://ent/cas/serviceValidate"_qs;
  p.ModePremiereConnexion = TypeModePremiereConnexionCas::mpcDoubleAuth;
  p.IdentifiantIntegrateur = TypeDestExportCasIdProduit::DEIP_Kosmos;
  p.NomsAttributs[AParamAuthCas::aucNom] = u"sn"_qs;
  // The ampersand checks that a value is escaped on writing and restored on reading.
  p.FiltresCategories[PParamAuthCas::pucParents].Valeurs = {u"a & b"_qs, u"c"_qs};
  p.ActiverEMail = true;
  p.AdresseEMail = u"admin@ent.fr"_qs;
  p.ErreursAEnvoyer = TypeListeErreursCAS{E::eCAS_Conf_RNE, E::eEduConnect_ErreurIndex};
  const QString xml = EcritParamAuthCas(p);
  EXPECT_TRUE(xml.startsWith(u"<Cas><Version>1</Version><IDModeleConfig>42</IDModeleConfig>"_qs)) << xml.toStdString();
  EXPECT_TRUE(xml.contains(u"<ModePremiereConnexion>DoubleAuth</ModePremiereConnexion>"_qs));
  EXPECT_TRUE(xml.contains(u"<IdentifiantIntegrateur>Kosmos</IdentifiantIntegrateur>"_qs));
  // A filter without values still gets its element, here an empty one.
  EXPECT_TRUE(xml.contains(u"<FiltresInconnu/>"_qs));
  // Errors are stored by name, not by ordinal, and close the record.
  EXPECT_TRUE(
      xml.endsWith(u"<ErreursAEnvoyer><TypeErreurCAS>eCAS_Conf_RNE</TypeErreurCAS>"
                   u"<TypeErreurCAS>eEduConnect_ErreurIndex</TypeErreurCAS></ErreursAEnvoyer></Cas>"_qs));
  // Reading starts from a record that was not initialised, so the values set above can only come
  // from the XML. Writing the result again and comparing texts covers all the written elements at
  // once.
  EXPECT_EQ(EcritParamAuthCas(Lu(xml, TypeParamAuthCas())), xml);
}

// What the reading does with missing, unknown and older elements.
TEST(TypeParamAuthCas, LectureDefautsEtRepli) {
  QStringList journal;
  // Starting from the defaults makes resets visible: DirectToutLeTemps is true and the pupils'
  // filter holds National_1 before the reading.
  const TypeParamAuthCas l =
      Lu(u"<Cas><ModePremiereConnexion>doubleauth</ModePremiereConnexion>"
         u"<IdentifiantIntegrateur>kosmos</IdentifiantIntegrateur>"
         u"<FiltresPersonnels><Valeur>P1</Valeur><Valeur>P2</Valeur></FiltresPersonnels>"
         u"<ErreursAEnvoyer><TypeErreurCAS>eCAS_Conf_RNE</TypeErreurCAS>"
         u"<TypeErreurCAS>inconnue</TypeErreurCAS></ErreursAEnvoyer></Cas>"_qs,
         Defaut(), &journal);
  // Value names are matched with their case: doubleauth is not taken for DoubleAuth, nor kosmos
  // for Kosmos, and the reading ends on these two values without a journal entry.
  EXPECT_EQ(l.ModePremiereConnexion, TypeModePremiereConnexionCas::mpcChercherParIdentite);
  EXPECT_EQ(l.IdentifiantIntegrateur, TypeDestExportCasIdProduit::DEIP_Aucun);
  EXPECT_TRUE(l.ConfigStandard);
  // A missing element does not mean "keep": this flag was true at the start and reads as false,
  // while a missing ConfigStandard reads as true.
  EXPECT_FALSE(l.DirectToutLeTemps);
  EXPECT_EQ(l.NomsAttributs[AParamAuthCas::aucCategories], u"categories"_qs);
  // The missing filter element empties the list instead of leaving National_1 in place.
  EXPECT_TRUE(l.FiltresCategories[PParamAuthCas::pucEleves].Valeurs.isEmpty());
  // The element FiltresPersonnels feeds the administrative staff's filter.
  EXPECT_EQ(l.FiltresCategories[PParamAuthCas::pucPersonnelsAdministratifs].Valeurs, (QStringList{u"P1"_qs, u"P2"_qs}));
  // An unknown error name is skipped and logged, and the known one beside it is still kept.
  EXPECT_EQ(Noms(l.ErreursAEnvoyer), (QStringList{u"eCAS_Conf_RNE"_qs}));
  EXPECT_EQ(journal, (QStringList{u"TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : inconnue"_qs}));

  // "Report nothing" survives; a form without the element reads the defaults.
  TypeParamAuthCas rien = Defaut();
  rien.ErreursAEnvoyer = TypeListeErreursCAS();
  // An empty set and an absent element must stay distinct: the first, read over thirteen default
  // errors, gives none, while the second gives the thirteen back.
  EXPECT_TRUE(Lu(EcritParamAuthCas(rien), Defaut()).ErreursAEnvoyer.EstVide());
  EXPECT_EQ(Noms(Lu(u"<Cas/>"_qs, TypeParamAuthCas()).ErreursAEnvoyer).size(), 13);
}

TEST(TypeParamAuthCas, CorrigerEtRenseignee) {
  TypeParamAuthCas p = Defaut();
  // One trailing slash is removed per call, so "cas//" becomes "cas/". Trimming alone does not
  // count as a correction, and Corriger returns false.
  p.UrlServeurCas = u"https://ent/cas//"_qs;
  p.UrlLoginCas = u"/login/"_qs;
  EXPECT_FALSE(p.Corriger());
  EXPECT_EQ(p.UrlServeurCas, u"https://ent/cas/"_qs);
  EXPECT_EQ(p.UrlLoginCas, u"/login"_qs);
  // Here the emptied attribute name gets its default back and the flag returns to true, which
  // Corriger reports by returning true.
  p.NomsAttributs[AParamAuthCas::aucPrenom].clear();
  p.DirectToutLeTemps = false;
  EXPECT_TRUE(p.Corriger());
  EXPECT_EQ(p.NomsAttributs[AParamAuthCas::aucPrenom], u"prenom"_qs);
  EXPECT_TRUE(p.DirectToutLeTemps);

  struct Cas {
    bool standard;
    QString serveur, login, validation;
    bool renseignee;
  };
  // With the standard setup the server address alone decides, so the second row fails despite its
  // two full addresses. Otherwise login and validation must both be full addresses: a bare
  // "/login" or "/samlValidate" is not enough, and the server may stay empty.
  const Cas cas[] = {{true, u"https://ent/cas"_qs, {}, {}, true},
                     {true, {}, u"https://ent/login"_qs, u"https://ent/v"_qs, false},
                     {false, {}, u"/login"_qs, u"https://ent/v"_qs, false},
                     {false, {}, u"https://ent/login"_qs, u"/samlValidate"_qs, false},
                     {false, {}, u"https://ent/login"_qs, u"https://ent/v"_qs, true}};
  for (const Cas& c : cas) {
    TypeParamAuthCas q = Defaut();
    q.ConfigStandard = c.standard;
    q.UrlServeurCas = c.serveur;
    q.UrlLoginCas = c.login;
    q.UrlValidationCas = c.validation;
    // The two addresses are printed on failure to tell which row broke.
    EXPECT_EQ(q.UrlCasEstRenseignee(), c.renseignee) << c.login.toStdString() << c.validation.toStdString();
  }
}

// The login and validation addresses: standard and not, the method at the
// end of the validation address winning, the ticket encoded.
TEST(TypeParamAuthCas, Adresses) {
  const QString service = u"https%3A%2F%2Fsrv%2Fedt%2Feleve.html%3Fa%3D1"_qs;
  TypeParamAuthCas standard = Defaut();
  // Without a server address the result is empty, not a partial address.
  EXPECT_TRUE(standard.GetUrlAuthServeurCas(u"https://srv/edt"_qs, u"eleve.html"_qs).isEmpty());
  standard.UrlServeurCas = u"https://ent/cas"_qs;
  EXPECT_EQ(standard.GetUrlAuthServeurCas(u"https://srv/edt?a=1"_qs, u"eleve.html"_qs),
            u"https://ent/cas/login?service="_qs + service);
  // The caller's request supplies both method and parameter name, here TARGET. The ticket's & and
  // = become %26 and %3D, otherwise "x=y" would read as a separate parameter.
  EXPECT_EQ(standard.GetUrlValidServeurCas(u"https://srv/edt?a=1"_qs, u"eleve.html"_qs, u"/samlValidate?TARGET="_qs,
                                           u"ST-1&x=y"_qs),
            u"https://ent/cas/samlValidate?TARGET="_qs + service + u"&ticket=ST-1%26x%3Dy"_qs);

  TypeParamAuthCas autre = Defaut();
  autre.ConfigStandard = false;
  autre.UrlLoginCas = u"https://ent/cas/connexion"_qs;
  // The method ending this address replaces the /samlValidate passed by the caller. It is
  // recognised in any case and written back as serviceValidate, with its own parameter, service.
  // The empty ticket leaves out the &ticket= part.
  autre.UrlValidationCas = u"https://ent/cas/SERVICEVALIDATE"_qs;
  EXPECT_EQ(autre.GetUrlAuthServeurCas(u"https://srv/edt?a=1"_qs, u"eleve.html"_qs),
            u"https://ent/cas/connexion?service="_qs + service);
  EXPECT_EQ(
      autre.GetUrlValidServeurCas(u"https://srv/edt?a=1"_qs, u"eleve.html"_qs, u"/samlValidate?TARGET="_qs, QString()),
      u"https://ent/cas/serviceValidate?service="_qs + service);
  struct Methode {
    QString validation, sans, requete;
  };
  // The first two rows end in a known method, which is cut off and returned as a request with its
  // parameter name. The third does not, so the address stays whole and the request comes back
  // empty.
  const Methode methodes[] = {{u"https://e/samlValidate"_qs, u"https://e"_qs, u"/samlValidate?TARGET="_qs},
                              {u"https://e/proxyvalidate"_qs, u"https://e"_qs, u"/proxyValidate?service="_qs},
                              {u"https://e/valider"_qs, u"https://e/valider"_qs, QString()}};
  for (const Methode& m : methodes) {
    autre.UrlValidationCas = m.validation;
    // Starts non-empty so that the third row proves the method clears it.
    QString requete = u"x"_qs;
    EXPECT_EQ(autre.GetUrlValidationCasSansMethode(requete), m.sans);
    EXPECT_EQ(requete, m.requete);
  }
  // With no method of its own in the address, the caller's request is appended to it.
  autre.UrlValidationCas = u"https://e/valider"_qs;
  EXPECT_EQ(autre.GetUrlValidServeurCas(u"https://srv/edt?a=1"_qs, u"eleve.html"_qs, u"/serviceValidate?service="_qs,
                                        u"T"_qs),
            u"https://e/valider/serviceValidate?service="_qs + service + u"&ticket=T"_qs);
}

}  // namespace
}  // namespace orvane
