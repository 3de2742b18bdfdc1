// The serialisation formats of the system. One object can have several
// contents, one per format: its full state for the client-server link
// (TFSTout), a readable dump for traces (TFSPourTrace), the form that
// describes and transmits invocable services (TFSSerialisationGeneriqueV1 and
// its sub-parameter variant). Each format asks the object for an interface of
// its own and falls back on its parent format when the object does not answer
// it; the fallback keeps the format that was called, so the objects written in
// turn are written in that same format.
//
//   f->EcrireObjet(resultat, TFSTout::Classe());
//   f->EcrireObjet(description, TFSPourTrace::Classe());   // falls back on IFSTout
//
// An object that answers none of the interfaces of the chain has no content:
// only its meta-information name is written.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"

namespace orvane {

class IFormatter;

// The methods of the format interfaces below are named after their format:
// one C++ override would otherwise serve every interface of an object that
// answers several, with different contents.

// A readable dump for traces; written only.
class IFSPourTrace : public virtual IInterface {
 public:
  OV_INTERFACE(IFSPourTrace, IInterface, "{D4A6F564-CD4E-408B-98B6-96CCB6025934}")
  virtual void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// The form that describes and transmits invocable services.
class IFSSerialisationGeneriqueV1 : public virtual IInterface {
 public:
  OV_INTERFACE(IFSSerialisationGeneriqueV1, IInterface, "{A6E66493-A0F3-40A1-B608-D3DE6A9E895D}")
  virtual void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// The generic form of a sub-parameter (inside records and arrays).
class IFSSerialisationGeneriqueV1SousParametre : public virtual IInterface {
 public:
  OV_INTERFACE(IFSSerialisationGeneriqueV1SousParametre, IInterface, "{F18F7CF8-43DF-40B9-A7EB-CBDA817A9AE6}")
  virtual void SerialiserSousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserSousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// The content of an object as a sequence of named elements.
class IFSElements : public virtual IInterface {
 public:
  OV_INTERFACE(IFSElements, IInterface, "{AAFF827C-3801-422D-9B48-C8EE525F3E50}")
  virtual void SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// An object stored as a DOM element: its fields as attributes or child nodes
// of an element that the caller creates (TFSSerialisationXml below). A
// serialisable object that answers it has IAvecMetaInfoClasse twice among
// its bases and overrides GetMetaInfoClasse once for both.
class IFSSerialisableXml : public IAvecMetaInfoClasse {
 public:
  OV_INTERFACE(IFSSerialisableXml, IAvecMetaInfoClasse, "{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}")
  virtual void SerialiserDansNoeud(const TNoeudDom& element) = 0;
  virtual void DeserialiserDepuisNoeud(const TNoeudDom& element) = 0;
};

// The full state, for the client-server link: the object's IFSTout; nothing
// for an object that does not answer it. The default format of the link.
class TFSTout : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;

 protected:
  constexpr TFSTout() = default;
  ~TFSTout() = default;
};

// The dump for traces: the object's IFSPourTrace, else its full state.
// Reading does nothing: trace dumps are written only.
class TFSPourTrace : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;

 protected:
  constexpr TFSPourTrace() = default;
  ~TFSPourTrace() = default;
};

// The service-description form: the object's IFSSerialisationGeneriqueV1,
// else its full state.
class TFSSerialisationGeneriqueV1 : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;

 protected:
  constexpr TFSSerialisationGeneriqueV1() = default;
  ~TFSSerialisationGeneriqueV1() = default;
};

// The sub-parameter form: the object's IFSSerialisationGeneriqueV1SousParametre,
// else the service-description form.
class TFSSerialisationGeneriqueV1SousParametre : public TFSSerialisationGeneriqueV1 {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;

 protected:
  constexpr TFSSerialisationGeneriqueV1SousParametre() = default;
  ~TFSSerialisationGeneriqueV1SousParametre() = default;
};

// Objects stored as DOM elements tagged with their meta-information name:
//
//   TNoeudDom e = VerifierDom(parent.appendChild(doc.createElement(u"Evenement"_qs)));
//   TFSSerialisationXml::SerialiserDansXml(e, evenement);   // metainfo="TEVENEMENT..."
//   IPtr<IInterface> relu = TFSSerialisationXml::DeserialiserDepuisXml(e);
//
// Failures of the DOM raise EDOMException.
class TFSSerialisationXml : public TClasseNonInstanciable {
 public:
  // Nothing for a nil object. Otherwise the attribute "metainfo" of the
  // element is the name of the object's class meta-information, then the
  // object's IFSSerialisableXml writes its fields into the element. An object
  // without IAvecMetaInfoClasse or IFSSerialisableXml raises EIntfCastError.
  static void SerialiserDansXml(const TNoeudDom& noeudPere, IInterface* objet);
  // Nil when the element has no attribute "metainfo" or an empty one.
  // Otherwise a new object of the class of that name, built by its factory
  // and filled by its IFSSerialisableXml; it frees itself with its last
  // reference. A name that the catalogue does not know, or that has no
  // factory, raises before anything is built: "Les méta-informations de nom
  // "%s" sont incomplètes ou manquantes." or "Pas d'instanciateur pour les
  // méta-informations de nom %s".
  static IPtr<IInterface> DeserialiserDepuisXml(const TNoeudDom& noeudPere);
};

// Declares the meta-information of the format interfaces, each by its GUID and
// its own name only: "IFSTout", "IFSPourTrace", "IFSSerialisationGeneriqueV1",
// "IFSSerialisationGeneriqueV1SousParametre", "IFSElements",
// "IFSSerialisableXml". Called at start-up.
void DeclarerMetaInfosFormats();

}  // namespace orvane
