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

void VerifierType(const TypeValeurProp& v, TProprietes::TypeTypeProp attendu) {
  if (v.TypeProp != attendu) {
    throw EExceptionProprieteTypeMismatch(STypeMismatch, {static_cast<int>(attendu), static_cast<int>(v.TypeProp)});
  }
}

void VerifierTailleEnsemble(int32_t taille) {
  if (taille < 0 || taille > 32) throw EArgumentOutOfRangeException(STailleEnsembleIncorrecte, {taille});
}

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
TypeValeurProp::TypeValeurProp(const QString& v) : VString(v.toUtf8()), TypeProp(TProprietes::tvString) {}
TypeValeurProp::TypeValeurProp(bool v) : TypeProp(TProprietes::tvBoolean) { VBoolean = v; }
TypeValeurProp::TypeValeurProp(TProprietes* v) : TypeProp(TProprietes::tvProprietes) { VProprietes = v; }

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

void TypeValeurProp::CopierVariante(void* destination, int32_t taille) const {
  VerifierTailleEnsemble(taille);
  if (taille > 0) std::memcpy(destination, &VSet, static_cast<size_t>(taille));
}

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
  if (!a.SeraFinalise) a.Finaliser();
  if (!b.SeraFinalise && !(partage && !a.SeraFinalise)) b.Finaliser();
  return egaux;
}

uint8_t* TProprietes::AllouerBloc(int32_t n) {
  if (n < 0) throw EArgumentOutOfRangeException(STailleBlocIncorrecte, {n});
  if (n == 0) return nullptr;
  return new uint8_t[static_cast<size_t>(n)]();
}

// ---- TValeurProp

TProprietes::TValeurProp::TValeurProp(const TypeValeurProp& AVal) : FValeur(AVal) {
  if (AVal.SeraFinalise) {
    if (AVal.TypeProp == tvBlob) {
      FValeur.VBuffer = AllouerBloc(AVal.VTaille);
      if (AVal.VTaille > 0) std::memcpy(FValeur.VBuffer, AVal.VBuffer, static_cast<size_t>(AVal.VTaille));
    } else if (AVal.TypeProp == tvProprietes && AVal.VProprietes) {
      // Sharing the sub-tree of another holder would free it twice.
      FValeur.VProprietes = AVal.VProprietes->Copier();
    }
  }
  FValeur.SeraFinalise = true;
}

TProprietes::TValeurProp::~TValeurProp() { FValeur.Finaliser(); }

TProprietes::TValeurProp* TProprietes::TValeurProp::CreateSet(int32_t ATaille, const void* ASet) {
  VerifierTailleEnsemble(ATaille);
  auto* v = new TValeurProp();
  v->FValeur.TypeProp = tvSet;
  v->FValeur.SeraFinalise = true;
  v->FValeur.VSet.fill(0);
  if (ATaille > 0) std::memcpy(v->FValeur.VSet.data(), ASet, static_cast<size_t>(ATaille));
  return v;
}

TProprietes::TValeurProp* TProprietes::TValeurProp::CreateBlob(const void* ABuffer, int32_t ATaille) {
  uint8_t* bloc = AllouerBloc(ATaille);
  if (ATaille > 0) std::memcpy(bloc, ABuffer, static_cast<size_t>(ATaille));
  auto* v = new TValeurProp();
  v->FValeur.TypeProp = tvBlob;
  v->FValeur.SeraFinalise = true;
  v->FValeur.VBuffer = bloc;
  v->FValeur.VTaille = ATaille;
  return v;
}

TProprietes::TValeurProp* TProprietes::TValeurProp::CreateBlobVide() { return CreateBlob(nullptr, 0); }

// ---- TEnumerateurProprietes

TProprietes::TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes* AProps, const QString& APrefixe)
    : Props(AProps), Prefixe(APrefixe) {}

bool TProprietes::TEnumerateurProprietes::MoveNext() {
  if (Fils) {
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  while (Props && Indice + 1 < Props->NbProprietes()) {
    ++Indice;
    const auto& [nom, detenteur] = Props->FProps[static_cast<size_t>(Indice)];
    if (detenteur->FValeur.TypeProp != tvProprietes) return true;
    Fils = std::make_unique<TEnumerateurProprietes>(detenteur->FValeur.VProprietes,
                                                    Prefixe.isEmpty() ? nom : Prefixe + kSeparateur + nom);
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  return false;
}

TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::GetCurrent() const {
  if (Fils) return Fils->GetCurrent();
  if (!Props || Indice < 0 || Indice >= Props->NbProprietes()) {
    throw EExceptionProprieteInexistante(SIndexProprieteHorsLimites, {Indice});
  }
  const auto& [nom, detenteur] = Props->FProps[static_cast<size_t>(Indice)];
  return TypeCoupleEnumere{Prefixe.isEmpty() ? nom : Prefixe + kSeparateur + nom, detenteur->FValeur};
}

// ---- TProprietes

TProprietes::~TProprietes() { Vider(); }

void TProprietes::Vider() {
  std::vector<std::pair<QString, TValeurProp*>> props;
  props.swap(FProps);
  for (auto& [nom, detenteur] : props) delete detenteur;
}

void TProprietes::SeparerPath(const QString& APath, QString& ATete, QString& AReste) {
  const qsizetype position = APath.indexOf(kSeparateur);
  if (position == 0) throw EExceptionProprietePathInvalide(SSeparateurMalPlace, {QString(kSeparateur), APath});
  if (position < 0) {
    ATete = APath;
    AReste.clear();
    return;
  }
  ATete = APath.left(position);
  AReste = APath.mid(position + 1);
}

int32_t TProprietes::Rechercher(const QString& ANom, bool& ATrouve) const {
  int32_t bas = 0;
  int32_t haut = NbProprietes() - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    int32_t r = 0;
    ComparerChainesSansCasse(FProps[static_cast<size_t>(milieu)].first, ANom, r);
    if (r == 0) {
      ATrouve = true;
      return milieu;
    }
    if (r < 0) {
      bas = milieu + 1;
    } else {
      haut = milieu - 1;
    }
  }
  ATrouve = false;
  return bas;
}

bool TProprietes::ContientDetenteur(const TValeurProp* AValeur) const {
  return std::any_of(FProps.begin(), FProps.end(), [AValeur](const auto& p) { return p.second == AValeur; });
}

void TProprietes::SetValeur(const QString& APathProp, TValeurProp* AValeur, bool AModifiable) {
  std::unique_ptr<TValeurProp> garde(AValeur);
  QString tete;
  QString reste;
  SeparerPath(APathProp, tete, reste);
  bool trouve = false;
  const int32_t indice = Rechercher(tete, trouve);

  if (!reste.isEmpty()) {
    TProprietes* sousArbre = nullptr;
    if (trouve) {
      const TypeValeurProp& v = FProps[static_cast<size_t>(indice)].second->FValeur;
      if (v.TypeProp != tvProprietes) {
        throw EExceptionProprietePathInvalide(SPathInvalideEcriture,
                                              {static_cast<int>(v.TypeProp), static_cast<int>(tvProprietes)});
      }
      sousArbre = v.VProprietes;
    }
    if (!sousArbre) {
      sousArbre = new TProprietes();
      Affecter(tete, TypeValeurProp(sousArbre));
    }
    sousArbre->SetValeur(reste, garde.release(), AModifiable);
    return;
  }

  if (trouve && AModifiable) {
    TValeurProp* ancien = FProps[static_cast<size_t>(indice)].second;
    FProps[static_cast<size_t>(indice)].second = garde.release();
    if (!ContientDetenteur(ancien)) delete ancien;
    return;
  }
  if (trouve) {
    if (ContientDetenteur(AValeur)) garde.release();
    throw EListError(SDoublonsNonAutorises);
  }
  FProps.emplace(FProps.begin() + indice, tete, AValeur);
  garde.release();
}

void TProprietes::Ajouter(const QString& APathProp, const TypeValeurProp& AVal) {
  SetValeur(APathProp, new TValeurProp(AVal), false);
}

void TProprietes::AjouterSet(const QString& APathProp, const void* ASet, int32_t ATaille) {
  SetValeur(APathProp, TValeurProp::CreateSet(ATaille, ASet), false);
}

void TProprietes::Affecter(const QString& APathProp, const TypeValeurProp& AVal) {
  SetValeur(APathProp, new TValeurProp(AVal), true);
}

TypeValeurProp TProprietes::GetAvecException(const QString& APathProp) const {
  TypeValeurProp v;
  if (!Chercher(APathProp, v)) throw EExceptionProprieteInexistante(SProprieteNonTrouvee, {APathProp});
  return v;
}

const TypeValeurProp* TProprietes::ValeurDeTete(const QString& APathProp, QString& AReste) const {
  QString tete;
  SeparerPath(APathProp, tete, AReste);
  bool trouve = false;
  const int32_t indice = Rechercher(tete, trouve);
  return trouve ? &FProps[static_cast<size_t>(indice)].second->FValeur : nullptr;
}

bool TProprietes::Chercher(const QString& APathProp, TypeValeurProp& AValeur) const {
  QString reste;
  const TypeValeurProp* v = ValeurDeTete(APathProp, reste);
  if (!v) return false;
  if (reste.isEmpty()) {
    AValeur = *v;
    return true;
  }
  if (v->TypeProp != tvProprietes) {
    throw EExceptionProprietePathInvalide(SPathInvalideLecture,
                                          {static_cast<int>(v->TypeProp), static_cast<int>(tvProprietes)});
  }
  return v->VProprietes && v->VProprietes->Chercher(reste, AValeur);
}

bool TProprietes::ProprieteExiste(const QString& APathProp) const {
  QString reste;
  const TypeValeurProp* v = ValeurDeTete(APathProp, reste);
  if (!v) return false;
  if (reste.isEmpty()) return true;
  return v->TypeProp == tvProprietes && v->VProprietes && v->VProprietes->ProprieteExiste(reste);
}

bool TProprietes::GetSet(const QString& APathProp, void* ASet, int32_t ATaille) const {
  VerifierTailleEnsemble(ATaille);
  TypeValeurProp v;
  if (!Chercher(APathProp, v)) return false;
  v.CopierVariante(ASet, ATaille);
  return true;
}

void TProprietes::GetPropNumero(int32_t ANumero, QString& ANom, TypeValeurProp& AValeur) const {
  if (ANumero < 0) throw EListError(SIndexListeHorsLimites, {ANumero});
  if (ANumero >= NbProprietes()) throw EExceptionProprieteInexistante(SIndexProprieteHorsLimites, {ANumero});
  const auto& [nom, detenteur] = FProps[static_cast<size_t>(ANumero)];
  ANom = nom;
  AValeur = detenteur->FValeur;
}

std::unique_ptr<TProprietes::TEnumerateurProprietes> TProprietes::GetEnumerator() const {
  return std::make_unique<TEnumerateurProprietes>(this, QString());
}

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

void TProprietes::Lier(const QString& APathProp, int32_t& AVariable, TypeSensLiaison AMode) {
  LierValeur(*this, APathProp, AVariable, AMode, [](const TypeValeurProp& v) { return v.AsInteger(); });
}

void TProprietes::Lier(const QString& APathProp, uint32_t& AVariable, TypeSensLiaison AMode) {
  LierValeur(*this, APathProp, AVariable, AMode, [](const TypeValeurProp& v) { return v.AsCardinal(); });
}

void TProprietes::Lier(const QString& APathProp, int64_t& AVariable, TypeSensLiaison AMode) {
  LierValeur(*this, APathProp, AVariable, AMode, [](const TypeValeurProp& v) { return v.AsInt64(); });
}

void TProprietes::Lier(const QString& APathProp, double& AVariable, TypeSensLiaison AMode) {
  LierValeur(*this, APathProp, AVariable, AMode, [](const TypeValeurProp& v) { return v.AsDouble(); });
}

void TProprietes::Lier(const QString& APathProp, QString& AVariable, TypeSensLiaison AMode) {
  LierValeur(*this, APathProp, AVariable, AMode, [](const TypeValeurProp& v) { return v.AsString(); });
}

void TProprietes::Lier(const QString& APathProp, bool& AVariable, TypeSensLiaison AMode) {
  LierValeur(*this, APathProp, AVariable, AMode, [](const TypeValeurProp& v) { return v.AsBoolean(); });
}

void TProprietes::LierDateTime(const QString& APathProp, TDateTime& AVariable, TypeSensLiaison AMode) {
  if (AMode == sLire) {
    TypeValeurProp v;
    if (Chercher(APathProp, v)) AVariable = v.AsDateTime();
  } else {
    Ajouter(APathProp, TypeValeurProp::DeDateTime(AVariable));
  }
}

void TProprietes::LierOctet(const QString& APathProp, uint8_t& AOctet, TypeSensLiaison AMode) {
  if (AMode == sLire) {
    TypeValeurProp v;
    if (Chercher(APathProp, v)) v.CopierVariante(&AOctet, 1);
  } else {
    Ajouter(APathProp, TypeValeurProp(static_cast<int32_t>(AOctet)));
  }
}

void TProprietes::LierSet(const QString& APathProp, void* ASet, int32_t ATaille, TypeSensLiaison AMode) {
  if (AMode == sLire) {
    GetSet(APathProp, ASet, ATaille);
  } else {
    AjouterSet(APathProp, ASet, ATaille);
  }
}

}  // namespace orvane
