// The error results of article-table operations: what the persistence front
// of a table (TNetXi) answers when it cannot create, modify or delete an
// article. They are serialisable results (resultat.h) that servers return,
// so the console declares them (DeclarerMetaInfosResultatsBase) before any
// call to a server: a result of an undeclared class is not rebuilt with it.
//
//   IPtr<TResultatBaseModificationImpossible> r = Creer<TResultatBaseModificationImpossible>();
//   r->SetNetXi(netXi);
//   r->SetInfos(hook->ToString());
//   r->GetTexte();   // "Modification impossible", + ": detail (name)" under debug
//
// Each result frees itself with its last reference.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/resultat.h"

#include <QString>

namespace orvane {

class TNetXi;

OV_TEXTE_RESSOURCE(SResultatArticleInexistant, "Article Inexistant");
OV_TEXTE_RESSOURCE(SResultatCreationImpossible, "Cet article existe déjà");
OV_TEXTE_RESSOURCE(SResultatModificationImpossible, "Modification impossible");
OV_TEXTE_RESSOURCE(SResultatSuppressionImpossible, "Suppression impossible");
OV_TEXTE_RESSOURCE(SResultatArticleParDefaut, "Le traitement n'est pas autorisé sur un article par défaut");
OV_TEXTE_RESSOURCE(SResultatSuffixeDetail, ": %s (%s)");
OV_TEXTE_RESSOURCE(SResultatSansTable, "???");

// Marks the results that report an absent article; no operations.
class IBaseArticleInexistant : public virtual IInterface {
 public:
  OV_INTERFACE(IBaseArticleInexistant, IInterface, "{6C1F4B52-0E9A-4D37-A5C8-3B7E21D4F690}")
};

class TResultatBase : public TErreur_ {
  OV_CLASSE_SERIALISABLE(TResultatBase, TErreur_, "TRESULTATBASE")
  explicit TResultatBase(bool liberationAuto = true) : TErreur_(liberationAuto) {}
};

// A result about one table: the TNetXi whose operation failed. The table is
// not written to the stream; its name is kept when it is set, so the text
// stays right after the TNetXi is gone.
class TResultatBaseOperationTable : public TResultatBase {
  OV_CLASSE_SERIALISABLE(TResultatBaseOperationTable, TResultatBase, "TRESULTATBASEOPERATIONTABLE")
  explicit TResultatBaseOperationTable(bool liberationAuto = true) : TResultatBase(liberationAuto) {}

  TNetXi* NetXi() const { return FNetXi; }
  void SetNetXi(TNetXi* netXi);
  // The name of the TNetXi when it was set; "???" without one.
  QString NomNetXi() const;

 private:
  TNetXi* FNetXi = nullptr;
  QString FNomNetXi;
};

class TResultatBaseArticleInexistant : public TResultatBaseOperationTable, public IBaseArticleInexistant {
  OV_CLASSE_SERIALISABLE(TResultatBaseArticleInexistant, TResultatBaseOperationTable, "TRESULTATBASEARTICLEINEXISTANT")
  explicit TResultatBaseArticleInexistant(bool liberationAuto = true) : TResultatBaseOperationTable(liberationAuto) {}
  // "Article Inexistant".
  QString GetTexte() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// A result with a detail text (the refusing hook's text form).
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
  OV_CLASSE_SERIALISABLE(TResultatBaseInfosIndex, TResultatBaseOperationTable, "TRESULTATBASEINFOSINDEX")
  explicit TResultatBaseInfosIndex(bool liberationAuto = true) : TResultatBaseOperationTable(liberationAuto) {}

  const QString& Infos() const { return FInfos; }
  void SetInfos(const QString& infos) { FInfos = infos; }
  // True when the detail text is not empty.
  bool ADesInfos() const { return !FInfos.isEmpty(); }
  // The details query of the creation and modification results.
  virtual bool ADesDetails() const { return false; }

  // The result's part, then the detail text.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  // The text followed, when there are details and the debug option is on,
  // by ": detail (name of the TNetXi)".
  QString AvecSuffixeDetail(const QString& texte) const;

 private:
  QString FInfos;
};

class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
  OV_CLASSE_SERIALISABLE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex, "TRESULTATBASECREATIONIMPOSSIBLE")
  explicit TResultatBaseCreationImpossible(bool liberationAuto = true) : TResultatBaseInfosIndex(liberationAuto) {}
  // "Cet article existe déjà", with the detail suffix.
  QString GetTexte() override;
  bool ADesDetails() const override { return ADesInfos(); }
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
  OV_CLASSE_SERIALISABLE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex,
                         "TRESULTATBASEMODIFICATIONIMPOSSIBLE")
  explicit TResultatBaseModificationImpossible(bool liberationAuto = true) : TResultatBaseInfosIndex(liberationAuto) {}
  // "Modification impossible", with the detail suffix.
  QString GetTexte() override;
  bool ADesDetails() const override { return ADesInfos(); }
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
  OV_CLASSE_SERIALISABLE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable,
                         "TRESULTATBASESUPPRESSIONIMPOSSIBLE")
  explicit TResultatBaseSuppressionImpossible(bool liberationAuto = true)
      : TResultatBaseOperationTable(liberationAuto) {}
  // "Suppression impossible".
  QString GetTexte() override;
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
  OV_CLASSE_SERIALISABLE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable, "TRESULTATBASEARTICLEPARDEFAUT")
  explicit TResultatBaseArticleParDefaut(bool liberationAuto = true) : TResultatBaseOperationTable(liberationAuto) {}
  // "Le traitement n'est pas autorisé sur un article par défaut".
  QString GetTexte() override;
};

// Declares, in this order, TResultatBaseArticleInexistant,
// TResultatBaseSuppressionImpossible, TResultatBaseCreationImpossible,
// TResultatBaseModificationImpossible and TResultatBaseArticleParDefaut.
// Run at start-up, before any call to a server.
void DeclarerMetaInfosResultatsBase();

}  // namespace orvane
