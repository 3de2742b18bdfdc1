// TFormateurXml: the formatter that renders the elements and values of a
// formatter as XML, for diagnostics. Each element becomes a pair of tags
// named after it and each value character data inside the current element,
// in the text forms of the text formatters; the stream starts with a UTF-8
// byte-order mark and the XML declaration, and has no line breaks:
//
//   EF BB BF <?xml version="1.0" encoding="UTF-8"?><Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>
//
// It reads such a document back: on the first read it parses the whole
// stream (no DTD, no entity expansion, no network) and then consumes its
// element and text nodes in document order. An element's opening is a node,
// its closing is not, and each value is one text node, so reading follows
// the order of writing exactly. Two values written one after the other in
// the same element merge into one text node; an empty value has no node and
// reads as the empty text without consuming the next element.
//
//   QString dump = ObjetEnXml(objet);
//
// Errors: "XML mal formé" (parsing), "Type de noeud inattendu" (the next
// node is not the element expected), "Des balises XML ouvrantes et fermantes
// ne concordent pas." (more closings than openings while writing).
#pragma once

#include "foundation/text/flux_texte.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/formatters/formateur_texte.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

class TFormateurXml : public TCustomFormateurTexte {
 public:
  // UTF-8, over the given memory stream (nil: a memory stream of its own).
  // The text is kept and not used.
  TFormateurXml(TFluxMemoireTexte* flux, bool possedeFlux, const QString& texte = QString());

  // The text escaped as character data: "&", "<" and ">" as references, and
  // a carriage return as "&#13;" so that it survives the parser's
  // normalisation of line ends. The same for a character.
  void EcrireChaine(const QString& valeur) override;
  void EcrireCaractere(QChar valeur) override;
  // The next text node, or the empty text (nothing consumed) when the next
  // node is not a text node; parses the stream first when it is at its start.
  QString LireTexte() override;
  QString LireChaine() override;

  void OuvrirElementEcriture(const QString& nom) override;
  // Consumes the next node, which must be the element of that name.
  void OuvrirElementLecture(const QString& nom) override;
  void FermerElementEcriture() override;
  // Nothing: closing tags are not nodes.
  void FermerElementLecture() override;

 protected:
  // A count read from the document cannot exceed the nodes left to read
  // (each value takes one): EReadError "Erreur de lecture du flux" before
  // anything is sized to it.
  void VerifierNombreLu(int64_t nombre, const TInfosType* element) override;

 private:
  void AnalyserSiDebut();
  // The node at the current position; nil past the end or before parsing.
  TNoeudDom NoeudCourant() const;

  [[maybe_unused]] QString texte_;
  QStringList balisesOuvertes_;
  int32_t positionNoeud_ = 0;
  TListeNoeudsDom noeuds_;
};

// The dump of an object (by its trace format, TFSPourTrace) as XML in UTF-8.
// Never raises an Exception: its message is the dump instead.
QString ObjetEnXml(IInterface* objet);
QString InstanceEnXml(TObject* objet);

}  // namespace orvane
