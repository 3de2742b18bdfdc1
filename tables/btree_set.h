// BTreeSet: an ordered set of article numbers in a B+-tree whose nodes count
// the elements below them, so that the N-th element and the position of an
// element are found in logarithmic time. Every element lives in a leaf; the
// nodes of one level are chained left to right, so walking a position is
// constant time. The set takes part in nested transactions: between
// InitTrans and Commit or Rollback each change is journaled by position and
// value, and Clear keeps the old tree whole as the transaction's backup.
//
//   BTreeSet s(32);                       // degree 32, unsigned order
//   s.Add(12); s.Add(5);
//   s.FindNThElement(1);                  // 5
//   LeafNodeRef r = s.FindNodeRef(12);
//   r.GetOrder(s.Len());                  // 2
//
// A caller with its own search (a comparison order) walks Root() with its
// searcher, then changes the set there with InsertAtRef or RemoveAtRef.
// Not thread-safe: a set belongs to one table.
#pragma once

#include "tables/allocateur_par_bloc.h"
#include "tables/journal_rollback.h"
#include "tables/recherche_dichotomique.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace orvane {

// Negative when a sorts before b, 0 when equal, positive after.
using NodeComparer = std::function<int(Cardinal a, Cardinal b)>;
// Compares one stored key with a searched target: comparer (key, target).
using NodeSearcher = std::function<int(Cardinal key)>;

struct Node;
using PNode = Node*;
using PPNode = Node**;
struct TreeParams;

// A position in the tree: a leaf and a key index in it. The index may equal
// keysCount (the slot after the leaf's last key) and is -1 before the first
// element. A position is valid until the next change of the set.
struct LeafNodeRef {
  PNode node = nullptr;
  int32_t index = -1;
  bool found = false;  // the search hit an equal key, or the position is an element

  // The key at the position, 0 outside the leaf's keys.
  Cardinal Value() const;
  bool IsValid() const;
  // Moves to the next element; false, with index -1, past the last one.
  bool Next();
  // Turns the slot after the last key of a leaf into index 0 of the next leaf.
  void NextRealRef();
  // The slot after the last key of a leaf that has a right neighbour.
  bool AfterLastElemFromInnerNode() const;
  // At or after the end of the last leaf.
  bool IsMaxElem() const;
  // The 1-based position of the slot in a set of rootSize elements.
  int32_t GetOrder(int32_t rootSize) const;
};

// A node: this header, then room for maxkeys + 1 keys; an inner node's child
// references follow, at leafSize bytes from its start. An inner node with k
// keys has k + 1 children; its key i equals the smallest element of child
// i + 1.
struct Node {
  PPNode children;  // nullptr for a leaf
  int32_t size;     // elements in the subtree
  int32_t keysCount;
  PNode pParent;
  PNode pLeft;   // previous node of the same level, across parents
  PNode pRight;  // next node of the same level, across parents

  Cardinal* keys() { return reinterpret_cast<Cardinal*>(this + 1); }
  const Cardinal* keys() const { return reinterpret_cast<const Cardinal*>(this + 1); }
  bool isLeaf() const { return children == nullptr; }

  void InsertKey(Cardinal val, int32_t pos);
  Cardinal removeKey(int32_t pos);
  // Binary search of the keys: true with the index of an equal key, else
  // false with the insertion point.
  template <class Searcher>
  bool Search(Searcher&& searcher, int32_t& index) const;
  // From this node down: the position of the target, or its insertion point.
  template <class Searcher>
  LeafNodeRef FindRef(Searcher&& searcher);
  // Splits the overfull child at index in two under this node.
  void SplitChild(TreeParams& params, int32_t index);
  // Merges child index + 1 into child index, with their separator.
  void MergeChildren(TreeParams& params, int32_t index);

  Cardinal GetMin() const;
  Cardinal GetMax() const;
  // The subtree's elements in order into a buffer of len; -1 when too short.
  int32_t GetItems(Cardinal* buffer, int32_t len) const;
  int32_t CopyKeys(Cardinal* buffer, int32_t len) const;
  // The element at 1-based position n of the subtree, 0 when out of range.
  Cardinal FindNThElement(int32_t n) const;
  // On the root: the position of the nParam-th element; past the end (found
  // false) when nParam exceeds the count, index -1 when nParam < 1.
  LeafNodeRef FindNThRef(int32_t nParam);
  // Where an element inserted at position n goes: after element n - 1 when
  // isLast, else before element n.
  LeafNodeRef FindNThRefForInsert(int32_t n, bool isLast);
  // The slot after the last element.
  LeafNodeRef FindLastRefForInsert();

  // The level neighbours, only when they share this node's parent.
  PNode LeftSibling() const;
  PNode RightSibling() const;
  int32_t IndexOfChild(PNode child) const;
  void InsertChild(int32_t pos, PNode child);
  void RemoveChild(int32_t pos);

  PNode LeftmostLeaf();
  PNode RightmostLeaf();
};
static_assert(sizeof(Node) == 40);

// The node allocator: nodes of one size, zero-filled when taken.
class TAllocNodes : public TAllocateurParBloc {
 public:
  using TAllocateurParBloc::TAllocateurParBloc;
  PNode ZeroAlloc();
};

// The sizes and the node allocators of one set.
struct TreeParams {
  TAllocNodes* inner = nullptr;
  TAllocNodes* leaf = nullptr;
  int32_t innerSize = 0;
  int32_t leafSize = 0;
  int32_t minkeys = 0;
  int32_t maxkeys = 0;
  NodeComparer comparer;

  PNode allocInner() const;
  void releaseInner(PNode n) const;
  PNode allocLeaf() const;
  void releaseLeaf(PNode n) const;
};

// The set's journal: its full backup is a whole tree.
class TJournalRollbackTree : public TJournalRollback {
 public:
  using TJournalRollback::TJournalRollback;

  // Called by Clear inside a transaction. True when the transaction already
  // keeps a backup (the caller releases the tree); else the tree becomes the
  // backup, owned by the journal, and the answer is false.
  bool AddClearRestore(PNode root);
};

class BTreeSet : public TObject {
 public:
  // degree >= 2: non-root nodes hold degree - 1 to 2 x degree - 1 keys.
  // Without a comparer the values compare as unsigned numbers.
  explicit BTreeSet(int32_t degree, NodeComparer comparer = nullptr);
  ~BTreeSet() override;

  int32_t Len() const { return root->size; }
  bool IsEmpty() const { return root->size == 0; }
  bool Contains(Cardinal val) const;
  // False when an equal element is present.
  bool Add(Cardinal val);
  // False when absent.
  bool Remove(Cardinal val);
  // The element at 1-based position n, 0 when out of range.
  Cardinal FindNThElement(int32_t n) const;
  LeafNodeRef FindNodeRef(Cardinal searchVal) const;
  LeafNodeRef FindNThElementNodeRef(int32_t n) const;
  std::vector<Cardinal> GetItems() const;
  // Len, as the collections name their count.
  int32_t Count() const { return Len(); }
  // The first and last elements; 0 when the set is empty.
  Cardinal Min() const { return IsEmpty() ? 0 : root->GetMin(); }
  Cardinal Max() const { return IsEmpty() ? 0 : root->GetMax(); }

  // The elements in order, walked leaf by leaf. Valid until the next change.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Cardinal;
    using difference_type = std::ptrdiff_t;
    using pointer = const Cardinal*;
    using reference = const Cardinal&;

    const_iterator() = default;
    explicit const_iterator(LeafNodeRef ref) : ref_(ref) {}
    reference operator*() const { return ref_.node->keys()[ref_.index]; }
    const_iterator& operator++() {
      if (!ref_.Next()) ref_ = {};
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator avant = *this;
      ++*this;
      return avant;
    }
    bool operator==(const const_iterator& autre) const {
      return ref_.node == autre.ref_.node && ref_.index == autre.ref_.index;
    }

   private:
    LeafNodeRef ref_;
  };
  const_iterator begin() const { return IsEmpty() ? end() : const_iterator({root->LeftmostLeaf(), 0, true}); }
  const_iterator end() const { return {}; }

  // Empties the set; inside a transaction the old tree is kept whole as the
  // transaction's backup (a second Clear releases the intermediate tree).
  void Clear();
  // Replaces the elements by values already in the set's order, without
  // equal neighbours (unchecked): the nodes are filled level by level from
  // the leaves up, with no search. Inside a transaction, as Clear and then
  // one insertion at the end per value.
  void AssignSorted(std::span<const Cardinal> valeurs);
  void InitTrans();
  void Commit();
  void Rollback();

  // Changes the set at a position the caller found (a leaf slot).
  void InsertAtRef(Cardinal val, LeafNodeRef& ref);
  // Removes the element at the position; nothing when ref.found is false.
  void RemoveAtRef(Cardinal val, LeafNodeRef& ref);

  PNode Root() const { return root; }
  const TreeParams& Params() const { return FParams; }
  const TAllocNodes& AllocInner() const { return FAllocInner; }
  const TAllocNodes& AllocLeaf() const { return FAllocLeaf; }
  const TJournalRollbackTree* Journal() const { return FJournal.get(); }

 protected:
  // Called before every change and rollback.
  virtual void BeforeChange() {}

 private:
  PNode NewRoot();
  // The tree of sorted values built bottom up, every node but the root
  // holding between its minimum and maximum of keys.
  PNode BuildSorted(std::span<const Cardinal> valeurs);
  void ReleaseTree(PNode n);
  // Calls f with the searcher of val.
  template <class F>
  decltype(auto) AvecChercheur(Cardinal val, F&& f) const;
  void Inserer(Cardinal val, const LeafNodeRef& ref);
  void Supprimer(const LeafNodeRef& ref);
  // Rebalances an underfull node; answers the node that holds its keys after.
  PNode Rebalance(PNode n);
  void UpdateSeparator(PNode leaf);
  void UndoOp(TypeGenreRollback genre, const void* data);

  PNode root = nullptr;
  TAllocNodes FAllocInner;
  TAllocNodes FAllocLeaf;
  TreeParams FParams;
  bool FComparateurNumerique;
  std::unique_ptr<TJournalRollbackTree> FJournal;
};

// --- Searches ---

template <class Searcher>
bool Node::Search(Searcher&& searcher, int32_t& index) const {
  return RechercheDichotomique(keys(), keysCount, searcher, index);
}

template <class Searcher>
LeafNodeRef Node::FindRef(Searcher&& searcher) {
  PNode n = this;
  for (;;) {
    LeafNodeRef ref;
    ref.node = n;
    ref.found = n->Search(searcher, ref.index);
    if (n->isLeaf()) return ref;
    if (!ref.found) {
      n = n->children[ref.index];
      continue;
    }
    // A separator is the first element of the subtree on its right.
    return {n->children[ref.index + 1]->LeftmostLeaf(), 0, true};
  }
}

}  // namespace orvane
