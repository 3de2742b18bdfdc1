/*
 * Keeps the catalogue in two indexes that share their entries: one by GUID, and one by upper-cased
 * name whose values are lists, as names may collide. Class entries go into the name index only,
 * each created after its parent's. The singleton's functions forward to one list, made on demand
 * and freed by Finaliser, while the lock is left for callers to take around them.
 */
#include "serialisation/metadata/liste_meta_info.h"

#include "serialisation/metadata/instanciateur.h"

#include <mutex>
#include <utility>

namespace orvane {

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms) {
  if (const auto it = parGuid_.find(guid); it != parGuid_.end()) return it->second;
  IPtr<IMetaInfo> metaInfo(static_cast<IMetaInfo*>(Creer<TMetaInfo>(guid, nom)));
  parGuid_.emplace(guid, metaInfo);
  parNom_[Cle(nom)].append(metaInfo);
  for (const QString& autre : autresNoms) parNom_[Cle(autre)].append(metaInfo);
  return metaInfo;
}

IPtr<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(const TDescripteurClasse* classe) {
  if (!classe) return nullptr;
  const QString cle = Cle(QString::fromUtf8(classe->nom));
  // The list may also hold entries that are not classes, declared by GUID under the same name; the
  // query below skips them.
  for (const IPtr<IMetaInfo>& membre : parNom_.value(cle)) {
    IPtr<IMetaInfoClasse> metaInfoClasse = Interroger<IMetaInfoClasse>(membre);
    if (!metaInfoClasse) continue;
    const TDescripteurClasse* autre = metaInfoClasse->GetClasse();
    if (autre == classe || (autre && autre->EstDeClasse(classe->classe))) return metaInfoClasse;
  }
  // Recursion stops at the class without a parent, where nil is passed and returned. For C derived
  // from B derived from A, the entries are added in the order A, B, C.
  IPtr<IMetaInfoClasse> parent = GetMetaInfoClasse(classe->parent ? classe->parent() : nullptr);
  IPtr<IMetaInfoClasse> metaInfoClasse(
      static_cast<IMetaInfoClasse*>(Creer<TMetaInfoClasse>(cle, classe, std::move(parent))));
  // Looked up again: the parent's creation may have grown the dictionary.
  parNom_[cle].append(IPtr<IMetaInfo>(metaInfoClasse));
  return metaInfoClasse;
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(const QString& nom) const {
  const auto it = parNom_.constFind(Cle(nom));
  // With two entries under one name the size is 2 and the answer is nil, rather than an arbitrary
  // pick.
  if (it == parNom_.constEnd() || it->size() != 1) return nullptr;
  return it->first();
}

namespace {

TListeMetaInfo* g_liste = nullptr;

std::recursive_mutex& SectionCritique() {
  static std::recursive_mutex section;
  return section;
}

TListeMetaInfo& Liste() {
  if (!g_liste) {
    SectionCritique();  // made before the finalisation lists, so it outlives them
    g_liste = new TListeMetaInfo;
    TClasseFinalisable::Recenser<TSingletonMetaInfo>(cfFinalisationPrecoce);
  }
  return *g_liste;
}

}  // namespace

IPtr<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms) {
  return Liste().GetMetaInfo(guid, nom, autresNoms);
}

IPtr<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(const TDescripteurClasse* classe) {
  return Liste().GetMetaInfoClasse(classe);
}

IPtr<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(const QString& nom) { return Liste().GetMetaInfoParNom(nom); }

void TSingletonMetaInfo::EntrerSectionCritique() { SectionCritique().lock(); }

void TSingletonMetaInfo::SortirSectionCritique() { SectionCritique().unlock(); }

void TSingletonMetaInfo::Finaliser() {
  // The global is cleared before the deletion, so code run by it cannot reach a half-freed list.
  TListeMetaInfo* liste = std::exchange(g_liste, nullptr);
  FreeAndNil(liste);
}

IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse(const TDescripteurClasse& classe) {
  IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(&classe);
  // Without the query, each repeated declaration would run the class's factory registration again.
  if (classe.declarerInstanciateurs && !Interroger<IInstanciateur>(metaInfo))
    classe.declarerInstanciateurs(metaInfo.get());
  return metaInfo;
}

}  // namespace orvane
