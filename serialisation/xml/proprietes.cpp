/*
 * Holds a tree of named, typed values addressed by dotted paths such as "a.b". A TProprietes keeps
 * its entries sorted by name, ignoring case, and each entry points to a heap-allocated TValeurProp
 * that owns its payload; a payload that is itself a TProprietes forms a branch. Path writes go
 * through SetValeur and path reads through ValeurDeTete, peeling off one segment per level. The
 * SeraFinalise flag tells whether a holder already owns a value's buffer or sub-tree, which
 * decides between adopting, copying and freeing it.
 */
#include "serialisation/xml/proprietes.h"

#include "foundation/text/comparaisons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(STypeMismatch, "Type mismatch : %d attendu %d trouvé");
OV_TEXTE_RESSOURCE(SProprieteNonTrouvee, "Propriété non trouvée : %s");
OV_TEXTE_RESSOURCE(SIndexProprieteHorsLimites, "Index propriété hors limites (%d)");
OV_TEXTE_RESSOURCE(SIndexListeHorsLimites, "Index de liste hors limites (%d)");
OV_TEXTE_RESSOURCE(SSeparateurMalPlace, "Séparateur \"%s\" mal placé dans \"%s\"");
OV_TEXTE_RESSOURCE(SPathInvalideLecture, "Path invalide : sous-propriété de type %d et non %d (tvProprietes)");
OV_TEXTE_RESSOURCE(SPathInvalideEcriture, "Path invalide : sous-propriete de type %d et non %d (tvProprietes)");
OV_TEXTE_RESSOURCE(STailleEnsembleIncorrecte, "Taille d'ensemble incorrecte : %d (0 à 32 octets)");
OV_TEXTE_RESSOURCE(STailleBlocIncorrecte, "Taille de bloc incorrecte : %d");

constexpr QChar kSeparateur = u'.';

using TypeValeurProp = TProprietes::TypeValeurProp;

// Types must match exactly, with no widening: a tvInteger value read through AsInt64 raises. The
// message shows the numeric tags, expected first and found second.
void VerifierType(const TypeValeurProp& v, TProprietes::TypeTypeProp attendu) {
  if (v.TypeProp != attendu) {
    throw EExceptionProprieteTypeMismatch(STypeMismatch, {static_cast<int>(attendu), static_cast<int>(v.TypeProp)});
  }
}

// 32 bytes are 256 bits, enough for one bit per value of a byte. Zero is accepted as an empty set.
void VerifierTailleEnsemble(int32_t taille) {
  if (taille < 0 || taille > 32) throw EArgumentOutOfRangeException(STailleEnsembleIncorrecte, {taille});
}

// The tolerance is relative for large numbers and never drops below 1e-12. At 1000000 it is 1e-6,
// so a gap of 5e-7 counts as equal; at 0.5 the floor of 1e-12 applies. A NaN equals nothing,
// itself included.
bool ReelsEgaux(double a, double b) {
  const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
  return std::fabs(a - b) <= tolerance;
}

}  // namespace

// ---- TypeValeurProp

TypeValeurProp::TypeValeurProp(int32_t v) : TypeProp(TProprietes::tvInteger) { VInteger = v; }
TypeValeurProp::TypeValeurProp(uint32_t v) : TypeProp(TProprietes::tvCardinal) { VCardinal = v; }
TypeValeurProp::TypeValeurProp(int64_t v) : TypeProp(TProprietes::tvInt64) { VInt64 = v; }
TypeValeurProp::TypeValeurProp(double v) : TypeProp(TProprietes::tvDouble) { VDouble = v; }
// Text is held as UTF-8 bytes and converted back by AsString.
TypeValeurProp::TypeValeurProp(const QString& v) : VString(v.toUtf8()), TypeProp(TProprietes::tvString) {}
TypeValeurProp::TypeValeurProp(bool v) : TypeProp(TProprietes::tvBoolean) { VBoolean = v; }
TypeValeurProp::TypeValeurProp(TProprietes* v) : TypeProp(TProprietes::tvProprietes) { VProprietes = v; }

// Tags the value tvTDateTime instead of tvDouble, so AsDouble refuses it and it never equals a
// plain real.
TypeValeurProp TypeValeurProp::DeDateTime(TDateTime v) {
  TypeValeurProp r;
  r.TypeProp = TProprietes::tvTDateTime;
  r.VTDateTime = v;
  return r;
}

int32_t TypeValeurProp::AsInteger() const {
  VerifierType(*this, TProprietes::tvInteger);
  return VInteger;
}

uint32_t TypeValeurProp::AsCardinal() const {
  VerifierType(*this, TProprietes::tvCardinal);
  return VCardinal;
}

int64_t TypeValeurProp::AsInt64() const {
  VerifierType(*this, TProprietes::tvInt64);
  return VInt64;
}

double TypeValeurProp::AsDouble() const {
  VerifierType(*this, TProprietes::tvDouble);
  return VDouble;
}

TDateTime TypeValeurProp::AsDateTime() const {
  VerifierType(*this, TProprietes::tvTDateTime);
  return VTDateTime;
}

QString TypeValeurProp::AsString() const {
  VerifierType(*this, TProprietes::tvString);
  return QString::fromUtf8(VString);
}

bool TypeValeurProp::AsBoolean() const {
  VerifierType(*this, TProprietes::tvBoolean);
  return VBoolean;
}

TProprietes* TypeValeurProp::AsProprietes() const {
  VerifierType(*this, TProprietes::tvProprietes);
  return VProprietes;
}

TProprietes::TypeByteSet TypeValeurProp::AsByteSet() const {
  VerifierType(*this, TProprietes::tvSet);
  return VSet;
}

// With a size of 0 nothing is copied and the destination is not touched.
void TypeValeurProp::CopierVariante(void* destination, int32_t taille) const {
  VerifierTailleEnsemble(taille);
  if (taille > 0) std::memcpy(destination, &VSet, static_cast<size_t>(taille));
}

// Frees only the two payloads held by raw pointer. Clearing the pointers makes a second call
// harmless.
void TypeValeurProp::Finaliser() {
  if (TypeProp == TProprietes::tvProprietes) {
    delete VProprietes;
    VProprietes = nullptr;
  } else if (TypeProp == TProprietes::tvBlob) {
    delete[] VBuffer;
    VBuffer = nullptr;
    VTaille = 0;
  }
}

// Values of different types are never equal, even when they hold the same number. Blobs are
// compared by content, but sub-trees by address, so two identical copies of a tree differ.
bool operator==(TypeValeurProp a, TypeValeurProp b) {
  if (a.TypeProp != b.TypeProp) return false;
  bool egaux = false;
  int32_t r = 0;
  switch (a.TypeProp) {
    case TProprietes::tvInteger: egaux = a.VInteger == b.VInteger; break;
    case TProprietes::tvCardinal: egaux = a.VCardinal == b.VCardinal; break;
    case TProprietes::tvInt64: egaux = a.VInt64 == b.VInt64; break;
    case TProprietes::tvProprietes: egaux = a.VProprietes == b.VProprietes; break;
    case TProprietes::tvDouble: egaux = ReelsEgaux(a.VDouble, b.VDouble); break;
    case TProprietes::tvTDateTime: egaux = a.VTDateTime == b.VTDateTime; break;
    case TProprietes::tvString:
      ComparerChaines(QString::fromUtf8(a.VString), QString::fromUtf8(b.VString), r);
      egaux = r == 0;
      break;
    case TProprietes::tvBoolean: egaux = a.VBoolean == b.VBoolean; break;
    case TProprietes::tvSet: egaux = a.VSet == b.VSet; break;
    case TProprietes::tvBlob:
      egaux = a.VTaille == b.VTaille &&
              (a.VTaille == 0 || std::memcmp(a.VBuffer, b.VBuffer, static_cast<size_t>(a.VTaille)) == 0);
      break;
  }
  // Two temporaries sharing one sub-tree or buffer free it once.
  const bool partage = egaux && (a.TypeProp == TProprietes::tvProprietes || a.TypeProp == TProprietes::tvBlob) &&
                       a.VBuffer == b.VBuffer && a.VProprietes == b.VProprietes;
  // An operand without SeraFinalise has no holder to free its payload, so it is released here once
  // two values of the same type are compared. A caller must not use such a sub-tree or buffer
  // afterwards.
  if (!a.SeraFinalise) a.Finaliser();
  if (!b.SeraFinalise && !(partage && !a.SeraFinalise)) b.Finaliser();
  return egaux;
}

// The block is zero-filled, and an empty one is a null pointer, so callers must skip memcpy when
// the size is 0.
uint8_t* TProprietes::AllouerBloc(int32_t n) {
  if (n < 0) throw EArgumentOutOfRangeException(STailleBlocIncorrecte, {n});
  if (n == 0) return nullptr;
  return new uint8_t[static_cast<size_t>(n)]();
}

// ---- TValeurProp

TProprietes::TValeurProp::TValeurProp(const TypeValeurProp& val) : FValeur(val) {
  if (val.SeraFinalise) {
    if (val.TypeProp == tvBlob) {
      FValeur.VBuffer = AllouerBloc(val.VTaille);
      if (val.VTaille > 0) std::memcpy(FValeur.VBuffer, val.VBuffer, static_cast<size_t>(val.VTaille));
    } else if (val.TypeProp == tvProprietes && val.VProprietes) {
      // Sharing the sub-tree of another holder would free it twice.
      FValeur.VProprietes = val.VProprietes->Copier();
    }
  }
  // Set on the stored value in both cases, so any later holder built from it makes its own copy.
  FValeur.SeraFinalise = true;
}

TProprietes::TValeurProp::~TValeurProp() { FValeur.Finaliser(); }

// The size is checked before anything is allocated.
TProprietes::TValeurProp* TProprietes::TValeurProp::CreateSet(int32_t taille, const void* set) {
  VerifierTailleEnsemble(taille);
  auto* v = new TValeurProp();
  v->FValeur.TypeProp = tvSet;
  v->FValeur.SeraFinalise = true;
  // Bytes beyond the given size stay zero, so a 2-byte set equals the same set passed as 32 bytes
  // with an empty tail.
  v->FValeur.VSet.fill(0);
  if (taille > 0) std::memcpy(v->FValeur.VSet.data(), set, static_cast<size_t>(taille));
  return v;
}

TProprietes::TValeurProp* TProprietes::TValeurProp::CreateBlob(const void* buffer, int32_t taille) {
  // Raises on a negative size before the holder exists. With size 0, buffer may be null since it
  // is not read.
  uint8_t* bloc = AllouerBloc(taille);
  if (taille > 0) std::memcpy(bloc, buffer, static_cast<size_t>(taille));
  auto* v = new TValeurProp();
  v->FValeur.TypeProp = tvBlob;
  v->FValeur.SeraFinalise = true;
  v->FValeur.VBuffer = bloc;
  v->FValeur.VTaille = taille;
  return v;
}

TProprietes::TValeurProp* TProprietes::TValeurProp::CreateBlobVide() { return CreateBlob(nullptr, 0); }

// ---- TEnumerateurProprietes

TProprietes::TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes* props, const QString& prefixe)
    : Props(props), Prefixe(prefixe) {}

// Walks the tree depth first and yields only leaves: a branch is replaced by its contents, and an
// empty or null one is skipped. With a = 1 and b holding c = 2, the names produced are "a" then
// "b.c".
bool TProprietes::TEnumerateurProprietes::MoveNext() {
  // An open branch is exhausted before this level moves on, which is why Indice keeps pointing at
  // the branch meanwhile.
  if (Fils) {
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  while (Props && Indice + 1 < Props->NbProprietes()) {
    ++Indice;
    const auto& [nom, detenteur] = Props->FProps[static_cast<size_t>(Indice)];
    if (detenteur->FValeur.TypeProp != tvProprietes) return true;
    // The child receives the full path so far as its prefix, so it can build complete names
    // without knowing its parent.
    Fils = std::make_unique<TEnumerateurProprietes>(detenteur->FValeur.VProprietes,
                                                    Prefixe.isEmpty() ? nom : Prefixe + kSeparateur + nom);
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  return false;
}

TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::GetCurrent() const {
  // The deepest open enumerator holds the current leaf; the levels above only pass the request
  // down.
  if (Fils) return Fils->GetCurrent();
  if (!Props || Indice < 0 || Indice >= Props->NbProprietes()) {
    throw EExceptionProprieteInexistante(SIndexProprieteHorsLimites, {Indice});
  }
  const auto& [nom, detenteur] = Props->FProps[static_cast<size_t>(Indice)];
  return TypeCoupleEnumere{Prefixe.isEmpty() ? nom : Prefixe + kSeparateur + nom, detenteur->FValeur};
}

// ---- TProprietes

TProprietes::~TProprietes() { Vider(); }

// The list is detached first, so this object is already empty while holders are destroyed.
// Deleting a holder that has a sub-tree runs this same function one level down.
void TProprietes::Vider() {
  std::vector<std::pair<QString, TValeurProp*>> props;
  props.swap(FProps);
  for (auto& [nom, detenteur] : props) delete detenteur;
}

// Cuts at the first separator only: "a.b.c" gives "a" and "b.c", and the next level cuts the rest.
// A path without a separator leaves reste empty, which callers take as the final segment. A
// leading separator raises.
void TProprietes::SeparerPath(const QString& path, QString& tete, QString& reste) {
  const qsizetype position = path.indexOf(kSeparateur);
  if (position == 0) throw EExceptionProprietePathInvalide(SSeparateurMalPlace, {QString(kSeparateur), path});
  if (position < 0) {
    tete = path;
    reste.clear();
    return;
  }
  tete = path.left(position);
  reste = path.mid(position + 1);
}

// Binary search that ignores case. When the name is missing, the result is the position where
// inserting it keeps the order: looking for "d" in "a", "c", "e" tries 1, then 2, and returns 2.
int32_t TProprietes::Rechercher(const QString& nom, bool& trouve) const {
  int32_t bas = 0;
  int32_t haut = NbProprietes() - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    int32_t r = 0;
    ComparerChainesSansCasse(FProps[static_cast<size_t>(milieu)].first, nom, r);
    if (r == 0) {
      trouve = true;
      return milieu;
    }
    if (r < 0) {
      bas = milieu + 1;
    } else {
      haut = milieu - 1;
    }
  }
  trouve = false;
  return bas;
}

// Compares holder addresses, not names or values, to learn whether a holder is still in use by
// this list.
bool TProprietes::ContientDetenteur(const TValeurProp* valeur) const {
  return std::any_of(FProps.begin(), FProps.end(), [valeur](const auto& p) { return p.second == valeur; });
}

// Takes ownership of valeur: the guard frees it if an exception leaves before it is stored. When
// the name already exists, modifiable chooses between replacing its holder and raising a duplicate
// error. Names match without regard to case, and a replacement keeps the spelling first stored.
void TProprietes::SetValeur(const QString& pathProp, TValeurProp* valeur, bool modifiable) {
  std::unique_ptr<TValeurProp> garde(valeur);
  QString tete;
  QString reste;
  SeparerPath(pathProp, tete, reste);
  bool trouve = false;
  const int32_t indice = Rechercher(tete, trouve);

  if (!reste.isEmpty()) {
    TProprietes* sousArbre = nullptr;
    if (trouve) {
      const TypeValeurProp& v = FProps[static_cast<size_t>(indice)].second->FValeur;
      // A scalar cannot have children, so writing "a.b" when a is an integer raises instead of
      // discarding the integer.
      if (v.TypeProp != tvProprietes) {
        throw EExceptionProprietePathInvalide(SPathInvalideEcriture,
                                              {static_cast<int>(v.TypeProp), static_cast<int>(tvProprietes)});
      }
      sousArbre = v.VProprietes;
    }
    // Missing branches are created on the way: storing "a.b" in an empty tree first adds an empty
    // a. An entry whose sub-tree pointer is null gets a new one as well.
    if (!sousArbre) {
      sousArbre = new TProprietes();
      // The holder must adopt this very object, because the value is inserted through sousArbre
      // just below; a copy would leave the stored branch empty.
      Affecter(tete, TypeValeurProp(sousArbre));
    }
    sousArbre->SetValeur(reste, garde.release(), modifiable);
    return;
  }

  if (trouve && modifiable) {
    TValeurProp* ancien = FProps[static_cast<size_t>(indice)].second;
    FProps[static_cast<size_t>(indice)].second = garde.release();
    // The old holder is checked after the swap: if the caller passed the holder already stored
    // there, it is still in the list and must survive.
    if (!ContientDetenteur(ancien)) delete ancien;
    return;
  }
  if (trouve) {
    // A holder this list already contains must not be freed by the guard, or the list would keep a
    // dangling pointer.
    if (ContientDetenteur(valeur)) garde.release();
    throw EListError(SDoublonsNonAutorises);
  }
  FProps.emplace(FProps.begin() + indice, tete, valeur);
  // Released only once the list has the pointer, so a failed insertion still frees the holder.
  garde.release();
}

void TProprietes::Ajouter(const QString& pathProp, const TypeValeurProp& val) {
  SetValeur(pathProp, new TValeurProp(val), false);
}

void TProprietes::AjouterSet(const QString& pathProp, const void* set, int32_t taille) {
  SetValeur(pathProp, TValeurProp::CreateSet(taille, set), false);
}

void TProprietes::Affecter(const QString& pathProp, const TypeValeurProp& val) {
  SetValeur(pathProp, new TValeurProp(val), true);
}

TypeValeurProp TProprietes::GetAvecException(const QString& pathProp) const {
  TypeValeurProp v;
  if (!Chercher(pathProp, v)) throw EExceptionProprieteInexistante(SProprieteNonTrouvee, {pathProp});
  return v;
}

// The result points inside the heap-allocated holder, so adding other entries does not move it,
// but replacing or clearing this one invalidates it.
const TypeValeurProp* TProprietes::ValeurDeTete(const QString& pathProp, QString& reste) const {
  QString tete;
  SeparerPath(pathProp, tete, reste);
  bool trouve = false;
  const int32_t indice = Rechercher(tete, trouve);
  return trouve ? &FProps[static_cast<size_t>(indice)].second->FValeur : nullptr;
}

// A missing name returns false and leaves valeur alone, but a path that goes through a scalar
// raises. With a = 3, "b" is simply not found while "a.b" is an error.
bool TProprietes::Chercher(const QString& pathProp, TypeValeurProp& valeur) const {
  QString reste;
  const TypeValeurProp* v = ValeurDeTete(pathProp, reste);
  if (!v) return false;
  if (reste.isEmpty()) {
    valeur = *v;
    return true;
  }
  if (v->TypeProp != tvProprietes) {
    throw EExceptionProprietePathInvalide(SPathInvalideLecture,
                                          {static_cast<int>(v->TypeProp), static_cast<int>(tvProprietes)});
  }
  return v->VProprietes && v->VProprietes->Chercher(reste, valeur);
}

// Unlike Chercher, answers false for a path that crosses a scalar, so it can probe such a path
// without raising.
bool TProprietes::ProprieteExiste(const QString& pathProp) const {
  QString reste;
  const TypeValeurProp* v = ValeurDeTete(pathProp, reste);
  if (!v) return false;
  if (reste.isEmpty()) return true;
  return v->TypeProp == tvProprietes && v->VProprietes && v->VProprietes->ProprieteExiste(reste);
}

bool TProprietes::GetSet(const QString& pathProp, void* set, int32_t taille) const {
  // Checked before the lookup, so a bad size raises even when the property is absent.
  VerifierTailleEnsemble(taille);
  TypeValeurProp v;
  if (!Chercher(pathProp, v)) return false;
  v.CopierVariante(set, taille);
  return true;
}

// Positions follow the sorted name order of this level only, so adding a property can shift them.
// A negative number and one past the end raise different exceptions.
void TProprietes::GetPropNumero(int32_t numero, QString& nomParam, TypeValeurProp& valeur) const {
  if (numero < 0) throw EListError(SIndexListeHorsLimites, {numero});
  if (numero >= NbProprietes()) throw EExceptionProprieteInexistante(SIndexProprieteHorsLimites, {numero});
  const auto& [nom, detenteur] = FProps[static_cast<size_t>(numero)];
  nomParam = nom;
  valeur = detenteur->FValeur;
}

std::unique_ptr<TProprietes::TEnumerateurProprietes> TProprietes::GetEnumerator() const {
  return std::make_unique<TEnumerateurProprietes>(this, QString());
}

// Deep copy: stored values carry SeraFinalise, so each new holder duplicates its blob, or calls
// Copier again for a sub-tree. The entries are already sorted, so appending them in turn preserves
// the order Rechercher depends on. The caller owns the result.
TProprietes* TProprietes::Copier() const {
  auto copie = std::make_unique<TProprietes>();
  copie->FProps.reserve(FProps.size());
  for (const auto& [nom, detenteur] : FProps) {
    auto v = std::make_unique<TValeurProp>(detenteur->FValeur);
    copie->FProps.emplace_back(nom, v.get());
    v.release();
  }
  return copie.release();
}

// ---- Bindings

namespace {

// One routine serves both directions. Reading leaves the variable as it was when the property is
// absent, so its prior value acts as the default, and raises when the stored type differs. Writing
// uses Ajouter, so binding a name that already exists raises.
template <class T, class Lecture>
void LierValeur(TProprietes& props, const QString& chemin, T& variable, TProprietes::TypeSensLiaison mode,
                Lecture lire) {
  if (mode == TProprietes::sLire) {
    TypeValeurProp v;
    if (props.Chercher(chemin, v)) variable = lire(v);
  } else {
    props.Ajouter(chemin, TypeValeurProp(variable));
  }
}

}  // namespace

void TProprietes::Lier(const QString& pathProp, int32_t& variable, TypeSensLiaison mode) {
  LierValeur(*this, pathProp, variable, mode, [](const TypeValeurProp& v) { return v.AsInteger(); });
}

void TProprietes::Lier(const QString& pathProp, uint32_t& variable, TypeSensLiaison mode) {
  LierValeur(*this, pathProp, variable, mode, [](const TypeValeurProp& v) { return v.AsCardinal(); });
}

void TProprietes::Lier(const QString& pathProp, int64_t& variable, TypeSensLiaison mode) {
  LierValeur(*this, pathProp, variable, mode, [](const TypeValeurProp& v) { return v.AsInt64(); });
}

void TProprietes::Lier(const QString& pathProp, double& variable, TypeSensLiaison mode) {
  LierValeur(*this, pathProp, variable, mode, [](const TypeValeurProp& v) { return v.AsDouble(); });
}

void TProprietes::Lier(const QString& pathProp, QString& variable, TypeSensLiaison mode) {
  LierValeur(*this, pathProp, variable, mode, [](const TypeValeurProp& v) { return v.AsString(); });
}

void TProprietes::Lier(const QString& pathProp, bool& variable, TypeSensLiaison mode) {
  LierValeur(*this, pathProp, variable, mode, [](const TypeValeurProp& v) { return v.AsBoolean(); });
}

void TProprietes::LierDateTime(const QString& pathProp, TDateTime& variable, TypeSensLiaison mode) {
  if (mode == sLire) {
    TypeValeurProp v;
    if (Chercher(pathProp, v)) variable = v.AsDateTime();
  } else {
    Ajouter(pathProp, TypeValeurProp::DeDateTime(variable));
  }
}

void TProprietes::LierOctet(const QString& pathProp, uint8_t& octet, TypeSensLiaison mode) {
  if (mode == sLire) {
    TypeValeurProp v;
    if (Chercher(pathProp, v)) v.CopierVariante(&octet, 1);
  } else {
    Ajouter(pathProp, TypeValeurProp(static_cast<int32_t>(octet)));
  }
}

// The result of GetSet is ignored on purpose of the same rule as the other bindings: an absent
// property leaves the caller's bytes unchanged.
void TProprietes::LierSet(const QString& pathProp, void* set, int32_t taille, TypeSensLiaison mode) {
  if (mode == sLire) {
    GetSet(pathProp, set, taille);
  } else {
    AjouterSet(pathProp, set, taille);
  }
}

}  // namespace orvane
