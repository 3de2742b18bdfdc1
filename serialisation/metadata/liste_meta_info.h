// The process-wide catalogue of meta-information: by GUID for the interfaces
// and data types declared by modules, by upper-cased name for every entry,
// and by class descriptor for classes, whose meta-information (and their
// ancestors') is created on first use. A reader finds a class by the name it
// reads and asks the factory attached to its meta-information for a new
// object; only classes that declared themselves (DeclarerMetaInfoClasse) have
// a factory, so nothing else can be built from a name read off the wire.
//
//   TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, u"IFSTout"_qs);
//   TSectionCritiqueMetaInfo section;
//   IPtr<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfoParNom(nomLu);
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "serialisation/metadata/descripteur_classe.h"
#include "serialisation/metadata/meta_info.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <unordered_map>

namespace orvane {

// Grows for its whole life; nothing is ever removed. Raises nothing: unknown
// names and nil classes give nil. Not locked: see TSingletonMetaInfo.
class TListeMetaInfo : public TObject {
 public:
  // Declares on first use: a known GUID gives its meta-information unchanged
  // (the names of the call are ignored, the first declaration wins); otherwise
  // a new one with the GUID and the name (case kept), found by the name and by
  // each other name, in that order.
  IPtr<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms = {});
  // The unique meta-information of that very class, created on first use
  // together with those of its ancestors; nil for nil.
  IPtr<IMetaInfoClasse> GetMetaInfoClasse(const TDescripteurClasse* classe);
  // The meta-information of the name, case ignored; nil when none or when
  // several share the name.
  IPtr<IMetaInfo> GetMetaInfoParNom(const QString& nom) const;

 private:
  // Names are keys in upper case (locale-independent case mapping).
  static QString Cle(const QString& nom) { return nom.toUpper(); }

  QHash<QString, QList<IPtr<IMetaInfo>>> parNom_;
  std::unordered_map<TGUID, IPtr<IMetaInfo>> parGuid_;
};

// The catalogue, created on first use and finalised in the early phase. Its
// getters take no lock: code that may run outside the main thread brackets
// each lookup and each factory call with the critical section (the
// formatters do), which is recursive and lives as long as the process.
class TSingletonMetaInfo : public TClasseFinalisable {
 public:
  static IPtr<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms = {});
  static IPtr<IMetaInfoClasse> GetMetaInfoClasse(const TDescripteurClasse* classe);
  template <class C>
  static IPtr<IMetaInfoClasse> GetMetaInfoClasse() {
    return GetMetaInfoClasse(DescripteurDe<C>());
  }
  static IPtr<IMetaInfo> GetMetaInfoParNom(const QString& nom);

  static void EntrerSectionCritique();
  static void SortirSectionCritique();

  // Frees the catalogue and everything it holds.
  static void Finaliser();
};

// Holds the catalogue's critical section for its scope.
class TSectionCritiqueMetaInfo {
 public:
  TSectionCritiqueMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TSectionCritiqueMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TSectionCritiqueMetaInfo(const TSectionCritiqueMetaInfo&) = delete;
  TSectionCritiqueMetaInfo& operator=(const TSectionCritiqueMetaInfo&) = delete;
};

// The class's meta-information, with its factories attached the first time
// (when it does not answer IInstanciateur yet and the class has factories).
// This is how a class declares itself: at start-up for every class that a
// program reads, and on each write.
IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse(const TDescripteurClasse& classe);

}  // namespace orvane
