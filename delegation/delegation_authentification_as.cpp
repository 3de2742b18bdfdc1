/*
 * Writes the delegation objects and their parameter sets to a formatter and reads them back. Each
 * Serialiser calls its base class first and then appends its own fields; each Deserialiser repeats
 * the same sequence, because fields are recognised by position alone. Lists travel as a count
 * followed by their items, and the CAS and WS-Federation records as one string of XML. A
 * delegation contains its parameter sets as complete objects, so reading one delegation also reads
 * the sets under it. Any change of order or type must therefore be made on both sides.
 */
#include "delegation/delegation_authentification_as.h"

#include "foundation/base/exceptions.h"
#include "serialisation/formatters/custom_formateur.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

// T is deduced from the field, and its type information chooses how the value is written. Changing
// the declared type of an enumeration or set field can therefore change the stream, although no
// line here changes.
template <class T>
void EcrireValeur(IFormatter* f, const T& valeur) {
  f->GetMethodesParametrees()->Write(&valeur, OptionParNom, InfosTypeDe<T>());
}
template <class T>
void LireValeur(IFormatter* f, T& valeur) {
  // Fills the caller's variable in place; T must be the same type as the one given to EcrireValeur
  // for this field.
  f->GetMethodesParametrees()->Read(&valeur, OptionParNom, InfosTypeDe<T>());
}

// A count read from the wire: negative, or more items than the bytes left
// can hold at parElement bytes each, raises before anything is made room for.
int32_t LireNombre(IFormatter* f, int64_t parElement) {
  const int32_t nombre = f->LireInteger();
  if (nombre < 0) throw EReadError(SFluxErreurLecture);
  // The product is computed in 64 bits: 300,000,000 items of 8 bytes make 2,400,000,000, which no
  // longer fits in an int32_t and would wrap before the comparison.
  if (const IPtr<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(f))
    binaire->VerifierOctetsRestants(int64_t{nombre} * parElement);
  return nombre;
}

// The smallest wire size of a string (its length) and of an object (its
// class name's length).
constexpr int64_t kTailleMinChaine = 4;

void EcrireChaines(IFormatter* f, const QStringList& chaines) {
  // Narrowed to 32 bits because LireNombre reads the count back with LireInteger.
  f->EcrireInteger(static_cast<int32_t>(chaines.size()));
  for (const QString& c : chaines) f->EcrireChaine(c);
}
QStringList LireChaines(IFormatter* f) {
  const int32_t nombre = LireNombre(f, kTailleMinChaine);
  // The list is built apart and returned whole, so an exception in the middle leaves the caller's
  // field with its former content.
  QStringList chaines;
  chaines.reserve(nombre);
  for (int32_t i = 0; i < nombre; ++i) chaines.append(f->LireChaine());
  return chaines;
}

// A record as the unformatted text of a document whose root is ARacine.
template <class Ecrire>
QString DocumentTexte(const QString& racine, Ecrire ecrire) {
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(racine);
  // The callback receives the root element and fills it; this has to happen before the document is
  // turned into text.
  ecrire(document.documentElement());
  return TXMLUtils::DocumentEnChaine(document, false);
}

// The root element of the text's document; raises EDOMParseError for a
// text that is not XML, and for a document without element.
TNoeudDom RacineTexte(const QString& texte) {
  const TDocumentDom document = TXMLUtils::DocumentDepuisChaine(texte);
  return document.documentElement();
}

}  // namespace

// ---- Parameter objects

bool TParametresASDelegationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresASDelegation>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

// The part common to the four kinds of parameter set. It precedes the fields of the derived class,
// so a field added here shifts everything that follows it in all of them.
void TParametresASDelegationAuthentification::Serialiser(IFormatter* AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireGUID(IdParametres);
  AFormateur->EcrireChaine(Nom);
  AFormateur->EcrireBooleen(Actif);
  EcrireValeur(AFormateur, ModesDeLogin);
  EcrireValeur(AFormateur, Espaces);
}

void TParametresASDelegationAuthentification::Deserialiser(IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  IdParametres = AFormateur->LireGUID();
  Nom = AFormateur->LireChaine();
  Actif = AFormateur->LireBooleen();
  LireValeur(AFormateur, ModesDeLogin);
  LireValeur(AFormateur, Espaces);
}

bool TParametresASDelegationSaml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresASDelegationSaml>(this, iid, objet) ||
         TParametresASDelegationAuthentification::GetInterface(iid, objet);
}

// After the common part come four booleans, four strings, the contact status and the claims.
void TParametresASDelegationSaml::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireBooleen(IndicateurServeur);
  AFormateur->EcrireBooleen(LoginDirect);
  AFormateur->EcrireBooleen(DirectToutLeTemps);
  AFormateur->EcrireBooleen(DirectPasDeReponse);
  AFormateur->EcrireChaine(UrlDeService);
  AFormateur->EcrireChaine(UrlLogin);
  AFormateur->EcrireChaine(UrlMetadataServeur);
  AFormateur->EcrireChaine(IdentifiantUnique);
  EcrireValeur(AFormateur, StatutContactServeur);
  // Counts claims, not strings: three claims are written as 3 followed by six strings.
  AFormateur->EcrireInteger(static_cast<int32_t>(Claims.size()));
  for (const TypeClaim& claim : Claims) {
    AFormateur->EcrireChaine(claim.Uri);
    AFormateur->EcrireChaine(claim.Description);
  }
}

// Neighbouring fields often share a type, so exchanging two reads, for example UrlLogin and
// UrlMetadataServeur, would raise no error and only swap their values.
void TParametresASDelegationSaml::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  IndicateurServeur = AFormateur->LireBooleen();
  LoginDirect = AFormateur->LireBooleen();
  DirectToutLeTemps = AFormateur->LireBooleen();
  DirectPasDeReponse = AFormateur->LireBooleen();
  UrlDeService = AFormateur->LireChaine();
  UrlLogin = AFormateur->LireChaine();
  UrlMetadataServeur = AFormateur->LireChaine();
  IdentifiantUnique = AFormateur->LireChaine();
  LireValeur(AFormateur, StatutContactServeur);
  // A claim is two strings, so at least 2 * 4 = 8 bytes: a count of 10 needs 80 bytes left in a
  // binary stream.
  const int32_t nombre = LireNombre(AFormateur, 2 * kTailleMinChaine);
  // Emptied because the object may already hold claims, and the loop only appends. This comes
  // after the count has been checked, so a rejected count leaves the old claims in place.
  Claims.clear();
  Claims.reserve(nombre);
  for (int32_t i = 0; i < nombre; ++i) {
    TypeClaim claim;
    claim.Uri = AFormateur->LireChaine();
    claim.Description = AFormateur->LireChaine();
    Claims.append(claim);
  }
}

bool TParametresASDelegationWsFed::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresASDelegationWsFed>(this, iid, objet) ||
         TParametresASDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresASDelegationWsFed::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireBooleen(IndicateurServeur);
  AFormateur->EcrireChaine(UrlDeService);
  EcrireValeur(AFormateur, StatutContactServeur);
  // The whole record is a single string field: a change inside its XML does not move the fields
  // around it in the stream.
  AFormateur->EcrireChaine(
      DocumentTexte(u"WsFed"_qs, [&](const TNoeudDom& racine) { ParamAuthWsFed.SerialiserDansXml(racine, true); }));
}

void TParametresASDelegationWsFed::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  IndicateurServeur = AFormateur->LireBooleen();
  UrlDeService = AFormateur->LireChaine();
  LireValeur(AFormateur, StatutContactServeur);
  // Starts from a fresh record, so that a value absent from the text does not survive from an
  // earlier content.
  ParamAuthWsFed = TypeParamAuthWsFed();
  // The name of the root element is not compared with "WsFed" here; the record is read from
  // whatever root the text has.
  ParamAuthWsFed.DeserialiserDepuisXml(RacineTexte(AFormateur->LireChaine()));
}

bool TParametresASDelegationCAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresASDelegationCAS>(this, iid, objet) ||
         TParametresASDelegationAuthentification::GetInterface(iid, objet);
}

// Only the service address and the CAS record follow the common part; no server indicator or
// contact status is written, unlike for WS-Federation.
void TParametresASDelegationCAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(UrlDeService);
  AFormateur->EcrireChaine(
      DocumentTexte(u"Cas"_qs, [&](const TNoeudDom& racine) { ParamAuthCas.SerialiserDansXml(racine); }));
}

void TParametresASDelegationCAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  UrlDeService = AFormateur->LireChaine();
  // Reset for the same reason as the WS-Federation record: nothing from before the read may
  // remain.
  ParamAuthCas = TypeParamAuthCas();
  ParamAuthCas.DeserialiserDepuisXml(RacineTexte(AFormateur->LireChaine()), nullptr);
}

bool TParametresASDelegationEduConnect::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresASDelegationEduConnect>(this, iid, objet) ||
         TParametresASDelegationAuthentification::GetInterface(iid, objet);
}

void TParametresASDelegationEduConnect::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  // The declared addresses are all that this kind adds to the common part.
  EcrireChaines(AFormateur, UrlsServiceDeclarees);
}

void TParametresASDelegationEduConnect::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  UrlsServiceDeclarees = LireChaines(AFormateur);
}

// ---- Delegation objects

bool TDelegationAuthentificationAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDelegationAuthentificationAS>(this, iid, objet) ||
         TObjetSerialisable::GetInterface(iid, objet);
}

// The delegation's own values come first and its parameter sets last. EcrireObjet writes each set
// as an object, so one list can mix the derived kinds.
void TDelegationAuthentificationAS::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  EcrireValeur(AFormateur, Protocole);
  EcrireValeur(AFormateur, ModesDeLogin);
  EcrireValeur(AFormateur, Espaces);
  AFormateur->EcrireBooleen(FPlusieursParametresPossibles);
  AFormateur->EcrireInteger(static_cast<int32_t>(Parametres.size()));
  for (const IPtr<IParametresASDelegation>& p : Parametres) AFormateur->EcrireObjet(p.get(), AFormat);
}

void TDelegationAuthentificationAS::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  LireValeur(AFormateur, Protocole);
  LireValeur(AFormateur, ModesDeLogin);
  LireValeur(AFormateur, Espaces);
  FPlusieursParametresPossibles = AFormateur->LireBooleen();
  // Only the smallest size of an object, 4 bytes, can be demanded here, since the real size
  // depends on the class of each one.
  const int32_t nombre = LireNombre(AFormateur, kTailleMinChaine);
  Parametres.clear();
  for (int32_t i = 0; i < nombre; ++i) {
    const IPtr<IInterface> objet = AFormateur->LireObjet(AFormat);
    // A nil object is refused here, so reading never puts an empty entry in Parametres.
    if (!objet) throw EReadError(SFluxErreurLecture);
    // As raises when the object read does not offer IParametresASDelegation. The sets appended
    // before such a failure stay in the list.
    Parametres.append(As<IParametresASDelegation>(objet));
  }
}

// Defines the three methods of a delegation class whose only own field is UrlDeService. Since the
// base class writes first, the address comes after the complete list of parameter sets. A class
// that gains another field can no longer use this macro as it stands and needs its own pair of
// methods.
#define OV_DELEGATION_AVEC_URL(Classe, IDelegation)                                          \
  bool Classe::GetInterface(const TGUID& iid, void** objet) {                                \
    return RepondreInterfaces<IDelegation>(this, iid, objet) ||                              \
           TDelegationAuthentificationAS::GetInterface(iid, objet);                          \
  }                                                                                          \
  void Classe::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {   \
    TDelegationAuthentificationAS::Serialiser(AFormateur, AFormat);                          \
    AFormateur->EcrireChaine(UrlDeService);                                                  \
  }                                                                                          \
  void Classe::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) { \
    TDelegationAuthentificationAS::Deserialiser(AFormateur, AFormat);                        \
    UrlDeService = AFormateur->LireChaine();                                                 \
  }

// No semicolon follows these uses, because each one expands to complete function definitions.
OV_DELEGATION_AVEC_URL(TDelegationSamlAS, IDelegationSamlAS)
OV_DELEGATION_AVEC_URL(TDelegationWsFedAS, IDelegationWsFedAS)
OV_DELEGATION_AVEC_URL(TDelegationCASAS, IDelegationCASAS)

#undef OV_DELEGATION_AVEC_URL

bool TDelegationEduConnectAS::GetInterface(const TGUID& iid, void** objet) {
  // Written out by hand because this class has no UrlDeService to stream here; the EduConnect
  // addresses belong to its parameter set.
  return RepondreInterfaces<IDelegationEduConnectAS>(this, iid, objet) ||
         TDelegationAuthentificationAS::GetInterface(iid, objet);
}

// Declares each concrete delegation class together with its parameter class, for the four
// protocols. The two common base classes are not in the list. A new protocol needs both of its
// classes added here.
void DeclarerClassesDelegationAS() {
  TDelegationCASAS::DeclarerMetaInfoClasse();
  TParametresASDelegationCAS::DeclarerMetaInfoClasse();
  TDelegationEduConnectAS::DeclarerMetaInfoClasse();
  TParametresASDelegationEduConnect::DeclarerMetaInfoClasse();
  TDelegationWsFedAS::DeclarerMetaInfoClasse();
  TParametresASDelegationWsFed::DeclarerMetaInfoClasse();
  TDelegationSamlAS::DeclarerMetaInfoClasse();
  TParametresASDelegationSaml::DeclarerMetaInfoClasse();
}

}  // namespace orvane
