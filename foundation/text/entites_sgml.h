// Tables of named character references (SGML entities such as "&eacute;").
// A table maps code points to entities and names to entities; the escapes of
// texts for XML, HTML and mail bodies look characters and names up in one.
// TEntitesSgml holds the four entities common to SGML markup (quot, amp, lt,
// gt), TEntitesXml adds apos, TEntitesHtml holds the 252 entities of HTML 4.01.
//
//   TEntitesHtml html;
//   html.ChercherEntiteParCaractere(0xE9)->GetReferenceNommee();  // "&eacute;"
//   html.ChercherEntiteParNom(u"#233"_qs)->GetChaine();           // "é"
//
// A table is read-only once built. Its entities are interfaced objects with
// plain reference counts: a table is used by one thread at a time.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

// One entity: a code point, its text, and its two references.
class IEntiteSgml : public virtual IInterface {
 public:
  OV_INTERFACE(IEntiteSgml, IInterface, "{E1265D89-4288-477E-87DF-36A585748A28}")
  // The Unicode code point.
  virtual uint32_t GetCaractere() = 0;
  // The character as text: two UTF-16 units above U+FFFF; U+FFFD for a code
  // point that is no character (a surrogate, or beyond U+10FFFF).
  virtual QString GetChaine() = 0;
  // "&" + name + ";" for a named entity, else the numeric reference.
  virtual QString GetReferenceNommee() = 0;
  // "&#" + the code point in decimal + ";".
  virtual QString GetReferenceNumerique() = 0;
};

// The entity object, its texts computed once at creation. Self-freeing.
class TEntiteSgml : public TObjetInterfacable, public IEntiteSgml {
 public:
  // An entity of that code point, named when nom is not empty.
  TEntiteSgml(uint32_t caractere, const QString& nom);

  uint32_t GetCaractere() override { return caractere_; }
  QString GetChaine() override { return chaine_; }
  QString GetReferenceNommee() override { return referenceNommee_; }
  QString GetReferenceNumerique() override { return referenceNumerique_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  uint32_t caractere_;
  QString chaine_;
  QString referenceNommee_;
  QString referenceNumerique_;
};

// The base table: quot, amp, lt and gt.
class TEntitesSgml : public TObject {
 public:
  TEntitesSgml();
  ~TEntitesSgml() override;

  // The table's entity for the code point, or a new unnamed entity whose
  // named reference is the numeric one. Never fails.
  IPtr<IEntiteSgml> ChercherEntiteParCaractere(uint32_t caractere) const;
  // The entity of that name (case-sensitive, without "&" and ";"). A name
  // beginning with "#" is a number: decimal, or hexadecimal after "x", "X",
  // "$" or "0x", blanks allowed before it; below 2^32 it gives the entity of
  // that code point. False, and the entity cleared, otherwise.
  bool TryChercherEntiteParNom(QStringView nom, IPtr<IEntiteSgml>& entite) const;
  // As above; raises Exception "L'entité '%s' est inconnue" when not found.
  IPtr<IEntiteSgml> ChercherEntiteParNom(QStringView nom) const;
  // The number of named entities.
  qsizetype Nombre() const { return parNom_.size(); }

 protected:
  // Adds a named entity; a code point or a name already there is an
  // internal error (EListError).
  void AjouterEntite(uint32_t caractere, const QString& nom);

 private:
  QHash<uint32_t, IPtr<IEntiteSgml>> parCaractere_;
  QHash<QString, IPtr<IEntiteSgml>> parNom_;
};

// The XML table: the base four and apos.
class TEntitesXml : public TEntitesSgml {
 public:
  TEntitesXml();
};

// The 252 named entities of HTML 4.01 (apos is not one of them).
class TEntitesHtml : public TEntitesSgml {
 public:
  TEntitesHtml();
};

}  // namespace orvane
