/*
 * Checks the binary form of the delegation parameter objects and delegation objects, and the
 * refusal of damaged streams. TousLesCas builds a table whose entries each make an object, write
 * its expected fields by hand and compare it with a copy read back. The round-trip test compares
 * the bytes first, then sends the object through EcrireObjet and LireObjet. The refusal test
 * assembles faulty streams from the same field helpers. The helpers must keep the field order of
 * the classes' own Serialiser, since one field out of place shifts all the bytes after it.
 */
#include "delegation/delegation_authentification_as.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/custom_formateur.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/formateur_binaire_essai.h"

#include <functional>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using P = TypeDelegationAuthentification;
const TGUID kIdDelegationAuthentificationAs = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");

class DelegationAuthentificationAS : public testing::Test {
 protected:
  // The classes are declared before each test because LireObjet has to find the class of an object
  // from the stream alone.
  void SetUp() override { DeclarerClassesDelegationAS(); }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// Writes a value through its type information, for the sets and enumerations that these tests do
// not write with a dedicated method of the formatter.
template <class T>
void Valeur(IFormatter* f, const T& v) {
  f->GetMethodesParametrees()->Write(&v, OptionParNom, InfosTypeDe<T>());
}

// The base fields of a parameter object, written by the test's formatter.
void BaseParametres(IFormatter* f, const TParametresASDelegationAuthentification& p) {
  // This order is part of the format: identity, name, active flag, login modes, spaces, and then
  // the fields of the derived class.
  f->EcrireGUID(p.IdParametres);
  f->EcrireChaine(p.Nom);
  f->EcrireBooleen(p.Actif);
  Valeur(f, p.ModesDeLogin);
  Valeur(f, p.Espaces);
}

// The base fields of an empty parameter object.
void BaseVide(IFormatter* f) {
  // Same layout as BaseParametres with blank values. The refusal test puts it in front of its
  // faulty data, so that the reader gets through the base and stops at the intended field.
  f->EcrireGUID(TGUID{});
  f->EcrireChaine(QString());
  f->EcrireBooleen(false);
  Valeur(f, TypeModesDeLogin());
  Valeur(f, TypeOrdinauxEspaces());
}

// Gives the base fields recognisable values, with an accented name and two space ordinals far
// apart, so that a field lost on the way shows up in the comparison. The pointer returned becomes
// the object's owner.
template <class T>
IPtr<T> Remplir(T* p) {
  p->IdParametres = kIdDelegationAuthentificationAs;
  p->Nom = u"Délégation"_qs;
  p->Actif = true;
  p->ModesDeLogin = TypeModesDeLogin{TypeModeDeLogin::ML_VieScolaire};
  p->Espaces = TypeOrdinauxEspaces{3, 200};
  return IPtr<T>(p);
}

// One row of the table. The function champs receives the object itself, so it can compute expected
// values from it; memes takes the original first and the object read back second.
struct Cas {
  const char* nom;
  std::function<IPtr<IInterface>()> objet;
  // The object's own fields as the test's formatter writes them.
  std::function<void(IFormatter*, IInterface*)> champs;
  // The object read back has the same fields.
  std::function<bool(IInterface*, IInterface*)> memes;
};

// Compares through the common interface rather than the classes, which lets the four kinds of
// parameter object share it.
bool MemeBase(IInterface* a, IInterface* b) {
  const IPtr<IParametresASDelegation> x = As<IParametresASDelegation>(a);
  const IPtr<IParametresASDelegation> y = As<IParametresASDelegation>(b);
  return x->GetIdParametres() == y->GetIdParametres() && x->GetNom() == y->GetNom() && x->GetActif() == y->GetActif() &&
         x->GetModesDeLogin() == y->GetModesDeLogin() && x->GetEspaces() == y->GetEspaces();
}

// Rebuilds the text that the object embeds for its record. Root name, complete form and
// unformatted output all have to match, because the text is compared byte for byte inside the
// stream.
QString TexteWsFed(const TypeParamAuthWsFed& r) {
  TDocumentDom d = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed"_qs);
  r.SerialiserDansXml(d.documentElement(), true);
  return TXMLUtils::DocumentEnChaine(d, false);
}
// The CAS record has no complete or short form to choose, so its writing takes the node alone.
QString TexteCas(const TypeParamAuthCas& r) {
  TDocumentDom d = TXMLUtils::NouveauDocumentAvecRacine(u"Cas"_qs);
  r.SerialiserDansXml(d.documentElement());
  return TXMLUtils::DocumentEnChaine(d, false);
}

// Four parameter objects come first, then the four delegation objects that can hold them. A new
// class needs a row here to be covered by the round trip.
std::vector<Cas> TousLesCas() {
  std::vector<Cas> cas;
  cas.push_back({"SAML",
                 [] {
                   IPtr<TParametresASDelegationSaml> p = Remplir(Creer<TParametresASDelegationSaml>(true));
                   p->LoginDirect = true;
                   p->UrlDeService = u"https://srv/edt"_qs;
                   p->UrlLogin = u"https://idp/sso"_qs;
                   p->StatutContactServeur = TypeStatutContactServeur::scs_Contacte;
                   // The second claim is empty on both sides: it must still be counted and
                   // written, not dropped.
                   p->Claims = {{u"u:mail"_qs, u"mail"_qs}, {QString(), QString()}};
                   return IPtr<IInterface>(static_cast<IParametresASDelegationSaml*>(p.get()));
                 },
                 [](IFormatter* f, IInterface* o) {
                   auto* p = dynamic_cast<TParametresASDelegationSaml*>(o);
                   BaseParametres(f, *p);
                   // The second of the four Booleans is LoginDirect, the one set to true above; a
                   // different order would move the true to another place.
                   for (const bool b : {false, true, false, false}) f->EcrireBooleen(b);
                   // The service address and the login address come first; the two empty strings
                   // stand for text fields that this object leaves unset.
                   for (const QString& s : {u"https://srv/edt"_qs, u"https://idp/sso"_qs, QString(), QString()})
                     f->EcrireChaine(s);
                   Valeur(f, TypeStatutContactServeur::scs_Contacte);
                   // The count comes before the claims, and each claim is two strings, the Uri
                   // first: 2 claims give the 4 strings below.
                   f->EcrireInteger(2);
                   for (const QString& s : {u"u:mail"_qs, u"mail"_qs, QString(), QString()}) f->EcrireChaine(s);
                 },
                 [](IInterface* a, IInterface* b) {
                   const auto x = As<IParametresASDelegationSaml>(a);
                   const auto y = As<IParametresASDelegationSaml>(b);
                   // A size of 2 confirms that the empty claim survived the reading, and the first
                   // Uri confirms that the order was kept.
                   return MemeBase(a, b) && y->GetClaims().size() == 2 && y->GetClaims()[0].Uri == u"u:mail"_qs &&
                          x->GetUrlLogin() == y->GetUrlLogin() && x->GetLoginDirect() == y->GetLoginDirect() &&
                          y->GetStatutContactServeur() == TypeStatutContactServeur::scs_Contacte;
                 }});
  cas.push_back({"WS-Federation",
                 [] {
                   // The service address is given to the constructor here, whereas the SAML object
                   // receives it as a field.
                   IPtr<TParametresASDelegationWsFed> p =
                       Remplir(Creer<TParametresASDelegationWsFed>(true, u"https://srv/edt"_qs));
                   p->ParamAuthWsFed.URLMetadataServeur = u"https://adfs/md"_qs;
                   p->ParamAuthWsFed.UrlLogin = u"https://adfs/ls/"_qs;
                   p->ParamAuthWsFed.Claims = {{u"u:upn"_qs, u"UPN"_qs}};
                   return IPtr<IInterface>(static_cast<IParametresASDelegationWsFed*>(p.get()));
                 },
                 [](IFormatter* f, IInterface* o) {
                   auto* p = dynamic_cast<TParametresASDelegationWsFed*>(o);
                   BaseParametres(f, *p);
                   f->EcrireBooleen(false);
                   f->EcrireChaine(u"https://srv/edt"_qs);
                   // Nothing above sets a contact status, so the unknown one is expected in the
                   // stream.
                   Valeur(f, TypeStatutContactServeur::scs_Inconnu);
                   // The record travels as a single string of XML. The expected text comes from
                   // the same record, so this checks its place in the stream, while memes checks
                   // that its values come back.
                   f->EcrireChaine(TexteWsFed(p->ParamAuthWsFed));
                 },
                 [](IInterface* a, IInterface* b) {
                   const TypeParamAuthWsFed y = As<IParametresASDelegationWsFed>(b)->GetParamAuthWsFed();
                   return MemeBase(a, b) && y.URLMetadataServeur == u"https://adfs/md"_qs &&
                          y.UrlLogin == u"https://adfs/ls/"_qs && y.Claims.size() == 1;
                 }});
  cas.push_back({"CAS",
                 [] {
                   IPtr<TParametresASDelegationCAS> p =
                       Remplir(Creer<TParametresASDelegationCAS>(true, u"https://srv/edt"_qs));
                   // The defaults are filled in first and the address afterwards, so that the
                   // initialisation cannot overwrite it. The comparison below relies on those
                   // defaults for DirectToutLeTemps and ErreursAEnvoyer.
                   p->ParamAuthCas.Initialiser();
                   p->ParamAuthCas.UrlServeurCas = u"https://ent/cas"_qs;
                   return IPtr<IInterface>(static_cast<IParametresASDelegationCAS*>(p.get()));
                 },
                 [](IFormatter* f, IInterface* o) {
                   auto* p = dynamic_cast<TParametresASDelegationCAS*>(o);
                   BaseParametres(f, *p);
                   // After the base, CAS writes two strings and no Boolean or status, unlike
                   // WS-Federation.
                   f->EcrireChaine(u"https://srv/edt"_qs);
                   f->EcrireChaine(TexteCas(p->ParamAuthCas));
                 },
                 [](IInterface* a, IInterface* b) {
                   const TypeParamAuthCas y = As<IParametresASDelegationCAS>(b)->GetParamAuthCas();
                   return MemeBase(a, b) && y.UrlServeurCas == u"https://ent/cas"_qs && y.DirectToutLeTemps &&
                          y.ErreursAEnvoyer == ErreursCasParDefaut();
                 }});
  cas.push_back({"EduConnect",
                 [] {
                   IPtr<TParametresASDelegationEduConnect> p = Remplir(Creer<TParametresASDelegationEduConnect>(true));
                   // An empty address in last place checks that the list keeps its length of 2
                   // through the stream.
                   p->UrlsServiceDeclarees = {u"https://a"_qs, QString()};
                   return IPtr<IInterface>(static_cast<IParametresASDelegationEduConnect*>(p.get()));
                 },
                 [](IFormatter* f, IInterface* o) {
                   BaseParametres(f, *dynamic_cast<TParametresASDelegationEduConnect*>(o));
                   f->EcrireInteger(2);
                   f->EcrireChaine(u"https://a"_qs);
                   f->EcrireChaine(QString());
                 },
                 [](IInterface* a, IInterface* b) {
                   return MemeBase(a, b) && As<IParametresASDelegationEduConnect>(b)->GetUrlsServiceDeclarees() ==
                                                QStringList{u"https://a"_qs, QString()};
                 }});
  // The delegation objects: one holding a parameter object, the others none.
  const auto delegation = [](auto* d, P protocole, bool avecParametres) {
    d->Protocole = protocole;
    d->ModesDeLogin = TypeModesDeLogin{TypeModeDeLogin::ML_ModeEnseignant};
    d->Espaces = TypeOrdinauxEspaces{1};
    // Set to true in each delegation object, which is why champsDelegation can write a literal
    // true and memesDelegations can test the object read back alone.
    d->FPlusieursParametresPossibles = true;
    // An EduConnect parameter object is used whatever the protocol: the list takes objects by
    // their common interface and does not tie them to Protocole.
    if (avecParametres) d->Parametres = {IPtr<IParametresASDelegation>(Creer<TParametresASDelegationEduConnect>(true))};
    return IPtr<IInterface>(static_cast<IDelegationAuthentificationAS*>(d));
  };
  // The url is a pointer so that null can mean that the class has no such field, which differs
  // from an empty address written as a string.
  const auto champsDelegation = [](IFormatter* f, IInterface* o, const QString* url) {
    const auto d = As<IDelegationAuthentificationAS>(o);
    Valeur(f, d->GetProtocole());
    Valeur(f, d->GetModesDeLogin());
    Valeur(f, d->GetEspaces());
    f->EcrireBooleen(true);
    f->EcrireInteger(static_cast<int32_t>(d->GetParametres().size()));
    // Each parameter is written as a whole object, not as bare fields, so that the reader can make
    // the right class for each one.
    for (const auto& p : d->GetParametres()) f->EcrireObjet(p.get(), TFSTout::Classe());
    if (url) f->EcrireChaine(*url);
  };
  // Compares the number of parameters and not their content; the CAS row adds a check on the kind
  // of the parameter.
  const auto memesDelegations = [](IInterface* a, IInterface* b) {
    const auto x = As<IDelegationAuthentificationAS>(a);
    const auto y = As<IDelegationAuthentificationAS>(b);
    return x->GetProtocole() == y->GetProtocole() && x->GetModesDeLogin() == y->GetModesDeLogin() &&
           x->GetEspaces() == y->GetEspaces() && y->PlusieursParametresPossibles() &&
           x->GetParametres().size() == y->GetParametres().size();
  };
  // Static storage is needed because the table's functions use this string and its address after
  // TousLesCas has returned.
  static const QString kUrl = u"https://srv/edt"_qs;
  cas.push_back({"délégation CAS",
                 [=] {
                   TDelegationCASAS* d = Creer<TDelegationCASAS>(true);
                   d->UrlDeService = kUrl;
                   // The object is owned from here on, since the helper wraps the raw pointer in
                   // the IPtr that it returns.
                   return delegation(d, P::daCAS, true);
                 },
                 [=](IFormatter* f, IInterface* o) { champsDelegation(f, o, &kUrl); },
                 [=](IInterface* a, IInterface* b) {
                   // The parameter must still answer the EduConnect interface: its class came
                   // through the stream although the list knows it by a general interface.
                   return memesDelegations(a, b) && As<IDelegationCASAS>(b)->GetUrlDeService() == kUrl &&
                          As<IParametresASDelegationEduConnect>(
                              As<IDelegationAuthentificationAS>(b)->GetParametres()[0]);
                 }});
  cas.push_back({"délégation SAML",
                 [=] {
                   TDelegationSamlAS* d = Creer<TDelegationSamlAS>(true);
                   d->UrlDeService = kUrl;
                   return delegation(d, P::daSAML, false);
                 },
                 [=](IFormatter* f, IInterface* o) { champsDelegation(f, o, &kUrl); },
                 [=](IInterface* a, IInterface* b) {
                   return memesDelegations(a, b) && As<IDelegationSamlAS>(b)->GetUrlDeService() == kUrl;
                 }});
  cas.push_back({"délégation WS-Federation",
                 [=] {
                   TDelegationWsFedAS* d = Creer<TDelegationWsFedAS>(true);
                   d->UrlDeService = kUrl;
                   return delegation(d, P::daWsFed, false);
                 },
                 [=](IFormatter* f, IInterface* o) { champsDelegation(f, o, &kUrl); },
                 [=](IInterface* a, IInterface* b) {
                   return memesDelegations(a, b) && As<IDelegationWsFedAS>(b)->GetUrlDeService() == kUrl;
                 }});
  // No service address here, hence the null url and the shared comparison used as it stands.
  cas.push_back({"délégation EduConnect",
                 [=] { return delegation(Creer<TDelegationEduConnectAS>(true), P::daEduConnect, false); },
                 [=](IFormatter* f, IInterface* o) { champsDelegation(f, o, nullptr); }, memesDelegations});
  return cas;
}

// Each class: its fields as the test's formatter writes them, then back
// through the catalogue to an equal object, the stream read to its end.
TEST_F(DelegationAuthentificationAS, AllerRetourBinaire) {
  for (const Cas& c : TousLesCas()) {
    SCOPED_TRACE(c.nom);
    const IPtr<IInterface> objet = c.objet();
    test::Binaire ecrit;
    // Serialiser is called directly, so the stream holds the fields alone and can be compared with
    // the handwritten ones. Hexadecimal text makes a difference readable when the test fails.
    Interroger<IFSTout>(objet)->Serialiser(ecrit.f.get(), TFSTout::Classe());
    test::Binaire attendu;
    c.champs(attendu.f.get(), objet.get());
    EXPECT_EQ(test::Hex(ecrit.Ecrits()), test::Hex(attendu.Ecrits()));

    test::Binaire b;
    // A second stream is used because EcrireObjet also records which class to make, which would
    // upset the comparison above.
    b.f->EcrireObjet(objet.get(), TFSTout::Classe());
    b.Relire();
    const IPtr<IInterface> lu = b.f->LireObjet(TFSTout::Classe());
    ASSERT_TRUE(lu);
    // Equal fields would not reveal bytes left unread, and such a remainder would shift whatever
    // follows the object in a longer stream.
    EXPECT_TRUE(b.Fini());
    EXPECT_TRUE(c.memes(objet.get(), lu.get()));
  }
}

// Counts beyond what is left, negative counts, a parameter of the wrong
// kind, an embedded text that is not XML: refused.
TEST_F(DelegationAuthentificationAS, LecturesRefusees) {
  // Feeds the bytes straight to an existing object, so the streams below start at the first field
  // with no class in front. An object can be read into again, as edu is.
  const auto lire = [](const QByteArray& octets, IInterface* objet) {
    test::Binaire b(octets);
    Interroger<IFSTout>(objet)->Deserialiser(b.f.get(), TFSTout::Classe());
  };
  test::Binaire base;
  BaseVide(base.f.get());
  const QByteArray debut = base.Ecrits();

  const IPtr<IInterface> edu(
      static_cast<IParametresASDelegationEduConnect*>(Creer<TParametresASDelegationEduConnect>(true)));
  // The count ends the stream, so no byte is left for the billion strings it announces; -1 tests
  // the other end of the range.
  EXPECT_THROW(lire(debut + test::Entier(1'000'000'000), edu.get()), EReadError);
  EXPECT_THROW(lire(debut + test::Entier(-1), edu.get()), EReadError);
  const IPtr<IInterface> saml(static_cast<IParametresASDelegationSaml*>(Creer<TParametresASDelegationSaml>(true)));
  test::Binaire s;
  BaseVide(s.f.get());
  // The fields follow the order of the SAML row, four Booleans, four strings and the status, so
  // that the claim count is the first wrong value met.
  for (int i = 0; i < 4; ++i) s.f->EcrireBooleen(false);
  for (int i = 0; i < 4; ++i) s.f->EcrireChaine(QString());
  Valeur(s.f.get(), TypeStatutContactServeur::scs_Inconnu);
  // Three claims would need 6 strings and a single one follows, so this count is small and
  // plausible yet still too large for the stream.
  s.f->EcrireInteger(3);
  s.f->EcrireChaine(u"u"_qs);
  EXPECT_THROW(lire(s.Ecrits(), saml.get()), EReadError);

  const IPtr<IInterface> cas(static_cast<IParametresASDelegationCAS*>(Creer<TParametresASDelegationCAS>(true)));
  // Both strings are well formed as strings, so the reading reaches the XML parser. That is why
  // the error expected is the parser's and not EReadError.
  EXPECT_THROW(lire(debut + test::Chaine(QString()) + test::Chaine(u"pas <du XML"_qs), cas.get()), EDOMParseError);

  // A delegation whose parameter is a delegation object.
  TDelegationEduConnectAS* intrus = Creer<TDelegationEduConnectAS>(true);
  const IPtr<IInterface> gardeIntrus(static_cast<IDelegationAuthentificationAS*>(intrus));
  test::Binaire d;
  // The order is that of champsDelegation: protocol, modes, spaces, Boolean, count, then the
  // objects.
  Valeur(d.f.get(), P::daCAS);
  Valeur(d.f.get(), TypeModesDeLogin());
  Valeur(d.f.get(), TypeOrdinauxEspaces());
  d.f->EcrireBooleen(false);
  d.f->EcrireInteger(1);
  d.f->EcrireObjet(gardeIntrus.get(), TFSTout::Classe());
  const IPtr<IInterface> delegation(static_cast<IDelegationAuthentificationAS*>(Creer<TDelegationCASAS>(true)));
  // The embedded object is complete and readable; what fails is its conversion to the parameter
  // interface, hence a cast error rather than a read error.
  EXPECT_THROW(lire(d.Ecrits(), delegation.get()), EIntfCastError);
}

}  // namespace
}  // namespace orvane
