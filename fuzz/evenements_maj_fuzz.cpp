// The update service's journal comes from outside: every element of an
// arbitrary XML document is read as an update event. A read either gives an
// event or raises an orvane::Exception; an event read, written into a new
// element and read again gives the same text.
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "update/erreurs_maj.h"
#include "update/evenements_maj.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

void LireElement(const TNoeudDom& element, TDocumentDom& copies) {
  IPtr<IInterface> objet;
  try {
    objet = TFSSerialisationXml::DeserialiserDepuisXml(element);
  } catch (const Exception&) {
    return;
  }
  const IPtr<IEvenementJournal> evenement = Interroger<IEvenementJournal>(objet);
  Verifier(objet == nullptr || evenement != nullptr);
  if (!evenement) return;
  const QString texte = evenement->TexteEvenement();
  const TNoeudDom copie = copies.createElement(u"EVENT"_qs);
  TFSSerialisationXml::SerialiserDansXml(copie, evenement.get());
  Verifier(As<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(copie))->TexteEvenement() == texte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool declares = [] {
    DeclarerMetaInfosFormats();
    DeclarerErreursSvcMaj();
    DeclarerEvenementsSvcMaj();
    return true;
  }();
  (void)declares;
  TDocumentDom document;
  if (!TDocumentDom::ChargerOctets(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)),
                                   document))
    return 0;
  TDocumentDom copies = TDocumentDom::Creer();
  TListeNoeudsDom elements;
  if (!document.selectNodes(u"//*"_qs, elements)) return 0;
  for (const TNoeudDom& element : elements) LireElement(element, copies);
  return 0;
}
