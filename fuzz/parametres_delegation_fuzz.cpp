// Delegation parameter sets come from outside: the server's XML elements
// and the serialised objects it sends. The first byte chooses the reader
// (its low bit: XML or binary) and the XML format version (1 to 4); the
// rest is the document or the bytes. An XML reading either ends or raises
// the GUID parser's EConvertError; what it read, written again on a new
// element, reads back the same. A binary reading either ends or raises an
// orvane::Exception; what it read, serialised again, reads back the same.
#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/parametres_delegation_essai.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace orvane::fuzz {
namespace {

using test::delegation::TAccesseurEspacesEssai;
using test::delegation::TParametresDelegationEssai;

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

using IParametres = IParametresDelegationAuthentification;

bool MemesChamps(IParametres* a, IParametres* b, bool tous) {
  return a->GetProtocole() == b->GetProtocole() && a->GetId() == b->GetId() && a->GetNom() == b->GetNom() &&
         a->GetIdSourceIdentifiant() == b->GetIdSourceIdentifiant() &&
         (!tous ||
          (a->GetActif() == b->GetActif() && a->GetEspaces() == b->GetEspaces() && a->GetModes() == b->GetModes()));
}

void LireXml(const QByteArray& octets, int32_t version) {
  TDocumentDom doc;
  try {
    doc = TXMLUtils::DocumentDepuisOctets(octets);
  } catch (const Exception&) {
    return;
  }
  const TNoeudDom element = doc.documentElement();
  if (!element) return;
  const IPtr<TAccesseurEspacesEssai> accesseur(
      Creer<TAccesseurEspacesEssai>(QStringList{u"Commun"_qs, u"Professeur"_qs, u"Eleve"_qs}));
  const IPtr<IParametres> p(Creer<TParametresDelegationEssai>(true, accesseur.get()));
  try {
    Verifier(!p->DeserialiserDepuisXml(element, version));
  } catch (const EConvertError&) {
    return;
  }
  TDocumentDom copie = TXMLUtils::NouveauDocumentAvecRacine(u"Delegation"_qs);
  p->SerialiserDansXml(copie.documentElement(), true);
  const IPtr<IParametres> relu(Creer<TParametresDelegationEssai>(true, accesseur.get()));
  Verifier(!relu->DeserialiserDepuisXml(copie.documentElement(), 3));
  Verifier(MemesChamps(p.get(), relu.get(), true));
}

void LireBinaire(const QByteArray& octets) {
  TParametresDelegationEssai::DeclarerMetaInfoClasse();
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  const IPtr<IParametres> p(Creer<TParametresDelegationEssai>(true, nullptr));
  try {
    Interroger<IFSTout>(p)->Deserialiser(f.get(), TFSTout::Classe());
  } catch (const Exception&) {
    return;
  }
  QBuffer copie;
  copie.open(QIODevice::ReadWrite);
  const IPtr<IBinaryFormatter> e(Creer<TBinaryFormatter>(&copie));
  e->EcrireObjet(p.get(), TFSTout::Classe());
  copie.seek(0);
  const IPtr<IParametres> relu = Interroger<IParametres>(e->LireObjet(TFSTout::Classe()));
  Verifier(relu && copie.atEnd());
  Verifier(MemesChamps(p.get(), relu.get(), false));
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  if (data[0] & 1) {
    orvane::fuzz::LireBinaire(octets);
  } else {
    orvane::fuzz::LireXml(octets, 1 + (data[0] >> 1) % 4);
  }
  return 0;
}
