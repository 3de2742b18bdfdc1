// A journal event object: an event written into the "EVENT" element of a
// journal as the attributes of its class (TFSSerialisationXml), which gives
// the user text of the event. Readers of a journal rebuild the object from
// the element and show that text instead of the element's "MESSAGE".
//
//   IPtr<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(evenement);
//   if (IPtr<IEvenementJournal> e = Interroger<IEvenementJournal>(objet)) texte = e->TexteEvenement();
#pragma once

#include "serialisation/metadata/formats_serialisation.h"

#include <QString>

namespace orvane {

// An event class answers it beside IFSSerialisableXml.
class IEvenementJournal : public IFSSerialisableXml {
 public:
  OV_INTERFACE(IEvenementJournal, IFSSerialisableXml, "{F31F45F0-DE67-4F49-BD61-6D4B84B04619}")
  // The user text of the event.
  virtual QString TexteEvenement() = 0;
};

}  // namespace orvane
