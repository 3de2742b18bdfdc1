/*
 * Keeps an ordered set of Cardinal values in a B+ tree: the elements sit in the leaves, and nodes
 * of one level are chained. Each separator in an inner node equals the smallest element to its
 * right, and size counts the elements below a node, which gives access by position. Searches yield
 * a LeafNodeRef; InsertAtRef and RemoveAtRef record the inverse operation when a journal exists,
 * then Inserer and Supprimer change the leaf and repair the tree upwards. Rollback applies those
 * inverses or puts a saved tree back.
 */
#include "tables/btree_set.h"

#include <cassert>
#include <cstring>

namespace orvane {

namespace {

// Moves n keys (or child references) inside or between arrays.
template <class T>
void Deplacer(T* vers, const T* depuis, int32_t n) {
  if (n > 0) std::memmove(vers, depuis, static_cast<size_t>(n) * sizeof(T));
}

constexpr int32_t kTailleEntete = static_cast<int32_t>(sizeof(Node));
constexpr int32_t kPremierBlocNoeuds = 16;

// Room for 2 * degree keys, one more than maxkeys, because Inserer lets a node overflow by one
// before splitting it. Degree 2 gives 4 key slots and, in an inner node, 5 child slots.
int32_t TailleFeuille(int32_t degree) { return kTailleEntete + 4 * 2 * degree; }
int32_t TailleInterne(int32_t degree) { return TailleFeuille(degree) + 8 * (2 * degree + 1); }

// How many nodes share n entries (a leaf's keys, an inner node's children),
// each node but a lone one given between minimum and maximum of them: about
// halfway, so that later insertions and removals rarely split or merge.
size_t NombreGroupes(size_t n, size_t minimum, size_t maximum) {
  // With limits 4 and 8 and n = 7 the target is 6 and k starts at 2; 7 / 2 = 3 is under the
  // minimum, so k drops to 1. n must be at least 1.
  const size_t cible = (minimum + maximum + 1) / 2;
  size_t k = (n + cible - 1) / cible;
  while (k > 1 && n / k < minimum) --k;
  assert(k >= 1 && (n + k - 1) / k <= maximum);
  return k;
}

// Appends the node to its level, chained to the previous one.
void Chainer(std::vector<PNode>& niveau, PNode n) {
  if (!niveau.empty()) {
    n->pLeft = niveau.back();
    niveau.back()->pRight = n;
  }
  niveau.push_back(n);
}

}  // namespace

// --- LeafNodeRef ---

Cardinal LeafNodeRef::Value() const { return IsValid() ? node->keys()[index] : 0; }

bool LeafNodeRef::IsValid() const { return node && index >= 0 && index < node->keysCount; }

bool LeafNodeRef::Next() {
  if (index < 0) return false;
  ++index;
  if (index >= node->keysCount) {
    if (!node->pRight) {
      index = -1;
      return false;
    }
    node = node->pRight;
    index = 0;
  }
  return true;
}

void LeafNodeRef::NextRealRef() {
  // One past the last key of a leaf and index 0 of its right neighbour are the same place in the
  // order; this picks the second form, which has a key to read.
  if (AfterLastElemFromInnerNode()) {
    node = node->pRight;
    index = 0;
  }
}

bool LeafNodeRef::AfterLastElemFromInnerNode() const { return node->pRight && index >= node->keysCount; }

bool LeafNodeRef::IsMaxElem() const { return !node->pRight && index >= node->keysCount; }

int32_t LeafNodeRef::GetOrder(int32_t rootSize) const {
  // Shortcut for the last leaf: with 10 elements in all and 3 in this leaf, index 0 is position 8.
  // A lone root leaf has no pLeft and takes the loop, which adds nothing.
  if (node->pLeft && !node->pRight) return rootSize - node->size + index + 1;
  // Up the parents, each adding the elements of its children before the
  // path: their counts are read side by side from the parent's child list
  // (no chain of reads from one node to the next), from the nearer end.
  int32_t ordre = index + 1;
  PNode n = node;
  for (PNode p = n->pParent; p; n = p, p = p->pParent) {
    const int32_t i = p->IndexOfChild(n);
    const int32_t enfants = p->keysCount + 1;
    if (i <= enfants - 1 - i) {
      for (int32_t j = 0; j < i; ++j) ordre += p->children[j]->size;
    } else {
      // With child sizes 3, 4, 2 and the path in the third, 9 - 2 = 7 elements lie before it.
      int32_t apres = n->size;
      for (int32_t j = i + 1; j < enfants; ++j) apres += p->children[j]->size;
      ordre += p->size - apres;
    }
  }
  return ordre;
}

// --- Node ---

void Node::InsertKey(Cardinal val, int32_t pos) {
  Deplacer(keys() + pos + 1, keys() + pos, keysCount - pos);
  keys()[pos] = val;
  ++keysCount;
}

Cardinal Node::removeKey(int32_t pos) {
  const Cardinal val = keys()[pos];
  Deplacer(keys() + pos, keys() + pos + 1, keysCount - pos - 1);
  --keysCount;
  return val;
}

void Node::InsertChild(int32_t pos, PNode child) {
  // The number of children to shift comes from keysCount, so this must run before the matching
  // InsertKey. RemoveChild likewise goes before removeKey.
  Deplacer(children + pos + 1, children + pos, keysCount + 1 - pos);
  children[pos] = child;
}

void Node::RemoveChild(int32_t pos) {
  Deplacer(children + pos, children + pos + 1, keysCount - pos);
  children[keysCount] = nullptr;
}

int32_t Node::IndexOfChild(PNode child) const {
  for (int32_t i = 0; i <= keysCount; ++i)
    if (children[i] == child) return i;
  return -1;
}

// The chain runs on across parents, but borrowing and merging go through a separator in a common
// parent, so a neighbour under another parent does not count.
PNode Node::LeftSibling() const { return pLeft && pParent && pLeft->pParent == pParent ? pLeft : nullptr; }

PNode Node::RightSibling() const { return pRight && pParent && pRight->pParent == pParent ? pRight : nullptr; }

PNode Node::LeftmostLeaf() {
  PNode n = this;
  while (!n->isLeaf()) n = n->children[0];
  return n;
}

PNode Node::RightmostLeaf() {
  PNode n = this;
  while (!n->isLeaf()) n = n->children[n->keysCount];
  return n;
}

Cardinal Node::GetMin() const { return const_cast<Node*>(this)->LeftmostLeaf()->keys()[0]; }

Cardinal Node::GetMax() const {
  const Node* feuille = const_cast<Node*>(this)->RightmostLeaf();
  return feuille->keys()[feuille->keysCount - 1];
}

void Node::SplitChild(TreeParams& params, int32_t index) {
  PNode p = children[index];
  PNode q = p->isLeaf() ? params.allocLeaf() : params.allocInner();
  q->pParent = p->pParent;
  q->pLeft = p;
  q->pRight = p->pRight;
  if (p->pRight) p->pRight->pLeft = q;
  p->pRight = q;

  const int32_t m = params.minkeys;
  // The child holds 2 * m + 2 keys here. With degree 2 (m = 1), a leaf a b c d becomes a b and c
  // d, and c is copied up as separator.
  const Cardinal separateur = p->keys()[m + 1];
  if (p->isLeaf()) {
    Deplacer(q->keys(), p->keys() + m + 1, m + 1);
    p->keysCount = m + 1;
    q->keysCount = m + 1;
    p->size = p->keysCount;
    q->size = q->keysCount;
  } else {
    // In an inner node the separator moves up instead of being copied: a b c d leaves a b in p, d
    // in q and c in the parent.
    Deplacer(q->keys(), p->keys() + m + 2, m);
    q->keysCount = m;
    for (int32_t i = 0; i <= m; ++i) {
      PNode c = p->children[m + 2 + i];
      q->children[i] = c;
      c->pParent = q;
      q->size += c->size;
      p->size -= c->size;
      p->children[m + 2 + i] = nullptr;
    }
    p->keysCount = m + 1;
  }

  InsertChild(index + 1, q);
  InsertKey(separateur, index);
}

void Node::MergeChildren(TreeParams& params, int32_t index) {
  PNode p = children[index];
  PNode q = children[index + 1];
  // A leaf merge drops this separator, which is no element of its own; an inner merge brings it
  // down between the two key lists.
  const Cardinal separateur = removeKey(index);
  // keysCount already lowered: children index + 2 .. old last move left.
  Deplacer(children + index + 1, children + index + 2, keysCount - index);
  children[keysCount + 1] = nullptr;

  p->pRight = q->pRight;
  if (q->pRight) q->pRight->pLeft = p;
  if (p->isLeaf()) {
    Deplacer(p->keys() + p->keysCount, q->keys(), q->keysCount);
    p->keysCount += q->keysCount;
    p->size = p->keysCount;
    params.releaseLeaf(q);
  } else {
    for (int32_t i = 0; i <= q->keysCount; ++i) {
      PNode c = q->children[i];
      p->children[p->keysCount + 1 + i] = c;
      c->pParent = p;
    }
    p->keys()[p->keysCount] = separateur;
    Deplacer(p->keys() + p->keysCount + 1, q->keys(), q->keysCount);
    p->keysCount += q->keysCount + 1;
    p->size += q->size;
    params.releaseInner(q);
  }
}

int32_t Node::CopyKeys(Cardinal* buffer, int32_t len) const {
  if (keysCount > len) return -1;
  Deplacer(buffer, keys(), keysCount);
  return keysCount;
}

int32_t Node::GetItems(Cardinal* buffer, int32_t len) const {
  if (isLeaf()) return CopyKeys(buffer, len);
  int32_t total = 0;
  for (int32_t i = 0; i <= keysCount; ++i) {
    const int32_t n = children[i]->GetItems(buffer + total, len - total);
    // The buffer is too short; earlier leaves may already have been copied into it.
    if (n < 0) return -1;
    total += n;
  }
  return total;
}

Cardinal Node::FindNThElement(int32_t n) const {
  if (n > size || n < 1) return 0;
  if (isLeaf()) return keys()[n - 1];
  if (n == size) return GetMax();
  for (int32_t i = 0; i <= keysCount; ++i) {
    // n == 1 asks for the smallest element of child i, which is separator i - 1, so no descent is
    // needed. With child sizes 3 and 4, n = 4 becomes 1 at i = 1 and returns keys()[0].
    if (n == 1) return i == 0 ? GetMin() : keys()[i - 1];
    const Node* c = children[i];
    if (n <= c->size) return n == c->size ? c->GetMax() : c->FindNThElement(n);
    n -= c->size;
  }
  return 0;
}

LeafNodeRef Node::FindNThRef(int32_t nParam) {
  LeafNodeRef ref{this, nParam - 1, false};
  if (nParam > size) {
    ref.node = RightmostLeaf();
    // Past the end the index runs on from the last leaf: with 10 elements, 3 of them in that leaf,
    // nParam 11 gives index 3, the append slot. UndoOp needs this to put back a removed last
    // element.
    ref.index = ref.node->size + nParam - size - 1;
    return ref;
  }
  if (nParam < 1) {
    ref.index = -1;
    return ref;
  }
  ref.found = true;
  if (nParam == 1) {
    ref.node = LeftmostLeaf();
    ref.index = 0;
    return ref;
  }
  PNode n = this;
  int32_t index = nParam - 1;
  while (!n->isLeaf()) {
    if (index + 1 == size) {
      n = n->RightmostLeaf();
      index = n->size - 1;
      break;
    }
    PNode suivant = nullptr;
    for (int32_t i = 0; i <= n->keysCount; ++i) {
      PNode c = n->children[i];
      if (index == 0) {
        suivant = c->LeftmostLeaf();
        break;
      }
      if (index < c->size) {
        suivant = c;
        break;
      }
      index -= c->size;
    }
    n = suivant;
  }
  ref.node = n;
  ref.index = index;
  return ref;
}

LeafNodeRef Node::FindNThRefForInsert(int32_t n, bool isLast) {
  // Before the first element there is no element n - 1 to follow.
  if (!isLast || n <= 1) return FindNThRef(n);
  // With leaves 1 2 3 and 4 5, n = 4 gives slot 3 of the first leaf instead of slot 0 of the
  // second; the order is the same, and no separator has to change.
  LeafNodeRef ref = FindNThRef(n - 1);
  ++ref.index;
  return ref;
}

LeafNodeRef Node::FindLastRefForInsert() {
  PNode feuille = RightmostLeaf();
  return {feuille, feuille->keysCount, false};
}

// --- Allocators and parameters ---

PNode TAllocNodes::ZeroAlloc() {
  void* p = AllouerElement();
  // Links and counts must start null or zero: SplitChild and BuildSorted add to size without
  // setting it first.
  std::memset(p, 0, static_cast<size_t>(TailleElement()));
  return static_cast<PNode>(p);
}

PNode TreeParams::allocInner() const {
  PNode n = inner->ZeroAlloc();
  // The child list lies in the node's own block, after the key slots, so a byte copy of a node
  // would still point into the original.
  n->children = reinterpret_cast<PPNode>(reinterpret_cast<char*>(n) + leafSize);
  return n;
}

void TreeParams::releaseInner(PNode n) const { inner->LibererElement(n); }

PNode TreeParams::allocLeaf() const { return leaf->ZeroAlloc(); }

void TreeParams::releaseLeaf(PNode n) const { leaf->LibererElement(n); }

bool TJournalRollbackTree::AddClearRestore(PNode root) {
  assert(FTransactionCourante && "change recorded without an open transaction");
  // True tells Clear to release the tree itself, as this transaction already has a full backup.
  // After false the journal holds the tree, and the caller must not release it.
  if (FTransactionCourante->FullBackup) return true;
  PousserRestauration(root->size, root);
  return false;
}

// --- BTreeSet ---

BTreeSet::BTreeSet(int32_t degree, NodeComparer comparer)
    : FAllocInner(TailleInterne(degree), kPremierBlocNoeuds),
      FAllocLeaf(TailleFeuille(degree), kPremierBlocNoeuds),
      FComparateurNumerique(!comparer) {
  assert(degree >= 2 && "a B-tree has degree 2 or more");
  FParams.inner = &FAllocInner;
  FParams.leaf = &FAllocLeaf;
  FParams.leafSize = TailleFeuille(degree);
  FParams.innerSize = TailleInterne(degree);
  // A node other than the root keeps degree - 1 to 2 * degree - 1 keys: 1 to 3 for degree 2, 2 to
  // 5 for degree 3.
  FParams.minkeys = degree - 1;
  FParams.maxkeys = 2 * degree - 1;
  if (comparer)
    FParams.comparer = std::move(comparer);
  else
    FParams.comparer = ComparerCardinaux;
  root = NewRoot();
}

BTreeSet::~BTreeSet() {
  ReleaseTree(root);
  root = nullptr;
  FJournal.reset();
}

PNode BTreeSet::NewRoot() { return FParams.allocLeaf(); }

void BTreeSet::ReleaseTree(PNode n) {
  if (!n) return;
  if (n->isLeaf()) {
    FParams.releaseLeaf(n);
    return;
  }
  for (int32_t i = 0; i <= n->keysCount; ++i) ReleaseTree(n->children[i]);
  FParams.releaseInner(n);
}

template <class F>
decltype(auto) BTreeSet::AvecChercheur(Cardinal val, F&& f) const {
  // In both branches the key is the first argument and val the second, so the sign of the result
  // reads the same way.
  if (FComparateurNumerique) return f([val](Cardinal cle) { return ComparerCardinaux(cle, val); });
  return f([this, val](Cardinal cle) { return FParams.comparer(cle, val); });
}

bool BTreeSet::Contains(Cardinal val) const {
  return AvecChercheur(val, [this](auto&& chercheur) {
    for (PNode n = root;;) {
      int32_t index;
      // A hit in an inner node is enough, because a separator is itself an element; Supprimer
      // keeps that true when it removes the first key of a leaf.
      if (n->Search(chercheur, index)) return true;
      if (n->isLeaf()) return false;
      n = n->children[index];
    }
  });
}

LeafNodeRef BTreeSet::FindNodeRef(Cardinal searchVal) const {
  return AvecChercheur(searchVal, [this](auto&& chercheur) { return root->FindRef(chercheur); });
}

bool BTreeSet::Add(Cardinal val) {
  LeafNodeRef ref = FindNodeRef(val);
  if (ref.found) return false;
  InsertAtRef(val, ref);
  return true;
}

bool BTreeSet::Remove(Cardinal val) {
  LeafNodeRef ref = FindNodeRef(val);
  if (ref.found) RemoveAtRef(val, ref);
  return ref.found;
}

Cardinal BTreeSet::FindNThElement(int32_t n) const { return n < 1 ? 0 : root->FindNThElement(n); }

LeafNodeRef BTreeSet::FindNThElementNodeRef(int32_t n) const { return root->FindNThRef(n); }

std::vector<Cardinal> BTreeSet::GetItems() const {
  std::vector<Cardinal> items(static_cast<size_t>(Len()));
  root->GetItems(items.data(), Len());
  return items;
}

void BTreeSet::InsertAtRef(Cardinal val, LeafNodeRef& ref) {
  // The assertion checks the slot, not the order: the caller answers for val fitting between its
  // neighbours and not being present already.
  assert(ref.node && ref.node->isLeaf() && ref.index >= 0 && ref.index <= ref.node->keysCount &&
         "insertion outside a leaf slot");
  BeforeChange();
  // Recorded before the change, while ref and the counts still agree. The slot's position is the
  // one val will have, so the undo can delete by position.
  if (FJournal) FJournal->AddOp(opDel, TypeDonneesOp<Cardinal>{ref.GetOrder(Len()), val});
  Inserer(val, ref);
}

void BTreeSet::RemoveAtRef([[maybe_unused]] Cardinal val, LeafNodeRef& ref) {
  BeforeChange();
  if (!ref.found) return;
  assert(ref.IsValid() && "removal outside the elements");
  // The key actually removed is what an undo puts back.
  if (FJournal) FJournal->AddOp(opInsert, TypeDonneesOp<Cardinal>{ref.GetOrder(Len()), ref.Value()});
  Supprimer(ref);
}

void BTreeSet::UpdateSeparator(PNode leaf) {
  PNode n = leaf;
  for (PNode p = n->pParent; p; n = p, p = p->pParent) {
    const int32_t i = p->IndexOfChild(n);
    // A first child has no separator in its parent, so the climb goes on: for child 0 of a node
    // that is child 2 of the root, root key 1 changes. The leftmost leaf of the tree has none to
    // change.
    if (i > 0) {
      p->keys()[i - 1] = leaf->keys()[0];
      return;
    }
  }
}

void BTreeSet::Inserer(Cardinal val, const LeafNodeRef& ref) {
  PNode feuille = ref.node;
  feuille->InsertKey(val, ref.index);
  for (PNode n = feuille; n; n = n->pParent) ++n->size;
  if (ref.index == 0 && feuille->pParent) UpdateSeparator(feuille);

  for (PNode n = feuille; n && n->keysCount > FParams.maxkeys; n = n->pParent) {
    // An overflowing root gets a new parent with no keys and itself as lone child; the split below
    // gives that parent its first key, and the tree is one level higher.
    if (!n->pParent) {
      PNode nouvelle = FParams.allocInner();
      nouvelle->children[0] = n;
      nouvelle->size = n->size;
      n->pParent = nouvelle;
      root = nouvelle;
    }
    n->pParent->SplitChild(FParams, n->pParent->IndexOfChild(n));
  }
}

void BTreeSet::Supprimer(const LeafNodeRef& ref) {
  PNode feuille = ref.node;
  feuille->removeKey(ref.index);
  for (PNode n = feuille; n; n = n->pParent) --n->size;
  // An emptied leaf has no first key yet: its separator is set once the
  // rebalance has given it keys again.
  const bool videe = feuille->keysCount == 0;
  // A leaf below the root can be emptied with degree 2, where minkeys is 1; a higher degree leaves
  // it at least one key.
  if (ref.index == 0 && feuille->pParent && !videe) UpdateSeparator(feuille);

  PNode survivant = Rebalance(feuille);
  // A merge took the root's last separator, so its lone child becomes the root and the tree loses
  // a level.
  if (!root->isLeaf() && root->keysCount == 0) {
    PNode ancienne = root;
    root = ancienne->children[0];
    root->pParent = nullptr;
    FParams.releaseInner(ancienne);
  }
  // The emptied leaf may have been merged into its left neighbour and released, hence survivant
  // and not feuille.
  if (videe && survivant->pParent && survivant->keysCount > 0) UpdateSeparator(survivant);
}

// Restores the minimum after a removal: borrows from a sibling with keys to spare, else merges,
// which takes a key from the parent and may continue upwards. Returns the node that now holds the
// keys of n, since n is released when it merges to the left.
PNode BTreeSet::Rebalance(PNode n) {
  if (!n->pParent || n->keysCount >= FParams.minkeys) return n;
  PNode p = n->pParent;
  PNode l = n->LeftSibling();
  PNode r = n->RightSibling();
  const int32_t i = p->IndexOfChild(n);
  const int32_t m = FParams.minkeys;

  if (l && l->keysCount > m) {
    if (n->isLeaf()) {
      // With m = 2, l = 10 20 30, n = 50 and separator 50 become l = 10 20, n = 30 50 and
      // separator 30.
      const Cardinal cle = l->removeKey(l->keysCount - 1);
      n->InsertKey(cle, 0);
      p->keys()[i - 1] = cle;
      --l->size;
      ++n->size;
    } else {
      // Between inner nodes the key turns through the parent: the separator comes down into n, the
      // last key of l goes up, and the last child of l moves to n. The child is taken first, as
      // removeKey lowers keysCount.
      PNode c = l->children[l->keysCount];
      l->children[l->keysCount] = nullptr;
      const Cardinal cle = l->removeKey(l->keysCount - 1);
      n->InsertChild(0, c);
      n->InsertKey(p->keys()[i - 1], 0);
      p->keys()[i - 1] = cle;
      c->pParent = n;
      l->size -= c->size;
      n->size += c->size;
    }
    return n;
  }
  if (r && r->keysCount > m) {
    if (n->isLeaf()) {
      n->InsertKey(r->removeKey(0), n->keysCount);
      // Read after the removal, so this is the new first key of r: 10 and 20 30 40 become 10 20
      // and 30 40, with separator 30.
      p->keys()[i] = r->keys()[0];
      --r->size;
      ++n->size;
    } else {
      PNode c = r->children[0];
      r->RemoveChild(0);
      const Cardinal cle = r->removeKey(0);
      n->children[n->keysCount + 1] = c;
      n->InsertKey(p->keys()[i], n->keysCount);
      p->keys()[i] = cle;
      c->pParent = n;
      r->size -= c->size;
      n->size += c->size;
    }
    return n;
  }
  // m keys here and m - 1 in n fit in one node even with the separator of an inner merge: 2 * m
  // against a maximum of 2 * m + 1.
  if (l && l->keysCount == m) {
    p->MergeChildren(FParams, i - 1);
    Rebalance(p);
    return l;
  }
  if (r && r->keysCount == m) {
    p->MergeChildren(FParams, i);
    Rebalance(p);
    return n;
  }
  return n;
}

void BTreeSet::Clear() {
  BeforeChange();
  if (!FJournal || FJournal->AddClearRestore(root)) ReleaseTree(root);
  root = NewRoot();
}

// The values must be strictly ascending in the comparer's order, which is not checked here. With a
// journal they are appended one by one through InsertAtRef, so that each insertion is recorded.
void BTreeSet::AssignSorted(std::span<const Cardinal> valeurs) {
  if (FJournal) {
    Clear();
    for (const Cardinal v : valeurs) {
      LeafNodeRef ref = root->FindLastRefForInsert();
      InsertAtRef(v, ref);
    }
    return;
  }
  BeforeChange();
  // Built before the old tree goes: a failed allocation leaves the set whole.
  PNode nouvelle = BuildSorted(valeurs);
  ReleaseTree(root);
  root = nouvelle;
}

PNode BTreeSet::BuildSorted(std::span<const Cardinal> valeurs) {
  if (valeurs.empty()) return NewRoot();
  const size_t n = valeurs.size();
  const size_t feuilles = NombreGroupes(n, static_cast<size_t>(FParams.minkeys), static_cast<size_t>(FParams.maxkeys));
  std::vector<PNode> niveau;
  // The smallest element under each node of the level: its separator.
  std::vector<Cardinal> minima;
  niveau.reserve(feuilles);
  minima.reserve(feuilles);
  for (size_t g = 0; g < feuilles; ++g) {
    // These bounds spread the remainder: 10 values in 3 leaves start at 0, 3 and 6, giving 3, 3
    // and 4 keys.
    const size_t debut = g * n / feuilles;
    const auto nombre = static_cast<int32_t>((g + 1) * n / feuilles - debut);
    PNode f = FParams.allocLeaf();
    Deplacer(f->keys(), valeurs.data() + debut, nombre);
    f->keysCount = nombre;
    f->size = nombre;
    Chainer(niveau, f);
    minima.push_back(valeurs[debut]);
  }
  while (niveau.size() > 1) {
    const size_t m = niveau.size();
    const size_t k =
        NombreGroupes(m, static_cast<size_t>(FParams.minkeys) + 1, static_cast<size_t>(FParams.maxkeys) + 1);
    std::vector<PNode> parents;
    parents.reserve(k);
    for (size_t g = 0; g < k; ++g) {
      const size_t debut = g * m / k;
      const size_t fin = (g + 1) * m / k;
      PNode p = FParams.allocInner();
      p->keysCount = static_cast<int32_t>(fin - debut - 1);
      for (size_t i = debut; i < fin; ++i) {
        PNode c = niveau[i];
        p->children[i - debut] = c;
        c->pParent = p;
        p->size += c->size;
        // The first child needs no separator in p; its minimum is kept for the level above.
        if (i > debut) p->keys()[i - debut - 1] = minima[i];
      }
      Chainer(parents, p);
      minima[g] = minima[debut];  // g <= debut: read before written
    }
    minima.resize(k);
    niveau = std::move(parents);
  }
  return niveau.front();
}

void BTreeSet::InitTrans() {
  if (!FJournal)
    FJournal =
        std::make_unique<TJournalRollbackTree>(16, [this](void* arbre) { ReleaseTree(static_cast<PNode>(arbre)); });
  FJournal->InitNewTrans();
}

void BTreeSet::Commit() {
  assert(FJournal && "commit without an open transaction");
  // Once Valider answers true the journal goes, and later changes are no longer recorded.
  if (FJournal->Valider()) FJournal.reset();
}

void BTreeSet::Rollback() {
  assert(FJournal && "rollback without an open transaction");
  BeforeChange();
  // Out of the set while the undo runs; it comes back when Annuler answers false.
  std::unique_ptr<TJournalRollbackTree> journal = std::move(FJournal);
  const bool fin = journal->Annuler(
      [this](int32_t, void* arbre) {
        ReleaseTree(root);
        root = static_cast<PNode>(arbre);
      },
      [this](TypeGenreRollback genre, const void* data) { UndoOp(genre, data); });
  if (!fin) FJournal = std::move(journal);
}

void BTreeSet::UndoOp(TypeGenreRollback genre, const void* data) {
  TypeDonneesOp<Cardinal> d;
  std::memcpy(&d, data, sizeof d);
  // A position holds for the state just after its change, so the inverses must be applied newest
  // first. Supprimer and Inserer are called directly, which records nothing.
  LeafNodeRef ref = root->FindNThRef(d.Position);
  if (genre == opDel)
    Supprimer(ref);
  else if (genre == opInsert)
    Inserer(d.Valeur, ref);
}

}  // namespace orvane
