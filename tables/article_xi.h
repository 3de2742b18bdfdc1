// The article object of the tables: a number, a transaction mark, and the
// row (the content) appended by the row class TArticle<T>. A table knows its
// row type only through the TypeDescriptionContenu that the article class
// fills: where the content lies in the article, its size, its type
// information and how to copy and reset it.
//
//   struct TLigne { QString Nom; int32_t Rang; };   // described (contract file)
//   TCustomXi* table = Creer<TCustomXi>(TArticle<TLigne>::Classe());
//
// Articles live in the blocks of their table's allocator: they are built in
// place and ended by their destructor, never deleted.
#pragma once

#include "serialisation/typeinfo/infos_type.h"
#include "tables/allocateur_par_bloc.h"
#include "tables/journal_rollback.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace orvane {

// What a table knows of its row type.
struct TypeDescriptionContenu {
  const TInfosType* InfoType = nullptr;
  // The row has fields that need finalisation (strings, arrays, interfaces).
  bool Gere = false;
  // Passed to the article allocators.
  bool DestructeurNecessaire = false;
  // Where the content starts inside an article object.
  int32_t OffsetContenu = 0;
  int32_t TailleContenu = 0;
  // Copies one live content onto another.
  void (*Copier)(const void* source, void* destination) = nullptr;
  // Moves one live content onto another; the source stays live, holding
  // what is left of it (its owner resets it).
  void (*Deplacer)(void* source, void* destination) = nullptr;
  // Finalises a live content and leaves it all zero (the value-initialised row).
  void (*Reinitialiser)(void* contenu) = nullptr;
  // Starts a value-initialised content in raw memory (C++ needs a live object
  // before a managed copy lands on it).
  void (*Construire)(void* place) = nullptr;
};

class TArticleXi_ : public TObject {
 public:
  // Transaction mark: 0 for an article created outside any transaction, -1
  // once the object was released by itself.
  int32_t FMarque = 0;
  // The article's number; 0 in the default article.
  Cardinal FNumero = 0;
  // The article that this object backs up, when it serves as a backup.
  TArticleXi_* FOriginal = nullptr;

  // Released by itself, outside its allocator, an article keeps its memory
  // (the allocator's block owns it): it is marked -1 and its content reset.
  void Free() override { FMarque = -1; }
};

// An article class: how to build its objects and the description of its row.
struct TypeClasseArticleXi {
  TypeClasseObjets Objets;
  void (*DecrireContenu)(TypeDescriptionContenu& description) = nullptr;

  template <class A>
  static TypeClasseArticleXi De() {
    static_assert(std::is_base_of_v<TArticleXi_, A>);
    return {TypeClasseObjets::De<A>(A::kContenuGere), &A::DecrireContenu};
  }
};

// The article class of rows of type T (a described record).
template <class T>
class TArticle : public TArticleXi_ {
 public:
  static constexpr bool kContenuGere = !std::is_trivially_copyable_v<T> || !std::is_trivially_destructible_v<T>;

  T FContenu{};

  void Free() override {
    FContenu = T{};
    TArticleXi_::Free();
  }

  static void DecrireContenu(TypeDescriptionContenu& d) {
    d.InfoType = InfosTypeDe<T>();
    d.Gere = kContenuGere;
    d.DestructeurNecessaire = false;
    d.OffsetContenu = OffsetContenu();
    d.TailleContenu = static_cast<int32_t>(sizeof(T));
    if constexpr (kContenuGere) {
      d.Copier = [](const void* source, void* destination) {
        *static_cast<T*>(destination) = *static_cast<const T*>(source);
      };
      d.Deplacer = [](void* source, void* destination) {
        *static_cast<T*>(destination) = std::move(*static_cast<T*>(source));
      };
      d.Reinitialiser = [](void* contenu) {
        T* t = static_cast<T*>(contenu);
        t->~T();
        ::new (t) T();
      };
    } else {
      d.Copier = [](const void* source, void* destination) { std::memcpy(destination, source, sizeof(T)); };
      d.Deplacer = [](void* source, void* destination) { std::memcpy(destination, source, sizeof(T)); };
      d.Reinitialiser = [](void* contenu) { std::memset(contenu, 0, sizeof(T)); };
    }
    d.Construire = [](void* place) { ::new (place) T(); };
  }

  static TypeClasseArticleXi Classe() { return TypeClasseArticleXi::De<TArticle<T>>(); }

 private:
  // The content's place from the start of the TArticleXi_ part (measured on
  // an instance: the class is not standard-layout).
  static int32_t OffsetContenu() {
    static const int32_t offset = [] {
      const TArticle<T> a;
      return static_cast<int32_t>(reinterpret_cast<const char*>(&a.FContenu) -
                                  reinterpret_cast<const char*>(static_cast<const TArticleXi_*>(&a)));
    }();
    return offset;
  }
};

}  // namespace orvane
