#include "delegation/champs_delegation_as.h"

#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

// A count read from the wire: negative, or more items than the bytes left
// can hold at parElement bytes each, raises before anything is made room for.
int32_t LireNombre(IFormatter* f, int64_t parElement) {
  const int32_t nombre = f->LireInteger();
  if (nombre < 0) throw EReadError(SFluxErreurLecture);
  if (const IPtr<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(f))
    binaire->VerifierOctetsRestants(int64_t{nombre} * parElement);
  return nombre;
}

// The smallest wire size of a string (its length) and of an object (its
// class name's length).
constexpr int64_t kTailleMinChaine = 4;

// A record as the unformatted text of a document whose root is racine.
template <class Ecrire>
QString DocumentTexte(const QString& racine, Ecrire ecrire) {
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(racine);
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

void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const TypeClaims& claims) {
  f->EcrireInteger(static_cast<int32_t>(claims.size()));
  for (const TypeClaim& claim : claims) {
    f->EcrireChaine(claim.Uri);
    f->EcrireChaine(claim.Description);
  }
}

void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, TypeClaims& claims) {
  const int32_t nombre = LireNombre(f, 2 * kTailleMinChaine);
  claims.clear();
  claims.reserve(nombre);
  for (int32_t i = 0; i < nombre; ++i) {
    TypeClaim claim;
    claim.Uri = f->LireChaine();
    claim.Description = f->LireChaine();
    claims.append(claim);
  }
}

void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const TypeUrlsServiceDeclarees& urls) {
  f->EcrireInteger(static_cast<int32_t>(urls.size()));
  for (const QString& c : urls) f->EcrireChaine(c);
}

void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, TypeUrlsServiceDeclarees& urls) {
  const int32_t nombre = LireNombre(f, kTailleMinChaine);
  QStringList chaines;
  chaines.reserve(nombre);
  for (int32_t i = 0; i < nombre; ++i) chaines.append(f->LireChaine());
  urls = chaines;
}

void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format,
                      const TypeParametresASDelegation& parametres) {
  f->EcrireInteger(static_cast<int32_t>(parametres.size()));
  for (const IPtr<IParametresASDelegation>& p : parametres) f->EcrireObjet(p.get(), format);
}

void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, TypeParametresASDelegation& parametres) {
  const int32_t nombre = LireNombre(f, kTailleMinChaine);
  parametres.clear();
  for (int32_t i = 0; i < nombre; ++i) {
    const IPtr<IInterface> objet = f->LireObjet(format);
    if (!objet) throw EReadError(SFluxErreurLecture);
    parametres.append(As<IParametresASDelegation>(objet));
  }
}

void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const TypeParamAuthCas& cas) {
  f->EcrireChaine(DocumentTexte(u"Cas"_qs, [&](const TNoeudDom& racine) { cas.SerialiserDansXml(racine); }));
}

void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, TypeParamAuthCas& cas) {
  cas = TypeParamAuthCas();
  cas.DeserialiserDepuisXml(RacineTexte(f->LireChaine()), nullptr);
}

void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const TypeParamAuthWsFed& wsFed) {
  f->EcrireChaine(DocumentTexte(u"WsFed"_qs, [&](const TNoeudDom& racine) { wsFed.SerialiserDansXml(racine, true); }));
}

void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, TypeParamAuthWsFed& wsFed) {
  wsFed = TypeParamAuthWsFed();
  wsFed.DeserialiserDepuisXml(RacineTexte(f->LireChaine()));
}

}  // namespace orvane
