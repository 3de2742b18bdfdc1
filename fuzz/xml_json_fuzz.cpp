// XML documents (settings, options files, server messages), JSON messages of
// web services and set texts typed by users are outside input: any bytes
// must load or be refused without harm, and what loads survives the
// helpers' round trips.
#include "serialisation/formatters/encodage_ensembles.h"
#include "serialisation/xml/utilitaire_json.h"
#include "serialisation/xml/sauvegardeur_xml.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

// The explicit trap also stops the run in builds where NDEBUG would remove an assert.
void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

// Bytes the parser refuses end the test at once; everything after that runs on a document that did
// load.
void EssayerXml(const QByteArray& octets) {
  TDocumentDom doc;
  if (!TDocumentDom::ChargerOctets(octets, doc)) return;
  try {
    (void)TXMLUtils::DocumentEnChaine(doc, true);
  } catch (const Exception&) {
  }
  // Unlike the call above, this one has no handler: an exception from this form of writing leaves
  // the target and the fuzzer reports it.
  const QString texte = TXMLUtils::DocumentEnChaine(doc, false);
  // What the DOM wrote, it reads back.
  TDocumentDom relu;
  Verifier(TDocumentDom::ChargerTexte(texte, relu));
  const TNoeudDom racine = doc.documentElement();
  (void)TXMLUtils::ValeurTexte(racine, u"*[1]"_qs, QString());
  (void)TXMLUtils::ValeurCardinal(racine, u"@val"_qs, 0);
  (void)TXMLUtils::ValeurAttribut(doc.firstChild(), u"encoding"_qs);
  // An options tree: read, written again, read again to the same paths.
  TProprietes props;
  // Well-formed XML may still be refused as an options tree, which ends the test normally. The
  // writing and second reading below have no handler, because a tree accepted once must pass
  // again.
  try {
    TSauvegardeurXML::LireXML(props, racine);
  } catch (const Exception&) {
    return;
  }
  TDocumentDom copie = TXMLUtils::NouveauDocumentAvecRacine(u"o"_qs);
  TSauvegardeurXML::EcrireXML(props, copie.documentElement());
  TProprietes relus;
  TSauvegardeurXML::LireXML(
      relus, TXMLUtils::DocumentDepuisChaine(TXMLUtils::DocumentEnChaine(copie, true)).documentElement());
  auto a = props.GetEnumerator();
  auto b = relus.GetEnumerator();
  // Both enumerators advance in step, so a missing or reordered path trips a check, and the check
  // after the loop catches surplus entries. Only paths are compared, not values.
  while (a->MoveNext()) {
    Verifier(b->MoveNext());
    Verifier(a->GetCurrent().PathProp == b->GetCurrent().PathProp);
  }
  Verifier(!b->MoveNext());
}

void EssayerJson(const QString& texte) {
  const std::unique_ptr<TJSONObject> json = TJSONUtilitaire::Parse(texte);
  if (!json) return;
  const QString ecrit = TJSONUtilitaire::ToStr(json.get());
  const std::unique_ptr<TJSONObject> relu = TJSONUtilitaire::Parse(ecrit);
  // The pointer is tested first, so a refused second parse traps instead of being dereferenced.
  Verifier(relu && *relu == *json);
  QString chaine;
  int32_t entier;
  uint32_t cardinal;
  const TJSONObject* objet;
  const TJSONValue* valeur;
  // The getters run for a plain name, a dotted one, an empty one and an upper-case one. Their
  // results are ignored and the output variables never read, since a path may not be found.
  for (const QString& chemin : {u"a"_qs, u"a.b"_qs, u""_qs, u"V"_qs}) {
    (void)TJSONUtilitaire::GetString(json.get(), chemin, chaine, 5);
    (void)TJSONUtilitaire::GetInteger(json.get(), chemin, entier);
    (void)TJSONUtilitaire::GetCardinal(json.get(), chemin, cardinal);
    (void)TJSONUtilitaire::GetObjet(json.get(), chemin, objet);
    (void)TJSONUtilitaire::GetVariable(json.get(), chemin, TypeHttpVariable::TypeHttpString, valeur);
    (void)TJSONUtilitaire::GetStringBrute(json.get(), chemin, chaine);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString texte = QString::fromUtf8(octets);

  // The XML parser gets the raw bytes, whereas the other tests get text in which fromUtf8 has
  // already replaced invalid sequences.
  EssayerXml(octets);
  try {
    (void)TXMLUtils::FormaterXML(texte);
  } catch (const Exception&) {
  }
  QString declaration = texte;
  ForcerDeclarationUTF8(declaration);

  EssayerJson(texte);

  TypeSetOfByte ensemble;
  // The round trip compares sets, not texts, so an accepted text need not be the one the encoder
  // writes.
  if (TEncodageSetOf::DecoderChaineEnSetOf(texte, ensemble)) {
    QString encode;
    TEncodageSetOf::EncoderSetOfEnCHaine(encode, ensemble);
    TypeSetOfByte relu;
    Verifier(TEncodageSetOf::DecoderChaineEnSetOf(encode, relu) && relu == ensemble);
  }
  return 0;
}
